// The real program started with a FIFO at QuorixConfig.ini: the settings
// object made of it at start opened it to read it and waited there for a
// writer for good. The start goes on without the file, says why, and leaves
// the FIFO as it stands.

#include "quorixProcess.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr int kStartMs = 60000; // start-up with its 1500 ms serial wait, on a loaded machine
const char kSerial[] = "0123456789ABCDEFfedcba9876543210";

bool isFifo(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

TEST(StartSettingsFile, AFifoAtItsNameDoesNotHoldTheStart)
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    const QString config = program.dataFolder() + QStringLiteral("/UserConfig");
    ASSERT_TRUE(QDir().mkpath(config));
    const QString settings = config + QStringLiteral("/QuorixConfig.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);

    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kStartMs));
    const QString log = program.dailyLogText();
    EXPECT_TRUE(log.contains(QStringLiteral("User settings not read: %1 (not a regular file)").arg(settings)))
        << log.right(3000).toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("User settings not written"))) << log.right(3000).toStdString();
    EXPECT_TRUE(isFifo(settings));
    ASSERT_TRUE(program.terminate(kStartMs));
    EXPECT_TRUE(isFifo(settings));
}

} // namespace
