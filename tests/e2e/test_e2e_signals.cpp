// Signals sent to the real program, which the kernel hands to any of its
// threads that does not block them: the second of two quit signals sent
// together (a terminal's hang-up and the session's SIGTERM at logout) finds
// the main thread busy with the first. Every thread the program starts blocks
// them, so they reach the main thread only and never end a keyboard read
// early, and the program quits as it does on one signal, releasing what the
// user holds.

#include "quorixProcess.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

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
// every thread but the main one.
const int kAsyncSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGCHLD, SIGUSR1, SIGALRM};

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
            if (mainThread && signalNumber != SIGTERM && signalNumber != SIGINT && signalNumber != SIGHUP)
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

// How the quit signals reach the program. The kernel gives the second of two
// sent together to whichever other thread it picks, so that case is run
// several times; the other case makes the pick a reading thread.
struct QuitCase {
    const char* name;
    int rounds;
    void (*send)(qint64 pid);
};

class QuitSignals : public ::testing::TestWithParam<QuitCase>
{
};

TEST_P(QuitSignals, EndTheProgramWithTheKeyReleasedAndTheKeyboardNeverFailed)
{
    QuorixProcess program(keyboards());
    for (int round = 0; round < GetParam().rounds; ++round) {
        SCOPED_TRACE(round);
        size_t from = 0;
        startHoldingD(program, &from);
        GetParam().send(program.pid());
        ASSERT_TRUE(program.process().waitForFinished(kWaitMs));
        EXPECT_EQ(QProcess::NormalExit, program.process().exitStatus());
        EXPECT_EQ(0, program.process().exitCode());
        const auto last = lastKeyReport(program.written(), from);
        ASSERT_TRUE(last.has_value());
        EXPECT_FALSE(holds(*last, kD)) << "D left held";
        EXPECT_EQ(-1, program.errorText().indexOf(QStringLiteral("keyboard handle failed")))
            << "a signal was taken for the keyboard's failure";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuitSignals,
    ::testing::Values(QuitCase{"HangUpAndTerminateTogether", 4,
                               [](qint64 pid) {
                                   ::kill(pid_t(pid), SIGHUP);
                                   ::kill(pid_t(pid), SIGTERM);
                               }},
                      QuitCase{"HangUpHandedToTheReadingThreads", 1,
                               [](qint64 pid) {
                                   for (pid_t reader : threadsNamed(pid, "hidRead"))
                                       ::syscall(SYS_tgkill, pid_t(pid), reader, SIGHUP);
                                   ::kill(pid_t(pid), SIGTERM);
                               }}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

} // namespace
