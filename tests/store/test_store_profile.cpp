// The profile file: profiles, key items, game-mode switches, bound macros,
// export and import.

#include "storeFixture.h"

#include <atomic>

namespace {

// Saves seen by countSave. The import test sets it to zero just before installing the hook, so
// only saves made after that point are counted.
std::atomic<int> g_saves{0};

// Hook handed to xmlSetBeforeReplaceHook: it adds one per call and always returns true. The import
// test checks only that no call happened.
bool countSave(const QString&)
{
    ++g_saves;
    return true;
}

// A profile file whose profiles carry these indexes, each a new profile.
QByteArray profilesWithIndexes(xmlInterface& store, const QByteArray& path, const QList<QByteArray>& indexes)
{
    // EXPECT rather than ASSERT: gtest's ASSERT macros return from the function, which a function
    // returning QByteArray cannot do.
    EXPECT_TRUE(store.CreateXmlFile(path));
    // Each profile is named "Profile" plus its index, so index "12" gives "Profile12"; the import
    // checks use this to tell which source profile arrived. A repeated index is inserted again as
    // a separate profile.
    for (const QByteArray& index : indexes)
        EXPECT_TRUE(store.InsertProFileNode(path, index, "Profile" + index, "app", "ico"));
    return path;
}

} // namespace

// A new profile file has one config with ten children in a fixed order, and a function element
// holding a single Setting in which only feature4 starts at 1.
TEST_F(StoreTest, ANewProfileHasItsChildrenInOrder)
{
    const QByteArray p = newProfileFile();
    EXPECT_EQ(childNames(p), QStringList({"config"}));
    EXPECT_EQ(childNames(p, "config"), QStringList({"light0", "light1", "light2", "customColor", "customLight",
                                                    "ribbon", "macro", "dpi", "function", "bindMacro"}));
    EXPECT_EQ(childNames(p, "config/function"), QStringList({"Setting"}));
    // Checks the exact attribute text and order, with empty app name and icon, up to the line
    // break after the tag.
    EXPECT_TRUE(readFile(p).contains(
        "<config index=\"1\" name=\"Profile1\" proFileAppName=\"\" proFileAppIco=\"\">\n"));
    EXPECT_TRUE(readFile(p).contains(
        "<Setting feature1=\"0\" feature2=\"0\" feature3=\"0\" feature4=\"1\" />"));
}

TEST_F(StoreTest, ProfileInfoIsUpdatedInPlaceAndFoundByIndexOnly)
{
    const QByteArray p = newProfileFile();
    // The second profile has index 5 but the name "2", so the lookup of "2" below proves that
    // names are never matched.
    ASSERT_TRUE(store.InsertProFileNode(p, "5", "2", "", ""));
    ASSERT_TRUE(store.UpDateProFileInfo(p, "1", "Gaming", "C:/game.exe", "ico"));

    proFileInfo info;
    store.SelectProFileInfo(p, "1", &info);
    EXPECT_STREQ(info.index, "1");
    EXPECT_STREQ(info.name, "Gaming");
    EXPECT_STREQ(info.proFileAppName, "C:/game.exe");
    EXPECT_STREQ(info.proFileAppIco, "ico");
    EXPECT_TRUE(readFile(p).contains("<config index=\"1\" name=\"Gaming\" proFileAppName=\"C:/game.exe\" "
                                     "proFileAppIco=\"ico\">"));

    // Seeded with "keep" to show that an index with no profile leaves the record as it was rather
    // than clearing it.
    proFileInfo untouched;
    copyRecordText(untouched.name, "keep");
    store.SelectProFileInfo(p, "2", &untouched);
    EXPECT_STREQ(untouched.name, "keep");
}

TEST_F(StoreTest, KeyItemsAreReplacedByDeleteThenInsert)
{
    const QByteArray p = newProfileFile();
    // Argument order is profile, keyCode, keyChar, operateType, repeatNum, mode, Value, as the
    // attribute text checked below shows.
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "4", "A", "0", "1", "1", "5"));
    ASSERT_TRUE(store.DeleteKeyItem(p, "1", "4", "A"));
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "4", "A", "6", "1", "1", "hello"));
    EXPECT_TRUE(readFile(p).contains("<item keyCode=\"4\" keyChar=\"A\" operateType=\"6\" repeatNum=\"1\" "
                                     "mode=\"1\" Value=\"hello\" />"));

    customKeyInfo key;
    store.SelectKeyItem(p, "1", "4", &key);
    EXPECT_STREQ(key.operateType, "6");
    EXPECT_STREQ(key.Value, "hello");

    customKeyInfo none;
    // The seed "-1" shows that a keyCode with no item writes nothing into the record.
    copyRecordText(none.keyCode, "-1");
    store.SelectKeyItem(p, "1", "5", &none);
    EXPECT_STREQ(none.keyCode, "-1");
    EXPECT_TRUE(store.DeleteKeyItem(p, "1", "5")); // nothing to remove still saves
}

TEST_F(StoreTest, DeleteKeyItemRemovesOnlyTheFirstOfTwo)
{
    const QByteArray p = newProfileFile();
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "4", "A", "0", "1", "1", "first"));
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "7", "D", "0", "1", "1", "other"));
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "4", "A", "0", "1", "1", "second"));
    // Called without keyChar. Of the two items with keyCode 4, the one first in the file ("first")
    // goes, and the survivor keeps its place after keyCode 7, giving 7 then 4.
    ASSERT_TRUE(store.DeleteKeyItem(p, "1", "4"));

    customKeyInfo key;
    store.SelectKeyItem(p, "1", "4", &key);
    EXPECT_STREQ(key.Value, "second");
    QList<QByteArray> codes;
    store.SelectAllKeyCodes(p, "1", codes);
    EXPECT_EQ(codes, QList<QByteArray>({"7", "4"}));
}

TEST_F(StoreTest, SelectAllKeyCodesSkipsItemsWithoutKeyCodeAndAppends)
{
    // Written raw so that it can hold an item with no keyCode, which InsertKeyItem cannot produce.
    const QByteArray p = writeFile("p.xml", "<Parameters><config index=\"1\"><macro>"
                                            "<item keyCode=\"9\"/><item keyChar=\"x\"/><item keyCode=\"3\"/>"
                                            "</macro></config></Parameters>");
    // Seeded with "old" to show the call appends. The keyChar-only item adds nothing, so the list
    // becomes old, 9, 3.
    QList<QByteArray> codes{"old"};
    store.SelectAllKeyCodes(p, "1", codes);
    EXPECT_EQ(codes, QList<QByteArray>({"old", "9", "3"}));
}

TEST_F(StoreTest, CountKeyItemsByValueCountsOnlyTheGivenKind)
{
    // Profile 2 is added with an empty macro element, so it can be told apart from a profile that
    // is missing.
    const QByteArray p = newProfileFile();
    ASSERT_TRUE(store.InsertProFileNode(p, "2", "Profile2", "", ""));
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "4", "A", "1", "1", "1", "3"));  // macro 3
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "5", "B", "1", "2", "2", "3"));  // macro 3 again
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "6", "C", "7", "1", "1", "3"));  // switch to profile 3
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "7", "D", "0", "1", "1", "3"));  // remap to usage 3
    const QByteArray noMacro = writeFile("nomacro.xml", "<Parameters><config index=\"1\"/></Parameters>");

    struct Case {
        QByteArray path, profile, operateType, value;
        int expected;
    };
    // Only operateType and Value must match. For profile 1, type 1 and value 3, items A and B
    // count even though their repeatNum and mode differ, while C and D do not, giving 2. A missing
    // file or profile gives -1, and a macro that is empty or absent gives 0.
    const Case cases[] = {
        {p, "1", "1", "3", 2},
        {p, "1", "7", "3", 1},
        {p, "1", "1", "4", 0},
        {p, "2", "1", "3", 0},          // empty macro element
        {p, "9", "1", "3", -1},         // missing profile
        {path("missing.xml"), "1", "1", "3", -1},
        {noMacro, "1", "1", "3", 0},    // profile without macro element
    };
    // The inputs are streamed so that a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(store.CountKeyItemsByValue(c.path, c.profile, c.operateType, c.value), c.expected)
            << c.profile.constData() << " " << c.operateType.constData() << " " << c.value.constData();
}

TEST_F(StoreTest, FunctionSettingKeepsOneSettingWithTheLastValues)
{
    const QByteArray p = newProfileFile();
    // The four values are feature1 to feature4 in order. The second call's 0,1,1,1 is what is read
    // back, and the second call still leaves a single Setting.
    ASSERT_TRUE(store.UpDateFunctionSetting(p, "1", "1", "0", "1", "0"));
    ASSERT_TRUE(store.UpDateFunctionSetting(p, "1", "0", "1", "1", "1"));
    EXPECT_EQ(childNames(p, "config/function"), QStringList({"Setting"}));

    functionSettingInfo setting;
    store.SelectFunctionSetting(p, "1", &setting);
    EXPECT_STREQ(setting.feature1, "0");
    EXPECT_STREQ(setting.feature2, "1");
    EXPECT_STREQ(setting.feature3, "1");
    EXPECT_STREQ(setting.feature4, "1");

    // A function element with no Setting leaves the record untouched, shown by the "x" seed. An
    // update then creates the one Setting instead of failing.
    const QByteArray empty = writeFile("e.xml", "<Parameters><config index=\"1\"><function/></config></Parameters>");
    functionSettingInfo untouched;
    copyRecordText(untouched.feature1, "x");
    store.SelectFunctionSetting(empty, "1", &untouched);
    EXPECT_STREQ(untouched.feature1, "x");
    ASSERT_TRUE(store.UpDateFunctionSetting(empty, "1", "1", "1", "1", "1"));
    EXPECT_EQ(childNames(empty, "config/function"), QStringList({"Setting"}));
}

TEST_F(StoreTest, BoundMacrosAreCopiedReadAndDeletedByIndexOrName)
{
    const QByteArray p = newProfileFile();
    // The second event has delay 20 and explanation "up", so reading it back as read[1] shows that
    // the order is kept.
    const QList<macroEventInfo> events{event("M1", "0", "key", "4", "A", "down"),
                                       event("M1", "20", "key", "4", "A", "up")};
    // Arguments after the events are the macro index and its name. Macro 4 gets only the first
    // event.
    ASSERT_TRUE(store.InsertBindMacro(p, "1", events, "3", "Macro3"));
    ASSERT_TRUE(store.InsertBindMacro(p, "1", {events[0]}, "4", "Macro4"));

    QList<macroEventInfo> read;
    store.SelectBindMacroItems(p, "1", "3", read);
    ASSERT_EQ(read.size(), 2);
    EXPECT_STREQ(read[1].delay, "20");
    EXPECT_STREQ(read[1].operateExplain, "up");

    // The index matches nothing, yet Macro4 goes, so a name match alone is enough. Macro 3 keeps
    // both of its events.
    ASSERT_TRUE(store.DeleteBindMacro(p, "1", "no such index", "Macro4"));
    // Cleared so that each size check below counts only what the following reads gave.
    read.clear();
    store.SelectBindMacroItems(p, "1", "4", read);
    EXPECT_TRUE(read.isEmpty());
    store.SelectBindMacroItems(p, "1", "3", read);
    EXPECT_EQ(read.size(), 2);
}

TEST_F(StoreTest, ImportRenumbersOnlyWhenTheIndexIsTaken)
{
    // The source has profiles 2 and 12. Profile 2 gets a key item with operateType 5, which the
    // end of the test looks for in the copy.
    const QByteArray source = profilesWithIndexes(store, path("import.xml"), {"2", "12"});
    ASSERT_TRUE(store.InsertKeyItem(source, "2", "4", "A", "5", "1", "1", "-1"));
    QList<QByteArray> oneToTen;
    for (int i = 1; i <= 10; ++i)
        oneToTen << QByteArray::number(i);

    struct Case {
        QList<QByteArray> existing;
        QByteArray key;
        QByteArray expectedIndex;
    };
    // With 1 to 10 taken, importing 2 gives 11, one above the greatest. Index 12 is free and stays
    // 12, as does 2 in an empty file. In the last case "2" comes last in the file and would sort
    // last as text, yet 10 is the greatest as a number, so the result is 11.
    const Case cases[] = {
        {oneToTen, "2", "11"},
        {oneToTen, "12", "12"},
        {{}, "2", "2"},
        {{"10", "2"}, "2", "11"},    // greatest by number, not by file order
    };
    for (const Case& c : cases) {
        // profile.xml is rebuilt from each case's own list. The size check relies on it holding
        // only those profiles plus the import.
        const QByteArray target = profilesWithIndexes(store, path("profile.xml"), c.existing);
        ASSERT_TRUE(store.ImportProFileNode(target, source, c.key)) << c.key.constData() << " into " << c.existing.size();
        const xmlNodeMap nodes = store.SelectAllNodes(target);
        ASSERT_EQ(nodes.size(), std::size_t(c.existing.size() + 1)) << c.key.constData();
        EXPECT_EQ(nodes.rbegin()->first, c.expectedIndex);
        EXPECT_EQ(nodes.rbegin()->second, "Profile" + c.key);
        EXPECT_EQ(childNames(target).size(), c.existing.size() + 1);
        // the copy is whole, with its index in first place
        auto copy = store.SelectNode(target, c.expectedIndex);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->FirstAttribute()->Name(), "index");
        EXPECT_NE(copy->FirstChildElement("bindMacro"), nullptr);
    }
    // After the loop profile.xml holds the last case, where source profile 2 became 11. Its key
    // item arrived with it.
    customKeyInfo key;
    store.SelectKeyItem(path("profile.xml"), "11", "4", &key);
    EXPECT_STREQ(key.operateType, "5");
}

TEST_F(StoreTest, ImportOfAMissingProfileWritesNothing)
{
    const QByteArray source = profilesWithIndexes(store, path("import.xml"), {"2"});
    const QByteArray target = profilesWithIndexes(store, path("profile.xml"), {"1"});
    const QByteArray before = readFile(target);
    const QByteArray sourceBefore = readFile(source);
    // Counting saves, not just comparing bytes, shows that neither failed import even tried to
    // replace a file.
    g_saves = 0;
    xmlSetBeforeReplaceHook(countSave);
    // Key 7 is not in the source, and the next call's source file does not exist.
    EXPECT_FALSE(store.ImportProFileNode(target, source, "7"));
    EXPECT_FALSE(store.ImportProFileNode(target, path("missing.xml"), "2"));
    EXPECT_EQ(g_saves.load(), 0);
    EXPECT_EQ(readFile(target), before);
    EXPECT_EQ(readFile(source), sourceBefore);
}

TEST_F(StoreTest, ExportTwiceGivesTwoConfigs)
{
    const QByteArray p = newProfileFile();
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "4", "A", "5", "1", "1", "-1"));
    const QByteArray target = path("Profile1.xml");
    ASSERT_TRUE(store.CreateXmlFile(target));
    // Exporting twice appends a second config instead of replacing the first.
    ASSERT_TRUE(store.ExportProFileNode(p, target, "1"));
    ASSERT_TRUE(store.ExportProFileNode(p, target, "1"));
    EXPECT_EQ(childNames(target), QStringList({"config", "config"}));
    // The path follows the first config, whose macro holds the one key item.
    EXPECT_EQ(childNames(target, "config/macro"), QStringList({"item"}));

    const QByteArray before = readFile(target);
    // Profile 2 is not in the source. The export fails and the target keeps its bytes.
    EXPECT_FALSE(store.ExportProFileNode(p, target, "2"));
    EXPECT_EQ(readFile(target), before);
}

TEST_F(StoreTest, ProfileOperationsActOnTheFirstOfTwoWithOneIndex)
{
    // Two profiles share index 1. The update and the insert must both reach the first one only.
    const QByteArray p = profilesWithIndexes(store, path("p.xml"), {"1", "1"});
    ASSERT_TRUE(store.UpDateProFileInfo(p, "1", "First", "", ""));
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "4", "A", "5", "1", "1", "-1"));

    // Read with TinyXML directly, since the index-based calls cannot reach the second profile with
    // the same index.
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(p.constData()));
    const TiXmlElement* first = doc.RootElement()->FirstChildElement("config");
    const TiXmlElement* second = first->NextSiblingElement("config");
    EXPECT_STREQ(first->Attribute("name"), "First");
    EXPECT_STREQ(second->Attribute("name"), "Profile1");
    EXPECT_NE(first->FirstChildElement("macro")->FirstChildElement("item"), nullptr);
    EXPECT_EQ(second->FirstChildElement("macro")->FirstChildElement("item"), nullptr);
}

// Texts users own (profile, macro and custom-light names, typed texts, key
// captions) outside ASCII: each is written as UTF-8, the file stays readable
// for the next save, and a new store reading the same file (as after a
// restart) gets the same bytes back.
TEST_F(StoreTest, TextsOutsideAsciiSurviveSaveReloadAndRestart)
{
    // One accented Latin letter, two CJK characters, a character outside the Basic Multilingual
    // Plane followed by ASCII, and a mix of all three.
    const QString texts[] = {QString::fromUtf8("Caf\u00e9"), QString::fromUtf8("\u4e2d\u6587"),
                             QString::fromUtf8("\U0001F600 go"), QString::fromUtf8("\u00c4\u4e2d\U0001F600")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray p = newProfileFile();
        const QByteArray lib = path("quorixMacro.xml");
        const QByteArray utf8 = text.toUtf8();
        // The caption is turned into its stored form first, since the read-back is compared byte
        // for byte.
        const QByteArray caption = storedKeyCaption(text);
        // The text is also placed inside the app path, to cover a second attribute of the same
        // element.
        ASSERT_TRUE(store.UpDateProFileInfo(p, "1", utf8, "/home/" + utf8 + "/game", ""));
        ASSERT_TRUE(store.InsertKeyItem(p, "1", "4", caption, "6", "1", "1", utf8));
        ASSERT_TRUE(store.InsertCustomLed(p, "1", "0", utf8, "Using", 0));
        ASSERT_TRUE(store.CreateXmlFile(lib));
        ASSERT_TRUE(store.InsertMacroNode(lib, "1", utf8));
        // The save after them is the one that failed on a file they had spoilt.
        ASSERT_TRUE(store.InsertKeyItem(p, "1", "5", "B", "5", "1", "1", "-1"));
        // The macro is renamed to the text doubled, so the read must return text + text.
        ASSERT_TRUE(store.UpDateNodeName(lib, "1", utf8 + utf8));

        // A fresh xmlInterface, so the checks below read what is on disk rather than anything the
        // first store holds.
        xmlInterface restarted;
        proFileInfo profile;
        restarted.SelectProFileInfo(p, "1", &profile);
        EXPECT_EQ(QString::fromUtf8(profile.name), text);
        EXPECT_EQ(QString::fromUtf8(profile.proFileAppName), "/home/" + text + "/game");
        customKeyInfo key;
        restarted.SelectKeyItem(p, "1", "4", &key);
        EXPECT_EQ(QByteArray(key.keyChar), caption);
        EXPECT_EQ(QString::fromUtf8(key.Value), text);
        QList<customLedInfo> leds;
        restarted.SelectAllCustomLeds(p, "1", leds);
        ASSERT_EQ(leds.size(), 1);
        EXPECT_EQ(QString::fromUtf8(leds.first().name), text);
        const xmlNodeMap macros = restarted.SelectAllNodes(lib);
        ASSERT_EQ(macros.size(), 1u);
        EXPECT_EQ(QString::fromUtf8(macros.begin()->second), text + text);
    }
}

// A caption keeps what Latin-1 holds and marks each other character, one
// "?" per character (an emoji too); ASCII comes out as it went in.
TEST(StoreRecords, KeyCaptionsAreUtf8WithAMarkForWhatTheyCannotShow)
{
    // Quotes pass through unchanged, and a character outside the Basic Multilingual Plane gives
    // one "?" even though it takes two UTF-16 units. In the mixed case A, Ä and z are kept and the
    // CJK character and the emoji each become "?".
    const struct {
        const char* caption;
        QByteArray stored;
    } cases[] = {
        {"Esc", "Esc"},
        {"' \"", "' \""},
        {"\u00e9", "\xC3\xA9"},
        {"\u4e2d", "?"},
        {"\U0001F600", "?"},
        {"A\u00c4\u4e2d\U0001F600z", "A\xC3\x84??z"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedKeyCaption(QString::fromUtf8(c.caption)), c.stored) << c.caption;
}

// Text that is not UTF-8 would make the file unreadable at its next load:
// such a save is refused and the file stays as it was.
TEST_F(StoreTest, ASaveOfTextThatIsNotUtf8FailsAndKeepsTheFile)
{
    const QByteArray p = newProfileFile();
    const QByteArray before = readFile(p);
    // A lone "\xE9" byte is not valid UTF-8. Both calls fail, and the file keeps its bytes.
    EXPECT_FALSE(store.InsertKeyItem(p, "1", "4", "\xE9", "0", "1", "1", "5"));
    EXPECT_FALSE(store.UpDateProFileInfo(p, "1", "Caf\xE9", "", ""));
    EXPECT_EQ(readFile(p), before);
    // The two-byte UTF-8 form goes through, showing that the earlier refusals left the store
    // usable.
    EXPECT_TRUE(store.InsertKeyItem(p, "1", "4", "\xC3\xA9", "0", "1", "1", "5"));
}

// A file in which an earlier release left captions as single Latin-1 bytes
// is read with those bytes taken as Latin-1, and the next save writes it
// as UTF-8, so the user's profiles are kept.
TEST_F(StoreTest, StrayLatin1BytesOfAnOlderFileAreReadAsLatin1)
{
    // The file declares UTF-8 but holds a lone "\xE9" byte in both the name and keyChar.
    const QByteArray p = writeFile("profile.xml",
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n"
                                   "    <config index=\"1\" name=\"Jos\xE9\" proFileAppName=\"\" proFileAppIco=\"\">\n"
                                   "        <macro>\n"
                                   "            <item keyCode=\"4\" keyChar=\"\xE9\" operateType=\"5\" repeatNum=\"1\" "
                                   "mode=\"1\" Value=\"-1\" />\n"
                                   "        </macro>\n    </config>\n</Parameters>\n");
    customKeyInfo key;
    store.SelectKeyItem(p, "1", "4", &key);
    // The byte comes back in its two-byte UTF-8 form, and the attributes after it read as usual.
    EXPECT_STREQ(key.keyChar, "\xC3\xA9");
    EXPECT_STREQ(key.operateType, "5");

    // A save of an unrelated key item. The checks below find the untouched name and caption
    // rewritten as UTF-8, so the save writes the whole file.
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "5", "B", "5", "1", "1", "-1"));
    const QByteArray saved = readFile(p);
    EXPECT_TRUE(saved.contains("name=\"Jos\xC3\xA9\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("keyChar=\"\xC3\xA9\"")) << saved.toStdString();
}
