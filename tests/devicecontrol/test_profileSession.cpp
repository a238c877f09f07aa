// The profile session on temporary folders: where a keyboard's files go,
// the values of ProfileConfig.ini, which profile a keyboard starts with, and a
// profile switch asked for while another one runs.

#include "profileSession.h"

#include "DDataManager.h"
#include "dailyLogTestSupport.h"
#include "diagnostics.h"
#include "smallDisk.h"
#include "xmlInterface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <vector>

namespace {

const QString kModel = QStringLiteral("Board26");
const QString kSerial = QStringLiteral("SerialNumberOfKeyboardA000000001");

class ProfileSessionTest : public ::testing::Test
{
protected:
    QString folder() const { return dir.path() + QStringLiteral("/Board26/") + kSerial; }
    QSettings config() const { return {folder() + QStringLiteral("/ProfileConfig.ini"), QSettings::IniFormat}; }

    QTemporaryDir dir;
    ProfileSession session;
};

TEST_F(ProfileSessionTest, OpenMakesTheKeyboardsFolderAndAsksForAProfileFileOnlyWhenThereIsNone)
{
    EXPECT_FALSE(session.isOpen());
    EXPECT_FALSE(session.hasProfileFile());

    EXPECT_TRUE(session.open(dir.path(), kModel, kSerial));
    EXPECT_TRUE(session.isOpen());
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    EXPECT_EQ(session.folder(), folder());
    EXPECT_EQ(session.profileXmlPath(), QFile::encodeName(folder() + QStringLiteral("/quorixProFile.xml")));
    EXPECT_FALSE(session.hasProfileFile());

    xmlInterface xml;
    ASSERT_TRUE(xml.CreateXmlFile(session.profileXmlPath()));
    EXPECT_TRUE(session.hasProfileFile());

    // The same keyboard again: its file is there, nothing is to be created.
    ProfileSession again;
    EXPECT_FALSE(again.open(dir.path(), kModel, kSerial));
}

TEST_F(ProfileSessionTest, ValuesAreWrittenThroughAndADefaultIsStoredWhenNoneIsThere)
{
    // Without a keyboard there is no file to read or write.
    session.writeValue("lastSideLightType", 4);
    EXPECT_EQ(session.readValue("lastSideLightType"), std::nullopt);
    EXPECT_EQ(session.restoreValue("lastSideLightType", 2, "lastSideLightType"), 2);

    session.open(dir.path(), kModel, kSerial);
    EXPECT_EQ(session.restoreValue("lightOpenOrClose", 1, "m_lightOpenOrClose"), 1);
    EXPECT_EQ(config().value(QStringLiteral("Profile/lightOpenOrClose")), 1);

    session.writeValue("lastKeyboardLightType", 11);
    // On disk at once: another reader sees it without the session closing.
    EXPECT_EQ(config().value(QStringLiteral("Profile/lastKeyboardLightType")), 11);
    EXPECT_EQ(session.restoreValue("lastKeyboardLightType", 2, "lastKeyboardLightType"), 11);
    EXPECT_EQ(session.readValue("lastKeyboardLightType"), 11);
}

// A switch writes its index and then its light types, each a rewrite of the
// same size, often within one step of the file system's clock, which is all
// a settings object tells a new file by: each value reads back as written.
// On a disk whose syncs take no time (tmpfs), as a quick disk's nearly do.
// A change another program makes to the file after that is read as it is.
TEST_F(ProfileSessionTest, QuickRewritesOfOneSizeEachReadBackAsWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a file system of its own";
    ASSERT_TRUE(QDir().mkpath(folder()));
    quorixtest::SmallDisk disk;
    ASSERT_TRUE(disk.mount(folder(), 1024 * 1024));
    ASSERT_TRUE(session.open(dir.path(), kModel, kSerial));
    session.writeValue("lastProfileIndex", 1);
    session.writeValue("lastKeyboardLightType", 1);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const int value = 2 + i % 2;
        session.writeValue(i % 4 < 2 ? "lastProfileIndex" : "lastKeyboardLightType", value);
        EXPECT_EQ(session.readValue(i % 4 < 2 ? "lastProfileIndex" : "lastKeyboardLightType"), value);
    }
    // What the file holds: a new settings object may be handed the same
    // stale reading, for Qt keeps one per file.
    QFile file(folder() + QStringLiteral("/ProfileConfig.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "[Profile]\nlastKeyboardLightType=3\nlastProfileIndex=3\n");
    file.close();

    // The file changed by someone else since: what it holds now is read.
    {
        QSettings user(file.fileName(), QSettings::IniFormat);
        user.remove(QStringLiteral("Profile/lastKeyboardLightType"));
        user.setValue(QStringLiteral("Profile/lastProfileIndex"), 12);
    }
    EXPECT_EQ(session.readValue("lastKeyboardLightType"), std::nullopt);
    EXPECT_EQ(session.readValue("lastProfileIndex"), 12);
}

TEST_F(ProfileSessionTest, TheStartingProfileIsTheLastOneElseTheFirstInTheFileElseUnchanged)
{
    struct Case {
        const char* name;
        std::optional<int> lastProfileIndex;
        std::vector<QByteArray> profiles;
        int expected;
    };
    const Case cases[] = {
        {"stored last profile wins", 3, {"1", "3"}, 3},
        {"stored last profile without a file to tell otherwise", 3, {}, 3},
        // A profile deleted since is not made current: no key or light would work.
        {"stored last profile no longer in the file", 3, {"4", "2"}, 2},
        {"first profile of the file", std::nullopt, {"4", "2"}, 2},
        {"no file and nothing stored", std::nullopt, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseDir;
        ProfileSession s;
        s.setProfileIndex(7);
        s.open(caseDir.path(), kModel, kSerial);
        xmlInterface xml;
        if (!c.profiles.empty()) {
            ASSERT_TRUE(xml.CreateXmlFile(s.profileXmlPath()));
            for (const QByteArray& index : c.profiles)
                ASSERT_TRUE(xml.InsertProFileNode(s.profileXmlPath(), index, "P" + index, "", ""));
        }
        if (c.lastProfileIndex)
            s.writeValue("lastProfileIndex", *c.lastProfileIndex);
        s.restoreProfileIndex(&xml);
        EXPECT_EQ(s.profileIndex(), c.expected);
        EXPECT_EQ(s.profileKey(), QByteArray::number(c.expected));
    }
}

} // namespace

namespace {

// A FIFO at ProfileConfig.ini would block the first open() for good; it is
// left alone and the values read as absent.
TEST_F(ProfileSessionTest, ASettingsFileThatIsNoRegularFileIsNeverOpened)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QByteArray fifo = QFile::encodeName(folder() + QStringLiteral("/ProfileConfig.ini"));
    ASSERT_EQ(0, ::mkfifo(fifo.constData(), 0600));
    session.open(dir.path(), kModel, kSerial);
    EXPECT_TRUE(session.isOpen());
    EXPECT_EQ(session.restoreValue("lightOpenOrClose", 1, "m_lightOpenOrClose"), 1);
    session.writeValue("lastKeyboardLightType", 11);
    EXPECT_EQ(session.readValue("lastKeyboardLightType"), std::nullopt);
    EXPECT_FALSE(QFileInfo(QFile::decodeName(fifo)).isFile());
}

} // namespace

namespace {

const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// What a load finds in the profile file, by what the file holds.
struct ProfileFileCase {
    const char* name;
    QByteArray content;
    ProfileSession::ProfileFileState state;
};

const ProfileFileCase kProfileFiles[] = {
    {"a profile", kDeclaration + "<Parameters>\n    <config index=\"1\" name=\"Mine\" />\n</Parameters>\n",
     ProfileSession::ProfileFileState::Usable},
    {"a profile of another number", kDeclaration + "<Parameters><config index=\"7\" name=\"Mine\"/></Parameters>",
     ProfileSession::ProfileFileState::Usable},
    {"empty root", kDeclaration + "<Parameters />\n", ProfileSession::ProfileFileState::NoProfile},
    {"elements without index", kDeclaration + "<Parameters><config name=\"Mine\"/></Parameters>",
     ProfileSession::ProfileFileState::NoProfile},
    {"empty file", "", ProfileSession::ProfileFileState::Broken},
    {"declaration only", kDeclaration, ProfileSession::ProfileFileState::Broken},
    {"cut off", kDeclaration + "<Parameters>\n    <config index=\"1\" name=\"Mine\">\n",
     ProfileSession::ProfileFileState::Broken},
    {"binary garbage", QByteArray("\x00\x01\xfe\xff\x7fPK\x03\x04\x00\x00garbage", 18),
     ProfileSession::ProfileFileState::Broken},
};

class ProfileFileStateTest : public ProfileSessionTest, public ::testing::WithParamInterface<ProfileFileCase> {};

TEST_P(ProfileFileStateTest, IsFoundFromWhatTheFileHolds)
{
    const ProfileFileCase& c = GetParam();
    ASSERT_TRUE(session.open(dir.path(), kModel, kSerial));
    QFile file(QFile::decodeName(session.profileXmlPath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content);
    file.close();
    xmlInterface xml;
    const ProfileSession::ProfileFileCheck check = session.checkProfileFile(xml);
    EXPECT_EQ(int(check.state), int(c.state));
    EXPECT_EQ(check.reason.isEmpty(), c.state == ProfileSession::ProfileFileState::Usable);
}

INSTANTIATE_TEST_SUITE_P(Contents, ProfileFileStateTest, ::testing::ValuesIn(kProfileFiles),
                         [](const ::testing::TestParamInfo<ProfileFileCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Files the store does not open at all are not the session's to judge, and a
// new file must not take their place either.
TEST_F(ProfileSessionTest, AProfileFileRefusedUnopenedIsNeitherBrokenNorReplaced)
{
    ASSERT_TRUE(session.open(dir.path(), kModel, kSerial));
    const QByteArray path = session.profileXmlPath();
    xmlInterface xml;
    EXPECT_EQ(int(session.checkProfileFile(xml).state), int(ProfileSession::ProfileFileState::Missing));

    ASSERT_EQ(0, ::mkfifo(path.constData(), 0600));
    ProfileSession withFifo;
    EXPECT_FALSE(withFifo.open(dir.path(), kModel, kSerial));
    EXPECT_EQ(int(withFifo.checkProfileFile(xml).state), int(ProfileSession::ProfileFileState::Refused));
    ASSERT_TRUE(QFile::remove(QFile::decodeName(path)));

    // Far larger than any real profile.
    QFile huge(QFile::decodeName(path));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(8 * 1024 * 1024));
    huge.close();
    ProfileSession withHuge;
    EXPECT_FALSE(withHuge.open(dir.path(), kModel, kSerial));
    const ProfileSession::ProfileFileCheck check = withHuge.checkProfileFile(xml);
    EXPECT_EQ(int(check.state), int(ProfileSession::ProfileFileState::Refused));
    EXPECT_TRUE(check.reason.contains(QStringLiteral("larger than"))) << check.reason.toStdString();
}

TEST_F(ProfileSessionTest, AFileMovedAsideKeepsItsBytesUnderADatedNameThatReplacesNothing)
{
    ASSERT_TRUE(session.open(dir.path(), kModel, kSerial));
    const QString path = QFile::decodeName(session.profileXmlPath());
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString stem = folder() + QStringLiteral("/quorixProFile.20260304-050607");
    const auto write = [](const QString& name, const QByteArray& bytes) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const auto read = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    };

    write(path, "first broken");
    EXPECT_EQ(session.moveProfileFileAside(when), stem + QStringLiteral(".xml"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(read(stem + QStringLiteral(".xml")), "first broken");

    // A second one in the same second, with a file of the next name there already.
    write(stem + QStringLiteral("-2.xml"), "someone else's");
    write(path, "second broken");
    EXPECT_EQ(session.moveProfileFileAside(when), stem + QStringLiteral("-3.xml"));
    EXPECT_EQ(read(stem + QStringLiteral(".xml")), "first broken");
    EXPECT_EQ(read(stem + QStringLiteral("-2.xml")), "someone else's");
    EXPECT_EQ(read(stem + QStringLiteral("-3.xml")), "second broken");

    // Nothing to move: nothing is made up.
    EXPECT_EQ(session.moveProfileFileAside(when), QString());
    EXPECT_FALSE(QFileInfo::exists(stem + QStringLiteral("-4.xml")));
}

} // namespace

// The one-pass read gives each listed key what reading that key's item alone
// gives: the first item of its usage in plain decimal, with a listed text
// such as "04" that no item carries leaving the key without a function.
TEST_F(ProfileSessionTest, KeyItemsReadInOnePassAreThoseEachKeyWouldReadAlone)
{
    session.open(dir.path(), kModel, kSerial);
    const QByteArray p = session.profileXmlPath();
    QFile file(QFile::decodeName(p));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n"
               "<config index=\"2\" name=\"Other\"><macro><item keyCode=\"4\" operateType=\"5\" /></macro></config>\n"
               "<config index=\"1\" name=\"P\"><macro>\n"
               "<item keyCode=\"4\" keyChar=\"A\" operateType=\"0\" repeatNum=\"1\" mode=\"1\" Value=\"5\" />\n"
               "<item keyChar=\"no code\" operateType=\"0\" Value=\"6\" />\n"
               "<item keyCode=\"4\" keyChar=\"A\" operateType=\"0\" repeatNum=\"1\" mode=\"1\" Value=\"7\" />\n"
               "<item keyCode=\"05\" keyChar=\"B\" operateType=\"0\" repeatNum=\"1\" mode=\"1\" Value=\"8\" />\n"
               "<item keyCode=\"6\" operateType=\"5\" />\n"
               "<item keyCode=\"300\" keyChar=\"far\" operateType=\"0\" repeatNum=\"1\" mode=\"1\" Value=\"9\" />\n"
               "</macro></config>\n</Parameters>\n");
    file.close();
    session.setProfileIndex(1);

    xmlInterface xml;
    const ProfileSession::KeyItems read = session.readKeyItems(xml);
    QList<QByteArray> listed;
    xml.SelectAllKeyCodes(p, "1", listed);
    ASSERT_EQ(read.keys.size(), size_t(listed.size()));
    for (size_t i = 0; i < read.keys.size(); ++i) {
        const ProfileSession::ListedKey& key = read.keys[i];
        SCOPED_TRACE(listed.at(int(i)).toStdString());
        EXPECT_EQ(key.listedCode, listed.at(int(i)));
        EXPECT_EQ(key.usage, xmlReadNumber(listed.at(int(i)).constData()));
        customKeyInfo alone;
        for (char* field : {alone.keyChar, alone.operateType, alone.repeatNum, alone.mode, alone.Value})
            std::strcpy(field, "-1");
        std::strcpy(alone.keyCode, "-1");
        xml.SelectKeyItem(p, "1", QByteArray::number(key.usage), &alone);
        if (QByteArray(alone.keyCode) == "-1") {
            EXPECT_EQ(key.record, -1);
            continue;
        }
        ASSERT_GE(key.record, 0);
        const customKeyInfo& once = read.records.at(key.record);
        EXPECT_STREQ(once.keyCode, alone.keyCode);
        EXPECT_STREQ(once.keyChar, alone.keyChar);
        EXPECT_STREQ(once.operateType, alone.operateType);
        EXPECT_STREQ(once.repeatNum, alone.repeatNum);
        EXPECT_STREQ(once.mode, alone.mode);
        EXPECT_STREQ(once.Value, alone.Value);
    }
    EXPECT_EQ(read.keys.size(), 5u);
    EXPECT_STREQ(read.records.at(read.keys[1].record).Value, "5"); // the second "4" takes the first item
    EXPECT_EQ(read.keys[2].record, -1);                             // "05": no item has "5"
    EXPECT_STREQ(read.records.at(read.keys[3].record).keyChar, "-1"); // absent as in a key without a function
}

namespace {

// A user's ProfileConfig.ini of 150 lines, the program's section among them.
QByteArray usersProfileConfig()
{
    QByteArray text = "[Mine]\n";
    for (int i = 0; i < 146; ++i)
        text += "note" + QByteArray::number(i) + "=" + QByteArray(40, 'm') + "\n";
    return text + "\n[Profile]\nlastProfileIndex=2\n";
}

// A profile switch on a nearly full data disk left the user's file at 0
// bytes, or cut mid-line at 4,096, and said nothing. At every fill level,
// from no free page to a few past the file's size, the file is now whole
// with the switch's profile, or as it was with the system's reason said.
TEST_F(ProfileSessionTest, ASwitchOnANearlyFullDiskKeepsTheFileWholeOrAsItWas)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a file system of its own";
    DDataManager::instance(); // its start line belongs to no test
    const QByteArray before = usersProfileConfig();
    const QByteArray after = QByteArray(before).replace("lastProfileIndex=2", "lastProfileIndex=3");
    const QString path = folder() + QStringLiteral("/ProfileConfig.ini");
    for (int pages = 0; pages <= quorixtest::SmallDisk::pagesOf(before.size()) + 3; ++pages) {
        SCOPED_TRACE(pages);
        ASSERT_TRUE(QDir().mkpath(folder()));
        quorixtest::SmallDisk disk;
        ASSERT_TRUE(disk.mount(folder()) && disk.put(QStringLiteral("ProfileConfig.ini"), before)
                    && disk.fillBut(pages));
        const dailyLogTest::Mark logged = dailyLogTest::mark();
        ProfileSession s;
        s.open(dir.path(), kModel, kSerial);
        s.writeValue("lastProfileIndex", 3);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        const QStringList lines = dailyLogTest::textsSince(logged);
        if (now == after) {
            EXPECT_EQ(lines, QStringList());
            EXPECT_EQ(s.readValue("lastProfileIndex"), 3);
        } else {
            EXPECT_EQ(now.toStdString(), before.toStdString());
            EXPECT_EQ(lines, QStringList{diagnostics::failure(QStringLiteral("Keyboard settings not written"), path,
                                                              diagnostics::errnoText(ENOSPC))});
            EXPECT_EQ(s.readValue("lastProfileIndex"), 2);
        }
        // Where the new text fits, it is there.
        EXPECT_EQ(now == after, pages >= quorixtest::SmallDisk::pagesOf(after.size()));
    }
}

} // namespace
