#include "otherRun.h"

#include <QDir>
#include <gtest/gtest.h>

using smoketest::dataLocation;

// The test environment must never point at the user's own data folders.
TEST(TestEnvironment, DataLocationIsInsideTheBuildTree)
{
    EXPECT_TRUE(dataLocation().contains(QStringLiteral("test-home"))) << dataLocation().toStdString();
}

// Each run has a home of its own inside the one its test is registered with,
// so two runs of one build's tests side by side never share a data folder
// (a set-up that empties it would empty the other's): another run started as
// ctest starts it, while this one runs, gets another, gone when it ended.
TEST(TestEnvironment, EachRunHasAHomeOfItsOwn)
{
    const QByteArray registered = qgetenv("QUORIX_TEST_HOME");
    ASSERT_FALSE(registered.isEmpty());
    const QString otherData = smoketest::dataLocationOfAnotherRun();

    EXPECT_NE(otherData.toStdString(), dataLocation().toStdString());
    EXPECT_TRUE(otherData.startsWith(QString::fromLocal8Bit(registered) + QStringLiteral("/runs/"))) << otherData.toStdString();
    EXPECT_TRUE(dataLocation().startsWith(QString::fromLocal8Bit(registered) + QStringLiteral("/runs/")));
    EXPECT_FALSE(QDir(otherData).exists()) << "left behind: " << otherData.toStdString();
}
