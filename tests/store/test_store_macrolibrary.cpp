// The macro library's store: each write leaves the same bytes as the XML
// store's writer of that operation, and its model then answers as the XML
// store's readers do, without reading the file again; the file is read once
// per change, a change by another writer is seen, and a write the system cuts
// short is said and leaves the file and the answers as they were.

#include "storeFixture.h"
#include "childProcess.h"
#include "handEdit.h"
#include "macroLibraryStore.h"

#include <QRegularExpression>
#include <QSaveFile>

#include <functional>
#include <sys/stat.h>

namespace {

// Comments, attributes the program does not know, an element without an
// index, a repeated index, a name that needs escaping and a delay past the
// player's range: what a user's library may hold and every write keeps.
const char* const kLibrary = R"(<?xml version="1.0" encoding="UTF-8" ?>
<Parameters>
    <!-- kept by every writer -->
    <macro index="2" name="Zwei &amp; &quot;more&quot;" extra="x">
        <item mark="aaaaaaaaaaaaaaaa" delay="70000" type="key" keyCode="4" codeName="A" operateExplain="down" />
        <item mark="aaaaaaaaaaaaaaaa" delay="10" type="key" keyCode="4" codeName="A" operateExplain="up" />
        <item mark="bbbbbbbbbbbbbbbb" delay="20" type="mouse" keyCode="513" codeName="Left" operateExplain="down" />
        <item mark="bbbbbbbbbbbbbbbb" delay="30" type="mouse" keyCode="514" codeName="LeftUp" operateExplain="up" />
        <item mark="cccccccccccccccc" delay="5" type="key" keyCode="5" codeName="B" operateExplain="down" note="bbbbbbbbbbbbbbbb" />
    </macro>
    <macro index="1" name="Один" />
    <macro name="no index" />
    <macro index="3" name="Three">
        <item mark="dddddddddddddddd" delay="1" type="key" keyCode="6" codeName="C" operateExplain="down" />
    </macro>
    <macro index="3" name="Three again" />
</Parameters>
)";

const char* const kImport = R"(<?xml version="1.0" encoding="UTF-8" ?>
<Parameters>
    <macro index="7" name="Combo">
        <item mark="1" delay="99999" type="key" keyCode="4" codeName="A" operateExplain="down" />
        <item mark="1" delay="10" type="key" keyCode="4" codeName="A" operateExplain="up" />
    </macro>
</Parameters>
)";

// Each event becomes one line of its six fields joined by single spaces, so two lists of these
// lines are equal only when every field of every event matches in the same order.
QByteArray describe(const macroEventInfo& e)
{
    return recordText(e.mark) + ' ' + recordText(e.delay) + ' ' + recordText(e.type) + ' ' + recordText(e.keyCode)
        + ' ' + recordText(e.codeName) + ' ' + recordText(e.operateExplain);
}

// The order of the events is kept, so a move of one event shows up as a different list even when
// the same events remain.
QList<QByteArray> describe(const QList<macroEventInfo>& events)
{
    QList<QByteArray> out;
    for (const macroEventInfo& e : events)
        out << describe(e);
    return out;
}

// Every answer of a library source, one line each.
QList<QByteArray> answers(const macroLibrarySource& source)
{
    QList<QByteArray> out;
    // Each macro's heading line is followed by its events, so one list covers the order of the
    // macros, their names and their events. The events are asked for by index alone, so for the
    // repeated index 3 both sides must agree on which macro answers.
    for (const macroListEntry& m : source.macros()) {
        out << "macro " + m.index + ' ' + m.name;
        out += describe(source.macroEvents(m.index));
    }
    return out;
}

// The same answers through the XML store's readers.
QList<QByteArray> answers(xmlInterface& xml, const QByteArray& path)
{
    QList<QByteArray> out;
    // SelectAllNodes gives index and name pairs, and SelectAll is asked by both of them; these are
    // the lines the store's model is held to.
    for (const auto& node : xml.SelectAllNodes(path)) {
        out << "macro " + node.first + ' ' + node.second;
        QList<macroEventInfo> events;
        xml.SelectAll(path, node.first, node.second, events);
        out += describe(events);
    }
    return out;
}

// Fresh marks are random: an import is compared with them left out.
QByteArray withoutMarks(QByteArray text)
{
    // Only marks of exactly sixteen lowercase hex digits are blanked. This also blanks the a–d
    // marks of kLibrary and the digit marks of pairsOf, on both sides alike, so the two files
    // still have to agree everywhere else.
    return QString::fromUtf8(text)
        .replace(QRegularExpression(QStringLiteral("mark=\"[0-9a-f]{16}\"")), QStringLiteral("mark=\"\""))
        .toUtf8();
}

// One operation expressed twice. The two writers run on separate copies of the same library, and
// their results, files and the store's answers are then compared.
struct Write {
    const char* name;
    // The XML store's writers of the operation, on the library at that path.
    std::function<bool(xmlInterface&, const QByteArray& library, const QByteArray& importFile)> before;
    // The same operation through the store under test, which works on its model and then saves.
    std::function<bool(MacroLibraryStore&, const QByteArray& importFile)> now;
    // Set only for the import. Its written marks are random and it is expected to open exactly one
    // file, the import file.
    bool freshMarks = false;
};

class MacroLibraryStoreTest : public StoreTest
{
protected:
    // Builds n press and release pairs of key 7, each pair sharing one sixteen-digit mark counted
    // up from 2000000000000000. For example, pairsOf(2) gives four events with marks ending 000,
    // 000, 001 and 001. Each lambda calls it afresh, so both writers get identical events.
    static QList<macroEventInfo> pairsOf(int pairs)
    {
        QList<macroEventInfo> events;
        for (int i = 0; i < pairs; ++i) {
            const QByteArray mark = QByteArray::number(2000000000000000LL + i);
            events << event(mark.constData(), "10", "key", "7", "D", "down")
                   << event(mark.constData(), "15", "key", "7", "D", "up");
        }
        return events;
    }

    static std::vector<Write> writes()
    {
        // Both writers get this same record, so their files must agree on which of its fields they
        // keep and which they drop.
        const macroEventInfo changed = event("ignored", "44", "mouse", "516", "Right", "ignored");
        // Appending 98 pairs (196 events) to macro 2, which already holds five items, asks for 201
        // events. The cases on index 9 name no macro in the library, so both writers must answer
        // the same when nothing matches.
        return {
            {"add", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.InsertMacroNode(p, "4", "Vier"); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.addMacro("4", "Vier"); }},
            {"rename", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.UpDateNodeName(p, "3", "Drei <3>"); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.renameMacro("3", "Drei <3>"); }},
            {"rename a missing macro", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.UpDateNodeName(p, "9", "N"); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.renameMacro("9", "N"); }},
            {"delete the first of an index", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.DeleteNode(p, "3"); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.deleteMacro("3"); }},
            {"delete a missing macro", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.DeleteNode(p, "9"); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.deleteMacro("9"); }},
            {"append events", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.InsertItems(p, pairsOf(2), "1"); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.appendEvents("1", pairsOf(2)); }},
            {"append to a missing macro", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.InsertItems(p, pairsOf(1), "9"); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.appendEvents("9", pairsOf(1)); }},
            {"append past the event limit", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.InsertItems(p, pairsOf(98), "2"); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.appendEvents("2", pairsOf(98)); }},
            {"delete events by a mark found in any attribute", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.DeleteItem(p, "2", "bbbbbbbbbbbbbbbb"); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.deleteEvents("2", "bbbbbbbbbbbbbbbb"); }},
            {"update a press", [changed](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.UpDateItem(p, "2", "aaaaaaaaaaaaaaaa", 0, changed); },
             [changed](MacroLibraryStore& s, const QByteArray&) { return s.updateEvent("2", "aaaaaaaaaaaaaaaa", 0, changed); }},
            {"update a release", [changed](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.UpDateItem(p, "2", "aaaaaaaaaaaaaaaa", 1, changed); },
             [changed](MacroLibraryStore& s, const QByteArray&) { return s.updateEvent("2", "aaaaaaaaaaaaaaaa", 1, changed); }},
            {"move up", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.MoveItem(p, "2", "bbbbbbbbbbbbbbbb", 1, 0); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.moveEvent("2", "bbbbbbbbbbbbbbbb", true, 0); }},
            {"move down", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.MoveItem(p, "2", "aaaaaaaaaaaaaaaa", 0, 1); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.moveEvent("2", "aaaaaaaaaaaaaaaa", false, 1); }},
            {"write again with events", [](xmlInterface& x, const QByteArray& p, const QByteArray&) {
                 // The old path takes three calls, and && stops at the first one that fails.
                 // replaceEvents has to leave the same bytes in a single call, including the name
                 // it writes back.
                 return x.DeleteNode(p, "2") && x.InsertMacroNode(p, "2", "Zwei") && x.InsertItems(p, pairsOf(3), "2"); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.replaceEvents("2", "Zwei", pairsOf(3)); }},
            {"clear", [](xmlInterface& x, const QByteArray& p, const QByteArray&) { return x.DeleteNode(p, "2") && x.InsertMacroNode(p, "2", "Zwei"); },
             [](MacroLibraryStore& s, const QByteArray&) { return s.replaceEvents("2", "Zwei", {}); }},
            {"import", [](xmlInterface& x, const QByteArray& p, const QByteArray& i) {
                 // The import file asks for index 7, but both writers are told to store the macro
                 // as index 5 named Combo.
                 return x.ImportMacroNode(p, i, "5", "Combo") == macroImportResult::Imported; },
             [](MacroLibraryStore& s, const QByteArray& i) { return s.importMacro(i, "5", "Combo") == macroImportResult::Imported; },
             true},
        };
    }

    // The library written to a file of that name.
    QByteArray library(const char* name) { return writeFile(name, kLibrary); }

    // Reads the file at p again through the fixture's XML store. Each model's answers are compared
    // with this.
    QList<QByteArray> fileAnswers(const QByteArray& p) { return answers(store, p); }
};

} // namespace

TEST_F(MacroLibraryStoreTest, EachWriteLeavesTheOldWritersBytesAndItsModelAnswersAsTheFile)
{
    // Written once and only read by every case.
    const QByteArray importFile = writeFile("import.xml", kImport);
    for (const Write& write : writes()) {
        SCOPED_TRACE(write.name);
        // Every case starts from two fresh copies of the same library, so no case sees an earlier
        // case's write.
        const QByteArray old = library("old.xml");
        const QByteArray now = library("now.xml");
        // The result of the old writers is kept, so a refusal, such as for a missing index or too
        // many events, must also be a refusal from the store.
        const bool oldWritten = write.before(store, old, importFile);
        // Read after the other save: any save of the store's files makes the
        // next read read again.
        MacroLibraryStore library(now);
        // This first query makes the model read its file. Checking it here means a later mismatch
        // can only come from the write.
        ASSERT_EQ(answers(library), fileAnswers(now));
        // Opens are counted around the write alone, after the model's own read has already
        // happened.
        const unsigned long long opens = xmlOpenCount();
        const bool written = write.now(library, importFile);
        // Taken before anything reads the file again, so this is the model the write left behind
        // and not a fresh read.
        const QList<QByteArray> modelAnswers = answers(library);
        // Only an import reads a file: the one it imports.
        EXPECT_EQ(xmlOpenCount() - opens, write.freshMarks ? 1u : 0u);

        EXPECT_EQ(written, oldWritten);
        // Only the import is compared without marks; every other case must match byte for byte.
        if (write.freshMarks)
            EXPECT_EQ(withoutMarks(readFile(now)), withoutMarks(readFile(old)));
        else
            EXPECT_EQ(readFile(now), readFile(old));
        EXPECT_EQ(modelAnswers, fileAnswers(now));
    }
}

TEST_F(MacroLibraryStoreTest, ExportWritesTheOldWritersFileInOneSaveForItsOwnerOnly)
{
    const QByteArray source = library("library.xml");
    const QByteArray old = path("old-export.xml");
    QList<macroEventInfo> events;
    // An empty name leaves the index alone to pick the macro. These events build the reference
    // export.
    store.SelectAll(source, "2", "", events);
    // The reference export is made by the old writers: a private file, one macro node carrying the
    // export name, then its items.
    ASSERT_TRUE(store.CreatePrivateXmlFile(old) && store.InsertMacroNode(old, "2", "Zwei & more")
                && store.InsertItems(old, events, "2"));

    MacroLibraryStore library(source);
    const QByteArray now = path("export.xml");
    // Exactly one save means the export file is written whole in one step.
    const unsigned long long saves = xmlSaveCount();
    ASSERT_TRUE(library.exportMacro("2", "Zwei & more", now));
    EXPECT_EQ(xmlSaveCount() - saves, 1u);
    EXPECT_EQ(readFile(now), readFile(old));
    struct stat st {};
    ASSERT_EQ(::stat(now.constData(), &st), 0);
    // Only the owner may read and write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Exporting must leave the source library byte for byte as written.
    EXPECT_EQ(readFile(source), QByteArray(kLibrary));
}

TEST_F(MacroLibraryStoreTest, TheFileIsReadOncePerChangeAndAChangeByAnotherWriterIsSeen)
{
    const QByteArray p = library("library.xml");
    MacroLibraryStore library(p);
    // The queries go through the base reference, so the read interface itself is what gets
    // counted.
    const macroLibrarySource& source = library;

    // Five rounds of three queries cost a single open: the first query reads the file, and the
    // other fourteen answer from the model.
    unsigned long long opens = xmlOpenCount();
    for (int i = 0; i < 5; ++i) {
        source.macros();
        source.macroEvents("2");
        library.hasMacro("1");
    }
    EXPECT_EQ(xmlOpenCount() - opens, 1u);

    // Its own writes bring the model along: no read.
    opens = xmlOpenCount();
    ASSERT_TRUE(library.addMacro("4", "Vier"));
    ASSERT_TRUE(library.appendEvents("4", pairsOf(1)));
    // The appended pair is answered from the model, with no read counted below.
    EXPECT_EQ(describe(source.macroEvents("4")), describe(pairsOf(1)));
    EXPECT_EQ(xmlOpenCount() - opens, 0u);

    // Another writer through the XML store.
    ASSERT_TRUE(store.UpDateNodeName(p, "4", "Four"));
    opens = xmlOpenCount();
    const QList<QByteArray> seen = answers(source);
    // A save by another writer makes the next query read the file exactly once.
    EXPECT_EQ(xmlOpenCount() - opens, 1u);
    EXPECT_EQ(seen, fileAnswers(p));
    EXPECT_TRUE(seen.contains("macro 4 Four"));

    // Another program, writing the file in place: a size of its own.
    {
        QFile file(QFile::decodeName(p));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n<macro index=\"8\" name=\"Acht\" />\n</Parameters>\n");
    }
    // The in-place write changes the size, so the new content must be answered.
    EXPECT_EQ(answers(source), QList<QByteArray>{"macro 8 Acht"});
    // Replacing it by another file of the same size.
    {
        // Index 8 and 9 and the names Acht and Neun have the same lengths, so the replacing file
        // has the same size as the one it replaces. Size alone cannot tell them apart.
        QSaveFile file(QFile::decodeName(p));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n<macro index=\"9\" name=\"Neun\" />\n</Parameters>\n");
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(answers(source), QList<QByteArray>{"macro 9 Neun"});
}

// An edit that keeps the size and puts the modification time back was taken
// for no change: the next write put the document of the last read over it.
TEST_F(MacroLibraryStoreTest, AHandEditThatPutsTheTimeBackIsSeenAndKeptByTheNextWrite)
{
    const QByteArray p = library("library.xml");
    MacroLibraryStore library(p);
    ASSERT_TRUE(answers(library).contains("macro 3 Three"));
    // Three, Drei! and Tres! are all five characters long, so neither edit changes the file's
    // size.
    ASSERT_TRUE(quorixtest::editKeepingTimes(p, "name=\"Three\"", "name=\"Drei!\""));
    EXPECT_TRUE(answers(library).contains("macro 3 Drei!"));

    // This edit is made after the model has read Drei!. The next write must start from the file as
    // it now is, so that Tres! survives next to the added Vier.
    ASSERT_TRUE(quorixtest::editKeepingTimes(p, "name=\"Drei!\"", "name=\"Tres!\""));
    ASSERT_TRUE(library.addMacro("4", "Vier"));
    const QByteArray file = readFile(p);
    EXPECT_TRUE(file.contains("name=\"Tres!\"")) << file.constData();
    EXPECT_TRUE(file.contains("name=\"Vier\""));
    EXPECT_EQ(answers(library), fileAnswers(p));
}

TEST_F(MacroLibraryStoreTest, AFileThatCannotBeReadIsNeitherAnsweredNorWritten)
{
    // The elements are never closed, so the file cannot be parsed.
    const QByteArray broken = writeFile("broken.xml", "<Parameters><macro index=\"1\" name=\"x\">");
    MacroLibraryStore library(broken);
    EXPECT_TRUE(library.macros().isEmpty());
    // The model reports why it holds nothing.
    EXPECT_EQ(library.model().read().status, xmlFileStatus::Unparsable);
    EXPECT_FALSE(library.addMacro("2", "Macro2"));
    EXPECT_FALSE(library.replaceEvents("1", "x", {}));
    EXPECT_EQ(library.importMacro(writeFile("import.xml", kImport), "2", "Combo"), macroImportResult::NotWritten);
    // None of the refused writes has touched the broken bytes.
    EXPECT_EQ(readFile(broken), QByteArray("<Parameters><macro index=\"1\" name=\"x\">"));

    // A missing library is not created by a write.
    MacroLibraryStore missing(path("missing.xml"));
    EXPECT_FALSE(missing.addMacro("1", "Macro1"));
    EXPECT_FALSE(exists(path("missing.xml")));
}

// Under a file-size limit every save fails: each write says so, and the file
// and what the store answers stay as they were.
TEST_F(MacroLibraryStoreTest, AWriteCutShortIsSaidAndChangesNothing)
{
    const QByteArray importFile = writeFile("import.xml", kImport);
    for (const Write& write : writes()) {
        SCOPED_TRACE(write.name);
        const QByteArray p = library("library.xml");
        // The file-size limit is set only inside the child run. Its end reports whether it exited
        // and whether the write failed while the answers stayed as they were. kLibrary is far over
        // 100 bytes, so no save of it fits.
        const quorixtest::ChildEnd end = quorixtest::runInChild([] { return quorixtest::limitFileSize(100); },
                                                                [&] {
                                                                    MacroLibraryStore library(p);
                                                                    const QList<QByteArray> before = answers(library);
                                                                    return !write.now(library, importFile)
                                                                        && answers(library) == before;
                                                                });
        EXPECT_TRUE(end.exited && end.result);
        // Read from outside the limited run: the file is unchanged.
        EXPECT_EQ(readFile(p), QByteArray(kLibrary));
    }
    const QByteArray p = library("library.xml");
    // An export under the same limit must fail and must leave no export file behind.
    const quorixtest::ChildEnd end = quorixtest::runInChild([] { return quorixtest::limitFileSize(100); }, [&] {
        return !MacroLibraryStore(p).exportMacro("2", "Zwei", path("export.xml"));
    });
    EXPECT_TRUE(end.exited && end.result);
    EXPECT_FALSE(exists(path("export.xml")));
}
