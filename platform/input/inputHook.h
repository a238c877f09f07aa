#pragma once

#include "inputHookTypes.h"

#include <memory>

// Our layer under the global keyboard and mouse hooks: a backend observes the
// keyboard and the mouse of the whole desktop and hands every event to a
// sink, on the thread that owns the backend (the GUI thread), one event at a
// time and in the order they happened.

// Error codes a backend reports when a hook cannot be installed.
enum InputHookError : long {
    InputHookNoError = 0,
    InputHookErrorNoDisplay = 1,       // no X11 display to connect to (a Wayland-only session)
    InputHookErrorNoRecord = 2,        // the X server lacks the RECORD extension
    InputHookErrorRecordFailed = 3,    // the server refused to record or did not start
    // The keyboard could not be grabbed: this code plus the X grab status
    // (1 already grabbed by another program, 2 invalid time, 3 window not
    // viewable, 4 frozen), or the code alone after a protocol error.
    InputHookErrorGrabFailed = 10,
};

class InputHookSink
{
public:
    virtual ~InputHookSink() = default;
    // A key went down or up; keyCode is the Windows virtual-key code. The
    // answer tells whether the event is kept from other programs (true) or
    // goes on to them (false); a backend that cannot decide per key keeps
    // every key while the keyboard hook is installed.
    virtual bool keyboardEvent(int keyCode, bool down) = 0;
    // A mouse message; the record lives for the duration of the call.
    virtual void mouseEvent(WPARAM message, const MouseHookRecord& record) = 0;
};

class InputHookBackend
{
public:
    virtual ~InputHookBackend() = default;

    // Both install calls return false with an InputHookError in *errorCode
    // when the hook cannot be installed, and leave nothing behind.
    virtual bool installKeyboardHook(InputHookSink* sink, long* errorCode) = 0;
    virtual bool installMouseHook(InputHookSink* sink, long* errorCode) = 0;
    // Removing a hook that is not installed does nothing. No event reaches the
    // sink of a hook after its removal.
    virtual void uninstallKeyboardHook() = 0;
    virtual void uninstallMouseHook() = 0;
};

// The backend of this desktop: X11 (RECORD to observe, a keyboard grab to
// keep keys from other programs). Installing fails with
// InputHookErrorNoDisplay where there is no X11 display.
std::unique_ptr<InputHookBackend> createInputHookBackend();
