/*
 * Tests the hidsim simulator, which answers ordinary hidapi calls for keyboards added with
 * hidsim::addKeyboard. The tests cover enumeration, per-handle report queues, protocol replies,
 * delayed and faulty replies, write and read records, unplugging, and blocking across threads. The
 * HidSim fixture resets the simulator before and after each test, closes the handles it opened,
 * and restores the record switches, so no test inherits state from another. The HidSimPreload
 * tests instead start a probe program in a child process with the preload library in LD_PRELOAD,
 * then check its output, its control FIFO and its HIDSIM_WRITTEN record file. Small helpers copy
 * enumeration lists and record files into plain values and build zero-padded reports from a header
 * and a text.
 */
#include "hidsim.h"
#include "hidsim_commands.h"
#include "keyboardIdentity.h"

#include <hidapi/hidapi.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <set>
#include <thread>

namespace {

using hidsim::Report;

// Copy of the hid_device_info fields the tests compare, kept so a listing stays usable after
// hid_free_enumeration has released the library's list.
struct Entry {
    std::string path;
    unsigned short vendor, product, usagePage;
    int interfaceNumber;
};

// Walks hid_enumerate's linked list in order until its null end and copies each node; 0 for vendor
// or product means no filter, as in hidapi. An empty listing yields an empty vector, and the list
// is always freed before returning.
std::vector<Entry> enumerate(unsigned short vendor = 0, unsigned short product = 0)
{
    std::vector<Entry> out;
    hid_device_info* list = hid_enumerate(vendor, product);
    for (hid_device_info* i = list; i; i = i->next)
        out.push_back({i->path, i->vendor_id, i->product_id, i->usage_page, i->interface_number});
    hid_free_enumeration(list);
    return out;
}

// Returns a zeroed report with `head` copied from byte 0 and `text` from byte `at`. With the
// default 6, the text follows the header and the length byte that the protocol cases put at byte
// 5.
Report bytes(std::initializer_list<uint8_t> head, const std::string& text = std::string(), size_t at = 6)
{
    Report r{};
    std::copy(head.begin(), head.end(), r.begin());
    // The bound cuts text at the report's end, so with `at` 6 a 70-character text contributes only
    // 58 bytes, which is exactly what the "information filling the report" case expects.
    for (size_t i = 0; i < text.size() && at + i < r.size(); ++i)
        r[at + i] = uint8_t(text[i]);
    return r;
}

class HidSim : public ::testing::Test {
protected:
    // A fresh simulator per test also restarts keyboard ids, which ResetForgetsEverything shows
    // begin again at 1.
    void SetUp() override { hidsim::reset(); }
    // Handles are closed while their keyboards still exist; the switches are then put back to the
    // state the tests start from: written() kept, nothing collected for takeWritten() or
    // takeReads().
    void TearDown() override
    {
        for (hid_device* d : handles)
            hid_close(d);
        hidsim::keepWritten(true);
        hidsim::collectWritten(false);
        hidsim::collectReads(false);
        hidsim::reset();
    }

    // Opens the keyboard's vendor interface by its simulator path and remembers the handle for
    // TearDown. A failed open returns null and records nothing. A test that closes a handle itself
    // must also remove it from `handles`.
    hid_device* open(int id)
    {
        hid_device* d = hid_open_path(hidsim::path(id).c_str());
        if (d)
            handles.push_back(d);
        return d;
    }

    // Drains a handle without waiting (timeout 0) and stops at the first result other than a full
    // 64-byte read, so both 0 (queue empty) and -1 (error) end the loop. Reports come back in read
    // order.
    std::vector<Report> readAll(hid_device* d)
    {
        std::vector<Report> out;
        Report r{};
        while (hid_read_timeout(d, r.data(), r.size(), 0) == 64)
            out.push_back(r);
        return out;
    }

    // Handles opened through open(), closed once each in TearDown.
    std::vector<hid_device*> handles;
};

// A default keyboard lists three interfaces numbered 0, 1, 2 in that order, each with its own
// path; the vendor interface (usage page 0xFF00) is the last one, and its path is the one
// hidsim::path returns.
TEST_F(HidSim, EnumerationListsVendorInterfaceAfterInterfacesToSkip)
{
    int id = hidsim::addKeyboard();
    std::vector<Entry> list = enumerate();
    ASSERT_EQ(list.size(), 3u);
    std::set<std::string> paths;
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].interfaceNumber, int(i));
        EXPECT_EQ(list[i].vendor, keyboardIdentity::vendorId);
        EXPECT_EQ(list[i].product, keyboardIdentity::productId);
        paths.insert(list[i].path);
    }
    EXPECT_EQ(paths.size(), 3u);
    EXPECT_EQ(list[2].path, hidsim::path(id));
    EXPECT_EQ(list[2].usagePage, 0xFF00);

    // The raw list is checked too, for the strings Entry does not copy; the third node is the
    // vendor interface and also the list's end.
    hid_device_info* raw = hid_enumerate(0, 0);
    ASSERT_NE(raw, nullptr);
    hid_device_info* vendor = raw->next->next;
    EXPECT_EQ(vendor->bus_type, HID_API_BUS_USB);
    EXPECT_STREQ(vendor->manufacturer_string, L"Quorix Simulated");
    EXPECT_STREQ(vendor->product_string, L"Gaming Keyboard");
    ASSERT_NE(vendor->serial_number, nullptr);
    EXPECT_EQ(vendor->next, nullptr);
    hid_free_enumeration(raw);
}

// The second keyboard has no extra interfaces, so it adds one entry: 3 + 1 = 4 unfiltered, 3 for
// the first product id alone, and 1 for product 0x1234.
TEST_F(HidSim, EnumerationFilter)
{
    hidsim::addKeyboard();
    hidsim::KeyboardConfig other;
    other.productId = 0x1234;
    other.extraInterfaces = false;
    hidsim::addKeyboard(other);
    struct Case {
        unsigned short vendor, product;
        size_t count;
    } cases[] = {{0, 0, 4},
                 {keyboardIdentity::vendorId, 0, 4},
                 {0, keyboardIdentity::productId, 3},
                 {keyboardIdentity::vendorId, 0x1234, 1},
                 {keyboardIdentity::vendorId + 1, 0, 0},
                 {0, 0x0001, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(enumerate(c.vendor, c.product).size(), c.count) << std::hex << c.vendor << ":" << c.product;
}

// When the configured path names interface 2 with "mi_02", only the entry numbered 2 may contain
// that text; the other two interfaces get paths naming their own numbers.
TEST_F(HidSim, PathNamingItsInterfaceNamesTheOthersLikewise)
{
    hidsim::KeyboardConfig c;
    c.path = "\\\\?\\hid#vid_0416&pid_b23c&mi_02#7&1";
    hidsim::addKeyboard(c);
    std::vector<Entry> list = enumerate();
    ASSERT_EQ(list.size(), 3u);
    for (const Entry& e : list)
        EXPECT_EQ(e.path.find("mi_02") != std::string::npos, e.interfaceNumber == 2) << e.path;
}

// Two keyboards get distinct paths. After unplugging `a`, only `b`'s three entries remain, with
// `b`'s vendor interface at index 2, and opening `a` fails. Plugging `a` back restores all six
// entries and makes `a` openable.
TEST_F(HidSim, UnplugLeavesEnumerationAndPlugReturns)
{
    int a = hidsim::addKeyboard();
    int b = hidsim::addKeyboard();
    EXPECT_NE(hidsim::path(a), hidsim::path(b));
    hidsim::unplug(a);
    std::vector<Entry> list = enumerate();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].path, hidsim::path(b));
    EXPECT_EQ(hid_open_path(hidsim::path(a).c_str()), nullptr);
    hidsim::plug(a);
    EXPECT_EQ(enumerate().size(), 6u);
    EXPECT_NE(open(a), nullptr);
}

// An unknown path fails with an error text other than "Success". A configured openError makes the
// open fail with exactly that text, and the failed open leaves no handle counted.
TEST_F(HidSim, OpenFailures)
{
    EXPECT_EQ(hid_open_path("hidsim:none"), nullptr);
    EXPECT_STRNE(hid_error(nullptr), L"Success");

    hidsim::KeyboardConfig c;
    c.openError = "Permission denied";
    int id = hidsim::addKeyboard(c);
    EXPECT_EQ(hid_open_path(hidsim::path(id).c_str()), nullptr);
    EXPECT_STREQ(hid_error(nullptr), L"Permission denied");
    EXPECT_EQ(hidsim::openHandleCount(id), 0);
}

// Each handle queues only what is injected after it was opened. `first` sees both key reports;
// `second`, opened after the first injection, sees only the later one.
TEST_F(HidSim, EveryHandleGetsItsOwnCopyFromItsOpening)
{
    int id = hidsim::addKeyboard();
    hid_device* first = open(id);
    hidsim::injectKeys(id, 0x02, {0x04});
    hid_device* second = open(id);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(hidsim::openHandleCount(id), 2);
    hidsim::injectKeys(id, 0x00, {0x05, 0x06});

    // injectKeys appears as command 0x04 with length 9: the modifier goes to byte 6, byte 7 stays
    // 0, and the keys start at byte 8. For example, injectKeys(id, 0x02, {0x04}) gives 01 04 00 00
    // 00 09 02 00 04.
    Report pressA = bytes({0x01, 0x04, 0, 0, 0, 9, 0x02, 0, 0x04});
    Report pressBC = bytes({0x01, 0x04, 0, 0, 0, 9, 0x00, 0, 0x05, 0x06});
    EXPECT_EQ(readAll(first), (std::vector<Report>{pressA, pressBC}));
    EXPECT_EQ(readAll(second), (std::vector<Report>{pressBC}));

    // `second` was pushed last, so pop_back removes exactly it and TearDown does not close it a
    // second time.
    hid_close(second);
    handles.pop_back();
    EXPECT_EQ(hidsim::openHandleCount(id), 1);
}

// Table of one written request per keyboard configuration and the replies it must queue. Byte 1
// carries the command and byte 5 the length; an empty reply list means nothing may be readable
// afterwards.
TEST_F(HidSim, RepliesOfTheProtocol)
{
    const std::string serial = "0123456789ABCDEF0123456789ABCDEF";
    const std::string longText(70, 'F');
    struct Case {
        const char* name;
        hidsim::KeyboardConfig config;
        Report out;
        std::vector<Report> replies;
    };
    hidsim::KeyboardConfig plain;
    hidsim::KeyboardConfig gaming;
    gaming.gameMode = 1;
    hidsim::KeyboardConfig withSerial;
    withSerial.serialNumber = serial;
    hidsim::KeyboardConfig longFirmware;
    longFirmware.firmwareText = longText;
    hidsim::KeyboardConfig fewModes;
    fewModes.keyboardModes = {0, 7};
    fewModes.keyboardSpeedMax = 5;
    fewModes.keyboardBrightnessMax = 6;

    // The lengths count the bytes from byte 6 on. In the default mode list, 0 to 12 is 13 bytes,
    // plus 20, 0xA5, 4 and 4, giving 17; with fewModes it is 0, 7, 0xA5, 5, 6, giving 5. The side
    // modes are 0 to 4 plus 0xA5, 4, 4, giving 8.
    const Case cases[] = {
        {"hand-shake, game mode off", plain, bytes({0x01, 0x01}), {bytes({0x01, 0x01, 0, 0, 0, 1, 0})}},
        {"hand-shake, game mode on", gaming, bytes({0x01, 0x01}), {bytes({0x01, 0x01, 0, 0, 0, 1, 1})}},
        {"enumeration hand-shake", plain, bytes({0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x88}),
         {bytes({0x01, 0x01, 0, 0, 0, 1, 0})}},
        {"information", plain, bytes({0x01, 0x0D}),
         {bytes({0x01, 0x0D, 0, 0, 0, 58}, "x,y,Board26,z"), bytes({0x01, 0x0D, 0, 0, 0, 58}, "Nov  3 2020,07:52:49")}},
        {"information filling the report", longFirmware, bytes({0x01, 0x0D}),
         {bytes({0x01, 0x0D, 0, 0, 0, 58}, longText.substr(0, 58)), bytes({0x01, 0x0D, 0, 0, 0, 58}, "Nov  3 2020,07:52:49")}},
        {"serial", withSerial, bytes({0x01, 0x15}), {bytes({0x01, 0x15, 0, 0, 0, 0x20}, serial)}},
        {"no serial", plain, bytes({0x01, 0x15}), {bytes({0x01, 0x15, 0, 0, 0, 0x20})}},
        {"write serial", plain, bytes({0x01, 0x16, 0, 0, 0, 0x20}, serial), {bytes({0x01, 0x16})}},
        {"keyboard modes", plain, bytes({0x01, 0x0A}),
         {bytes({0x01, 0x0A, 0, 0, 0, 17, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 0xA5, 4, 4})}},
        {"keyboard modes, other maxima", fewModes, bytes({0x01, 0x0A}),
         {bytes({0x01, 0x0A, 0, 0, 0, 5, 0, 7, 0xA5, 5, 6})}},
        {"side modes", plain, bytes({0x01, 0x02}), {bytes({0x01, 0x02, 0, 0, 0, 8, 0, 1, 2, 3, 4, 0xA5, 4, 4})}},
        {"key report", plain, bytes({0x01, 0x04, 0, 0, 0, 9, 0, 0, 4}), {}},
        {"light effect", plain, bytes({0x01, 0x07, 0, 0, 0, 0x0E, 1}), {}},
        {"reset profile", plain, bytes({0x01, 0x14, 0, 0, 0, 0, 1}), {}},
        // Replies passed back unchanged are not requests: no endless exchange.
        {"hand-shake reply passed back", plain, bytes({0x01, 0x01, 0, 0, 0, 1, 0}), {}},
        {"serial reply passed back", withSerial, bytes({0x01, 0x15, 0, 0, 0, 0x20}, serial), {}},
        {"empty serial reply passed back", plain, bytes({0x01, 0x15, 0, 0, 0, 0x20}), {}},
        {"information reply passed back", plain, bytes({0x01, 0x0D, 0, 0, 0, 58}, "x,y,Board26,z"), {}},
        {"mode list passed back", plain, bytes({0x01, 0x0A, 0, 0, 0, 8, 0, 1, 2, 3, 4, 0xA5, 4, 4}), {}},
        {"serial acknowledgement passed back", plain, bytes({0x01, 0x16}), {}},
    };
    // Each case opens and closes its own handle instead of using open(), because the reset at the
    // start of the next case would leave a remembered handle belonging to a forgotten keyboard.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting per case gives every configuration a lone keyboard with empty queues, so no
        // reply from an earlier case can be read here.
        hidsim::reset();
        int id = hidsim::addKeyboard(c.config);
        hid_device* d = hid_open_path(hidsim::path(id).c_str());
        ASSERT_NE(d, nullptr);
        // A write returns the full 64 bytes whether or not the request produces a reply.
        EXPECT_EQ(hid_write(d, c.out.data(), c.out.size()), 64);
        EXPECT_EQ(readAll(d), c.replies);
        hid_close(d);
    }
}

// The hand-shake reply (command 0x01) is made due 300 ms after the write. A key report injected
// after the write is due at once and is read first. The second read blocks until the delayed reply
// is due, so at least 300,000,000 ns have passed since `before`.
TEST_F(HidSim, DelayedReplyIsReadableOnlyFromItsTime)
{
    int id = hidsim::addKeyboard();
    hidsim::ReplyBehaviour late;
    late.delayMs = 300;
    hidsim::setReplyBehaviour(id, 0x01, late);
    hid_device* d = open(id);
    Report out = bytes({0x01, 0x01});
    const uint64_t before = hidsim::nowNs();
    ASSERT_EQ(hid_write(d, out.data(), out.size()), 64);
    hidsim::injectKeys(id, 0, {0x04});

    Report r{};
    // A report queued later but due earlier comes first.
    ASSERT_EQ(hid_read_timeout(d, r.data(), r.size(), 10000), 64);
    EXPECT_EQ(r[1], 0x04);
    ASSERT_EQ(hid_read_timeout(d, r.data(), r.size(), 10000), 64);
    EXPECT_EQ(r[1], 0x01);
    EXPECT_GE(hidsim::nowNs() - before, 300000000u);
}

// Three behaviours are tested. `drop` suppresses the mode-list reply; `wrongCommand` rewrites byte
// 1 of both information replies to 0x04; `textOverride` replaces only the first information text.
// The serial override "short" is placed at byte 6, but the length byte stays 0x20.
TEST_F(HidSim, DroppedWrongAndOverriddenReplies)
{
    int id = hidsim::addKeyboard();
    hidsim::ReplyBehaviour drop;
    drop.drop = true;
    hidsim::setReplyBehaviour(id, 0x0A, drop);
    hidsim::ReplyBehaviour wrong;
    wrong.wrongCommand = 0x04;
    wrong.textOverride = "a,b:c,Board22,d";
    hidsim::setReplyBehaviour(id, 0x0D, wrong);
    hidsim::ReplyBehaviour otherSerial;
    otherSerial.textOverride = "short";
    hidsim::setReplyBehaviour(id, 0x15, otherSerial);
    hid_device* d = open(id);

    Report out = bytes({0x01, 0x0A});
    hid_write(d, out.data(), out.size());
    Report r{};
    // With nothing due, a bounded read returns 0 once its 200 ms have passed.
    EXPECT_EQ(hid_read_timeout(d, r.data(), r.size(), 200), 0);

    out = bytes({0x01, 0x0D});
    hid_write(d, out.data(), out.size());
    EXPECT_EQ(readAll(d), (std::vector<Report>{bytes({0x01, 0x04, 0, 0, 0, 58}, "a,b:c,Board22,d"),
                                              bytes({0x01, 0x04, 0, 0, 0, 58}, "Nov  3 2020,07:52:49")}));

    out = bytes({0x01, 0x15});
    hid_write(d, out.data(), out.size());
    EXPECT_EQ(readAll(d), (std::vector<Report>{bytes({0x01, 0x15, 0, 0, 0, 0x20}, "short")}));
}

// Writing a serial (command 0x16) changes the keyboard's serial as soon as hid_write returns,
// before any reply is read. The next serial inquiry returns the new value.
TEST_F(HidSim, WrittenSerialIsTheOneInquiredNext)
{
    const std::string serial = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    int id = hidsim::addKeyboard();
    hid_device* d = open(id);
    EXPECT_EQ(hidsim::serialNumber(id), "");
    Report out = bytes({0x01, 0x16, 0, 0, 0, 0x20}, serial);
    hid_write(d, out.data(), out.size());
    EXPECT_EQ(hidsim::serialNumber(id), serial);
    // The write's acknowledgement is drained here so that the next readAll holds only the serial
    // reply.
    readAll(d);
    out = bytes({0x01, 0x15});
    hid_write(d, out.data(), out.size());
    EXPECT_EQ(readAll(d), (std::vector<Report>{bytes({0x01, 0x15, 0, 0, 0, 0x20}, serial)}));
}

// Writes are recorded per keyboard in order. Each record carries the handle's number and a time
// between the nowNs taken just before and just after that write.
TEST_F(HidSim, WritesAreRecordedWithTimeAndHandle)
{
    int id = hidsim::addKeyboard();
    hid_device* first = open(id);
    hid_device* second = open(id);
    std::vector<uint64_t> bounds;
    for (int i = 0; i < 4; ++i) {
        Report out = bytes({0x01, 0x07, 0, 0, 0, 0x0E, uint8_t(i)});
        bounds.push_back(hidsim::nowNs());
        hid_write(i % 2 ? second : first, out.data(), out.size());
    }
    bounds.push_back(hidsim::nowNs());
    // A short write is recorded padded to 64 bytes.
    const uint8_t shortReport[] = {0x01, 0x17, 0, 0, 0, 1, 1};
    // A 7-byte write returns 7, not 64, but the record holds the full padded report.
    EXPECT_EQ(hid_write(first, shortReport, sizeof shortReport), int(sizeof shortReport));

    std::vector<hidsim::Written> w = hidsim::written(id);
    ASSERT_EQ(w.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w[i].handle, i % 2);
        EXPECT_EQ(w[i].data, bytes({0x01, 0x07, 0, 0, 0, 0x0E, uint8_t(i)}));
        EXPECT_GE(w[i].timeNs, bounds[i]);
        EXPECT_LE(w[i].timeNs, bounds[i + 1]);
    }
    EXPECT_EQ(w[4].data, bytes({0x01, 0x17, 0, 0, 0, 1, 1}));
    // clearWritten empties this keyboard's record, so written() returns an empty list until the
    // next write.
    hidsim::clearWritten(id);
    EXPECT_TRUE(hidsim::written(id).empty());
}

// Each report a read takes is noted once, with the moment it became readable
// (what inject returned), only while reads are collected: a second handle's
// read of the same report is noted as its own.
TEST_F(HidSim, ReadsAreNotedWithWhenTheirReportBecameReadable)
{
    const int id = hidsim::addKeyboard();
    hid_device* reader = open(id);
    hid_device* other = open(id);
    // Read before collectReads(true), so this report is never noted.
    hidsim::inject(id, bytes({0x01, 0x04}));
    readAll(reader);
    EXPECT_TRUE(hidsim::takeReads().empty());

    hidsim::collectReads(true);
    const uint64_t first = hidsim::inject(id, bytes({0x01, 0x04, 1}));
    // The second injection passes 5 as inject's extra argument. The test relies only on each
    // returned time being the readableNs that is later noted for that report.
    const uint64_t second = hidsim::inject(id, bytes({0x01, 0x04, 2}), 5);
    Report r{};
    ASSERT_EQ(64, hid_read_timeout(reader, r.data(), r.size(), 1000));
    ASSERT_EQ(64, hid_read_timeout(reader, r.data(), r.size(), 1000));
    const uint64_t after = hidsim::nowNs();
    const std::vector<hidsim::ReadOf> reads = hidsim::takeReads();
    ASSERT_EQ(2u, reads.size());
    EXPECT_EQ(first, reads[0].readableNs);
    EXPECT_EQ(second, reads[1].readableNs);
    for (const hidsim::ReadOf& read : reads) {
        EXPECT_EQ(id, read.keyboard);
        EXPECT_LE(read.readableNs, read.readNs);
        EXPECT_LE(read.readNs, after);
    }
    // takeReads hands each noted read out once, so a second call right away is empty.
    EXPECT_TRUE(hidsim::takeReads().empty());

    // This read is noted while collecting, but it is never taken; switching collection off
    // discards it.
    ASSERT_EQ(64, hid_read_timeout(other, r.data(), r.size(), 1000));
    hidsim::collectReads(false);   // what was not taken goes with it
    EXPECT_TRUE(hidsim::takeReads().empty());
}

// The record a reader asked for: written() only while kept, takeWritten()
// only while collecting, each report handed out once in the order written.
TEST_F(HidSim, WrittenReportsAreHeldOnlyForTheirReaders)
{
    const int one = hidsim::addKeyboard();
    const int two = hidsim::addKeyboard();
    hid_device* first = open(one);
    hid_device* second = open(two);
    const auto write = [](hid_device* d, uint8_t tag) {
        Report out = bytes({0x01, 0x40, tag});
        hid_write(d, out.data(), out.size());
    };
    const auto tagsOf = [](const std::vector<hidsim::WrittenTo>& taken) {
        std::vector<std::pair<int, int>> found;  // (keyboard, tag)
        for (const hidsim::WrittenTo& w : taken)
            found.emplace_back(w.keyboard, w.written.data[2]);
        return found;
    };

    // With keeping off, written() stays empty; only collection (switched on two lines later) sees
    // writes.
    hidsim::keepWritten(false);
    write(first, 1);                  // neither kept nor collected
    hidsim::collectWritten(true);
    write(first, 2);
    write(second, 3);
    write(first, 4);
    EXPECT_TRUE(hidsim::written(one).empty());
    // takeWritten merges both keyboards in write order and tags each report with its keyboard id.
    EXPECT_EQ(tagsOf(hidsim::takeWritten()), (std::vector<std::pair<int, int>>{{one, 2}, {two, 3}, {one, 4}}));
    EXPECT_TRUE(hidsim::takeWritten().empty());

    write(second, 5);
    // Tag 5 was collected but not taken, so switching collection off discards it, and the later
    // takeWritten finds nothing.
    hidsim::collectWritten(false);    // what was not taken goes with it
    hidsim::keepWritten(true);
    write(first, 6);
    EXPECT_TRUE(hidsim::takeWritten().empty());
    const std::vector<hidsim::Written> kept = hidsim::written(one);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].data[2], 6);
}

// Interface 0, opened by its enumerated path, accepts a write and reports 64. It records nothing,
// answers nothing, and receives no injected keys; its device info still reports interface number
// 0.
TEST_F(HidSim, ExtraInterfacesAreInert)
{
    int id = hidsim::addKeyboard();
    std::vector<Entry> list = enumerate();
    hid_device* keyboardInterface = hid_open_path(list[0].path.c_str());
    ASSERT_NE(keyboardInterface, nullptr);
    handles.push_back(keyboardInterface);
    hidsim::injectKeys(id, 0, {0x04});
    Report out = bytes({0x01, 0x01});
    EXPECT_EQ(hid_write(keyboardInterface, out.data(), out.size()), 64);
    EXPECT_TRUE(hidsim::written(id).empty());
    EXPECT_TRUE(readAll(keyboardInterface).empty());
    hid_device_info* info = hid_get_device_info(keyboardInterface);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->interface_number, 0);
}

TEST_F(HidSim, WaitWrittenSeesLaterWritesAndTimesOut)
{
    int id = hidsim::addKeyboard();
    hid_device* d = open(id);
    // The write comes once the wait has looked and found nothing, so only a
    // wait that wakes for a later write sees it.
    std::atomic<bool> lookedAtNone{false};
    std::thread writer([d, &lookedAtNone] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Polled: the flag is set inside the wait's own look, where nothing
        // may be told to wake; the bound ends a wait that never looked.
        while (!lookedAtNone && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Report out = bytes({0x01, 0x01});
        hid_write(d, out.data(), out.size());
    });
    // waitWritten applies the predicate to the keyboard's written list and returns true once the
    // predicate holds, or false when 30,000 ms pass. The predicate raises the flag when it sees an
    // empty list, which releases the writer.
    bool seen = hidsim::waitWritten(
        id,
        [&lookedAtNone](const std::vector<hidsim::Written>& w) {
            if (w.empty())
                lookedAtNone = true;
            return !w.empty() && w[0].data[1] == 0x01;
        },
        30000);
    writer.join();
    EXPECT_TRUE(lookedAtNone) << "the wait never looked before the write";
    EXPECT_TRUE(seen);
    // Only one write happened, so "more than one" never holds, and the wait gives up after 100 ms.
    EXPECT_FALSE(hidsim::waitWritten(id, [](const std::vector<hidsim::Written>& w) { return w.size() > 1; }, 100));
}

// Waits until `count` more reads than `before` have looked at their queues.
// The count and the wait that follows happen under the simulator's one lock,
// so a read counted here is blocked by the time anything else can act.
bool readsBlocked(int id, int before, int count)
{
    // Polls at most 10,000 times, 1 ms apart, so it waits at least about 10 s before returning
    // false. `before` must be read before the reads are started, or passes made in between would
    // be lost from the count.
    for (int spins = 0; spins < 10000; ++spins) {
        if (hidsim::readPasses(id) - before >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Two reads block on the same handle, one with no bound and one bounded at 60 s. Unplugging must
// end both with -1, well within the 30 s waits.
TEST_F(HidSim, UnpluggedHandlesFailAndWakeWaiters)
{
    int id = hidsim::addKeyboard();
    hid_device* d = open(id);
    const int before = hidsim::readPasses(id);
    auto blocked = std::async(std::launch::async, [d] {
        Report r{};
        return hid_read_timeout(d, r.data(), r.size(), -1);
    });
    auto timed = std::async(std::launch::async, [d] {
        Report r{};
        return hid_read_timeout(d, r.data(), r.size(), 60000);
    });
    EXPECT_TRUE(readsBlocked(id, before, 2));
    hidsim::unplug(id);
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    ASSERT_EQ(timed.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(blocked.get(), -1);
    EXPECT_EQ(timed.get(), -1);

    Report r = bytes({0x01, 0x01});
    // After the unplug, the handle fails every call with -1 and reports "Device unplugged". The
    // failed write is not recorded.
    EXPECT_EQ(hid_write(d, r.data(), r.size()), -1);
    EXPECT_STREQ(hid_error(d), L"Device unplugged");
    EXPECT_EQ(hid_read(d, r.data(), r.size()), -1);
    wchar_t text[32];
    EXPECT_EQ(hid_get_product_string(d, text, 32), -1);
    EXPECT_TRUE(hidsim::written(id).empty());

    // Plugged in again: a new handle works, the old one stays failed.
    hidsim::plug(id);
    hid_device* again = open(id);
    ASSERT_NE(again, nullptr);
    // The new handle's write is recorded as handle 1, while the old handle stays failed even
    // though the keyboard is back.
    EXPECT_EQ(hid_write(again, r.data(), r.size()), 64);
    EXPECT_EQ(hid_write(d, r.data(), r.size()), -1);
    EXPECT_EQ(hidsim::written(id).back().handle, 1);
}

// initCount and exitCount count hid_init and hid_exit calls; reset sets them back to 0. Reset also
// forgets every keyboard and its record, makes paths empty, makes old handles fail, and makes the
// next id 1.
TEST_F(HidSim, ResetForgetsEverything)
{
    int id = hidsim::addKeyboard();
    hid_init();
    hid_exit();
    // `d` stays in `handles`, so TearDown closes it after it has been made invalid by the reset
    // below.
    hid_device* d = open(id);
    Report r = bytes({0x01, 0x01});
    hid_write(d, r.data(), r.size());
    EXPECT_EQ(hidsim::initCount(), 1);
    EXPECT_EQ(hidsim::exitCount(), 1);

    hidsim::reset();
    EXPECT_TRUE(enumerate().empty());
    EXPECT_EQ(hidsim::initCount(), 0);
    EXPECT_EQ(hidsim::exitCount(), 0);
    EXPECT_EQ(hid_write(d, r.data(), r.size()), -1);
    EXPECT_EQ(hid_read_timeout(d, r.data(), r.size(), 0), -1);
    EXPECT_EQ(hidsim::path(id), "");
    EXPECT_TRUE(hidsim::written(id).empty());
    EXPECT_EQ(hidsim::addKeyboard(), 1);
    EXPECT_EQ(hidsim::openHandleCount(1), 0);
}

TEST_F(HidSim, ReadModes)
{
    int id = hidsim::addKeyboard();
    hid_device* d = open(id);
    Report r{};
    // In non-blocking mode, a read of an empty queue returns 0 at once.
    ASSERT_EQ(hid_set_nonblocking(d, 1), 0);
    EXPECT_EQ(hid_read(d, r.data(), r.size()), 0);

    ASSERT_EQ(hid_set_nonblocking(d, 0), 0);
    // Back in blocking mode, hid_read waits for this report, injected with 100 as inject's extra
    // argument, and returns it whole.
    hidsim::inject(id, bytes({0x01, 0x06, 0, 0, 0, 3, 0x01}), 100);
    EXPECT_EQ(hid_read(d, r.data(), r.size()), 64);
    EXPECT_EQ(r, bytes({0x01, 0x06, 0, 0, 0, 3, 0x01}));

    hidsim::injectKeys(id, 0x01, {0x04});
    uint8_t small[8] = {};
    // An 8-byte buffer receives the first 8 bytes, and the read returns 8. Byte 6 holds the
    // modifier 0x01.
    EXPECT_EQ(hid_read(d, small, sizeof small), 8);
    EXPECT_EQ(small[6], 0x01);
    // The rest of the report is gone, as with hidraw.
    ASSERT_EQ(hid_set_nonblocking(d, 1), 0);
    EXPECT_EQ(hid_read(d, r.data(), r.size()), 0);
}

// Like hidraw: a read that blocks on a handle holds nothing that a write or a
// close of the same handle from another thread would wait for.
TEST_F(HidSim, BlockedReadLetsOtherThreadsWriteAndClose)
{
    // Opened without open() because the test closes `d` itself from another thread, and TearDown
    // must not close it again.
    int id = hidsim::addKeyboard();
    hid_device* d = hid_open_path(hidsim::path(id).c_str());
    ASSERT_NE(d, nullptr);
    auto readOnce = [d](int timeoutMs) {
        return std::async(std::launch::async, [d, timeoutMs] {
            Report r{};
            const int n = hid_read_timeout(d, r.data(), r.size(), timeoutMs);
            return std::make_pair(n, r);
        });
    };

    // A write while a read blocks goes through at once and its reply wakes the read.
    int before = hidsim::readPasses(id);
    auto first = readOnce(-1);
    EXPECT_TRUE(readsBlocked(id, before, 1));
    Report handShake = bytes({0x01, 0x01});
    // The write runs on its own thread. If it waited on the blocked read, it would miss its 10 s
    // bound, since the read only ends when the reply arrives.
    auto write = std::async(std::launch::async, [&] { return hid_write(d, handShake.data(), handShake.size()); });
    ASSERT_EQ(write.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(write.get(), 64);
    ASSERT_EQ(first.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto reply = first.get();
    EXPECT_EQ(reply.first, 64);
    EXPECT_EQ(reply.second[1], 0x01);

    // A close while reads block (with and without a bound) ends them with an
    // error and returns.
    before = hidsim::readPasses(id);
    auto unbounded = readOnce(-1);
    auto bounded = readOnce(60000);
    // A read that began after the close would use a freed handle. Not an
    // assertion: leaving would wait forever on the unbounded read.
    EXPECT_TRUE(readsBlocked(id, before, 2));
    auto close = std::async(std::launch::async, [d] { hid_close(d); });
    ASSERT_EQ(close.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_EQ(unbounded.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_EQ(bounded.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(unbounded.get().first, -1);
    EXPECT_EQ(bounded.get().first, -1);
    // The close released the handle, even though two reads were inside it at the time.
    EXPECT_EQ(hidsim::openHandleCount(id), 0);
}

// An injection wakes a handle's readers after it has let go of the
// simulator's lock; a close that comes in between waits for that wake, so no
// injection touches a handle that is gone (AddressSanitizer and
// ThreadSanitizer runs see it if one does).
TEST_F(HidSim, InjectionsRacingClosesNeverWakeAClosedHandle)
{
    // The injector keeps queuing key reports to whatever handles are open. Each of the 300 rounds
    // opens a handle, reads one report, and closes it while injections continue. All 300 rounds
    // must get their report, and no handle may remain open.
    const int id = hidsim::addKeyboard();
    std::atomic<bool> stop{false};
    std::thread injector([&] {
        while (!stop.load())
            hidsim::injectKeys(id, 0, {0x04});
    });
    int delivered = 0;
    for (int i = 0; i < 300; ++i) {
        hid_device* d = hid_open_path(hidsim::path(id).c_str());
        ASSERT_NE(d, nullptr);
        Report r{};
        // Blocks until an injection lands on this handle and wakes it.
        delivered += hid_read_timeout(d, r.data(), r.size(), 10000) == 64;
        hid_close(d);
    }
    stop = true;
    injector.join();
    EXPECT_EQ(delivered, 300);
    EXPECT_EQ(hidsim::openHandleCount(id), 0);
}

// The read on `d` is bounded at 400 ms and must end with 0. Neither the 50 injections into `other`
// nor the 50 key-report writes on `d` may queue anything for it or make it go round again beyond
// at most three passes.
TEST_F(HidSim, BlockedReadWakesOnlyForItsOwnHandle)
{
    int id = hidsim::addKeyboard();
    int other = hidsim::addKeyboard();
    hid_device* d = open(id);
    hid_device* o = open(other);
    const int readsBefore = hidsim::readPasses(id);
    auto blocked = std::async(std::launch::async, [d] {
        Report r{};
        return hid_read_timeout(d, r.data(), r.size(), 400);
    });
    // Traffic on another keyboard and the keyboard's own writes (which it
    // answers to no one) do not make the waiting read go round again.
    Report quiet = bytes({0x01, 0x04, 0, 0, 0, 9});
    for (int i = 0; i < 50; ++i) {
        hidsim::injectKeys(other, 0, {0x04});
        hid_write(d, quiet.data(), quiet.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(blocked.get(), 0);
    EXPECT_LE(hidsim::readPasses(id) - readsBefore, 3);
    // Every injection into the other keyboard reached its own handle: 50 reports.
    EXPECT_EQ(readAll(o).size(), 50u);
}

// hid_get_product_string fills a 4-wide buffer with 3 characters and the terminator, giving "Boa",
// and returns 0. Feature reports are refused with -1, and the version reported is 0.13.1.
TEST_F(HidSim, DeviceStringsAndVersion)
{
    hidsim::KeyboardConfig c;
    c.product = L"Board";
    int id = hidsim::addKeyboard(c);
    hid_device* d = open(id);
    wchar_t text[4];
    EXPECT_EQ(hid_get_product_string(d, text, 4), 0);
    EXPECT_STREQ(text, L"Boa");
    wchar_t manufacturer[64];
    EXPECT_EQ(hid_get_manufacturer_string(d, manufacturer, 64), 0);
    EXPECT_STREQ(manufacturer, L"Quorix Simulated");
    const uint8_t feature[2] = {0x01, 0x00};
    EXPECT_EQ(hid_send_feature_report(d, feature, sizeof feature), -1);
    EXPECT_EQ(hid_version()->minor, 13);
    EXPECT_STREQ(hid_version_str(), "0.13.1");
}

// Result of a child run; exitCode stays -1 when the process did not exit normally, for example
// after being killed.
struct ProbeRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `program` (the probe, or a wrapper in front of it) with the preload
// and `variables` added to this process's environment.
ProbeRun runPreloaded(const QString& program, const QStringList& arguments,
                      const std::vector<std::pair<QString, QString>>& variables)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", HIDSIM_PRELOAD_LIBRARY);
    // Control and record variables from this process's own environment are removed, so only those
    // passed in `variables` reach the child.
    env.remove("HIDSIM_CONTROL");
    env.remove("HIDSIM_WRITTEN");
    for (const auto& v : variables)
        env.insert(v.first, v.second);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProbeRun run;
    // A child still running after 60 s is killed and reaped; its crash status then yields exit
    // code -1 below.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLatin1(process.readAllStandardOutput());
    run.err = QString::fromLatin1(process.readAllStandardError());
    return run;
}

// Reads every line of the record file that parseWrittenLine accepts, with its keyboard id. Other
// lines, such as the empty text after the final newline, are skipped. A file that cannot be opened
// yields an empty list.
std::vector<std::pair<int, hidsim::Written>> recordIn(const QString& path)
{
    std::vector<std::pair<int, hidsim::Written>> lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : f.readAll().split('\n')) {
        int id = 0;
        hidsim::Written w{};
        if (hidsim::parseWrittenLine(line.toStdString(), &id, &w))
            lines.emplace_back(id, w);
    }
    return lines;
}

// A program that streams reports for hours must not find them all kept in
// the simulator's memory when no record was asked for.
TEST(HidSimPreload, KeepsNoWrittenReportWithoutARecord)
{
    const ProbeRun run = runPreloaded(HIDSIM_PRELOAD_PROBE, {"--write", "200000"}, {});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The probe prints one line beginning "grew "; the number after those five characters must
    // stay below 4096.
    const QStringList grew = run.out.split('\n').filter(QRegularExpression("^grew "));
    ASSERT_EQ(grew.size(), 1) << run.out.toStdString();
    // 200,000 reports of 64 bytes: over 12 MB if they were kept.
    EXPECT_LT(grew[0].mid(5).toLong(), 4096) << grew[0].toStdString();
}

// With a record, a stream of writes reaches the file whole: every report once,
// in the order written.
TEST(HidSimPreload, RecordsAStreamOfWritesEachOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString record = dir.filePath("written");
    // Every report carries its index in byte 2, truncated to 8 bits, so the check compares i
    // modulo 256. Times must never decrease from one line to the next.
    const int count = 20000;
    const ProbeRun run =
        runPreloaded(HIDSIM_PRELOAD_PROBE, {"--write", QString::number(count)}, {{"HIDSIM_WRITTEN", record}});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto lines = recordIn(record);
    ASSERT_EQ(lines.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(lines[size_t(i)].second.data[2], uint8_t(i)) << "line " << i;
        if (i > 0) {
            ASSERT_GE(lines[size_t(i)].second.timeNs, lines[size_t(i - 1)].second.timeNs) << "line " << i;
        }
    }
}

// Started through a wrapper that has the preload too, the program (not the
// wrapper) gets the control FIFO and the record.
TEST(HidSimPreload, AWrapperLeavesControlAndRecordToTheProgram)
{
    struct Wrapper {
        const char* name;
        QString program;
        QStringList arguments;    // the probe and its FIFO follow
    };
    const std::vector<Wrapper> wrappers = {
        {"env", "env", {}},
        {"setsid", "setsid", {}},
        // Not the last command, so the shell forks instead of replacing itself.
        {"sh -c", "sh", {"-c", "\"$0\" \"$1\"; exit $?"}},
    };
    for (const Wrapper& wrapper : wrappers) {
        SCOPED_TRACE(wrapper.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString fifo = dir.filePath("control");
        const QString record = dir.filePath("written");
        // The probe gets the FIFO path as its argument. With extra=0, the keyboard lists only its
        // vendor interface at path hidsim:1. The probe reads the injected key report and writes it
        // back, which gives the single record line.
        const ProbeRun run = runPreloaded(wrapper.program, wrapper.arguments + QStringList{HIDSIM_PRELOAD_PROBE, fifo},
                                          {{"HIDSIM_KEYBOARDS", "model=Board26|extra=0"},
                                           {"HIDSIM_CONTROL", fifo},
                                           {"HIDSIM_WRITTEN", record}});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), "device 0416 b23c 2 hidsim:1\n"
                                         "read 64 01 04 00 00 00 09 02 00 04 00 00 00 00 00\n");
        const auto lines = recordIn(record);
        EXPECT_EQ(lines.size(), 1u);
        if (!lines.empty()) {
            EXPECT_EQ(lines[0].second.data, bytes({0x01, 0x04, 0, 0, 0, 9, 0x02, 0, 0x04}));
        }
    }
}

// The preload build in a plain program on the real hidraw backend: the
// simulated keyboards appear and the control FIFO injects a key report.
TEST(HidSimPreload, TakesOverTheRealLibrary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("control");
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", HIDSIM_PRELOAD_LIBRARY);
    // Keyboards are separated by ';' and their settings by '|'. The first keyboard has its two
    // extra interfaces (paths ending :if0 and :if1); the second has none and takes the configured
    // path kb-two.
    env.insert("HIDSIM_KEYBOARDS", "model=Board26|game=1;model=Board22|extra=0|path=kb-two");
    env.insert("HIDSIM_CONTROL", fifo);
    probe.setProcessEnvironment(env);
    probe.start(HIDSIM_PRELOAD_PROBE, {fifo});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QString out = QString::fromLatin1(probe.readAllStandardOutput());
    EXPECT_EQ(out,
              "device 0416 b23c 0 hidsim:1:if0\n"
              "device 0416 b23c 1 hidsim:1:if1\n"
              "device 0416 b23c 2 hidsim:1\n"
              "device 0416 b23c 2 kb-two\n"
              "read 64 01 04 00 00 00 09 02 00 04 00 00 00 00 00\n");
}

// A plain file given as the control path is refused with a message on standard error, yet the
// probe still runs and exits 0.
TEST(HidSimPreload, RefusesAControlPathThatIsNotAPrivateFifo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plainFile = dir.filePath("control");
    QFile f(plainFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", HIDSIM_PRELOAD_LIBRARY);
    env.insert("HIDSIM_CONTROL", plainFile);
    env.remove("HIDSIM_KEYBOARDS");
    probe.setProcessEnvironment(env);
    probe.start(HIDSIM_PRELOAD_PROBE, QStringList());
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_TRUE(probe.readAllStandardError().contains("is not a FIFO of this user"));
    // Unset HIDSIM_KEYBOARDS: one keyboard with the defaults.
    EXPECT_EQ(probe.readAllStandardOutput().count("device 0416 b23c"), 3);
}

// HIDSIM_WRITTEN: the probe writes back the key report it read; the file gets
// one line for it after what it held already, stamped with the monotonic
// clock that this process shares.
TEST(HidSimPreload, AppendsWrittenReportsToTheNamedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("control");
    const QString record = dir.filePath("written");
    {
        QFile f(record);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\n");
    }
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", HIDSIM_PRELOAD_LIBRARY);
    env.insert("HIDSIM_KEYBOARDS", "model=Board26");
    env.insert("HIDSIM_CONTROL", fifo);
    env.insert("HIDSIM_WRITTEN", record);
    probe.setProcessEnvironment(env);
    // The bounds are taken in this process, which works only because the stamp comes from the
    // monotonic clock shared with the child.
    const uint64_t before = hidsim::nowNs();
    probe.start(HIDSIM_PRELOAD_PROBE, {fifo});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const uint64_t after = hidsim::nowNs();
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);                // "earlier", the report, "" after the last line end
    EXPECT_EQ(lines[0], "earlier");
    EXPECT_TRUE(lines[2].isEmpty());
    int id = 0;
    hidsim::Written w{};
    ASSERT_TRUE(hidsim::parseWrittenLine(lines[1].toStdString(), &id, &w)) << lines[1].toStdString();
    // The report came from keyboard 1 through its first handle, number 0.
    EXPECT_EQ(id, 1);
    EXPECT_EQ(w.handle, 0);
    EXPECT_GE(w.timeNs, before);
    EXPECT_LE(w.timeNs, after);
    EXPECT_EQ(w.data, bytes({0x01, 0x04, 0, 0, 0, 9, 0x02, 0, 0x04}));
}

} // namespace

namespace {

// Like hidraw, a handle keeps 64 unread reports; what comes on top is lost for
// that handle only, and reading makes room again.
TEST_F(HidSim, AHandleKeepsAtMost64UnreadReports)
{
    // `slow` gets 100 key reports with key 4 + i % 20. It keeps the first 64 (i = 0 to 63), so the
    // last kept key is 4 + 63 % 20 = 7, and the other 36 are lost. `late`, opened afterwards, sees
    // only key 0x30.
    const int id = hidsim::addKeyboard();
    hid_device* slow = open(id);
    ASSERT_NE(slow, nullptr);
    for (int i = 0; i < 100; ++i)
        hidsim::injectKeys(id, 0, {uint8_t(4 + i % 20)});
    hid_device* late = open(id);
    ASSERT_NE(late, nullptr);
    hidsim::injectKeys(id, 0, {0x30});

    const std::vector<Report> kept = readAll(slow);
    ASSERT_EQ(kept.size(), 64u);
    EXPECT_EQ(kept.front()[8], 4);
    EXPECT_EQ(kept.back()[8], 4 + 63 % 20);
    const std::vector<Report> lateOnes = readAll(late);
    ASSERT_EQ(lateOnes.size(), 1u);
    EXPECT_EQ(lateOnes.front()[8], 0x30);

    // Draining `slow` made room again, so this new injection is kept.
    hidsim::injectKeys(id, 0, {0x31});
    const std::vector<Report> after = readAll(slow);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.front()[8], 0x31);
}

} // namespace
