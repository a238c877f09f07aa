#pragma once
// The 64-byte reports exchanged with the keyboards on their vendor interface.
//
// Frame, in both directions: [0] report id 0x01, [1] command, [2] argument
// (zone or slot), [3] 0, [4] chunk or packet index, [5] a length byte whose
// value each command fixes, [6..63] payload padded with zeros. There is no
// checksum and no multi-byte number. Every builder here starts from 64 zero
// bytes and returns the whole frame; the transport writes it unchanged.

#include "colorInfoData.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace hidReport {

constexpr int kReportSize = 64;
constexpr int kPayloadOffset = 6;
constexpr int kPayloadSize = kReportSize - kPayloadOffset;   // 58

using Frame = std::array<unsigned char, kReportSize>;

// Byte 1 of a report. Output and input reports share the numbering.
enum Command : unsigned char {
    CmdHandShake = 0x01,
    CmdSideLightModeList = 0x02,   // side light-mode inquiry and its reply
    CmdIgnored = 0x03,             // input only; never read
    CmdKeyboard = 0x04,
    CmdFullKey = 0x05,
    CmdConsumer = 0x06,
    CmdKeyboardEffect = 0x07,
    CmdSideEffect = 0x08,
    CmdCustomLightChunk = 0x09,
    CmdLightModeList = 0x0A,       // keyboard light-mode inquiry and its reply
    CmdDeviceInfo = 0x0D,
    CmdColourPacket = 0x0F,
    CmdMouse = 0x13,
    CmdResetProfile = 0x14,
    CmdSerialInquiry = 0x15,
    CmdWriteSerial = 0x16,         // output: new serial; input: its acknowledgement
    CmdLightSync = 0x17,
};

// The key grid the per-key chunks and the colour stream walk, row by row.
constexpr int kGridRows = 6;
constexpr int kGridColumns = 22;
constexpr int kGridCells = kGridRows * kGridColumns;        // 132
constexpr int kGridBytes = kGridCells * 3;                  // 396
constexpr int kCellsPerChunk = 18;
constexpr int kChunkCount = 8;                              // 7 full chunks, then 6 cells
constexpr int kSerialLength = 32;

// The side strip the colour stream sends after the key grid.
constexpr int kSideCells = 33;
constexpr int kSideBytes = kSideCells * 3;                  // 99
// One light-synchronous frame: key packets 0-7, then side packets 0 and 1.
constexpr int kColourFrameReports = 10;
using ColourFrame = std::array<Frame, kColourFrameReports>;

// --- Output reports ---------------------------------------------------------

Frame handShake();                       // 0x01, sent every 700 ms
Frame handShakeWithInfoFlag();           // 0x01 with [15] = 0x88, opens the information exchange
Frame deviceInfoInquiry();               // 0x0D
Frame sideLightModeInquiry();            // 0x02
Frame lightModeInquiry();                // 0x0A
Frame serialInquiry();                   // 0x15
// 0x16: [5] = 0x20, [6..37] the serial's bytes; bytes past 32 are not sent,
// a shorter serial leaves the rest zero.
Frame writeSerial(const QByteArray& serial32);
// 0x04: [5] = 9, [6..13] modifier bits, reserved byte, six key usages.
Frame keyboardReport(const unsigned char keyReport[8]);
// 0x05: [5] = 0x15, [6..18] copied from the same bytes of the input 0x05 report.
Frame fullKeyEcho(const unsigned char* input64);
// 0x06: [5] = 3, [6] Media, [7] Browser, [8] Tools bitmaps.
Frame consumerReport(unsigned char media, unsigned char browser, unsigned char tools);
// 0x07 keyboard effect ([5] = 0x0E) and 0x08 side effect ([5] = 0x0D), from
// one light record: [6] type, [7] brightness, [8] speed, [9..14] the two colours,
// [15] direction, [16] mode type, [17] on/off, each the low byte of its field.
// Static always goes with mode type 0. In full-colour mode (mode type 1) the
// colours become FF 00 00 00 00 00, except for the effects that always send
// theirs: keyboard Snack, Reactive, Aurora, Ripple, Twinkle, Cross, Speed
// Respond; side Collision.
Frame keyboardEffect(const colorInfoData& data);
Frame sideEffect(const colorInfoData& data);
// 0x09: [2] slot (low byte, so -1 goes out as 0xFF), [4] chunk, [5] 54 (18 for
// chunk 7); the colours of cells 18 x chunk onward, taken from the whole grid's
// 396 bytes (R, G, B per cell, row-major). A chunk outside 0-7 carries no colours.
Frame customLightChunk(int slot, int chunk, const unsigned char* grid396);
// 0x0F: [2] zone (0 keys, 1 side), [4] packet index, [5] byteCount, then
// byteCount colour bytes (R, G, B per LED). byteCount is clamped to 0-58.
Frame colourPacket(int zone, int index, const unsigned char* rgb, int byteCount);
// The ten 0x0F reports of one frame, in the order the keyboard takes them:
// zone 0 packets 0-6 (grid cells 18 x index onward, 18 each), zone 0 packet 7
// (cells 126-131), zone 1 packet 0 (side LEDs 0-17), zone 1 packet 1 (side
// LEDs 18-32). The colours are R, G, B per cell: the whole grid's 396 bytes,
// row-major, and the side strip's 99 bytes.
ColourFrame colourFrame(const unsigned char* grid396, const unsigned char* side99);
// 0x13: [5] = 6, [6] button bits, [11] wheel step (1 up, 0xFF down).
Frame mouseReport(unsigned char buttons, unsigned char wheel);
Frame resetProfile();                    // 0x14: [5] = 0, [6] = 1
Frame lightSync(bool on);                // 0x17: [5] = 1, [6] = 1 enter, 0 leave

// --- Input reports ------------------------------------------------------------

// A 0x0A (keyboard) or 0x02 (side) light-mode reply: the mode numbers before the
// first marker byte (0xA5 or 0x5A), then the speed and brightness maxima; a
// maximum the reply does not hold is 0.
struct LightModeList {
    QList<int> modes;
    int speedMax = 0;
    int brightnessMax = 0;
};
LightModeList parseLightModeList(const unsigned char* report64);

// A hand-shake reply sets the game-mode state only when its [5] is not 0:
// [6] = 1 on, any other value off. Empty when the reply leaves the state as it is
// (also for a report that is not a hand-shake reply).
std::optional<bool> handShakeGameMode(const unsigned char* report64);

// What a key-capture page takes of a keyboard's key report: whether it is
// one (command 0x04), its modifier bits [6] and its first key usage [8].
struct CapturedKeys {
    bool keyReport = false;
    unsigned char modifiers = 0;
    unsigned char firstKey = 0;
};
CapturedKeys capturedKeys(const unsigned char* report64);

// A 0x15 reply: [6..37] as Latin-1 up to the first zero byte, at most 32
// characters. `complete` tells whether it holds a whole serial number of 32.
struct SerialReply {
    QString serial;
    bool complete = false;
};
SerialReply parseSerialReply(const unsigned char* report64);

} // namespace hidReport
