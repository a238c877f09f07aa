// The diagnostics helper: the shape of its failure lines, which channel each
// call reaches, and the file steps that say their own failures in the log.

#include "DDataManager.h"
#include "diagnostics.h"
#include "childProcess.h"
#include "dailyLogTestSupport.h"
#include "smallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList g_debugLines;

void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_debugLines.append(text);
}

// Runs what, returning the debug lines and the daily log lines it caused.
template <typename What>
std::pair<QStringList, QStringList> channelsOf(What&& what)
{
    DDataManager::instance(); // its start line belongs to no test
    const dailyLogTest::Mark before = dailyLogTest::mark();
    g_debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    what();
    qInstallMessageHandler(previous);
    return {g_debugLines, dailyLogTest::textsSince(before)};
}

} // namespace

TEST(Diagnostics, FailureLinesCarryWhatFileAndReason)
{
    const struct {
        const char* what;
        const char* file;
        const char* reason;
        const char* line;
    } cases[] = {
        {"Folder not created", "/a/b", "Permission denied (errno 13)", "Folder not created: /a/b (Permission denied (errno 13))"},
        {"XML save failed", "/x.xml", "", "XML save failed: /x.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(diagnostics::failure(c.what, c.file, c.reason), QString::fromUtf8(c.line));
    EXPECT_TRUE(diagnostics::errnoText(ENOENT).endsWith(QStringLiteral(" (errno 2)")));
    EXPECT_EQ(diagnostics::errnoText(0), QStringLiteral("reason unknown"));
}

TEST(Diagnostics, DebugReachesOnlyTheDebugOutputAndLogReachesBoth)
{
    const auto debugOnly = channelsOf([] { diagnostics::debug(QStringLiteral("only debug \u00e9")); });
    EXPECT_EQ(debugOnly.first, QStringList{QStringLiteral("only debug \u00e9")});
    EXPECT_TRUE(debugOnly.second.isEmpty()) << debugOnly.second.join('\n').toStdString();

    const auto both = channelsOf([] { diagnostics::log(QStringLiteral("in both \u00e9")); });
    EXPECT_EQ(both.first, QStringList{QStringLiteral("in both \u00e9")});
    EXPECT_EQ(both.second, QStringList{QStringLiteral("in both \u00e9")});
}

TEST(Diagnostics, AFolderThatCannotBeMadeIsLoggedWithItsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocker = dir.filePath(QStringLiteral("file"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString folder = blocker + QStringLiteral("/sub");
    bool made = true;
    const auto out = channelsOf([&] { made = diagnostics::makeFolder(folder); });
    EXPECT_FALSE(made);
    ASSERT_EQ(out.second.size(), 1) << out.second.join('\n').toStdString();
    EXPECT_EQ(out.second.first(),
              QStringLiteral("Folder not created: %1 (%2)").arg(folder, diagnostics::errnoText(ENOTDIR)));

    const auto fine = channelsOf([&] { made = diagnostics::makeFolder(dir.filePath(QStringLiteral("a/b"))); });
    EXPECT_TRUE(made);
    EXPECT_TRUE(fine.second.isEmpty());
}

TEST(Diagnostics, AFailedCopyIsLoggedAndLeavesNoTarget)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("copy.xml"));
    bool copied = true;
    const auto out = channelsOf([&] { copied = diagnostics::copyFile(QStringLiteral(":/no/such/file.xml"), target); });
    EXPECT_FALSE(copied);
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_EQ(out.second.size(), 1);
    EXPECT_TRUE(out.second.first().startsWith(QStringLiteral("File not copied: :/no/such/file.xml -> ") + target + " ("))
        << out.second.first().toStdString();
}

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// A keyboard's settings as a user may keep them: the program's section and
// one of the user's own, 6,400 bytes in all.
constexpr int kNoteBytes = 6357;
QByteArray usersSettings()
{
    return "[Mine]\nnote=" + QByteArray(kNoteBytes, 'm') + "\n\n[Profile]\nlastProfileIndex=2\n";
}

// The entries of a folder, hidden ones too.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// A profile switch on a nearly full disk left ProfileConfig.ini at 0 bytes
// or cut mid-line, and nothing was said: QSettings made the text in a copy on
// the same disk and did not report its short write. The text is now made in
// memory and the file replaced whole or not at all: at every fill level, from
// no free page to a few past the file's size, it is whole with the new value
// or byte for byte as it was, the failure said with the system's reason.
// Neither a folder nor a FIFO at the name is replaced or waited on.
TEST(Diagnostics, ASettingsFileIsWrittenWholeOrNotAtAll)
{
    DDataManager::instance(); // its start line belongs to no test
    const QByteArray before = usersSettings();
    ASSERT_EQ(before.size(), 6400);
    const int filePages = quorixtest::SmallDisk::pagesOf(before.size());
    struct Case {
        QString name;
        int pagesLeft; // -1: no full disk, a folder at the name; -2: a FIFO
    };
    QList<Case> cases{{QStringLiteral("a folder at its name"), -1}, {QStringLiteral("a FIFO at its name"), -2}};
    for (int pages = 0; pages <= filePages + 3; ++pages)
        cases.append({QStringLiteral("%1 pages free").arg(pages), pages});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const bool full = c.pagesLeft >= 0;
        if (full && ::geteuid() != 0) {
            std::printf("skipped without root (no file system of its own can be mounted): %s\n", qPrintable(c.name));
            continue;
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ProfileConfig.ini"));
        if (c.pagesLeft == -1) {
            ASSERT_TRUE(QDir().mkdir(path));
        } else if (c.pagesLeft == -2) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        // The new text is one byte longer; it fits where its pages are free.
        const bool fits = full && c.pagesLeft >= filePages;
        const dailyLogTest::Mark logged = dailyLogTest::mark();
        quorixtest::SmallDisk disk;
        const quorixtest::ChildEnd end = quorixtest::runInChild(
            [&] {
                return !full
                    || (disk.mount(dir.path()) && disk.put(QStringLiteral("ProfileConfig.ini"), before)
                        && disk.fillBut(c.pagesLeft));
            },
            [&] {
                const bool written = diagnostics::writeSettings(
                    path, {{QStringLiteral("Profile/lastProfileIndex"), 3}}, QStringLiteral("Keyboard settings"));
                if (written != fits)
                    return false;
                if (!full)
                    return true;
                const QByteArray after = fileBytes(path);
                if (!written)
                    return after == before;
                return after == QByteArray(before).replace("lastProfileIndex=2", "lastProfileIndex=3")
                    && entries(dir.path()).filter(QStringLiteral("ProfileConfig")).size() == 1;
            });
        ASSERT_FALSE(end.setUpFailed) << "no file system of its own here";
        EXPECT_TRUE(end.exited && end.result);
        const QStringList lines = dailyLogTest::textsSince(logged);
        if (fits) {
            EXPECT_EQ(lines, QStringList());
        } else {
            ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
            EXPECT_EQ(lines.first().toStdString(),
                      QStringLiteral("Keyboard settings not written: %1 (%2)")
                          .arg(path, full ? diagnostics::errnoText(ENOSPC) : QStringLiteral("not a regular file"))
                          .toStdString());
        }
    }
}

// Our lines are QSettings' own: a new file holds the bytes a settings object
// makes of the same bools and ints, whether they are set at once or one
// write at a time in any order (each key and section goes where QSettings
// sorts it, so the program's own files stay as they always were), and what
// it reads back is what was set.
// A value of a type not written here, or a key that is not one plain group
// and name, is refused and said, and the file left as it was. A write that
// changes nothing leaves the file untouched.
TEST(Diagnostics, ASettingsFileIsWrittenAsQSettingsWritesIt)
{
    DDataManager::instance(); // its start line belongs to no test
    QTemporaryDir dir;
    const QString byQt = dir.filePath(QStringLiteral("qt.ini"));
    const QString byUs = dir.filePath(QStringLiteral("QuorixConfig.ini"));
    const QList<QPair<QString, QVariant>> values{
        {QStringLiteral("AutoStart/isAutoStart"), true},
        {QStringLiteral("CloseToTray/isCloseToTray"), false},
        {QStringLiteral("Language/selectLanguageIndex"), -1},
        {QStringLiteral("Profile/lastKeyboardLightType"), 2147483647},
        {QStringLiteral("Profile/lastProfileIndex"), 0},
        {QStringLiteral("Profile/lightOpenOrClose"), -2147483647 - 1},
    };
    {
        QSettings qt(byQt, QSettings::IniFormat);
        for (const auto& value : values)
            qt.setValue(value.first, value.second);
    }
    const dailyLogTest::Mark logged = dailyLogTest::mark();
    QList<QPair<QString, QVariant>> reversed;
    for (const auto& value : values)
        reversed.prepend(value);
    QList<QPair<QString, QVariant>> outsideIn;
    for (int i = 0; i < values.size(); ++i)
        outsideIn << values[i % 2 ? values.size() - 1 - i / 2 : i / 2];
    for (const auto& order : {reversed, outsideIn}) {
        const QString oneByOne = dir.filePath(QStringLiteral("oneByOne.ini"));
        QFile::remove(oneByOne);
        for (const auto& value : order)
            EXPECT_TRUE(diagnostics::writeSettings(oneByOne, {value}, QStringLiteral("User settings")));
        EXPECT_EQ(fileBytes(oneByOne).toStdString(), fileBytes(byQt).toStdString());
    }
    EXPECT_TRUE(diagnostics::writeSettings(byUs, values, QStringLiteral("User settings")));
    EXPECT_EQ(fileBytes(byUs).toStdString(), fileBytes(byQt).toStdString());
    {
        const QSettings read(byUs, QSettings::IniFormat);
        for (const auto& value : values)
            EXPECT_EQ(read.value(value.first).toString(), value.second.toString()) << value.first.toStdString();
    }

    struct stat was {};
    ASSERT_EQ(::stat(QFile::encodeName(byUs).constData(), &was), 0);
    EXPECT_TRUE(diagnostics::writeSettings(byUs, {values.first()}, QStringLiteral("User settings")));
    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(byUs).constData(), &now), 0);
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(dailyLogTest::textsSince(logged), QStringList());

    const QByteArray kept = fileBytes(byUs);
    const struct {
        const char* key;
        QVariant value;
        const char* reason;
    } refused[] = {
        {"Profile/ratio", 0.5, "Profile/ratio is held as double, which is not written here"},
        {"Profile/name", QStringLiteral("mine"), "Profile/name is held as QString, which is not written here"},
        {"Profile/big", qlonglong(1) << 40, "Profile/big is held as qlonglong, which is not written here"},
        {"General/x", 1, "key General/x is not written here"},
        {"Profile/a/b", 1, "key Profile/a/b is not written here"},
        {"Profile/K\u00e9y", 1, "key Profile/K\u00e9y is not written here"},
        {"lonely", 1, "key lonely is not written here"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.key);
        const dailyLogTest::Mark mark = dailyLogTest::mark();
        EXPECT_FALSE(diagnostics::writeSettings(byUs, {{QStringLiteral("AutoStart/isAutoStart"), false},
                                                       {QString::fromUtf8(c.key), c.value}},
                                                QStringLiteral("User settings")));
        EXPECT_EQ(fileBytes(byUs), kept);
        EXPECT_EQ(dailyLogTest::textsSince(mark),
                  QStringList{QStringLiteral("User settings not written: %1 (%2)").arg(byUs, QString::fromUtf8(c.reason))});
    }
}

// The text was made in a folder under TMPDIR: with TMPDIR full and room on
// the data disk every settings write failed ("no copy made: No space left on
// device") and a profile switch was lost at the next start. Now nothing is
// made there, and the data folder holds nothing of the write afterwards.
TEST(Diagnostics, ASettingsFileIsWrittenWhateverTheTemporaryFolder)
{
    DDataManager::instance(); // its start line belongs to no test
    const struct {
        const char* name;
        bool full; // else TMPDIR names a file, under which nothing can be made
    } cases[] = {
        {"a full temporary folder", true},
        {"a temporary folder that cannot be made in", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.full && ::geteuid() != 0) {
            std::printf("skipped without root (no file system of its own can be mounted): %s\n", c.name);
            continue;
        }
        QTemporaryDir data;
        QTemporaryDir temporary;
        const QString path = data.filePath(QStringLiteral("ProfileConfig.ini"));
        {
            QFile file(path);
            const QByteArray before = usersSettings();
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        }
        const QString tmpdir = c.full ? temporary.path() : temporary.filePath(QStringLiteral("file"));
        if (!c.full) {
            QFile file(tmpdir);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const dailyLogTest::Mark logged = dailyLogTest::mark();
        quorixtest::SmallDisk disk;
        const quorixtest::ChildEnd end = quorixtest::runInChild(
            [&] {
                return (!c.full || (disk.mount(tmpdir) && disk.fillBut(0)))
                    && ::setenv("TMPDIR", QFile::encodeName(tmpdir).constData(), 1) == 0;
            },
            [&] {
                if (!diagnostics::writeSettings(path, {{QStringLiteral("Profile/lastProfileIndex"), 3}},
                                                QStringLiteral("Keyboard settings")))
                    return false;
                const QSettings read(path, QSettings::IniFormat);
                return read.value(QStringLiteral("Profile/lastProfileIndex")).toInt() == 3
                    && read.value(QStringLiteral("Mine/note")).toString() == QString(kNoteBytes, QLatin1Char('m'));
            });
        ASSERT_FALSE(end.setUpFailed) << "no file system of its own here";
        EXPECT_TRUE(end.exited && end.result);
        EXPECT_EQ(dailyLogTest::textsSince(logged), QStringList());
        EXPECT_EQ(entries(data.path()), QStringList{QStringLiteral("ProfileConfig.ini")});
    }
}

// The user's text stays byte for byte but for our lines, found as QSettings
// finds them: a line of the user's without "=" (QSettings leaves such a line
// out of what it writes) stopped every settings write; a CRLF file lost the
// CR of the lines rewritten; a BOM or a comment after "[Profile]" made a
// second [Profile] section; a key put before the last line of a file that
// ends without a line end ran into it, and the write was refused. Whatever is written, QSettings reads it as the
// user's values with ours set; where that cannot be said for sure, nothing
// is written and "not in INI format" is said.
TEST(Diagnostics, AUsersTextIsKeptButForOurLines)
{
    DDataManager::instance(); // its start line belongs to no test
    const struct {
        const char* name;
        QByteArray users;
        QByteArray written; // empty: not written
    } cases[] = {
        {"its line replaced", "[Mine]\nmy own line\nnote=1\n\n[Profile]\nlastProfileIndex=2\nlightOpenOrClose=1\n",
         "[Mine]\nmy own line\nnote=1\n\n[Profile]\nlastProfileIndex=3\nlightOpenOrClose=1\n"},
        {"a line of its section broken", "[Profile]\nlightOpenOrClose=1\nmy own line\nlastProfileIndex = 2\n",
         "[Profile]\nlightOpenOrClose=1\nmy own line\nlastProfileIndex=3\n"},
        {"CRLF, its line replaced", "[Profile]\r\nlastProfileIndex=2\r\nlightOpenOrClose=1\r\n",
         "[Profile]\r\nlastProfileIndex=3\r\nlightOpenOrClose=1\r\n"},
        {"CRLF, its line added to its section", "[Profile]\r\nlightOpenOrClose=1\r\n[Mine]\r\nmy own line\r\n",
         "[Profile]\r\nlastProfileIndex=3\r\nlightOpenOrClose=1\r\n[Mine]\r\nmy own line\r\n"},
        {"CR, its section added", "[Mine]\rnote=1\r", "[Mine]\rnote=1\r\r[Profile]\rlastProfileIndex=3\r"},
        {"its section added after a last line without an end", "[Mine]\nmy own line\nnote=\"\\u00e9\"",
         "[Mine]\nmy own line\nnote=\"\\u00e9\"\n\n[Profile]\nlastProfileIndex=3\n"},
        {"a BOM before its section", "\xEF\xBB\xBF[Profile]\nlastProfileIndex=2\n",
         "\xEF\xBB\xBF[Profile]\nlastProfileIndex=3\n"},
        {"a BOM before a key of no section", "\xEF\xBB\xBFnote=1\n[Profile]\nx=1\n",
         "\xEF\xBB\xBFnote=1\n[Profile]\nlastProfileIndex=3\nx=1\n"},
        {"a BOM before a section ours sorts before", "\xEF\xBB\xBF[Zed]\nname=caf\xC3\xA9\n",
         "\xEF\xBB\xBF[Profile]\nlastProfileIndex=3\n\n[Zed]\nname=caf\xC3\xA9\n"},
        {"a BOM alone", "\xEF\xBB\xBF", "\xEF\xBB\xBF[Profile]\nlastProfileIndex=3\n"},
        {"a comment after its header", "[Profile] ; mine\r\n", "[Profile] ; mine\r\nlastProfileIndex=3\r\n"},
        {"a comment after its last key", "[Profile]\nx=1 ; mine\r\n; more\n", "[Profile]\nlastProfileIndex=3\r\nx=1 ; mine\r\n; more\n"},
        {"a comment after its value", "[Profile]\nlastProfileIndex=2 ; mine\n", "[Profile]\nlastProfileIndex=3; mine\n"},
        {"comments and spaces", "; top\n  [ Profile ]  \n\t; between\n  lastProfileIndex\t=\t2\n",
         "; top\n  [ Profile ]  \n\t; between\n  lastProfileIndex=3\n"},
        {"its header escaped", "[Pro%66ile]\nlastProfile%49ndex=2\n", "[Pro%66ile]\nlastProfileIndex=3\n"},
        {"its header at the end without a line end", "[Mine]\nnote=1\n[Profile]",
         "[Mine]\nnote=1\n[Profile]\nlastProfileIndex=3"},
        {"its section twice", "[Profile]\nlastProfileIndex=2\n[Mine]\nmy own line\n[Profile]\nx=1\n",
         "[Profile]\nlastProfileIndex=3\n[Mine]\nmy own line\n[Profile]\nx=1\n"},
        {"its section twice, the key in neither", "[Profile]\nx=1\n[Mine]\nnote=1\n[Profile]\ny=2\n",
         "[Profile]\nx=1\n[Mine]\nnote=1\n[Profile]\nlastProfileIndex=3\ny=2\n"},
        {"its line twice: the last one counts", "[Profile]\nlastProfileIndex=2\nmy own line\nlastProfileIndex=1\n",
         "[Profile]\nlastProfileIndex=2\nmy own line\nlastProfileIndex=3\n"},
        {"its line carried on", "[Profile]\nlastProfileIndex=2\\\n4\nmy own line\n",
         "[Profile]\nlastProfileIndex=3\nmy own line\n"},
        {"a quoted value over two lines before it", "[Profile]\nnote=\"a\n[Mine]\"\n",
         "[Profile]\nlastProfileIndex=3\nnote=\"a\n[Mine]\"\n"},
        {"a line of the user's after its last key", "[Profile]\nx=1\nmy own line\n", "[Profile]\nlastProfileIndex=3\nx=1\nmy own line\n"},
        {"its line added before a last key without a line end", "[Profile]\r\nlightOpenOrClose=1",
         "[Profile]\r\nlastProfileIndex=3\r\nlightOpenOrClose=1"},
        {"[General] and a lower-case general", "[general]\nnote=1\n", "[general]\nnote=1\n\n[Profile]\nlastProfileIndex=3\n"},
        {"a section named like ours in another case", "[profile]\nlastProfileIndex=2\n",
         "[Profile]\nlastProfileIndex=3\n\n[profile]\nlastProfileIndex=2\n"},
        {"an empty file", "", "[Profile]\nlastProfileIndex=3\n"},
        {"its section added between others, in QSettings' order", "[AutoStart]\nisAutoStart=true\n\n[Zeta]\nz=1\n",
         "[AutoStart]\nisAutoStart=true\n\n[Profile]\nlastProfileIndex=3\n\n[Zeta]\nz=1\n"},
        {"our key spelled outside its section", "Profile\\lastProfileIndex=2\n[Mine]\nnote=1\n", ""},
        {"a key QSettings looks up as ours", "[Profile]\n\\lastProfileIndex=2\n", ""},
        {"a quote left open at the end", "[Mine]\nnote=\"open\n", ""},
        {"a byte 0", QByteArray("[Profile]\nnote=a\0b\n", 19), ""},
        {"a header escape a number reader might take", "[Pro%+6ile]\nx=1\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ProfileConfig.ini"));
        const QString meantPath = dir.filePath(QStringLiteral("meant.ini"));
        for (const QString& file : {path, meantPath}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(c.users) == c.users.size());
        }
        const dailyLogTest::Mark logged = dailyLogTest::mark();
        const bool written = diagnostics::writeSettings(path, {{QStringLiteral("Profile/lastProfileIndex"), 3}},
                                                        QStringLiteral("Keyboard settings"));
        EXPECT_EQ(written, !c.written.isEmpty());
        EXPECT_EQ(fileBytes(path).toStdString(), (written ? c.written : c.users).toStdString());
        if (written) {
            // What QSettings reads: the user's values, as it read them before, with ours set.
            QMap<QString, QVariant> meant;
            {
                QSettings user(meantPath, QSettings::IniFormat);
                for (const QString& key : user.allKeys())
                    meant.insert(key, user.value(key));
            }
            meant.insert(QStringLiteral("Profile/lastProfileIndex"), QStringLiteral("3"));
            const QSettings read(path, QSettings::IniFormat);
            QMap<QString, QVariant> got;
            for (const QString& key : read.allKeys())
                got.insert(key, read.value(key));
            EXPECT_EQ(got, meant);
            EXPECT_EQ(dailyLogTest::textsSince(logged), QStringList());
        } else {
            EXPECT_EQ(dailyLogTest::textsSince(logged),
                      QStringList{QStringLiteral("Keyboard settings not written: %1 (not in INI format)").arg(path)});
        }
        QStringList left = entries(dir.path());
        left.sort();
        EXPECT_EQ(left, (QStringList{QStringLiteral("ProfileConfig.ini"), QStringLiteral("meant.ini")}));
    }
}

namespace {

// "key=value" lines, for a failure to show.
std::string shownValues(const QMap<QString, QVariant>& values)
{
    QStringList lines;
    for (auto value = values.begin(); value != values.end(); ++value)
        lines << value.key() + QLatin1Char('=') + value.value().toString();
    return lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// A settings file that starts with a UTF-8 BOM, as some editors save it: a
// section the program added in front of the file's first header went in
// front of the BOM. Then the write was refused ("not in INI format") or
// written and QSettings read the user's non-ASCII values as Latin-1
// ("cafÃ©"). For both files and every write the program makes to them, with
// our section first, last or missing, an empty section first or none, ASCII
// values or not: the file with a BOM is written, as the same file without
// one is, the BOM kept first, and QSettings reads the user's values as it
// read them before with ours set.
TEST(Diagnostics, ASettingsFileWithABomIsWrittenAsOneWithout)
{
    DDataManager::instance(); // its start line belongs to no test
    using Values = QList<QPair<QString, QVariant>>;
    const struct {
        const char* name;
        QByteArray ourSection;
        QList<Values> writes; // as the program makes them, in order
    } files[] = {
        {"QuorixConfig.ini", "[AutoStart]\nisAutoStart=true\n",
         {{{QStringLiteral("Language/selectLanguageIndex"), 2}},
          {{QStringLiteral("MinimizeToTray/isMinimizeToTray"), true}, {QStringLiteral("CloseToTray/isCloseToTray"), true}},
          {{QStringLiteral("AutoStart/isAutoStart"), false}}}},
        {"ProfileConfig.ini", "[Profile]\nlastProfileIndex=2\n",
         {{{QStringLiteral("Profile/lastProfileIndex"), 1}},
          {{QStringLiteral("Profile/lastKeyboardLightType"), 0}},
          {{QStringLiteral("Profile/lastSideLightType"), 0}},
          {{QStringLiteral("Profile/lightOpenOrClose"), 0}},
          {{QStringLiteral("Profile/lastProfileIndex"), 3}}}},
    };
    enum Place { First, Last, Missing };
    const QByteArray bom("\xEF\xBB\xBF");
    for (const auto& file : files) {
        for (const Place place : {First, Last, Missing}) {
            for (const bool emptyFirst : {false, true}) {
                for (const bool nonAscii : {false, true}) {
                    QByteArray body = emptyFirst ? "[Void]\n" : "";
                    if (place == First)
                        body += file.ourSection + '\n';
                    body += nonAscii ? "[Zed]\nname=caf\xC3\xA9\ncity=Z\xC3\xBCrich\n" : "[Zed]\nname=cafe\ncity=Zurich\n";
                    if (place == Last)
                        body += '\n' + file.ourSection;
                    QByteArray writtenWithout;
                    for (const bool withBom : {false, true}) {
                        const QByteArray users = withBom ? bom + body : body;
                        SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(file.name), QString::fromLatin1(users.toPercentEncoding(" []=")))
                                         .toStdString());
                        QTemporaryDir dir;
                        const QString path = dir.filePath(QLatin1String(file.name));
                        const QString meantPath = dir.filePath(QStringLiteral("meant.ini"));
                        for (const QString& name : {path, meantPath}) {
                            QFile f(name);
                            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(users) == users.size());
                        }
                        QMap<QString, QVariant> meant;
                        {
                            const QSettings user(meantPath, QSettings::IniFormat);
                            for (const QString& key : user.allKeys())
                                meant.insert(key, user.value(key));
                        }
                        // Without a BOM QSettings reads the bytes as Latin-1.
                        EXPECT_EQ(meant.value(QStringLiteral("Zed/name")).toString().toStdString(),
                                  (!nonAscii ? QStringLiteral("cafe")
                                   : withBom ? QStringLiteral("caf\u00e9")
                                             : QString::fromLatin1("caf\xC3\xA9"))
                                      .toStdString());
                        const dailyLogTest::Mark logged = dailyLogTest::mark();
                        for (const Values& write : file.writes) {
                            EXPECT_TRUE(diagnostics::writeSettings(path, write, QStringLiteral("User settings")));
                            for (const auto& value : write)
                                meant.insert(value.first, value.second.toString());
                        }
                        EXPECT_EQ(dailyLogTest::textsSince(logged), QStringList());
                        const QByteArray written = fileBytes(path);
                        if (withBom) {
                            EXPECT_EQ(written.toPercentEncoding(" []=").toStdString(),
                                      (bom + writtenWithout).toPercentEncoding(" []=").toStdString());
                        } else {
                            writtenWithout = written;
                        }
                        const QSettings read(path, QSettings::IniFormat);
                        QMap<QString, QVariant> got;
                        for (const QString& key : read.allKeys())
                            got.insert(key, read.value(key));
                        EXPECT_EQ(shownValues(got), shownValues(meant));
                    }
                }
            }
        }
    }
}

// A settings object opens its file to read it: a FIFO put at the name held
// the thread that made it for good. What is not a regular file is refused
// without waiting, a regular file reached through a link is not.
TEST(Diagnostics, OnlyARegularFileMayBeOpenedAsSettings)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file.ini"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("[A]\nb=1\n") == 8);
    }
    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString linkToFile = dir.filePath(QStringLiteral("linkToFile.ini"));
    ASSERT_TRUE(QFile::link(file, linkToFile));
    const QString linkToFifo = dir.filePath(QStringLiteral("linkToFifo.ini"));
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    const struct {
        QString path;
        const char* refusal; // null: may be opened
    } cases[] = {
        {dir.filePath(QStringLiteral("none.ini")), nullptr},
        {file, nullptr},
        {linkToFile, nullptr},
        {fifo, "not a regular file"},
        {folder, "not a regular file"},
        {linkToFifo, "not a regular file"},
        {QStringLiteral("/dev/zero"), "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString refusal = diagnostics::settingsFileRefusal(c.path);
        if (c.refusal)
            EXPECT_EQ(refusal, QLatin1String(c.refusal));
        else
            EXPECT_TRUE(refusal.isNull()) << refusal.toStdString();
    }

    DDataManager::instance(); // its start line belongs to no test
    const dailyLogTest::Mark logged = dailyLogTest::mark();
    EXPECT_FALSE(diagnostics::settingsFileReadable(fifo, QStringLiteral("User settings")));
    EXPECT_TRUE(diagnostics::settingsFileReadable(file, QStringLiteral("User settings")));
    EXPECT_EQ(dailyLogTest::textsSince(logged),
              QStringList{QStringLiteral("User settings not read: %1 (not a regular file)").arg(fifo)});
}
