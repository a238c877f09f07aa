#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <thread>

struct _XDisplay;

// One key, button or motion event of the desktop, as the X server reported it.
struct X11InputEvent
{
    enum Type { KeyDown, KeyUp, ButtonDown, ButtonUp, Motion };
    Type type = Motion;
    int detail = 0;         // X keycode or button number; 0 for motion
    int rootX = 0;          // pointer position on the root window
    int rootY = 0;
    unsigned long time = 0; // server time in milliseconds
};

// The X11 side of the global input hooks, free of Qt: a control connection to
// $DISPLAY that owns the keyboard grab, and a RECORD context whose data
// connection a thread of its own reads. The record thread sees every key,
// button and motion event of the desktop, also while the keyboard is grabbed.
//
// All calls belong to the thread that constructed the session; the handler
// runs on the record thread (and on the calling thread while recording
// starts). The destructor releases the grab and stops and joins the thread.
class X11InputSession
{
public:
    using EventHandler = std::function<void(const X11InputEvent&)>;

    explicit X11InputSession(EventHandler handler);
    ~X11InputSession();
    X11InputSession(const X11InputSession&) = delete;
    X11InputSession& operator=(const X11InputSession&) = delete;

    // Connects the control connection (once). 0 or an InputHookError.
    long open();
    bool isOpen() const { return m_control != nullptr; }

    // Starts recording and returns once the server records. 0 or an InputHookError.
    long startRecording();
    void stopRecording();
    bool isRecording() const { return m_thread.joinable(); }

    // Takes the keyboard for this connection, so no other program gets key
    // events; keyboard state (lock keys, modifiers) still changes for all.
    // 0 or an InputHookError. ungrabKeyboard returns once the server has let go.
    long grabKeyboard();
    void ungrabKeyboard();
    bool isGrabbed() const { return m_grabbed; }

    // The control connection's socket (-1 when closed): while the keyboard is
    // grabbed the grabbed key events arrive there and must be read away with
    // discardPendingEvents.
    int connectionNumber() const;
    void discardPendingEvents();

    // Windows virtual-key code of an X keycode under the keyboard mapping read
    // when the control connection opened or the keyboard was last grabbed.
    int virtualKeyForKeycode(int keycode) const;

private:
    friend struct X11RecordCallback;
    void recordLoop();
    void readKeyboardMapping();
    void close();

    EventHandler m_handler;
    _XDisplay* m_control = nullptr;
    _XDisplay* m_data = nullptr;
    unsigned long m_context = 0;
    std::thread m_thread;
    int m_wakeFd = -1;
    std::atomic<int> m_controlError{0};
    std::atomic<int> m_dataError{0};
    std::atomic<bool> m_recordStarted{false};
    bool m_grabbed = false;
    std::array<int, 256> m_virtualKeys{};
};
