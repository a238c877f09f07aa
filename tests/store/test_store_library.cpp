// The macro library and the operations on root elements.

#include "storeFixture.h"

#include <QtGlobal>

namespace {

// Holds the text of each message that captureMessage receives while it is the installed Qt
// handler; tests clear it before each capture they check.
QStringList g_messages;

// Keeps only the message text and ignores type and context, so a test can check what the store
// logged during a call.
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

// A library whose root children carry these index texts in file order; null
// leaves the attribute out. Names are "m<position>".
QByteArray libraryWithIndexes(std::initializer_list<const char*> indexes)
{
    // Writes the XML by hand instead of through the store, so tests can set up duplicate, absent
    // or odd indexes. Example: {"3", nullptr} gives a macro with index="3" name="m0", then one
    // with name="m1" and no index attribute.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n";
    int position = 0;
    for (const char* index : indexes) {
        xml += "    <macro ";
        if (index)
            xml += QByteArray("index=\"") + index + "\" ";
        // Each name follows the element's position in the list, not its index, so a test can tell
        // which of two elements with the same index was kept, for example "m0" or "m2".
        xml += "name=\"m" + QByteArray::number(position++) + "\" />\n";
    }
    return xml + "</Parameters>\n";
}

// Library with macro "1": a press and release of A, then of B.
class MacroItems : public StoreTest {
protected:
    void SetUp() override
    {
        // Tests that rerun SetUp get the same four events again, because CreateXmlFile replaces
        // the file with an empty document.
        lib = path("quorixMacro.xml");
        ASSERT_TRUE(store.CreateXmlFile(lib));
        ASSERT_TRUE(store.InsertMacroNode(lib, "1", "Macro1"));
        // The press and release of one key share one mark, so a call given a mark can reach both
        // events. The events interleave A and B, which lets move tests see swaps in both
        // directions.
        ASSERT_TRUE(store.InsertItems(lib,
                                      {event("AAAAAAAAAAAAAAAA", "0", "key", "4", "A", "down"),
                                       event("BBBBBBBBBBBBBBBB", "50", "key", "5", "B", "down"),
                                       event("AAAAAAAAAAAAAAAA", "60", "key", "4", "A", "up"),
                                       event("BBBBBBBBBBBBBBBB", "70", "key", "5", "B", "up")},
                                      "1"));
    }

    // "<codeName><operateExplain>" of every event of macro 1, in file order.
    QStringList rows()
    {
        // SelectAll appends to the list it is given, so it starts empty here to hold only macro
        // 1's events.
        QList<macroEventInfo> events;
        store.SelectAll(lib, "1", "Macro1", events);
        QStringList out;
        // Joining the key name and the action gives rows such as "Adown", so one list compare
        // checks both which events remain and their order.
        for (const auto& e : events)
            out << QString::fromUtf8(e.codeName) + e.operateExplain;
        return out;
    }

    QByteArray lib;
};

} // namespace

// CreateXmlFile is given a file that already holds two macros, so the test shows that the old
// content is dropped and not kept. The exact bytes it then expects are the declaration line and a
// self-closing empty root.
TEST_F(StoreTest, CreateXmlFileReplacesALibraryWithAnEmptyDocument)
{
    const QByteArray lib = writeFile("lib.xml", libraryWithIndexes({"1", "2"}));
    ASSERT_TRUE(store.CreateXmlFile(lib));
    EXPECT_EQ(readFile(lib), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters />\n"));
}

TEST_F(StoreTest, MacroElementsAndEventsAreWrittenInTheirAttributeOrder)
{
    const QByteArray lib = path("lib.xml");
    ASSERT_TRUE(store.CreateXmlFile(lib));
    ASSERT_TRUE(store.InsertMacroNode(lib, "7", "Seven"));
    ASSERT_TRUE(store.InsertItems(lib, {event("0123456789ABCDEF", "15", "mouse", "513", "Left", "down")}, "7", "Seven"));
    const QByteArray text = readFile(lib);
    // Checks the exact layout: attribute order, four-space indentation and a self-closing item
    // inside an open macro element.
    EXPECT_TRUE(text.contains("    <macro index=\"7\" name=\"Seven\">\n"
                              "        <item mark=\"0123456789ABCDEF\" delay=\"15\" type=\"mouse\" keyCode=\"513\" "
                              "codeName=\"Left\" operateExplain=\"down\" />\n"
                              "    </macro>\n"))
        << text.constData();
}

TEST_F(StoreTest, SelectAllNodesOrdersByNumericIndex)
{
    struct Case {
        std::initializer_list<const char*> fileOrder;
        QList<QByteArray> expected;
    };
    // Expected lists are the keys in result order. Example: indexes 10, 2, 1 come back as 1, 2,
    // 10, because they are compared as numbers. Byte order would give 1, 10, 2.
    const Case cases[] = {
        {{"10", "2", "1"}, {"1", "2", "10"}},
        {{"3", nullptr, "1"}, {"", "1", "3"}},          // no index counts as 0
        {{"2", "02", "1"}, {"1", "02", "2"}},           // equal values: byte order
        {{" 5", "x", "-1"}, {"-1", "x", " 5"}},         // blanks and sign read, no digits is 0
        {{"3", "3", "12"}, {"3", "12"}},                // one pair per index
        {{"99999999999", "4"}, {"4", "99999999999"}},   // beyond int stays last
    };
    for (const Case& c : cases) {
        // Each case writes a fresh file under the same name, so the cases do not depend on each
        // other.
        const QByteArray lib = writeFile("lib.xml", libraryWithIndexes(c.fileOrder));
        // The file text is streamed into the failure message, so a mismatch shows the input that
        // caused it.
        EXPECT_EQ(keysOf(store.SelectAllNodes(lib)), c.expected) << readFile(lib).constData();
    }
}

TEST_F(StoreTest, DuplicateIndexesListTheFirstAndDeleteTheFirst)
{
    const QByteArray lib = writeFile("lib.xml", libraryWithIndexes({"3", "1", "3"}));
    xmlNodeMap nodes;
    store.SelectAllNodes(lib, nodes);
    // Two elements share index 3, yet only two keys are listed, and "3" maps to the first one in
    // file order, "m0".
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes.at("3"), QByteArray("m0"));

    // DeleteNode removes only the first element with index 3. The later one, "m2", then becomes
    // the listed entry, and the count stays at two.
    ASSERT_TRUE(store.DeleteNode(lib, "3"));
    store.SelectAllNodes(lib, nodes);
    EXPECT_EQ(nodes.at("3"), QByteArray("m2"));
    EXPECT_EQ(nodes.size(), 2u);
}

TEST_F(StoreTest, RootElementsAreFoundByTheirIndexOnly)
{
    const QByteArray lib = path("lib.xml");
    ASSERT_TRUE(store.CreateXmlFile(lib));
    // The macro has index "5" and name "2", so a call passing "2" can only match if names were
    // used for lookup. None of the calls below match it.
    ASSERT_TRUE(store.InsertMacroNode(lib, "5", "2"));

    EXPECT_EQ(store.SelectNode(lib, "2"), nullptr);
    // Renaming and deleting an index that is not present still return true.
    ASSERT_TRUE(store.UpDateNodeName(lib, "2", "renamed"));
    ASSERT_TRUE(store.DeleteNode(lib, "2"));
    // The trailing name argument does not affect the lookup: "ignored" still finds index 5.
    auto node = store.SelectNode(lib, "5", "ignored");
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->Attribute("name"), "2");

    // In this four-argument form the third argument is not compared with the stored name. The
    // fourth argument becomes the new name.
    EXPECT_TRUE(store.UpDateNodeName(lib, "5", "old name unused", "Renamed"));
    EXPECT_EQ(store.SelectAllNodes(lib).at("5"), QByteArray("Renamed"));
}

TEST_F(StoreTest, SelectNodeReturnsACopyWithItsContent)
{
    const QByteArray lib = path("lib.xml");
    ASSERT_TRUE(store.CreateXmlFile(lib));
    ASSERT_TRUE(store.InsertMacroNode(lib, "1", "One"));
    ASSERT_TRUE(store.InsertItems(lib, {event("M1", "0", "key", "4", "A", "down")}, "1"));
    auto node = store.SelectNode(lib, "1");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->FirstChildElement("item"), nullptr);
    EXPECT_STREQ(node->FirstChildElement("item")->Attribute("mark"), "M1");
}

TEST_F(MacroItems, SelectAllAppendsAndLeavesTheListForAMissingMacro)
{
    // The seeded event stays first and macro 1's four events follow it in file order, which gives
    // five in all.
    QList<macroEventInfo> events{event("X", "1", "key", "9", "F", "down")};
    store.SelectAll(lib, "1", "Macro1", events);
    ASSERT_EQ(events.size(), 5);
    EXPECT_STREQ(events[0].codeName, "F");
    EXPECT_STREQ(events[4].operateExplain, "up");
    EXPECT_STREQ(events[4].delay, "70");

    // A macro index that is not present adds nothing and does not clear what the list already
    // holds.
    store.SelectAll(lib, "9", "none", events);
    EXPECT_EQ(events.size(), 5);
}

TEST_F(MacroItems, DeleteItemRemovesPressAndReleaseTogether)
{
    g_messages.clear();
    // The previous handler is saved and restored right after the two calls, so capturing covers
    // only these calls.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    // One call with a mark removes both the press and the release that carry it.
    EXPECT_TRUE(store.DeleteItem(lib, "1", "AAAAAAAAAAAAAAAA"));
    const QStringList afterFirst = g_messages;
    g_messages.clear();
    // A mark that matches no event still returns true. The miss only shows in the log line checked
    // below.
    EXPECT_TRUE(store.DeleteItem(lib, "1", "Macro1", "CCCCCCCCCCCCCCCC"));
    const QStringList afterMissing = g_messages;
    qInstallMessageHandler(previous);

    EXPECT_EQ(rows(), QStringList({"Bdown", "Bup"}));
    EXPECT_FALSE(afterFirst.join('\n').contains("Not find"));
    // One log line is expected for each removed event, which makes two for the mark's press and
    // release.
    EXPECT_EQ(afterFirst.filter("DeleteItem delCondition;AAAAAAAAAAAAAAAA").size(), 2);
    EXPECT_TRUE(afterMissing.join('\n').contains("-------------- *** Not find [DeleteItem Node] *** --------------"));
}

TEST_F(MacroItems, AnEmptyMarkMatchesNoEvent)
{
    // Each of the three calls gets an empty mark and returns true, and the four events stay as
    // they were.
    ASSERT_TRUE(store.DeleteItem(lib, "1", ""));
    ASSERT_TRUE(store.UpDateItem(lib, "1", "", 0, event("", "999", "key", "9", "F", "down")));
    ASSERT_TRUE(store.MoveItem(lib, "1", "", 0, 0));
    EXPECT_EQ(rows(), QStringList({"Adown", "Bdown", "Aup", "Bup"}));
}

TEST_F(MacroItems, UpDateItemChangesTheChosenEventOfThePress)
{
    // Argument 1 picks the release of A's pair. The release takes the new record's delay, type,
    // key code and key name, but keeps its own mark and its "up" action.
    ASSERT_TRUE(store.UpDateItem(lib, "1", "AAAAAAAAAAAAAAAA", 1, event("ZZ", "33", "mouse", "514", "Left", "down")));
    QList<macroEventInfo> events;
    store.SelectAll(lib, "1", "", events);
    ASSERT_EQ(events.size(), 4);
    const macroEventInfo& release = events[2];
    EXPECT_STREQ(release.mark, "AAAAAAAAAAAAAAAA");
    EXPECT_STREQ(release.operateExplain, "up");
    EXPECT_STREQ(release.delay, "33");
    EXPECT_STREQ(release.type, "mouse");
    EXPECT_STREQ(release.keyCode, "514");
    EXPECT_STREQ(release.codeName, "Left");
    EXPECT_STREQ(events[0].delay, "0"); // the press is untouched

    // In the form that takes a macro name, argument 0 picks the press of B. The new record's
    // action is empty, and the stored action stays "down".
    ASSERT_TRUE(store.UpDateItem(lib, "1", "Macro1", "BBBBBBBBBBBBBBBB", 0, event("", "5", "key", "6", "C", "")));
    events.clear();
    store.SelectAll(lib, "1", "", events);
    EXPECT_STREQ(events[1].codeName, "C");
    EXPECT_STREQ(events[1].operateExplain, "down");
}

TEST_F(MacroItems, MoveItemStopsAtBothEnds)
{
    struct Case {
        const char* mark;
        int up;
        int second;
        QStringList expected;
    };
    // up 1 moves the chosen event one place earlier and 0 one place later; second picks the press
    // (0) or the release (1). Example: A's press is first, so moving it later swaps it with B's
    // press, giving Bdown Adown Aup Bup. Moving it earlier leaves the order unchanged.
    const Case cases[] = {
        {"AAAAAAAAAAAAAAAA", 0, 0, {"Bdown", "Adown", "Aup", "Bup"}}, // first event down
        {"AAAAAAAAAAAAAAAA", 1, 0, {"Adown", "Bdown", "Aup", "Bup"}}, // first event up: stays
        {"BBBBBBBBBBBBBBBB", 0, 1, {"Adown", "Bdown", "Aup", "Bup"}}, // last event down: stays
        {"BBBBBBBBBBBBBBBB", 1, 1, {"Adown", "Bdown", "Bup", "Aup"}}, // last event up
        {"AAAAAAAAAAAAAAAA", 1, 1, {"Adown", "Aup", "Bdown", "Bup"}}, // the release, up
        {"CCCCCCCCCCCCCCCC", 1, 0, {"Adown", "Bdown", "Aup", "Bup"}}, // no such event
    };
    for (const Case& c : cases) {
        // Rerunning SetUp rebuilds the library, so each case starts from the same four events.
        SetUp();
        EXPECT_TRUE(store.MoveItem(lib, "1", c.mark, c.up, c.second));
        EXPECT_EQ(rows(), c.expected) << c.mark << " up " << c.up << " second " << c.second;
    }
}

TEST_F(MacroItems, RewritingAMacroMovesItToTheEndButNotInTheList)
{
    ASSERT_TRUE(store.InsertMacroNode(lib, "2", "Macro2"));
    QList<macroEventInfo> events;
    store.SelectAll(lib, "1", "Macro1", events);
    // Deleting and reinserting macro 1 puts it after macro 2 in the file. SelectAllNodes still
    // lists 1 before 2, because it orders keys by numeric index.
    ASSERT_TRUE(store.DeleteNode(lib, "1", "Macro1"));
    ASSERT_TRUE(store.InsertMacroNode(lib, "1", "Macro1"));
    ASSERT_TRUE(store.InsertItems(lib, events, "1", "Macro1"));

    EXPECT_EQ(childNames(lib), QStringList({"macro", "macro"}));
    // The value is wrapped in std::string because Attribute returns a C string, and comparing raw
    // pointers would not compare the text.
    EXPECT_EQ(store.SelectNode(lib, "2")->Attribute("name"), std::string("Macro2"));
    EXPECT_EQ(keysOf(store.SelectAllNodes(lib)), QList<QByteArray>({"1", "2"}));
    EXPECT_EQ(rows(), QStringList({"Adown", "Bdown", "Aup", "Bup"}));
}

TEST_F(StoreTest, TextsRoundTripExactly)
{
    // Covers XML special characters, both quote kinds, non-ASCII text, tab and newline, text that
    // already holds an entity, and the empty string. Each must come back unchanged, byte for byte.
    const char* texts[] = {
        "&", "<tag>", "a \"quoted\" 'name'", "Макрос 宏 ü", "tab\tnew\nline", "&amp; stays &amp;", "",
    };
    const QByteArray lib = path("lib.xml");
    const QByteArray profile = newProfileFile();
    for (const char* text : texts) {
        // The library is recreated for each text, so every pass holds exactly one macro.
        ASSERT_TRUE(store.CreateXmlFile(lib));
        ASSERT_TRUE(store.InsertMacroNode(lib, "1", text));
        ASSERT_TRUE(store.InsertItems(lib, {event("M", "0", "key", "4", text, "down")}, "1"));
        EXPECT_EQ(store.SelectAllNodes(lib).at("1"), QByteArray(text));
        QList<macroEventInfo> events;
        store.SelectAll(lib, "1", "", events);
        ASSERT_EQ(events.size(), 1);
        EXPECT_STREQ(events[0].codeName, text);

        // Deleting first leaves at most one key item for key 30 per pass. The delete returns true
        // even on the first pass, when the item does not exist yet.
        ASSERT_TRUE(store.DeleteKeyItem(profile, "1", "30"));
        ASSERT_TRUE(store.InsertKeyItem(profile, "1", "30", text, "6", "1", "1", text));
        customKeyInfo key;
        store.SelectKeyItem(profile, "1", "30", &key);
        EXPECT_STREQ(key.keyChar, text);
        EXPECT_STREQ(key.Value, text);

        // The same text is stored as both the profile name and the app name, so both fields are
        // checked for an exact round trip.
        ASSERT_TRUE(store.UpDateProFileInfo(profile, "1", text, text, ""));
        proFileInfo info;
        store.SelectProFileInfo(profile, "1", &info);
        EXPECT_STREQ(info.name, text);
        EXPECT_STREQ(info.proFileAppName, text);
    }
}
