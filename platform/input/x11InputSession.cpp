#include "x11InputSession.h"

#include "appPlatformCrash.h"
#include "appPlatformQuitSignals.h"
#include "inputHook.h"
#include "keyTables.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

namespace {

// Xlib reports protocol errors to one handler for the whole process, whose
// default ends the process. Errors on our own connections are noted on the
// session instead; all others go on to the handler that was there before.
std::mutex trapMutex;
XErrorHandler previousHandler = nullptr;
bool handlerInstalled = false;
std::vector<std::pair<Display*, std::atomic<int>*>> trappedDisplays;

int trapError(Display* display, XErrorEvent* event)
{
    XErrorHandler chained = nullptr;
    {
        std::lock_guard<std::mutex> lock(trapMutex);
        for (const auto& entry : trappedDisplays) {
            if (entry.first == display) {
                entry.second->store(event->error_code != 0 ? event->error_code : 1);
                return 0;
            }
        }
        chained = previousHandler;
    }
    return chained ? chained(display, event) : 0;
}

void trapErrors(Display* display, std::atomic<int>* slot)
{
    std::lock_guard<std::mutex> lock(trapMutex);
    if (!handlerInstalled) {
        previousHandler = XSetErrorHandler(trapError);
        handlerInstalled = true;
    }
    trappedDisplays.emplace_back(display, slot);
}

void closeTrapped(Display* display)
{
    {
        std::lock_guard<std::mutex> lock(trapMutex);
        trappedDisplays.erase(std::remove_if(trappedDisplays.begin(), trappedDisplays.end(),
                                             [display](const auto& entry) { return entry.first == display; }),
                              trappedDisplays.end());
    }
    XCloseDisplay(display);
}

// How long the server may take to confirm that it records.
constexpr std::chrono::seconds recordStartLimit(5);

} // namespace

struct X11RecordCallback
{
    static void intercept(XPointer closure, XRecordInterceptData* data)
    {
        auto* session = reinterpret_cast<X11InputSession*>(closure);
        if (data->category == XRecordStartOfData) {
            session->m_recordStarted = true;
        } else if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xEvent)) {
            const auto* raw = reinterpret_cast<const xEvent*>(data->data);
            X11InputEvent event;
            bool known = true;
            switch (raw->u.u.type & 0x7f) {
            case KeyPress: event.type = X11InputEvent::KeyDown; break;
            case KeyRelease: event.type = X11InputEvent::KeyUp; break;
            case ButtonPress: event.type = X11InputEvent::ButtonDown; break;
            case ButtonRelease: event.type = X11InputEvent::ButtonUp; break;
            case MotionNotify: event.type = X11InputEvent::Motion; break;
            default: known = false; break;
            }
            if (known) {
                event.detail = event.type == X11InputEvent::Motion ? 0 : raw->u.u.detail;
                event.rootX = static_cast<std::int16_t>(raw->u.keyButtonPointer.rootX);
                event.rootY = static_cast<std::int16_t>(raw->u.keyButtonPointer.rootY);
                event.time = raw->u.keyButtonPointer.time;
                session->m_handler(event);
            }
        }
        XRecordFreeData(data);
    }
};

X11InputSession::X11InputSession(EventHandler handler)
    : m_handler(std::move(handler))
{
}

X11InputSession::~X11InputSession()
{
    close();
}

long X11InputSession::open()
{
    if (m_control)
        return InputHookNoError;
    // The record thread and the GUI thread each use a connection of their
    // own; this must come before our first connection (the toolkit may have
    // called it already, which makes this call do nothing).
    XInitThreads();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return InputHookErrorNoDisplay;
    int major = 0;
    int minor = 0;
    if (!XRecordQueryVersion(display, &major, &minor)) {
        XCloseDisplay(display);
        return InputHookErrorNoRecord;
    }
    trapErrors(display, &m_controlError);
    m_control = display;
    readKeyboardMapping();
    return InputHookNoError;
}

long X11InputSession::startRecording()
{
    if (isRecording())
        return InputHookNoError;
    if (!m_control)
        return InputHookErrorNoDisplay;

    Display* data = XOpenDisplay(DisplayString(m_control));
    if (!data)
        return InputHookErrorNoDisplay;
    trapErrors(data, &m_dataError);
    m_wakeFd = eventfd(0, EFD_CLOEXEC);
    XRecordContext context = 0;
    if (XRecordRange* range = m_wakeFd >= 0 ? XRecordAllocRange() : nullptr) {
        range->device_events.first = KeyPress;
        range->device_events.last = MotionNotify;
        XRecordClientSpec clients = XRecordAllClients;
        m_controlError = 0;
        context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(m_control, False);
    }

    bool started = false;
    if (context && m_controlError == 0) {
        m_dataError = 0;
        m_recordStarted = false;
        if (XRecordEnableContextAsync(data, context, &X11RecordCallback::intercept, reinterpret_cast<XPointer>(this))) {
            // Return only once the server records, so that no event after a
            // successful install goes unseen.
            const auto deadline = std::chrono::steady_clock::now() + recordStartLimit;
            for (;;) {
                XRecordProcessReplies(data);
                if (m_recordStarted || m_dataError != 0)
                    break;
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0)
                    break;
                pollfd wait{ConnectionNumber(data), POLLIN, 0};
                poll(&wait, 1, static_cast<int>(left.count()));
            }
            started = m_recordStarted && m_dataError == 0;
        }
    }
    if (!started) {
        if (context) {
            XRecordFreeContext(m_control, context);
            XSync(m_control, False);
        }
        closeTrapped(data);
        if (m_wakeFd >= 0)
            ::close(m_wakeFd);
        m_wakeFd = -1;
        return InputHookErrorRecordFailed;
    }
    m_data = data;
    m_context = context;
    m_thread = std::thread([this] { recordLoop(); });
    return InputHookNoError;
}

void X11InputSession::recordLoop()
{
    appPlatform::ThreadCrashStack crashStack;   // a stack overflow here still gets its report
    appPlatform::blockAsyncSignals();           // they go to the main thread
    pollfd fds[2] = {{ConnectionNumber(m_data), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        XRecordProcessReplies(m_data);
        fds[0].revents = 0;
        fds[1].revents = 0;
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (fds[1].revents & POLLIN) || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
            return;
    }
}

void X11InputSession::stopRecording()
{
    if (m_thread.joinable()) {
        const std::uint64_t wake = 1;
        while (write(m_wakeFd, &wake, sizeof wake) < 0 && errno == EINTR) {
        }
        m_thread.join();
        XRecordDisableContext(m_control, m_context);
        XRecordFreeContext(m_control, m_context);
        XSync(m_control, False);
        closeTrapped(m_data);
        m_data = nullptr;
        m_context = 0;
    }
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
        m_wakeFd = -1;
    }
}

long X11InputSession::grabKeyboard()
{
    if (m_grabbed)
        return InputHookNoError;
    if (!m_control)
        return InputHookErrorNoDisplay;
    readKeyboardMapping();

    const Window root = DefaultRootWindow(m_control);
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(m_control, &focus, &revertTo);
    // The grab goes on the window that has the focus: a grab elsewhere would
    // tell that window it lost the focus, and a key field of ours that loses
    // the focus removes the hooks again.
    const auto grabOn = [this](Window window) {
        m_controlError = 0;
        const int status = XGrabKeyboard(m_control, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        XSync(m_control, False);
        // Xlib answers GrabSuccess when the request failed with an error.
        return m_controlError != 0 ? -1 : status;
    };
    const Window target = focus == None || focus == PointerRoot ? root : focus;
    int status = grabOn(target);
    if (status == GrabNotViewable && target != root)
        status = grabOn(root);
    discardPendingEvents();
    if (status == GrabSuccess) {
        m_grabbed = true;
        return InputHookNoError;
    }
    return InputHookErrorGrabFailed + std::max(status, 0);
}

void X11InputSession::ungrabKeyboard()
{
    if (!m_grabbed)
        return;
    XUngrabKeyboard(m_control, CurrentTime);
    XSync(m_control, False);
    m_grabbed = false;
    discardPendingEvents();
}

int X11InputSession::connectionNumber() const
{
    return m_control ? ConnectionNumber(m_control) : -1;
}

void X11InputSession::discardPendingEvents()
{
    if (!m_control)
        return;
    while (XPending(m_control) > 0) {
        XEvent event;
        XNextEvent(m_control, &event);
    }
}

int X11InputSession::virtualKeyForKeycode(int keycode) const
{
    return keycode >= 0 && keycode < int(m_virtualKeys.size()) ? m_virtualKeys[std::size_t(keycode)] : 0;
}

void X11InputSession::readKeyboardMapping()
{
    m_virtualKeys.fill(0);
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(m_control, &minKeycode, &maxKeycode);
    maxKeycode = std::min(maxKeycode, int(m_virtualKeys.size()) - 1);
    if (minKeycode > maxKeycode)
        return;
    int perKeycode = 0;
    KeySym* keysyms = XGetKeyboardMapping(m_control, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &perKeycode);
    if (!keysyms)
        return;
    for (int keycode = minKeycode; keycode <= maxKeycode; ++keycode) {
        // The key's first level, as the layout's own name of the key.
        const KeySym* levels = keysyms + std::size_t(keycode - minKeycode) * std::size_t(perKeycode);
        KeySym keysym = perKeycode > 0 ? levels[0] : NoSymbol;
        if (keysym == NoSymbol && perKeycode > 1)
            keysym = levels[1];
        int virtualKey = virtualKeyForKeysym(keysym);
        if (virtualKey == 0)
            virtualKey = virtualKeyForEvdevKeycode(keycode);
        m_virtualKeys[std::size_t(keycode)] = virtualKey;
    }
    XFree(keysyms);
}

void X11InputSession::close()
{
    if (!m_control)
        return;
    stopRecording();
    ungrabKeyboard();
    closeTrapped(m_control);
    m_control = nullptr;
}
