// The real program quit while presses of a launch key wait behind a stopped
// launch helper: the first press lies in the helper's socket, the second in
// the program's queue. Each press still starts its program once (the second
// at the quit, the first when the helper runs again), and nothing is said
// failed in the daily log.

#include "quorixProcess.h"

#include "xmlInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

using Reports = QuorixProcess::Reports;

constexpr int kWaitMs = 60000;
const char kSerial[] = "0123456789ABCDEFfedcba9876543210";
constexpr int kLaunchKey = 0x3B;  // F2

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int linesOf(const QString& path)
{
    return readFile(path).count('\n');
}

// The one-letter state of a process, '?' once it is gone.
char stateOf(pid_t pid)
{
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const int close = stat.lastIndexOf(')');
    return close < 0 || close + 2 >= stat.size() ? '?' : stat.at(close + 2);
}

// The program's launch helper: its child named so.
pid_t helperOf(qint64 program)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(program);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QByteArray& pid : readFile(tasks + '/' + task + QStringLiteral("/children")).split(' ')) {
            const QString id = QString::fromLatin1(pid.trimmed());
            if (!id.isEmpty() && readFile(QStringLiteral("/proc/%1/comm").arg(id)).trimmed() == "quorix-launch")
                return pid_t(id.toInt());
        }
    }
    return -1;
}

// Whether the program's launch thread waits in a read: on the helper, for its
// answer to a request written whole.
bool launchThreadWaitsForHelper(qint64 program)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(program);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (readFile(tasks + '/' + task + QStringLiteral("/comm")).trimmed() == "launch")
            return readFile(tasks + '/' + task + QStringLiteral("/syscall")).startsWith("0 ");
    }
    return false;
}

size_t keyAnswers(const Reports& all)
{
    return size_t(std::count_if(all.begin(), all.end(), [](const QuorixProcess::Report& r) {
        return r.keyboard == 1 && r.written.data[1] == 0x04;
    }));
}

size_t countOfCommand(const Reports& all, uint8_t command)
{
    return size_t(std::count_if(all.begin(), all.end(), [command](const QuorixProcess::Report& r) {
        return r.keyboard == 1 && r.written.data[1] == command;
    }));
}

// The program on a profile whose F2 starts a script that adds a line to `log`
// (under `files`), its key table loaded, and its launch helper stopped; the
// helper's id goes to *helper, and it is never left stopped.
struct StoppedHelperRun {
    QTemporaryDir files;
    QString log;
    QuorixProcess quorix{QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial)};
    pid_t helper = -1;
    ~StoppedHelperRun()
    {
        if (helper > 0)
            kill(helper, SIGCONT);
    }
};

void startWithTheHelperStopped(StoppedHelperRun& run)
{
    QTemporaryDir& files = run.files;
    QuorixProcess& quorix = run.quorix;
    ASSERT_TRUE(files.isValid());
    run.log = files.filePath(QStringLiteral("launches"));
    const QString program = files.filePath(QStringLiteral("app.sh"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho ran >> '" + QFile::encodeName(run.log) + "'\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    ASSERT_TRUE(quorix.start());
    ASSERT_TRUE(quorix.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kWaitMs));
    ASSERT_TRUE(quorix.terminate(kWaitMs));
    const QByteArray profile = QFile::encodeName(quorix.dataFolder() + QStringLiteral("/UserConfig/Board26/")
                                                 + QLatin1String(kSerial) + QStringLiteral("/quorixProFile.xml"));
    xmlInterface xml;
    ASSERT_TRUE(xml.InsertKeyItem(profile, "1", QByteArray::number(kLaunchKey), "Key", "8", "1", "1",
                                  QFile::encodeName(program)));

    const size_t loads = countOfCommand(quorix.written(), 0x07);
    ASSERT_TRUE(quorix.start());
    // The profile's lights go out once its key table is loaded.
    ASSERT_TRUE(quorix.waitWritten([&](const Reports& all) { return countOfCommand(all, 0x07) > loads; }, kWaitMs))
        << quorix.errorText().right(3000).toStdString();
    const pid_t helper = helperOf(quorix.pid());
    ASSERT_GT(helper, 0);
    ASSERT_EQ(0, kill(helper, SIGSTOP));
    run.helper = helper;
    ASSERT_TRUE(QuorixProcess::waitFor([&] { return stateOf(helper) == 'T'; }, kWaitMs));
}

// Presses and releases the launch key once.
void pressLaunchKey(QuorixProcess& quorix)
{
    ASSERT_TRUE(quorix.control(QStringLiteral("keys 1 00 %1").arg(kLaunchKey, 2, 16, QLatin1Char('0'))));
    ASSERT_TRUE(quorix.control(QStringLiteral("keys 1 00")));
}

// The first press, which the launch thread takes and then waits with for the
// stopped helper, then `queued` more behind it, each answered by the keyboard
// (press and release).
void pressBehindTheStoppedHelper(QuorixProcess& quorix, int queued)
{
    ASSERT_NO_FATAL_FAILURE(pressLaunchKey(quorix));
    ASSERT_TRUE(QuorixProcess::waitFor([&] { return launchThreadWaitsForHelper(quorix.pid()); }, kWaitMs));
    const size_t answered = keyAnswers(quorix.written());
    for (int i = 0; i < queued; ++i)
        ASSERT_NO_FATAL_FAILURE(pressLaunchKey(quorix));
    ASSERT_TRUE(quorix.waitWritten(
        [&](const Reports& all) { return keyAnswers(all) >= answered + 2 * size_t(queued); }, kWaitMs));
}

TEST(LaunchAtQuit, PressesWaitingBehindAStoppedHelperAreEachStartedOnce)
{
    StoppedHelperRun run;
    ASSERT_NO_FATAL_FAILURE(startWithTheHelperStopped(run));
    QuorixProcess& quorix = run.quorix;
    const QString& log = run.log;
    const pid_t helper = run.helper;

    ASSERT_NO_FATAL_FAILURE(pressBehindTheStoppedHelper(quorix, 1));

    ASSERT_TRUE(quorix.terminate(kWaitMs));
    EXPECT_TRUE(QuorixProcess::waitFor([&] { return linesOf(log) == 1; }, 10000))
        << linesOf(log) << " started by the quit";
    ASSERT_EQ(0, kill(helper, SIGCONT));
    // The helper starts what it had, then ends: its program's end is gone.
    ASSERT_TRUE(QuorixProcess::waitFor([&] { return stateOf(helper) == '?' || stateOf(helper) == 'Z'; }, kWaitMs));
    EXPECT_TRUE(QuorixProcess::waitFor([&] { return linesOf(log) == 2; }, kWaitMs)) << linesOf(log) << " started";
    const QString said = quorix.dailyLogText();
    EXPECT_FALSE(said.contains(QStringLiteral("not started"))) << said.right(2000).toStdString();
}

// A second quit signal during the quit, while three presses wait behind the
// stopped helper (one taken by the launch thread, two in the queue): it is
// absorbed like the first, the two queued launches start at the quit, the
// exit is 0, and the helper's own starts when it runs again.
class SecondSignalDuringTheQuit : public ::testing::TestWithParam<int>
{
};

TEST_P(SecondSignalDuringTheQuit, IsAbsorbedAndEveryQueuedLaunchStarts)
{
    const int second = GetParam();
    StoppedHelperRun run;
    ASSERT_NO_FATAL_FAILURE(startWithTheHelperStopped(run));
    QuorixProcess& quorix = run.quorix;
    const QString& log = run.log;
    const pid_t helper = run.helper;

    ASSERT_NO_FATAL_FAILURE(pressBehindTheStoppedHelper(quorix, 2));

    const pid_t pid = pid_t(quorix.pid());
    ASSERT_EQ(0, kill(pid, SIGTERM));
    // From the moment the quit is under way until the program has gone, the
    // second signal again and again, so one lands at every step of the quit.
    ASSERT_TRUE(QuorixProcess::waitFor([&] { return quorix.errorText().contains(QLatin1String("quitting")); }, kWaitMs));
    while (stateOf(pid) != '?' && stateOf(pid) != 'Z')
        kill(pid, second);
    ASSERT_TRUE(quorix.process().waitForFinished(kWaitMs));
    EXPECT_EQ(quorix.process().exitStatus(), QProcess::NormalExit) << "ended by signal " << quorix.process().exitCode();
    EXPECT_EQ(quorix.process().exitCode(), 0);
    EXPECT_TRUE(QuorixProcess::waitFor([&] { return linesOf(log) == 2; }, 10000)) << linesOf(log) << " started by the quit";
    ASSERT_EQ(0, kill(helper, SIGCONT));
    EXPECT_TRUE(QuorixProcess::waitFor([&] { return linesOf(log) == 3; }, kWaitMs)) << linesOf(log) << " started";
    const QString said = quorix.dailyLogText();
    EXPECT_FALSE(said.contains(QStringLiteral("not started"))) << said.right(2000).toStdString();
    // One quit, said once, however many signals asked for it.
    const QString lastRun = said.mid(said.lastIndexOf(QStringLiteral("Start collect log:")));
    EXPECT_EQ(lastRun.count(QStringLiteral("*** Stop collect log:")), 1) << lastRun.right(2000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, SecondSignalDuringTheQuit, ::testing::Values(SIGTERM, SIGUSR1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGUSR1");
                         });

} // namespace
