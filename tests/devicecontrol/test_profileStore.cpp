// The profile operations of the device page on temporary folders, without a
// widget: what each writes to the profile file and ProfileConfig.ini, what a
// refused store leaves behind, and the key table loaded into the engine.

#include "profileSession.h"
#include "profileStore.h"

#include "MainHidInterFace.h"
#include "keyEngineTestSupport.h"
#include "keyFunctionEngine.h"
#include "testSupport.h"
#include "xmlFileIo.h"
#include "xmlInterface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QString kSerial = QStringLiteral("SerialNumberOfKeyboardA000000001");

colorInfoData defaultLight(int zone, int ledType)
{
    colorInfoData item;
    item.ledKeyboardOrSide = zone;
    item.ledType = ledType;
    item.ledBrightness = 3;
    return item;
}

QByteArray fileBytes(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The store refuses every replace of a file while one lives.
struct RefusedStore {
    RefusedStore() { xmlSetBeforeReplaceHook([](const QString&) { return false; }); }
    ~RefusedStore() { xmlSetBeforeReplaceHook(nullptr); }
};

class ProfileStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.open(dir.path(), QStringLiteral("Board26"), kSerial));
        store.setXml(&xml);
        store.setDefaultLight(&defaultLight);
        ASSERT_TRUE(store.createProfileFile(108));
    }
    QByteArray path() const { return session.profileXmlPath(); }
    QSettings config() const
    {
        return {session.folder() + QStringLiteral("/ProfileConfig.ini"), QSettings::IniFormat};
    }

    QTemporaryDir dir;
    xmlInterface xml;
    ProfileSession session;
    ProfileStore store{session};
};

TEST_F(ProfileStoreTest, AddedProfileFollowsTheLastWithItsDefaults)
{
    ASSERT_TRUE(xml.InsertProFileNode(path(), "7", "Seven", "", ""));
    int added = 0;
    EXPECT_EQ(store.addProfile(108, &added), ProfileStore::Outcome::Done);
    EXPECT_EQ(added, 8);
    EXPECT_EQ(store.profileName("8"), QStringLiteral("Profile8"));
    for (int zone = 0; zone < 3; ++zone)
        EXPECT_TRUE(store.lightItem("8", zone, 2).has_value()) << zone;
    session.setProfileIndex(8);
    EXPECT_EQ(store.customLights().size(), 5);
    EXPECT_FALSE(store.customLightItems("0").isEmpty());
}

TEST_F(ProfileStoreTest, RefusedWritesFailAndLeaveTheFileAsItWas)
{
    ASSERT_TRUE(xml.InsertProFileNode(path(), "2", "Two", "", ""));
    session.writeValue("lastKeyboardLightType", 5);
    const QByteArray before = fileBytes(path());
    {
        RefusedStore refused;
        int added = 0;
        EXPECT_EQ(store.addProfile(108, &added), ProfileStore::Outcome::Failed);
        EXPECT_EQ(store.deleteProfile("2"), ProfileStore::Outcome::Failed);
        EXPECT_FALSE(store.renameProfile("1", QStringLiteral("New"), QString()));
        EXPECT_FALSE(store.resetProfile("1", 108));
        EXPECT_FALSE(store.importProfile(QFile::decodeName(path())));
        EXPECT_FALSE(store.storeCustomLight("0", {}));
        EXPECT_FALSE(store.updateKeyboardLight(2, defaultLight(0, 2)));
    }
    EXPECT_EQ(fileBytes(path()), before);
    // A reset the store refused leaves ProfileConfig.ini too.
    EXPECT_EQ(config().value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), 5);
}

TEST_F(ProfileStoreTest, TheLastProfileIsNeverDeleted)
{
    EXPECT_EQ(store.deleteProfile("1"), ProfileStore::Outcome::Refused);
    ASSERT_TRUE(xml.InsertProFileNode(path(), "2", "Two", "", ""));
    EXPECT_EQ(store.deleteProfile("1"), ProfileStore::Outcome::Done);
    EXPECT_EQ(store.profiles().size(), 1u);
    EXPECT_EQ(store.deleteProfile("2"), ProfileStore::Outcome::Refused);
}

TEST_F(ProfileStoreTest, ResetKeepsTheNameAndGoesBackToTheDefaults)
{
    ASSERT_TRUE(store.renameProfile("1", QStringLiteral("Mine"), QStringLiteral("/usr/bin/app")));
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "-1", "5", "1", "0", "-1"));
    session.writeValue("lastKeyboardLightType", 9);

    ASSERT_TRUE(store.resetProfile("1", 108));
    const proFileInfo info = store.profileInfo("1");
    EXPECT_EQ(QString::fromUtf8(recordText(info.name)), QStringLiteral("Mine"));
    EXPECT_EQ(QString::fromUtf8(recordText(info.proFileAppName)), QString());
    EXPECT_EQ(xmlReadNumber(store.keyItem(4, keyFunctionEngine::unassignedKeyInfo(4)).operateType), -1);
    EXPECT_TRUE(store.lightItem("1", 0, 2).has_value());
    EXPECT_EQ(store.customLights().size(), 5);
    EXPECT_EQ(config().value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), 2);
    EXPECT_EQ(config().value(QStringLiteral("Profile/lastSideLightType")).toInt(), 2);
}

TEST_F(ProfileStoreTest, ExportStaysInTheChosenFolderAndImportsBack)
{
    ASSERT_TRUE(store.renameProfile("1", QStringLiteral("../evil"), QString()));
    QTemporaryDir target;
    ASSERT_TRUE(store.exportProfile("1", QStringLiteral("../evil"), target.path()));
    const QStringList written = QDir(target.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(written.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(target.path()).dir().filePath(QStringLiteral("evil.xml"))));

    ASSERT_TRUE(store.importProfile(target.path() + QLatin1Char('/') + written.first()));
    EXPECT_EQ(store.profiles().size(), 2u);
    EXPECT_FALSE(store.importProfile(target.path() + QStringLiteral("/none.xml")));
}

TEST_F(ProfileStoreTest, CustomLightIsReplacedWhole)
{
    customLedItemInfo item;
    copyRecordText(item.keyCode, "4");
    item.indexX = 2;
    item.indexY = 1;
    item.colorG = 200;
    ASSERT_TRUE(store.storeCustomLight("0", {item}));
    const QList<customLedItemInfo> items = store.customLightItems("0");
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().colorG, 200);
    ASSERT_TRUE(store.setCustomLightUsing("0", false, -1));
    EXPECT_EQ(store.usingCustomLight(), 1);
}

TEST_F(ProfileStoreTest, KeyTableGetsTheProfilesItemsInFileOrder)
{
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "30", "-1", "5", "1", "0", "-1"));
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "-1", "0", "1", "0", "5"));

    keyenginetest::TestHost host;   // asked for nothing while the table is loaded
    keyFunctionEngine engine(&host);
    EXPECT_EQ(store.loadKeyTable(engine), (QList<int>{30, 4}));
    EXPECT_EQ(QByteArray(engine.keyEvent(30)->keyInfo().operateType), QByteArray("5"));
    EXPECT_EQ(QByteArray(engine.keyEvent(4)->keyInfo().Value), QByteArray("5"));
    EXPECT_EQ(QByteArray(engine.keyEvent(5)->keyInfo().operateType), QByteArray("-1"));
}

} // namespace

// Each key count's default custom light comes from the model manifest; a
// count it has no line for takes the full-size keyboard's file.
TEST(ProfileStoreDefaults, DefaultCustomLightFileFollowsTheManifest)
{
    const struct {
        int keyCount;
        const char* file;
    } cases[] = {
        {61, "customLightDefaultConfig_61.xml"}, {84, "customLightDefaultConfig_84.xml"},
        {87, "customLightDefaultConfig.xml"},    {104, "customLightDefaultConfig.xml"},
        {108, "customLightDefaultConfig.xml"},   {100, "customLightDefaultConfig.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.file), ProfileStore::defaultCustomLightFile(c.keyCount)) << c.keyCount;
}

namespace {

// Everything a profile switch asks of the store costs one read of the file;
// the file is read again once after a save through any store object, and
// after a change on disk even when the size stays, and never otherwise.
TEST_F(ProfileStoreTest, ReadsComeFromOneReadUntilTheFileChanges)
{
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "A", "5", "1", "1", "-1"));
    keyenginetest::TestHost host;
    keyFunctionEngine engine(&host);
    const auto readAll = [&] {
        EXPECT_FALSE(store.isProfileMissing(1));
        EXPECT_EQ(store.profileName("1"), QStringLiteral("Profile1"));
        EXPECT_TRUE(store.lightItem("1", 0, 2).has_value());
        functionSettingInfo settings;
        store.gameModeSettings(&settings);
        EXPECT_EQ(QByteArray(settings.feature4), QByteArray("1"));
        return store.loadKeyTable(engine);
    };
    unsigned long long before = xmlOpenCount();
    EXPECT_EQ(readAll(), QList<int>{4});
    readAll();
    EXPECT_EQ(xmlOpenCount() - before, 1u);
    // The custom lights are read when asked for, once; that read serves the
    // others too.
    before = xmlOpenCount();
    EXPECT_EQ(store.customLights().size(), 5);
    EXPECT_EQ(store.usingCustomLight(), 0);
    readAll();
    EXPECT_EQ(xmlOpenCount() - before, 1u);

    // A save through the store.
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "5", "B", "5", "1", "1", "-1"));
    before = xmlOpenCount();
    EXPECT_EQ(readAll(), (QList<int>{4, 5}));
    EXPECT_EQ(xmlOpenCount() - before, 1u);

    // Another program rewrites the file in place, to the same size.
    QByteArray text = fileBytes(path());
    const int name = text.indexOf("name=\"Profile1\"");
    ASSERT_GE(name, 0);
    text.replace(name, 15, "name=\"Profile2\"");
    QFile file(QFile::decodeName(path()));
    const QDateTime saved = QFileInfo(file).lastModified();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(text), text.size());
    // Its clock may not have moved on since the save; a later edit's has.
    ASSERT_TRUE(file.setFileTime(saved.addSecs(1), QFileDevice::FileModificationTime));
    file.close();
    before = xmlOpenCount();
    EXPECT_EQ(store.profileName("1"), QStringLiteral("Profile2"));
    EXPECT_EQ(xmlOpenCount() - before, 1u);
}

} // namespace
