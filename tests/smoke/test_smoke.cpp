#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The test environment must never point at the user's own data folders.
TEST(TestEnvironment, DataLocationIsInsideTheBuildTree)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(data.contains(QStringLiteral("test-home"))) << data.toStdString();
}
