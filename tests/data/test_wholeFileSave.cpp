// The save layer on a file system that sets no modes, and the start's look
// at the data folder.

#include "DDataManager.h"
#include "childProcess.h"
#include "dailyLogTestSupport.h"
#include "fuseFolder.h"
#include "testSupport.h"
#include "wholeFileSave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// On a file system that refuses chmod, every save of an existing file failed
// with "Operation not permitted" and the user's file stayed old. The text is
// saved whole all the same; a mode that could not be kept is said in the
// daily log, once for the save; a new file needs no mode set, and a file for
// its owner alone is saved where it is made so anyway.
TEST(WholeFileSave, AFileSystemThatRefusesChmodStillGetsTheText)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a file system of its own";
    }
    DDataManager::instance(); // its start line belongs to no test
    const struct {
        const char* name;
        mode_t before; // 0: no file there yet
        wholeFile::Access access;
        const char* logged; // the reason in the log line, or "" for none
    } cases[] = {
        {"a profile kept 0644", 0644, wholeFile::Access::AsBefore,
         "0644 asked, 0600 set: Operation not permitted (errno 1)"},
        {"a macro library kept 0640", 0640, wholeFile::Access::AsBefore,
         "0640 asked, 0600 set: Operation not permitted (errno 1)"},
        {"a new file", 0, wholeFile::Access::AsBefore, ""},
        {"an export for its owner alone", 0644, wholeFile::Access::OwnerOnly, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir backing;
        QTemporaryDir mountPoint;
        const QString stored = backing.filePath(QStringLiteral("file.xml"));
        const QString seen = mountPoint.filePath(QStringLiteral("file.xml"));
        if (c.before != 0) {
            QFile old(stored);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("<old/>\n") == 7);
            ASSERT_EQ(::chmod(QFile::encodeName(stored).constData(), c.before), 0);
        }
        const qint64 logged = dailyLogTest::size();
        quorixtest::FuseFolder noModes;
        const quorixtest::ChildEnd end = quorixtest::runInChild(
            [&] { return noModes.mount(backing.path(), mountPoint.path(), {/*refuseModes=*/true}); },
            [&] { return wholeFile::save(QFile::encodeName(seen), "<new/>\n", c.access).saved; });
        ASSERT_FALSE(end.setUpFailed) << "no FUSE mount here";
        EXPECT_TRUE(end.exited && end.result);
        EXPECT_EQ(fileBytes(stored), "<new/>\n");
        if (c.access == wholeFile::Access::OwnerOnly) {
            EXPECT_EQ(modeOf(stored), 0600u);
        }
        QStringList expected;
        if (*c.logged != '\0')
            expected << QStringLiteral("File mode not kept: %1 (%2)").arg(seen, QLatin1String(c.logged));
        EXPECT_EQ(dailyLogTest::textsSince(logged), expected);
        QStringList left = QDir(backing.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(left, QStringList{QStringLiteral("file.xml")});
    }
}

// The start used a data folder that another user's link in a folder others
// can write led to, or that another user owned: it wrote the user's files
// into that user's folder. Such a folder is refused, wherever the link stands
// in its path; the user's own links, and another user's link where only the
// user could have put it, are followed as before.
TEST(WholeFileSave, ADataFolderOfAnotherUserIsRefused)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a link or a folder to another user";
    }
    const QString planted = QStringLiteral("a link of another user, in a folder others can write");
    const QString theirs = QStringLiteral("a folder of another user");
    const uid_t me = ::geteuid();
    const struct {
        const char* name;
        mode_t parentMode;
        // Sets up "quorix" in parent p (and what it leads to in e); returns
        // the data folder's path.
        std::function<bool(const QByteArray& p, const QByteArray& e)> setUp;
        const char* data; // the data folder, under p
        QString refused;
    } cases[] = {
        {"the user's own folder", 0755,
         [](const QByteArray& p, const QByteArray&) { return ::mkdir((p + "/quorix").constData(), 0700) == 0; },
         "quorix", QString()},
        {"not there yet", 0777, [](const QByteArray&, const QByteArray&) { return true; }, "quorix", QString()},
        {"the user's own link, parent others can write", 0777,
         [&](const QByteArray& p, const QByteArray& e) {
             return ::symlink(e.constData(), (p + "/quorix").constData()) == 0
                 && ::lchown((p + "/quorix").constData(), me, me) == 0;
         },
         "quorix", QString()},
        {"another user's link, parent others can write", 0777,
         [](const QByteArray& p, const QByteArray& e) {
             return ::symlink(e.constData(), (p + "/quorix").constData()) == 0
                 && ::lchown((p + "/quorix").constData(), kNobody, kNobody) == 0;
         },
         "quorix", planted},
        {"another user's link further up, parent others can write", 01777,
         [](const QByteArray& p, const QByteArray& e) {
             return ::mkdir((e + "/quorix").constData(), 0700) == 0
                 && ::symlink(e.constData(), (p + "/share").constData()) == 0
                 && ::lchown((p + "/share").constData(), kNobody, kNobody) == 0;
         },
         "share/quorix", planted},
        {"another user's link, parent only the user writes", 0755,
         [](const QByteArray& p, const QByteArray& e) {
             return ::symlink(e.constData(), (p + "/quorix").constData()) == 0
                 && ::lchown((p + "/quorix").constData(), kNobody, kNobody) == 0;
         },
         "quorix", QString()},
        {"another user's folder", 0755,
         [](const QByteArray& p, const QByteArray&) {
             return ::mkdir((p + "/quorix").constData(), 0777) == 0
                 && ::chown((p + "/quorix").constData(), kNobody, kNobody) == 0;
         },
         "quorix", theirs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir parent;
        QTemporaryDir elsewhere;
        const QByteArray p = QFile::encodeName(parent.path());
        const QByteArray e = QFile::encodeName(elsewhere.path());
        ASSERT_EQ(::chmod(p.constData(), c.parentMode), 0);
        ASSERT_TRUE(c.setUp(p, e));
        EXPECT_EQ(wholeFile::folderRefusal(p + "/" + c.data), c.refused);
    }
}
