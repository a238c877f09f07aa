#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

QString dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace

// The test environment must never point at the user's own data folders.
TEST(TestEnvironment, DataLocationIsInsideTheBuildTree)
{
    EXPECT_TRUE(dataLocation().contains(QStringLiteral("test-home"))) << dataLocation().toStdString();
}

// What the next test reads from another run of this one.
TEST(TestEnvironment, SaysItsDataLocation)
{
    std::printf("data location: %s\n", qPrintable(dataLocation()));
}

// Each run has a home of its own inside the one its test is registered with,
// so two runs of one build's tests side by side never share a data folder
// (a set-up that empties it would empty the other's): another run started as
// ctest starts it, while this one runs, gets another, gone when it ended.
TEST(TestEnvironment, EachRunHasAHomeOfItsOwn)
{
    const QByteArray registered = qgetenv("QUORIX_TEST_HOME");
    ASSERT_FALSE(registered.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromLocal8Bit(registered));
    for (const char* name : {"DATA", "CONFIG", "CACHE"}) {
        environment.insert(QStringLiteral("XDG_%1_HOME").arg(QLatin1String(name)),
                           QString::fromLocal8Bit(registered) + QLatin1Char('/') + QString::fromLatin1(name).toLower());
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromLocal8Bit(registered) + QStringLiteral("/run"));
    QProcess other;
    other.setProcessEnvironment(environment);
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TestEnvironment.SaysItsDataLocation")});
    ASSERT_TRUE(other.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(other.readAllStandardOutput());
    const int at = said.indexOf(QStringLiteral("data location: "));
    ASSERT_GE(at, 0) << said.toStdString();
    const QString otherData = said.mid(at + 15).section(QLatin1Char('\n'), 0, 0);

    EXPECT_NE(otherData.toStdString(), dataLocation().toStdString());
    EXPECT_TRUE(otherData.startsWith(QString::fromLocal8Bit(registered) + QStringLiteral("/runs/"))) << otherData.toStdString();
    EXPECT_TRUE(dataLocation().startsWith(QString::fromLocal8Bit(registered) + QStringLiteral("/runs/")));
    EXPECT_FALSE(QDir(otherData).exists()) << "left behind: " << otherData.toStdString();
}
