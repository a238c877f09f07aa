/*
 * Tests the byte layout of the fixed-size frames that hidReport builds and the parsing of device
 * replies. Every builder is checked byte for byte. Byte 0 is 1, byte 1 is the command, byte 5 is
 * the length and the payload starts at byte 6. expectFrame compares whole frames, so any byte a
 * builder sets by mistake fails the test. The effect, per-key chunk and colour-packet tests fill
 * their inputs with distinct values, so a shifted or swapped field shows up. The parser tests feed
 * 64-byte replies and check the light-mode list scan, the hand-shake game-mode flag and the serial
 * field.
 */
#include "hidReport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using hidReport::Frame;

namespace {

// The frame must hold exactly these bytes at these positions and zero elsewhere.
void expectFrame(const Frame& f, const std::map<int, int>& bytes, const std::string& what)
{
    // Walks every position, not just the listed ones, so a stray nonzero byte anywhere in the
    // frame is reported.
    for (int i = 0; i < hidReport::kReportSize; ++i) {
        const auto it = bytes.find(i);
        // A position missing from the map must be zero. For handShake, {0:1, 1:0x01} means byte 0
        // and byte 1 are 1 and every other byte is 0.
        const int want = it == bytes.end() ? 0 : it->second;
        // The int() cast makes a failure print numbers rather than raw characters.
        EXPECT_EQ(int(f[i]), want) << what << " byte " << i;
    }
}

// Every byte from `from` to the end is zero.
void expectZeroFrom(const Frame& f, int from, const std::string& what)
{
    // If `from` is at or past kReportSize the loop does not run, so nothing is checked.
    for (int i = from; i < hidReport::kReportSize; ++i)
        EXPECT_EQ(int(f[i]), 0) << what << " byte " << i;
}

} // namespace

// --- Fixed reports ----------------------------------------------------------

TEST(HidReportBuilders, FixedReportsAreByteExact)
{
    // With an all-zero input, keyboardReport still sends length 9.
    const unsigned char noKeys[8] = {};
    // Byte 1 is zero on purpose: the expected frame shows input byte i copied to frame byte 6+i,
    // so input bytes 0 and 2..7 land at frame bytes 6 and 8..13, and the zero at frame byte 7 is
    // checked too.
    const unsigned char keys[8] = {0x02, 0, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
    // Each case pairs a built frame with only its nonzero bytes; expectFrame supplies the zeros.
    struct Case { const char* name; Frame frame; std::map<int, int> bytes; };
    const std::vector<Case> cases = {
        {"handShake", hidReport::handShake(), {{0, 1}, {1, 0x01}}},
        {"handShakeWithInfoFlag", hidReport::handShakeWithInfoFlag(), {{0, 1}, {1, 0x01}, {15, 0x88}}},
        {"deviceInfoInquiry", hidReport::deviceInfoInquiry(), {{0, 1}, {1, 0x0D}}},
        {"sideLightModeInquiry", hidReport::sideLightModeInquiry(), {{0, 1}, {1, 0x02}}},
        {"lightModeInquiry", hidReport::lightModeInquiry(), {{0, 1}, {1, 0x0A}}},
        {"serialInquiry", hidReport::serialInquiry(), {{0, 1}, {1, 0x15}}},
        // 01 14 00 00 00 00 01, then 57 zeros: the length byte is 0 despite the payload.
        {"resetProfile", hidReport::resetProfile(), {{0, 1}, {1, 0x14}, {6, 1}}},
        {"lightSync on", hidReport::lightSync(true), {{0, 1}, {1, 0x17}, {5, 1}, {6, 1}}},
        {"lightSync off", hidReport::lightSync(false), {{0, 1}, {1, 0x17}, {5, 1}}},
        // 01 04 00 00 00 09, then 58 zeros.
        {"keyboardReport empty", hidReport::keyboardReport(noKeys), {{0, 1}, {1, 0x04}, {5, 9}}},
        {"keyboardReport six keys", hidReport::keyboardReport(keys),
         {{0, 1}, {1, 0x04}, {5, 9}, {6, 0x02}, {8, 0x04}, {9, 0x05}, {10, 0x06}, {11, 0x07},
          {12, 0x08}, {13, 0x09}}},
        {"consumerReport", hidReport::consumerReport(0x04, 0x81, 0x04),
         {{0, 1}, {1, 0x06}, {5, 3}, {6, 0x04}, {7, 0x81}, {8, 0x04}}},
        {"mouseReport wheel down", hidReport::mouseReport(0x11, 0xFF),
         {{0, 1}, {1, 0x13}, {5, 6}, {6, 0x11}, {11, 0xFF}}},
        {"mouseReport wheel up", hidReport::mouseReport(0, 1), {{0, 1}, {1, 0x13}, {5, 6}, {11, 1}}},
    };
    // One loop checks every fixed report, and the case name tags each failure.
    for (const Case& c : cases)
        expectFrame(c.frame, c.bytes, c.name);
}

TEST(HidReportBuilders, WriteSerialCarriesThirtyTwoBytesAndNoMore)
{
    const QByteArray serial = "0123456789abcdef0123456789ABCDEF";
    Frame f = hidReport::writeSerial(serial);
    // 0x20 is 32, the fixed size of the serial field, which covers frame bytes 6 through 37.
    std::map<int, int> bytes = {{0, 1}, {1, 0x16}, {5, 0x20}};
    // Each character of the text is expected at 6+i, so the first character sits at byte 6 and the
    // last at byte 37.
    for (int i = 0; i < 32; ++i)
        bytes[6 + i] = serial.at(i);
    expectFrame(f, bytes, "32 characters");

    // A longer text must not spill into bytes 38 onward.
    expectFrame(hidReport::writeSerial(serial + "XYZ"), bytes, "35 characters");

    // A shorter one leaves the rest of the field zero; the length byte stays 0x20.
    f = hidReport::writeSerial("abc");
    expectFrame(f, {{0, 1}, {1, 0x16}, {5, 0x20}, {6, 'a'}, {7, 'b'}, {8, 'c'}}, "3 characters");
}

TEST(HidReportBuilders, FullKeyEchoCopiesOnlyBytesSixToEighteen)
{
    // Every input byte gets its own value (0x80+i), so any byte copied to the wrong place, or
    // outside 6..18, would differ from the expected zero.
    unsigned char input[64];
    for (int i = 0; i < 64; ++i)
        input[i] = static_cast<unsigned char>(0x80 + i);
    // The expected frame carries input byte 1 through to frame byte 1.
    input[1] = 0x05;
    input[5] = 0x3A; // whatever the keyboard put there, the echo carries 0x15
    const Frame f = hidReport::fullKeyEcho(input);
    std::map<int, int> bytes = {{0, 1}, {1, 0x05}, {5, 0x15}};
    // Only bytes 6..18, 13 in all, come from the input; input bytes 19..63 are nonzero but must
    // come out as zero.
    for (int i = 6; i <= 18; ++i)
        bytes[i] = input[i];
    expectFrame(f, bytes, "fullKeyEcho");
}

// --- Effect reports ---------------------------------------------------------

namespace {

// Each field gets a value no other field uses, so a field written to the wrong byte is caught. The
// zone and update values must never show up in the frame.
colorInfoData sampleRecord(int zone, int type, int modeType)
{
    colorInfoData d;
    d.ledKeyboardOrSide = zone;
    d.ledType = type;
    d.ledBrightness = 3;
    d.ledSpeed = 2;
    d.ledModeR = 0x11;
    d.ledModeG = 0x22;
    d.ledModeB = 0x33;
    d.ledBgR = 0x44;
    d.ledBgG = 0x55;
    d.ledBgB = 0x66;
    d.ledDirection = 5;
    d.ledModeType = modeType;
    d.ledOpenOrClose = 1;
    d.ledUpdate = 7;
    return d;
}

// The six colour bytes of sampleRecord, foreground RGB then background RGB, as they should appear
// at frame bytes 9..14.
const std::vector<int> kStoredColours = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
// What an effect sends in place of its colours when full-colour mode is on and the effect does not
// keep its colours.
const std::vector<int> kFullColour = {0xFF, 0, 0, 0, 0, 0};

} // namespace

// ledKeyboardOrSide and ledUpdate are not sent; everything past byte 17 is 0.
TEST(HidReportEffects, EveryFieldGoesInItsByte)
{
    // Bytes shared by both zones: 7 is brightness 3, 8 is speed 2, 9..14 are the colours, 15 is
    // direction 5 and 17 is open 1. Byte 16, the mode type, stays 0 because modeType is 0.
    const std::map<int, int> block = {{0, 1}, {7, 3}, {8, 2}, {9, 0x11}, {10, 0x22}, {11, 0x33},
                                      {12, 0x44}, {13, 0x55}, {14, 0x66}, {15, 5}, {17, 1}};
    std::map<int, int> keyboard = block;
    // insert only adds keys that are not already in the map. The keyboard zone's command is 0x07,
    // its length is 0x0E (14) and the effect type 2 goes in byte 6.
    keyboard.insert({{1, 0x07}, {5, 0x0E}, {6, 2}});
    std::map<int, int> side = block;
    // The side zone uses command 0x08 and length 0x0D (13); its effect type 1 goes in byte 6.
    side.insert({{1, 0x08}, {5, 0x0D}, {6, 1}});
    expectFrame(hidReport::keyboardEffect(sampleRecord(0, 2, 0)), keyboard, "keyboard Wave");
    expectFrame(hidReport::sideEffect(sampleRecord(1, 1, 0)), side, "side Breath");
}

TEST(HidReportEffects, ValuesGoAsTheirLowByte)
{
    colorInfoData d = sampleRecord(0, 1, 0);
    // 0x104 must come out as its low byte, 0x04.
    d.ledBrightness = 0x104;
    d.ledModeR = 256 + 0x20;
    // -1 comes out as 0xFF, its low byte in two's complement.
    d.ledDirection = -1;
    const Frame f = hidReport::keyboardEffect(d);
    EXPECT_EQ(f[7], 0x04);
    EXPECT_EQ(f[9], 0x20);
    EXPECT_EQ(f[15], 0xFF);
}

// Every effect of both zones in full-colour mode: which ones keep their colours,
// and that Static always goes out with mode type 0.
TEST(HidReportEffects, FullColourRuleOverEveryEffect)
{
    enum Colours { Stored, FullColour };
    struct Case { int zone; int type; const char* name; Colours colours; int modeTypeByte; };
    // Each row gives a zone (0 is the keyboard, 1 is the side), an effect type, whether the
    // record's colours survive full-colour mode, and the expected byte 16.
    const std::vector<Case> cases = {
        {0, 0, "Static", Stored, 0},
        {0, 1, "Breath", FullColour, 1},
        {0, 2, "Wave", FullColour, 1},
        {0, 3, "Neon", FullColour, 1},
        {0, 4, "Radar", FullColour, 1},
        {0, 5, "Snack", Stored, 1},
        {0, 6, "Reactive", Stored, 1},
        {0, 7, "Aurora", Stored, 1},
        {0, 8, "Ripple", Stored, 1},
        {0, 9, "Twinkle", Stored, 1},
        {0, 10, "Custom", FullColour, 1},
        {0, 11, "Cross", Stored, 1},
        {0, 12, "Speed Respond", Stored, 1},
        {0, 20, "Musical Rhythm", FullColour, 1},
        {1, 0, "side Static", Stored, 0},
        {1, 1, "side Breath", FullColour, 1},
        {1, 2, "side Wave", FullColour, 1},
        {1, 3, "side Collision", Stored, 1},
        {1, 4, "side Neon", FullColour, 1},
    };
    for (const Case& c : cases) {
        // A modeType of 1 turns on full-colour mode for every case.
        const colorInfoData d = sampleRecord(c.zone, c.type, 1);
        const Frame f = c.zone == 0 ? hidReport::keyboardEffect(d) : hidReport::sideEffect(d);
        // Stored means the record's own six colours are sent; FullColour means 0xFF then five
        // zeros.
        const std::vector<int>& want = c.colours == Stored ? kStoredColours : kFullColour;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(int(f[9 + i]), want[i]) << c.name << " colour byte " << 9 + i;
        EXPECT_EQ(int(f[6]), c.type) << c.name;
        // Static (type 0) sends mode type 0 even when full colour is requested.
        EXPECT_EQ(int(f[16]), c.modeTypeByte) << c.name;
        EXPECT_EQ(int(f[1]), c.zone == 0 ? 0x07 : 0x08) << c.name;
        EXPECT_EQ(int(f[5]), c.zone == 0 ? 0x0E : 0x0D) << c.name;
        // Nothing past byte 17 may be set in either zone.
        expectZeroFrom(f, 18, c.name);

        // Without full colour every effect sends the record's colours.
        const colorInfoData plain = sampleRecord(c.zone, c.type, 0);
        // The same effect with modeType 0 must send the record's colours and mode type 0.
        const Frame g = c.zone == 0 ? hidReport::keyboardEffect(plain) : hidReport::sideEffect(plain);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(int(g[9 + i]), kStoredColours[i]) << c.name << " plain colour byte " << 9 + i;
        EXPECT_EQ(int(g[16]), 0) << c.name;
    }
}

// The lists of colour-keeping effects differ between the zones: side 3 is
// Collision, keyboard 3 is Neon; keyboard 5-12 are not side effects at all.
TEST(HidReportEffects, ZonesUseTheirOwnKeepColourList)
{
    // Keyboard type 3 (Neon) is not in the keeping list, so its first colour byte becomes 0xFF.
    EXPECT_EQ(hidReport::keyboardEffect(sampleRecord(0, 3, 1))[9], 0xFF);
    // Side type 3 keeps its colours, so byte 9 stays at the record's red, 0x11.
    EXPECT_EQ(hidReport::sideEffect(sampleRecord(1, 3, 1))[9], 0x11);
    // Side type 5 is not in the side list, so full colour replaces its colours.
    EXPECT_EQ(hidReport::sideEffect(sampleRecord(1, 5, 1))[9], 0xFF);
}

// --- Per-key chunks and colour packets --------------------------------------

namespace {

// Cell c of the grid has the colour (c, c ^ 0x5A, 255 - c), so every cell is
// told apart from its neighbours.
std::vector<unsigned char> sampleGrid()
{
    // The grid holds three bytes per cell, red, green and blue, in cell order.
    std::vector<unsigned char> g(hidReport::kGridBytes);
    for (int c = 0; c < hidReport::kGridCells; ++c) {
        g[3 * c] = static_cast<unsigned char>(c);
        // XOR with 0x5A and 255-c give each channel its own value, so a channel swap is caught.
        g[3 * c + 1] = static_cast<unsigned char>(c ^ 0x5A);
        g[3 * c + 2] = static_cast<unsigned char>(255 - c);
    }
    return g;
}

// Checks the payload from byte 6 against the grid starting at cell firstCell, three bytes per
// cell, then checks that everything after it is zero.
void expectCells(const Frame& f, int firstCell, int cells, const std::string& what)
{
    const std::vector<unsigned char> grid = sampleGrid();
    for (int i = 0; i < cells * 3; ++i)
        EXPECT_EQ(int(f[6 + i]), int(grid[3 * firstCell + i])) << what << " payload byte " << i;
    expectZeroFrom(f, 6 + cells * 3, what);
}

} // namespace

TEST(HidReportChunks, EightChunksCoverTheGridRowByRow)
{
    const std::vector<unsigned char> grid = sampleGrid();
    for (int chunk = 0; chunk < 8; ++chunk) {
        const std::string what = "chunk " + std::to_string(chunk);
        const Frame f = hidReport::customLightChunk(1, chunk, grid.data());
        // Seven chunks of 18 cells and a last one of 6 make 132 cells. Chunk 7 starts at cell 7*18
        // = 126.
        const int cells = chunk < 7 ? 18 : 6;
        EXPECT_EQ(f[0], 0x01) << what;
        EXPECT_EQ(f[1], 0x09) << what;
        EXPECT_EQ(f[2], 1) << what;
        EXPECT_EQ(f[3], 0) << what;
        EXPECT_EQ(int(f[4]), chunk) << what;
        // The length byte counts payload bytes: 54 for a full chunk and 18 for the last one.
        EXPECT_EQ(int(f[5]), cells * 3) << what;
        expectCells(f, 18 * chunk, cells, what);
    }
}

TEST(HidReportChunks, LastChunkCarriesCellsOneTwentySixToOneThirtyOne)
{
    const std::vector<unsigned char> grid = sampleGrid();
    const Frame f = hidReport::customLightChunk(2, 7, grid.data());
    EXPECT_EQ(f[4], 7);
    EXPECT_EQ(f[5], 18);
    // Cell 126's red channel has the value 126, from sampleGrid.
    EXPECT_EQ(f[6], 126);      // red of cell 126
    // Cell 131 is five cells on, so its red sits at 6 + 5*3 = 21.
    EXPECT_EQ(f[21], 131);     // red of cell 131, the last
    // The payload ends at byte 6 + 18 = 24.
    expectZeroFrom(f, 24, "chunk 7");
}

TEST(HidReportChunks, SlotIsSentAsItsLowByte)
{
    const std::vector<unsigned char> grid = sampleGrid();
    // A slot of -1 goes out as its low byte, 0xFF.
    EXPECT_EQ(hidReport::customLightChunk(-1, 0, grid.data())[2], 0xFF);
    EXPECT_EQ(hidReport::customLightChunk(2, 0, grid.data())[2], 2);
}

TEST(HidReportChunks, ChunkOutsideTheGridCarriesNoColours)
{
    // Only the 396 bytes of the grid exist; a ninth chunk must not read past them.
    const std::vector<unsigned char> grid = sampleGrid();
    // Numbers below and above 0..7, including far outside, must all give an empty payload.
    for (int chunk : {-1, 8, 100}) {
        const Frame f = hidReport::customLightChunk(0, chunk, grid.data());
        EXPECT_EQ(f[1], 0x09);
        // The command byte is still set, but the length is 0 and no grid byte is read.
        EXPECT_EQ(f[5], 0) << chunk;
        expectZeroFrom(f, 6, "chunk " + std::to_string(chunk));
    }
}

// One frame of the colour stream: eight key packets from the grid, then two
// side packets of 18 and 15 LEDs, in the order the keyboard takes them.
TEST(HidReportColourPackets, FramePacketsHaveTheirLengthsAndNothingBeyond)
{
    const std::vector<unsigned char> grid = sampleGrid();
    // Space for 33 side LEDs at 3 bytes each. The values run from 0xC0 to 0xF1, so they fit in a
    // byte and differ from the grid's.
    std::vector<unsigned char> side(33 * 3);
    for (size_t i = 0; i < side.size(); ++i)
        side[i] = static_cast<unsigned char>(0xC0 + i % 50);

    struct Packet { int zone; int index; const unsigned char* rgb; int bytes; };
    std::vector<Packet> packets;
    // Key packet p carries 54 bytes, 18 cells, starting 54*p bytes into the grid.
    for (int p = 0; p < 7; ++p)
        packets.push_back({0, p, grid.data() + 54 * p, 54});
    // The last key packet holds the grid's final 18 bytes, which are 6 cells.
    packets.push_back({0, 7, grid.data() + 54 * 7, 18});
    // The side strip splits into 18 LEDs (54 bytes) and then 15 LEDs (45 bytes) that start right
    // after them.
    packets.push_back({1, 0, side.data(), 54});
    packets.push_back({1, 1, side.data() + 54, 45});

    const hidReport::ColourFrame frame = hidReport::colourFrame(grid.data(), side.data());
    // ASSERT rather than EXPECT, so the loop below never indexes past the ten frames.
    ASSERT_EQ(frame.size(), packets.size());
    for (size_t n = 0; n < packets.size(); ++n) {
        const Packet& p = packets[n];
        const std::string what = "report " + std::to_string(n) + ": zone " + std::to_string(p.zone) + " packet "
            + std::to_string(p.index);
        const Frame& f = frame[n];
        EXPECT_EQ(f[0], 0x01) << what;
        EXPECT_EQ(f[1], 0x0F) << what;
        EXPECT_EQ(int(f[2]), p.zone) << what;
        EXPECT_EQ(f[3], 0) << what;
        EXPECT_EQ(int(f[4]), p.index) << what;
        EXPECT_EQ(int(f[5]), p.bytes) << what;
        for (int i = 0; i < p.bytes; ++i)
            EXPECT_EQ(f[6 + i], p.rgb[i]) << what << " payload byte " << i;
        expectZeroFrom(f, 6 + p.bytes, what);
    }
}

TEST(HidReportColourPackets, ByteCountIsBoundedByThePayload)
{
    std::vector<unsigned char> rgb(100, 0x77);
    // 100 bytes are capped at the 58 that fit after the header (64 - 6), and the last one lands in
    // byte 63.
    Frame f = hidReport::colourPacket(0, 0, rgb.data(), 100);
    EXPECT_EQ(f[5], 58);
    EXPECT_EQ(f[63], 0x77);

    // A negative count gives length 0 and an empty payload.
    f = hidReport::colourPacket(0, 0, rgb.data(), -3);
    EXPECT_EQ(f[5], 0);
    expectZeroFrom(f, 6, "negative count");
}

// --- Light-mode list scan ---------------------------------------------------

namespace {

// The reply sits at the start of a larger buffer whose bytes past 63 are
// non-marker values, so a scan that read past the report would be seen.
struct ReplyBuffer {
    // 96 bytes, so that 32 bytes of 0x33 follow the 64-byte report.
    unsigned char bytes[96];
    explicit ReplyBuffer(const std::vector<int>& payload)
    {
        // Fill everything with 0x33 first, then clear the report's 64 bytes, so only the tail
        // keeps the non-marker filler.
        for (int i = 0; i < 96; ++i)
            bytes[i] = 0x33;
        for (int i = 0; i < 64; ++i)
            bytes[i] = 0;
        bytes[0] = 0x01;
        bytes[1] = 0x0A;
        // The payload is cut at 58 bytes so it ends at byte 63 and never overwrites the filler.
        for (size_t i = 0; i < payload.size() && i < 58; ++i)
            bytes[6 + i] = static_cast<unsigned char>(payload[i]);
    }
};

} // namespace

namespace {

QList<int> repeated(int value, int count)
{
    QList<int> l;
    for (int i = 0; i < count; ++i)
        l.append(value);
    return l;
}

} // namespace

TEST(HidReportLightModes, ScanTable)
{
    // Values 1..58 contain no marker, so all 58 count as modes and speed and brightness stay 0.
    std::vector<int> noMarker(58);
    QList<int> noMarkerModes;
    for (int i = 0; i < 58; ++i) {
        noMarker[i] = i + 1; // no value is 0xA5 or 0x5A
        noMarkerModes.append(i + 1);
    }
    // With the marker in byte 63 nothing follows it inside the report, so speed and brightness are
    // 0 and the 0x33 filler must not be read.
    std::vector<int> markerLast(57, 1);
    markerLast.push_back(0xA5); // byte 63
    // Only one byte follows the 0x5A marker here: speed is 9 and brightness falls back to 0.
    std::vector<int> oneAfterMarker(56, 2);
    oneAfterMarker.push_back(0x5A); // byte 62
    oneAfterMarker.push_back(9);    // byte 63

    struct Case { const char* name; std::vector<int> payload; QList<int> modes; int speed; int brightness; };
    // Modes are the bytes before the first 0xA5 or 0x5A. Speed and brightness are the next two
    // non-marker bytes after it; in "marker then two more", the 0x5A and 0xA5 are skipped, giving
    // 7 and 8.
    const std::vector<Case> cases = {
        {"one marker", {0, 1, 2, 3, 0xA5, 4, 5}, {0, 1, 2, 3}, 4, 5},
        {"marker 0x5A", {0, 2, 0x5A, 3, 6}, {0, 2}, 3, 6},
        {"marker then two more", {0, 1, 0xA5, 0x5A, 0xA5, 7, 8}, {0, 1}, 7, 8},
        {"marker first", {0xA5, 4, 3}, {}, 4, 3},
        {"zeros count as modes before the marker", {0, 0, 0xA5, 4, 4}, {0, 0}, 4, 4},
        {"58 bytes without a marker", noMarker, noMarkerModes, 0, 0},
        {"marker in the last byte", markerLast, repeated(1, 57), 0, 0},
        {"one byte after the marker", oneAfterMarker, repeated(2, 56), 9, 0},
    };
    for (const Case& c : cases) {
        ReplyBuffer reply(c.payload);
        const hidReport::LightModeList list = hidReport::parseLightModeList(reply.bytes);
        EXPECT_EQ(list.modes, c.modes) << c.name;
        EXPECT_EQ(list.speedMax, c.speed) << c.name;
        EXPECT_EQ(list.brightnessMax, c.brightness) << c.name;
    }
}

// --- Hand-shake and serial replies ------------------------------------------

TEST(HidReportReplies, HandShakeGameModeRule)
{
    // want is nullopt when the reply leaves the game-mode state unchanged; otherwise it holds the
    // new state.
    struct Case { int command; int length; int flag; std::optional<bool> want; };
    const std::vector<Case> cases = {
        {0x01, 1, 1, true},
        {0x01, 1, 0, false},
        {0x01, 1, 2, false},            // only 1 means on
        {0x01, 0, 1, std::nullopt},     // no length: the state stays as it is
        {0x04, 1, 1, std::nullopt},     // not a hand-shake reply
    };
    for (const Case& c : cases) {
        // A zeroed reply, so only the four bytes set below can affect the result.
        unsigned char r[64] = {};
        r[0] = 0x01;
        r[1] = static_cast<unsigned char>(c.command);
        r[5] = static_cast<unsigned char>(c.length);
        r[6] = static_cast<unsigned char>(c.flag);
        // The result is nullopt unless byte 1 is 0x01 and the length byte is nonzero; then it is
        // true only when byte 6 is exactly 1.
        EXPECT_EQ(hidReport::handShakeGameMode(r), c.want)
            << "cmd " << c.command << " len " << c.length << " flag " << c.flag;
    }
}

TEST(HidReportReplies, SerialReplyTable)
{
    const std::string full = "0123456789abcdef0123456789abcdef";
    struct Case { const char* name; std::string field; QString serial; bool complete; };
    // The serial is read from bytes 6..37 and stops at the first zero. complete is true only when
    // all 32 bytes are nonzero. An empty field gives a null QString.
    const std::vector<Case> cases = {
        {"32 characters", full, QString::fromStdString(full), true},
        {"none", "", QString(), false},
        {"short", "abc", "abc", false},
        {"zero inside", std::string("0123456789\0bcdef0123456789abcdef", 32), "0123456789", false},
        {"any 32 bytes, read as Latin-1", std::string(31, '-') + "\xE9", QString(31, '-') + QChar(0xE9), true},
    };
    for (const Case& c : cases) {
        unsigned char r[64] = {};
        r[0] = 0x01;
        r[1] = 0x15;
        for (size_t i = 0; i < c.field.size(); ++i)
            r[6 + i] = static_cast<unsigned char>(c.field[i]);
        r[38] = 'Z'; // past the field: never part of the serial
        const hidReport::SerialReply reply = hidReport::parseSerialReply(r);
        EXPECT_EQ(reply.serial, c.serial) << c.name;
        EXPECT_EQ(reply.complete, c.complete) << c.name;
    }
}
