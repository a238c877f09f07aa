// The device page's open keyboards: one record per keyboard, the current one,
// retired transports and the last enumeration (see the header).

#include "openKeyboardRegistry.h"

#include "diagnostics.h"
#include "keyboardIdentity.h"

#include "MainHidInterFace.h"
#include "hidReport.h"

#include <QDebug>

namespace {

constexpr auto& diag = diagnostics::debug;

} // namespace

QString OpenKeyboardRegistry::serialOfReply(const hidReport::Frame& data)
{
    return hidReport::parseSerialReply(data.data()).serial;
}

// Rejects any serial whose length differs from hidReport::kSerialLength before looking at its
// characters, so the loop below only runs over full-length candidates.
bool OpenKeyboardRegistry::isUsableSerial(const QString& serial)
{
    // Replacing a serial is a permanent write to the keyboard and orphans its
    // folder, so nothing stricter than path safety is asked.
    if (serial.size() != hidReport::kSerialLength)
        return false;
    // Either name, used as a folder, would point at the current or parent folder instead of a
    // keyboard's own.
    if (serial == QLatin1String(".") || serial == QLatin1String(".."))
        return false;
    // Any non-printable character or path separator rejects the whole serial; for example, a
    // full-length serial containing one "/" returns false.
    for (const QChar c : serial) {
        if (!c.isPrint() || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

int OpenKeyboardRegistry::reopenFirstMs = 500;
int OpenKeyboardRegistry::reopenMaxMs = 30000;

// Doubles from reopenFirstMs once per failure after the first, stopping early once the cap is
// reached. With the defaults: 1 failure gives 500, 2 give 1000, 3 give 2000, and 7 give 32000,
// which is cut to 30000. Zero or negative counts also give 500. The 64-bit accumulator keeps one
// doubling past the cap from overflowing int, since both statics can be changed.
int OpenKeyboardRegistry::reopenDelayMs(int failedOpens)
{
    qint64 delay = reopenFirstMs;
    for (int i = 1; i < failedOpens && delay < reopenMaxMs; ++i)
        delay *= 2;
    return int(qMin<qint64>(delay, reopenMaxMs));
}

OpenKeyboardRegistry::OpenKeyboardRegistry()
    : m_reopenTimer(std::make_unique<QTimer>())
{
    // Every nextOpenMs is measured on this clock, so it must run before any open can fail.
    m_clock.start();
    m_reopenTimer->setSingleShot(true);
    // Precise: the back-off is the least time between two tries.
    m_reopenTimer->setTimerType(Qt::PreciseTimer);
    // The timer is owned by this object and dies with it, so the captured this cannot outlive the
    // registry.
    QObject::connect(m_reopenTimer.get(), &QTimer::timeout, [this] { reopenDue(); });
}

OpenKeyboardRegistry::~OpenKeyboardRegistry()
{
    closeAll();
}

void OpenKeyboardRegistry::setEnumeration(const QList<hidStructInfo>& list)
{
    m_enumeration = list;
    // A keyboard listed again is tried again.
    scheduleReopen();
}

QStringList OpenKeyboardRegistry::enumeratedPaths() const
{
    QStringList paths;
    for (const hidStructInfo& info : m_enumeration)
        paths.append(QString::fromLatin1(info.path));
    return paths;
}

hidStructInfo OpenKeyboardRegistry::enumerated(const QString& path) const
{
    for (const hidStructInfo& info : m_enumeration) {
        if (QString::fromLatin1(info.path) == path)
            return info;
    }
    return {};
}

MainHidInterFace* OpenKeyboardRegistry::open(const hidStructInfo& info, QObject* entry, bool deliverReports,
                                             const std::function<void(MainHidInterFace*)>& wire)
{
    const QString path = QString::fromLatin1(info.path);
    // Incremented before use, so transports get indexes 1, 2, 3, ... and no two share one,
    // including retired ones.
    ++m_threadIndexCounter;
    auto hid = std::make_unique<MainHidInterFace>(m_threadIndexCounter, QString::fromLatin1(info.hidName));
    // Wiring happens before reports are enabled and before the thread starts, so no signal is
    // emitted unconnected.
    if (wire)
        wire(hid.get());
    hid->setEmitData(deliverReports);
    MainHidInterFace* const opened = hid.get();
    // The record is stored before the open attempt, so a failed keyboard stays listed. The
    // returned pointer stays valid across vector growth because the transport lives behind a
    // unique_ptr.
    m_records.push_back(Record{path, info, std::move(hid), entry});
    if (!tryOpen(m_records.back()))
        scheduleReopen();
    return opened;
}

bool OpenKeyboardRegistry::tryOpen(Record& record)
{
    MainHidInterFace* const hid = record.hid.get();
    // A return of 0 is success; only then does the transport's thread start, with the failure
    // streak reset.
    if (hid->hidOpenPath(keyboardIdentity::vendorId, keyboardIdentity::productId, record.path) == 0) {
        diag(QStringLiteral("------------------------- *** Open hid device successful *** --------------------------"));
        record.failedOpens = 0;
        hid->start(QThread::InheritPriority);
        return true;
    }
    diag(QStringLiteral("------------------------- *** Open hid device failed *** --------------------------"));
    ++record.failedOpens;
    // Example: the second failure in a row sets the next try 1000 ms from now with the default
    // delays.
    record.nextOpenMs = m_clock.elapsed() + reopenDelayMs(record.failedOpens);
    return false;
}

void OpenKeyboardRegistry::scheduleReopen()
{
    // Only records that failed and are still in the last enumeration count; the earliest
    // nextOpenMs among them sets the timer.
    const QStringList listed = enumeratedPaths();
    qint64 next = -1;
    for (const Record& record : m_records) {
        if (record.failedOpens > 0 && listed.contains(record.path) && (next < 0 || record.nextOpenMs < next))
            next = record.nextOpenMs;
    }
    if (next < 0) {
        m_reopenTimer->stop();
        return;
    }
    // A time already past starts the timer at 0 ms, so an overdue reopen runs on the next event
    // loop pass.
    m_reopenTimer->start(int(qMax<qint64>(0, next - m_clock.elapsed())));
}

void OpenKeyboardRegistry::reopenDue()
{
    const QStringList listed = enumeratedPaths();
    const qint64 now = m_clock.elapsed();
    for (Record& record : m_records) {
        // Records that are open, unlisted, or not yet due are skipped; several due records are all
        // tried in one pass.
        if (record.failedOpens == 0 || !listed.contains(record.path) || record.nextOpenMs > now)
            continue;
        diag(QStringLiteral("------------------------- Open hid device again, try %1: ").arg(record.failedOpens + 1)
             + record.path);
        // Its delivery flag was set when it was made current or not, open or not.
        tryOpen(record);
    }
    // Rescheduling afterwards covers both the new delays of records that failed again and records
    // not yet due.
    scheduleReopen();
}

MainHidInterFace* OpenKeyboardRegistry::stopTransport(const QString& path)
{
    MainHidInterFace* const hid = this->hid(path);
    if (hid) {
        // The record stays, and its transport stays reachable through hid(), until forget is
        // called.
        hid->hidApi_Close();
        hid->quit();
    }
    return hid;
}

QObject* OpenKeyboardRegistry::forget(const QString& path)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if (it->path != path)
            continue;
        QObject* const entry = it->entry;
        if (entry && entry == m_currentEntry)
            m_currentEntry = nullptr;
        // The transport moves to m_retired rather than being deleted; replies its thread already
        // queued can still reach the page.
        if (it->hid)
            m_retired.push_back(std::move(it->hid));
        m_records.erase(it);
        // The erased record may have held the earliest due time, so the timer is recomputed.
        scheduleReopen();
        if (m_records.empty()) {
            m_listBuilt = false;
            m_activated = false;
        }
        return entry;
    }
    return nullptr;
}

void OpenKeyboardRegistry::beginClosingAll()
{
    for (Record& record : m_records) {
        if (record.hid)
            record.hid->beginClose();
    }
}

void OpenKeyboardRegistry::stopAll()
{
    // The timer is stopped first so that no reopen starts a thread while the others are being
    // stopped.
    m_reopenTimer->stop();
    beginClosingAll();
    for (Record& record : m_records) {
        if (record.hid)
            record.hid->stopThreads();
    }
}

void OpenKeyboardRegistry::closeAll()
{
    stopAll();
    for (Record& record : m_records) {
        if (record.hid)
            record.hid->hidApi_Close();
        record.hid.reset();
    }
    m_records.clear();
    m_currentHid = nullptr;
    m_currentEntry = nullptr;
    // Clearing the vector destroys the retired transports along with the open ones.
    m_retired.clear();
}

QStringList OpenKeyboardRegistry::openPaths() const
{
    QStringList paths;
    for (const Record& record : m_records)
        paths.append(record.path);
    return paths;
}

QList<QObject*> OpenKeyboardRegistry::entries() const
{
    QList<QObject*> list;
    for (const Record& record : m_records)
        list.append(record.entry);
    return list;
}

const OpenKeyboardRegistry::Record* OpenKeyboardRegistry::find(const QString& path) const
{
    for (const Record& record : m_records) {
        if (record.path == path)
            return &record;
    }
    return nullptr;
}

MainHidInterFace* OpenKeyboardRegistry::hid(const QString& path) const
{
    const Record* record = find(path);
    return record ? record->hid.get() : nullptr;
}

QObject* OpenKeyboardRegistry::entry(const QString& path) const
{
    const Record* record = find(path);
    return record ? record->entry : nullptr;
}

bool OpenKeyboardRegistry::ownsOpenTransport(const MainHidInterFace* hid) const
{
    if (!hid)
        return false;
    for (const Record& record : m_records) {
        if (record.hid.get() == hid)
            return true;
    }
    return false;
}

QString OpenKeyboardRegistry::currentPath() const
{
    for (const Record& record : m_records) {
        // A null entry never matches, so with no current entry the result is an empty string.
        if (record.entry && record.entry == m_currentEntry)
            return record.path;
    }
    return {};
}

void OpenKeyboardRegistry::setCurrentTransport(const QString& path)
{
    // An unknown path makes the current transport null, and then every transport has its report
    // delivery turned off.
    m_currentHid = hid(path);
    for (const Record& record : m_records) {
        if (record.hid)
            record.hid->setEmitData(record.hid.get() == m_currentHid);
    }
    placeAnswerer();
}

void OpenKeyboardRegistry::adoptTransport(MainHidInterFace* hid)
{
    m_currentHid = hid;
    placeAnswerer();
}

void OpenKeyboardRegistry::setAnswerer(inputAnswerer* answerer)
{
    m_answerer = answerer;
    placeAnswerer();
}

void OpenKeyboardRegistry::placeAnswerer()
{
    for (const Record& record : m_records) {
        if (record.hid)
            record.hid->setAnswerer(record.hid.get() == m_currentHid ? m_answerer : nullptr);
    }
    // Retired transports always lose the answerer, even one that was current before it was
    // forgotten.
    for (const auto& retired : m_retired)
        retired->setAnswerer(nullptr);
}

bool OpenKeyboardRegistry::currentHidIsOpen() const
{
    return m_currentHid && m_currentHid->isOpen();
}
