#pragma once

#include "inputHook.h"

#include <memory>

// Stands in for the desktop under the hooks: it remembers what was installed
// and removed, can refuse an install, and delivers key and mouse events only
// to hooks that are in place, as the system would.
class FakeInputHookBackend final : public InputHookBackend
{
public:
    struct Log
    {
        int keyboardInstalls = 0;
        int mouseInstalls = 0;
        int keyboardRemovals = 0;
        int mouseRemovals = 0;
        bool destroyed = false;
    };

    explicit FakeInputHookBackend(std::shared_ptr<Log> log = std::make_shared<Log>())
        : m_log(std::move(log))
    {
    }
    ~FakeInputHookBackend() override { m_log->destroyed = true; }

    // Error codes for the next installs; 0 lets them succeed.
    long keyboardFailure = 0;
    long mouseFailure = 0;

    bool installKeyboardHook(InputHookSink* sink, long* errorCode) override
    {
        return install(sink, errorCode, keyboardFailure, m_log->keyboardInstalls, m_keyboard);
    }
    bool installMouseHook(InputHookSink* sink, long* errorCode) override
    {
        return install(sink, errorCode, mouseFailure, m_log->mouseInstalls, m_mouse);
    }
    void uninstallKeyboardHook() override
    {
        ++m_log->keyboardRemovals;
        m_keyboard = nullptr;
    }
    void uninstallMouseHook() override
    {
        ++m_log->mouseRemovals;
        m_mouse = nullptr;
    }

    enum KeyOutcome { NotHooked, PassedOn, Kept };
    KeyOutcome key(int keyCode, bool down)
    {
        if (!m_keyboard)
            return NotHooked;
        return m_keyboard->keyboardEvent(keyCode, down) ? Kept : PassedOn;
    }
    bool mouse(WPARAM message, const MouseHookRecord& record)
    {
        if (!m_mouse)
            return false;
        m_mouse->mouseEvent(message, record);
        return true;
    }

    const Log& log() const { return *m_log; }

private:
    static bool install(InputHookSink* sink, long* errorCode, long failure, int& count, InputHookSink*& slot)
    {
        ++count;
        if (failure != 0) {
            *errorCode = failure;
            return false;
        }
        slot = sink;
        return true;
    }

    std::shared_ptr<Log> m_log;
    InputHookSink* m_keyboard = nullptr;
    InputHookSink* m_mouse = nullptr;
};
