// The launcher of the "open application" key function starts an executable
// file as one program: no shell reads its path and the path is not split, a
// relative path is refused, and the program inherits nothing of the
// launching process (signals, descriptors, session, lowered limits). Without
// xdg-open a file or link goes to the desktop's own opener the same way.

#include "appLauncher.h"
#include "dailyLogTestSupport.h"
#include "diagnostics.h"
#include "processSpawn.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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
    QStringList said;
    appLauncher launcher([&](const QString& what, const QString& target, const QString& reason) {
        said << what + QStringLiteral(": ") + target + reason;
    });
    for (const char* path : {"run.sh", "./run.sh", "sub/run.sh", "sub/../run.sh"}) {
        SCOPED_TRACE(path);
        said.clear();
        EXPECT_FALSE(launcher.launch(QString::fromLatin1(path)));
        EXPECT_EQ(said, QStringList{QStringLiteral("Application not opened, its path is not absolute: ")
                                    + QString::fromLatin1(path)});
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
             return processSpawn::startDetached(reporter, {QStringLiteral("--one"), QStringLiteral("two words")},
                                                &diagnostics::logFailure);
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
        bool refusedAtOnce;  // else only the spawn finds out, and the log says so
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing")), false},
        {"not a program", garbage.fileName(), false},
        {"relative", QStringLiteral("sh"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const dailyLogTest::Mark from = dailyLogTest::mark();
        QString error;
        EXPECT_EQ(!c.refusedAtOnce, processSpawn::startDetached(c.program, {}, &diagnostics::logFailure,
                                                                QStringLiteral("Tool not started"), &error));
        EXPECT_EQ(c.refusedAtOnce, !error.isEmpty());
        if (c.refusedAtOnce)
            continue;
        const QString said = QStringLiteral("Tool not started: ") + c.program + QStringLiteral(" (");
        EXPECT_TRUE(quorixtest::waitUntil([&] {
            const QStringList texts = dailyLogTest::textsSince(from);
            return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(said); });
        }));
    }
}

// A desktop without xdg-open: its own opener gets the file or the link, as
// one argument, started like any program. With no opener at all the log
// says why nothing opened.
class OpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_path = qgetenv("PATH");
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
        qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("bin"))));
    }
    void TearDown() override { qputenv("PATH", m_path); }

    // An opener of that name that writes its arguments, one a line, to `said`
    // (by a rename, whole; PATH holds nothing else, so mv goes by its path).
    void installOpener(const char* name)
    {
        QFile script(dir.filePath(QStringLiteral("bin/") + QLatin1String(name)));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(said()) + ".part'\n/bin/mv '"
                     + QFile::encodeName(said()) + ".part' '" + QFile::encodeName(said()) + "'\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    QString said() const { return dir.filePath(QStringLiteral("said")); }

    QTemporaryDir dir;
    QByteArray m_path;
};

TEST_F(OpenerTest, WithoutXdgOpenTheDesktopsOwnOpenerIsUsed)
{
    installOpener("gio");
    const QString document = dir.filePath(QStringLiteral("a document; $(id).txt"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        const char* name;
        std::function<bool()> open;
        std::string argument;
    } opens[] = {
        {"a key's file", [&] { return appLauncher().launch(document); }, document.toStdString()},
        {"a link", [&] { return appLauncher().openUrl(QUrl(QStringLiteral("https://quorix.example.org/a b"))); },
         "https://quorix.example.org/a%20b"},
    };
    for (const auto& open : opens) {
        SCOPED_TRACE(open.name);
        QFile::remove(said());
        ASSERT_TRUE(open.open());
        EXPECT_EQ("open\n" + open.argument + "\n", readReport(said()));
    }
}

TEST_F(OpenerTest, WithNoOpenerTheLogSaysWhy)
{
    const dailyLogTest::Mark from = dailyLogTest::mark();
    EXPECT_FALSE(appLauncher(&diagnostics::logFailure).openUrl(QUrl(QStringLiteral("https://quorix.example.org"))));
    EXPECT_TRUE(dailyLogTest::textsSince(from).contains(
        QStringLiteral("Link not opened: https://quorix.example.org (no program to open it with)")));
}

} // namespace
