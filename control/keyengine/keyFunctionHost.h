#pragma once
// What the key-function engine needs of the program around it
// (`keyEngineHost`, a plain object, in the program). Called on the GUI
// thread only: in debug builds through a wrapper that asserts it
// (guiThreadHost.h).

#include <QByteArray>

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
};
