// The launch helper as the program meets it on a real desktop: started under
// nohup (SIGHUP ignored), stopped or busy while a launch key is pressed, or
// gone. A launch never holds the GUI thread (and so no key behind it), a press
// starts its program once, an ignored hang-up stays ignored, and nothing the
// program started is left a zombie.

#include "MainHidInterFace.h"
#include "appLauncher.h"
#include "dailyLogTestSupport.h"
#include "hidsim.h"
#include "keyEngineTestSupport.h"
#include "processSpawn.h"
#include "testSupport.h"
#include "transportTestSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

using namespace keyenginetest;
using quorixtest::waitUntil;

namespace {

// As nohup starts the program: SIGHUP ignored before main() runs.
bool startAsUnderNohup()
{
    signal(SIGHUP, SIG_IGN);
    return processSpawn::startHelper();
}
const bool g_helperStarted = startAsUnderNohup();

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// This process's children (of any of its threads) and their one-letter states.
struct Child {
    pid_t pid;
    char state;
    QByteArray name;
};
std::vector<Child> children(pid_t parent = getpid())
{
    std::vector<Child> found;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(parent);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QByteArray& pid : readFile(tasks + '/' + task + QStringLiteral("/children")).split(' ')) {
            if (pid.trimmed().isEmpty())
                continue;
            const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
            const int open = stat.indexOf('(');
            const int close = stat.lastIndexOf(')');
            if (open < 0 || close < 0 || close + 2 >= stat.size())
                continue;
            found.push_back({pid_t(pid.toInt()), stat.at(close + 2), stat.mid(open + 1, close - open - 1)});
        }
    }
    return found;
}

pid_t helperPid()
{
    for (const Child& child : children())
        if (child.name == "quorix-launch" && child.state != 'Z')
            return child.pid;
    return -1;
}

// The helper started before main(), once it has named itself: it does so only
// when it first runs, which on a busy machine can be long after the start.
pid_t namedHelperPid()
{
    pid_t pid = -1;
    waitUntil([&] { return (pid = helperPid()) > 0; });
    return pid;
}

bool anyZombie()
{
    const std::vector<Child> all = children();
    return std::any_of(all.begin(), all.end(), [](const Child& c) { return c.state == 'Z'; });
}

// A program that adds a line to `log` each time it runs.
QString countingProgram(const QTemporaryDir& dir, const QString& name, const QString& log)
{
    const QString path = dir.filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return QString();
    script.write("#!/bin/sh\necho ran >> '" + QFile::encodeName(log) + "'\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

int linesOf(const QString& path)
{
    return readFile(path).count('\n');
}

class LaunchHelperTest : public EngineTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_helperStarted);
        ASSERT_TRUE(files.isValid());
        EngineTest::SetUp();
        engine->setLauncher(nullptr);  // the launcher that starts programs for real
    }

    // F2 made a launch key of `program`, which adds a line to `log` each run.
    void assignLaunchKey()
    {
        log = files.filePath(QStringLiteral("launches"));
        program = countingProgram(files, QStringLiteral("app.sh"), log);
        assign(F2, "8", program.toUtf8());
    }
    // A program launched now has run: the launches before it have been
    // started by then, and a second start of one would have come before.
    bool laterLaunchHasRun()
    {
        const QString fenceLog = files.filePath(QStringLiteral("fence"));
        return appLauncher().launch(countingProgram(files, QStringLiteral("fence.sh"), fenceLog))
               && waitUntil([&] { return linesOf(fenceLog) == 1; });
    }

    QTemporaryDir files;
    QString log;
    QString program;
};

} // namespace

TEST_F(LaunchHelperTest, AnIgnoredHangUpStaysIgnoredInTheHelperAndWhatItStarts)
{
    const pid_t helper = namedHelperPid();
    ASSERT_GT(helper, 0);
    const QByteArray status = readFile(QStringLiteral("/proc/%1/status").arg(helper));
    const int at = status.indexOf("SigIgn:\t");
    ASSERT_GE(at, 0);
    const qulonglong ignored = status.mid(at + 8, 16).toULongLong(nullptr, 16);
    EXPECT_TRUE(ignored & (1ull << (SIGHUP - 1))) << status.mid(at, 24).constData();

    // The program gets nohup's SIGHUP and nothing else of ours.
    const QString report = files.filePath(QStringLiteral("report"));
    qputenv("QUORIX_INHERIT_REPORT", QFile::encodeName(report));
    ASSERT_TRUE(appLauncher().launch(QStringLiteral(QUORIX_INHERIT_REPORTER)));
    qunsetenv("QUORIX_INHERIT_REPORT");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(report); }));
    const QByteArray said = readFile(report);
    EXPECT_TRUE(said.contains("\nnot default: 1\nblocked:\n")) << said.constData();
}

TEST_F(LaunchHelperTest, AStoppedHelperHoldsNoKeyBackAndStartsTheProgramOnceItResumes)
{
    assignLaunchKey();
    const pid_t helper = namedHelperPid();
    ASSERT_GT(helper, 0);
    ASSERT_EQ(0, kill(helper, SIGSTOP));
    // A failed check must not leave the helper stopped for the next test.
    const auto resume = qScopeGuard([helper] { kill(helper, SIGCONT); });
    const auto stateOf = [](pid_t pid) {
        for (const Child& c : children())
            if (c.pid == pid)
                return c.state;
        return '?';
    };
    ASSERT_TRUE(waitUntil([&] { return stateOf(helper) == 'T'; }));

    keys(0, {F2});
    keys(0, {});
    EXPECT_EQ(keyReport(0, {A}), keyBytes(keys(0, {A}).front()));
    // Answered while the helper still has not run: nothing was started
    // meanwhile, not even by the program itself.
    EXPECT_EQ('T', stateOf(helper));
    EXPECT_EQ(1u, children().size());
    EXPECT_EQ(0, linesOf(log));

    ASSERT_EQ(0, kill(helper, SIGCONT));
    ASSERT_TRUE(waitUntil([&] { return linesOf(log) >= 1; }));
    // A program started after the press has run once the press's program has
    // been started: a second start of it would have come before.
    ASSERT_TRUE(laterLaunchHasRun());
    EXPECT_EQ(1, linesOf(log));
    EXPECT_EQ(helper, helperPid());
}

TEST_F(LaunchHelperTest, WhatCouldNotBeStartedIsSaidInTheLog)
{
    // Executable, but not a program: only the spawn can tell.
    const QString garbage = files.filePath(QStringLiteral("garbage"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x7f" "ELF not really");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    const dailyLogTest::Mark from = dailyLogTest::mark();
    assign(F2, "8", garbage.toUtf8());
    keys(0, {F2});
    keys(0, {});
    const QString said = QStringLiteral("Application not started: ") + garbage + QStringLiteral(" (");
    EXPECT_TRUE(waitUntil([&] {
        const QStringList texts = dailyLogTest::textsSince(from);
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(said); });
    })) << dailyLogTest::textsSince(from).join(QLatin1Char('\n')).toStdString();
}

namespace {

// Whether the launch thread waits on the helper: in a read, for its answer
// to a request written whole, or in the write of one too long for the socket.
bool launchThreadWaitsForHelper()
{
    const QString tasks = QStringLiteral("/proc/self/task");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (readFile(tasks + '/' + task + QStringLiteral("/comm")).trimmed() != "launch")
            continue;
        const QByteArray syscall = readFile(tasks + '/' + task + QStringLiteral("/syscall"));
        return syscall.startsWith("0 ") || syscall.startsWith("44 ");  // read(2), sendto(2)
    }
    return false;
}

// Presses of a launch key queued behind a stopped helper, which is then sent
// `signal`: continued, it starts them; killed, it has taken none of them, so
// the program starts them itself. With `environmentKiB` more of environment,
// which each request carries, the first is still being written at the kill.
struct StoppedHelperCase {
    const char* name;
    int presses;
    int signal;
    int environmentKiB;
};

class StoppedHelper : public LaunchHelperTest, public ::testing::WithParamInterface<StoppedHelperCase>
{
};

} // namespace

TEST_P(StoppedHelper, EveryPressStartsItsProgramOnceAndNothingIsSaidFailed)
{
    const StoppedHelperCase& c = GetParam();
    assignLaunchKey();
    const pid_t helper = namedHelperPid();
    ASSERT_GT(helper, 0);
    const dailyLogTest::Mark from = dailyLogTest::mark();
    ASSERT_EQ(0, kill(helper, SIGSTOP));
    const auto resume = qScopeGuard([helper] { kill(helper, SIGCONT); });
    // In pieces: exec takes no single string over 128 KiB.
    QStringList added;
    const auto removeAdded = qScopeGuard([&] {
        for (const QString& name : added)
            qunsetenv(qPrintable(name));
    });
    for (int kib = 0; kib < c.environmentKiB; kib += 64) {
        added << QStringLiteral("QUORIX_TEST_FILL_%1").arg(kib);
        qputenv(qPrintable(added.last()), QByteArray(64 * 1024, 'x'));
    }

    for (int press = 0; press < c.presses; ++press) {
        keys(0, {F2});
        keys(0, {});
    }
    // The first request lies in the helper's socket, the others in the queue.
    ASSERT_TRUE(waitUntil(launchThreadWaitsForHelper));
    ASSERT_EQ(0, kill(helper, c.signal));

    const auto said = [&] { return dailyLogTest::textsSince(from).join(QLatin1Char('\n')).toStdString(); };
    EXPECT_TRUE(waitUntil([&] { return linesOf(log) >= c.presses; })) << linesOf(log) << " started\n" << said();
    ASSERT_TRUE(laterLaunchHasRun());
    EXPECT_EQ(c.presses, linesOf(log));
    EXPECT_FALSE(said().find("not started") != std::string::npos) << said();
}

// A killed helper is gone for the rest of the run: those cases run on their own.
INSTANTIATE_TEST_SUITE_P(LaunchHelper, StoppedHelper,
                         ::testing::Values(StoppedHelperCase{"Continued", 2, SIGCONT, 0},
                                           StoppedHelperCase{"KilledBeforeItTookAny", 3, SIGKILL, 0},
                                           StoppedHelperCase{"KilledWhileARequestIsWritten", 2, SIGKILL, 1024}),
                         transporttest::CaseName());

// The helper ends after it took a launch and before it answered: the
// program may have started or not, so it is not started again, and the log
// says what is known. The helper is held, traced, at the spawn itself (its
// vfork), then killed; the spawn's child is let go and starts the program.
// The helper is gone for the rest of the run: this runs on its own.
TEST_F(LaunchHelperTest, KilledAfterItTookALaunchItIsNotMadeAgainAndTheLogSaysWhy)
{
    assignLaunchKey();
    const pid_t helper = namedHelperPid();
    ASSERT_GT(helper, 0);
    ASSERT_EQ(0, ptrace(PTRACE_SEIZE, helper, nullptr, PTRACE_O_TRACEVFORK)) << std::strerror(errno);
    const dailyLogTest::Mark from = dailyLogTest::mark();

    keys(0, {F2});
    keys(0, {});
    int status = 0;
    const auto stoppedAtSpawn = [&] {
        return waitpid(helper, &status, WNOHANG | __WALL) == helper && WIFSTOPPED(status)
            && (status >> 8) == (SIGTRAP | (PTRACE_EVENT_VFORK << 8));
    };
    ASSERT_TRUE(waitUntil(stoppedAtSpawn)) << std::hex << status;
    unsigned long child = 0;
    ASSERT_EQ(0, ptrace(PTRACE_GETEVENTMSG, helper, nullptr, &child));
    ASSERT_EQ(0, kill(helper, SIGKILL));
    // The child starts stopped under the trace; let go, it starts the program.
    ASSERT_TRUE(waitUntil([&] { return waitpid(pid_t(child), &status, WNOHANG | __WALL) == pid_t(child); }));
    ASSERT_EQ(0, ptrace(PTRACE_DETACH, pid_t(child), nullptr, nullptr));

    const QString said = QStringLiteral("Launch not confirmed: ") + program
                         + QStringLiteral(" (the launch helper ended after it took the launch, before it said "
                                          "whether the program started)");
    EXPECT_TRUE(waitUntil([&] { return dailyLogTest::textsSince(from).contains(said); }))
        << dailyLogTest::textsSince(from).join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(waitUntil([&] { return linesOf(log) == 1; }));
    ASSERT_TRUE(laterLaunchHasRun());
    EXPECT_EQ(1, linesOf(log));
}

// A press answered on the transport's reading thread waits for the GUI
// thread's event loop to start its program. At the quit the loop ends first
// and the engine goes after it: the press is started then, not dropped.
TEST_F(ReadingThreadEngineTest, ALaunchTheGuiThreadNeverReachedIsStartedWhenTheEngineGoes)
{
    const QString program = QStringLiteral("/opt/tools/run");
    assign(F2, "8", program.toUtf8());
    turnEventLoop();

    const quint64 before = answers();
    hidsim::inject(keyboard, keyInput(0, {F2}));
    hidsim::inject(keyboard, keyInput(0, {}));
    ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return answers() >= before + 2; }, 5000));
    EXPECT_TRUE(launcher.launched.isEmpty());

    // As the quit takes them apart: no more answers, then the engine goes.
    hid->setAnswerer(nullptr);
    engine.reset();
    EXPECT_EQ(QStringList{program}, launcher.launched);
}

// Last: the helper is gone for the rest of the run.
TEST_F(LaunchHelperTest, NothingTheProgramStartedIsLeftAZombie)
{
    const pid_t helper = namedHelperPid();
    ASSERT_GT(helper, 0);
    ASSERT_EQ(0, kill(helper, SIGKILL));
    EXPECT_TRUE(waitUntil([&] { return helperPid() < 0 && !anyZombie(); }));

    // Started by the program itself now, and reaped once it ends.
    assignLaunchKey();
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitUntil([&] { return linesOf(log) == 1; }));
    EXPECT_TRUE(waitUntil([&] { return children().empty(); }));
}
