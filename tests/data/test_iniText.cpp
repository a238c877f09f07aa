// The settings text made in memory, held against QSettings itself: for
// texts put together from the pieces that make INI reading hard (headers
// spelled every way, comments, quotes and backslashes over line ends, CR,
// LF and CRLF, a BOM, escapes), and for texts made of the lines settings
// files hold, whatever is made reads in QSettings as what it read of the
// user's text with our values set.
//
// Every text is tried as it is and after a UTF-8 BOM, with which QSettings
// reads the values as UTF-8 (without one, as Latin-1). A section added in
// front of the file's first header went in front of the BOM: the file then
// either read as other keys and was refused, or was written and the user's
// non-ASCII values read as Latin-1. A text with a BOM is now made as the same
// text without one is, the BOM kept first.

#include "iniText.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

using Values = QList<QPair<QString, QVariant>>;

QMap<QString, QVariant> readBySettings(const QString& path, const QByteArray& text)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return {{QStringLiteral("<unwritten>"), path}};
    }
    const QSettings settings(path, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// What came of the texts, with a BOM and without.
struct Tally {
    int texts = 0;
    int made = 0;
    int misread = 0;
    int bomMade = 0;
    int bomRefused = 0; // with a BOM, where the same text without one is made
    int bomMisread = 0;

    void print(const char* what) const
    {
        std::printf("%s: without a BOM %d of %d made, %d misread; with one %d made, %d refused that are made "
                    "without one, %d misread\n",
                    what, made, texts, misread, bomMade, bomRefused, bomMisread);
    }
};

// Makes the text with ours set, as it is and after a BOM, and holds what is
// made against what QSettings reads of it.
void tryWithAndWithoutBom(const QTemporaryDir& dir, const QByteArray& plain, const Values& ours, Tally* tally)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const int n = tally->texts++;
    QByteArray plainMade;
    for (const bool withBom : {false, true}) {
        const QByteArray users = withBom ? bom + plain : plain;
        QByteArray text;
        if (!iniText::withValues(users, ours, &text).isNull()) {
            tally->bomRefused += withBom && !plainMade.isNull();
            continue;
        }
        ++(withBom ? tally->bomMade : tally->made);
        // A text that starts with a BOM of its own reads its first line
        // otherwise after a second one.
        if (withBom && !plainMade.isNull() && !plain.startsWith(bom)) {
            EXPECT_EQ(text.toPercentEncoding(" []=;").toStdString(),
                      (bom + plainMade).toPercentEncoding(" []=;").toStdString());
        }
        if (!withBom)
            plainMade = text;
        // Names of their own: QSettings keeps what it read of a path while
        // the file's size and time look the same.
        const QString usersPath = dir.filePath(QStringLiteral("users%1_%2.ini").arg(n).arg(withBom));
        const QString madePath = dir.filePath(QStringLiteral("made%1_%2.ini").arg(n).arg(withBom));
        QMap<QString, QVariant> meant = readBySettings(usersPath, users);
        for (const auto& value : ours)
            meant.insert(value.first, value.second.toString());
        QFile::remove(usersPath);
        const QMap<QString, QVariant> read = readBySettings(madePath, text);
        if (read != meant)
            ++(withBom ? tally->bomMisread : tally->misread);
        EXPECT_EQ(read, meant) << "users: " << users.toPercentEncoding(" []=;").constData()
                               << "\nmade: " << text.toPercentEncoding(" []=;").constData();
        QFile::remove(madePath);
    }
}

} // namespace

TEST(IniText, WhatIsMadeReadsInQSettingsAsTheUsersValuesWithOursSet)
{
    const char* const pieces[] = {
        "[Profile]", "[profile]", "[General]", "[%General]", "[Mine]", "[Pro%66ile]", " [ Profile ] ",
        "lastProfileIndex", "lastProfile%49ndex", "Profile\\lastProfileIndex", "=", " = ", "\n", "\r\n", "\r",
        ";", " ; note", "\"", "\\", "2", "x", " ", "\t", "[", "]", "\xEF\xBB\xBF", "a=1", "%", "%U0041", "\xC3\xA9",
        ",", "@", "@Invalid()",
    };
    const int pieceCount = int(sizeof pieces / sizeof *pieces);
    const Values ours{{QStringLiteral("Profile/lastProfileIndex"), 3}, {QStringLiteral("Mine/shown"), true}};
    QTemporaryDir dir;
    // The same texts every run.
    QRandomGenerator random(20261217);
    constexpr int kTexts = 3000;
    Tally tally;
    for (int n = 0; n < kTexts; ++n) {
        QByteArray plain;
        for (int length = random.bounded(1, 30); length > 0; --length)
            plain += pieces[random.bounded(pieceCount)];
        tryWithAndWithoutBom(dir, plain, ours, &tally);
    }
    tally.print("pieces");
    // Most texts are the user's own with ours set; the rest are refused.
    EXPECT_GT(tally.made, kTexts / 2);
    EXPECT_EQ(tally.bomRefused, 0);
}

// Texts made of whole lines as settings files hold them (the program's
// sections and keys, the user's own with non-ASCII values, empty sections,
// comments, blank lines) with the values the program writes in its two
// files set: each is made, and read as meant, with a BOM as without.
TEST(IniText, SettingsFilesWithOrWithoutABomAreMadeAndReadAsMeant)
{
    const char* const lines[] = {
        "[Profile]", "[AutoStart]", "[Language]", "[CloseToTray]", "[MinimizeToTray]", "[Mine]", "[Zed]", "[Aaa]",
        "[General]", " [Zed] ", "[Profile] ; note", "lastProfileIndex=2", "lightOpenOrClose=1", "isAutoStart=true",
        "selectLanguageIndex=5", "name=caf\xC3\xA9", "city=Z\xC3\xBCrich", "note=\"\xE2\x82\xAC 5\"", "k=v",
        "list=a, b\xC3\xA9", "", "; comment", "# not a comment", "  ",
    };
    const int lineCount = int(sizeof lines / sizeof *lines);
    const Values files[] = {
        {{QStringLiteral("Language/selectLanguageIndex"), 2},
         {QStringLiteral("AutoStart/isAutoStart"), false},
         {QStringLiteral("MinimizeToTray/isMinimizeToTray"), true},
         {QStringLiteral("CloseToTray/isCloseToTray"), true}},
        {{QStringLiteral("Profile/lastProfileIndex"), 3},
         {QStringLiteral("Profile/lastKeyboardLightType"), 0},
         {QStringLiteral("Profile/lastSideLightType"), 1},
         {QStringLiteral("Profile/lightOpenOrClose"), 0}},
    };
    const char* const ends[] = {"\n", "\r\n"};
    QTemporaryDir dir;
    // The same texts every run.
    QRandomGenerator random(20261218);
    constexpr int kTexts = 2000;
    Tally tally;
    for (int n = 0; n < kTexts; ++n) {
        const char* const end = ends[random.bounded(2)];
        QByteArray plain;
        for (int length = random.bounded(0, 12); length > 0; --length)
            plain += QByteArray(lines[random.bounded(lineCount)]) + end;
        if (random.bounded(4) == 0)
            plain.chop(int(qstrlen(end)));
        // One value or all the program writes to the file.
        const Values& file = files[n % 2];
        tryWithAndWithoutBom(dir, plain, random.bounded(2) ? file : file.mid(random.bounded(file.size()), 1), &tally);
    }
    tally.print("lines");
    EXPECT_EQ(tally.made, kTexts);
    EXPECT_EQ(tally.bomMade, kTexts);
}
