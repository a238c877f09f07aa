#pragma once
// What the key-function engine needs of the program around it
// (`keyEngineHost`, a plain object, in the program). Called on the GUI
// thread only: in debug builds through a wrapper that asserts it
// (guiThreadHost.h).

#include "storeRecords.h"

#include <QByteArray>
#include <QList>

#include <optional>

class keyFunctionHost
{
public:
    virtual ~keyFunctionHost();

    // The current keyboard's profile file and the current profile's number.
    virtual QByteArray profileXmlPath() const = 0;
    virtual int profileIndex() const = 0;
    // Every 0x04 input report, before it is decoded: the remap and combination
    // pages capture keys from it while they are open. Read during the call only.
    virtual void offerKeyReportToCapturePage(const unsigned char* report, int length) = 0;
    // The keyboard effect chosen, as its type in the table of effects (-1:
    // none), and whether the current keyboard's light modes are known; key
    // presses light keys only in the key-press effects.
    virtual int keyboardLightType() const = 0;
    virtual bool isLightInfoLoading() const = 0;
    // Where a key code sits on the keyboard view; false when it is not shown.
    virtual bool keyGridPosition(int code, int* row, int* column) const = 0;
    // The lighting engine's key-press hook.
    virtual void deviceKeyPressed(int row, int column) = 0;
    // Makes another profile current; its key table is handed over before it returns.
    virtual void switchProfile(int profileIndex) = 0;
    // The current profile's game-mode switches over what `info` holds, from
    // the profile file as the host last read it; false when the host keeps
    // no such read (the engine then reads the file).
    virtual bool readGameModeSettings(functionSettingInfo* info) const;
    // Replaces the profile's copy of a library macro by `events` in one save
    // of the host's store, when a macro key of the profile plays it; says
    // whether the file holds it. Nothing when the host keeps no store of that
    // file (the engine then saves it itself).
    virtual std::optional<bool> refreshBoundMacro(const QByteArray& profileXmlPath, const QByteArray& profileKey,
                                                  const QByteArray& index, const QByteArray& name,
                                                  const QList<macroEventInfo>& events);
};
