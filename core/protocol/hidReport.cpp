#include "hidReport.h"

#include "lightEffects.h"

#include <algorithm>
#include <cstring>

namespace hidReport {

namespace {

constexpr unsigned char kReportId = 0x01;
constexpr unsigned char kMarkerA = 0xA5;
constexpr unsigned char kMarkerB = 0x5A;

Frame header(Command command, unsigned char length, unsigned char argument = 0,
             unsigned char index = 0)
{
    Frame f{};
    f[0] = kReportId;
    f[1] = command;
    f[2] = argument;
    f[4] = index;
    f[5] = length;
    return f;
}

// What full-colour mode does to an effect's colours; a type its zone does not
// list goes like most effects.
fullColourRule fullColourOf(int zone, int ledType)
{
    const lightEffect* effect = lightEffectOf(zone, ledType);
    return effect ? effect->fullColour : fullColourRule::ReplacesColours;
}

// Every value goes as the low byte of its int.
unsigned char low(int v)
{
    return static_cast<unsigned char>(v & 0xFF);
}

Frame effect(Command command, unsigned char length, const colorInfoData& d, int zone)
{
    Frame f = header(command, length);
    const fullColourRule rule = fullColourOf(zone, d.ledType);
    const bool keepsColours = rule != fullColourRule::ReplacesColours;
    // Static never runs in full-colour mode: its stored colours always go out.
    const int modeType = rule == fullColourRule::NeverFullColour ? 0 : d.ledModeType;
    f[6] = low(d.ledType);
    f[7] = low(d.ledBrightness);
    f[8] = low(d.ledSpeed);
    if (modeType == 1 && !keepsColours) {
        f[9] = 0xFF; // bytes 10-14 stay 0
    } else {
        f[9] = low(d.ledModeR);
        f[10] = low(d.ledModeG);
        f[11] = low(d.ledModeB);
        f[12] = low(d.ledBgR);
        f[13] = low(d.ledBgG);
        f[14] = low(d.ledBgB);
    }
    f[15] = low(d.ledDirection);
    f[16] = low(modeType);
    f[17] = low(d.ledOpenOrClose);
    return f;
}

bool isMarker(unsigned char b)
{
    return b == kMarkerA || b == kMarkerB;
}

} // namespace

Frame handShake() { return header(CmdHandShake, 0); }

Frame handShakeWithInfoFlag()
{
    Frame f = header(CmdHandShake, 0);
    f[15] = 0x88;
    return f;
}

Frame deviceInfoInquiry() { return header(CmdDeviceInfo, 0); }
Frame sideLightModeInquiry() { return header(CmdSideLightModeList, 0); }
Frame lightModeInquiry() { return header(CmdLightModeList, 0); }
Frame serialInquiry() { return header(CmdSerialInquiry, 0); }

Frame writeSerial(const QByteArray& serial32)
{
    Frame f = header(CmdWriteSerial, kSerialLength);
    const int n = std::min(static_cast<int>(serial32.size()), kSerialLength);
    std::memcpy(f.data() + kPayloadOffset, serial32.constData(), static_cast<size_t>(n));
    return f;
}

Frame keyboardReport(const unsigned char keyReport[8])
{
    Frame f = header(CmdKeyboard, 9);
    std::memcpy(f.data() + kPayloadOffset, keyReport, 8);
    return f;
}

Frame fullKeyEcho(const unsigned char* input64)
{
    Frame f = header(CmdFullKey, 0x15);
    std::memcpy(f.data() + kPayloadOffset, input64 + kPayloadOffset, 13); // bytes 6-18
    return f;
}

Frame consumerReport(unsigned char media, unsigned char browser, unsigned char tools)
{
    Frame f = header(CmdConsumer, 3);
    f[6] = media;
    f[7] = browser;
    f[8] = tools;
    return f;
}

Frame keyboardEffect(const colorInfoData& data)
{
    return effect(CmdKeyboardEffect, 0x0E, data, LightZoneKeyboard);
}

Frame sideEffect(const colorInfoData& data)
{
    return effect(CmdSideEffect, 0x0D, data, LightZoneSide);
}

Frame customLightChunk(int slot, int chunk, const unsigned char* grid396)
{
    if (chunk < 0 || chunk >= kChunkCount)
        return header(CmdCustomLightChunk, 0, low(slot), low(chunk));
    const int first = chunk * kCellsPerChunk;
    const int cells = std::min(kCellsPerChunk, kGridCells - first);
    const int bytes = cells * 3;
    Frame f = header(CmdCustomLightChunk, static_cast<unsigned char>(bytes), low(slot),
                     static_cast<unsigned char>(chunk));
    std::memcpy(f.data() + kPayloadOffset, grid396 + first * 3, static_cast<size_t>(bytes));
    return f;
}

Frame colourPacket(int zone, int index, const unsigned char* rgb, int byteCount)
{
    const int n = std::clamp(byteCount, 0, kPayloadSize);
    Frame f = header(CmdColourPacket, static_cast<unsigned char>(n), low(zone), low(index));
    if (n > 0)
        std::memcpy(f.data() + kPayloadOffset, rgb, static_cast<size_t>(n));
    return f;
}

ColourFrame colourFrame(const unsigned char* grid396, const unsigned char* side99)
{
    ColourFrame frame;
    int report = 0;
    for (int index = 0; index < kChunkCount; ++index) {
        const int first = index * kCellsPerChunk;
        const int cells = std::min(kCellsPerChunk, kGridCells - first);
        frame[report++] = colourPacket(0, index, grid396 + first * 3, cells * 3);
    }
    for (int index = 0; index * kCellsPerChunk < kSideCells; ++index) {
        const int first = index * kCellsPerChunk;
        const int cells = std::min(kCellsPerChunk, kSideCells - first);
        frame[report++] = colourPacket(1, index, side99 + first * 3, cells * 3);
    }
    return frame;
}

Frame mouseReport(unsigned char buttons, unsigned char wheel)
{
    Frame f = header(CmdMouse, 6);
    f[6] = buttons;
    f[11] = wheel;
    return f;
}

Frame resetProfile()
{
    Frame f = header(CmdResetProfile, 0);
    f[6] = 1;
    return f;
}

Frame lightSync(bool on)
{
    Frame f = header(CmdLightSync, 1);
    f[6] = on ? 1 : 0;
    return f;
}

LightModeList parseLightModeList(const unsigned char* report64)
{
    LightModeList list;
    int i = kPayloadOffset;
    for (; i < kReportSize && !isMarker(report64[i]); ++i)
        list.modes.append(report64[i]);
    while (i < kReportSize && isMarker(report64[i]))
        ++i;
    if (i < kReportSize)
        list.speedMax = report64[i++];
    if (i < kReportSize)
        list.brightnessMax = report64[i];
    return list;
}

std::optional<bool> handShakeGameMode(const unsigned char* report64)
{
    if (report64[1] != CmdHandShake || report64[5] == 0)
        return std::nullopt;
    return report64[6] == 1;
}

CapturedKeys capturedKeys(const unsigned char* report64)
{
    return {report64[1] == CmdKeyboard, report64[6], report64[8]};
}

SerialReply parseSerialReply(const unsigned char* report64)
{
    const char* text = reinterpret_cast<const char*>(report64 + kPayloadOffset);
    const int len = static_cast<int>(strnlen(text, kSerialLength));
    SerialReply reply;
    reply.serial = QString::fromLatin1(text, len);
    reply.complete = len == kSerialLength;
    return reply;
}

} // namespace hidReport
