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
// A user with no files, for a look taken as someone other than root.
constexpr uid_t kSpare = 65533;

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
// its owner alone is saved where it is made so anyway. On one that answers
// chmod with success and changes nothing, an export for its owner alone was
// written 0644, where others may read it, and a profile kept 0640 was said
// to keep it: the mode the side file has is looked at, and such a file
// system is taken as one that refuses chmod. What no call answered is not
// said as an errno ("Operation not permitted" was): the export's refusal says
// that the file system cannot keep the owner-only mode.
TEST(WholeFileSave, AFileSystemThatSetsNoModesStillGetsTheText)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a file system of its own";
    }
    DDataManager::instance(); // its start line belongs to no test
    using Modes = quorixtest::FuseFolder::Modes;
    const struct {
        const char* name;
        Modes modes;
        mode_t before; // 0: no file there yet
        wholeFile::Access access;
        bool saved;
        const char* logged; // the reason in the log line, or "" for none
    } cases[] = {
        {"a profile kept 0644", Modes::Refused, 0644, wholeFile::Access::AsBefore, true,
         "0644 asked, 0600 set: Operation not permitted (errno 1)"},
        {"a macro library kept 0640", Modes::Refused, 0640, wholeFile::Access::AsBefore, true,
         "0640 asked, 0600 set: Operation not permitted (errno 1)"},
        {"a new file", Modes::Refused, 0, wholeFile::Access::AsBefore, true, ""},
        {"an export for its owner alone", Modes::Refused, 0644, wholeFile::Access::OwnerOnly, true, ""},
        {"chmod ignored: an export for its owner alone", Modes::Ignored, 0640, wholeFile::Access::OwnerOnly, false,
         ""},
        {"chmod ignored: a profile kept 0640", Modes::Ignored, 0640, wholeFile::Access::AsBefore, true,
         "0640 asked, 0644 set: the file system did not set it"},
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
        const dailyLogTest::Mark logged = dailyLogTest::mark();
        quorixtest::FuseFolder noModes;
        const quorixtest::ChildEnd end = quorixtest::runInChild(
            [&] { return noModes.mount(backing.path(), mountPoint.path(), {c.modes}); },
            [&] {
                const wholeFile::SaveResult result = wholeFile::save(QFile::encodeName(seen), "<new/>\n", c.access);
                return result.saved == c.saved
                    && (c.saved || result.reason == QStringLiteral("the file system cannot keep the owner-only mode"));
            });
        ASSERT_FALSE(end.setUpFailed) << "no FUSE mount here";
        EXPECT_TRUE(end.exited && end.result);
        EXPECT_EQ(fileBytes(stored), c.saved ? "<new/>\n" : "<old/>\n");
        if (c.saved && c.access == wholeFile::Access::OwnerOnly) {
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
// user could have put it, are followed as before. A link of the owner of the
// folder it stands in is followed as the kernel follows it: root's link in
// root's sticky folder was refused as another user's.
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
        uid_t looker = 0; // who looks; e is given to them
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
        {"root's link in root's sticky folder, another user looks", 01777,
         [](const QByteArray& p, const QByteArray& e) {
             return ::symlink(e.constData(), (p + "/quorix").constData()) == 0;
         },
         "quorix", QString(), kSpare},
        {"a link of the folder's owner, folder others can write", 0777,
         [](const QByteArray& p, const QByteArray& e) {
             return ::symlink(e.constData(), (p + "/quorix").constData()) == 0
                 && ::lchown((p + "/quorix").constData(), kNobody, kNobody) == 0
                 && ::chown(p.constData(), kNobody, kNobody) == 0;
         },
         "quorix", QString()},
        {"another user's link in a sticky folder of a third", 01777,
         [](const QByteArray& p, const QByteArray& e) {
             return ::symlink(e.constData(), (p + "/quorix").constData()) == 0
                 && ::lchown((p + "/quorix").constData(), kNobody, kNobody) == 0;
         },
         "quorix", planted, kSpare},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir parent;
        QTemporaryDir elsewhere;
        const QByteArray p = QFile::encodeName(parent.path());
        const QByteArray e = QFile::encodeName(elsewhere.path());
        ASSERT_EQ(::chmod(p.constData(), c.parentMode), 0);
        ASSERT_TRUE(c.setUp(p, e));
        if (c.looker == 0) {
            EXPECT_EQ(wholeFile::folderRefusal(p + "/" + c.data), c.refused);
            continue;
        }
        ASSERT_EQ(::chown(e.constData(), c.looker, c.looker), 0);
        const quorixtest::ChildEnd end = quorixtest::runInChild(
            [&] { return ::setgid(c.looker) == 0 && ::setuid(c.looker) == 0; },
            [&] { return wholeFile::folderRefusal(p + "/" + c.data) == c.refused; });
        EXPECT_TRUE(end.exited && end.result);
    }
}
