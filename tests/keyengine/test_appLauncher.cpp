// The launcher of the "open application" key function starts an executable
// file as one program: no shell reads its path and the path is not split.

#include "appLauncher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

bool waitForFile(const QString& path, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path) && clock.elapsed() < timeoutMs)
        QThread::msleep(10);
    return QFile::exists(path);
}

TEST(AppLauncher, ExecutableWithShellCharactersRunsAsItself)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("My Apps")));
    const QString marker = dir.filePath(QStringLiteral("ran"));
    const QString injected = dir.filePath(QStringLiteral("injected"));
    // A shell would run `touch injected` from this name.
    const QString program = dir.filePath(QStringLiteral("My Apps/run me;touch injected;$(touch injected).sh"));

    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The marker appears by a rename, whole: the test reads it as soon as it exists.
    script.write("#!/bin/sh\nd=\"$(dirname \"$0\")/..\"\nprintf '%s' \"$0\" > \"$d/ran.part\" && mv \"$d/ran.part\" \"$d/ran\"\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    appLauncher launcher;
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(launcher.launch(program));
    ASSERT_TRUE(waitForFile(marker));
    QDir::setCurrent(oldCwd);

    QFile ran(marker);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(program, QString::fromUtf8(ran.readAll()));
    EXPECT_FALSE(QFile::exists(injected));
}

TEST(AppLauncher, EmptyPathIsNotHandedOver)
{
    appLauncher launcher;
    EXPECT_FALSE(launcher.launch(QString()));
}

} // namespace
