#pragma once

#include "inputHook.h"

#include <QObject>

#include <atomic>
#include <memory>

class QSocketNotifier;
class X11InputSession;
struct X11InputEvent;

// The global input hooks on X11. The record thread of an X11InputSession
// sees every event of the desktop; each one is queued to the thread that owns
// this object and handed to the sink there. While the keyboard hook is
// installed the keyboard is grabbed, which keeps every key event from other
// programs (X cannot keep some keys and let others through); lock keys and
// modifiers still change the keyboard state the whole desktop sees.
class X11InputHookBackend final : public QObject, public InputHookBackend
{
public:
    X11InputHookBackend();
    ~X11InputHookBackend() override;

    bool installKeyboardHook(InputHookSink* sink, long* errorCode) override;
    bool installMouseHook(InputHookSink* sink, long* errorCode) override;
    void uninstallKeyboardHook() override;
    void uninstallMouseHook() override;

private:
    long startObserving();
    void stopObservingWhenUnused();
    void deliver(const X11InputEvent& event, unsigned generation);

    std::unique_ptr<X11InputSession> m_session;
    QSocketNotifier* m_notifier = nullptr;
    InputHookSink* m_keyboardSink = nullptr;
    InputHookSink* m_mouseSink = nullptr;
    // Counts hook removals; an event queued before a removal is not delivered after it.
    std::atomic<unsigned> m_generation{0};
};
