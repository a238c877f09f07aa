// The profile operations of the device page on temporary folders, without a
// widget: what each writes to the profile file and ProfileConfig.ini, what a
// refused store leaves behind, and the key table loaded into the engine.

#include "profileSession.h"
#include "profileStore.h"

#include "MainHidInterFace.h"
#include "childProcess.h"
#include "dailyLogTestSupport.h"
#include "defaultLight.h"
#include "handEdit.h"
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

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>

namespace {

// The keyboard serial every fixture session opens with; with the model "Board26" it names the
// keyboard's folder, so each test's files sit under its own temporary directory in Board26/ and
// this serial.
const QString kSerial = QStringLiteral("SerialNumberOfKeyboardA000000001");


// Reads the whole file at a path in the encoded form the session hands out. A file that cannot be
// opened gives an empty array, so an absent file and an empty one compare alike, which is why the
// cut-short test also compares whether the file exists.
QByteArray fileBytes(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The store refuses every replace of a file while one lives.
struct RefusedStore {
    // The hook answers false for any file name, so each replace the store attempts is refused; the
    // tests hold this object in a block so that writes after the block go through again.
    RefusedStore() { xmlSetBeforeReplaceHook([](const QString&) { return false; }); }
    // Clearing the hook on destruction lets the rest of the test, and the next test, save
    // normally.
    ~RefusedStore() { xmlSetBeforeReplaceHook(nullptr); }
};

// Each test starts from a fresh temporary folder with an open session and a profile file made for
// 108 keys, so profile "1" is there with its default lights and five custom lights.
class ProfileStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder holds no profile file yet, so open must report that one is to be created.
        ASSERT_TRUE(session.open(dir.path(), QStringLiteral("Board26"), kSerial));
        // The store writes through this xml object, so it is set before createProfileFile, the
        // first write.
        store.setXml(&xml);
        ASSERT_TRUE(store.createProfileFile(108));
    }
    // Encoded bytes, as the xml calls take them; QFile calls get it through QFile::decodeName.
    QByteArray path() const { return session.profileXmlPath(); }
    QSettings config() const
    {
        // A new settings object on each call, so the tests see what ProfileConfig.ini holds on
        // disk at that moment.
        return {session.folder() + QStringLiteral("/ProfileConfig.ini"), QSettings::IniFormat};
    }

    QTemporaryDir dir;
    xmlInterface xml;
    ProfileSession session;
    // Members are built in the order declared, so session exists before the store that is handed
    // it; moving store above session would give it a session not yet built.
    ProfileStore store{session};
};

TEST_F(ProfileStoreTest, AddedProfileFollowsTheLastWithItsDefaults)
{
    // With profiles 1 and 7 present, the added profile takes the number after the greatest: 7 + 1
    // = 8.
    ASSERT_TRUE(xml.InsertProFileNode(path(), "7", "Seven", "", ""));
    int added = 0;
    EXPECT_EQ(store.addProfile(108, &added), ProfileStore::Outcome::Done);
    EXPECT_EQ(added, 8);
    EXPECT_EQ(store.profileName("8"), QStringLiteral("Profile8"));
    // Each of the three zones gets a light item of mode 2 in the new profile.
    for (int zone = 0; zone < 3; ++zone)
        EXPECT_TRUE(store.lightItem("8", zone, 2).has_value()) << zone;
    // customLights and customLightGrid take no profile key, so the current index is switched to
    // the new profile first.
    session.setProfileIndex(8);
    EXPECT_EQ(store.customLights().size(), 5);
    // A default custom light comes painted from the default file, so at least one cell of light
    // "0" must be painted.
    const ProfileModel::CustomLightGrid keys = store.customLightGrid("0");
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const auto& row) {
        return std::any_of(row.begin(), row.end(), [](const auto& cell) { return cell.painted; });
    }));
}

TEST_F(ProfileStoreTest, RefusedWritesFailAndLeaveTheFileAsItWas)
{
    // A second profile, so deleting "2" meets the store's refusal and not the rule that keeps the
    // last profile.
    ASSERT_TRUE(xml.InsertProFileNode(path(), "2", "Two", "", ""));
    // A reset sets this value back to 2, so the 5 checked below shows the refused reset also left
    // the settings alone.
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
        // An empty list of painted keys is still a write of the custom light and so meets the
        // refusal.
        EXPECT_FALSE(store.storeCustomLight("0", {}));
        EXPECT_FALSE(store.updateKeyboardLight(2, defaultLightRecord(0, 2)));
    }
    // Every refused operation above leaves the profile file byte for byte.
    EXPECT_EQ(fileBytes(path()), before);
    // A reset the store refused leaves ProfileConfig.ini too.
    EXPECT_EQ(config().value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), 5);
}

// What the record-by-record writers of the store make of a new profile, as
// the profile operations once wrote it: the reference for their one save.
void appendProfileRecordByRecord(xmlInterface& xml, const QByteArray& path, const QByteArray& index,
                                 const QByteArray& name, bool withLights, int keyCount)
{
    // A profile without lights is inserted with the texts "TEST.EXE" and "EXEico" for its program
    // and icon, as the store writes a first profile made by Add where no file was.
    ASSERT_TRUE(xml.InsertProFileNode(path, index, name, withLights ? "" : "TEST.EXE", withLights ? "" : "EXEico"));
    if (withLights) {
        // Zones 0 to 2 each get the default light record of mode 2.
        for (int zone = 0; zone < 3; ++zone)
            ASSERT_TRUE(xml.InsertLightItem(path, index, defaultLightRecord(zone, 2)));
    }
    // Five custom lights: the first two are in use with flag indexes 0 and 1 and get the default
    // file's items; the other three are out of use with -1 and stay empty.
    const char* names[] = {"Alphabets", "WASD+Arrows", "Custom 3", "Custom 4", "Custom 5"};
    // The default custom light file is picked by key count from the program's Qt resources, so 61
    // keys and 108 keys take different files.
    const QByteArray source =
        QFile::encodeName(QStringLiteral(":/images/configDir/") + ProfileStore::defaultCustomLightFile(keyCount));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(xml.InsertCustomLed(path, index, QByteArray::number(i), names[i], i < 2 ? "Using" : "UnUsing",
                                        i < 2 ? i : -1));
        if (i >= 2)
            continue;
        QList<customLedItemInfo> items;
        xml.SelectDefaultCustomLedItems(source, QByteArray::number(i), items);
        // An empty list here would mean the resource file lacks that light, and the reference
        // would then match nothing the store writes.
        ASSERT_FALSE(items.isEmpty());
        for (const customLedItemInfo& item : qAsConst(items))
            ASSERT_TRUE(xml.InsertCustomLedItem(path, index, QByteArray::number(i), item));
    }
}

// One painted key in row 3: column 0 gives key code 4, column 15 gives 19, each red 255 with
// transparentNum 255.
customLedItemInfo paintedKey(int column)
{
    customLedItemInfo item;
    copyRecordText(item.keyCode, QByteArray::number(4 + column));
    copyRecordText(item.codeName, "K");
    item.indexX = 3;
    item.indexY = column;
    item.colorR = 255;
    item.transparentNum = 255;
    return item;
}

// Sixteen painted keys across row 3, key codes 4 to 19, one custom light's worth of items.
QList<customLedItemInfo> paintedRow()
{
    QList<customLedItemInfo> items;
    for (int column = 0; column < 16; ++column)
        items.append(paintedKey(column));
    return items;
}

// Each step makes one change through the store on the profile file and the same change record by
// record on a reference file beside it; after each step the two files must hold the same bytes.
TEST_F(ProfileStoreTest, OneSaveWritesWhatTheRecordByRecordWritesDid)
{
    // The reference sits beside the profile file, under its name with ".reference" added.
    const QByteArray reference = path() + ".reference";
    const auto sameAsReference = [&] { return fileBytes(path()) == fileBytes(reference); };

    // A new file.
    ASSERT_TRUE(xml.CreateXmlFile(reference));
    // The fixture's createProfileFile(108) made the profile file; the reference is built from an
    // empty file with profile 1 and its lights.
    appendProfileRecordByRecord(xml, reference, "1", "Profile1", true, 108);
    EXPECT_TRUE(sameAsReference()) << "create";

    // An added profile.
    int added = 0;
    ASSERT_EQ(store.addProfile(108, &added), ProfileStore::Outcome::Done);
    // addProfile on a file holding profile 1 gives profile 2, so the reference gets profile 2
    // appended.
    appendProfileRecordByRecord(xml, reference, "2", "Profile2", true, 108);
    EXPECT_TRUE(sameAsReference()) << "add";

    // A reset: the profile comes back at the end of the file, with its name.
    ASSERT_TRUE(store.renameProfile("1", QStringLiteral("Mine"), QStringLiteral("/usr/bin/app")));
    // A key item for the reset to drop; the reference never gets it, so a reset that kept it would
    // not match.
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "A", "5", "1", "0", "-1"));
    // The reset profile keeps the name "Mine" but not the program path, since the reference
    // appends it with no program.
    ASSERT_TRUE(store.resetProfile("1", 108));
    // In the reference, profile 1 is removed and appended again after profile 2, which is where
    // the store's reset leaves it.
    ASSERT_TRUE(xml.DeleteNode(reference, "1"));
    appendProfileRecordByRecord(xml, reference, "1", "Mine", true, 108);
    EXPECT_TRUE(sameAsReference()) << "reset";

    // A painted custom light.
    ASSERT_TRUE(store.storeCustomLight("1", paintedRow()));
    // Painting a custom light replaces its items: the reference clears light "1" of profile 1
    // before inserting the painted row.
    ASSERT_TRUE(xml.ClearCustomLedItems(reference, "1", "1"));
    for (const customLedItemInfo& item : paintedRow())
        ASSERT_TRUE(xml.InsertCustomLedItem(reference, "1", "1", item));
    EXPECT_TRUE(sameAsReference()) << "custom light";

    // A first profile made by Add where no file was.
    ASSERT_TRUE(QFile::remove(QFile::decodeName(path())));
    // Where no file exists, Add makes the file and reports Created instead of Done; with 61 keys
    // the first profile gets no lights and the 61-key custom light file.
    ASSERT_EQ(store.addProfile(61, &added), ProfileStore::Outcome::Created);
    ASSERT_TRUE(xml.CreateXmlFile(reference));
    appendProfileRecordByRecord(xml, reference, "1", "Profile1", false, 61);
    EXPECT_TRUE(sameAsReference()) << "add without a file";
}

// Events come in down and up pairs on one key: a count of 3 gives mark 100 down on key 4, mark 101
// up on key 4 and mark 102 down on key 5, each with a delay of 20.
QList<macroEventInfo> macroEvents(int count)
{
    QList<macroEventInfo> events;
    for (int i = 0; i < count; ++i) {
        macroEventInfo event;
        copyRecordText(event.mark, QByteArray::number(100 + i));
        copyRecordText(event.delay, "20");
        copyRecordText(event.type, i % 2 ? "up" : "down");
        copyRecordText(event.keyCode, QByteArray::number(4 + i / 2));
        copyRecordText(event.codeName, "K");
        events.append(event);
    }
    return events;
}

// The profile operations that write, each from the state its preparation
// leaves; run() says whether the operation said it succeeded.
struct ProfileWrite {
    // Shown in traces and failure messages.
    const char* name;
    // Brings the freshly made profile file to the state the write needs; it may assert.
    std::function<void()> prepare;
    // The write under test; its bool is what the operation reported.
    std::function<bool()> run;
};

class ProfileWritesTest : public ProfileStoreTest
{
protected:
    // Rebuilt on each call; each lambda captures the fixture, so the list must not outlive it.
    QList<ProfileWrite> writes()
    {
        // Create and Add-without-a-file start where no profile file exists.
        const auto noFile = [this] { ASSERT_TRUE(QFile::remove(QFile::decodeName(path()))); };
        return {
            {"create", noFile, [this] { return store.createProfileFile(108); }},
            {"create keeping what the file holds",
             [this] { ASSERT_TRUE(xml.CreateXmlFile(path())); },
             [this] { return store.createProfileFile(108, true); }},
            {"add", [] {}, [this] {
                 int added = 0;
                 // Add on an existing file must report Done; Created would mean it found no file.
                 return store.addProfile(108, &added) == ProfileStore::Outcome::Done;
             }},
            {"add without a file", noFile, [this] {
                 int added = 0;
                 // Without a file, Add must report Created, the outcome of making the file.
                 return store.addProfile(108, &added) == ProfileStore::Outcome::Created;
             }},
            {"reset",
             [this] {
                 // A key item and a painted custom light "0" give the reset something to take back
                 // to its defaults.
                 ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "A", "5", "1", "0", "-1"));
                 ASSERT_TRUE(store.storeCustomLight("0", {paintedKey(0)}));
             },
             [this] { return store.resetProfile("1", 108); }},
            {"custom light", [] {}, [this] { return store.storeCustomLight("2", paintedRow()); }},
            {"default light records", [] {}, [this] { return store.addDefaultLightRecords(1); }},
            {"default custom lights", [] {}, [this] { return store.addDefaultCustomLights(1, 108); }},
            {"key item",
             [this] { ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "A", "5", "1", "1", "-1")); },
             [this] { return store.storeKeyItem("1", {"4", "A", "6", "1", "1", "a longer text than before"}); }},
            {"macro key with its copy",
             [this] { ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "A", "5", "1", "1", "-1")); },
             [this] { return store.storeMacroKey("1", {"4", "A", "1", "1", "1", "7"}, "Macro7", macroEvents(6)); }},
            {"bound copy refreshed",
             [this] {
                 // Key 4 plays macro 7 (operate type 1, value 7) and a one-event copy of macro 7
                 // exists, so the refresh has a copy to rewrite.
                 ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "A", "1", "1", "1", "7"));
                 ASSERT_TRUE(xml.InsertBindMacro(path(), "1", macroEvents(1), "7", "Macro7"));
             },
             [this] { return store.refreshBoundMacro("1", "7", "Seven", macroEvents(6)); }},
            {"light item added", [] {}, [this] { return store.storeLightItem("1", 0, 9, defaultLightRecord(0, 9)); }},
            {"custom colour", [] {}, [this] { return store.addCustomColor("1", customColorInfo{3, 1, 9, 8, 7, 128}); }},
        };
    }

    // The fixture's file anew, then the write's own preparation.
    void prepare(const ProfileWrite& write)
    {
        // The file is removed and made again so each run starts from the same bytes, whatever the
        // run before left.
        QFile::remove(QFile::decodeName(path()));
        ASSERT_TRUE(store.createProfileFile(108));
        // Gives ProfileConfig.ini content, so a write that touches the settings changes something
        // the tests can compare.
        session.writeValue("lastKeyboardLightType", 5);
        write.prepare();
    }

    // What the write leaves when nothing stops it.
    QByteArray completed(const ProfileWrite& write)
    {
        // The completed run goes through a child process like the cut-short and killed runs, so
        // all of them are run the same way.
        prepare(write);
        const quorixtest::ChildEnd end = quorixtest::runInChild({}, write.run);
        EXPECT_TRUE(end.exited && end.result) << write.name;
        const QByteArray after = fileBytes(path());
        // Prepared again, so the caller's runs start from the state the completed run started
        // from.
        prepare(write);
        return after;
    }

    // ProfileConfig.ini read as bytes, to check that a failed write also left the settings file
    // unchanged.
    QByteArray configBytes() const { return fileBytes(QFile::encodeName(config().fileName())); }
};

TEST_F(ProfileWritesTest, AWriteCutShortAtAnySizeFailsAndLeavesTheFileAsItWas)
{
    for (const ProfileWrite& write : writes()) {
        const QByteArray after = completed(write);
        const QByteArray before = fileBytes(path());
        // Create and Add-without-a-file begin with no file; a failed run must not leave one behind
        // either.
        const bool existed = QFileInfo::exists(QFile::decodeName(path()));
        const QByteArray configBefore = configBytes();
        // Each write must grow the file, or the limits between the old and the new size below
        // would be empty.
        ASSERT_GT(after.size(), before.size()) << write.name;
        // Limits from below the old file to just short of the new one: the
        // old record-by-record writes got through some records at each.
        for (int step = 0; step < 6; ++step) {
            // Limits step from the old size towards the new one in sixths and never reach it: with
            // 1,000 bytes before and 1,600 after they are 1,000, 1,100 and so on up to 1,500, so
            // every run runs out of room.
            const rlim_t limit = rlim_t(before.size() + (after.size() - before.size()) * step / 6);
            SCOPED_TRACE(std::string(write.name) + ", file-size limit " + std::to_string(limit));
            const quorixtest::ChildEnd end =
                quorixtest::runInChild([limit] { return quorixtest::limitFileSize(limit); }, write.run);
            EXPECT_TRUE(end.exited);
            // A write that ran out of room must report failure, not success on a partial file.
            EXPECT_FALSE(end.result) << "the failure is said";
            EXPECT_EQ(QFileInfo::exists(QFile::decodeName(path())), existed);
            EXPECT_EQ(fileBytes(path()), before);
            EXPECT_EQ(configBytes(), configBefore);
        }
    }
}

// A kill at the n-th replace of a file the store saves, in the child that runs
// the write.
int g_killAtSave = 0;
int g_saves = 0;

// Counts each replace the store is about to make; at the chosen count the process kills itself
// before that replace, and at any other count the replace goes ahead.
bool killAtSave(const QString&)
{
    // SIGKILL cannot be caught or handled, so nothing in the store gets to tidy up, as in a real
    // crash.
    if (++g_saves == g_killAtSave)
        std::raise(SIGKILL);
    return true;
}

TEST_F(ProfileWritesTest, AKillAtAnyStepLeavesTheOldFileOrTheWholeNewOne)
{
    for (const ProfileWrite& write : writes()) {
        // The bytes of the completed write, against which a run that got past every save is
        // compared.
        const QByteArray after = completed(write);
        const QByteArray before = fileBytes(path());
        // Killed at each save the write makes, until one it no longer reaches.
        for (int killAt = 1;; ++killAt) {
            SCOPED_TRACE(std::string(write.name) + ", killed at save " + std::to_string(killAt));
            // Stops the loop should a write keep reaching more saves than any of these makes.
            ASSERT_LT(killAt, 100);
            const quorixtest::ChildEnd end = quorixtest::runInChild(
                [killAt] {
                    // The counters are set in the child's setup, so each child counts its saves
                    // from zero.
                    g_killAtSave = killAt;
                    g_saves = 0;
                    xmlSetBeforeReplaceHook(&killAtSave);
                    return true;
                },
                write.run);
            // A child that exits was not killed: killAt is past the write's last save, so its file
            // must be the completed one and the loop ends.
            if (end.exited) {
                EXPECT_TRUE(end.result);
                EXPECT_EQ(fileBytes(path()), after);
                break;
            }
            // Any end other than a kill at a save is a failure of the write itself.
            ASSERT_EQ(end.signal, SIGKILL);
            // A write saves the profile file and then the settings beside it,
            // each through its own replace: a kill between the two leaves the
            // new profile whole.
            const QByteArray left = fileBytes(path());
            // Whatever save the kill hit, the profile file is the old one or the whole new one,
            // never something between.
            EXPECT_TRUE(left == before || left == after) << left.size() << " bytes left";
        }
    }
}

TEST_F(ProfileStoreTest, TheLastProfileIsNeverDeleted)
{
    // With only profile 1 in the file, its delete is refused.
    EXPECT_EQ(store.deleteProfile("1"), ProfileStore::Outcome::Refused);
    ASSERT_TRUE(xml.InsertProFileNode(path(), "2", "Two", "", ""));
    // With profile 2 added, profile 1 may go.
    EXPECT_EQ(store.deleteProfile("1"), ProfileStore::Outcome::Done);
    EXPECT_EQ(store.profiles().size(), 1u);
    // Profile 2 is now the last and is refused in turn.
    EXPECT_EQ(store.deleteProfile("2"), ProfileStore::Outcome::Refused);
}

TEST_F(ProfileStoreTest, ResetKeepsTheNameAndGoesBackToTheDefaults)
{
    ASSERT_TRUE(store.renameProfile("1", QStringLiteral("Mine"), QStringLiteral("/usr/bin/app")));
    // Key 4 gets operate type 5, so the reset has a key item to drop.
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "-1", "5", "1", "0", "-1"));
    // The reset puts this back to 2, as the settings checks below show.
    session.writeValue("lastKeyboardLightType", 9);

    ASSERT_TRUE(store.resetProfile("1", 108));
    const proFileInfo info = store.profileInfo("1");
    EXPECT_EQ(QString::fromUtf8(recordText(info.name)), QStringLiteral("Mine"));
    // The name survives a reset, but the program path given at the rename does not.
    EXPECT_EQ(QString::fromUtf8(recordText(info.proFileAppName)), QString());
    EXPECT_FALSE(store.keyItem(4).has_value());
    // Without its item, key 4 reads as having no function.
    EXPECT_EQ(store.keyFunction(4).operateType, OperateNone);
    EXPECT_TRUE(store.lightItem("1", 0, 2).has_value());
    EXPECT_EQ(store.customLights().size(), 5);
    // The reset writes both light types in ProfileConfig.ini back to 2, including
    // lastSideLightType, which the test never set.
    EXPECT_EQ(config().value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), 2);
    EXPECT_EQ(config().value(QStringLiteral("Profile/lastSideLightType")).toInt(), 2);
}

TEST_F(ProfileStoreTest, ExportStaysInTheChosenFolderAndImportsBack)
{
    // A name that would climb out of the target folder if used as a path.
    ASSERT_TRUE(store.renameProfile("1", QStringLiteral("../evil"), QString()));
    QTemporaryDir target;
    // Exported under that name into the chosen folder.
    ASSERT_TRUE(store.exportProfile("1", QStringLiteral("../evil"), target.path()));
    const QStringList written = QDir(target.path()).entryList(QDir::Files | QDir::Hidden);
    // Exactly one file was written in the target, whatever name it got.
    ASSERT_EQ(written.size(), 1);
    // Nothing was written beside the target folder under the name the profile's name points to.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(target.path()).dir().filePath(QStringLiteral("evil.xml"))));

    // The one exported file imports back as a second profile.
    ASSERT_TRUE(store.importProfile(target.path() + QLatin1Char('/') + written.first()));
    EXPECT_EQ(store.profiles().size(), 2u);
    // Importing a file that does not exist fails.
    EXPECT_FALSE(store.importProfile(target.path() + QStringLiteral("/none.xml")));
}

// A profile may hold a text key's password: an export, new or added to a
// file an older export left readable by all, is its owner's alone.
TEST_F(ProfileStoreTest, ExportsAreReadableByTheirOwnerOnly)
{
    QTemporaryDir target;
    // An older export already there under one of the two names used below.
    const QString older = target.filePath(QStringLiteral("Older.xml"));
    ASSERT_TRUE(xml.CreateXmlFile(QFile::encodeName(older)));
    // Left readable by everyone, so the export must tighten it when it adds to it.
    ASSERT_EQ(::chmod(QFile::encodeName(older).constData(), 0644), 0);
    // "Fresh" makes a new file; "Older" adds to the file made above.
    for (const QString& name : {QStringLiteral("Fresh"), QStringLiteral("Older")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(store.exportProfile("1", name, target.path()));
        struct stat written {};
        ASSERT_EQ(::stat(QFile::encodeName(target.filePath(name + QStringLiteral(".xml"))).constData(), &written), 0);
        // The mask keeps the special bits too, so a sticky or setuid bit would also fail the
        // check.
        EXPECT_EQ(written.st_mode & 07777, mode_t(0600));
    }
}

// In a folder others can write (a sticky /tmp), a link another user planted
// under the export's name would lead the export where that user chose: it is
// refused, and said so in the daily log. A link of the user's own, a file of
// that name and another user's link in a folder only the user writes are
// exported into, adding the profile as before.
TEST_F(ProfileStoreTest, AnExportFollowsNoLinkAnotherUserPlantedInAFolderOthersCanWrite)
{
    // Only root can give a link to another user with lchown.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a link to another user";
    }
    // The usual uid of the unprivileged user nobody, standing for another user.
    const uid_t nobody = 65534;
    QTemporaryDir elsewhere;
    const struct {
        const char* name;
        mode_t folderMode;
        const char* entry; // "link", "dangling link" or "file"
        uid_t entryOwner;
        bool exported;
    } cases[] = {
        {"another user's link, shared sticky folder", 01777, "link", nobody, false},
        {"another user's dangling link, shared sticky folder", 01777, "dangling link", nobody, false},
        {"another user's link, folder others can write", 0777, "link", nobody, false},
        {"the user's own link, shared sticky folder", 01777, "link", 0, true},
        {"a file of that name, shared sticky folder", 01777, "file", 0, true},
        {"another user's link, folder only the user writes", 0755, "link", nobody, true},
    };
    // Gives each case its own target file in the other folder, so no case sees another's.
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir shared;
        // 01777 makes a shared sticky folder, 0777 one anyone can write without the sticky bit,
        // 0755 one only its owner writes.
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), c.folderMode), 0);
        // The name the export will use: the profile name "Mine" with ".xml".
        const QByteArray entry = QFile::encodeName(shared.filePath(QStringLiteral("Mine.xml")));
        const QByteArray chosen = QFile::encodeName(elsewhere.filePath(QStringLiteral("chosen%1.xml").arg(++round)));
        // For a dangling link, the link's target is never made.
        if (QByteArray(c.entry) != "dangling link") {
            ASSERT_TRUE(xml.CreateXmlFile(chosen));
        }
        if (QByteArray(c.entry) == "file") {
            ASSERT_TRUE(xml.CreateXmlFile(entry));
        } else {
            ASSERT_EQ(::symlink(chosen.constData(), entry.constData()), 0);
            // lchown gives the link itself, not its target, to the case's owner.
            ASSERT_EQ(::lchown(entry.constData(), c.entryOwner, c.entryOwner), 0);
        }
        // Where a followed export would land: the file itself, or the file the link leads to.
        const QByteArray written = QByteArray(c.entry) == "file" ? entry : chosen;
        const QByteArray before = fileBytes(written);
        // Marks the daily log, so only lines from this export are read.
        const dailyLogTest::Mark logged = dailyLogTest::mark();

        // The export succeeds only in the cases marked exported.
        EXPECT_EQ(store.exportProfile("1", QStringLiteral("Mine"), shared.path()), c.exported);
        if (c.exported) {
            xmlNodeMap profiles = xml.SelectAllNodes(written);
            // The target was an empty profile file, so after the export it holds one profile.
            EXPECT_EQ(profiles.size(), 1u) << "the profile was added to " << written.constData();
        } else {
            // A refused export writes nothing through the link.
            EXPECT_EQ(fileBytes(written), before);
            // The link's target is still there in the case that had one, and still absent in the
            // dangling case.
            EXPECT_EQ(QFileInfo::exists(QFile::decodeName(chosen)), QByteArray(c.entry) != "dangling link");
            const QStringList lines =
                dailyLogTest::textsSince(logged).filter(QStringLiteral("a link of another user, in a folder others can write"));
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.first().contains(QFile::decodeName(entry))) << lines.first().toStdString();
        }
        // In no case did the export replace the link with a file.
        EXPECT_TRUE(QFileInfo(QFile::decodeName(entry)).isSymLink() || QByteArray(c.entry) == "file");
    }
}

// What another user who may write the export's folder does at one step of a
// save: puts a link of its own, to a file of its choosing, at the export's
// name, in one rename.
struct LinkSwap {
    // Static members let the plain function handed to xmlSetSaveStepHook reach this round's state;
    // "at" is the save step at which the swap is made.
    static inline xmlSaveStep at = xmlSaveStep::FolderOpened;
    static inline QByteArray name;    // the export's name
    static inline QByteArray planted; // the other user's link, made aside
    // Set once the swap succeeds, so the swap happens at most once per export and the test can
    // check that it happened.
    static inline bool done = false;
    static void step(xmlSaveStep step, const QString&)
    {
        // rename puts the planted link at the export's name in one step, replacing whatever was
        // there.
        if (!done && step == at)
            done = ::rename(planted.constData(), name.constData()) == 0;
    }
};

// The check of the export's name and the export's saves were steps apart, so
// another user's process that swapped its link in between had the profile
// written where it chose. Swapped in at every step of a save, onto nothing,
// a file or a link of the user's own, the link is never written through: the
// profile lands at the name the user chose (or where the user's own link
// leads), or the export fails.
TEST_F(ProfileStoreTest, ALinkSwappedInAtAnyStepOfTheExportIsNeverWrittenThrough)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a link to another user";
    }
    const uid_t nobody = 65534;
    QTemporaryDir elsewhere;
    // The file the other user's link points at; its bytes must come through every round unchanged.
    const QByteArray victim = QFile::encodeName(elsewhere.filePath(QStringLiteral("victim.xml")));
    ASSERT_TRUE(xml.CreateXmlFile(victim));
    const QByteArray victimBytes = fileBytes(victim);
    const struct {
        const char* name;
        xmlSaveStep step;
    } steps[] = {
        {"folder opened", xmlSaveStep::FolderOpened},
        {"name checked", xmlSaveStep::NameChecked},
        {"side file opened", xmlSaveStep::SideFileOpened},
        {"side file written", xmlSaveStep::SideFileWritten},
    };
    // Gives each round its own file for the user's own link.
    int round = 0;
    for (const auto& s : steps) {
        // What the export's name holds before the swap: nothing, a plain file, or a link of the
        // user's own.
        for (const char* before : {"nothing", "file", "own link"}) {
            SCOPED_TRACE(std::string(s.name) + ", onto " + before);
            QTemporaryDir shared;
            // Not sticky: the other user may rename onto any name in it.
            ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
            const QByteArray entry = QFile::encodeName(shared.filePath(QStringLiteral("Mine.xml")));
            const QByteArray own = QFile::encodeName(elsewhere.filePath(QStringLiteral("own%1.xml").arg(++round)));
            if (QByteArray(before) == "file") {
                ASSERT_TRUE(xml.CreateXmlFile(entry));
            } else if (QByteArray(before) == "own link") {
                ASSERT_TRUE(xml.CreateXmlFile(own));
                ASSERT_EQ(::symlink(own.constData(), entry.constData()), 0);
            }
            // The link is made beside the name under another name, then renamed onto it during the
            // save.
            const QByteArray planted = QFile::encodeName(shared.filePath(QStringLiteral("planted")));
            ASSERT_EQ(::symlink(victim.constData(), planted.constData()), 0);
            // Owned by nobody, so it counts as another user's link.
            ASSERT_EQ(::lchown(planted.constData(), nobody, nobody), 0);
            // The statics keep the previous round's values, so each is set again every round.
            LinkSwap::at = s.step;
            LinkSwap::name = entry;
            LinkSwap::planted = planted;
            LinkSwap::done = false;
            xmlSetSaveStepHook(&LinkSwap::step);
            const bool exported = store.exportProfile("1", QStringLiteral("Mine"), shared.path());
            // The hook is removed at once, so the helper calls after this and the next round's
            // setup see no swap.
            xmlSetSaveStepHook(nullptr);

            // The save reached the step, so the swap was really made during this export.
            EXPECT_TRUE(LinkSwap::done);
            // However the export ended, nothing was written through the planted link.
            EXPECT_EQ(fileBytes(victim), victimBytes);
            if (exported) {
                // A successful export lands where the user's own link leads, or otherwise at the
                // chosen name.
                const QByteArray landed = QByteArray(before) == "own link" ? own : entry;
                EXPECT_EQ(xml.SelectAllNodes(landed).size(), 1u) << landed.constData();
            }
        }
    }
}

TEST_F(ProfileStoreTest, CustomLightIsReplacedWhole)
{
    customLedItemInfo item;
    copyRecordText(item.keyCode, "4");
    item.indexX = 2;
    item.indexY = 1;
    item.colorG = 200;
    // One painted key replaces the custom light's default items.
    ASSERT_TRUE(store.storeCustomLight("0", {item}));
    ProfileModel::CustomLightGrid expected{};
    // indexX and indexY pick the cell, row 2 and column 1, which is painted with green 200.
    expected[2][1] = ProfileModel::CustomLightCell{true, 0, 200, 0};
    // The whole grid is compared, so any default cell left painted would fail: the items are
    // replaced, not added to.
    EXPECT_TRUE(store.customLightGrid("0") == expected);
    ASSERT_TRUE(store.setCustomLightUsing("0", false, -1));
    // With light 0 out of use, light 1, the other default in use, is the one reported.
    EXPECT_EQ(store.usingCustomLight(), 1);
}

TEST_F(ProfileStoreTest, KeyTableGetsTheProfilesItemsInFileOrder)
{
    // Operate type 5 reads as OperateDisable in the table.
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "30", "-1", "5", "1", "0", "-1"));
    // Operate type 0 with value 5 reads as a remap to 5.
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "-1", "0", "1", "0", "5"));

    // Fails the test if the engine asks it for anything while the table loads.
    keyenginetest::TestHost host;   // asked for nothing while the table is loaded
    keyFunctionEngine engine(&host);
    // The assigned keys come back in the order their items stand in the file: 30, then 4.
    EXPECT_EQ(store.loadKeyTable(engine), (QList<int>{30, 4}));
    EXPECT_EQ(engine.keyTable().key(30)->operateType, OperateDisable);
    EXPECT_EQ(engine.keyTable().key(4)->operateType, OperateRemap);
    EXPECT_EQ(engine.keyTable().key(4)->value, 5);
    EXPECT_EQ(engine.keyTable().key(4)->valueText, QByteArray("5"));
    // A key with no item still has an entry, with no function and its own code.
    EXPECT_EQ(engine.keyTable().key(5)->operateType, OperateNone);
    EXPECT_EQ(engine.keyTable().key(5)->keyCode, 5);
}

// All of a key's fields joined with '|' into one string, so one comparison shows every field that
// differs.
QByteArray fieldsOf(const keyFunctionItem& item)
{
    return QByteArray::number(item.keyCode) + '|' + QByteArray::number(item.operateType) + '|'
           + QByteArray::number(item.repeatNum) + '|' + QByteArray::number(item.mode) + '|'
           + QByteArray::number(item.value) + '|' + QByteArray::number(item.comboMask) + '|'
           + QByteArray::number(item.comboUsage) + '|' + item.keyChar + '|' + item.valueText;
}

// The table comes from the typed model read once; each of its keys is what
// the text of the key's first item, read key by key from the file, gives:
// every kind, fields the item lacks ("-1"), odd numbers, and keys listed in
// a way the table reads otherwise than the text.
TEST_F(ProfileStoreTest, KeyTableIsWhatEachKeysTextReadsAs)
{
    const struct {
        const char* code;
        const char* keyChar;
        const char* operateType;
        const char* repeatNum;
        const char* mode;
        const char* value;
    } items[] = {
        {"4", "A", "0", "1", "0", "41"},              {"5", "B", "1", "3", "2", "7"},
        {"6", "C", "1", "99999", "2", "7"},           {"7", "D", "2", "1", "0", "5,4"},
        {"8", "E", "2", "1", "0", " 3 , 29"},         {"9", "F", "2", "1", "0", "12abc,4x"},
        {"10", "G", "2", "1", "0", "7"},              {"11", "H", "2", "1", "0", "-1"},
        {"12", "I", "2", "1", "0", "99999999999,4"},  {"13", "J", "3", "1", "0", "2"},
        {"14", "K", "4", "1", "0", "6"},              {"15", "L", "5", "1", "0", "-1"},
        {"16", "M", "6", "1", "0", "h\xc3\xa9llo, 1,2"}, {"17", "N", "7", "1", "0", "2"},
        {"18", "O", "8", "1", "0", "/usr/bin/true"},  {"19", "P", "8", "1", "0", "relative/run.sh"},
        {"20", "Q", "9", "1", "0", "7"},              {"21", "R", "42", "1", "0", "3"},
        {"22", "S", "08", "1", "0", "/opt/tool"},     {"23", "T", " 5", "+1", "x", "-0"},
        {"24", "DROP", "DROP", "DROP", "DROP", "DROP"},
        {"25", "U", "0", "DROP", "DROP", "DROP"},
        {"026", "V", "5", "1", "0", "-1"},            {"27", "W", "5", "1", "0", "-1"},
        {"27", "X", "0", "1", "0", "4"},              {"300", "Y", "5", "1", "0", "-1"},
        {"-3", "Z", "5", "1", "0", "-1"},             {"0", "0", "5", "1", "0", "-1"},
        {"255", "last", "9", "1", "0", "0"},
    };
    // Each item goes into profile 1; items written with DROP get those attributes removed below.
    for (const auto& i : items)
        ASSERT_TRUE(xml.InsertKeyItem(path(), "1", i.code, i.keyChar, i.operateType, i.repeatNum, i.mode, i.value));
    // Fields the item lacks: the attributes written as DROP are taken out.
    QByteArray text = fileBytes(path());
    // Each attribute written as DROP is removed with its leading space: key 24 loses all five, key
    // 25 loses repeatNum, mode and Value.
    for (const char* field : {"keyChar", "operateType", "repeatNum", "mode", "Value"})
        text.replace(QByteArray(" ") + field + "=\"DROP\"", "");
    QFile file(QFile::decodeName(path()));
    // Truncated, since the text is now shorter than the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
    file.close();

    // The key codes as the file lists them, in order, duplicates and all.
    QList<QByteArray> codes;
    xml.SelectAllKeyCodes(path(), "1", codes);
    QList<int> listed;
    for (const QByteArray& code : codes) {
        const int usage = xmlReadNumber(code.constData());
        // Only codes inside the table count, each once: "27", listed twice, counts once, and "026"
        // counts as 26.
        if (usage >= 0 && usage < keyFunctionTable::kKeyCodes && !listed.contains(usage))
            listed.append(usage);
    }
    const ProfileStore::KeyTable built = store.keyTable();
    QList<int> assigned;
    for (int code = 0; code < keyFunctionTable::kKeyCodes; ++code) {
        SCOPED_TRACE(code);
        // Starts from the record of an unassigned key, so a field the item lacks keeps the
        // unassigned value, as the table does.
        customKeyInfo info = unassignedKeyRecord(code);
        // Reads the key's first item by its plain decimal code.
        xml.SelectKeyItem(path(), "1", QByteArray::number(code), &info);
        keyFunctionItem expected = keyFunctionItem::of(info);
        // A launch item whose path is refused is expected as an unassigned key.
        const bool refused = expected.operateType == OperateOpenApp && !launchPathAccepted(expected.text());
        if (refused)
            expected = keyFunctionItem::unassigned(code);
        else if (listed.contains(code))
            assigned.append(code);
        EXPECT_EQ(fieldsOf(*built.table.key(code)), fieldsOf(expected));
        // The store's own lookup must give the same as the built table.
        EXPECT_EQ(fieldsOf(store.keyFunction(code)), fieldsOf(expected));
    }
    // Assigned keys go in the order of their first listing in the file.
    std::sort(assigned.begin(), assigned.end(),
              [&](int a, int b) { return listed.indexOf(a) < listed.indexOf(b); });
    EXPECT_EQ(built.assigned, assigned);
    // The kinds and the odd records are all there.
    EXPECT_EQ(built.table.key(7)->comboMask, 5);
    EXPECT_EQ(built.table.key(7)->comboUsage, 4);
    // With all its attributes gone, key 24 has no function and keyChar "-1".
    EXPECT_EQ(built.table.key(24)->operateType, OperateNone);
    EXPECT_EQ(built.table.key(24)->keyChar, QByteArray("-1"));
    // Key 25 lacks Value, so its text reads "-1".
    EXPECT_EQ(built.table.key(25)->valueText, QByteArray("-1"));
    // Key 27's first item disables it; its second item, of type 0, does not count.
    EXPECT_EQ(built.table.key(27)->operateType, OperateDisable);
    // Key 19's launch path is relative, so it is refused and the key has no function.
    EXPECT_EQ(built.table.key(19)->operateType, OperateNone);
    // "08" is read as 8, a launch, and "/opt/tool" is absolute, so the key keeps it.
    EXPECT_EQ(built.table.key(22)->operateType, OperateOpenApp);
    // "026" is assigned as 26, though the file lists it as "026".
    EXPECT_TRUE(built.assigned.contains(26));
}

// A launch key starts the program its path names only when that path is
// absolute; a relative one would be found from wherever the program was
// started. The refused item stays in the file, said once in the log.
TEST_F(ProfileStoreTest, KeyTableRefusesALaunchByARelativePath)
{
    const struct {
        int key;
        const char* operateType;
        const char* value;
        bool refused;
    } cases[] = {
        {4, "8", "Downloads/coolprofile/run.sh", true},
        {5, "8", "./run.sh", true},
        {6, "08", "run.sh", true},
        {7, "8", ":/images/run.sh", true},
        {8, "8", "/usr/bin/true", false},
        {9, "6", "a text is no program", false},
    };
    // Profile 1 gets each case's key item with keyChar "K".
    for (const auto& c : cases)
        ASSERT_TRUE(xml.InsertKeyItem(path(), "1", QByteArray::number(c.key), "K", c.operateType, "1", "0", c.value));
    const QByteArray before = fileBytes(path());
    // Marks the daily log, so only refusals from this load are counted.
    const dailyLogTest::Mark logBefore = dailyLogTest::mark();

    keyenginetest::TestHost host;
    keyFunctionEngine engine(&host);
    const QList<int> assigned = store.loadKeyTable(engine);

    QStringList refusals;
    for (const QString& line : dailyLogTest::textsSince(logBefore)) {
        // Only lines that open with the refusal text are counted; other log lines are ignored.
        if (line.startsWith(launchPathRefusedText()))
            refusals << line;
    }
    int refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A refused key has no function; any other keeps the type its text reads as, so "8" gives
        // 8 and "6" gives 6.
        const int expected = c.refused ? OperateNone : xmlReadNumber(c.operateType);
        EXPECT_EQ(engine.keyTable().key(c.key)->operateType, expected);
        EXPECT_EQ(store.keyFunction(c.key).operateType, expected);
        // Refused keys are left out of the assigned list.
        EXPECT_EQ(assigned.contains(c.key), !c.refused);
        if (c.refused) {
            ASSERT_LT(refused, refusals.size());
            // Refusals come in the order of the keys, each line ending with ": ", the refused path
            // and ")".
            EXPECT_TRUE(refusals.at(refused++).endsWith(QStringLiteral(": %1)").arg(QString::fromLatin1(c.value)))) 
                << refusals.join(QLatin1Char('\n')).toStdString();
        }
    }
    // One line per refused key, and no more.
    EXPECT_EQ(refusals.size(), refused);
    // A refusal changes only the loaded table, never the file.
    EXPECT_EQ(fileBytes(path()), before);
}

// An imported profile's launch keys are listed before they come in, and a
// refusal takes the profile without them (and nothing else away).
TEST_F(ProfileStoreTest, ImportListsItsLaunchKeysAndLeavesThemOutWhenRefused)
{
    QTemporaryDir outside;
    const QByteArray source = QFile::encodeName(outside.filePath(QStringLiteral("coolprofile.xml")));
    ASSERT_TRUE(xml.CreateXmlFile(source));
    // Profile 1 of the source is not the one imported, so its launch key on key 7 must not be
    // listed.
    ASSERT_TRUE(xml.InsertProFileNode(source, "1", "Ignored", "", ""));
    // Profile 3 is the last in the source, and it is the one imported.
    ASSERT_TRUE(xml.InsertProFileNode(source, "3", "Cool", "", ""));
    ASSERT_TRUE(xml.InsertKeyItem(source, "1", "7", "D", "8", "1", "0", "/usr/bin/other"));
    ASSERT_TRUE(xml.InsertKeyItem(source, "3", "4", "A", "8", "1", "0", "Downloads/coolprofile/run.sh"));
    ASSERT_TRUE(xml.InsertKeyItem(source, "3", "5", "B", "6", "1", "0", "hello"));
    // "08" reads as a launch, and it is listed although its path is absolute, as is the relative
    // one on key 4.
    ASSERT_TRUE(xml.InsertKeyItem(source, "3", "6", "C", "08", "1", "0", "/opt/tool"));
    const QByteArray sourceBefore = fileBytes(source);

    // readImport lists the launch items of the profile to be imported, in file order: keys 4 and
    // 6, but not key 5's text.
    const QList<ProfileStore::LaunchKey> launches = store.readImport(QFile::decodeName(source)).launchKeys;
    ASSERT_EQ(launches.size(), 2);
    EXPECT_EQ(QByteArray(launches.at(0).item.keyCode), QByteArray("4"));
    EXPECT_EQ(QByteArray(launches.at(0).item.Value), QByteArray("Downloads/coolprofile/run.sh"));
    EXPECT_EQ(QByteArray(launches.at(1).item.keyCode), QByteArray("6"));

    // The key codes a profile of the session's file lists, in order.
    const auto keyCodes = [&](const char* profile) {
        QList<QByteArray> codes;
        xml.SelectAllKeyCodes(path(), profile, codes);
        return codes;
    };
    ASSERT_TRUE(store.importProfile(QFile::decodeName(source), false));
    // Without launch keys, the imported profile 3 holds only key 5.
    EXPECT_EQ(keyCodes("3"), (QList<QByteArray>{"5"}));
    // Imported again with launch keys, it comes in as profile 4, after 3, holding keys 4, 5 and 6.
    ASSERT_TRUE(store.importProfile(QFile::decodeName(source), true));
    EXPECT_EQ(keyCodes("4"), (QList<QByteArray>{"4", "5", "6"}));
    // Neither import changed the source file.
    EXPECT_EQ(fileBytes(source), sourceBefore);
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
    // 61 and 84 keys have files of their own; 87, 104, 108 and 100 keys all take
    // customLightDefaultConfig.xml.
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.file), ProfileStore::defaultCustomLightFile(c.keyCount)) << c.keyCount;
}

namespace {

// Everything a profile switch asks of the store costs one read of the file;
// the file is read again once after a save through any store object, and
// after a change on disk even when the size stays, and never otherwise.
TEST_F(ProfileStoreTest, ReadsComeFromOneReadUntilTheFileChanges)
{
    // Key 4 gets an item, so the key table has one assigned key.
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "A", "5", "1", "1", "-1"));
    keyenginetest::TestHost host;
    keyFunctionEngine engine(&host);
    // Everything a switch asks: whether the profile exists, its name, a light, the game-mode
    // switches and the key table.
    const auto readAll = [&] {
        EXPECT_FALSE(store.isProfileMissing(1));
        EXPECT_EQ(store.profileName("1"), QStringLiteral("Profile1"));
        EXPECT_TRUE(store.lightItem("1", 0, 2).has_value());
        functionSettingInfo settings;
        store.gameModeSettings(&settings);
        EXPECT_EQ(QByteArray(settings.feature4), QByteArray("1"));
        return store.loadKeyTable(engine);
    };
    // xmlOpenCount counts file reads, so a difference shows how many reads a stretch of calls
    // cost.
    unsigned long long before = xmlOpenCount();
    EXPECT_EQ(readAll(), QList<int>{4});
    readAll();
    // Two rounds of everything cost one read of the file.
    EXPECT_EQ(xmlOpenCount() - before, 1u);
    // The custom lights are read when asked for, once; that read serves the
    // others too.
    before = xmlOpenCount();
    EXPECT_EQ(store.customLights().size(), 5);
    EXPECT_EQ(store.usingCustomLight(), 0);
    readAll();
    // The custom lights cost one more read when first asked for, and the rest is answered from
    // that read.
    EXPECT_EQ(xmlOpenCount() - before, 1u);

    // A save through the store.
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "5", "B", "5", "1", "1", "-1"));
    before = xmlOpenCount();
    EXPECT_EQ(readAll(), (QList<int>{4, 5}));
    // After the save, one read again, which now finds keys 4 and 5.
    EXPECT_EQ(xmlOpenCount() - before, 1u);

    // Another program rewrites the file in place, to the same size.
    QByteArray text = fileBytes(path());
    const int name = text.indexOf("name=\"Profile1\"");
    ASSERT_GE(name, 0);
    // 15 characters replaced by 15, so the size stays and only the content tells of the change.
    text.replace(name, 15, "name=\"Profile2\"");
    QFile file(QFile::decodeName(path()));
    const QDateTime saved = QFileInfo(file).lastModified();
    // Opened without truncation; the new text is as long as the old, so it overwrites the file
    // whole.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(text), text.size());
    // Its clock may not have moved on since the save; a later edit's has.
    ASSERT_TRUE(file.setFileTime(saved.addSecs(1), QFileDevice::FileModificationTime));
    file.close();
    before = xmlOpenCount();
    // One read finds the new name.
    EXPECT_EQ(store.profileName("1"), QStringLiteral("Profile2"));
    EXPECT_EQ(xmlOpenCount() - before, 1u);
}

// An edit that keeps the size and puts the modification time back (cp -p of
// an edited copy) was taken for no change: the old read went on answering.
TEST_F(ProfileStoreTest, AHandEditThatPutsTheTimeBackIsRead)
{
    // Reads feature4 of the game-mode settings of the current profile.
    const auto windowsKeySwitch = [&] {
        functionSettingInfo settings;
        store.gameModeSettings(&settings);
        return QByteArray(settings.feature4);
    };
    // These three reads fill the store's cached reads, custom lights included, before the edits.
    ASSERT_EQ(store.profileName("1"), QStringLiteral("Profile1"));
    ASSERT_EQ(windowsKeySwitch(), QByteArray("1"));
    ASSERT_EQ(store.customLights().size(), 5);

    // Same length, times put back: the store must still see the changed content.
    ASSERT_TRUE(quorixtest::editKeepingTimes(path(), "name=\"Profile1\"", "name=\"Profile9\""));
    EXPECT_EQ(store.profileName("1"), QStringLiteral("Profile9"));
    ASSERT_TRUE(quorixtest::editKeepingTimes(path(), "feature4=\"1\"", "feature4=\"0\""));
    // The game-mode read also sees the second edit, though its time was put back as well.
    EXPECT_EQ(windowsKeySwitch(), QByteArray("0"));
}

} // namespace

namespace {

// A write of the pages through the store, against what the pages once wrote
// record by record: the same preparation of two files, the store's one save
// on the first, the old sequence on the second; then what the model holds.
struct PageWrite {
    const char* name;
    // Brings both the store's file and the reference into the state the write needs.
    std::function<void(xmlInterface&, const QByteArray& path)> prepare;
    // The store's write; its result is what the operation reported.
    std::function<bool(ProfileStore&)> run;
    // The same change made on the reference file, record by record.
    std::function<void(xmlInterface&, const QByteArray& path)> recordByRecord;
    // What the model must hold after the write, with or without a fresh read.
    std::function<void(const ProfileStore&)> check;
};

customKeyInfo keyOf(const ProfileStore& store, int keyCode)
{
    customKeyInfo info;
    // "-1" stays when the profile has no item for the key, which the cases that clear a key check.
    copyRecordText(info.keyCode, "-1");
    store.model().keyItem("1", QByteArray::number(keyCode), &info);
    return info;
}

void insertKey(xmlInterface& xml, const QByteArray& path, const char* code, const char* kind, const char* value)
{
    // Always profile 1, keyChar "K", repeat 1 and mode 1; only the code, kind and value vary.
    ASSERT_TRUE(xml.InsertKeyItem(path, "1", code, "K", kind, "1", "1", value));
}

// The file the import cases take their profile from: its last profile, "3",
// with a launch key between two others.
const QByteArray& importSource()
{
    // Static, so the folder lives for the whole program and the path stays valid between cases.
    static QTemporaryDir dir;
    static const QByteArray source = QFile::encodeName(dir.filePath(QStringLiteral("imported.xml")));
    return source;
}

void writeImportSource(xmlInterface& xml)
{
    const QByteArray& source = importSource();
    ASSERT_TRUE(xml.CreateXmlFile(source));
    ASSERT_TRUE(xml.InsertProFileNode(source, "1", "Ignored", "", ""));
    ASSERT_TRUE(xml.InsertProFileNode(source, "3", "Cool", "", ""));
    // Key 5, between two others, is a launch key with an absolute path.
    ASSERT_TRUE(xml.InsertKeyItem(source, "3", "4", "A", "5", "1", "0", "-1"));
    ASSERT_TRUE(xml.InsertKeyItem(source, "3", "5", "B", "8", "1", "0", "/usr/bin/true"));
    ASSERT_TRUE(xml.InsertKeyItem(source, "3", "6", "C", "6", "1", "0", "hello"));
    // A light item of mode 7 in zone 0, so an import is seen bringing its lights along.
    ASSERT_TRUE(xml.InsertLightItem(source, "3", defaultLightRecord(0, 7)));
}

QList<QByteArray> modelKeyCodes(const ProfileStore& store, const QByteArray& profileKey)
{
    const ProfileModel::Profile* profile = store.model().profile(profileKey);
    // A missing profile gives a one-element list that matches no expected list.
    return profile ? profile->keyCodes : QList<QByteArray>{"no profile"};
}

colorInfoData switchedOff()
{
    // Zone 0's mode-2 record with ledOpenOrClose set to 1.
    colorInfoData item = defaultLightRecord(0, 2);
    item.ledOpenOrClose = 1;
    return item;
}

const QList<PageWrite>& pageWrites()
{
    // Built once and kept for the program's run; each entry is a case of the test below.
    static const QList<PageWrite> writes = {
        {"key item",
         [](xmlInterface& xml, const QByteArray& p) {
             // Two key items, so the write must change key 4 and leave key 5.
             insertKey(xml, p, "4", "5", "-1");
             insertKey(xml, p, "5", "5", "-1");
         },
         [](ProfileStore& s) { return s.storeKeyItem("1", {"4", "A", "3", "1", "1", "0"}); },
         [](xmlInterface& xml, const QByteArray& p) {
             // The record-by-record write deletes the key's item and appends a new one.
             ASSERT_TRUE(xml.DeleteKeyItem(p, "1", "4", "A"));
             ASSERT_TRUE(xml.InsertKeyItem(p, "1", "4", "A", "3", "1", "1", "0"));
         },
         [](const ProfileStore& s) {
             EXPECT_EQ(recordText(keyOf(s, 4).operateType), QByteArray("3"));
             EXPECT_EQ(recordText(keyOf(s, 5).operateType), QByteArray("5"));
         }},
        {"macro key with its copy, over a stale one",
         [](xmlInterface& xml, const QByteArray& p) {
             insertKey(xml, p, "4", "5", "-1");
             // A stale one-event copy of macro 7 that the write must replace with four events.
             ASSERT_TRUE(xml.InsertBindMacro(p, "1", macroEvents(1), "7", "Macro7"));
         },
         [](ProfileStore& s) { return s.storeMacroKey("1", {"4", "A", "1", "3", "2", "7"}, "Macro7", macroEvents(4)); },
         [](xmlInterface& xml, const QByteArray& p) {
             ASSERT_TRUE(xml.DeleteBindMacro(p, "1", "7", QByteArray()));
             ASSERT_TRUE(xml.InsertBindMacro(p, "1", macroEvents(4), "7", "Macro7"));
             ASSERT_TRUE(xml.DeleteKeyItem(p, "1", "4", "A"));
             ASSERT_TRUE(xml.InsertKeyItem(p, "1", "4", "A", "1", "3", "2", "7"));
         },
         [](const ProfileStore& s) {
             EXPECT_EQ(recordText(keyOf(s, 4).Value), QByteArray("7"));
             EXPECT_EQ(s.model().boundMacroEvents("1", "7").size(), 4);
         }},
        {"macro key whose macro another key plays",
         [](xmlInterface& xml, const QByteArray& p) {
             // Key 5 plays macro 7 already, so giving key 4 macro 7 leaves the one-event copy as
             // it is.
             insertKey(xml, p, "5", "1", "7");
             ASSERT_TRUE(xml.InsertBindMacro(p, "1", macroEvents(1), "7", "Macro7"));
         },
         [](ProfileStore& s) { return s.storeMacroKey("1", {"4", "A", "1", "1", "1", "7"}, "Macro7", macroEvents(4)); },
         [](xmlInterface& xml, const QByteArray& p) {
             ASSERT_TRUE(xml.DeleteKeyItem(p, "1", "4", "A"));
             ASSERT_TRUE(xml.InsertKeyItem(p, "1", "4", "A", "1", "1", "1", "7"));
         },
         [](const ProfileStore& s) {
             EXPECT_EQ(recordText(keyOf(s, 4).operateType), QByteArray("1"));
             EXPECT_EQ(s.model().boundMacroEvents("1", "7").size(), 1) << "the copy stays as it was";
         }},
        {"default of the last key of a macro",
         [](xmlInterface& xml, const QByteArray& p) {
             insertKey(xml, p, "4", "1", "7");
             insertKey(xml, p, "5", "5", "-1");
             // Copies 8 and 7 are both named "Macro7": clearing the last key of macro 7 may remove
             // copy 7 only.
             ASSERT_TRUE(xml.InsertBindMacro(p, "1", macroEvents(2), "8", "Macro7"));
             ASSERT_TRUE(xml.InsertBindMacro(p, "1", macroEvents(2), "7", "Macro7"));
         },
         [](ProfileStore& s) { return s.clearKeyItem("1", "4"); },
         [](xmlInterface& xml, const QByteArray& p) {
             ASSERT_TRUE(xml.DeleteKeyItem(p, "1", "4", "K"));
             // The reference removes the key's item and then copy 7, the macro no key plays any
             // more.
             ASSERT_TRUE(xml.DeleteBindMacro(p, "1", "7", QByteArray()));
         },
         [](const ProfileStore& s) {
             EXPECT_EQ(xmlReadNumber(keyOf(s, 4).keyCode), -1);
             EXPECT_TRUE(s.model().boundMacroEvents("1", "7").isEmpty());
             EXPECT_EQ(s.model().boundMacroEvents("1", "8").size(), 2) << "a copy by the same name stays";
         }},
        {"default of a key whose macro another key plays",
         [](xmlInterface& xml, const QByteArray& p) {
             insertKey(xml, p, "4", "1", "7");
             // Key 5 plays macro 7 too, so clearing key 4 keeps its copy.
             insertKey(xml, p, "5", "1", "7");
             ASSERT_TRUE(xml.InsertBindMacro(p, "1", macroEvents(2), "7", "Macro7"));
         },
         [](ProfileStore& s) { return s.clearKeyItem("1", "4"); },
         [](xmlInterface& xml, const QByteArray& p) { ASSERT_TRUE(xml.DeleteKeyItem(p, "1", "4", "K")); },
         [](const ProfileStore& s) {
             EXPECT_EQ(xmlReadNumber(keyOf(s, 4).keyCode), -1);
             EXPECT_EQ(s.model().boundMacroEvents("1", "7").size(), 2);
         }},
        {"game-mode switches", [](xmlInterface&, const QByteArray&) {},
         [](ProfileStore& s) { return s.storeGameModeSettings("1", {"1", "0", "1", "0"}); },
         [](xmlInterface& xml, const QByteArray& p) { ASSERT_TRUE(xml.UpDateFunctionSetting(p, "1", "1", "0", "1", "0")); },
         [](const ProfileStore& s) {
             functionSettingInfo info;
             s.model().functionSetting("1", &info);
             EXPECT_EQ(QByteArray(info.feature1) + QByteArray(info.feature2) + QByteArray(info.feature3)
                           + QByteArray(info.feature4),
                       QByteArray("1010"));
         }},
        {"bound copy refreshed",
         [](xmlInterface& xml, const QByteArray& p) {
             insertKey(xml, p, "4", "1", "7");
             ASSERT_TRUE(xml.InsertBindMacro(p, "1", macroEvents(1), "7", "Macro7"));
             // A copy numbered 9 under the name given in the refresh; only copy 7 is rewritten.
             ASSERT_TRUE(xml.InsertBindMacro(p, "1", macroEvents(1), "9", "Seven"));
         },
         [](ProfileStore& s) { return s.refreshBoundMacro("1", "7", "Seven", macroEvents(3)); },
         [](xmlInterface& xml, const QByteArray& p) {
             ASSERT_TRUE(xml.DeleteBindMacro(p, "1", "7", QByteArray()));
             ASSERT_TRUE(xml.InsertBindMacro(p, "1", macroEvents(3), "7", "Seven"));
         },
         [](const ProfileStore& s) {
             EXPECT_EQ(s.model().boundMacroEvents("1", "7").size(), 3);
             EXPECT_EQ(s.model().boundMacroEvents("1", "9").size(), 1);
         }},
        {"light item changed", [](xmlInterface&, const QByteArray&) {},
         [](ProfileStore& s) {
             colorInfoData item = defaultLightRecord(1, 2);
             item.ledSpeed = 4;
             return s.updateLightItem("1", 1, 2, item);
         },
         [](xmlInterface& xml, const QByteArray& p) {
             colorInfoData item = defaultLightRecord(1, 2);
             item.ledSpeed = 4;
             ASSERT_TRUE(xml.UpDateLightItem(p, "1", 1, 2, item));
         },
         [](const ProfileStore& s) { EXPECT_EQ(s.model().lightItem("1", 1, 2).value_or(colorInfoData()).ledSpeed, 4); }},
        {"light item stored where there is none", [](xmlInterface&, const QByteArray&) {},
         [](ProfileStore& s) { return s.storeLightItem("1", 0, 9, defaultLightRecord(0, 9)); },
         [](xmlInterface& xml, const QByteArray& p) { ASSERT_TRUE(xml.InsertLightItem(p, "1", defaultLightRecord(0, 9))); },
         [](const ProfileStore& s) { EXPECT_TRUE(s.model().lightItem("1", 0, 9).has_value()); }},
        {"light item stored over the one there", [](xmlInterface&, const QByteArray&) {},
         [](ProfileStore& s) {
             colorInfoData item = defaultLightRecord(0, 2);
             item.ledBgR = 99;
             return s.storeLightItem("1", 0, 2, item);
         },
         [](xmlInterface& xml, const QByteArray& p) {
             colorInfoData item = defaultLightRecord(0, 2);
             item.ledBgR = 99;
             ASSERT_TRUE(xml.UpDateLightItem(p, "1", 0, 2, item));
         },
         [](const ProfileStore& s) { EXPECT_EQ(s.model().lightItem("1", 0, 2).value_or(colorInfoData()).ledBgR, 99); }},
        {"light item added where there is none", [](xmlInterface&, const QByteArray&) {},
         [](ProfileStore& s) { return s.addLightItem("1", 2, 5, defaultLightRecord(2, 5)); },
         [](xmlInterface& xml, const QByteArray& p) { ASSERT_TRUE(xml.InsertLightItem(p, "1", defaultLightRecord(2, 5))); },
         [](const ProfileStore& s) { EXPECT_TRUE(s.model().lightItem("1", 2, 5).has_value()); }},
        {"custom colour added", [](xmlInterface&, const QByteArray&) {},
         [](ProfileStore& s) { return s.addCustomColor("1", customColorInfo{3, 1, 9, 8, 7, 128}); },
         [](xmlInterface& xml, const QByteArray& p) {
             ASSERT_TRUE(xml.InsertCustomColor(p, "1", customColorInfo{3, 1, 9, 8, 7, 128}));
         },
         [](const ProfileStore& s) { EXPECT_EQ(s.model().customColors("1").size(), 1); }},
        {"custom colour deleted",
         [](xmlInterface& xml, const QByteArray& p) {
             ASSERT_TRUE(xml.InsertCustomColor(p, "1", customColorInfo{3, 1, 9, 8, 7, 128}));
             // Colours 3 and 4, so deleting 3 must leave 4.
             ASSERT_TRUE(xml.InsertCustomColor(p, "1", customColorInfo{4, 1, 1, 2, 3, 128}));
         },
         [](ProfileStore& s) { return s.deleteCustomColor("1", "3"); },
         [](xmlInterface& xml, const QByteArray& p) { ASSERT_TRUE(xml.DeleteCustomColor(p, "1", "3")); },
         [](const ProfileStore& s) {
             ASSERT_EQ(s.model().customColors("1").size(), 1);
             EXPECT_EQ(s.model().customColors("1").first().index, 4);
         }},
        {"custom light renamed", [](xmlInterface&, const QByteArray&) {},
         [](ProfileStore& s) { return s.renameCustomLight("1", "2", QStringLiteral("Grün 光").toUtf8()); },
         [](xmlInterface& xml, const QByteArray& p) {
             // The name goes in as UTF-8, with characters outside ASCII.
             ASSERT_TRUE(xml.UpDateCustomLedName(p, "1", "2", QStringLiteral("Grün 光").toUtf8()));
         },
         [](const ProfileStore& s) {
             const QList<customLedInfo> lights = s.customLights();
             ASSERT_EQ(lights.size(), 5);
             EXPECT_EQ(QString::fromUtf8(lights.at(2).name), QStringLiteral("Grün 光"));
         }},
        {"profile renamed", [](xmlInterface&, const QByteArray&) {},
         [](ProfileStore& s) { return s.renameProfile("1", QStringLiteral("Mine 名"), QStringLiteral("/usr/bin/app")); },
         [](xmlInterface& xml, const QByteArray& p) {
             ASSERT_TRUE(xml.UpDateProFileInfo(p, "1", QStringLiteral("Mine 名").toUtf8(), "/usr/bin/app", ""));
         },
         [](const ProfileStore& s) {
             EXPECT_EQ(s.profileName("1"), QStringLiteral("Mine 名"));
             EXPECT_EQ(recordText(s.profileInfo("1").proFileAppName), QByteArray("/usr/bin/app"));
         }},
        {"profile deleted",
         [](xmlInterface& xml, const QByteArray& p) { ASSERT_TRUE(xml.InsertProFileNode(p, "2", "Two", "", "")); },
         [](ProfileStore& s) { return s.deleteProfile("1") == ProfileStore::Outcome::Done; },
         [](xmlInterface& xml, const QByteArray& p) { ASSERT_TRUE(xml.DeleteNode(p, "1")); },
         [](const ProfileStore& s) {
             EXPECT_EQ(s.profiles().size(), 1u);
             EXPECT_EQ(s.model().profile("1"), nullptr);
         }},
        {"profile imported with its launch keys",
         [](xmlInterface& xml, const QByteArray&) { writeImportSource(xml); },
         [](ProfileStore& s) { return s.importProfile(QFile::decodeName(importSource()), true); },
         [](xmlInterface& xml, const QByteArray& p) { ASSERT_TRUE(xml.ImportProFileNode(p, importSource(), "3")); },
         [](const ProfileStore& s) {
             // With only profile 1 in the file, the import keeps the source's number 3.
             EXPECT_EQ(s.profileName("3"), QStringLiteral("Cool"));
             EXPECT_EQ(modelKeyCodes(s, "3"), (QList<QByteArray>{"4", "5", "6"}));
             EXPECT_TRUE(s.lightItem("3", 0, 7).has_value());
         }},
        {"profile imported without its launch keys, after the greatest index",
         [](xmlInterface& xml, const QByteArray& p) {
             writeImportSource(xml);
             // With profile 4 present, the import lands at 5, not at the free 3.
             ASSERT_TRUE(xml.InsertProFileNode(p, "4", "Four", "", ""));
         },
         [](ProfileStore& s) { return s.importProfile(QFile::decodeName(importSource()), false); },
         [](xmlInterface& xml, const QByteArray& p) {
             ASSERT_TRUE(xml.ImportProFileNode(p, importSource(), "3", xmlInterface::LaunchKeys::Leave));
         },
         [](const ProfileStore& s) {
             EXPECT_EQ(s.profileName("5"), QStringLiteral("Cool"));
             // Without launch keys, key 5's launch is left out and keys 4 and 6 come in.
             EXPECT_EQ(modelKeyCodes(s, "5"), (QList<QByteArray>{"4", "6"}));
             EXPECT_EQ(s.model().profile("3"), nullptr);
         }},
        {"keyboard light switched", [](xmlInterface&, const QByteArray&) {},
         [](ProfileStore& s) { return s.updateKeyboardLight(2, switchedOff()); },
         [](xmlInterface& xml, const QByteArray& p) { ASSERT_TRUE(xml.UpDateLightItem(p, "1", 0, 2, switchedOff())); },
         [](const ProfileStore& s) {
             EXPECT_EQ(s.lightItem("1", 0, 2).value_or(colorInfoData()).ledOpenOrClose, 1);
         }},
        {"custom light put in use", [](xmlInterface&, const QByteArray&) {},
         [](ProfileStore& s) { return s.setCustomLightUsing("2", true, 0); },
         [](xmlInterface& xml, const QByteArray& p) { ASSERT_TRUE(xml.UpDateCustomLedUsing(p, "1", "2", "Using", 0)); },
         [](const ProfileStore& s) {
             const QList<customLedInfo> lights = s.customLights();
             ASSERT_EQ(lights.size(), 5);
             EXPECT_EQ(QByteArray(lights.at(2).isUsing), QByteArray("Using"));
             EXPECT_EQ(lights.at(2).usingFlagIndex, 0);
         }},
        {"custom light taken out of use", [](xmlInterface&, const QByteArray&) {},
         [](ProfileStore& s) { return s.setCustomLightUsing("0", false, -1); },
         [](xmlInterface& xml, const QByteArray& p) {
             ASSERT_TRUE(xml.UpDateCustomLedUsing(p, "1", "0", "UnUsing", -1));
         },
         [](const ProfileStore& s) {
             EXPECT_EQ(QByteArray(s.customLights().at(0).isUsing), QByteArray("UnUsing"));
             EXPECT_EQ(s.usingCustomLight(), 1);
         }},
    };
    return writes;
}

TEST_F(ProfileStoreTest, PageWritesAreOneSaveOfWhatTheRecordByRecordWritesDid)
{
    const QByteArray reference = path() + ".reference";
    for (const PageWrite& write : pageWrites()) {
        SCOPED_TRACE(write.name);
        // Each case starts from a freshly made profile file.
        QFile::remove(QFile::decodeName(path()));
        ASSERT_TRUE(store.createProfileFile(108));
        write.prepare(xml, path());
        QFile::remove(QFile::decodeName(reference));
        // The reference starts as a byte copy of the prepared file.
        ASSERT_TRUE(QFile::copy(QFile::decodeName(path()), QFile::decodeName(reference)));
        const QByteArray before = fileBytes(path());

        // Refused, the file stays byte for byte and the model as it was.
        {
            RefusedStore refused;
            EXPECT_FALSE(write.run(store));
        }
        // Refused, the file stays byte for byte.
        EXPECT_EQ(fileBytes(path()), before);
        // Reads the file again, so the model matches the file after the refused write.
        store.refreshModel();
        // Custom lights are read when first asked for; reading them here keeps that read out of
        // the count below.
        store.customLights();

        const unsigned long long saves = xmlSaveCount();
        ASSERT_TRUE(write.run(store));
        // The store's write is exactly one save of the file.
        EXPECT_EQ(xmlSaveCount() - saves, 1u);
        // The model holds the change without reading the file again.
        const unsigned long long opens = xmlOpenCount();
        write.check(store);
        store.customLights();
        // The write changed the model in place: neither the check nor the custom lights read the
        // file.
        EXPECT_EQ(xmlOpenCount(), opens);

        write.recordByRecord(xml, reference);
        // The one save produces the same bytes as the record-by-record sequence.
        EXPECT_EQ(fileBytes(path()), fileBytes(reference));
        // And is what a read of the file finds.
        store.refreshModel();
        write.check(store);
    }
}

// A write the profile cannot take is refused before the file is touched.
TEST_F(ProfileStoreTest, PageWritesToAProfileWithoutThePartFailAndWriteNothing)
{
    // Removes an element of profile 1 directly with TinyXML, leaving a file the store has not
    // written.
    const auto without = [this](const char* element) {
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile(path().constData()));
        // The first config element under the root is profile 1.
        TiXmlElement* config = doc.RootElement()->FirstChildElement("config");
        config->RemoveChild(config->FirstChildElement(element));
        ASSERT_TRUE(doc.SaveFile(path().constData()));
    };
    ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "A", "5", "1", "1", "-1"));
    struct Case {
        const char* element;
        std::function<bool()> run;
    };
    // Each write needs the element its case removes.
    const Case cases[] = {
        {"macro", [this] { return store.storeKeyItem("1", {"4", "A", "3", "1", "1", "0"}); }},
        {"bindMacro", [this] { return store.storeMacroKey("1", {"4", "A", "1", "1", "1", "7"}, "Macro7", {}); }},
        {"function", [this] { return store.storeGameModeSettings("1", {"0", "0", "0", "0"}); }},
        {"light0", [this] { return store.storeLightItem("1", 0, 9, defaultLightRecord(0, 9)); }},
        {"customColor", [this] { return store.addCustomColor("1", customColorInfo{}); }},
        {"customLight", [this] { return store.renameCustomLight("1", "0", "New"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        QFile::remove(QFile::decodeName(path()));
        ASSERT_TRUE(store.createProfileFile(108));
        ASSERT_TRUE(xml.InsertKeyItem(path(), "1", "4", "A", "5", "1", "1", "-1"));
        // The element is removed from profile 1 after the key item is inserted.
        without(c.element);
        const QByteArray before = fileBytes(path());
        const unsigned long long saves = xmlSaveCount();
        EXPECT_FALSE(c.run());
        // The refusal comes before any save.
        EXPECT_EQ(xmlSaveCount(), saves);
        EXPECT_EQ(fileBytes(path()), before);
    }
    // Another profile's key is not written in a profile that is not there.
    EXPECT_FALSE(store.clearKeyItem("99", "4"));
    EXPECT_FALSE(store.storeKeyItem("99", {"4", "A", "3", "1", "1", "0"}));
}

// A refresh of a macro no key plays writes nothing and is no failure.
TEST_F(ProfileStoreTest, RefreshOfAMacroNoKeyPlaysWritesNothing)
{
    // Key 4 has operate type 5 with value 7, not a macro key, so no key plays macro 7.
    insertKey(xml, path(), "4", "5", "7");
    const QByteArray before = fileBytes(path());
    const unsigned long long saves = xmlSaveCount();
    // Nothing to refresh counts as success.
    EXPECT_TRUE(store.refreshBoundMacro("1", "7", "Macro7", macroEvents(2)));
    EXPECT_EQ(xmlSaveCount(), saves);
    EXPECT_EQ(fileBytes(path()), before);
}

} // namespace

namespace {

// A file the store makes is what the model holds: the first read after it
// opens nothing.
TEST_F(ProfileStoreTest, AFileTheStoreMakesNeedsNoRead)
{
    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"create", [this] { return store.createProfileFile(108); }},
        {"add without a file",
         [this] {
             // Add with 61 keys where no file exists makes the file.
             int added = 0;
             return store.addProfile(61, &added) == ProfileStore::Outcome::Created;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::remove(QFile::decodeName(path())));
        ASSERT_TRUE(c.make());
        // The file the store just made is what the model holds, so the reads below open nothing.
        const unsigned long long opens = xmlOpenCount();
        EXPECT_EQ(store.profileName("1"), QStringLiteral("Profile1"));
        EXPECT_EQ(store.customLights().size(), 5);
        EXPECT_EQ(xmlOpenCount(), opens);
    }
}

// What the profile does not hold is not changed, and that is no failure.
TEST_F(ProfileStoreTest, WritesThatFindNothingToChangeSucceedWithoutASave)
{
    ASSERT_TRUE(xml.InsertProFileNode(path(), "2", "Two", "", ""));
    const QByteArray before = fileBytes(path());
    const unsigned long long saves = xmlSaveCount();
    // Deleting a profile that is not there counts as done and saves nothing.
    EXPECT_EQ(store.deleteProfile("9"), ProfileStore::Outcome::Done);
    // The current profile has no light item of mode 9, so nothing is updated.
    EXPECT_TRUE(store.updateKeyboardLight(9, defaultLightRecord(0, 9)));
    // Custom light "9" does not exist: success without a save.
    EXPECT_TRUE(store.setCustomLightUsing("9", true, 0));
    EXPECT_EQ(xmlSaveCount(), saves);
    EXPECT_EQ(fileBytes(path()), before);
    // Without the profile itself, each fails.
    session.setProfileIndex(9);
    // With the current index on profile 9, which is absent, each of these writes fails.
    EXPECT_FALSE(store.updateKeyboardLight(2, defaultLightRecord(0, 2)));
    EXPECT_FALSE(store.setCustomLightUsing("0", true, 0));
    EXPECT_FALSE(store.renameProfile("9", QStringLiteral("Nine"), QString()));
    EXPECT_EQ(fileBytes(path()), before);
}

// The one rule for which of the editor's edits are kept: an edit of a mode
// the profile holds an item of replaces it; one of a mode it holds none of is
// taken without a save (only OK adds the item).
TEST_F(ProfileStoreTest, AnEditIsKeptOnlyWhereTheProfileHoldsTheModesItem)
{
    session.setProfileIndex(1);
    // An Aurora edit for zone 0 with brightness 1.
    colorInfoData edit = defaultLightRecord(0, LedAurora);
    edit.ledKeyboardOrSide = 0;
    edit.ledBrightness = 1;
    // The profile holds no Aurora item for zone 0.
    ASSERT_FALSE(store.currentLight(0, LedAurora));
    const QByteArray before = fileBytes(path());
    const unsigned long long saves = xmlSaveCount();
    // The edit is taken without a save, and no item appears.
    EXPECT_TRUE(store.keepEditedLight(edit));
    EXPECT_EQ(xmlSaveCount(), saves);
    EXPECT_EQ(fileBytes(path()), before);
    EXPECT_FALSE(store.currentLight(0, LedAurora));

    // Once the mode's item exists, the edit replaces it.
    ASSERT_TRUE(store.addLightMode(0, LedAurora));
    EXPECT_TRUE(store.keepEditedLight(edit));
    ASSERT_TRUE(store.currentLight(0, LedAurora));
    // The kept item carries the edited brightness.
    EXPECT_EQ(store.currentLight(0, LedAurora)->ledBrightness, 1);
}

} // namespace

namespace {

// No write may take the profile file past the size the store reads back: the
// file would be there and never load again.
TEST_F(ProfileStoreTest, WritesPastTheReadCapAreRefused)
{
    // 4 MiB, 4,194,304 bytes: the largest profile file the store reads back, as this test takes
    // it.
    constexpr qint64 kReadCap = 4 * 1024 * 1024;
    // The room left below the cap: the file is brought to 4,194,240 bytes.
    constexpr qint64 kRoom = 64;
    // The import source is written first, so the import below has a profile to bring in.
    writeImportSource(xml);
    // An empty name gives the file's size without a name, the base the padding is added to.
    ASSERT_TRUE(store.renameProfile("1", QString(), QString()));
    const qint64 base = QFileInfo(QFile::decodeName(path())).size();
    // Padding of the cap less the room less the base: with a base of 3,000 bytes, 4,191,240 'n's,
    // each one byte in UTF-8.
    const QString padding(int(kReadCap - kRoom - base), QLatin1Char('n'));
    ASSERT_TRUE(store.renameProfile("1", padding, QString()));
    // The padded name brings the file to exactly 64 bytes below the cap.
    ASSERT_EQ(QFileInfo(QFile::decodeName(path())).size(), kReadCap - kRoom);
    const QByteArray before = fileBytes(path());

    // The import would add more than 64 bytes, so it would take the file past the cap.
    EXPECT_FALSE(store.importProfile(QFile::decodeName(importSource())));
    // A name 65 characters longer would take the file one byte past the cap.
    EXPECT_FALSE(store.renameProfile("1", padding + QString(kRoom + 1, QLatin1Char('n')), QString()));
    EXPECT_EQ(fileBytes(path()), before);
    // The refused import added no profile.
    EXPECT_EQ(store.profiles().size(), 1u);
}

} // namespace
