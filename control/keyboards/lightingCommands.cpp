#include "lightingCommands.h"

#include "MainHidInterFace.h"
#include "diagnostics.h"
#include "openKeyboardRegistry.h"
#include "profileStore.h"

LightingCommands::LightingCommands(OpenKeyboardRegistry& keyboards, ProfileStore& store)
    : m_keyboards(keyboards)
    , m_store(store)
{
}

int LightingCommands::queue(const hidReport::Frame& report, std::chrono::milliseconds pauseAfter)
{
    MainHidInterFace* hid = m_keyboards.currentHid();
    if (!hid)
        return -1;
    const int queued = hid->queueReportThenPause(report.data(), pauseAfter);
    if (queued >= 0 && report[1] == hidReport::CmdLightModeList)
        m_keyboardLightListAsked = true;
    if (queued >= 0 && report[1] == hidReport::CmdSideLightModeList)
        m_sideLightListAsked = true;
    return queued;
}

bool LightingCommands::sendKeyboardEffect(const colorInfoData& data)
{
    return queue(hidReport::keyboardEffect(data)) >= 0;
}

bool LightingCommands::sendSideEffect(const colorInfoData& data)
{
    return queue(hidReport::sideEffect(data)) >= 0;
}

bool LightingCommands::setLightSync(bool on)
{
    return queue(hidReport::lightSync(on)) >= 0;
}

bool LightingCommands::sendCustomLightChunk(int slot, int chunkIndex, const QByteArray& gridColours)
{
    if (gridColours.size() < hidReport::kGridBytes)
        return false;
    // The keyboard takes the effect that follows a grid only once it has the
    // chunks: the transport holds what comes after the last one.
    const auto pause = chunkIndex == hidReport::kChunkCount - 1 ? kGridDigestPause : std::chrono::milliseconds(0);
    return queue(hidReport::customLightChunk(slot, chunkIndex,
                                             reinterpret_cast<const unsigned char*>(gridColours.constData())),
                 pause)
           >= 0;
}

bool LightingCommands::sendCustomLightGrid(int slot, const QByteArray& gridColours)
{
    bool queued = true;
    for (int chunk = 0; chunk < hidReport::kChunkCount; ++chunk) {
        if (!sendCustomLightChunk(slot, chunk, gridColours)) {
            diagnostics::debug(QStringLiteral("USB serial port [Write custom-Led] Failed ..."));
            queued = false;
        }
    }
    return queued;
}

bool LightingCommands::inquireLightModes()
{
    return queue(hidReport::lightModeInquiry()) >= 0;
}

bool LightingCommands::inquireSideLightModes()
{
    return queue(hidReport::sideLightModeInquiry()) >= 0;
}

bool LightingCommands::resetProfile()
{
    return queue(hidReport::resetProfile()) >= 0;
}

bool LightingCommands::writeSerial(MainHidInterFace* hid, const QString& serial)
{
    const hidReport::Frame report = hidReport::writeSerial(serial.toLatin1());
    return hid && hid->queueReport(report.data(), int(report.size())) >= 0;
}

LightingCommands::Result LightingCommands::switchLight(int ledType, bool turnOff, colorInfoData* item)
{
    // Nothing changes until the store took the new state; the keyboard is
    // told only then, and a report that cannot be queued takes it back.
    Result result;
    const colorInfoData before = *item;
    colorInfoData switched = before;
    switched.ledOpenOrClose = turnOff ? 1 : 0;
    result.stored = m_store.updateKeyboardLight(ledType, switched);
    if (!result.stored)
        return result;
    result.queued = sendKeyboardEffect(switched);
    if (!result.queued) {
        diagnostics::debug(QStringLiteral("USB serial port [Write Led] Failed ..."));
        result.stored = false;
        if (!m_store.updateKeyboardLight(ledType, before))
            diagnostics::log(QStringLiteral("Light switch stored but not sent, and the profile file did not take "
                                            "it back: the file holds the light %1")
                                 .arg(turnOff ? QStringLiteral("off") : QStringLiteral("on")));
        return result;
    }
    diagnostics::debug(QStringLiteral("USB serial port [Write Led] Successful ... ledType:%1").arg(switched.ledType));
    *item = switched;
    return result;
}

// Random input may look like a light-mode list; taken as an answer it would
// store its maxima, rebuild the lighting panel and write a side inquiry, for
// every such report.
bool LightingCommands::acceptLightModeList(const hidReport::Frame& data)
{
    bool* asked = nullptr;
    if (data[1] == hidReport::CmdLightModeList)
        asked = &m_keyboardLightListAsked;
    else if (data[1] == hidReport::CmdSideLightModeList)
        asked = &m_sideLightListAsked;
    else
        return true;
    if (!*asked) {
        diagnostics::reportTrace(QStringLiteral("Light-mode list not asked for, ignored: 0x%1")
                                     .arg(data[1], 2, 16, QLatin1Char('0')));
        return false;
    }
    *asked = false;
    // The lighting controller answers the keyboard list it takes with the side inquiry.
    if (data[1] == hidReport::CmdLightModeList)
        m_sideLightListAsked = true;
    return true;
}

void LightingCommands::forgetLightModeInquiry()
{
    m_keyboardLightListAsked = false;
    m_sideLightListAsked = false;
}
