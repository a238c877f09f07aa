// Finding the keyboards (see the header).

#include "keyboardEnumerator.h"

#include "MainHidInterFace.h"
#include "deviceController.h"
#include "diagnostics.h"
#include "openKeyboardRegistry.h"

#include <QTimer>

#include <algorithm>

// The enumeration transport is built with index 0, the name "mainThread" and no parent. In this
// file it only has name lists set, lists requested and background enumerations started.
KeyboardEnumerator::KeyboardEnumerator(deviceController& controller, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_enumeration(std::make_unique<MainHidInterFace>(0, QStringLiteral("mainThread"), nullptr))
{
    // Each enumeration reports its end through this signal, and onEnumerationOver then hands the
    // list to the controller.
    connect(m_enumeration.get(), &MainHidInterFace::sigGetHidListSuccessful, this,
            &KeyboardEnumerator::onEnumerationOver);
    // A failed handle is remembered as lost and handled as a removal of that path.
    connect(&m_controller, &deviceController::keyboardHandleFailed, this, &KeyboardEnumerator::onKeyboardHandleFailed);
}

KeyboardEnumerator::~KeyboardEnumerator() = default;

void KeyboardEnumerator::enumerateNow(const QStringList& models)
{
    // The model names are set before the listing, so the listing uses this call's models.
    m_enumeration->setHidNameList(models);
    m_enumeration->getuUsbHidDeviceList();
}

QList<hidStructInfo> KeyboardEnumerator::hidStructInfoList() const
{
    return m_enumeration->hidStructInfoList();
}

QMap<QString, QString> KeyboardEnumerator::deviceInfoMap() const
{
    return m_enumeration->deviceInfoMap();
}

void KeyboardEnumerator::setSessionActive(bool active)
{
    // A repeated notice of the same state changes nothing, so the keyboards are not closed twice
    // and two reopenings are not queued.
    if (active == m_sessionActive)
        return;
    m_sessionActive = active;
    if (!active) {
        diagnostics::log(QStringLiteral("------------------------ Session inactive, keyboards closed"));
        // Changes not begun yet are covered by the enumeration on return.
        while (m_deviceChanges.size() > (m_deviceChangeRunning ? 1u : 0u))
            m_deviceChanges.pop_back();
        // Keyboards are closed after the queue is trimmed. A change already running still clears
        // m_deviceChangeRunning in its timer or in onEnumerationOver, and both of these check
        // m_sessionActive.
        m_controller.closeAllKeyboards();
        return;
    }
    diagnostics::log(QStringLiteral("------------------------ Session active, keyboards opened again"));
    // A nameless arrival is queued directly, without merging. Its wait and background enumeration
    // reopen the keyboards, behind any change still running.
    m_deviceChanges.push_back(DeviceChange{true, QString()});
    runNextDeviceChange();
}

void KeyboardEnumerator::deviceChanged(bool arrival, const QString& deviceName)
{
    // While another session has the seat there is nothing to open; the
    // return enumerates everything anyway.
    if (!m_sessionActive)
        return;
    diagnostics::debug(arrival ? QStringLiteral("-----USB Status: USB设备已插入")
                               : QStringLiteral("-----USB Status: USB设备已拔出"));
    queueDeviceChange(arrival, deviceName);
}

void KeyboardEnumerator::queueDeviceChange(bool arrival, const QString& deviceName)
{
    // A change of the same kind that has not begun its wait yet is covered by
    // that one's enumeration.
    const bool covered = m_deviceChanges.size() > (m_deviceChangeRunning ? 1u : 0u)
        && m_deviceChanges.back().arrival == arrival;
    // A covered notice is dropped along with its name. The running change never counts, because
    // its enumeration may already be under way. Example: an arrival is running and a removal is
    // queued behind it. A second removal is dropped, but a following arrival is queued.
    if (!covered)
        m_deviceChanges.push_back(DeviceChange{arrival, deviceName});
    runNextDeviceChange();
}

void KeyboardEnumerator::runNextDeviceChange()
{
    // Only one change runs at a time. The others start later from onEnumerationOver or from the
    // retry timer.
    if (m_deviceChangeRunning || m_deviceChanges.empty())
        return;
    m_deviceChangeRunning = true;
    // The device's interfaces need a moment before they can be enumerated.
    QTimer::singleShot(m_deviceChanges.front().arrival ? 500 : 300, this, [this] {
        // A change whose wait ends while the session is inactive is dropped without an
        // enumeration. On return, setSessionActive(true) starts the queue again.
        if (!m_sessionActive) {
            m_deviceChanges.pop_front();
            m_deviceChangeRunning = false;
            return;
        }
        // Once started, the change stays at the front with m_deviceChangeRunning set until
        // onEnumerationOver takes it.
        if (!m_enumeration->startBackgroundEnumeration()) {
            // The start-up enumeration still runs; try again after it.
            m_deviceChangeRunning = false;
            // The change stays queued, and the retry repeats its whole wait. Each refused start
            // therefore costs 100 ms plus 500 ms or 300 ms.
            QTimer::singleShot(100, this, [this] { runNextDeviceChange(); });
        }
    });
}

void KeyboardEnumerator::onEnumerationOver()
{
    const QList<hidStructInfo> list = m_enumeration->hidStructInfoList();
    diagnostics::debug(QStringLiteral("---------------------------------------------- *************************** "
                                      "mainThread hidStructInfoList.size():%1")
                           .arg(list.size()));
    // When no change is running, the enumeration takes nothing from the queue and no arrival or
    // removal is reported to the controller.
    const bool forChange = m_deviceChangeRunning && !m_deviceChanges.empty();
    DeviceChange change{false, QString()};
    if (forChange) {
        change = m_deviceChanges.front();
        m_deviceChanges.pop_front();
    }
    // An enumeration that began before the session went inactive opens nothing.
    if (!m_sessionActive) {
        // The change taken above is dropped and the controller gets nothing, but enumerated() is
        // still emitted.
        m_deviceChangeRunning = false;
        emit enumerated();
        return;
    }
    // The device list is rebuilt from every enumeration. For a change, the controller is then told
    // whether it was an arrival or a removal.
    m_controller.buildDeviceList(list);
    if (forChange) {
        m_controller.onDeviceArrivalOrRemoval(change.arrival);
        m_deviceChangeRunning = false;
        // The next change starts only after the controller has handled this one, so changes are
        // handled in queue order.
        runNextDeviceChange();
    }
    // After every enumeration, lost paths that answer again are forgotten. For the rest, a search
    // may be scheduled.
    searchLostKeyboards();
    emit enumerated();
}

void KeyboardEnumerator::onKeyboardHandleFailed(const QString& hidPath)
{
    diagnostics::debug(QStringLiteral("-----USB Status: keyboard handle failed: ") + hidPath);
    // A path is listed once, however often its handle fails. Each failure still queues a removal,
    // which queueDeviceChange may merge.
    if (!m_lostKeyboards.contains(hidPath))
        m_lostKeyboards.append(hidPath);
    queueDeviceChange(false, hidPath);
}

void KeyboardEnumerator::searchLostKeyboards()
{
    // Paths the controller reports as answering are removed; the rest stay lost.
    m_lostKeyboards.erase(std::remove_if(m_lostKeyboards.begin(), m_lostKeyboards.end(),
                                         [&](const QString& path) { return m_controller.keyboardAnswers(path); }),
                          m_lostKeyboards.end());
    if (m_lostKeyboards.isEmpty()) {
        // Once nothing is lost, the count restarts, so the next lost keyboard gets the first
        // back-off delay again.
        m_lostKeyboardSearches = 0;
        if (m_lostKeyboardTimer)
            m_lostKeyboardTimer->stop();
        return;
    }
    // No udev notice may ever come (containers, some sandboxes): the next
    // enumeration is made here, unless one is under way already.
    if (m_deviceChangeRunning || !m_deviceChanges.empty())
        return;
    // The timer is made once and owned by this object. On timeout it queues a nameless arrival, as
    // a plug notice would.
    if (!m_lostKeyboardTimer) {
        m_lostKeyboardTimer = new QTimer(this);
        m_lostKeyboardTimer->setSingleShot(true);
        connect(m_lostKeyboardTimer, &QTimer::timeout, this, [this] { queueDeviceChange(true, QString()); });
    }
    // A running timer is left alone. Each new start passes a count one higher to reopenDelayMs,
    // starting at 1.
    if (!m_lostKeyboardTimer->isActive())
        m_lostKeyboardTimer->start(OpenKeyboardRegistry::reopenDelayMs(++m_lostKeyboardSearches));
}
