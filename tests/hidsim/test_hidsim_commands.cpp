/*
 * Exercises the keyboard simulator's text interface through its public functions and the hidapi
 * calls a program would make. A keyboard list is one string of ';'-separated entries, each holding
 * '|'-separated key=value fields. Command lines change simulated keyboards and queue reports that
 * hid_read_timeout then returns. Reports the program writes come back as text lines that parse
 * back to the same values. The fixture resets the simulator before and after each test, so its
 * first keyboard always gets id 1.
 */
#include "hidsim_commands.h"
#include "keyboardIdentity.h"

#include <hidapi/hidapi.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(HidSimCommands, ParsesKeyboards)
{
    std::vector<hidsim::KeyboardConfig> list;
    std::string error;
    ASSERT_TRUE(hidsim::parseKeyboards(
        "model=Board26|serial=S1|game=1|date=Nov  3 2020,07:52:49;"
        "firmware=a,b,Board22,c|vid=0417|pid=b23d|iface=3|extra=0|path=p2|openerror=Permission denied;",
        &list, &error))
        << error;
    ASSERT_EQ(list.size(), 2u);
    // The first entry gives only a model, and the test expects that model as the third comma field
    // of the firmware text.
    EXPECT_EQ(list[0].firmwareText, "x,y,Board26,z");
    EXPECT_EQ(list[0].serialNumber, "S1");
    EXPECT_EQ(list[0].gameMode, 1);
    EXPECT_EQ(list[0].buildDate, "Nov  3 2020,07:52:49");
    // Without vid the vendor id falls back to keyboardIdentity::vendorId; the second entry's hex
    // vid=0417 gives 0x0417.
    EXPECT_EQ(list[0].vendorId, keyboardIdentity::vendorId);
    EXPECT_EQ(list[1].firmwareText, "a,b,Board22,c");
    EXPECT_EQ(list[1].vendorId, 0x0417);
    EXPECT_EQ(list[1].productId, 0xB23D);
    EXPECT_EQ(list[1].interfaceNumber, 3);
    EXPECT_FALSE(list[1].extraInterfaces);
    EXPECT_EQ(list[1].path, "p2");
    EXPECT_EQ(list[1].openError, "Permission denied");

    // The list still holds two entries here, so an empty string must clear it, not append nothing.
    ASSERT_TRUE(hidsim::parseKeyboards("", &list, &error));
    EXPECT_TRUE(list.empty());
}

TEST(HidSimCommands, RejectsBadKeyboards)
{
    // Each string breaks one rule: a field without '=', an unknown key, a vid above 16 bits, a
    // negative game, extra other than 0 or 1, a non-numeric iface, and an empty pid in the second
    // entry.
    for (const char* text : {"model", "colour=red", "vid=10000", "game=-1", "extra=2", "iface=x", "model=A;pid="}) {
        std::vector<hidsim::KeyboardConfig> list;
        std::string error;
        EXPECT_FALSE(hidsim::parseKeyboards(text, &list, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

class HidSimCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting first is why the new keyboard is id 1, which every command line below
        // addresses.
        hidsim::reset();
        id = hidsim::addKeyboard();
        dev = hid_open_path(hidsim::path(id).c_str());
        ASSERT_NE(dev, nullptr);
    }
    void TearDown() override
    {
        hid_close(dev);
        hidsim::reset();
    }
    bool run(const std::string& line)
    {
        std::string error;
        bool ok = hidsim::runCommand(line, &error);
        // A command must fail exactly when it leaves an error message.
        EXPECT_EQ(ok, error.empty()) << line << ": " << error;
        return ok;
    }
    int id = 0;
    hid_device* dev = nullptr;
};

TEST_F(HidSimCommand, InjectsReports)
{
    struct Case {
        const char* line;
        hidsim::Report expected;
    } cases[] = {
        {"keys 1 02 04 05", {0x01, 0x04, 0, 0, 0, 9, 0x02, 0, 0x04, 0x05}},
        {"keys 1 00", {0x01, 0x04, 0, 0, 0, 9}},
        {"keys 1 0 4 5 6 7 8 9", {0x01, 0x04, 0, 0, 0, 9, 0, 0, 4, 5, 6, 7, 8, 9}},
        {"report 1 01 06 00 00 00 03 01 00 04", {0x01, 0x06, 0, 0, 0, 3, 0x01, 0, 0x04}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(run(c.line));
        hidsim::Report r{};
        // With a zero timeout the read returns whatever is already queued, and a queued report
        // always reads as the full 64 bytes.
        EXPECT_EQ(hid_read_timeout(dev, r.data(), r.size(), 0), 64) << c.line;
        EXPECT_EQ(r, c.expected) << c.line;
    }
}

TEST_F(HidSimCommand, ChangesKeyboards)
{
    ASSERT_TRUE(run("game 1 1"));
    // A write that starts 01 01 makes the simulator answer with a report whose byte 6 carries the
    // game mode that "game 1 1" just set.
    const uint8_t handShake[64] = {0x01, 0x01};
    hid_write(dev, handShake, sizeof handShake);
    hidsim::Report r{};
    ASSERT_EQ(hid_read_timeout(dev, r.data(), r.size(), 0), 64);
    EXPECT_EQ(r[6], 1);

    ASSERT_TRUE(run("unplug 1"));
    // The handle opened before the unplug stays open, but reading from it now fails.
    EXPECT_EQ(hid_read_timeout(dev, r.data(), r.size(), 0), -1);
    ASSERT_TRUE(run("plug 1"));
    // After plug, the same path can be opened again.
    hid_device* again = hid_open_path(hidsim::path(id).c_str());
    EXPECT_NE(again, nullptr);
    hid_close(again);

    ASSERT_TRUE(run("add model=Board22|date=Nov  3 2020,07:52:49|path=second"));
    // After the reset and the fixture's keyboard, the added keyboard is id 2 and keeps the path
    // given in its spec.
    EXPECT_EQ(hidsim::path(2), "second");
}

TEST_F(HidSimCommand, RejectsBadLines)
{
    // Bad lines include an unknown id, keys with no values, seven keys where six fit, a value over
    // a byte, non-hex values, missing or extra arguments, an unknown command and an empty add.
    for (const char* line : {"keys 9 02 04", "keys 1", "keys 1 00 1 2 3 4 5 6 7", "keys 1 100", "keys 1 zz",
                             "report 1", "unplug", "unplug 1 2", "game 1", "jump 1", "add colour=red", "add",
                             "keys x 00"}) {
        std::string error;
        EXPECT_FALSE(hidsim::runCommand(line, &error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
    hidsim::Report r{};
    // A read that returns 0 shows that none of the rejected lines queued a report.
    EXPECT_EQ(hid_read_timeout(dev, r.data(), r.size(), 0), 0);
}

TEST(HidSimWrittenLine, RoundTrips)
{
    hidsim::Written w{1234567890123ull, hidsim::Report{}, 3};
    w.data[0] = 0x01;
    w.data[1] = 0x15;
    w.data[63] = 0xAB;
    const std::string line = hidsim::writtenLine(2, w);
    // A line holds the keyboard id, the handle, the time in nanoseconds and 128 lowercase hex
    // digits for the 64 bytes, then a newline: "0115" plus 122 zeros plus "ab" makes 128.
    EXPECT_EQ(line, "2 3 1234567890123 0115" + std::string(122, '0') + "ab\n");

    int id = 0;
    hidsim::Written back{};
    ASSERT_TRUE(hidsim::parseWrittenLine(line, &id, &back));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(back.handle, 3);
    EXPECT_EQ(back.timeNs, w.timeNs);
    EXPECT_EQ(back.data, w.data);
}

TEST(HidSimWrittenLine, RejectsBadLines)
{
    const std::string hex(128, '0');
    // Rejected lines: empty, no data, a trailing field, 126 or 130 hex digits, a non-numeric id, a
    // negative handle or time, non-hex digits, and a leading '+'.
    for (const std::string& line : std::vector<std::string>{"", "1 0 5", "1 0 5 " + hex + " extra", "1 0 5 " + hex.substr(2),
                                    "1 0 5 " + hex + "00", "x 0 5 " + hex, "1 -1 5 " + hex, "1 0 -5 " + hex,
                                    "1 0 5 zz" + hex.substr(2), "1 0 5 +f" + hex.substr(2)}) {
        int id = 0;
        hidsim::Written w{};
        EXPECT_FALSE(hidsim::parseWrittenLine(line, &id, &w)) << line;
    }
}

TEST_F(HidSimCommand, WrittenLinesHandOutEachReportOnceInTimeOrder)
{
    const int second = hidsim::addKeyboard();
    hid_device* other = hid_open_path(hidsim::path(second).c_str());
    ASSERT_NE(other, nullptr);
    hidsim::WrittenLines lines;
    // A fresh WrittenLines has nothing to hand out.
    EXPECT_EQ(lines.takeNew(), "");

    const uint8_t first[64] = {0x01, 0x07};
    const uint8_t then[64] = {0x01, 0x08};
    const uint8_t last[64] = {0x01, 0x09};
    hid_write(other, first, sizeof first);
    hid_write(dev, then, sizeof then);
    hid_write(other, last, sizeof last);
    const auto commandsOf = [](const std::string& text) {
        std::vector<std::pair<int, int>> found;  // (keyboard, command)
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            int id = 0;
            hidsim::Written w{};
            EXPECT_TRUE(hidsim::parseWrittenLine(line, &id, &w)) << line;
            found.emplace_back(id, w.data[1]);
        }
        return found;
    };
    // Writes from both keyboards come back in write order, each exactly once, and the next call
    // finds nothing new.
    EXPECT_EQ(commandsOf(lines.takeNew()), (std::vector<std::pair<int, int>>{{2, 0x07}, {1, 0x08}, {2, 0x09}}));
    EXPECT_EQ(lines.takeNew(), "");

    hid_write(dev, last, sizeof last);
    // Only the write made since the last takeNew is returned.
    EXPECT_EQ(commandsOf(lines.takeNew()), (std::vector<std::pair<int, int>>{{1, 0x09}}));
    hid_close(other);
}

} // namespace
