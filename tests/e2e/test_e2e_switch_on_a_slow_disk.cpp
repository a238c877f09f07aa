// The real program asked to quit by SIGTERM while the settings write of a
// profile switch syncs, with the data folder on a disk whose sync takes its
// time (a slow USB disk, a network home). The write is one save of the save
// layer, which the quit waits for: the switch is kept in ProfileConfig.ini,
// the daily log ends with the stop line, no side file of the save is left,
// and the switch made one sync of the settings file, not one for each file
// a settings object writes beside it.

#include "quorixProcess.h"
#include "switchProfileFiles.h"
#include "wholeFileSave.h"
#ifdef QUORIX_TEST_FUSE_FOLDER
#include "slowDataDisk.h"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <unistd.h>

namespace {

using namespace switchProfileFiles;

constexpr int kWaitMs = 60000;
const char kSerial[] = "0123456789abcdef0123456789abcdef";
// The debug line each profile switch begins with.
const char kSwitchLine[] = "m_session.profileIndex():";

#ifdef QUORIX_TEST_FUSE_FOLDER

TEST(SwitchOnASlowDisk, AQuitDuringItsSaveKeepsTheSwitch)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a file system of its own";
    }
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    SlowDataDisk slowData;
    ASSERT_TRUE(slowData.mountUnder(program));
    quorixtest::FuseFolder& slowDisk = slowData.disk;

    const QString keyboardFolder = program.dataFolder() + QStringLiteral("/UserConfig/Board26/") + QLatin1String(kSerial);
    ASSERT_TRUE(QDir().mkpath(keyboardFolder));
    {
        const QByteArray content = defaultFile();
        QFile file(keyboardFolder + QStringLiteral("/quorixProFile.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kWaitMs));
    // Profile 1's table answers: its load, and the writes of its start, are done.
    ASSERT_TRUE(holdBInProfile1(program, kWaitMs)) << program.errorText().right(3000).toStdString();
    ASSERT_TRUE(program.control(QStringLiteral("keys 1 00")));
    const QString config = keyboardFolder + QStringLiteral("/ProfileConfig.ini");
    ASSERT_EQ(QSettings(config, QSettings::IniFormat).value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 1);

    slowDisk.setSyncDelay(std::chrono::milliseconds(1500));
    const int syncsBefore = slowDisk.syncsAsked();
    const int switchesBefore = program.errorText().count(QLatin1String(kSwitchLine));
    ASSERT_TRUE(program.control(QStringLiteral("keys 1 00 04")));
    ASSERT_TRUE(program.control(QStringLiteral("keys 1 00")));
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return program.errorText().count(QLatin1String(kSwitchLine)) > switchesBefore; }, kWaitMs));
    // The quit lands while the switch's settings write syncs.
    ASSERT_TRUE(QuorixProcess::waitFor([&] { return slowDisk.syncsAsked() > syncsBefore; }, kWaitMs));
    ASSERT_TRUE(program.quitBySignal(SIGTERM, kWaitMs));

    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit) << program.errorText().right(3000).toStdString();
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_TRUE(program.dailyLogText().contains(QLatin1String("*** Stop collect log:")));
    EXPECT_EQ(QSettings(config, QSettings::IniFormat).value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);
    for (const QString& name :
         QDir(keyboardFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        EXPECT_FALSE(name.startsWith(QLatin1String(".ProfileConfig.ini"))) << name.toStdString();
    // One switch, one sync of its settings file: nothing else of the write
    // (a lock file, a work folder) is synced on the data disk.
    int settingsSyncs = 0;
    for (const QString& synced : slowDisk.syncedFiles().mid(syncsBefore)) {
        const QByteArray name = QFile::encodeName(QFileInfo(synced).fileName());
        if (synced.contains(QLatin1String("/UserConfig/")) && !name.endsWith(".xml")
            && !wholeFile::isSideFileOf(name, "quorixProFile.xml"))
            ++settingsSyncs;
    }
    EXPECT_EQ(settingsSyncs, 1) << slowDisk.syncedFiles().mid(syncsBefore).join(QLatin1Char(' ')).toStdString();
}

#else

TEST(SwitchOnASlowDisk, AQuitDuringItsSaveKeepsTheSwitch)
{
    GTEST_SKIP() << "built without libfuse3";
}

#endif

} // namespace
