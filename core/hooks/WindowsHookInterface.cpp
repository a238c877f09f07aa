#include "WindowsHookInterface.h"

#include "diagnostics.h"
#include "inputHook.h"

#include <QCoreApplication>
#include <QMap>
#include <QMetaType>

#include <algorithm>
#include <array>

namespace {

const QString hookKey = QStringLiteral("HOOK");

// Virtual-key codes whose events go on to other programs while the keyboard
// hook is installed: Caps Lock, Num Lock, Scroll Lock, left and right Ctrl.
bool passesThrough(int keyCode)
{
    switch (keyCode) {
    case 0x14:
    case 0x90:
    case 0x91:
    case 0xA2:
    case 0xA3:
        return true;
    default:
        return false;
    }
}

// The process-wide state of the hooks; touched only on the GUI thread.
class HookState final : public InputHookSink
{
public:
    ~HookState() override { dropBackend(); }

    WindowsHookInterface* receiver() const { return hookObjectMap.value(hookKey); }
    InputHookBackend& backend();
    void adoptBackend(std::unique_ptr<InputHookBackend> backend);
    void dropBackend();

    // The keyboard and mouse procedures.
    bool keyboardEvent(int keyCode, bool down) override;
    void mouseEvent(WPARAM message, const MouseHookRecord& record) override;

    QMap<QString, WindowsHookInterface*> hookObjectMap;
    bool keyboardHook = false;
    bool mouseHook = false;
    // Keys that are down, in the order they went down.
    std::array<int, 128> pressedKeys{};
    int pressedCount = 0;
    std::unique_ptr<InputHookBackend> installedBackend;
};

HookState& state()
{
    static HookState hookState;
    return hookState;
}

void dropBackendAtExit()
{
    state().dropBackend();
}

InputHookBackend& HookState::backend()
{
    if (!installedBackend)
        adoptBackend(createInputHookBackend());
    return *installedBackend;
}

void HookState::adoptBackend(std::unique_ptr<InputHookBackend> backend)
{
    dropBackend();
    installedBackend = std::move(backend);
    // A backend may own a thread and hold the keyboard: both go before the
    // application object does.
    if (installedBackend && QCoreApplication::instance())
        qAddPostRoutine(dropBackendAtExit);
}

void HookState::dropBackend()
{
    if (!installedBackend)
        return;
    if (keyboardHook)
        installedBackend->uninstallKeyboardHook();
    if (mouseHook)
        installedBackend->uninstallMouseHook();
    keyboardHook = false;
    mouseHook = false;
    installedBackend.reset();
    qRemovePostRoutine(dropBackendAtExit);
}

bool HookState::keyboardEvent(int keyCode, bool down)
{
    const auto held = pressedKeys.begin() + pressedCount;
    if (down) {
        // A key already down is the keyboard repeating it: no new press.
        if (std::find(pressedKeys.begin(), held, keyCode) != held)
            return false;
        // Every key typed while a capture or recording runs: detail only.
        if (diagnostics::reportTraceEnabled())
            diagnostics::debug(QStringLiteral("------------------------------- 1 keyIS press: %1").arg(keyCode));
        if (pressedCount < int(pressedKeys.size()))
            pressedKeys[std::size_t(pressedCount++)] = keyCode;
        if (WindowsHookInterface* hook = receiver())
            emit hook->sigKeyboardRecviveStreamEX(keyCode, 1);
    } else {
        if (diagnostics::reportTraceEnabled())
            diagnostics::debug(QStringLiteral("------------------------------- 2 keyIS release: %1").arg(keyCode));
        pressedCount = int(std::remove(pressedKeys.begin(), held, keyCode) - pressedKeys.begin());
        if (WindowsHookInterface* hook = receiver())
            emit hook->sigKeyboardRecviveStreamEX(keyCode, 0);
    }
    return !passesThrough(keyCode);
}

void HookState::mouseEvent(WPARAM message, const MouseHookRecord& record)
{
    if (WindowsHookInterface* hook = receiver())
        emit hook->sigMouseRecviveStream(0, message, reinterpret_cast<LPARAM>(&record));
}

} // namespace

WindowsHookInterface::WindowsHookInterface(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<WPARAM>("WPARAM");
    qRegisterMetaType<LPARAM>("LPARAM");
    state().hookObjectMap.insert(hookKey, this);
}

WindowsHookInterface::~WindowsHookInterface()
{
    HookState& hooks = state();
    if (hooks.receiver() == this)
        hooks.hookObjectMap.remove(hookKey);
}

int WindowsHookInterface::installHooks()
{
    HookState& hooks = state();
    hooks.pressedKeys.fill(0);
    hooks.pressedCount = 0;
    if (hooks.keyboardHook || hooks.mouseHook)
        return 1;

    InputHookBackend& backend = hooks.backend();
    long error = InputHookNoError;
    if (!backend.installKeyboardHook(&hooks, &error)) {
        diagnostics::debug(QStringLiteral("Set keyboard Hook error, error code=%1").arg(error));
        return 0;
    }
    hooks.keyboardHook = true;
    if (!backend.installMouseHook(&hooks, &error)) {
        diagnostics::debug(QStringLiteral("Set mouse Hook error, error code=%1").arg(error));
        // A keyboard hook kept after a failed install would go on swallowing
        // keys although the caller was told the hooks are not there.
        backend.uninstallKeyboardHook();
        hooks.keyboardHook = false;
        return 0;
    }
    hooks.mouseHook = true;
    return 1;
}

int WindowsHookInterface::uninstallHooks()
{
    HookState& hooks = state();
    if (hooks.keyboardHook) {
        hooks.installedBackend->uninstallKeyboardHook();
        hooks.keyboardHook = false;
    }
    if (hooks.mouseHook) {
        hooks.installedBackend->uninstallMouseHook();
        hooks.mouseHook = false;
    }
    return 1;
}

void WindowsHookInterface::setBackend(std::unique_ptr<InputHookBackend> backend)
{
    state().adoptBackend(std::move(backend));
}
