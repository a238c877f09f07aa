// Light items, custom colours, custom lights, and the built-in files: the
// default custom lights and the device list.

#include "storeFixture.h"

#include <QTemporaryDir>

namespace {

colorInfoData lightRecord(int zone, int ledType, int brightness)
{
    // Sets only the fields the tests look at. ledSpeed and ledModeR are nonzero, so a later select
    // shows whether the stored values or the caller's own values came back.
    colorInfoData d;
    d.ledKeyboardOrSide = zone;
    d.ledType = ledType;
    d.ledBrightness = brightness;
    d.ledSpeed = 3;
    d.ledModeR = 255;
    d.ledModeType = 1;
    return d;
}

customLedItemInfo ledItem(const char* keyCode, const char* codeName, int x, int y)
{
    customLedItemInfo item;
    copyRecordText(item.keyCode, keyCode);
    copyRecordText(item.codeName, codeName);
    item.indexX = x;
    item.indexY = y;
    // colorB and transparentNum are nonzero so that they show up with their values in the written
    // XML.
    item.colorB = 255;
    item.transparentNum = 128;
    return item;
}

// The five presets of a new profile, as the device page writes them.
void addDefaultPresets(xmlInterface& store, const QByteArray& p)
{
    // Presets 0 and 1 are marked "Using" with using-flag indexes 0 and 1. Presets 2 to 4 are
    // "UnUsing" with -1 and are named by position plus one, for example "Custom 3" for index 2.
    ASSERT_TRUE(store.InsertCustomLed(p, "1", "0", "Alphabets", "Using", 0));
    ASSERT_TRUE(store.InsertCustomLed(p, "1", "1", "WASD+Arrows", "Using", 1));
    for (int i = 2; i <= 4; ++i)
        ASSERT_TRUE(store.InsertCustomLed(p, "1", QByteArray::number(i), "Custom " + QByteArray::number(i + 1), "UnUsing", -1));
}

} // namespace

TEST_F(StoreTest, LightItemsAreMatchedByTheNumericValueOfTheirType)
{
    // The type is written as "02", so a lookup for type 2 can only succeed if types are matched by
    // numeric value rather than by text.
    const QByteArray p = writeFile("p.xml", "<Parameters><config index=\"1\"><light0>"
                                            "<item ledKeyboardOrSide=\"0\" ledType=\"02\" ledBrightness=\"4\"/>"
                                            "</light0><light1/><light2/></config></Parameters>");
    EXPECT_TRUE(store.IsLightItemExist(p, "1", 0, 2));
    // Zone 1 has a light element but no item in it. Zone 3 has no light element at all.
    EXPECT_FALSE(store.IsLightItemExist(p, "1", 1, 2));
    EXPECT_FALSE(store.IsLightItemExist(p, "1", 3, 2));

    colorInfoData d;
    // The file's item has no ledSpeed attribute, so this preset value must survive the select.
    d.ledSpeed = 9; // absent attribute: the caller's value stays
    ASSERT_TRUE(store.SelectLightItem(p, "1", 0, 2, &d));
    EXPECT_EQ(d.ledType, 2);
    EXPECT_EQ(d.ledBrightness, 4);
    EXPECT_EQ(d.ledSpeed, 9);

    ASSERT_TRUE(store.UpDateLightItem(p, "1", 0, 2, lightRecord(0, 2, 1)));
    ASSERT_TRUE(store.SelectLightItem(p, "1", 0, 2, &d));
    EXPECT_EQ(d.ledBrightness, 1);
    // Updating with an unchanged type rewrites the one item in place rather than adding a second.
    EXPECT_EQ(childNames(p, "config/light0"), QStringList({"item"}));
}

TEST_F(StoreTest, InsertLightItemGoesByTheRecordsZone)
{
    const QByteArray p = newProfileFile();
    // ledKeyboardOrSide picks the target light element: zone 1 writes into light1.
    ASSERT_TRUE(store.InsertLightItem(p, "1", lightRecord(1, 5, 2)));
    ASSERT_TRUE(store.InsertLightItem(p, "1", lightRecord(7, 5, 2))); // no such zone: nothing added
    EXPECT_EQ(childNames(p, "config/light1"), QStringList({"item"}));
    EXPECT_TRUE(childNames(p, "config/light0").isEmpty());
    // Every field is written in a fixed order, and fields the record leaves at 0 appear as "0".
    EXPECT_TRUE(readFile(p).contains(
        "<item ledKeyboardOrSide=\"1\" ledType=\"5\" ledBrightness=\"2\" ledSpeed=\"3\" ledModeR=\"255\" "
        "ledModeG=\"0\" ledModeB=\"0\" ledBgR=\"0\" ledBgG=\"0\" ledBgB=\"0\" ledDirection=\"0\" "
        "ledModeType=\"1\" ledOpenOrClose=\"0\" ledUpdate=\"0\" />"));
}

TEST_F(StoreTest, UpDateLightItemWithAnotherTypeMovesTheItemToThatType)
{
    const QByteArray p = newProfileFile();
    ASSERT_TRUE(store.InsertLightItem(p, "1", lightRecord(0, 2, 3)));
    // Changing the type from 2 to 6 leaves no item of type 2, so lookups by the old type fail.
    ASSERT_TRUE(store.UpDateLightItem(p, "1", 0, 2, lightRecord(0, 6, 3)));
    EXPECT_FALSE(store.IsLightItemExist(p, "1", 0, 2));
    EXPECT_TRUE(store.IsLightItemExist(p, "1", 0, 6));
}

TEST_F(StoreTest, SelectLightItemOfAMissingItemLeavesTheRecord)
{
    const QByteArray p = newProfileFile();
    colorInfoData d = lightRecord(0, 9, 4);
    EXPECT_FALSE(store.SelectLightItem(p, "1", 0, 9, &d));
    // Profile "2" does not exist, and that lookup also fails without changing the record.
    EXPECT_FALSE(store.SelectLightItem(p, "2", 0, 9, &d));
    EXPECT_EQ(d.ledBrightness, 4);
    EXPECT_EQ(d.ledModeR, 255);
}

TEST_F(StoreTest, CustomColorsAreAppendedReadAndDeletedByIndex)
{
    const QByteArray p = newProfileFile();
    // The positional overload writes an item with index 0.
    ASSERT_TRUE(store.InsertCustomColor(p, "1", 0, 1, 10, 20, 30, 128));
    customColorInfo c;
    c.index = 3;
    c.actionStatus = 1;
    c.colorR = 200;
    c.transparentNum = 128;
    // The record overload adds index 3. A second item with index 0 follows it.
    ASSERT_TRUE(store.InsertCustomColor(p, "1", c));
    ASSERT_TRUE(store.InsertCustomColor(p, "1", 0, 1, 1, 1, 1, 128));
    EXPECT_TRUE(readFile(p).contains("<item index=\"0\" actionStatus=\"1\" colorR=\"10\" colorG=\"20\" "
                                     "colorB=\"30\" transparentNum=\"128\" />"));

    // Only the first item with index 0 is removed. The remaining items are index 3 (red 200) and
    // the later index 0 (red 1), in file order.
    ASSERT_TRUE(store.DeleteCustomColor(p, "1", "0"));
    QList<customColorInfo> colors;
    store.SelectAllCustomColors(p, "1", colors);
    ASSERT_EQ(colors.size(), 2);
    EXPECT_EQ(colors[0].index, 3);
    EXPECT_EQ(colors[0].colorR, 200);
    EXPECT_EQ(colors[1].index, 0);
    EXPECT_EQ(colors[1].colorR, 1);
}

TEST_F(StoreTest, UsingIndexOfANewProfileAndWithBothSlotsFreed)
{
    const QByteArray p = newProfileFile();
    // A fresh profile has no presets, so no index is reported.
    EXPECT_EQ(store.SelectUsingCustomLedIndex(p, "1"), -1); // no presets yet
    addDefaultPresets(store, p);
    EXPECT_EQ(store.SelectUsingCustomLedIndex(p, "1"), 0);

    ASSERT_TRUE(store.UpDateCustomLedUsing(p, "1", "0", "UnUsing", -1));
    // Once preset 0 is freed, preset 1 is reported, because it is the only one still marked
    // "Using".
    EXPECT_EQ(store.SelectUsingCustomLedIndex(p, "1"), 1);
    ASSERT_TRUE(store.UpDateCustomLedUsing(p, "1", "1", "UnUsing", -1));
    EXPECT_EQ(store.SelectUsingCustomLedIndex(p, "1"), -1);
    ASSERT_TRUE(store.UpDateCustomLedUsing(p, "1", "3", "Using", 1));
    EXPECT_EQ(store.SelectUsingCustomLedIndex(p, "1"), 3);
    // An absent profile and an absent file both report -1.
    EXPECT_EQ(store.SelectUsingCustomLedIndex(p, "2"), -1);
    EXPECT_EQ(store.SelectUsingCustomLedIndex(path("missing.xml"), "1"), -1);

    QList<customLedInfo> leds;
    store.SelectAllCustomLeds(p, "1", leds);
    ASSERT_EQ(leds.size(), 5);
    EXPECT_STREQ(leds[1].name, "WASD+Arrows");
    EXPECT_STREQ(leds[3].isUsing, "Using");
    EXPECT_EQ(leds[3].usingFlagIndex, 1);
    EXPECT_EQ(leds[4].usingFlagIndex, -1);
}

TEST_F(StoreTest, CustomLedItemsAreStoredClearedAndRenamed)
{
    const QByteArray p = newProfileFile();
    addDefaultPresets(store, p);
    // The key name holds an apostrophe, a space and a double quote, so quote escaping is tested in
    // both directions.
    ASSERT_TRUE(store.InsertCustomLedItem(p, "1", "2", ledItem("52", "' \"", 3, 12)));
    ASSERT_TRUE(store.InsertCustomLedItem(p, "1", "2", ledItem("36", "7&", 1, 8)));
    // The ampersand is written as an entity, and the untouched colour fields appear as 0.
    EXPECT_TRUE(readFile(p).contains("<item keyCode=\"36\" codeName=\"7&amp;\" indexX=\"1\" indexY=\"8\" "
                                     "colorR=\"0\" colorG=\"0\" colorB=\"255\" transparentNum=\"128\" />"));

    QList<customLedItemInfo> items;
    store.SelectCustomLedItems(p, "1", "2", items);
    ASSERT_EQ(items.size(), 2);
    EXPECT_STREQ(items[0].codeName, "' \"");
    EXPECT_STREQ(items[1].codeName, "7&");
    EXPECT_EQ(items[1].indexY, 8);

    // Renaming and clearing change only the name and the item list. The index and the using fields
    // stay as addDefaultPresets set them.
    ASSERT_TRUE(store.UpDateCustomLedName(p, "1", "2", "Ночь"));
    ASSERT_TRUE(store.ClearCustomLedItems(p, "1", "2"));
    items.clear();
    store.SelectCustomLedItems(p, "1", "2", items);
    EXPECT_TRUE(items.isEmpty());
    QList<customLedInfo> leds;
    store.SelectAllCustomLeds(p, "1", leds);
    EXPECT_STREQ(leds[2].index, "2");
    EXPECT_STREQ(leds[2].name, "Ночь");
    EXPECT_STREQ(leds[2].isUsing, "UnUsing");
    EXPECT_EQ(leds[2].usingFlagIndex, -1);

    // a missing preset changes nothing
    const QByteArray before = readFile(p);
    ASSERT_TRUE(store.InsertCustomLedItem(p, "1", "9", ledItem("4", "A", 3, 2)));
    ASSERT_TRUE(store.UpDateCustomLedName(p, "1", "9", "x"));
    ASSERT_TRUE(store.ClearCustomLedItems(p, "1", "9"));
    EXPECT_EQ(readFile(p), before);
}

TEST_F(StoreTest, DefaultCustomLightsLoadFromTheCompiledInPaths)
{
    struct Case {
        const char* file;
        const char* preset;
        int count;
        const char* lastCaption;
        int lastRow, lastColumn, red, blue;
    };
    // Each case gives the file, the preset, the item count, and the last item's caption, row,
    // column, red and blue values. Preset "2" has no items.
    const Case cases[] = {
        {"customLightDefaultConfig.xml", "1", 8, "Right", 5, 17, 255, 0},
        {"customLightDefaultConfig_84.xml", "1", 8, "Right", 5, 15, 255, 0},
        {"customLightDefaultConfig_61.xml", "1", 4, "D", 3, 4, 255, 0},
        {"customLightDefaultConfig.xml", "0", 34, "/?", 4, 11, 0, 255},
        {"customLightDefaultConfig_84.xml", "0", 34, "/?", 4, 11, 0, 255},
        {"customLightDefaultConfig_61.xml", "0", 34, "/?", 4, 11, 0, 255},
        {"customLightDefaultConfig.xml", "2", 0, nullptr, 0, 0, 0, 0},
    };
    // Each file is read both from its resource path and from a copy on disk. The copy is removed
    // first because QFile::copy does not overwrite an existing file.
    QTemporaryDir copies;
    for (const Case& c : cases) {
        const QString resource = QStringLiteral(":/images/configDir/") + c.file;
        const QString copy = copies.filePath(c.file);
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(resource, copy)) << c.file;
        for (const QString& source : {resource, copy}) {
            QList<customLedItemInfo> items;
            // encodeName turns the path into the local 8-bit form that the store takes.
            store.SelectDefaultCustomLedItems(QFile::encodeName(source), c.preset, items);
            ASSERT_EQ(items.size(), c.count) << c.file << " preset " << c.preset;
            // With no items there is no last item to check.
            if (!c.count)
                continue;
            const customLedItemInfo& last = items.last();
            EXPECT_STREQ(last.codeName, c.lastCaption);
            EXPECT_EQ(last.indexX, c.lastRow);
            EXPECT_EQ(last.indexY, c.lastColumn);
            EXPECT_EQ(last.colorR, c.red);
            EXPECT_EQ(last.colorB, c.blue);
            EXPECT_EQ(last.transparentNum, 128);
        }
    }
}

TEST_F(StoreTest, DefaultAlphabetsPresetHasTheApostropheKeyCaption)
{
    QList<customLedItemInfo> items;
    store.SelectDefaultCustomLedItems(":/images/configDir/customLightDefaultConfig.xml", "0", items);
    ASSERT_EQ(items.size(), 34);
    EXPECT_STREQ(items[0].codeName, "Q");
    EXPECT_STREQ(items[0].keyCode, "20");
    EXPECT_EQ(items[0].indexY, 1);
    EXPECT_STREQ(items[12].codeName, "\\|");
    EXPECT_EQ(items[12].indexY, 14);
    EXPECT_STREQ(items[23].codeName, "' \"");
    EXPECT_STREQ(items[23].keyCode, "52");
    EXPECT_STREQ(items[31].codeName, ",<");
}

TEST_F(StoreTest, TheBuiltInDeviceListYieldsItsThreeRecords)
{
    QList<hidListItem> items;
    store.SelectHidList(":/images/configDir/hidList.xml", items);
    ASSERT_EQ(items.size(), 3);
    struct Row {
        const char *type, *name;
        int keys;
        const char* alias;
    };
    const Row rows[] = {{"keyboard", "Board25", 87, "ZQ87"},
                        {"keyboard", "Board26", 108, "ZQ108"},
                        {"mouse", "gameMouse", 6, ""}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(items[i].hidType, rows[i].type);
        EXPECT_STREQ(items[i].hidName, rows[i].name);
        EXPECT_EQ(items[i].keyNum, rows[i].keys);
        EXPECT_STREQ(items[i].productName, "");
        EXPECT_STREQ(items[i].likeName, rows[i].alias);
    }
}

TEST_F(StoreTest, DeviceListItemsWithoutAttributesAndEmptyLists)
{
    // Children with different element names are both read. keyNum "61keys" gives 61, and an absent
    // keyNum gives 0.
    const QByteArray list = writeFile("l.xml", "<hidList><device hidName=\"X1\"/><item keyNum=\"61keys\"/></hidList>");
    QList<hidListItem> items;
    store.SelectHidList(list, items);
    ASSERT_EQ(items.size(), 2);
    EXPECT_STREQ(items[0].hidName, "X1");
    EXPECT_EQ(items[0].keyNum, 0);
    EXPECT_STREQ(items[0].likeName, "");
    EXPECT_EQ(items[1].keyNum, 61);

    const QByteArray empty = writeFile("e.xml", "<hidList hidTotalNumber=\"0\"/>");
    // An empty list and an empty path both add nothing and leave the earlier two items in place.
    store.SelectHidList(empty, items);
    store.SelectHidList("", items);
    EXPECT_EQ(items.size(), 2);
}
