#pragma once
// Finding the keyboards: the enumeration at start-up, the one that follows
// each plug and unplug, and the search for a keyboard whose handle failed.
// It owns the one transport object that only enumerates (never opened) and
// hands every result to the device controller, which opens, closes and makes
// current. The program's device side tells it what happened (a keyboard's
// device came or went, the user's session left or came back to the front),
// from the sources of that news it owns; the window asks, through the device
// side, only for the start-up enumeration and each keyboard's device
// information.
//
// Plug notices come in bursts (a keyboard has several interfaces): a change
// waits a moment, so the device's interfaces can be enumerated, and a change
// of the same kind that has not begun its wait yet is covered by that one.
// The waits are timers and the exchanges after a change run on a thread of
// their own, so the current keyboard's keys are answered all the while.
//
// A keyboard whose handle failed is closed as if it had been unplugged, and
// looked for again with the reopen back-off until it is open and answering:
// no udev notice may ever come (containers, some sandboxes).
//
// GUI thread only.

#include "hidStructInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

class MainHidInterFace;
class QTimer;
class deviceController;

class KeyboardEnumerator : public QObject
{
    Q_OBJECT

public:
    // `controller` takes every result and outlives this object (the
    // program's device side destroys this object first).
    explicit KeyboardEnumerator(deviceController& controller, QObject* parent = nullptr);
    ~KeyboardEnumerator() override;

    // The start-up enumeration of the models named, on the GUI thread: the
    // keyboards found are handed to the controller before it returns.
    void enumerateNow(const QStringList& models);
    // A keyboard's device came (arrival) or went: enumerated again after the wait.
    void deviceChanged(bool arrival, const QString& deviceName);
    // Another user took the seat (false) or gave it back (true): every
    // keyboard is closed, then enumerated and opened as at start.
    void setSessionActive(bool active);

    // What the last enumeration found, and each keyboard's device information.
    QList<hidStructInfo> hidStructInfoList() const;
    QMap<QString, QString> deviceInfoMap() const;

signals:
    // An enumeration is over and what it found was handed to the controller.
    void enumerated();

private:
    void queueDeviceChange(bool arrival, const QString& deviceName);
    // Starts the wait before the next queued device change's enumeration.
    void runNextDeviceChange();
    void onEnumerationOver();
    void onKeyboardHandleFailed(const QString& hidPath);
    void searchLostKeyboards();

    deviceController& m_controller;
    std::unique_ptr<MainHidInterFace> m_enumeration;
    // False while another user's session has the seat: no keyboard is open
    // and no enumeration opens one.
    bool m_sessionActive = true;
    // Device changes waiting for their enumeration, oldest first; the first
    // one's wait or enumeration runs while m_deviceChangeRunning.
    struct DeviceChange {
        bool arrival;
        QString name;
    };
    std::deque<DeviceChange> m_deviceChanges;
    bool m_deviceChangeRunning = false;
    QStringList m_lostKeyboards;        // paths whose handle failed, not open again yet
    int m_lostKeyboardSearches = 0;
    QTimer* m_lostKeyboardTimer = nullptr;
};
