// The diagnostics helper: the shape of its failure lines, which channel each
// call reaches, and the file steps that say their own failures in the log.

#include "DDataManager.h"
#include "diagnostics.h"
#include "childProcess.h"
#include "dailyLogTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sched.h>
#include <sys/mount.h>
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
    const qint64 before = dailyLogTest::size();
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

TEST(Diagnostics, SettingsThatCannotBeWrittenAreLogged)
{
    QTemporaryDir dir;
    // A folder where the settings file belongs: the write fails.
    const QString path = dir.filePath(QStringLiteral("ProfileConfig.ini"));
    ASSERT_TRUE(QDir().mkdir(path));
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Profile/lightOpenOrClose"), 1);
    settings.sync();
    bool ok = true;
    const auto out = channelsOf([&] { ok = diagnostics::settingsOk(settings, QStringLiteral("Keyboard settings")); });
    EXPECT_FALSE(ok);
    ASSERT_EQ(out.second.size(), 1);
    EXPECT_EQ(out.second.first(), QStringLiteral("Keyboard settings not read or written: %1 (no access)").arg(path));
}

// In a child: a small file system of its own over folder, with the file of
// the given size in it, full but for the pages left: as on a full disk.
bool fullFileSystem(const QString& folder, const QString& file, int bytes, int pagesLeft = 0)
{
    const QByteArray at = QFile::encodeName(folder);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", at.constData(), "tmpfs", 0, "size=64k") != 0)
        return false;
    if (bytes > 0) {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Kept/value"), QString(bytes, QLatin1Char('k')));
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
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

// A write of the settings that failed was said as "(no access)": the line
// gives the system's reason, as the XML saves do, for a file made afresh and
// for one already there on a full disk, and for a folder at the file's name.
TEST(Diagnostics, ASettingsWriteThatFailsGivesTheSystemsReason)
{
    DDataManager::instance(); // its start line belongs to no test
    const struct {
        const char* file;
        int before;   // bytes of a value already in the file
        bool full;    // on a full file system, else with a folder at its name
        int error;
    } cases[] = {
        {"ProfileConfig.ini", 0, true, ENOSPC},
        {"QuorixConfig.ini", 600, true, ENOSPC},
        {"ProfileConfig.ini", 0, false, EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.full ? " on a full disk" : " with a folder at its name"));
        if (c.full && ::geteuid() != 0) {
            std::printf("skipped without root (no file system of its own can be mounted)\n");
            continue;
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(c.file));
        if (!c.full) {
            ASSERT_TRUE(QDir().mkdir(path));
        }
        const qint64 logged = dailyLogTest::size();
        const quorixtest::ChildEnd end = quorixtest::runInChild(
            [&] { return !c.full || fullFileSystem(dir.path(), path, c.before); },
            [&] {
                QSettings settings(path, QSettings::IniFormat);
                settings.setValue(QStringLiteral("Profile/value"), QString(100, QLatin1Char('x')));
                return !diagnostics::syncSettings(settings, QStringLiteral("Keyboard settings"));
            });
        ASSERT_FALSE(end.setUpFailed) << "no file system of its own here";
        EXPECT_TRUE(end.exited && end.result);
        const QStringList lines = dailyLogTest::textsSince(logged);
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.first().toStdString(), QStringLiteral("Keyboard settings not read or written: %1 (%2)")
                                                   .arg(path, diagnostics::errnoText(c.error))
                                                   .toStdString());
    }
}

// On a disk with room for the settings lock and one page of the file, a
// write of two pages put the first page in place of the whole file, and
// nothing was said: the loss is said as a failure of the write.
TEST(Diagnostics, ASettingsWriteCutShortIsSaid)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a small file system of its own";
    }
    DDataManager::instance(); // its start line belongs to no test
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QuorixConfig.ini"));
    const qint64 logged = dailyLogTest::size();
    const quorixtest::ChildEnd end =
        quorixtest::runInChild([&] { return fullFileSystem(dir.path(), path, 600, 2); }, [&] {
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Profile/value"), QString(5000, QLatin1Char('x')));
            return !diagnostics::syncSettings(settings, QStringLiteral("User settings"))
                && QFileInfo(path).size() == 4096;
        });
    ASSERT_FALSE(end.setUpFailed) << "no file system of its own here";
    EXPECT_TRUE(end.exited && end.result);
    const QStringList lines = dailyLogTest::textsSince(logged);
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.first().toStdString(),
              QStringLiteral("User settings not written whole: %1 (cut short)").arg(path).toStdString());
}

// A write that is whole is not taken for one cut short, whatever the values
// are held as in memory and read back as from the file.
TEST(Diagnostics, AWholeSettingsWriteIsNotSaidAsCutShort)
{
    DDataManager::instance(); // its start line belongs to no test
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QuorixConfig.ini"));
    {
        QSettings earlier(path, QSettings::IniFormat);
        earlier.setValue(QStringLiteral("Kept/old"), QStringLiteral("from before, with = and ; and \"quotes\""));
        ASSERT_TRUE(diagnostics::syncSettings(earlier, QStringLiteral("User settings")));
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Language/language"), 3);
    settings.setValue(QStringLiteral("AutoStart/isAutoStart"), true);
    settings.setValue(QStringLiteral("General/ratio"), 0.1);
    settings.setValue(QStringLiteral("General/list"), QStringList{QStringLiteral("a"), QStringLiteral("b,c")});
    settings.setValue(QStringLiteral("General/one"), QStringList{QStringLiteral("only")});
    settings.setValue(QStringLiteral("General/bytes"), QByteArray("\x01\x02 raw", 6));
    settings.setValue(QStringLiteral("General/empty"), QString());
    settings.setValue(QStringLiteral("Names/K\u00e9y with spaces/and\\slash"), QStringLiteral("\u4e2d\u6587 \u00e9"));
    settings.beginGroup(QStringLiteral("Profile"));
    settings.setValue(QStringLiteral("lightOpenOrClose"), 1);
    const qint64 logged = dailyLogTest::size();
    EXPECT_TRUE(diagnostics::syncSettings(settings, QStringLiteral("User settings")));
    settings.endGroup();
    EXPECT_TRUE(diagnostics::syncSettings(settings, QStringLiteral("User settings")));
    EXPECT_EQ(dailyLogTest::textsSince(logged), QStringList());
}
