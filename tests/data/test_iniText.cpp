// The settings text made in memory, held against QSettings itself: for
// texts put together from the pieces that make INI reading hard (headers
// spelled every way, comments, quotes and backslashes over line ends, CR,
// LF and CRLF, a BOM, escapes), whatever is made reads in QSettings as what
// it read of the user's text with our values set.

#include "iniText.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
    const QList<QPair<QString, QVariant>> ours{{QStringLiteral("Profile/lastProfileIndex"), 3},
                                               {QStringLiteral("Mine/shown"), true}};
    QTemporaryDir dir;
    // The same texts every run.
    QRandomGenerator random(20261217);
    constexpr int kTexts = 3000;
    int made = 0;
    for (int n = 0; n < kTexts; ++n) {
        QByteArray users;
        for (int length = random.bounded(1, 30); length > 0; --length)
            users += pieces[random.bounded(pieceCount)];
        QByteArray text;
        if (!iniText::withValues(users, ours, &text).isNull())
            continue;
        ++made;
        // Names of their own: QSettings keeps what it read of a path while
        // the file's size and time look the same.
        const QString usersPath = dir.filePath(QStringLiteral("users%1.ini").arg(n));
        const QString madePath = dir.filePath(QStringLiteral("made%1.ini").arg(n));
        QMap<QString, QVariant> meant = readBySettings(usersPath, users);
        for (const auto& value : ours)
            meant.insert(value.first, value.second.toString());
        QFile::remove(usersPath);
        EXPECT_EQ(readBySettings(madePath, text), meant)
            << "users: " << users.toPercentEncoding(" []=;").constData()
            << "\nmade: " << text.toPercentEncoding(" []=;").constData();
        QFile::remove(madePath);
    }
    // Most texts are the user's own with ours set; the rest are refused.
    EXPECT_GT(made, kTexts / 2);
}
