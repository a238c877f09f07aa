// The quit watch and a save on a slow disk, whose sync takes seconds without
// using the processor (a slow USB disk, a network home): a quit signal
// during it waits for the save, which is kept whole; only a save that does
// not come back within its bound is ended as a held thread is.

#include "fuseFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// The subject's watch: 300 ms still, 3 s for a save.
TEST(QuitWatch, WaitsForASaveOnASlowDiskWithinItsBound)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a file system of its own";
    }
    const struct {
        const char* name;
        milliseconds sync;
        int exitCode;
        bool forced;
        QByteArray file;
        QStringList left;
    } cases[] = {
        {"a sync four times the still bound", milliseconds(1200), 7, false, "<saved/>\n", {"file.xml"}},
        {"a sync that outlasts the save's bound", milliseconds(5000), 0, true, "<old/>\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir backing;
        QTemporaryDir mountPoint;
        {
            QFile old(backing.filePath(QStringLiteral("file.xml")));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("<old/>\n") == 7);
        }
        quorixtest::FuseFolder slow;
        ASSERT_TRUE(slow.mount(backing.path(), mountPoint.path(), {}));
        slow.setSyncDelay(c.sync);
        QProcess subject;
        subject.start(QStringLiteral(FRAME_QUIT_WATCH_SUBJECT),
                      {QStringLiteral("saving"), mountPoint.filePath(QStringLiteral("file.xml"))});
        ASSERT_TRUE(subject.waitForStarted(30000));
        const bool ended = subject.waitForFinished(30000);
        if (!ended)
            subject.kill();
        ASSERT_TRUE(ended) << "still running";
        EXPECT_EQ(slow.syncsAsked(), 1);
        EXPECT_EQ(subject.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(subject.exitCode(), c.exitCode);
        EXPECT_EQ(subject.readAllStandardOutput().contains("forced end"), c.forced);
        EXPECT_EQ(fileBytes(backing.filePath(QStringLiteral("file.xml"))), c.file);
        if (!c.forced) {
            // Nothing but the file: no side file of the save beside it.
            EXPECT_EQ(QDir(backing.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), c.left);
        }
    }
}

// A save whose sync outlasts its bound: the forced end comes at the bound,
// while the sync is still under way, and releases what the keyboards hold;
// but the process is gone only once the sync has returned, since the kernel
// ends no thread in the middle of a sync it waits for, not even for _exit.
TEST(QuitWatch, ASaveHeldPastItsBoundIsForcedThereAndTheProcessEndsWithTheSync)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a file system of its own";
    }
    QTemporaryDir backing;
    QTemporaryDir mountPoint;
    quorixtest::FuseFolder slow;
    ASSERT_TRUE(slow.mount(backing.path(), mountPoint.path(), {}));
    // Twice the subject's save bound of 3 s.
    slow.setSyncDelay(milliseconds(6000));
    QProcess subject;
    subject.start(QStringLiteral(FRAME_QUIT_WATCH_SUBJECT),
                  {QStringLiteral("saving"), mountPoint.filePath(QStringLiteral("file.xml"))});
    ASSERT_TRUE(subject.waitForStarted(30000));
    // Through a descriptor of the process: its end is seen the moment it
    // comes, without waiting for QProcess to notice.
    const int process = int(::syscall(SYS_pidfd_open, pid_t(subject.processId()), 0));
    ASSERT_GE(process, 0) << std::strerror(errno);
    QByteArray out;
    while (!out.contains("forced end") && subject.waitForReadyRead(30000))
        out += subject.readAllStandardOutput();
    ASSERT_TRUE(out.contains("forced end"));
    EXPECT_EQ(slow.syncsAsked(), 1);
    EXPECT_EQ(slow.syncsAnswered(), 0) << "forced only after the sync";

    pollfd ended{process, POLLIN, 0};
    ASSERT_EQ(::poll(&ended, 1, 30000), 1) << "still running";
    EXPECT_EQ(slow.syncsAnswered(), 1) << "the process ended in the middle of the sync";
    ::close(process);
    ASSERT_TRUE(subject.waitForFinished(30000));
    EXPECT_EQ(subject.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(subject.exitCode(), 0);
}

} // namespace
