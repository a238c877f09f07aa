#pragma once
// The open keyboards of the device page: one record per plugged-in keyboard
// that the page opened (its device path, its enumeration entry, its transport
// and the page's list entry for it), the current keyboard, the transports of
// unplugged keyboards, and what the last enumeration found. The page shows
// these; it keeps none of them itself, so they can be tested without widgets.
//
// The list entry is the page's widget, carried as a plain QObject so this
// object needs no widget code; the page owns it and deletes it.
//
// GUI thread only; the transports' own threads never touch the registry.

#include "hidReport.h"
#include "hidStructInfo.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class MainHidInterFace;
class inputAnswerer;

class OpenKeyboardRegistry
{
public:
    struct Record {
        QString path;
        hidStructInfo info;
        std::unique_ptr<MainHidInterFace> hid;
        QObject* entry = nullptr;
        // Opens that failed in a row; 0 once the keyboard is open.
        int failedOpens = 0;
        qint64 nextOpenMs = 0;         // when to try again, on m_clock
    };

    // A keyboard whose open failed is tried again while the last enumeration
    // lists it: first after reopenFirstMs, then each time twice as long, up
    // to reopenMaxMs, so a keyboard that never opens costs next to nothing.
    static int reopenFirstMs;
    static int reopenMaxMs;
    static int reopenDelayMs(int failedOpens);

    // A serial number names the keyboard's folder: one the keyboard reports is
    // used when it makes exactly one safe folder name (32 printable
    // characters, no "/" or "\", not "." or ".."), and replaced otherwise.
    static bool isUsableSerial(const QString& serial);
    // The serial number a keyboard's serial-number reply carries.
    static QString serialOfReply(const hidReport::Frame& data);

    OpenKeyboardRegistry();
    ~OpenKeyboardRegistry();
    OpenKeyboardRegistry(const OpenKeyboardRegistry&) = delete;
    OpenKeyboardRegistry& operator=(const OpenKeyboardRegistry&) = delete;

    // --- The last enumeration ---------------------------------------------
    void setEnumeration(const QList<hidStructInfo>& list);
    void clearEnumeration() { m_enumeration.clear(); }
    const QList<hidStructInfo>& enumeration() const { return m_enumeration; }
    // The enumeration's device paths, in its order.
    QStringList enumeratedPaths() const;
    // The enumeration's entry for `path`; an empty entry when it has none.
    hidStructInfo enumerated(const QString& path) const;

    // --- Open keyboards -----------------------------------------------------
    // Creates the keyboard's transport, lets `wire` connect it before anything
    // can be emitted, opens the device and starts the transport's thread when
    // the open succeeds. A keyboard that cannot be opened keeps its record (and
    // its list entry), as the page shows every keyboard found, and is opened
    // again later (see reopenFirstMs); its reports are then delivered when it
    // is the current keyboard by then.
    MainHidInterFace* open(const hidStructInfo& info, QObject* entry, bool deliverReports,
                           const std::function<void(MainHidInterFace*)>& wire);
    // Ends the transport's thread and closes the device at `path`; the record
    // stays until `forget`. Returns the transport, null when none is open there.
    MainHidInterFace* stopTransport(const QString& path);
    // Forgets the record at `path`. Its transport is kept until the registry
    // goes, because replies of its thread may still be queued to the page, so
    // the current transport never dangles. Returns the record's list entry for
    // the page to delete (null when nothing is open at `path`); the current
    // entry is cleared when it was this one. Forgetting the last keyboard ends
    // the built and activated state, so the next enumeration starts afresh.
    QObject* forget(const QString& path);
    // Closes and deletes every transport, open and retired.
    void closeAll();
    // Ends the threads of every open keyboard's transport without waiting
    // for them, so the closes that follow run side by side.
    void beginClosingAll();
    // Ends every open keyboard's threads, side by side, and waits for them;
    // the keyboards stay listed and their handles open until closeAll.
    void stopAll();

    bool isEmpty() const { return m_records.empty(); }
    int count() const { return int(m_records.size()); }
    // Open keyboards' paths, in the order they were opened.
    QStringList openPaths() const;
    QList<QObject*> entries() const;
    MainHidInterFace* hid(const QString& path) const;
    QObject* entry(const QString& path) const;
    const Record* find(const QString& path) const;
    // True for the transport of a keyboard still open (not retired).
    bool ownsOpenTransport(const MainHidInterFace* hid) const;

    // --- The current keyboard ---------------------------------------------------
    // The entry being shown as current, and the transport in use. The transport
    // is null while the current keyboard waits for its serial number.
    QObject* currentEntry() const { return m_currentEntry; }
    void setCurrentEntry(QObject* entry) { m_currentEntry = entry; }
    QString currentPath() const;
    MainHidInterFace* currentHid() const { return m_currentHid; }
    void adoptTransport(MainHidInterFace* hid);
    // Makes the transport at `path` current and lets only its reports through;
    // the others pass their reports back to the keyboard.
    void setCurrentTransport(const QString& path);
    // Given to the current transport, and to whichever becomes current; null
    // for none. Once this returns, no transport calls the previous one.
    void setAnswerer(inputAnswerer* answerer);
    bool currentHidIsOpen() const;

    // --- Hot-plug bookkeeping ---------------------------------------------------
    bool listBuilt() const { return m_listBuilt; }
    void setListBuilt(bool built) { m_listBuilt = built; }
    bool activated() const { return m_activated; }
    void setActivated(bool activated) { m_activated = activated; }
    QString currentSerial() const { return m_currentSerial; }
    void setCurrentSerial(const QString& serial) { m_currentSerial = serial; }
    int retiredCount() const { return int(m_retired.size()); }

private:
    // The answerer to the current transport, none to the others.
    void placeAnswerer();
    bool tryOpen(Record& record);
    // Starts the timer for the next reopen that is due, if any.
    void scheduleReopen();
    void reopenDue();

    std::vector<Record> m_records;
    std::vector<std::unique_ptr<MainHidInterFace>> m_retired;
    QList<hidStructInfo> m_enumeration;
    QObject* m_currentEntry = nullptr;
    MainHidInterFace* m_currentHid = nullptr;
    inputAnswerer* m_answerer = nullptr;
    int m_threadIndexCounter = 0;
    bool m_listBuilt = false;
    bool m_activated = false;
    QString m_currentSerial;
    QElapsedTimer m_clock;
    std::unique_ptr<QTimer> m_reopenTimer;
};
