// The diagnostics helper: the shape of its failure lines, which channel each
// call reaches, and the file steps that say their own failures in the log.

#include "DDataManager.h"
#include "diagnostics.h"
#include "childProcess.h"
#include "dailyLogTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sched.h>
#include <sys/mount.h>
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

// In a child: a small file system of its own over folder, with the file in
// it, full but for the pages left: as on a full disk.
bool fullFileSystem(const QString& folder, const QString& file, const QByteArray& content, int pagesLeft)
{
    const QByteArray at = QFile::encodeName(folder);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", at.constData(), "tmpfs", 0, "size=64k") != 0)
        return false;
    QFile user(file);
    if (!content.isEmpty()
        && (!user.open(QIODevice::WriteOnly) || user.write(content) != content.size() || !user.flush()))
        return false;
    QFile filler(folder + QStringLiteral("/filler"));
    QFile room(folder + QStringLiteral("/room"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !room.open(QIODevice::WriteOnly)
        || room.write(QByteArray(pagesLeft * 4096, 'r')) != pagesLeft * 4096 || !room.flush())
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    return room.remove();
}

} // namespace

// A profile switch on a nearly full disk left ProfileConfig.ini at 0 bytes
// (4 KiB free) or 4,096 (8 KiB free), the user's own section gone, and the
// loss was said only after the fact. The file is now replaced whole or not
// at all: where the new text and its working copy fit it is there whole, with
// the user's section; where they do not, the file is byte for byte as it was
// and the failure is said. Neither a folder nor a FIFO at the name is
// replaced or waited on.
TEST(Diagnostics, ASettingsFileIsWrittenWholeOrNotAtAll)
{
    DDataManager::instance(); // its start line belongs to no test
    const QByteArray before = usersSettings();
    ASSERT_EQ(before.size(), 6400);
    const struct {
        const char* name;
        int pagesLeft; // -1: no full disk, a folder at the name; -2: a FIFO
        bool written;
        const char* reason;
    } cases[] = {
        {"no room at all", 0, false, "No space left on device (errno 28)"},
        {"4 KiB free", 1, false, "No space left on device (errno 28)"},
        {"room for the new file but not its working copy", 2, false, "no copy made"},
        {"room for the working copy, then the new file beside the old", 5, true, ""},
        {"a folder at its name", -1, false, "not a regular file"},
        {"a FIFO at its name", -2, false, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool full = c.pagesLeft >= 0;
        if (full && ::geteuid() != 0) {
            std::printf("skipped without root (no file system of its own can be mounted): %s\n", c.name);
            continue;
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ProfileConfig.ini"));
        if (c.pagesLeft == -1) {
            ASSERT_TRUE(QDir().mkdir(path));
        } else if (c.pagesLeft == -2) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        const dailyLogTest::Mark logged = dailyLogTest::mark();
        const quorixtest::ChildEnd end = quorixtest::runInChild(
            [&] { return !full || fullFileSystem(dir.path(), path, before, c.pagesLeft); },
            [&] {
                const bool written = diagnostics::writeSettings(
                    path, {{QStringLiteral("Profile/lastProfileIndex"), 3}}, QStringLiteral("Keyboard settings"));
                if (!full)
                    return written == c.written;
                const QByteArray after = fileBytes(path);
                if (!written)
                    return !c.written && after == before;
                const QSettings read(path, QSettings::IniFormat);
                return c.written && read.value(QStringLiteral("Profile/lastProfileIndex")).toInt() == 3
                    && read.value(QStringLiteral("Mine/note")).toString() == QString(kNoteBytes, QLatin1Char('m'));
            });
        ASSERT_FALSE(end.setUpFailed) << "no file system of its own here";
        EXPECT_TRUE(end.exited && end.result);
        const QStringList lines = dailyLogTest::textsSince(logged);
        if (c.written) {
            EXPECT_EQ(lines, QStringList());
        } else {
            ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
            EXPECT_EQ(lines.first().toStdString(),
                      QStringLiteral("Keyboard settings not written: %1 (%2)").arg(path, QLatin1String(c.reason)).toStdString());
        }
    }
}

// The text written is QSettings' own: the same bytes a settings object makes
// of the same file and values, whatever the values are held as, so what
// QSettings read before it reads again. A write that changes nothing leaves
// the file untouched.
TEST(Diagnostics, ASettingsFileIsWrittenAsQSettingsWritesIt)
{
    DDataManager::instance(); // its start line belongs to no test
    QTemporaryDir dir;
    const QString byQt = dir.filePath(QStringLiteral("qt.ini"));
    const QString byUs = dir.filePath(QStringLiteral("QuorixConfig.ini"));
    const QByteArray earlier = "[Kept]\nold=\"from before, with = and ; and \\\"quotes\\\"\"\n\n[Mine]\nmy%20own=1\n";
    for (const QString& path : {byQt, byUs}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    const QList<QPair<QString, QVariant>> values{
        {QStringLiteral("Language/language"), 3},
        {QStringLiteral("AutoStart/isAutoStart"), true},
        {QStringLiteral("General/ratio"), 0.1},
        {QStringLiteral("General/list"), QStringList{QStringLiteral("a"), QStringLiteral("b,c")}},
        {QStringLiteral("General/one"), QStringList{QStringLiteral("only")}},
        {QStringLiteral("General/bytes"), QByteArray("\x01\x02 raw", 6)},
        {QStringLiteral("General/empty"), QString()},
        {QStringLiteral("Names/K\u00e9y with spaces/and\\slash"), QStringLiteral("\u4e2d\u6587 \u00e9")},
        {QStringLiteral("Profile/lightOpenOrClose"), 1},
    };
    {
        QSettings qt(byQt, QSettings::IniFormat);
        for (const auto& value : values)
            qt.setValue(value.first, value.second);
    }
    const dailyLogTest::Mark logged = dailyLogTest::mark();
    EXPECT_TRUE(diagnostics::writeSettings(byUs, values, QStringLiteral("User settings")));
    EXPECT_EQ(fileBytes(byUs), fileBytes(byQt));
    const QSettings read(byUs, QSettings::IniFormat);
    for (const auto& value : values)
        EXPECT_EQ(read.value(value.first).toString(), value.second.toString()) << value.first.toStdString();

    struct stat was {};
    ASSERT_EQ(::stat(QFile::encodeName(byUs).constData(), &was), 0);
    EXPECT_TRUE(diagnostics::writeSettings(byUs, {values.first()}, QStringLiteral("User settings")));
    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(byUs).constData(), &now), 0);
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(dailyLogTest::textsSince(logged), QStringList());
}

namespace {

// The entries of a folder, hidden ones too.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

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
        const quorixtest::ChildEnd end = quorixtest::runInChild(
            [&] {
                return (!c.full || fullFileSystem(tmpdir, QString(), QByteArray(), 0))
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

// A line of the user's own without "=" stopped every settings write, said as
// "(no copy made)", and lastProfileIndex was never stored: QSettings finds
// such a line only as it reads the whole file to write it, and leaves it out
// of what it writes. The user's lines now stay byte for byte; the value is
// set in its own line where QSettings reads the result as meant, else
// nothing is written and the true reason is said.
TEST(Diagnostics, AUsersLineWithoutEqualsIsKeptAndSaid)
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
        {"its line added to its section", "[Profile]\r\nlightOpenOrClose=1\r\n[Mine]\r\nmy own line\r\n",
         "[Profile]\r\nlastProfileIndex=3\nlightOpenOrClose=1\r\n[Mine]\r\nmy own line\r\n"},
        {"its section added", "[Mine]\nmy own line\nnote=\"\\u00e9\"", "[Mine]\nmy own line\nnote=\"\\u00e9\"\n\n[Profile]\nlastProfileIndex=3\n"},
        {"its section twice", "[Profile]\nlastProfileIndex=2\n[Mine]\nmy own line\n[Profile]\nx=1\n", ""},
        {"its line twice", "[Profile]\nlastProfileIndex=2\nmy own line\nlastProfileIndex=1\n", ""},
        {"its line carried on", "[Profile]\nlastProfileIndex=2\\\n4\nmy own line\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ProfileConfig.ini"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.users) == c.users.size());
        }
        const dailyLogTest::Mark logged = dailyLogTest::mark();
        const bool written = diagnostics::writeSettings(path, {{QStringLiteral("Profile/lastProfileIndex"), 3}},
                                                        QStringLiteral("Keyboard settings"));
        EXPECT_EQ(written, !c.written.isEmpty());
        EXPECT_EQ(fileBytes(path).toStdString(), (written ? c.written : c.users).toStdString());
        if (written) {
            const QSettings read(path, QSettings::IniFormat);
            EXPECT_EQ(read.value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 3);
            EXPECT_EQ(dailyLogTest::textsSince(logged), QStringList());
        } else {
            EXPECT_EQ(dailyLogTest::textsSince(logged),
                      QStringList{QStringLiteral("Keyboard settings not written: %1 (not in INI format)").arg(path)});
        }
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("ProfileConfig.ini")});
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
