// What the store lets into a macro and what it hands the macro player: no
// write may take a file past the size the store reads back, no macro grows
// past its event bound, and stored delays and repeat counts outside the
// player's ranges are clamped where they are read.

#include "storeFixture.h"

#include <QFileInfo>
#include <QtGlobal>

#include <functional>

namespace {

// Four MiB, 4194304 bytes: the size the store reads back, against which every write here is
// measured.
constexpr qint64 kReadCap = 4 * 1024 * 1024;

// Filled by captureMessage while it is the installed Qt message handler, and cleared before each
// test.
QStringList g_messages;

void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

// Counts the messages that contain the text, not how often it occurs within one message.
int linesContaining(const QString& text)
{
    int n = 0;
    for (const QString& m : qAsConst(g_messages))
        n += m.contains(text) ? 1 : 0;
    return n;
}

// Pairs of key 4 named A, each pair sharing a sixteen-digit mark counted from 1000000000000000.
// The delay defaults to "10".
QList<macroEventInfo> keyPairs(int pairs, const char* delay = "10")
{
    QList<macroEventInfo> events;
    for (int i = 0; i < pairs; ++i) {
        const QByteArray mark = QByteArray::number(1000000000000000LL + i);
        macroEventInfo down;
        macroEventInfo up;
        for (macroEventInfo* e : {&down, &up}) {
            copyRecordText(e->mark, mark);
            copyRecordText(e->delay, delay);
            copyRecordText(e->type, "key");
            copyRecordText(e->keyCode, "4");
            copyRecordText(e->codeName, "A");
        }
        copyRecordText(down.operateExplain, "down");
        copyRecordText(up.operateExplain, "up");
        events << down << up;
    }
    return events;
}

class MacroLimits : public StoreTest {
protected:
    void SetUp() override { g_messages.clear(); }
    void TearDown() override
    {
        // Removing the handler here also covers a test that stopped before removing it itself.
        qInstallMessageHandler(nullptr);
        StoreTest::TearDown();
    }

    // A file the store has printed, `room` bytes below the read cap: the
    // padding goes into the name of profile 1 or of macro 1.
    void padToRoom(const QByteArray& p, qint64 room, const std::function<bool(const QByteArray&)>& setName)
    {
        // The first write, with an empty name, measures the base size. The name then takes all but
        // `room` bytes of the cap. For example, a base of 300 and a room of 2000 give a name of
        // 4191894 bytes and a file of 4192194 bytes. The last line checks that the name's bytes
        // land in the file one for one.
        ASSERT_TRUE(setName(QByteArray()));
        const qint64 base = QFileInfo(QFile::decodeName(p)).size();
        ASSERT_TRUE(setName(QByteArray(int(kReadCap - room - base), 'n')));
        ASSERT_EQ(QFileInfo(QFile::decodeName(p)).size(), kReadCap - room);
    }
};

// ---- Writes that would make a file unreadable ----

struct GrowingWrite {
    const char* what;
    int pairs;      // events written: pairs of a key
    bool expected;  // whether the write fits
};

class WritesNearTheReadCap : public MacroLimits, public ::testing::WithParamInterface<GrowingWrite> {};

TEST_P(WritesNearTheReadCap, AWriteThatWouldPassTheCapIsRefusedAndTheFileStaysReadable)
{
    const GrowingWrite& w = GetParam();
    // Cases whose name starts with "bind" write into a profile's bound macro; the others write
    // into a macro library.
    const bool bind = QByteArray(w.what).startsWith("bind");
    QByteArray p;
    if (bind) {
        p = newProfileFile();
        padToRoom(p, 2000, [&](const QByteArray& n) { return store.UpDateProFileInfo(p, "1", n, "", ""); });
    } else {
        p = path("quorixMacro.xml");
        ASSERT_TRUE(store.CreateXmlFile(p));
        ASSERT_TRUE(store.InsertMacroNode(p, "1", ""));
        padToRoom(p, 2000, [&](const QByteArray& n) { return store.UpDateNodeName(p, "1", n); });
    }
    const QByteArray before = readFile(p);

    const QList<macroEventInfo> events = keyPairs(w.pairs);
    // With 2000 bytes of room, two pairs (four items) are expected to fit and twenty pairs (forty
    // items) are not.
    const bool written = bind ? store.InsertBindMacro(p, "1", events, "4", "Macro4") : store.InsertItems(p, events, "1");

    EXPECT_EQ(written, w.expected);
    // Whether or not the write fits, the file stays within the cap and still loads.
    EXPECT_LE(QFileInfo(QFile::decodeName(p)).size(), kReadCap);
    xmlReadResult read;
    store.SelectAllNodes(p, &read);
    EXPECT_EQ(read.status, xmlFileStatus::Loaded) << qPrintable(read.reason);
    if (!w.expected) {
        // A refused write leaves the padded file exactly as it was.
        EXPECT_EQ(readFile(p), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, WritesNearTheReadCap,
                         ::testing::Values(GrowingWrite{"bind fits", 2, true}, GrowingWrite{"bind past cap", 20, false},
                                           GrowingWrite{"record fits", 2, true},
                                           GrowingWrite{"record past cap", 20, false}),
                         [](const auto& info) {
                             // Spaces are replaced so each case name is a single word, such as
                             // bind_past_cap.
                             QByteArray n = info.param.what;
                             n.replace(' ', '_');
                             return std::string(n.constData());
                         });

TEST_F(MacroLimits, AMacroHoldsNoMoreThanItsEventBound)
{
    const int bound = macroLimits::maxEvents;
    ASSERT_EQ(bound, 200);
    const QByteArray p = path("quorixMacro.xml");
    ASSERT_TRUE(store.CreateXmlFile(p));
    ASSERT_TRUE(store.InsertMacroNode(p, "1", "Macro1"));
    // 95 pairs, so 190 events.
    ASSERT_TRUE(store.InsertItems(p, keyPairs(bound / 2 - 5), "1"));
    const QByteArray before = readFile(p);
    // Ten events short of the bound: ten more fit, eleven do not.
    EXPECT_FALSE(store.InsertItems(p, keyPairs(6).mid(0, 11), "1"));
    EXPECT_EQ(readFile(p), before);
    // Five pairs, ten events, reach exactly 200.
    EXPECT_TRUE(store.InsertItems(p, keyPairs(5), "1"));
    QList<macroEventInfo> events;
    store.SelectAll(p, "1", "", events);
    EXPECT_EQ(events.size(), bound);
}

// ---- Numbers read back for the player ----

struct StoredNumber {
    // The text written to the file and the text expected when it is read back.
    const char* stored;
    const char* read;
};

// Delays are read within 0 to 60000: values above become 60000 and negatives become 0, including
// values past the range of int. An empty delay stays empty.
const StoredNumber kDelays[] = {
    {"2147483648", "60000"}, {"-500", "0"}, {"99999999999", "60000"}, {"60001", "60000"},
    {"60000", "60000"},      {"100", "100"}, {"0", "0"},              {"", ""},
};

QByteArray delayItems()
{
    QByteArray items;
    int i = 0;
    for (const StoredNumber& d : kDelays) {
        // Items are written in table order, each with its own mark, so item i is read back against
        // kDelays[i].
        items += "<item mark=\"" + QByteArray::number(1000000000000000LL + i++) + "\" delay=\"" + d.stored
            + "\" type=\"key\" keyCode=\"4\" codeName=\"A\" operateExplain=\"down\" />\n";
    }
    return items;
}

TEST_F(MacroLimits, DelaysOutsideThePlayersRangeAreClampedWhereTheyAreRead)
{
    const QByteArray lib = writeFile("quorixMacro.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n"
                                                        "<macro index=\"1\" name=\"Macro1\">\n"
                                                        + delayItems() + "</macro>\n</Parameters>\n");
    const QByteArray profile = newProfileFile();
    QByteArray text = readFile(profile);
    // The profile's empty bindMacro element is replaced by a macro with the same items, so both
    // readers see the same delays.
    text.replace("<bindMacro />", "<bindMacro><macro index=\"1\" name=\"Macro1\">" + delayItems() + "</macro></bindMacro>");
    writeFile("profile.xml", text);
    const QByteArray libBefore = readFile(lib);

    qInstallMessageHandler(captureMessage);
    // The second pass must give the same clamped values without logging again.
    for (int pass = 0; pass < 2; ++pass) {
        QList<macroEventInfo> library;
        QList<macroEventInfo> bound;
        store.SelectAll(lib, "1", "Macro1", library);
        store.SelectBindMacroItems(profile, "1", "1", bound);
        ASSERT_EQ(library.size(), int(std::size(kDelays)));
        ASSERT_EQ(bound.size(), int(std::size(kDelays)));
        for (int i = 0; i < library.size(); ++i) {
            EXPECT_EQ(recordText(library[i].delay), QByteArray(kDelays[i].read)) << kDelays[i].stored;
            EXPECT_EQ(recordText(bound[i].delay), QByteArray(kDelays[i].read)) << kDelays[i].stored;
        }
    }
    qInstallMessageHandler(nullptr);
    // One line per file and macro, however often a play reads it.
    EXPECT_EQ(linesContaining(QStringLiteral("Macro delays out of range clamped")), 2) << qPrintable(g_messages.join('\n'));
    // Reading never writes.
    EXPECT_EQ(readFile(lib), libBefore);
}

TEST_F(MacroLimits, RepeatCountsOfMacroKeysAreClampedWhereTheyAreRead)
{
    // Counts are read within 1 to 9999; zero, empty and negative counts become 1.
    const StoredNumber counts[] = {
        {"2147483647", "9999"}, {"99999999999", "9999"}, {"10000", "9999"}, {"0", "1"},
        {"", "1"},              {"-3", "1"},             {"5", "5"},        {"9999", "9999"},
    };
    const QByteArray p = newProfileFile();
    int code = 10;
    for (const StoredNumber& c : counts)
        ASSERT_TRUE(store.InsertKeyItem(p, "1", QByteArray::number(code++), "K", "1", c.stored, "2", "1"));
    // Other kinds carry "1" by rule; whatever they carry is not a count.
    ASSERT_TRUE(store.InsertKeyItem(p, "1", "99", "K", "0", "0", "1", "5"));

    code = 10;
    for (const StoredNumber& c : counts) {
        customKeyInfo info;
        store.SelectKeyItem(p, "1", QByteArray::number(code++), &info);
        EXPECT_EQ(recordText(info.repeatNum), QByteArray(c.read)) << c.stored;
    }
    customKeyInfo other;
    store.SelectKeyItem(p, "1", "99", &other);
    // This key's stored "0" is read back unchanged, where a count would have been read as 1.
    EXPECT_EQ(recordText(other.repeatNum), QByteArray("0"));
}

} // namespace
