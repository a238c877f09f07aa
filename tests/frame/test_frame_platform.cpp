// The frame's platform layer: the autostart entry and the single-instance lock.

#include "appPlatformAutostart.h"
#include "appPlatformQuitSignals.h"
#include "appPlatformSingleInstance.h"
#include "appPlatformSystem.h"
#include "testSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ostream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A string value read back as a desktop environment does: its escapes
// (\\ \s \n \t \r) undone.
QString unescapeString(const QString& value)
{
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value[++i];
            unescaped += n == QLatin1Char('s') ? QChar(' ') : n == QLatin1Char('n') ? QChar('\n')
                       : n == QLatin1Char('t') ? QChar('\t') : n == QLatin1Char('r') ? QChar('\r') : n;
        } else {
            unescaped += value[i];
        }
    }
    return unescaped;
}

// Reads an Exec value back as a desktop environment does: first the string
// value's escapes, then the quoting of the arguments.
QStringList parseExec(const QString& value)
{
    const QString unescaped = unescapeString(value);
    QStringList args;
    QString current;
    bool quoted = false, inArg = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (c == QLatin1Char('%') && i + 1 < unescaped.size() && unescaped[i + 1] == QLatin1Char('%')) {
            current += c;
            ++i;
            inArg = true;
        } else if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < unescaped.size()) {
                current += unescaped[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = inArg = true;
        } else if (c == QLatin1Char(' ')) {
            if (inArg)
                args << current;
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        args << current;
    return args;
}

// The raw value of a key of the entry, or a null string when it has none.
QString entryValue(const QString& entryPath, const QByteArray& key)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return QString();
}

QString execLineOf(const QString& entryPath)
{
    return entryValue(entryPath, "Exec");
}

} // namespace

class AutostartExecQuoting : public ::testing::TestWithParam<const char*> {};

// Whatever a path contains, the desktop reads back exactly the program path
// and "--AutoUp": no character of the path may change the command.
TEST_P(AutostartExecQuoting, RoundTripsThroughTheDesktopEntryRules)
{
    const QString program = QString::fromUtf8(GetParam());
    const QString exec = appPlatform::desktopExecLine(program, {QStringLiteral("--AutoUp")});
    ASSERT_FALSE(exec.isEmpty());
    EXPECT_EQ(parseExec(exec), (QStringList{program, QStringLiteral("--AutoUp")})) << exec.toStdString();
    // The %-codes of the Exec key never appear unescaped.
    EXPECT_FALSE(QString(exec).replace(QLatin1String("%%"), QString()).contains(QLatin1Char('%')));
}

INSTANTIATE_TEST_SUITE_P(Paths, AutostartExecQuoting,
    ::testing::Values("/usr/bin/quorix",
                      "/home/user/My Programs/quorix",
                      "/opt/q\"uote/quorix",
                      "/opt/$HOME/`id`/quorix",
                      "/opt/back\\slash/quorix",
                      "/opt/100%done/%f/quorix",
                      "/opt/semi;colon & amp/quorix",
                      "/opt/ümlaut/键盘/quorix"));

// The entry's TryExec names the very program its Exec starts, whatever the
// path holds, so that a desktop skips the entry once that program is gone.
class AutostartTryExec : public ::testing::TestWithParam<const char*> {};

TEST_P(AutostartTryExec, NamesTheProgramTheEntryStarts)
{
    const QString name = QStringLiteral("quorixtest-tryexec");
    const QString program = QString::fromUtf8(GetParam());
    ASSERT_TRUE(appPlatform::writeAutostartEntry(name, program, {QStringLiteral("--AutoUp")}));
    const QString path = appPlatform::autostartEntryPath(name);
    const QString tryExec = entryValue(path, "TryExec");
    ASSERT_FALSE(tryExec.isNull()) << "no TryExec";
    // Readers trim blanks around '=': the value itself must not start or end with one.
    EXPECT_EQ(tryExec.trimmed(), tryExec);
    EXPECT_EQ(unescapeString(tryExec), program);
    EXPECT_EQ(parseExec(execLineOf(path)).value(0), program);
    EXPECT_TRUE(appPlatform::removeAutostartEntry(name));
}

INSTANTIATE_TEST_SUITE_P(Paths, AutostartTryExec,
    ::testing::Values("/usr/bin/quorix",
                      "/home/user/My Programs/quorix",
                      " /leading blank/quorix ",
                      "/opt/back\\slash/quorix",
                      "/opt/tab\there/quorix",
                      "/opt/100%done/$HOME/\"q\"/quorix",
                      "/opt/ümlaut/键盘/quorix"));

TEST(AutostartEntry, ALineBreakInAPathIsRefused)
{
    EXPECT_TRUE(appPlatform::desktopExecLine(QStringLiteral("/opt/a\nb/quorix"), {}).isEmpty());
    EXPECT_FALSE(appPlatform::writeAutostartEntry(QStringLiteral("quorixtest-nl"), QStringLiteral("/a\nb"), {}));
    EXPECT_FALSE(QFile::exists(appPlatform::autostartEntryPath(QStringLiteral("quorixtest-nl"))));
}

TEST(AutostartEntry, WrittenInTheUsersAutostartFolderAndRemoved)
{
    const QString name = QStringLiteral("quorixtest");
    const QString path = appPlatform::autostartEntryPath(name);
    EXPECT_EQ(path, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                        + QStringLiteral("/autostart/quorixtest.desktop"));
    const QString program = QStringLiteral("/opt/My Apps/quorix");
    ASSERT_TRUE(appPlatform::writeAutostartEntry(name, program, {QStringLiteral("--AutoUp")}));

    QSettings entry(path, QSettings::IniFormat);
    EXPECT_EQ(entry.value(QStringLiteral("Desktop Entry/Type")).toString(), QStringLiteral("Application"));
    EXPECT_EQ(parseExec(execLineOf(path)), (QStringList{program, QStringLiteral("--AutoUp")}));

    // Written again, it is replaced whole.
    ASSERT_TRUE(appPlatform::writeAutostartEntry(name, QStringLiteral("/usr/bin/quorix"), {QStringLiteral("--AutoUp")}));
    EXPECT_EQ(parseExec(execLineOf(path)), (QStringList{QStringLiteral("/usr/bin/quorix"), QStringLiteral("--AutoUp")}));

    EXPECT_TRUE(appPlatform::removeAutostartEntry(name));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(appPlatform::removeAutostartEntry(name));
}

// A tree of files and links under a temporary folder; a link's target is
// relative to the link's folder, as the install writes it.
struct LauncherCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> tree;  // path, link target ("" for a file)
    const char* program;
    const char* expected;                                   // the program or the launcher
};

void PrintTo(const LauncherCase& c, std::ostream* os)
{
    *os << c.name;
}

class InstalledLauncher : public ::testing::TestWithParam<LauncherCase> {};

TEST_P(InstalledLauncher, OnlyALauncherThatLeadsToTheProgramIsNamed)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const auto& [path, target] : GetParam().tree) {
        const QString full = root.filePath(QString::fromUtf8(path));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).absolutePath()));
        if (*target)
            ASSERT_TRUE(QFile::link(QString::fromUtf8(target), full)) << path;
        else
            ASSERT_TRUE(QFile(full).open(QIODevice::WriteOnly)) << path;
    }
    const QString program = root.filePath(QString::fromUtf8(GetParam().program));
    EXPECT_EQ(appPlatform::installedLauncher(program), root.filePath(QString::fromUtf8(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(Layouts, InstalledLauncher,
    ::testing::Values(
        LauncherCase{"Installed", {{"usr/lib/quorix/quorix", ""}, {"usr/bin/quorix", "../lib/quorix/quorix"}},
                     "usr/lib/quorix/quorix", "usr/bin/quorix"},
        LauncherCase{"InstalledInAFolderWithBlanks",
                     {{"my apps/lib/quorix/quorix", ""}, {"my apps/bin/quorix", "../lib/quorix/quorix"}},
                     "my apps/lib/quorix/quorix", "my apps/bin/quorix"},
        LauncherCase{"BuildFolder", {{"build/app/quorix", ""}}, "build/app/quorix", "build/app/quorix"},
        LauncherCase{"LauncherIsAnotherProgram", {{"usr/lib/quorix/quorix", ""}, {"usr/bin/quorix", ""}},
                     "usr/lib/quorix/quorix", "usr/lib/quorix/quorix"},
        LauncherCase{"LauncherLeadsElsewhere",
                     {{"usr/lib/quorix/quorix", ""}, {"opt/quorix", ""}, {"usr/bin/quorix", "../../opt/quorix"}},
                     "usr/lib/quorix/quorix", "usr/lib/quorix/quorix"},
        LauncherCase{"LauncherOfADeletedProgram", {{"usr/bin/quorix", "../lib/quorix/quorix"}},
                     "usr/lib/quorix/quorix", "usr/lib/quorix/quorix"}),
    [](const ::testing::TestParamInfo<LauncherCase>& info) { return std::string(info.param.name); });

// The entry an installed copy writes starts the launcher, not the file
// behind it, with the arguments unchanged.
TEST(AutostartEntry, AnInstalledProgramIsStartedThroughItsLauncher)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = root.filePath(QStringLiteral("usr/lib/quorix/quorix"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("usr/bin"))));
    ASSERT_TRUE(QFile(program).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(QStringLiteral("../lib/quorix/quorix"), root.filePath(QStringLiteral("usr/bin/quorix"))));

    const QString name = QStringLiteral("quorixtest-installed");
    ASSERT_TRUE(appPlatform::writeAutostartEntry(name, program, {QStringLiteral("--AutoUp")}));
    EXPECT_EQ(parseExec(execLineOf(appPlatform::autostartEntryPath(name))),
              (QStringList{root.filePath(QStringLiteral("usr/bin/quorix")), QStringLiteral("--AutoUp")}));
    EXPECT_EQ(unescapeString(entryValue(appPlatform::autostartEntryPath(name), "TryExec")),
              root.filePath(QStringLiteral("usr/bin/quorix")));
    EXPECT_TRUE(appPlatform::removeAutostartEntry(name));
}

TEST(SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstGoes)
{
    const QString key = QStringLiteral("ZQ Keyboard1.0 test");
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    auto first = std::make_unique<AppSingleInstanceLock>(key, data.path());
    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(first->tryLock());  // taking it again is harmless
    EXPECT_TRUE(first->lockFilePath().endsWith(QStringLiteral("/ZQ Keyboard1.0 test.lock")));

    AppSingleInstanceLock second(key, data.path());
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.isLocked());

    // The lock file stays behind, as after a crash; it blocks nothing.
    first.reset();
    EXPECT_TRUE(QFile::exists(second.lockFilePath()));
    EXPECT_TRUE(second.tryLock());
}

TEST(SingleInstanceLock, OtherKeysDoNotInterfere)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    AppSingleInstanceLock a(QStringLiteral("key-a"), data.path());
    AppSingleInstanceLock b(QStringLiteral("key-b"), data.path());
    EXPECT_TRUE(a.tryLock());
    EXPECT_TRUE(b.tryLock());
}

TEST(SystemUtilities, VersionCodeTurnsHighDpiScalingOn)
{
    EXPECT_NE(getSystemVersion(), 1);
}

// Each end signal reaches the event loop as a quit request instead of ending
// the process.
TEST(QuitSignals, EndSignalsBecomeQuitRequestsOnTheEventLoop)
{
    appPlatform::QuitSignals quit;
    ASSERT_TRUE(quit.isActive());
    QList<int> received;
    QObject::connect(&quit, &appPlatform::QuitSignals::quitRequested, [&](int sig) { received << sig; });
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        received.clear();
        ASSERT_EQ(0, ::raise(sig));
        EXPECT_TRUE(quorixtest::waitUntil([&] { return !received.isEmpty(); }));
        EXPECT_EQ(QList<int>{sig}, received);
    }
}

// A signal that comes while the event loop cannot run (the main window's
// build) is known at once to whoever waits, and delivered when asked for.
TEST(QuitSignals, ASignalIsKnownAndDeliveredBeforeTheEventLoopLooks)
{
    appPlatform::QuitSignals quit;
    ASSERT_TRUE(quit.isActive());
    QList<int> received;
    QObject::connect(&quit, &appPlatform::QuitSignals::quitRequested, [&](int sig) { received << sig; });
    ASSERT_EQ(0, ::raise(SIGTERM));
    EXPECT_TRUE(appPlatform::quitSignalReceived());
    quit.deliverPending();
    EXPECT_EQ(QList<int>{SIGTERM}, received);
}

// Signals that keep coming while a quit is taken (a user's repeated Ctrl-C, a
// script that kills in a loop) are one request each time the event loop
// looks: the loop the request ends gets to end. Here every request taken
// raises two more, as a flood does while the quit works.
TEST(QuitSignals, SignalsThatKeepComingLetTheLoopTheyEndReturn)
{
    appPlatform::QuitSignals quit;
    ASSERT_TRUE(quit.isActive());
    QEventLoop loop;
    int taken = 0;
    bool flooding = true;
    QObject::connect(&quit, &appPlatform::QuitSignals::quitRequested, [&](int) {
        loop.exit(0);
        // Bounded, so a loop that never returns shows as a count, not a hang.
        if (++taken < 10000 && flooding) {
            ::raise(SIGTERM);
            ::raise(SIGTERM);
        }
    });
    ASSERT_EQ(0, ::raise(SIGTERM));
    EXPECT_EQ(0, loop.exec());
    EXPECT_LE(taken, 2) << "requests taken before the loop could end";
    // What came meanwhile is taken by the next look, not left behind.
    const int before = taken;
    flooding = false;
    EXPECT_TRUE(quorixtest::waitUntil([&] { return taken > before; }));
    // Nothing of the flood is left in the pipe for the tests after this one.
    QObject::disconnect(&quit, nullptr, nullptr, nullptr);
    for (int i = 0; i < 4; ++i)
        quit.deliverPending();
}

namespace {

// The real-time signals that wait in a process for a thread to take them
// (its shared queue or a thread's own), from its /proc status, as a mask
// over SIGRTMIN..SIGRTMAX; and the line that counts what its user has queued.
struct Waiting {
    qulonglong realTime = 0;
    QByteArray queued;
};

const char kQuitTaken[] = "quit taken\n";

// Starts the quit watch's subject in `mode` and reads its output until its
// quit signal has been taken; what it read.
QByteArray startedWithItsQuitTaken(QProcess& subject, const char* mode)
{
    subject.start(QStringLiteral(FRAME_QUIT_WATCH_SUBJECT), {QLatin1String(mode)});
    QByteArray out;
    if (!subject.waitForStarted(30000))
        return out;
    while (!out.contains(kQuitTaken) && subject.waitForReadyRead(30000))
        out += subject.readAllStandardOutput();
    return out;
}

Waiting waitingIn(qint64 pid)
{
    Waiting found;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks + QLatin1Char('/') + thread + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigQ:"))
                found.queued = line;
            if (!line.startsWith("SigPnd:") && !line.startsWith("ShdPnd:"))
                continue;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            found.realTime |= mask >> (SIGRTMIN - 1);
        }
    }
    return found;
}

// While a quit runs, further real-time quit signals are not kept: held back
// for the quit that takes them, a flood of them (a script that kills in a
// loop) filled the queue every process of the user shares, and the user's
// other programs could not make a timer until the program had ended. Each
// is one quit more than the one under way, and goes at once.
TEST(QuitSignals, RealTimeOnesThatComeDuringTheQuitAreNotKept)
{
    QProcess subject;
    ASSERT_TRUE(startedWithItsQuitTaken(subject, "quitting").contains(kQuitTaken));
    // The queue is the user's: the flood keeps to a share of it, so the
    // other tests' signals still go.
    constexpr rlim_t kShare = 1024;
    const rlimit share{kShare, kShare};
    ASSERT_EQ(::prlimit(pid_t(subject.processId()), RLIMIT_SIGPENDING, &share, nullptr), 0) << std::strerror(errno);
    int sent = 0;
    for (int round = 0; sent < int(2 * kShare); ++round) {
        for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
            // The third is the transport's wake, no quit.
            if (signalNumber != SIGRTMIN + 2 && ::kill(pid_t(subject.processId()), signalNumber) == 0)
                ++sent;
        }
        ASSERT_LT(round, int(kShare)) << "the queue was full after " << sent << " signals";
    }
    const Waiting left = waitingIn(subject.processId());
    EXPECT_EQ(left.realTime, 0u) << "real-time signals left waiting; " << left.queued.constData();
    subject.closeWriteChannel();
    ASSERT_TRUE(subject.waitForFinished(30000));
    EXPECT_EQ(subject.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(subject.exitCode(), 7);
}

// After a quit signal nobody takes, the quit watch ends the process only
// when the main thread is held: one that keeps working, however slowly (a
// window build under a sanitizer), is left to end by itself.
struct QuitWatchCase {
    const char* mode;
    int exitCode;
    bool forced;
};

void PrintTo(const QuitWatchCase& c, std::ostream* os)
{
    *os << c.mode;
}

class QuitWatch : public ::testing::TestWithParam<QuitWatchCase>
{
};

TEST_P(QuitWatch, EndsTheProcessOnlyWhenTheMainThreadIsHeld)
{
    const QuitWatchCase& c = GetParam();
    QProcess subject;
    subject.start(QStringLiteral(FRAME_QUIT_WATCH_SUBJECT), {QLatin1String(c.mode)});
    ASSERT_TRUE(subject.waitForStarted(30000));
    const bool ended = subject.waitForFinished(30000);
    if (!ended)
        subject.kill();
    ASSERT_TRUE(ended) << "still running";
    EXPECT_EQ(subject.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(subject.exitCode(), c.exitCode);
    EXPECT_EQ(subject.readAllStandardOutput().contains("forced end"), c.forced);
    EXPECT_EQ(subject.readAllStandardError().contains("the GUI thread is held"), c.forced);
}

// The transport's wake sent from outside in a stream to a process whose
// main thread is held after a quit signal: each one ran its handler on that
// thread, and the watch, seeing it use the processor, took it for a thread
// that works and never ended the process while the stream went on.
TEST(QuitWatchAndWakes, AStreamOfWakesKeepsNoHeldMainThreadFromItsEnd)
{
    QProcess subject;
    const QByteArray out = startedWithItsQuitTaken(subject, "held");
    ASSERT_TRUE(out.contains(kQuitTaken));
    // Through a descriptor of the process: once it has ended and been
    // reaped, its number may be another's, which the descriptor never reaches.
    const int process = int(::syscall(SYS_pidfd_open, pid_t(subject.processId()), 0));
    ASSERT_GE(process, 0) << std::strerror(errno);
    const auto began = std::chrono::steady_clock::now();
    const auto streamBound = std::chrono::seconds(20);
    pollfd ended{process, POLLIN, 0};
    bool endedInStream = false;
    while (!(endedInStream = ::poll(&ended, 1, 0) > 0) && std::chrono::steady_clock::now() - began < streamBound)
        ::syscall(SYS_pidfd_send_signal, process, SIGRTMIN + 2, nullptr, 0);
    ::close(process);
    EXPECT_TRUE(endedInStream) << "still running after " << streamBound.count() << " s of wakes";
    ASSERT_TRUE(subject.waitForFinished(30000));
    EXPECT_EQ(subject.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(subject.exitCode(), 0);
    EXPECT_TRUE((out + subject.readAllStandardOutput()).contains("forced end"));
}

INSTANTIATE_TEST_SUITE_P(MainThread, QuitWatch,
                         ::testing::Values(QuitWatchCase{"working", 7, false}, QuitWatchCase{"held", 0, true}),
                         [](const ::testing::TestParamInfo<QuitWatchCase>& info) {
                             return std::string(info.param.mode);
                         });

} // namespace
