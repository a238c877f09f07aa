#include "inputHookX11.h"

#include "keyTables.h"
#include "x11InputSession.h"

#include <QMetaObject>
#include <QSocketNotifier>

X11InputHookBackend::X11InputHookBackend()
    : m_session(std::make_unique<X11InputSession>([this](const X11InputEvent& event) {
          const unsigned generation = m_generation;
          QMetaObject::invokeMethod(
              this, [this, event, generation] { deliver(event, generation); }, Qt::QueuedConnection);
      }))
{
}

X11InputHookBackend::~X11InputHookBackend()
{
    // The record thread posts to this object: it must be joined, and the
    // grab let go, while the object is still whole.
    m_keyboardSink = nullptr;
    m_mouseSink = nullptr;
    delete m_notifier;
    m_session.reset();
}

bool X11InputHookBackend::installKeyboardHook(InputHookSink* sink, long* errorCode)
{
    long error = startObserving();
    if (error == InputHookNoError) {
        error = m_session->grabKeyboard();
        if (error == InputHookNoError) {
            m_keyboardSink = sink;
            return true;
        }
        stopObservingWhenUnused();
    }
    *errorCode = error;
    return false;
}

bool X11InputHookBackend::installMouseHook(InputHookSink* sink, long* errorCode)
{
    const long error = startObserving();
    if (error != InputHookNoError) {
        *errorCode = error;
        return false;
    }
    m_mouseSink = sink;
    return true;
}

void X11InputHookBackend::uninstallKeyboardHook()
{
    ++m_generation;
    m_keyboardSink = nullptr;
    m_session->ungrabKeyboard();
    stopObservingWhenUnused();
}

void X11InputHookBackend::uninstallMouseHook()
{
    ++m_generation;
    m_mouseSink = nullptr;
    stopObservingWhenUnused();
}

long X11InputHookBackend::startObserving()
{
    const long error = m_session->open();
    if (error != InputHookNoError)
        return error;
    if (!m_notifier) {
        // Grabbed key events arrive on the control connection; nothing there
        // is needed, but it must be read lest it pile up.
        m_notifier = new QSocketNotifier(m_session->connectionNumber(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { m_session->discardPendingEvents(); });
    }
    return m_session->startRecording();
}

void X11InputHookBackend::stopObservingWhenUnused()
{
    if (!m_keyboardSink && !m_mouseSink && !m_session->isGrabbed())
        m_session->stopRecording();
}

void X11InputHookBackend::deliver(const X11InputEvent& event, unsigned generation)
{
    // Events recorded before a hook went away are dropped here.
    if (generation != m_generation)
        return;
    switch (event.type) {
    case X11InputEvent::KeyDown:
    case X11InputEvent::KeyUp:
        if (m_keyboardSink) {
            if (const int keyCode = m_session->virtualKeyForKeycode(event.detail))
                // The grab keeps every key, so the sink's answer changes nothing here.
                m_keyboardSink->keyboardEvent(keyCode, event.type == X11InputEvent::KeyDown);
        }
        return;
    case X11InputEvent::ButtonDown:
    case X11InputEvent::ButtonUp:
    case X11InputEvent::Motion:
        break;
    }
    if (!m_mouseSink)
        return;
    MouseHookRecord record;
    record.x = event.rootX;
    record.y = event.rootY;
    record.time = static_cast<std::uint32_t>(event.time);
    unsigned message = WmMouseMove;
    if (event.type != X11InputEvent::Motion
        && !mouseMessageForButton(event.detail, event.type == X11InputEvent::ButtonDown, &message, &record.mouseData))
        return;
    m_mouseSink->mouseEvent(message, record);
}
