// The launcher of the "open application" key function starts an executable
// file as one program: no shell reads its path and the path is not split, a
// relative path is refused, and the program inherits nothing of the
// launching process (signals, descriptors, session, lowered limits).

#include "appLauncher.h"
#include "processSpawn.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

// The limit as the process started, and the helper split off while the
// process still has one thread, as the program's main() does.
rlimit startLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_RTTIME, &limit);
    return limit;
}
const rlimit g_startRttime = startLimit();
const bool g_helperStarted = processSpawn::startHelper();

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

TEST(AppLauncher, RelativePathIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    // An executable under the working directory that each relative path names.
    for (const QString& name : {QStringLiteral("run.sh"), QStringLiteral("sub/run.sh")}) {
        QFile script(dir.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    appLauncher launcher;
    for (const char* path : {"run.sh", "./run.sh", "sub/run.sh", "sub/../run.sh"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(launcher.launch(QString::fromLatin1(path)));
    }
    QDir::setCurrent(oldCwd);
}

// What the reporter wrote, once it has.
std::string readReport(const QString& path)
{
    if (!waitForFile(path))
        return "no report";
    QFile report(path);
    if (!report.open(QIODevice::ReadOnly))
        return "report not readable";
    return report.readAll().toStdString();
}

// The launching process at its worst: SIGPIPE and SIGHUP ignored, a signal
// blocked, a descriptor without close-on-exec, the real-time limit lowered as
// for RealtimeKit. Undone (all but the limit, which cannot be raised again)
// when the test ends.
class LeftoversTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_helperStarted);
        ASSERT_TRUE(dir.isValid());
        m_oldPipe = signal(SIGPIPE, SIG_IGN);
        m_oldHup = signal(SIGHUP, SIG_IGN);
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGUSR1);
        pthread_sigmask(SIG_BLOCK, &block, &m_oldMask);
        m_leaked = open("/dev/null", O_RDONLY);
        ASSERT_GT(m_leaked, 2);
        rlimit lowered = g_startRttime;
        lowered.rlim_cur = std::min<rlim_t>(lowered.rlim_cur, 200000);
        lowered.rlim_max = std::min<rlim_t>(lowered.rlim_max, 200000);
        ASSERT_EQ(0, setrlimit(RLIMIT_RTTIME, &lowered));
        qputenv("QUORIX_INHERIT_REPORT", QFile::encodeName(dir.filePath(QStringLiteral("report"))));
    }
    void TearDown() override
    {
        qunsetenv("QUORIX_INHERIT_REPORT");
        if (m_leaked >= 0)
            close(m_leaked);
        pthread_sigmask(SIG_SETMASK, &m_oldMask, nullptr);
        signal(SIGHUP, m_oldHup);
        signal(SIGPIPE, m_oldPipe);
    }

    std::string expected(const std::string& args) const
    {
        return "args:" + args + "\nnot default:\nblocked:\ndescriptors:\nsession leader: yes\nrttime: "
            + std::to_string(g_startRttime.rlim_cur) + " " + std::to_string(g_startRttime.rlim_max) + "\n";
    }

    QTemporaryDir dir;
    int m_leaked = -1;
    sighandler_t m_oldPipe = SIG_DFL;
    sighandler_t m_oldHup = SIG_DFL;
    sigset_t m_oldMask{};
};

TEST_F(LeftoversTest, LaunchedProgramsInheritNothing)
{
    const QString reporter = QStringLiteral(QUORIX_INHERIT_REPORTER);
    const struct {
        const char* name;
        std::function<bool()> start;
        std::string args;
    } starts[] = {
        {"a key's application", [&] { return appLauncher().launch(reporter); }, ""},
        {"a program with arguments", [&] {
             return processSpawn::startDetached(reporter, {QStringLiteral("--one"), QStringLiteral("two words")});
         }, " --one two words"},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        QFile::remove(dir.filePath(QStringLiteral("report")));
        ASSERT_TRUE(start.start());
        EXPECT_EQ(expected(start.args), readReport(dir.filePath(QStringLiteral("report"))));
    }
}

TEST(ProcessSpawn, WhatCannotBeExecutedIsAFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile garbage(dir.filePath(QStringLiteral("garbage")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("\x7f" "ELF not really");
    garbage.close();
    ASSERT_TRUE(garbage.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const struct {
        const char* name;
        QString program;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing"))},
        {"not a program", garbage.fileName()},
        {"relative", QStringLiteral("sh")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(processSpawn::startDetached(c.program, {}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
