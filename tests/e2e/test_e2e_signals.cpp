// Signals sent to the real program, which the kernel hands to any of its
// threads that does not block them: the second of two quit signals sent
// together (a terminal's hang-up and the session's SIGTERM at logout) finds
// the main thread busy with the first. Every thread the program starts blocks
// them, so they reach the main thread only and never end a keyboard read
// early, and the program quits as it does on one signal, releasing what the
// user holds. Every signal whose default action would end the program is
// either such a quit or ignored, with a key held; the transport's own wake
// signal never ends it, not even before a keyboard is open.

#include "quorixProcess.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Reports = QuorixProcess::Reports;

constexpr int kWaitMs = 60000;
const char kSerial[] = "0123456789ABCDEFfedcba9876543210";
constexpr uint8_t kD = 0x07;

QString keyboards()
{
    return QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial);
}

// The signals a process-directed sender may use; each must be blocked in
// every thread but the main one, which lets the quit signals through.
const int kAsyncSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGCHLD, SIGUSR1, SIGALRM, SIGQUIT, SIGPWR};

// Whether `signalNumber` is in the "SigBlk:" mask of a /proc status text.
std::optional<bool> blocks(const QByteArray& status, int signalNumber)
{
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("SigBlk:"))
            continue;
        bool ok = false;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        if (!ok)
            return std::nullopt;
        return (mask >> (signalNumber - 1)) & 1;
    }
    return std::nullopt;
}

std::optional<hidsim::Report> lastKeyReport(const Reports& all, size_t from)
{
    std::optional<hidsim::Report> last;
    for (size_t i = from; i < all.size(); ++i) {
        if (all[i].keyboard == 1 && all[i].written.data[0] == 0x01 && all[i].written.data[1] == 0x04)
            last = all[i].written.data;
    }
    return last;
}

bool holds(const hidsim::Report& r, uint8_t usage)
{
    return std::find(r.begin() + 8, r.begin() + 14, usage) != r.begin() + 14;
}

// Starts the program and holds D on the keyboard until its answer is written.
void startHoldingD(QuorixProcess& program, size_t* from)
{
    *from = program.written().size();
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kWaitMs));
    // On a later start the folder is there already: the keyboard is open
    // once this start's transport has asked for the serial.
    ASSERT_TRUE(program.waitWritten(
        [&](const Reports& all) {
            return std::any_of(all.begin() + long(*from), all.end(), [](const QuorixProcess::Report& r) {
                return r.keyboard == 1 && r.written.data[0] == 0x01 && r.written.data[1] == 0x15;
            });
        },
        kWaitMs));
    ASSERT_TRUE(program.control(QStringLiteral("keys 1 00 07")));
    ASSERT_TRUE(program.waitWritten(
        [&](const Reports& all) {
            const auto key = lastKeyReport(all, *from);
            return key && holds(*key, kD);
        },
        kWaitMs))
        << "the held key was not answered";
}

TEST(Signals, EveryThreadButTheMainOneBlocksThem)
{
    QuorixProcess program(keyboards());
    size_t from = 0;
    startHoldingD(program, &from);
    const QString tasks = QStringLiteral("/proc/%1/task").arg(program.pid());
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The main thread, the transport's writing thread and its two reading threads at least.
    EXPECT_GE(threads.size(), 4);
    for (const QString& thread : threads) {
        const QByteArray status = QuorixProcess::readWhole(tasks + QLatin1Char('/') + thread + QStringLiteral("/status"));
        if (status.isEmpty())
            continue;   // ended meanwhile
        const QByteArray name = QuorixProcess::readWhole(tasks + QLatin1Char('/') + thread + QStringLiteral("/comm")).trimmed();
        // Qt's pool threads are started by Qt itself, from the GUI thread,
        // for work of its own; they wait only on Qt's own conditions, and a
        // quit signal handled there still reaches the pipe.
        if (name == "Thread (pooled)")
            continue;
        const bool mainThread = thread == QString::number(program.pid());
        for (int signalNumber : kAsyncSignals) {
            if (mainThread && signalNumber == SIGCHLD)
                continue;
            EXPECT_EQ(blocks(status, signalNumber), std::optional<bool>(!mainThread))
                << "thread " << thread.toStdString() << " (" << name.toStdString() << "), signal " << signalNumber;
        }
    }
    ASSERT_TRUE(program.terminate(kWaitMs));
}

// The threads of the program named `name` (their /proc comm).
std::vector<pid_t> threadsNamed(qint64 pid, const QByteArray& name)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    std::vector<pid_t> found;
    for (const QString& thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QuorixProcess::readWhole(tasks + QLatin1Char('/') + thread + QStringLiteral("/comm")).trimmed() == name)
            found.push_back(pid_t(thread.toInt()));
    }
    return found;
}

// The debug line of a quit taken from a signal, and the stop line of the
// daily log that the program's own quit writes last.
QString quitLine(int signalNumber)
{
    return QStringLiteral("signal %1: quitting").arg(signalNumber);
}
const char kStopLine[] = "*** Stop collect log:";

// Whether `signalNumber` still waits in the program for a thread to take it
// (the process's shared queue or one of its threads' own): false once it has
// been handled, ignored or has ended the program.
bool pending(qint64 pid, int signalNumber)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray status = QuorixProcess::readWhole(tasks + QLatin1Char('/') + thread + QStringLiteral("/status"));
        for (const QByteArray& line : status.split('\n')) {
            if (!line.startsWith("SigPnd:") && !line.startsWith("ShdPnd:"))
                continue;
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            if (ok && ((mask >> (signalNumber - 1)) & 1))
                return true;
        }
    }
    return false;
}

// How the program ended, for a failure message, once it has.
std::string howItEnded(QuorixProcess& program)
{
    if (program.isRunning() && !program.process().waitForFinished(kWaitMs))
        return "still running";
    return program.process().exitStatus() == QProcess::CrashExit
        ? "ended by signal " + std::to_string(program.process().exitCode())
        : "ended with code " + std::to_string(program.process().exitCode());
}

// How a signal reaches the program, and what it must do there.
struct SignalCase {
    std::string name;
    int signalNumber;
    int rounds;
    std::function<void(qint64 pid)> send;   // empty: kill(pid, signalNumber)
    bool leftBlocked = false;               // the program starts with it blocked, as a parent may leave it
};

void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

void deliver(const SignalCase& c, qint64 pid)
{
    if (c.send)
        c.send(pid);
    else
        ::kill(pid_t(pid), c.signalNumber);
}

std::string caseName(const ::testing::TestParamInfo<SignalCase>& info)
{
    return info.param.name;
}

// The real-time signals the program has no use of its own for: all but the
// transport's wake, which is the third.
std::vector<SignalCase> realTimeQuits()
{
    std::vector<SignalCase> cases;
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        if (signalNumber != SIGRTMIN + 2)
            cases.push_back({"RealTime" + std::to_string(signalNumber - SIGRTMIN), signalNumber, 1, {}});
    }
    return cases;
}

class QuitSignals : public ::testing::TestWithParam<SignalCase>
{
};

// Ends as SIGTERM ends it: through the program's own quit, which releases
// what the user holds on the keyboard's side and on the computer.
TEST_P(QuitSignals, EndTheProgramWithTheKeyReleasedAndTheKeyboardNeverFailed)
{
    QuorixProcess program(keyboards());
    for (int round = 0; round < GetParam().rounds; ++round) {
        SCOPED_TRACE(round);
        size_t from = 0;
        sigset_t blocked, previous;
        sigemptyset(&blocked);
        if (GetParam().leftBlocked)
            sigaddset(&blocked, GetParam().signalNumber);
        pthread_sigmask(SIG_BLOCK, &blocked, &previous);
        startHoldingD(program, &from);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        deliver(GetParam(), program.pid());
        ASSERT_TRUE(program.process().waitForFinished(kWaitMs));
        EXPECT_EQ(QProcess::NormalExit, program.process().exitStatus()) << howItEnded(program);
        EXPECT_EQ(0, program.process().exitCode());
        const auto last = lastKeyReport(program.written(), from);
        ASSERT_TRUE(last.has_value());
        EXPECT_FALSE(holds(*last, kD)) << "D left held";
        const QString output = program.errorText();
        EXPECT_EQ(-1, output.indexOf(QStringLiteral("keyboard handle failed")))
            << "a signal was taken for the keyboard's failure";
        if (GetParam().signalNumber != 0) {
            EXPECT_TRUE(output.contains(quitLine(GetParam().signalNumber))) << output.right(2000).toStdString();
        }
        EXPECT_TRUE(program.dailyLogText().contains(QLatin1String(kStopLine)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuitSignals,
    ::testing::Values(SignalCase{"HangUpAndTerminateTogether", 0, 4,
                                 [](qint64 pid) {
                                     ::kill(pid_t(pid), SIGHUP);
                                     ::kill(pid_t(pid), SIGTERM);
                                 }},
                      SignalCase{"HangUpHandedToTheReadingThreads", 0, 1,
                                 [](qint64 pid) {
                                     for (pid_t reader : threadsNamed(pid, "hidRead"))
                                         ::syscall(SYS_tgkill, pid_t(pid), reader, SIGHUP);
                                     ::kill(pid_t(pid), SIGTERM);
                                 }}),
    caseName);

// Every signal whose default action would end the program where it stands,
// with the key still pressed, and that means "stop" from outside.
INSTANTIATE_TEST_SUITE_P(
    EndingByDefault, QuitSignals,
    ::testing::Values(SignalCase{"Terminate", SIGTERM, 1, {}}, SignalCase{"Interrupt", SIGINT, 1, {}},
                      SignalCase{"HangUp", SIGHUP, 1, {}}, SignalCase{"Quit", SIGQUIT, 1, {}},
                      SignalCase{"User1", SIGUSR1, 1, {}}, SignalCase{"User2", SIGUSR2, 1, {}},
                      SignalCase{"Alarm", SIGALRM, 1, {}}, SignalCase{"VirtualAlarm", SIGVTALRM, 1, {}},
                      SignalCase{"Profiling", SIGPROF, 1, {}}, SignalCase{"InputOutput", SIGIO, 1, {}},
                      SignalCase{"CpuLimit", SIGXCPU, 1, {}}, SignalCase{"PowerFailure", SIGPWR, 1, {}},
                      SignalCase{"StackFault", SIGSTKFLT, 1, {}},
                      SignalCase{"User1LeftBlocked", SIGUSR1, 1, {}, true}),
    caseName);

INSTANTIATE_TEST_SUITE_P(RealTime, QuitSignals, ::testing::ValuesIn(realTimeQuits()), caseName);

// A flood of quit signals of every kind (scripts that kill in a loop until
// the program is gone): the real-time ones are queued one by one, faster than
// a handler runs, and the program kept running for as long as it lasted. It
// is one quit, ended as any other while the flood goes on, also when the
// flood takes in the transport's wake, whose handler the main thread runs.
struct FloodCase {
    const char* name;
    bool withTheWake;
};

void PrintTo(const FloodCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuitSignalFlood : public ::testing::TestWithParam<FloodCase>
{
};

TEST_P(QuitSignalFlood, IsOneQuit)
{
    std::vector<int> kinds{SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPWR};
    for (const SignalCase& c : realTimeQuits())
        kinds.push_back(c.signalNumber);
    if (GetParam().withTheWake)
        kinds.push_back(SIGRTMIN + 2);
    QuorixProcess program(keyboards());
    size_t from = 0;
    startHoldingD(program, &from);
    // The signals queued for the user the tests run as are counted together:
    // the flood keeps to a share of them (one that held the program without
    // the fix), so other tests' signals still go.
    const rlimit queued{8192, 8192};
    ASSERT_EQ(::prlimit(pid_t(program.pid()), RLIMIT_SIGPENDING, &queued, nullptr), 0) << std::strerror(errno);
    // Through a descriptor of the process: once it has ended and been
    // reaped, its number may be another's, which the descriptor never reaches.
    const int process = int(::syscall(SYS_pidfd_open, pid_t(program.pid()), 0));
    ASSERT_GE(process, 0) << std::strerror(errno);
    const auto began = std::chrono::steady_clock::now();
    const auto floodBound = std::chrono::seconds(20);
    pollfd ended{process, POLLIN, 0};
    bool endedInFlood = false;
    while (!(endedInFlood = ::poll(&ended, 1, 0) > 0) && std::chrono::steady_clock::now() - began < floodBound) {
        for (int signalNumber : kinds)
            ::syscall(SYS_pidfd_send_signal, process, signalNumber, nullptr, 0);
    }
    ::close(process);
    EXPECT_TRUE(endedInFlood) << "still running after " << floodBound.count() << " s of the flood";
    ASSERT_TRUE(program.process().waitForFinished(kWaitMs)) << howItEnded(program);
    EXPECT_EQ(QProcess::NormalExit, program.process().exitStatus()) << howItEnded(program);
    EXPECT_EQ(0, program.process().exitCode());
    const auto last = lastKeyReport(program.written(), from);
    ASSERT_TRUE(last.has_value());
    EXPECT_FALSE(holds(*last, kD)) << "D left held";
    EXPECT_EQ(program.dailyLogText().count(QLatin1String(kStopLine)), 1);
    EXPECT_FALSE(program.errorText().contains(QLatin1String("the GUI thread is held")))
        << program.errorText().right(2000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuitSignalFlood,
                         ::testing::Values(FloodCase{"QuitSignalsAlone", false}, FloodCase{"WithTheThreadWake", true}),
                         [](const ::testing::TestParamInfo<FloodCase>& info) { return std::string(info.param.name); });

class IgnoredSignals : public ::testing::TestWithParam<SignalCase>
{
};

// Taken and let go: the program goes on holding the key and answers its
// release, and later ends by SIGTERM alone.
TEST_P(IgnoredSignals, LeaveTheProgramRunningAndAnswering)
{
    QuorixProcess program(keyboards());
    size_t from = 0;
    startHoldingD(program, &from);
    deliver(GetParam(), program.pid());
    ASSERT_TRUE(QuorixProcess::waitFor([&] { return !pending(program.pid(), GetParam().signalNumber); }, kWaitMs));
    const size_t sent = program.written().size();
    const QString release = QStringLiteral("keys 1 00");
    ASSERT_TRUE(program.control(release)) << howItEnded(program);
    ASSERT_TRUE(program.waitWritten(
        [&](const Reports& all) {
            const auto key = lastKeyReport(all, sent);
            return key && !holds(*key, kD);
        },
        kWaitMs))
        << "the release was not answered; " << howItEnded(program);
    ASSERT_TRUE(program.isRunning());
    ASSERT_TRUE(program.terminate(kWaitMs));
    EXPECT_EQ(QProcess::NormalExit, program.process().exitStatus());
    EXPECT_EQ(0, program.process().exitCode());
    const QString output = program.errorText();
    EXPECT_TRUE(output.contains(quitLine(SIGTERM)));
    EXPECT_FALSE(output.contains(quitLine(GetParam().signalNumber))) << output.right(2000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, IgnoredSignals,
    ::testing::Values(
        // A write to a pipe or socket whose reader has gone then fails with
        // EPIPE, and one past the file-size limit with EFBIG, on any thread.
        SignalCase{"BrokenPipe", SIGPIPE, 1, {}}, SignalCase{"FileSizeLimit", SIGXFSZ, 1, {}},
        // The transport's wake, sent from outside: it ends a blocking call
        // early, which is no failure.
        SignalCase{"ThreadWake", SIGRTMIN + 2, 1, {}}),
    caseName);

// Before a keyboard opens, no reading thread has let the transport's wake
// through yet; the program must not end on it then either.
TEST(WakeSignal, BeforeAnyKeyboardOpensLeavesTheProgramRunning)
{
    QuorixProcess program{QString()};   // no keyboard
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return program.errorText().contains(QLatin1String("main window shown")) || !program.isRunning(); },
        kWaitMs));
    ASSERT_TRUE(program.isRunning()) << program.errorText().right(3000).toStdString();
    ::kill(pid_t(program.pid()), SIGRTMIN + 2);
    ASSERT_TRUE(QuorixProcess::waitFor([&] { return !pending(program.pid(), SIGRTMIN + 2); }, kWaitMs));
    // Taken, and the program still there to end by its own quit.
    ASSERT_TRUE(program.terminate(kWaitMs));
    EXPECT_EQ(QProcess::NormalExit, program.process().exitStatus()) << howItEnded(program);
    EXPECT_EQ(0, program.process().exitCode());
    EXPECT_TRUE(program.errorText().contains(quitLine(SIGTERM)));
}

// A signal that the program was started with ignored stays ignored: whoever
// started it chose that the signal must not end it.
TEST(QuitSignalsOfTheProgram, AnInheritedIgnoredOneStaysIgnored)
{
    QuorixProcess program(keyboards());
    struct sigaction ignore{}, previous{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGUSR2, &ignore, &previous);
    const bool started = program.start();
    sigaction(SIGUSR2, &previous, nullptr);
    ASSERT_TRUE(started);
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kWaitMs));
    ::kill(pid_t(program.pid()), SIGUSR2);
    ASSERT_TRUE(program.terminate(kWaitMs));
    EXPECT_EQ(0, program.process().exitCode());
    const QString output = program.errorText();
    EXPECT_TRUE(output.contains(quitLine(SIGTERM))) << output.right(2000).toStdString();
    EXPECT_FALSE(output.contains(quitLine(SIGUSR2)));
}

} // namespace
