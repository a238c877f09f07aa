#pragma once
// The lighting commands of the device page, to the current keyboard: the
// keyboard and side effects, the lighting switch, light-synchronous mode,
// the custom-light grid, the light-mode inquiry and the profile reset. Each
// says whether its report was queued, and the switch also whether the store
// took it, so the page never reports a failure as success.
//
// It also keeps which light-mode lists are awaited: a list counts only as the
// answer to an inquiry that is outstanding, and answers it once.
//
// GUI thread only.

#include "hidReport.h"
#include "storeRecords.h"

#include <QByteArray>
#include <QString>

#include <chrono>

class MainHidInterFace;
class OpenKeyboardRegistry;
class ProfileStore;

class LightingCommands
{
public:
    // Between a custom light's last grid chunk and the next command (its
    // effect report) written to the keyboard.
    static constexpr std::chrono::milliseconds kGridDigestPause{5};

    LightingCommands(OpenKeyboardRegistry& keyboards, ProfileStore& store);

    bool sendKeyboardEffect(const colorInfoData& data);
    bool sendSideEffect(const colorInfoData& data);
    bool setLightSync(bool on);
    // The whole grid (R, G, B per cell, row by row) in its chunks, for slot
    // 0 or 1 (2: shown only). False when any chunk was not queued.
    bool sendCustomLightGrid(int slot, const QByteArray& gridColours);
    bool sendCustomLightChunk(int slot, int chunkIndex, const QByteArray& gridColours);
    bool inquireLightModes();
    bool inquireSideLightModes();
    bool resetProfile();
    // The new serial number, to that keyboard.
    static bool writeSerial(MainHidInterFace* hid, const QString& serial);

    struct Result {
        bool stored = false;
        bool queued = false;
        bool done() const { return stored && queued; }
    };
    // The lighting switch on the keyboard item of that type: stored first,
    // then sent; a report that cannot be queued takes the store back. On
    // success `item` holds the switched item.
    Result switchLight(int ledType, bool turnOff, colorInfoData* item);

    // --- Light-mode lists -------------------------------------------------------
    // Whether an input report is taken: light-mode lists only as answers.
    bool acceptLightModeList(const hidReport::Frame& data);
    // A keyboard made current has no inquiry outstanding.
    void forgetLightModeInquiry();

private:
    int queue(const hidReport::Frame& report, std::chrono::milliseconds pauseAfter = std::chrono::milliseconds(0));

    OpenKeyboardRegistry& m_keyboards;
    ProfileStore& m_store;
    bool m_keyboardLightListAsked = false;
    bool m_sideLightListAsked = false;
};
