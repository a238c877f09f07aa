// The profile model against the store's own readers: on a file with every
// kind of repetition and gap a hand-edited or damaged file may have, each
// answer of the model is what the matching reader gives.

#include "storeFixture.h"

#include "profileModel.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Six thousand bytes: a Value much longer than the record's other texts, which both readers must
// handle alike.
QByteArray longValue()
{
    return QByteArray(6000, 'v');
}

// The fixture holds a macro outside any config, a repeated profile index, a config without an
// index, an index of fourteen digits, custom light indexes with leading zeros and a repeated one,
// several light items for the same zone and type, a ledType written "+7", and key items with a
// code of "04", with no code, with a repeated code or with no operateType.
QByteArray fixtureText()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n"
           "<macro index=\"9\" name=\"not a profile\" />\n"
           "<config index=\"1\" name=\"First\" proFileAppName=\"app\" proFileAppIco=\"ico\">\n"
           "  <light0>\n"
           "    <item ledKeyboardOrSide=\"0\" ledBrightness=\"3\" />\n"
           "    <item ledKeyboardOrSide=\"0\" ledType=\"2\" ledBrightness=\"4\" ledModeR=\"255\" />\n"
           "    <item ledKeyboardOrSide=\"0\" ledType=\"2\" ledBrightness=\"9\" />\n"
           "    <item ledType=\"+7\" ledSpeed=\"1\" />\n"
           "  </light0>\n"
           "  <light1><item ledKeyboardOrSide=\"1\" ledType=\"2\" ledBrightness=\"1\" /></light1>\n"
           "  <light2 />\n"
           "  <customColor><item index=\"1\" colorR=\"10\" /><item index=\"2\" colorG=\"x\" /></customColor>\n"
           "  <customLight>\n"
           "    <customLed index=\"0\" name=\"A\" isUsing=\"Using\" usingFlagIndex=\"5\">"
           "<item keyCode=\"4\" codeName=\"A\" indexX=\"1\" colorR=\"255\" /></customLed>\n"
           "    <customLed index=\"00001\" name=\"B\" isUsing=\"UnUsing\" />\n"
           "    <customLed index=\"0002\" name=\"C\" isUsing=\"Using\" usingFlagIndex=\"1\"><item keyCode=\"5\" /></customLed>\n"
           "    <customLed index=\"0\" name=\"again\"><item keyCode=\"6\" /></customLed>\n"
           "  </customLight>\n"
           "  <ribbon />\n"
           "  <macro>\n"
           "    <item keyCode=\"4\" keyChar=\"A\" operateType=\"1\" repeatNum=\"0\" mode=\"1\" Value=\"3\" />\n"
           "    <item keyCode=\"04\" keyChar=\"B\" operateType=\"5\" />\n"
           "    <item keyChar=\"no code\" operateType=\"5\" />\n"
           "    <item keyCode=\"4\" operateType=\"5\" Value=\"later\" />\n"
           "    <item keyCode=\"30\" operateType=\"6\" Value=\"" + longValue() + "\" />\n"
           "    <item keyCode=\"31\" />\n"
           "  </macro>\n"
           "  <dpi />\n"
           "  <function><Other feature1=\"1\" feature3=\"1\" /><Setting feature1=\"0\" feature2=\"0\" /></function>\n"
           "  <bindMacro><macro index=\"3\" name=\"Macro3\"><item mark=\"m\" delay=\"10\" type=\"key\" keyCode=\"4\" "
           "codeName=\"A\" operateExplain=\"down\" /></macro></bindMacro>\n"
           "</config>\n"
           "<config index=\"2\" name=\"Second\"><macro /><function /></config>\n"
           "<config index=\"1\" name=\"Duplicate\"><macro><item keyCode=\"9\" operateType=\"5\" /></macro></config>\n"
           "<config name=\"no index\" />\n"
           "<config index=\"12345678901234\" name=\"Long\"><macro><item keyCode=\"7\" operateType=\"5\" /></macro>"
           "<function><Setting feature4=\"1\" /></function></config>\n"
           "</Parameters>\n";
}

// Records are compared as lists of their texts, so a failing comparison prints every field.
QByteArrayList fields(const customKeyInfo& i)
{
    return {recordText(i.keyCode), recordText(i.keyChar), recordText(i.operateType), recordText(i.repeatNum),
            recordText(i.mode), recordText(i.Value)};
}

QByteArrayList fields(const functionSettingInfo& i)
{
    return {recordText(i.feature1), recordText(i.feature2), recordText(i.feature3), recordText(i.feature4)};
}

QByteArrayList fields(const proFileInfo& i)
{
    return {recordText(i.index), recordText(i.name), recordText(i.proFileAppName), recordText(i.proFileAppIco)};
}

QByteArrayList fields(const customLedInfo& i)
{
    // The slot number is held as an int, so it is compared as its decimal text.
    return {recordText(i.index), recordText(i.name), recordText(i.isUsing), QByteArray::number(i.usingFlagIndex)};
}

QByteArrayList fields(const customColorInfo& i)
{
    return {QByteArray::number(i.index), QByteArray::number(i.actionStatus), QByteArray::number(i.colorR),
            QByteArray::number(i.colorG), QByteArray::number(i.colorB), QByteArray::number(i.transparentNum)};
}

QByteArrayList fields(const colorInfoData& i)
{
    // All fourteen int fields of a light, in a fixed order.
    const int values[] = {i.ledKeyboardOrSide, i.ledType, i.ledBrightness, i.ledSpeed, i.ledModeR, i.ledModeG,
                          i.ledModeB, i.ledBgR, i.ledBgG, i.ledBgB, i.ledDirection, i.ledModeType,
                          i.ledOpenOrClose, i.ledUpdate};
    QByteArrayList out;
    for (int v : values)
        out << QByteArray::number(v);
    return out;
}

QByteArrayList fields(const macroEventInfo& i)
{
    return {recordText(i.mark), recordText(i.delay), recordText(i.type), recordText(i.keyCode),
            recordText(i.codeName), recordText(i.operateExplain)};
}

template <typename Record>
QList<QByteArrayList> allFields(const QList<Record>& records)
{
    QList<QByteArrayList> out;
    for (const Record& r : records)
        out << fields(r);
    return out;
}

class ProfileModelTest : public StoreTest
{
protected:
    void SetUp() override
    {
        file = writeFile("profile.xml", fixtureText());
        // Loaded once per test. The assert stops a test whose model did not load before it
        // compares anything.
        model = ProfileModel::load(file);
        ASSERT_TRUE(model.loaded());
    }
    QByteArray file;
    ProfileModel model;
};

// Besides the profiles' own indexes, these keys include "01" next to "1", the index 3 of a bound
// macro rather than a profile, and an empty key.
const QByteArray kProfileKeys[] = {"1", "2", "01", "3", "12345678901234", ""};

TEST_F(ProfileModelTest, ProfilesAndKeyItemsReadAsTheStoreReadsThem)
{
    EXPECT_EQ(store.SelectAllNodes(file), model.nodes());
    for (const QByteArray& key : kProfileKeys) {
        SCOPED_TRACE(key.toStdString());
        proFileInfo stored;
        store.SelectProFileInfo(file, key, &stored);
        const ProfileModel::Profile* profile = model.profile(key);
        // Where the model has no profile for the key, the reader's answer is compared with an
        // empty record.
        EXPECT_EQ(fields(stored), fields(profile ? profile->info : proFileInfo()));

        QList<QByteArray> codes;
        QList<customKeyInfo> records;
        store.SelectAllKeyItems(file, key, codes, records);
        EXPECT_EQ(codes, profile ? profile->keyCodes : QList<QByteArray>());
        EXPECT_EQ(allFields(records), allFields(profile ? profile->keyRecords : QList<customKeyInfo>()));

        // "04" and "4" are different texts, the empty code matches an item with no keyCode, and 9
        // and 7 belong only to other profiles.
        for (const QByteArray& code : QByteArrayList{"4", "04", "30", "31", "9", "7", "5", ""}) {
            customKeyInfo fromStore;
            // Both records start filled with "F", so a reader that leaves fields unwritten must
            // leave the same ones as the model.
            for (char* f : {fromStore.keyCode, fromStore.keyChar, fromStore.operateType, fromStore.repeatNum,
                            fromStore.mode, fromStore.Value})
                storeCopyText(f, 8, "F", 1);
            customKeyInfo fromModel = fromStore;
            store.SelectKeyItem(file, key, code, &fromStore);
            model.keyItem(key, code, &fromModel);
            EXPECT_EQ(fields(fromStore), fields(fromModel)) << code.toStdString();
        }

        functionSettingInfo settingsStored;
        for (char* f : {settingsStored.feature1, settingsStored.feature2, settingsStored.feature3,
                        settingsStored.feature4})
            storeCopyText(f, sizeof settingsStored.feature1, "p", 1);
        functionSettingInfo settingsModel = settingsStored;
        store.SelectFunctionSetting(file, key, &settingsStored);
        model.functionSetting(key, &settingsModel);
        EXPECT_EQ(fields(settingsStored), fields(settingsModel));

        QList<macroEventInfo> bound;
        store.SelectBindMacroItems(file, key, "3", bound);
        EXPECT_EQ(allFields(bound), allFields(model.boundMacroEvents(key, "3")));
    }
}

TEST_F(ProfileModelTest, LightsAndCustomLightsReadAsTheStoreReadsThem)
{
    for (const QByteArray& key : kProfileKeys) {
        SCOPED_TRACE(key.toStdString());
        // Zones -1 and 3 lie outside the fixture's lights, and ledType 7 is stored only as "+7".
        // Finding something and finding nothing must agree for every pair.
        for (int zone : {-1, 0, 1, 2, 3}) {
            for (int ledType : {0, 2, 7}) {
                colorInfoData stored;
                const bool found = store.SelectLightItem(file, key, zone, ledType, &stored);
                const std::optional<colorInfoData> fromModel = model.lightItem(key, zone, ledType);
                ASSERT_EQ(found, fromModel.has_value()) << zone << " " << ledType;
                if (found) {
                    EXPECT_EQ(fields(stored), fields(*fromModel)) << zone << " " << ledType;
                }
            }
        }
        EXPECT_EQ(store.SelectUsingCustomLedIndex(file, key), model.usingCustomLight(key));
        QList<customLedInfo> lights;
        store.SelectAllCustomLeds(file, key, lights);
        EXPECT_EQ(allFields(lights), allFields(model.customLights(key)));
        for (const QByteArray& light : QByteArrayList{"0", "00001", "1", "0002", "2"}) {
            QList<customLedItemInfo> items;
            store.SelectCustomLedItems(file, key, light, items);
            // The reader's items are turned into the model's grid type so the two can be compared
            // cell by cell.
            EXPECT_TRUE(ProfileModel::customLightGridOf(items) == model.customLightGrid(key, light))
                << light.toStdString();
        }
        QList<customColorInfo> colors;
        store.SelectAllCustomColors(file, key, colors);
        EXPECT_EQ(allFields(colors), allFields(model.customColors(key)));
    }
}

// Whether a custom light is in use is read once, from its text, into the
// typed light; only "Using" is, written in any other way it is not.
TEST_F(ProfileModelTest, CustomLightsAreTypedInUseAndSlot)
{
    const QList<ProfileModel::CustomLight> lights = model.customLightEntries("1");
    struct Expected {
        const char* name;
        bool inUse;
        int slot;
    };
    // B says UnUsing and "again" says nothing, so neither is in use, and each has slot 0.
    const Expected expected[] = {{"A", true, 5}, {"B", false, 0}, {"C", true, 1}, {"again", false, 0}};
    ASSERT_EQ(lights.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(recordText(lights[i].info.name), QByteArray(expected[i].name));
        EXPECT_EQ(lights[i].inUse, expected[i].inUse);
        EXPECT_EQ(lights[i].slot, expected[i].slot);
    }

    // A lowercase "using" and "Using " with a trailing space are both not in use.
    const QByteArray other = writeFile("cases.xml",
        "<Parameters><config index=\"1\"><customLight>"
        "<customLed index=\"0\" isUsing=\"using\" usingFlagIndex=\"0\" />"
        "<customLed index=\"1\" isUsing=\"Using \" usingFlagIndex=\"1\" />"
        "</customLight></config></Parameters>");
    for (const ProfileModel::CustomLight& light : ProfileModel::load(other).customLightEntries("1"))
        EXPECT_FALSE(light.inUse) << recordText(light.info.isUsing).constData();
}

// A custom light's keys are read once onto the keyboard's grid: each on its
// cell with its colour, whatever the file's texts were.
TEST_F(ProfileModelTest, CustomLightKeysAreTypedOnTheGrid)
{
    const QByteArray other = writeFile("grid.xml",
        "<Parameters><config index=\"1\"><customLight><customLed index=\"3\">"
        "<item keyCode=\"20\" codeName=\"Q\" indexX=\"2\" indexY=\"1\" colorR=\"255\" colorG=\"8\" />"
        "<item indexX=\"5\" indexY=\"21\" colorB=\"7\" />"
        "<item indexX=\"6\" indexY=\"0\" colorR=\"9\" />"
        "<item indexX=\"0\" indexY=\"22\" colorR=\"9\" />"
        "<item indexX=\"-1\" indexY=\"3\" colorR=\"9\" />"
        "<item indexX=\"1\" indexY=\"1\" colorR=\"256\" colorG=\"5\" />"
        "<item indexX=\"1\" indexY=\"2\" colorB=\"-1\" colorG=\"5\" />"
        "<item indexX=\"0\" indexY=\"0\" colorG=\"1\" />"
        "<item indexX=\"0\" indexY=\"0\" colorG=\"2\" />"
        "</customLed></customLight></config></Parameters>");
    const ProfileModel read = ProfileModel::load(other);
    const ProfileModel::CustomLightGrid grid = read.customLightGrid("1", "3");
    struct Cell {
        const char* what;
        int row;
        int column;
        std::array<int, 3> colour;
    };
    // indexX gives the row and indexY the column, so the cell at row 5 and column 21 is the last
    // one. A colour with any part outside 0 to 255 is left with no colour at all, even when
    // another part is valid, and the later of two items for the same cell wins.
    const Cell painted[] = {
        {"on the grid", 2, 1, {255, 8, 0}},
        {"the last cell", 5, 21, {0, 0, 7}},
        {"a part above 255: no colour", 1, 1, {0, 0, 0}},
        {"a part below 0: no colour", 1, 2, {0, 0, 0}},
        {"a cell's later item", 0, 0, {0, 2, 0}},
    };
    int cells = 0;
    // Five painted cells: the items at row 6, at column 22 and at row -1 are dropped.
    for (const auto& row : grid)
        cells += int(std::count_if(row.begin(), row.end(), [](const auto& cell) { return cell.painted; }));
    // The items below, past or above the grid are not on it.
    EXPECT_EQ(cells, int(std::size(painted)));
    for (const Cell& c : painted) {
        SCOPED_TRACE(c.what);
        const ProfileModel::CustomLightCell& cell = grid[size_t(c.row)][size_t(c.column)];
        EXPECT_TRUE(cell.painted);
        EXPECT_EQ((std::array<int, 3>{cell.red, cell.green, cell.blue}), c.colour);
    }
    ASSERT_EQ(read.customLightEntries("1").size(), 1);
    // The grid kept in the light's entry is the same one customLightGrid answers.
    EXPECT_TRUE(read.customLightEntries("1").first().grid == grid);
    // A custom light that is not in the file gives an empty grid.
    EXPECT_TRUE(read.customLightGrid("1", "4") == ProfileModel::CustomLightGrid{});
}

// The key table takes, for each key the profile lists, the first item whose
// keyCode is the key's number in plain decimal, and lists each key once.
TEST_F(ProfileModelTest, TheKeyTableListsEachKeyOnceWithItsPlainItem)
{
    const ProfileModel::Profile* profile = model.profile("1");
    ASSERT_NE(nullptr, profile);
    QList<QByteArrayList> table;
    for (const ProfileModel::TableKey& key : profile->table)
        table << QByteArrayList{QByteArray::number(key.usage),
                                key.record < 0 ? QByteArray("none") : fields(profile->keyRecords.at(key.record)).at(2)};
    // "04" is not plain decimal and the item without a code is skipped, so key 4 takes its first
    // item with operateType 1 and appears once. Key 31's item has no operateType and reads -1.
    EXPECT_EQ((QList<QByteArrayList>{{"4", "1"}, {"30", "6"}, {"31", "-1"}}), table);
    // The repeat count the player cannot honour is read as the nearest it can.
    EXPECT_EQ(QByteArray("1"), recordText(profile->keyRecords.at(profile->table.front().record).repeatNum));
}

// Read without its custom lights, the model answers everything else alike.
TEST_F(ProfileModelTest, WithoutCustomLightsOnlyTheCustomLightsAreLeftOut)
{
    // The same file, read with the custom lights left out.
    const ProfileModel part = ProfileModel::load(file, ProfileModel::Parts::WithoutCustomLights);
    EXPECT_FALSE(part.hasCustomLights());
    EXPECT_EQ(model.nodes(), part.nodes());
    const ProfileModel::Profile* whole = model.profile("1");
    const ProfileModel::Profile* partial = part.profile("1");
    ASSERT_NE(nullptr, partial);
    EXPECT_EQ(whole->keyCodes, partial->keyCodes);
    EXPECT_EQ(allFields(whole->keyRecords), allFields(partial->keyRecords));
    EXPECT_EQ(allFields(model.customColors("1")), allFields(part.customColors("1")));
    // The second light item for zone 0 and type 2 must match in both models.
    EXPECT_EQ(fields(*model.lightItem("1", 0, 2)), fields(*part.lightItem("1", 0, 2)));
    functionSettingInfo a, b;
    model.functionSetting("1", &a);
    part.functionSetting("1", &b);
    EXPECT_EQ(fields(a), fields(b));
    EXPECT_EQ(allFields(model.boundMacroEvents("1", "3")), allFields(part.boundMacroEvents("1", "3")));
    EXPECT_TRUE(part.customLights("1").isEmpty());
}

TEST_F(ProfileModelTest, AFileThatCannotBeReadHoldsNoProfileAndSaysWhy)
{
    // A missing file and an unparsable file each report their own status and hold no profile.
    const ProfileModel missing = ProfileModel::load(path("none.xml"));
    EXPECT_EQ(xmlFileStatus::Missing, missing.read().status);
    EXPECT_EQ(nullptr, missing.profile("1"));
    const ProfileModel broken = ProfileModel::load(writeFile("broken.xml", "<Parameters><config index=\"1\">"));
    EXPECT_EQ(xmlFileStatus::Unparsable, broken.read().status);
    EXPECT_TRUE(broken.nodes().empty());
    EXPECT_FALSE(broken.lightItem("1", 0, 2).has_value());
}

} // namespace
