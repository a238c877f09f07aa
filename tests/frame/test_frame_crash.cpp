// Crash reports: a child process crashes on purpose; its report must be in
// the dump folder, and the next start must find the notice once.

#include "appPlatformCrash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>

namespace {

struct CrashRun {
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = 0;
    QByteArray stderrText;
};

CrashRun runTrigger(const QString& dataFolder, const char* mode)
{
    QProcess p;
    p.start(QStringLiteral(FRAME_CRASH_TRIGGER), {dataFolder, QString::fromLatin1(mode)});
    CrashRun run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    run.status = p.exitStatus();
    run.code = p.exitCode();
    run.stderrText = p.readAllStandardError();
    return run;
}

QStringList dumps(const QString& dataFolder)
{
    return QDir(appPlatform::crashDumpFolder(dataFolder)).entryList({QStringLiteral("*.dmp")}, QDir::Files, QDir::Name);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

struct CrashCase {
    const char* mode;
    int signal;
    const char* signalText;
    const char* mustName;  // a function the stack trace must name
    bool faultAddress;     // a fault the kernel raised: the report names its address
};

class CrashReport : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashReport, IsWrittenUnderDataFolderAndProcessStillDiesOfTheSignal)
{
    const CrashCase c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Neither the data folder nor its parents exist yet.
    const QString data = tmp.path() + QStringLiteral("/not/yet/there/quorix");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);

    const CrashRun run = runTrigger(data, c.mode);
    EXPECT_EQ(run.status, QProcess::CrashExit);
    EXPECT_EQ(run.code, c.signal);

    const QStringList files = dumps(data);
    ASSERT_EQ(files.size(), 1) << run.stderrText.toStdString();
    const QString name = files.first();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}\\.dmp$")).match(name).hasMatch());
    const QDateTime stamp = QDateTime::fromString(name.left(19), QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
    EXPECT_GE(stamp, before.addSecs(-1));
    EXPECT_LE(stamp, QDateTime::currentDateTime().addSecs(2));

    const QByteArray report = contents(appPlatform::crashDumpFolder(data) + QLatin1Char('/') + name);
    EXPECT_TRUE(report.contains(QByteArray("signal: ") + QByteArray::number(c.signal) + " (" + c.signalText + ")"));
    EXPECT_TRUE(report.contains(c.mustName)) << report.toStdString();
    EXPECT_TRUE(report.contains("thread: "));
    EXPECT_EQ(report.contains("\naddress: 0x"), c.faultAddress) << report.toStdString();

    // The next start learns of it once.
    EXPECT_EQ(appPlatform::takeCrashNotice(data), name);
    EXPECT_EQ(appPlatform::takeCrashNotice(data), QString());
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashReport,
    ::testing::Values(CrashCase{"segv", SIGSEGV, "SIGSEGV", "quorixCrashOnPurpose", true},
                      CrashCase{"thread", SIGSEGV, "SIGSEGV", "quorixCrashOnPurpose", true},
                      // A stack overflow on a thread other than the main one.
                      CrashCase{"overflow", SIGSEGV, "SIGSEGV", "quorixOverflowOnPurpose", true},
                      CrashCase{"timer-overflow", SIGSEGV, "SIGSEGV", "quorixOverflowOnPurpose", true},
                      // Raised by the process itself: the field holds no address.
                      CrashCase{"abort", SIGABRT, "SIGABRT", "abort", false}));

// The recording thread needs an X server: its own run under xvfb-run.
INSTANTIATE_TEST_SUITE_P(CrashesX11, CrashReport,
    ::testing::Values(CrashCase{"record-overflow", SIGSEGV, "SIGSEGV", "quorixOverflowOnPurpose", true}));

// A SIGSEGV sent by another process is reported as the signal it is, but its
// address field holds the sender's process id, not an address.
TEST(CrashReportFile, ASignalSentByAnotherProcessNamesNoAddress)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString data = tmp.path() + QStringLiteral("/data");
    QProcess p;
    p.start(QStringLiteral(FRAME_CRASH_TRIGGER), {data, QStringLiteral("wait")});
    QByteArray out;
    while (!out.contains("waiting\n") && p.waitForReadyRead(60000))
        out += p.readAllStandardOutput();
    ASSERT_TRUE(out.contains("waiting\n"));
    ASSERT_EQ(::kill(pid_t(p.processId()), SIGSEGV), 0);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(p.exitCode(), SIGSEGV);

    const QStringList files = dumps(data);
    ASSERT_EQ(files.size(), 1);
    const QByteArray report = contents(appPlatform::crashDumpFolder(data) + QLatin1Char('/') + files.first());
    EXPECT_TRUE(report.contains("signal: 11 (SIGSEGV)")) << report.toStdString();
    EXPECT_FALSE(report.contains("address:")) << report.toStdString();
    EXPECT_FALSE(p.readAllStandardError().contains("address:"));
}

TEST(CrashReportFile, WithoutADumpFolderTheNextStartStillLearnsOfTheCrash)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString data = tmp.path() + QStringLiteral("/quorix");
    ASSERT_TRUE(QDir().mkpath(data));
    // A file where the dump folder would go.
    QFile blocker(appPlatform::crashDumpFolder(data));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const CrashRun run = runTrigger(data, "segv");
    EXPECT_EQ(run.status, QProcess::CrashExit);
    EXPECT_FALSE(appPlatform::takeCrashNotice(data).isEmpty()) << run.stderrText.toStdString();
    EXPECT_EQ(appPlatform::takeCrashNotice(data), QString());
}

TEST(CrashReportFile, ADumpOfTheSameSecondIsReplacedNotAppended)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString data = tmp.path() + QStringLiteral("/data");
    const QString folder = appPlatform::crashDumpFolder(data);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Old dumps under every name the crash may get in the next minute.
    const QByteArray old(64 * 1024, 'O');
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = -1; s < 60; ++s) {
        QFile f(folder + QLatin1Char('/') + now.addSecs(s).toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")) + ".dmp");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    runTrigger(data, "segv");

    int replaced = 0;
    for (const QString& name : dumps(data)) {
        const QByteArray c = contents(folder + QLatin1Char('/') + name);
        if (!c.startsWith('O')) {
            ++replaced;
            EXPECT_FALSE(c.contains("OOOO")) << name.toStdString();
            EXPECT_EQ(name, appPlatform::takeCrashNotice(data));
        }
    }
    EXPECT_EQ(replaced, 1);
}

TEST(CrashReportFile, WithoutAFolderTheReportGoesToStandardErrorOnly)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString data = tmp.path() + QStringLiteral("/data");
    const CrashRun run = runTrigger(data, "nofolder");
    EXPECT_EQ(run.status, QProcess::CrashExit);
    EXPECT_TRUE(run.stderrText.contains("Exe Crash"));
    EXPECT_TRUE(run.stderrText.contains("quorixCrashOnPurpose"));
    EXPECT_FALSE(QDir(data).exists());
}

// The program opens its data folder through the descriptor it holds; the
// crash line on the standard error names the dump by the folder's path.
// That path was taken once, when the data folder was found: a folder renamed
// while the program ran was named by its old path, where no dump is, and a
// folder removed had a dump named that was never written. The line names
// where the folder is at the crash, and only a dump that was written.
TEST(CrashReportFile, TheLineNamesTheHeldFoldersPathAtTheCrash)
{
    enum Fate { Kept, Renamed, Removed };
    for (const Fate fate : {Kept, Renamed, Removed}) {
        SCOPED_TRACE(fate == Kept ? "kept" : fate == Renamed ? "renamed" : "removed");
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QString data = tmp.path() + QStringLiteral("/data");
        const QString moved = tmp.path() + QStringLiteral("/moved/elsewhere");
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(moved).path()));
        QProcess p;
        p.start(QStringLiteral(FRAME_CRASH_TRIGGER), {data, QStringLiteral("held")});
        QByteArray out;
        while (!out.contains("holding\n") && p.waitForReadyRead(60000))
            out += p.readAllStandardOutput();
        ASSERT_TRUE(out.contains("holding\n"));
        if (fate == Renamed) {
            ASSERT_TRUE(QDir().rename(data, moved));
        } else if (fate == Removed) {
            ASSERT_TRUE(QDir(data).removeRecursively());
        }
        p.write("crash\n");
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        const QByteArray error = p.readAllStandardError();
        EXPECT_TRUE(error.contains("Exe Crash\n")) << error.toStdString();
        if (fate == Removed) {
            EXPECT_FALSE(error.contains("dump: ")) << error.toStdString();
            EXPECT_FALSE(QFileInfo::exists(data));
            continue;
        }
        const QString folder = fate == Renamed ? moved : data;
        const QStringList files = dumps(folder);
        ASSERT_EQ(files.size(), 1);
        const QByteArray line = "dump: " + QFile::encodeName(appPlatform::crashDumpFolder(folder)) + '/'
            + QFile::encodeName(files.first()) + '\n';
        EXPECT_TRUE(error.contains(line)) << "wanted: " << line.toStdString() << error.toStdString();
        EXPECT_EQ(error.count("dump: "), 1) << error.toStdString();
    }
}
