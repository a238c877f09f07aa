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

#include <chrono>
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

} // namespace
