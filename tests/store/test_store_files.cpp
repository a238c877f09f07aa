// What the store does with files it cannot use, how it saves, how it shares
// a file between threads, and how it fills the fixed record fields.

#include "storeFixture.h"
#include "dailyLogTestSupport.h"
#include "childProcess.h"
#include "DDataManager.h"

#include <QThread>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

namespace {

using Writer = std::function<bool(xmlInterface&, const QByteArray&)>;

// Pairs each writer with a label that the loops stream into every failed expectation, so a failure
// names the operation that broke the rule instead of only the loop.
struct NamedWriter {
    const char* name;
    Writer write;
};

// Every operation that writes, aimed at profile "1", macro "1", preset "0".
QList<NamedWriter> allWriters(const QByteArray& goodProfileFile)
{
    // Default-built records are enough, because every writer here runs against a path it must
    // refuse, so field contents never reach a file; the lambdas capture them by value, so each
    // keeps its own copy after allWriters returns.
    const macroEventInfo e{};
    const colorInfoData light{};
    const customLedItemInfo led{};
    // The two profile transfers also touch goodProfileFile as the other end of the copy, which is
    // why the tests that use this list check that file's bytes afterwards; InsertProFileNode asks
    // for profile "2" so it is not refused merely because "1" already exists.
    return {
        {"DeleteNode", [](xmlInterface& s, const QByteArray& p) { return s.DeleteNode(p, "1"); }},
        {"InsertMacroNode", [](xmlInterface& s, const QByteArray& p) { return s.InsertMacroNode(p, "1", "M"); }},
        {"UpDateNodeName", [](xmlInterface& s, const QByteArray& p) { return s.UpDateNodeName(p, "1", "M"); }},
        {"InsertItems", [e](xmlInterface& s, const QByteArray& p) { return s.InsertItems(p, {e}, "1"); }},
        {"DeleteItem", [](xmlInterface& s, const QByteArray& p) { return s.DeleteItem(p, "1", "AB"); }},
        {"UpDateItem", [e](xmlInterface& s, const QByteArray& p) { return s.UpDateItem(p, "1", "AB", 0, e); }},
        {"MoveItem", [](xmlInterface& s, const QByteArray& p) { return s.MoveItem(p, "1", "AB", 1, 0); }},
        {"InsertProFileNode",
         [](xmlInterface& s, const QByteArray& p) { return s.InsertProFileNode(p, "2", "P", "", ""); }},
        {"UpDateProFileInfo",
         [](xmlInterface& s, const QByteArray& p) { return s.UpDateProFileInfo(p, "1", "P", "", ""); }},
        {"InsertKeyItem",
         [](xmlInterface& s, const QByteArray& p) { return s.InsertKeyItem(p, "1", "4", "A", "5", "1", "1", "-1"); }},
        {"DeleteKeyItem", [](xmlInterface& s, const QByteArray& p) { return s.DeleteKeyItem(p, "1", "4"); }},
        {"UpDateFunctionSetting",
         [](xmlInterface& s, const QByteArray& p) { return s.UpDateFunctionSetting(p, "1", "1", "1", "1", "1"); }},
        {"InsertBindMacro",
         [e](xmlInterface& s, const QByteArray& p) { return s.InsertBindMacro(p, "1", {e}, "1", "M"); }},
        {"DeleteBindMacro", [](xmlInterface& s, const QByteArray& p) { return s.DeleteBindMacro(p, "1", "1", "M"); }},
        {"ExportProFileNode",
         [goodProfileFile](xmlInterface& s, const QByteArray& p) { return s.ExportProFileNode(goodProfileFile, p, "1"); }},
        {"ImportProFileNode",
         [goodProfileFile](xmlInterface& s, const QByteArray& p) { return s.ImportProFileNode(p, goodProfileFile, "1"); }},
        {"InsertLightItem", [light](xmlInterface& s, const QByteArray& p) { return s.InsertLightItem(p, "1", light); }},
        {"UpDateLightItem",
         [light](xmlInterface& s, const QByteArray& p) { return s.UpDateLightItem(p, "1", 0, 0, light); }},
        {"InsertCustomColor",
         [](xmlInterface& s, const QByteArray& p) { return s.InsertCustomColor(p, "1", 0, 1, 2, 3, 4, 128); }},
        {"DeleteCustomColor", [](xmlInterface& s, const QByteArray& p) { return s.DeleteCustomColor(p, "1", "0"); }},
        {"InsertCustomLed",
         [](xmlInterface& s, const QByteArray& p) { return s.InsertCustomLed(p, "1", "0", "L", "Using", 0); }},
        {"InsertCustomLedItem",
         [led](xmlInterface& s, const QByteArray& p) { return s.InsertCustomLedItem(p, "1", "0", led); }},
        {"UpDateCustomLedName",
         [](xmlInterface& s, const QByteArray& p) { return s.UpDateCustomLedName(p, "1", "0", "L"); }},
        {"UpDateCustomLedUsing",
         [](xmlInterface& s, const QByteArray& p) { return s.UpDateCustomLedUsing(p, "1", "0", "Using", 1); }},
        {"ClearCustomLedItems",
         [](xmlInterface& s, const QByteArray& p) { return s.ClearCustomLedItems(p, "1", "0"); }},
    };
}

// Files the store must not load, by what they hold.
const struct {
    // Serves both as the label in failure output and as a file name under the test folder, so two
    // entries with one name would write the same file and the earlier content would not be read.
    const char* name;
    // A QByteArray rather than a C string so an entry can hold zero bytes; the binary entry starts
    // with one and therefore passes its length of 5 explicitly.
    QByteArray content;
} kUnusableFiles[] = {
    {"malformed", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n    <config index=\"1\">\n"},
    {"declaration only", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"},
    {"empty", ""},
    {"binary", QByteArray("\x00\xff\xfe<\x01", 5)},
    {"not xml", "index=1 name=Profile1"},
};

// Installed as the before-replace hook, it answers false, so the save stops after its side file is
// written and before the target is replaced.
bool failBeforeReplace(const QString&)
{
    // Returning false for every path means every save attempted while the hook is installed fails.
    return false;
}

} // namespace

// A writer aimed at a file that does not exist must fail and must not create it as a side effect,
// for example by saving an empty document under that name.
TEST_F(StoreTest, WritersOnAMissingFileCreateNothing)
{
    // Needed only by the import and export writers, which read or write this file as the other end
    // of the transfer.
    const QByteArray good = newProfileFile("good.xml");
    for (const NamedWriter& w : allWriters(good)) {
        // The missing path is recomputed each round, and the check after each writer ensures no
        // earlier writer left a file there for the next one to find.
        const QByteArray missing = path("missing.xml");
        EXPECT_FALSE(w.write(store, missing)) << w.name;
        EXPECT_FALSE(exists(missing)) << w.name;
    }
}

// Every unusable content meets every writer, 5 contents by 25 writers, and after each call the bad
// file must hold exactly the bytes it was given.
TEST_F(StoreTest, WritersOnAnUnusableFileChangeNothing)
{
    const QByteArray good = newProfileFile("good.xml");
    const QByteArray goodBefore = readFile(good);
    for (const auto& f : kUnusableFiles) {
        for (const NamedWriter& w : allWriters(good)) {
            // The bad file is rewritten before each writer, so a writer that did alter it cannot
            // hide that behind the next writer's check.
            const QByteArray p = writeFile("bad.xml", f.content);
            EXPECT_FALSE(w.write(store, p)) << w.name << " on " << f.name;
            EXPECT_EQ(readFile(p), f.content) << w.name << " on " << f.name;
        }
    }
    // The good file is read last, after all 125 calls, since the transfer writers had it open on
    // the other side.
    EXPECT_EQ(readFile(good), goodBefore);
}

// A good profile file on one side and an unusable one on the other: neither importing from the bad
// file into the good one nor exporting in the other direction may change the good file's bytes.
TEST_F(StoreTest, ImportAndExportFromAnUnusableFileLeaveTheTarget)
{
    const QByteArray good = newProfileFile("good.xml");
    const QByteArray before = readFile(good);
    for (const auto& f : kUnusableFiles) {
        const QByteArray bad = writeFile("bad.xml", f.content);
        EXPECT_FALSE(store.ImportProFileNode(good, bad, "1")) << f.name;
        EXPECT_FALSE(store.ExportProFileNode(bad, good, "1")) << f.name;
        EXPECT_EQ(readFile(good), before) << f.name;
    }
}

// Each output starts with one entry or a set value, so a reader that cleared, appended to or
// overwrote it on an unusable path would change what the checks see.
TEST_F(StoreTest, ReadersOfAnUnusableFileLeaveTheirResults)
{
    // Besides the five unusable contents, the list covers a name that does not exist and an empty
    // name under the fixture's folder.
    QByteArrayList paths{path("missing.xml"), path("")};
    for (const auto& f : kUnusableFiles)
        paths << writeFile(f.name, f.content);
    for (const QByteArray& p : paths) {
        // One entry is seeded, so the expected size stays 1 whether the reader clears the map or
        // appends to it.
        xmlNodeMap nodes{{"7", "kept"}};
        store.SelectAllNodes(p, nodes);
        EXPECT_EQ(nodes.size(), 1u);
        EXPECT_EQ(store.SelectNode(p, "1"), nullptr);

        QList<macroEventInfo> events{macroEventInfo{}};
        store.SelectAll(p, "1", "", events);
        // Both readers fill the same list, so if either of them appends or clears, the size of 1
        // no longer holds.
        store.SelectBindMacroItems(p, "1", "1", events);
        EXPECT_EQ(events.size(), 1);

        customKeyInfo key;
        // A marker value the reader must leave in place; EXPECT_STREQ then shows whether
        // SelectKeyItem wrote the field.
        copyRecordText(key.keyCode, "-1");
        store.SelectKeyItem(p, "1", "4", &key);
        EXPECT_STREQ(key.keyCode, "-1");
        // On these paths the count comes back as -1, so a caller can tell a file it could not use
        // from a profile that simply has no matching key items, which would give 0.
        EXPECT_EQ(store.CountKeyItemsByValue(p, "1", "1", "1"), -1);
        EXPECT_EQ(store.SelectUsingCustomLedIndex(p, "1"), -1);
        EXPECT_FALSE(store.IsLightItemExist(p, "1", 0, 2));

        QList<hidListItem> devices{hidListItem{}};
        store.SelectHidList(p, devices);
        EXPECT_EQ(devices.size(), 1);
    }
}

// A folder and a named pipe stand at names ending in .xml; opening a pipe for reading blocks until
// a writer appears, so a store that tried to read it would hang this test.
TEST_F(StoreTest, FoldersAndPipesAreNotRead)
{
    // The folder is made with the same name the store would treat as a library, so only its kind
    // can make the store refuse it.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.xml"));
    const QByteArray fifo = path("pipe.xml");
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    for (const QByteArray& p : {path("folder.xml"), fifo}) {
        EXPECT_TRUE(store.SelectAllNodes(p).empty());
        EXPECT_FALSE(store.InsertMacroNode(p, "1", "M"));
    }
}

// Each case opens 200000 nested elements after a prefix; the store must refuse them all instead of
// letting a recursive parse run out of stack.
TEST_F(StoreTest, DeepNestingIsRefusedWithoutCrashing)
{
    // Each nest follows markup that TinyXML reads otherwise than XML does; a
    // check that reads it as XML misses the nest and the parser overflows.
    const struct {
        const char* name;
        QByteArray before;
    } cases[] = {
        {"plain", "<Parameters>"},
        {"unknown tag holding a quote", "<Parameters><1\">"},
        {"quoted > in the declaration", "<?xml version=\"><b '\"?><Parameters>"},
        {"entity reaching past a quote", "<Parameters>&#x<q a=\"x1;"},
        {"UTF-8 lead byte taking a quote", "\xEF\xBB\xBF<Parameters v=\"\xC3\" b=\" c=\"d\">"},
    };
    // At 200000 levels the opening and closing tags alone come to 1.4 million bytes, far past the
    // 256 levels that load.
    const int depth = 200000;
    for (const auto& c : cases) {
        // The text in the middle gives the innermost element content, and every level is closed,
        // so the nesting depth is the only thing wrong with the file.
        const QByteArray deep = writeFile("deep.xml", c.before + QByteArray("<a>").repeated(depth) + "x" +
                                                          QByteArray("</a>").repeated(depth) + "</Parameters>");
        EXPECT_TRUE(store.SelectAllNodes(deep).empty()) << c.name;
        EXPECT_FALSE(store.InsertMacroNode(deep, "1", "M")) << c.name;
    }

    // 256 open elements, the root among them, are the most that load.
    for (const int open : {256, 257}) {
        // With open at 256 the text has the root plus 255 nested elements and loads, giving one
        // node under the root; at 257 it has 256 nested elements and nothing loads.
        const QByteArray nest = writeFile("nest.xml", QByteArray("<Parameters>") +
                                                          QByteArray("<a>").repeated(open - 1) +
                                                          QByteArray("</a>").repeated(open - 1) + "</Parameters>");
        // The loaded file lists exactly one top-level node, the outermost nested element, while
        // the refused one lists none.
        EXPECT_EQ(store.SelectAllNodes(nest).size(), open == 256 ? 1u : 0u) << open;
    }

    // Markup inside comments, CDATA and attribute values is not nesting.
    const QByteArray many = QByteArray("<a>").repeated(1000);
    // The 1000 tags stand in a comment, as escaped text in a name attribute, and in CDATA; a depth
    // count that took them for elements would refuse a file that holds one macro.
    const QByteArray fine = writeFile("fine.xml", "<Parameters><!--" + many + "--><macro index=\"1\" name=\"" +
                                                      QByteArray("&lt;a&gt;").repeated(1000) + "\"><![CDATA[" +
                                                      many + "]]></macro></Parameters>");
    EXPECT_EQ(store.SelectAllNodes(fine).size(), 1u);
}

// A save stopped before the rename must leave the old file byte for byte and no side file, and the
// next save must still work.
TEST_F(StoreTest, ASaveInterruptedBeforeTheRenameLeavesTheOldFile)
{
    const QByteArray lib = path("quorixMacro.xml");
    // Creating the library and inserting macro "1" are real saves, so the bytes in before are what
    // a completed save writes.
    ASSERT_TRUE(store.CreateXmlFile(lib));
    ASSERT_TRUE(store.InsertMacroNode(lib, "1", "Kept"));
    const QByteArray before = readFile(lib);

    // The hook is process-wide, so it is cleared right after the two calls; left in place, every
    // later save in the test binary would fail.
    xmlSetBeforeReplaceHook(failBeforeReplace);
    EXPECT_FALSE(store.InsertMacroNode(lib, "2", "Lost"));
    // CreateXmlFile goes through the same save and must not replace an existing library when that
    // save fails.
    EXPECT_FALSE(store.CreateXmlFile(lib));
    xmlSetBeforeReplaceHook(nullptr);

    EXPECT_EQ(readFile(lib), before);
    // Only the library remains in the folder, so the failed saves removed their side files.
    EXPECT_EQ(folderEntries(), QStringList({"quorixMacro.xml"}));
    // With the hook cleared, the insert that failed before now succeeds, and the library holds
    // both macros.
    EXPECT_TRUE(store.InsertMacroNode(lib, "2", "Saved"));
    EXPECT_EQ(store.SelectAllNodes(lib).size(), 2u);
}

// Two threads share one store and rewrite the same file; a third reads through a store of its own
// the whole time and counts every read that finds no macro "1".
TEST_F(StoreTest, TwoThreadsOnOneFileLoseNothingAndNeverSeeHalfAFile)
{
    const QByteArray lib = path("quorixMacro.xml");
    ASSERT_TRUE(store.CreateXmlFile(lib));
    ASSERT_TRUE(store.InsertMacroNode(lib, "1", "Recorded"));
    // The writer appends 80 events, so 80 is also the number the final read must find in macro
    // "1".
    const int rounds = 80;

    std::atomic<bool> writing{true};
    std::atomic<int> torn{0};
    // Each round inserts one event into macro "1" with the round number as its first field, so a
    // lost save would show as fewer than 80 events.
    std::thread writer([&] {
        for (int i = 0; i < rounds; ++i)
            ASSERT_TRUE(store.InsertItems(lib, {event(QByteArray::number(i).constData(), "1", "key", "4", "A", "down")}, "1"));
    });
    // The editor adds and deletes macro "2" and reads macro "1" between the writer's saves,
    // forcing the two threads' rewrites of the file to interleave.
    std::thread editor([&] {
        for (int i = 0; i < rounds; ++i) {
            ASSERT_TRUE(store.InsertMacroNode(lib, "2", "Temp"));
            ASSERT_TRUE(store.DeleteNode(lib, "2"));
            QList<macroEventInfo> events;
            store.SelectAll(lib, "1", "", events);
        }
    });
    // A second store has a lock of its own: only the atomic replacement keeps
    // it from reading a file that is half written.
    std::thread outsider([&] {
        xmlInterface other;
        while (writing) {
            // Macro "1" exists from before the threads start until the end, so a null result can
            // only come from a file that could not be parsed at that moment.
            if (!other.SelectNode(lib, "1"))
                ++torn;
        }
    });
    writer.join();
    editor.join();
    // The flag is cleared only after both writing threads have joined, so the outsider keeps
    // reading through every save.
    writing = false;
    outsider.join();

    // Each of the outsider's reads found macro "1", so it never saw a partly written file.
    EXPECT_EQ(torn.load(), 0);
    TiXmlDocument doc;
    // TinyXML loads the final file directly, without going through the store.
    EXPECT_TRUE(doc.LoadFile(lib.constData()));
    QList<macroEventInfo> events;
    store.SelectAll(lib, "1", "", events);
    // All 80 inserted events survived the editor's interleaved saves.
    EXPECT_EQ(events.size(), rounds);
    // Every macro "2" the editor added was deleted again, so only "1" remains.
    EXPECT_EQ(keysOf(store.SelectAllNodes(lib)), QList<QByteArray>({"1"}));
}

// A field of 8 bytes holds at most 7 bytes of text plus its terminator, and a multi-byte character
// that would not fit whole is dropped entirely.
TEST(StoreRecords, CopyRecordTextCutsOnlyAtCharacterBoundaries)
{
    struct Case {
        QByteArray source;
        QByteArray expected; // in a field of 8 bytes
    };
    // Worked cases: 6 bytes plus a 2-byte character make 8, one too many, so 6 are kept; 5 plus 2
    // make 7 and fit; 5 plus 3 make 8, so 5 are kept; 3 plus 4 make 7 and fit. Bytes that form no
    // valid sequence are cut at exactly 7.
    const Case cases[] = {
        {"", ""},
        {"1234567", "1234567"},
        {"12345678", "1234567"},
        {"123456\xC3\xA9", "123456"},            // 2-byte character would be cut
        {"12345\xC3\xA9", "12345\xC3\xA9"},      // fits exactly
        {"12345\xE5\xAE\x8F", "12345"},          // 3-byte character
        {"1234\xE5\xAE\x8F" "9", "1234\xE5\xAE\x8F"},
        {"123\xF0\x9F\x98\x80xx", "123\xF0\x9F\x98\x80"},
        {"1234\xF0\x9F\x98\x80", "1234"},        // 4-byte character
        {"\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9", "\xE9\xE9\xE9\xE9\xE9\xE9\xE9"}, // Latin-1 is cut bytewise
        {"\x80\x80\x80\x80\x80\x80\x80\x80\x80", "\x80\x80\x80\x80\x80\x80\x80"},
    };
    for (const Case& c : cases) {
        char field[8];
        // Filling with 'Z' first means a byte left unwritten, or a missing terminator, shows up in
        // the text read back.
        std::memset(field, 'Z', sizeof field);
        // The QByteArray overload and the C-string overload must give the same result.
        copyRecordText(field, c.source);
        EXPECT_EQ(recordText(field), c.expected) << c.source.toHex().constData();
        copyRecordText(field, c.source.constData());
        EXPECT_EQ(recordText(field), c.expected) << c.source.toHex().constData();
    }
    // A 4-byte field with no terminator at all: recordText stops at the field's size and gives all
    // four bytes.
    char field[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(recordText(field), QByteArray("abcd")); // never reads past an unterminated field
    // A null source leaves an empty, terminated field rather than the old text.
    copyRecordText(field, static_cast<const char*>(nullptr));
    EXPECT_STREQ(field, "");
}

// xmlReadNumber skips leading blanks, takes one sign, reads decimal digits up to the first
// non-digit, and returns 0 when no digit follows.
TEST(StoreRecords, NumbersAreReadFromTheStartOfTheText)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},        {"12", 12},     {"  12", 12},         {"\t5", 5},
        {"+7", 7},      {"-3", -3},     {"12abc", 12},        {"abc", 0},
        {"- 3", 0},     {"02", 2},      {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    // Text that has no digits right after the blanks and the sign, such as "abc" or "- 3", reads
    // as 0; a leading zero stays decimal, so "02" is 2.
    for (const auto& c : cases)
        EXPECT_EQ(xmlReadNumber(c.text), c.value) << c.text;
    // Values past the int range clamp to INT_MAX or INT_MIN, and a null pointer reads as 0.
    EXPECT_EQ(xmlReadNumber(nullptr), 0);
}

// Attribute texts longer than the record fields are cut to fit each field, while the file itself
// keeps them whole.
TEST_F(StoreTest, LongTextsOfAFileFillFieldsSafelyAndStayWholeInTheFile)
{
    // The 9000-byte Value is longer than the record field; import and export must still carry all
    // of it.
    const QByteArray value(9000, 'v');
    const QByteArray caption = QByteArray("\xD0\xAF").repeated(40); // 80 bytes of Cyrillic
    const QByteArray p = writeFile(
        "p.xml", "<Parameters><config index=\"1\" name=\"" + QByteArray(300, 'n') + "\"><macro><item keyCode=\"" +
                     QByteArray(40, '4') + "\" keyChar=\"" + caption + "\" operateType=\"1\" Value=\"" + value +
                     "\"/></macro></config></Parameters>");
    // Each field keeps one byte fewer than its size for the terminator: the 40-byte key code keeps
    // 15, the 9000-byte Value keeps 5119, and the 300-byte name keeps 127.
    customKeyInfo key;
    // The lookup passes the full 40-character key code, so matching is done against the attribute
    // in the file, not against the shortened field.
    store.SelectKeyItem(p, "1", QByteArray(40, '4'), &key);
    EXPECT_EQ(qstrlen(key.keyCode), 15u);
    EXPECT_EQ(qstrlen(key.Value), 5119u);
    // The caption is built from 2-byte characters, so the cut falls on a character boundary and
    // keeps an even count: 62 bytes, 31 characters.
    EXPECT_EQ(QByteArray(key.keyChar), caption.left(62));
    proFileInfo info;
    store.SelectProFileInfo(p, "1", &info);
    EXPECT_EQ(qstrlen(info.name), 127u);

    const QByteArray target = newProfileFile("target.xml");
    // The import copies the profile from the file's elements, not from the shortened fields, so
    // the full 9000-byte Value arrives in the target.
    ASSERT_TRUE(store.ImportProFileNode(target, p, "1"));
    EXPECT_TRUE(readFile(target).contains("Value=\"" + value + "\""));
}

// A record whose fields have no terminator is written using each field's full size, never the
// bytes past it.
TEST_F(StoreTest, UnterminatedRecordFieldsAreWrittenNoFurtherThanTheField)
{
    const QByteArray lib = path("lib.xml");
    ASSERT_TRUE(store.CreateXmlFile(lib));
    ASSERT_TRUE(store.InsertMacroNode(lib, "1", "M"));
    // Only the fields filled below matter; each one is filled to its last byte, so none of them
    // holds a terminator.
    macroEventInfo e; // no field is terminated
    // Generic over the array type, so sizeof gives each field's own size and the whole field,
    // terminator slot included, becomes 'x'.
    const auto fill = [](auto& field) { std::memset(field, 'x', sizeof field); };
    fill(e.mark);
    fill(e.delay);
    fill(e.type);
    fill(e.keyCode);
    fill(e.codeName);
    fill(e.operateExplain);
    ASSERT_TRUE(store.InsertItems(lib, {e}, "1"));
    QList<macroEventInfo> events;
    store.SelectAll(lib, "1", "", events);
    ASSERT_EQ(events.size(), 1);
    // Read back, the 64-byte mark field keeps 63 bytes and the 16-byte delay field keeps 15.
    EXPECT_EQ(qstrlen(events[0].mark), 63u);
    EXPECT_EQ(qstrlen(events[0].delay), 15u);
    // The file holds all 64 and all 16 bytes, so the write took each whole field and stopped at
    // its end, not at the next field's bytes.
    EXPECT_TRUE(readFile(lib).contains("mark=\"" + QByteArray(64, 'x') + "\" delay=\"" + QByteArray(16, 'x') + "\""));
}

namespace {

using Reader = std::function<void(xmlInterface&, const QByteArray&, xmlReadResult*)>;

// Like NamedWriter, but each call also receives the xmlReadResult that the reader fills in with
// what it found at the path.
struct NamedReader {
    const char* name;
    Reader read;
};

// Every operation that reads, aimed at profile "1", macro "1", preset "0".
QList<NamedReader> allReaders()
{
    // Each reader builds and discards its own outputs; only the status and reason in the result
    // pointer are checked.
    return {
        {"SelectNode", [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) { s.SelectNode(p, "1", r); }},
        {"SelectAllNodes",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) { s.SelectAllNodes(p, r); }},
        {"SelectAll",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             QList<macroEventInfo> events;
             s.SelectAll(p, "1", "", events, r);
         }},
        {"SelectProFileInfo",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             proFileInfo info;
             s.SelectProFileInfo(p, "1", &info, r);
         }},
        {"SelectKeyItem",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             customKeyInfo key;
             s.SelectKeyItem(p, "1", "4", &key, r);
         }},
        {"SelectAllKeyCodes",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             QList<QByteArray> codes;
             s.SelectAllKeyCodes(p, "1", codes, r);
         }},
        {"CountKeyItemsByValue",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) { s.CountKeyItemsByValue(p, "1", "1", "1", r); }},
        {"SelectFunctionSetting",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             functionSettingInfo info;
             s.SelectFunctionSetting(p, "1", &info, r);
         }},
        {"SelectBindMacroItems",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             QList<macroEventInfo> events;
             s.SelectBindMacroItems(p, "1", "1", events, r);
         }},
        {"SelectLightItem",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             colorInfoData data;
             s.SelectLightItem(p, "1", 0, 2, &data, r);
         }},
        {"IsLightItemExist",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) { s.IsLightItemExist(p, "1", 0, 2, r); }},
        {"SelectAllCustomColors",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             QList<customColorInfo> colors;
             s.SelectAllCustomColors(p, "1", colors, r);
         }},
        {"SelectAllCustomLeds",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             QList<customLedInfo> leds;
             s.SelectAllCustomLeds(p, "1", leds, r);
         }},
        {"SelectCustomLedItems",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             QList<customLedItemInfo> items;
             s.SelectCustomLedItems(p, "1", "0", items, r);
         }},
        {"SelectUsingCustomLedIndex",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) { s.SelectUsingCustomLedIndex(p, "1", r); }},
        {"SelectDefaultCustomLedItems",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             QList<customLedItemInfo> items;
             s.SelectDefaultCustomLedItems(p, "0", items, r);
         }},
        {"SelectHidList",
         [](xmlInterface& s, const QByteArray& p, xmlReadResult* r) {
             QList<hidListItem> items;
             s.SelectHidList(p, items, r);
         }},
    };
}

// Statuses are compared as names, so a failure prints a word instead of a number.
const char* statusName(xmlFileStatus status)
{
    switch (status) {
    case xmlFileStatus::Loaded:
        return "Loaded";
    case xmlFileStatus::Missing:
        return "Missing";
    case xmlFileStatus::Unreadable:
        return "Unreadable";
    case xmlFileStatus::Unparsable:
        return "Unparsable";
    }
    // Reached only for a value outside the four statuses, such as the -1 the reader test sets
    // beforehand.
    return "?";
}

} // namespace

// A real profile is a few KB; a file of several MiB is refused unread (the
// start and the key answers would stall on it) and left as it is.
TEST_F(StoreTest, AFileFarLargerThanAnyRealOneIsRefusedAndKept)
{
    // The file is a valid profile padded with 5 MiB of spaces, so its size is the only thing wrong
    // with it.
    QByteArray big = "<Parameters><config index=\"1\" name=\"P\">";
    big.append(QByteArray(5 * 1024 * 1024, ' '));
    big.append("</config></Parameters>");
    const QByteArray p = writeFile("big.xml", big);
    xmlReadResult result;
    EXPECT_TRUE(store.SelectAllNodes(p, &result).empty());
    // Too large counts as unreadable, not unparsable, since the file is never parsed, and the
    // reason says so.
    EXPECT_EQ(result.status, xmlFileStatus::Unreadable);
    EXPECT_TRUE(result.reason.contains(QStringLiteral("larger than"))) << result.reason.toStdString();
    // Writers refuse it too, and the bytes stay as they were.
    EXPECT_FALSE(store.InsertMacroNode(p, "2", "M"));
    EXPECT_EQ(readFile(p), big);
}

// Every reader reports the same status for a path, and gives a reason exactly when the file was
// there but could not be used.
TEST_F(StoreTest, EveryReaderSaysWhatItFoundAtThePath)
{
    struct Case {
        QString name;
        QByteArray path;
        xmlFileStatus expected;
    };
    QList<Case> cases{
        {"missing", path("missing.xml"), xmlFileStatus::Missing},
        {"empty path", QByteArray(), xmlFileStatus::Missing},
        {"valid profile file", newProfileFile("good.xml"), xmlFileStatus::Loaded},
        {"valid, without the asked profile", writeFile("other.xml", "<Parameters><config index=\"9\"/></Parameters>"),
         xmlFileStatus::Loaded},
    };
    for (const auto& f : kUnusableFiles)
        cases.append({QString::fromUtf8(f.name), writeFile(f.name, f.content), xmlFileStatus::Unparsable});
    EXPECT_TRUE(QDir(m_dir.path()).mkdir("folder.xml"));
    // A folder can be opened by name but not read as a file, so it counts as unreadable.
    cases.append({"folder", path("folder.xml"), xmlFileStatus::Unreadable});
    // root reads any file whatever its mode
    if (geteuid() != 0) {
        // Mode 0 takes away read access, which only applies to a user other than root.
        const QByteArray locked = newProfileFile("locked.xml");
        EXPECT_EQ(chmod(locked.constData(), 0), 0);
        cases.append({"no read access", locked, xmlFileStatus::Unreadable});
    }

    for (const Case& c : cases) {
        for (const NamedReader& r : allReaders()) {
            xmlReadResult result;
            // Set to a value outside the statuses, so a reader that never writes the status fails
            // with "?".
            result.status = xmlFileStatus(-1);
            r.read(store, c.path, &result);
            EXPECT_STREQ(statusName(result.status), statusName(c.expected)) << r.name << " on " << c.name.toStdString();
            // Loaded and missing come without a reason; unreadable and unparsable must carry one.
            EXPECT_EQ(result.reason.isEmpty(), c.expected == xmlFileStatus::Loaded || c.expected == xmlFileStatus::Missing)
                << r.name << " on " << c.name.toStdString() << ": " << result.reason.toStdString();
        }
    }
}

// The config element is never closed, and the reason names the line where parsing stopped.
TEST_F(StoreTest, TheReasonNamesWhereTheParserStopped)
{
    xmlReadResult result;
    store.SelectAllNodes(writeFile("bad.xml", "<Parameters>\n  <config index=\"1\">\n</Parameters>\n"), &result);
    EXPECT_EQ(result.status, xmlFileStatus::Unparsable);
    EXPECT_TRUE(result.reason.contains(QLatin1String("line "))) << result.reason.toStdString();
}

// xmlParseNesting counts nesting while skipping attribute values the way TinyXML does; it returns
// the deepest level of elements with separate end tags reached before the scan ends or stops, so a
// scan stopped inside the first start tag gives 0.
TEST(StoreNesting, AttributeValuesAreSteppedOverAsTinyXmlReadsThem)
{
    // Twenty distinct attribute names, so a repeated name can be checked among a short list and
    // among a longer one.
    QByteArray twenty;
    for (int i = 0; i < 20; ++i)
        twenty += " a" + QByteArray::number(i) + "=\"\"";
    const struct {
        const char* name;
        QByteArray text;
        int depth;
    } cases[] = {
        {"markup in quoted values", "<a x=\"<b><c>\" y='</a><d>'><e><f></f></e></a>", 3},
        {"unquoted values", "<a x=1 y=two/><b z=3><c/></b>", 1},
        {"a quote inside an unquoted value stops the parser", "<a x=1\"><b><c></c></b></a>", 0},
        {"an entity the parser cannot read stops it", "<a x=\"&#xZZ;\"><b><c></c></b></a>", 0},
        {"entities it can read", "<a x=\"&amp;&#x41;&#65;&lt;\"><b><c></c></b></a>", 3},
        {"a repeated name among a few stops it", "<a x=\"1\" y=\"2\" x=\"3\"><b></b></a>", 0},
        {"a repeated name among many stops it", "<a" + twenty + " a7=\"\"><b></b></a>", 0},
        {"many names, none repeated", "<a" + twenty + "><b><c/></b></a>", 2},
        {"an end tag matched as a prefix stops it", "<a><b></b></ab><c><d><e></e></d></c>", 2},
    };
    for (const auto& c : cases) {
        // Four zero bytes follow the text's own terminator, so any look-ahead of up to four bytes
        // past the text meets zeros; the limit of 64 is above every depth here.
        const QByteArray text = c.text + QByteArray(4, '\0');
        EXPECT_EQ(xmlParseNesting(text.constData(), 64), c.depth) << c.name;
    }
}

// The read of a profile's key items builds only the key items of each
// profile; what it loads, and why it refuses a file, must be what a read of
// the whole file gives.
TEST_F(StoreTest, KeyItemsReadWithoutTheLightsLoadAndFailAsTheWholeFile)
{
    // Profile 1 holds a light element, a custom-light block and a macro; profile 2 holds a
    // custom-light block and a macro, so both kinds of content stand in more than one profile.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n"
                            "  <config index=\"1\" name=\"Profile1\">\n    <light0>\n      <item keyCode=\"4\" />\n"
                            "    </light0>\n    <customLight>\n";
    const QByteArray preset = "      <customLed index=\"0\" name=\"C\">\n        <item keyCode=\"4\" colorR=\"1\" />\n"
                              "      </customLed>\n";
    // The macro's Value holds an entity, so a read that skipped elements must still decode what it
    // does build.
    const QByteArray tail = "    </customLight>\n    <macro>\n      <item keyCode=\"4\" Value=\"a &amp; b\" />\n"
                            "    </macro>\n  </config>\n  <config index=\"2\">\n    <customLight>" + preset +
                            "</customLight>\n    <macro><item keyCode=\"5\" /></macro>\n  </config>\n</Parameters>\n";
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"whole", head + preset + tail},
        {"end tags in a comment, CDATA and values", head + "<!-- </customLight></config> --><![CDATA[</customLight>]]>"
                                                           "<x a=\"</customLight>\" b='>' />" + preset + tail},
        {"an element left open in the lights", head + "<customLed index=\"1\"><item></customLed>" + tail},
        {"an unreadable entity in the lights", head + "<item a=\"&#xZZ;\" />" + tail},
        {"repeated names after the lights",
         head + preset + tail.left(tail.indexOf("<item")) + "<item keyCode=\"1\" keyCode=\"2\" />" +
             tail.mid(tail.indexOf("</macro>"))},
        {"the lights never closed", head + preset},
        {"stray Latin-1 bytes", head + "<item codeName=\"\xE9\" />" + preset + tail},
        // Only the root is read; elements after it are built whole.
        {"lights after the root",
         "<Parameters />\n<config index=\"1\"><customLight>" + preset + "</customLight></config>"},
    };
    // Elements at depth 3 (root 1, profile 2, profile child 3) are built only when named "macro";
    // others are kept as empty elements.
    const xmlUnbuilt keyItemsOnly{3, "macro"};
    const auto printed = [](const TiXmlDocument& doc) {
        TiXmlPrinter printer;
        doc.Accept(&printer);
        return std::string(printer.CStr());
    };
    for (const auto& c : cases) {
        const QByteArray p = writeFile("profile.xml", c.text);
        TiXmlDocument whole;
        xmlReadResult wholeRead;
        // The whole read is the reference: the partial reads must give the same status, the same
        // reason and the same Latin-1 repair flag as this one.
        xmlLoadDocument(p, whole, &wholeRead);
        TiXmlDocument part;
        xmlReadResult partRead;
        xmlLoadDocument(p, part, &partRead, &keyItemsOnly);
        EXPECT_EQ(partRead.status, wholeRead.status) << c.name;
        EXPECT_EQ(partRead.reason, wholeRead.reason) << c.name;
        EXPECT_EQ(partRead.latin1Repaired, wholeRead.latin1Repaired) << c.name;
        // The list of profiles reads their attributes only.
        TiXmlDocument attributesOnly;
        xmlReadResult attributesRead;
        // Profiles at depth 2 keep their attributes but get no children, which is all the list of
        // profiles reads.
        const xmlUnbuilt topLevelOnly{2, {}};
        xmlLoadDocument(p, attributesOnly, &attributesRead, &topLevelOnly);
        EXPECT_EQ(attributesRead.status, wholeRead.status) << c.name;
        EXPECT_EQ(attributesRead.reason, wholeRead.reason) << c.name;
        // For a refused file, the partial read's reason must match TinyXML's own message, row and
        // column, so an error inside skipped content is still reported where the full parser finds
        // it.
        if (wholeRead.status != xmlFileStatus::Loaded) {
            // Where TinyXML says it stopped, counting rows and columns itself.
            TiXmlDocument plain;
            // Parsing the text in memory gives the row and column TinyXML counts itself,
            // independent of the store's loader.
            plain.Parse(c.text.constData(), nullptr, TIXML_DEFAULT_ENCODING);
            ASSERT_TRUE(plain.Error()) << c.name;
            EXPECT_EQ(partRead.reason, QStringLiteral("%1 at line %2, column %3")
                                           .arg(QString::fromUtf8(plain.ErrorDesc()))
                                           .arg(plain.ErrorRow())
                                           .arg(plain.ErrorCol()))
                << c.name;
            // A refused file has no tree to compare, so the case ends here.
            continue;
        }
        // Records whether anything was removed from the whole tree, so the comparison below cannot
        // pass merely because the cases had nothing to skip.
        bool leftOut = false;
        for (TiXmlElement* profile = whole.RootElement()->FirstChildElement(); profile;
             profile = profile->NextSiblingElement()) {
            for (TiXmlElement* e = profile->FirstChildElement(); e; e = e->NextSiblingElement()) {
                // A non-macro profile child with content is emptied, which makes the whole tree
                // match what the partial read built.
                if (e->ValueStr() != "macro" && !e->NoChildren()) {
                    e->Clear();
                    leftOut = true;
                }
            }
        }
        // Something is left out exactly when the root has children; in the case with lights after
        // the root the root is empty and nothing is skipped.
        EXPECT_EQ(leftOut, whole.RootElement()->FirstChild() != nullptr) << c.name;
        EXPECT_EQ(printed(part), printed(whole)) << c.name;

        for (TiXmlElement* profile = whole.RootElement()->FirstChildElement(); profile;
             profile = profile->NextSiblingElement())
            profile->Clear();
        EXPECT_EQ(printed(attributesOnly), printed(whole)) << c.name;
    }
}

// A save that fails writes exactly one line to the daily log, naming the path and then the reason
// in parentheses.
TEST_F(StoreTest, AFailedSaveIsSaidInTheDailyLog)
{
    // The folder does not exist, so the save cannot create its side file.
    const QByteArray target = path("no-such-folder/quorixMacro.xml");
    // The manager is created before the mark, so its own start line falls outside the lines
    // counted.
    DDataManager::instance(); // its start line is not part of this
    const dailyLogTest::Mark before = dailyLogTest::mark();
    EXPECT_FALSE(store.CreateXmlFile(target));
    const QStringList lines = dailyLogTest::textsSince(before);
    // Exactly one line, so the failure is logged once and not again by each layer it passes
    // through.
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("-------------- *** XML save failed: ")
                                         + QFile::decodeName(target) + QStringLiteral(" (")))
        << lines.first().toStdString();
}

// A save cut short by a file-size limit was said with "Unknown error": the
// line gives the system's reason, whether the text went through the file's
// buffer or past it.
TEST_F(StoreTest, AWriteCutShortGivesTheSystemsReason)
{
    // Created before the child starts, so the child's log lines are the save's only.
    DDataManager::instance();
    const QByteArray expected = std::strerror(EFBIG);
    // The two sizes give a 2000-byte document and a 100000-byte document, both over the 1000-byte
    // limit set in the child.
    for (const int bytes : {2000, 100000}) {
        SCOPED_TRACE(bytes);
        TiXmlDocument doc;
        doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
        TiXmlElement root("Parameters");
        root.SetAttribute("fill", std::string(size_t(bytes), 'x'));
        doc.InsertEndChild(root);
        const QByteArray target = path("limited.xml");
        // The file-size limit applies to the whole process, so it is set only in a child and the
        // parent keeps writing normally.
        const quorixtest::ChildEnd end = quorixtest::runInChild(
            [] { return quorixtest::limitFileSize(1000); },
            [&] {
                // Static because the handler must be a plain function with no captures; it
                // collects every message the child logs.
                static QString seen;
                qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
                    seen += text + QLatin1Char('\n');
                });
                const bool saved = xmlSaveDocument(target, doc);
                // The child's messages are printed to stderr so they show in the test output when
                // the check fails.
                std::fprintf(stderr, "%s", seen.toLocal8Bit().constData());
                // The child passes only if the save failed, the failure was logged, and the line
                // carries the system's text for EFBIG.
                return !saved && seen.contains(QStringLiteral("XML save failed"))
                    && seen.contains(QString::fromLocal8Bit(expected));
            });
        // Both conditions: the child ended normally rather than by a signal, and its check
        // returned true.
        EXPECT_TRUE(end.exited && end.result);
    }
}

namespace {

// What stands at a path, a link not followed: its kind, a link's target, a
// file's mode and bytes.
QByteArray standing(const QByteArray& path)
{
    // lstat does not follow links, so a link is described as a link, with its target, rather than
    // by what it points to.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return "nothing";
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX] = {};
        // readlink writes no terminator; the zeroed buffer, one byte kept free, and a count
        // clamped at 0 for a failed call keep the text well formed.
        const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
        return "link to " + QByteArray(target, int(std::max<ssize_t>(n, 0)));
    }
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISDIR(st.st_mode))
        return "folder";
    QFile file(QFile::decodeName(path));
    file.open(QIODevice::ReadOnly);
    // The permission bits print in octal, so 0640 gives "640", followed by the file's bytes; the
    // test later takes three digits after "file ".
    return "file " + QByteArray::number(st.st_mode & 07777, 8) + " " + file.readAll();
}

// Creates the link and gives it an owner; changing it to another user's id needs root, which is
// why those cases need root.
bool makeLink(const QByteArray& to, const QByteArray& at, uid_t owner)
{
    return ::symlink(to.constData(), at.constData()) == 0 && ::lchown(at.constData(), owner, owner) == 0;
}

} // namespace

// What stands at the name decides where a save goes, as before for what is
// the user's own: a file is replaced whole with its mode kept, a link of the
// user's is followed (however it is written, to a file or to none yet) and
// stays a link. What is not a file is refused without waiting on it, and so
// is another user's link in a folder others can write (a sticky /tmp), which
// the saves followed to wherever that user chose; the same holds for a link
// at any folder of the path, where only the last name was looked at. A file
// the user made read-only is left as it is (the save replaced it, mode and
// all). Nothing of a save is left beside the files.
TEST_F(StoreTest, WhatStandsAtTheNameDecidesWhereASaveGoes)
{
    // Root reads and writes regardless of file modes, and only root can hand a link to another
    // user.
    const bool root = ::geteuid() == 0;
    const uid_t me = ::geteuid();
    // A fixed user id different from the test's, used as the owner of another user's links.
    const uid_t other = 65534;
    const QByteArray old = "<Parameters>old</Parameters>";
    const struct Case {
        const char* name;
        // Applied to f after setup, so the cases cover a folder only the user writes (0755), one
        // anyone writes (0777) and a sticky one (01777).
        mode_t folderMode;
        // Cases that give a link to another user can only be set up as root and are skipped
        // otherwise.
        bool needsRoot;
        // Sets up "name" in folder f (and what it leads to in folder e).
        std::function<bool(const QByteArray& f, const QByteArray& e)> setUp;
        const char* written; // where the text lands: "name", "elsewhere" or "" (refused)
        const char* reason;  // the reason of a refusal
        const char* at = "name"; // the path in f handed to the save
    } cases[] = {
        {"nothing", 0755, false, [](const QByteArray&, const QByteArray&) { return true; }, "name", ""},
        {"a file", 0755, false,
         [&](const QByteArray& f, const QByteArray&) {
             QFile file(QFile::decodeName(f + "/name"));
             return file.open(QIODevice::WriteOnly) && file.write(old) == old.size()
                 && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
         },
         "name", ""},
        {"the user's link", 0755, false,
         [&](const QByteArray& f, const QByteArray& e) {
             QFile file(QFile::decodeName(e + "/target"));
             return file.open(QIODevice::WriteOnly) && file.write(old) == old.size()
                 && makeLink(e + "/target", f + "/name", me);
         },
         "elsewhere", ""},
        {"the user's relative link to a link", 0755, false,
         [&](const QByteArray& f, const QByteArray& e) {
             // The link at the name is relative, "sub/hop", and resolves from f to another link
             // that leads to e.
             return QDir().mkpath(QFile::decodeName(f + "/sub")) && makeLink(e + "/target", f + "/sub/hop", me)
                 && makeLink("sub/hop", f + "/name", me);
         },
         "elsewhere", ""},
        {"the user's dangling link", 0755, false,
         [&](const QByteArray& f, const QByteArray& e) { return makeLink(e + "/target", f + "/name", me); },
         "elsewhere", ""},
        {"a loop of links", 0755, false,
         [&](const QByteArray& f, const QByteArray&) {
             // name points to other and other points back to name, so following them never ends,
             // and the system reports too many levels of symbolic links.
             return makeLink("other", f + "/name", me) && makeLink("name", f + "/other", me);
         },
         "", "Too many levels of symbolic links"},
        {"a FIFO", 0755, false,
         [](const QByteArray& f, const QByteArray&) { return ::mkfifo((f + "/name").constData(), 0600) == 0; }, "",
         "not a regular file"},
        {"a folder", 0755, false,
         [](const QByteArray& f, const QByteArray&) { return QDir().mkpath(QFile::decodeName(f + "/name")); }, "",
         "not a regular file"},
        {"another user's link, shared sticky folder", 01777, true,
         [&](const QByteArray& f, const QByteArray& e) {
             QFile file(QFile::decodeName(e + "/target"));
             return file.open(QIODevice::WriteOnly) && file.write(old) == old.size()
                 && makeLink(e + "/target", f + "/name", other);
         },
         "", "a link of another user, in a folder others can write"},
        {"another user's dangling link, folder others can write", 0777, true,
         [&](const QByteArray& f, const QByteArray& e) { return makeLink(e + "/target", f + "/name", other); }, "",
         "a link of another user, in a folder others can write"},
        {"another user's link, folder only the user writes", 0755, true,
         [&](const QByteArray& f, const QByteArray& e) { return makeLink(e + "/target", f + "/name", other); },
         "elsewhere", ""},
        // A file the user took every write bit from stays, also for root.
        {"a read-only file", 0755, false,
         [&](const QByteArray& f, const QByteArray&) {
             QFile file(QFile::decodeName(f + "/name"));
             return file.open(QIODevice::WriteOnly) && file.write(old) == old.size()
                 && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
         },
         "", "is not writable"},
        // Links at a folder in the path are decided as at the name.
        {"the user's link at a folder", 0777, false,
         [&](const QByteArray& f, const QByteArray& e) {
             QFile file(QFile::decodeName(e + "/target"));
             return file.open(QIODevice::WriteOnly) && file.write(old) == old.size() && makeLink(e, f + "/sub", me);
         },
         "elsewhere", "", "sub/target"},
        {"another user's link at a folder, folder others can write", 0777, true,
         [&](const QByteArray& f, const QByteArray& e) {
             QFile file(QFile::decodeName(e + "/target"));
             return file.open(QIODevice::WriteOnly) && file.write(old) == old.size()
                 && makeLink(e, f + "/sub", other);
         },
         "", "a link of another user, in a folder others can write", "sub/target"},
        {"another user's link at a folder, shared sticky folder, further down", 01777, true,
         [&](const QByteArray& f, const QByteArray& e) {
             return QDir().mkpath(QFile::decodeName(e + "/deeper")) && makeLink(e, f + "/sub", other);
         },
         "", "a link of another user, in a folder others can write", "sub/deeper/../target"},
        {"another user's link at a folder, folder only the user writes", 0755, true,
         [&](const QByteArray& f, const QByteArray& e) { return makeLink(e, f + "/sub", other); }, "elsewhere", "",
         "sub/target"},
    };
    DDataManager::instance();
    // umask can only be read by setting it, so it is set to 0 and restored at once; with 022,
    // newMode comes to "644".
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QByteArray newMode = QByteArray::number(0666 & ~mask, 8);
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) {
            std::printf("skipped without root (a link cannot be given to another user): %s\n", c.name);
            continue;
        }
        // Each case gets its own numbered pair of folders, so nothing set up by one case is seen
        // by the next.
        const QByteArray folder = path(QByteArray("f" + QByteArray::number(++round)).constData());
        const QByteArray elsewhere = path(QByteArray("e" + QByteArray::number(round)).constData());
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)) && QDir().mkpath(QFile::decodeName(elsewhere)));
        // The mode is set after mkpath, because mkpath applies the umask and could not give 0777
        // or 01777.
        ASSERT_EQ(::chmod(folder.constData(), c.folderMode), 0);
        ASSERT_TRUE(c.setUp(folder, elsewhere));
        // What stands in f: the name, or the first folder of the path.
        const QByteArray name = folder + "/" + QByteArray(c.at).split('/').first();
        const QByteArray target = elsewhere + "/target";
        // Both places are recorded before the save, so each branch below can require that the one
        // not written stayed exactly as it was.
        const QByteArray nameBefore = standing(name);
        const QByteArray targetBefore = standing(target);

        TiXmlDocument doc;
        doc.Parse("<Parameters>new</Parameters>");
        const dailyLogTest::Mark logged = dailyLogTest::mark();
        // The path passed on is f joined with the case's at, "name" for most cases, so the links
        // at a folder stand in the middle of the path.
        const bool saved = xmlSaveDocument(folder + "/" + c.at, doc);

        // A save succeeds exactly when the case says where the text lands.
        EXPECT_EQ(saved, *c.written != '\0');
        const QByteArray text = "<Parameters>new</Parameters>\n";
        // Three mode digits after "file ": from "file 640 old" that is "640"; empty when nothing
        // or something other than a file stood there.
        const QByteArray wasFile = nameBefore.startsWith("file ") ? nameBefore.mid(5, 3) : QByteArray();
        if (QByteArray(c.written) == "name") {
            // A file keeps its mode; a new one gets what the umask leaves.
            EXPECT_EQ(standing(name), "file " + (wasFile.isEmpty() ? newMode : wasFile) + " " + text);
            EXPECT_EQ(standing(target), targetBefore);
        } else if (QByteArray(c.written) == "elsewhere") {
            // An existing target keeps its mode; a dangling link's target is created with the
            // umask's mode.
            const QByteArray targetMode = targetBefore.startsWith("file ") ? targetBefore.mid(5, 3) : newMode;
            EXPECT_EQ(standing(target), "file " + targetMode + " " + text);
            // The name stands as before, so a link stays a link with the same target.
            EXPECT_EQ(standing(name), nameBefore);
        } else {
            EXPECT_EQ(standing(name), nameBefore);
            EXPECT_EQ(standing(target), targetBefore);
            const QStringList lines = dailyLogTest::textsSince(logged);
            // A refusal writes exactly one log line, and that line holds the case's reason.
            EXPECT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.join('\n').contains(QLatin1String(c.reason))) << lines.join('\n').toStdString();
        }
        // Both folders may hold only names the setups made, so any side file a save left would
        // fail here.
        for (const QByteArray& f : {folder, elsewhere}) {
            for (const QString& entry : QDir(QFile::decodeName(f)).entryList(QDir::AllEntries | QDir::Hidden |
                                                                              QDir::System | QDir::NoDotAndDotDot))
                EXPECT_TRUE(QStringList({"name", "target", "other", "sub", "deeper"}).contains(entry))
                    << entry.toStdString();
        }
    }
}

// A save killed while its side file is written leaves nothing behind; one
// killed after the side file is whole and named leaves it under the name the
// next start knows as the store's own.
TEST_F(StoreTest, AKilledSaveLeavesNothingOrASideFileKnownByItsName)
{
    // A save killed in a child at two points: while the side file is written, and once it is
    // complete but not yet renamed.
    const QByteArray lib = path("quorixMacro.xml");
    ASSERT_TRUE(store.CreateXmlFile(lib));
    const QByteArray before = readFile(lib);
    // The order matters: the first round must leave nothing, so the single leftover counted in the
    // second is its own.
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "killed before the rename" : "killed while writing");
        // The kill ends the child, so the hooks installed in it never reach the parent's saves.
        const quorixtest::ChildEnd end = quorixtest::runInChild(nullptr, [&] {
            if (whole)
                xmlSetBeforeReplaceHook([](const QString&) { return ::raise(SIGKILL) == 0; });
            else
                xmlSetSaveStepHook([](xmlSaveStep step, const QString&) {
                    // The kill comes as soon as the side file is opened, before anything is
                    // written to it.
                    if (step == xmlSaveStep::SideFileOpened)
                        ::raise(SIGKILL);
                });
            return store.InsertMacroNode(lib, "1", "Lost");
        });
        // Both children must end by SIGKILL, so the insert never returned in either round.
        EXPECT_EQ(end.signal, SIGKILL);
        // In both rounds the library keeps the bytes CreateXmlFile gave it.
        EXPECT_EQ(readFile(lib), before);
        QStringList left = folderEntries();
        left.removeAll(QStringLiteral("quorixMacro.xml"));
        if (!whole) {
            // The test requires the folder to hold nothing beside the library, even though the
            // kill came after the side file was opened.
            EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
        } else {
            ASSERT_EQ(left.size(), 1);
            // The one file left must be recognised by its name as a side file of quorixMacro.xml.
            EXPECT_TRUE(xmlIsSideFileOf(QFile::encodeName(left.first()), "quorixMacro.xml")) << left.first().toStdString();
            // The side file is removed so the fixture's folder holds only the library afterwards.
            QFile::remove(QFile::decodeName(path(left.first().toUtf8().constData())));
        }
    }
}
