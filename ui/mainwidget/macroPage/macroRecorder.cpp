// Recording of macro events from the global hooks: marks, pairing, delays and
// the row limit. See macroRecorder.h.

#include "macroRecorder.h"

#include <QUuid>

#include <algorithm>
#include <ctime>

namespace macroRecording {

namespace {

const MouseButtonInfo kLeft{513, 514, "Left Click Down", "Left Click Up"};
const MouseButtonInfo kRight{516, 517, "Right Click Down", "Right Click Up"};
const MouseButtonInfo kCenter{519, 520, "Center Click Down", "Center Click Up"};

} // namespace

// Milliseconds of the monotonic clock cut to 32 bits; make takes differences as unsigned, so a
// wrap still gives the right gap: last 4294967290, now 5 gives 11.
quint32 monotonicTicks()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return quint32(quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u);
}

QString createMark()
{
    // The first 16 of the 32 hex digits of a random UUID; a press and its release share one mark.
    return QUuid::createUuid().toString(QUuid::Id128).left(16);
}

const MouseButtonInfo& leftButton() { return kLeft; }
const MouseButtonInfo& centerButton() { return kCenter; }
const MouseButtonInfo& rightButton() { return kRight; }

// Either message of a button maps to that button; any other message gives nullptr, which mouse()
// drops.
const MouseButtonInfo* mouseButtonOf(int message)
{
    for (const MouseButtonInfo* b : {&kLeft, &kRight, &kCenter}) {
        if (message == b->downMessage || message == b->upMessage)
            return b;
    }
    return nullptr;
}

macroEventInfo makeEvent(const QString& mark, const QString& delay, const QString& type, const QString& keyCode,
                         const QString& codeName, const QString& operateExplain)
{
    macroEventInfo e;
    copyRecordText(e.mark, mark.toUtf8());
    copyRecordText(e.delay, delay.toUtf8());
    copyRecordText(e.type, type.toUtf8());
    copyRecordText(e.keyCode, keyCode.toUtf8());
    copyRecordText(e.codeName, codeName.toUtf8());
    copyRecordText(e.operateExplain, operateExplain.toUtf8());
    return e;
}

Recorder::Recorder(TickClock clock)
    : m_clock(std::move(clock))
{
}

// rowsShown counts the rows already in the macro, so the limit covers old and new events together.
// With no earlier tick, the first event's recorded delay is 0.
void Recorder::start(int rowsShown)
{
    m_held.clear();
    m_pressOrder = 0;
    m_rows = rowsShown;
    m_haveTick = false;
    m_lastTick = 0;
    m_lastDelay = 0;
}

std::optional<RecordedEvent> Recorder::key(int virtualKey, bool down, int usage, const QString& caption,
                                           const DelaySetting& delay)
{
    // The key ties a release to its press; the prefix keeps key and mouse codes apart.
    const QString markKey = QStringLiteral("k") + QString::number(virtualKey);
    if (down)
        return press(markKey, QStringLiteral("key"), usage, caption, delay);
    return release(markKey, QStringLiteral("key"), usage, caption, delay);
}

std::optional<RecordedEvent> Recorder::mouse(int message, const DelaySetting& delay)
{
    const MouseButtonInfo* button = mouseButtonOf(message);
    if (!button)
        return std::nullopt;
    // Both messages use the down message in the key, so a release finds the press held under it.
    const QString markKey = QStringLiteral("m") + QString::number(button->downMessage);
    if (message == button->downMessage)
        return press(markKey, QStringLiteral("mouse"), message, QString::fromLatin1(button->downName), delay);
    return release(markKey, QStringLiteral("mouse"), message, QString::fromLatin1(button->upName), delay);
}

std::optional<RecordedEvent> Recorder::press(const QString& markKey, const QString& type, int keyCode,
                                             const QString& codeName, const DelaySetting& delay)
{
    // A key already down is being repeated: a second press would be left
    // without a release of its own.
    if (m_held.contains(markKey))
        return std::nullopt;
    // A press needs a row for itself and one for its release, beside the
    // rows already promised to the presses still held.
    if (m_rows + m_held.size() + 2 > maxRows)
        return std::nullopt;
    const QString mark = createMark();
    m_held.insert(markKey, Held{mark, type, keyCode, codeName, m_pressOrder++});
    return make(mark, type, keyCode, codeName, "down", delay);
}

std::optional<RecordedEvent> Recorder::release(const QString& markKey, const QString& type, int keyCode,
                                               const QString& codeName, const DelaySetting& delay)
{
    // A release with no held press, such as one for a key down before recording began, is dropped.
    const auto it = m_held.find(markKey);
    if (it == m_held.end())
        return std::nullopt;
    const QString mark = it->mark;
    m_held.erase(it);
    return make(mark, type, keyCode, codeName, "up", delay);
}

// kept is clamped to 0..size and m_rows falls by each event dropped: 8 events with kept 6 lowers
// it by 2.
void Recorder::finish(QList<macroEventInfo>* events, int kept, const DelaySetting& delay)
{
    m_held.clear();
    kept = qBound(0, kept, events->size());
    m_rows -= events->size() - kept;
    events->erase(events->begin() + kept, events->end());

    // The presses still waiting for their release, by mark, in the order pressed.
    QList<QByteArray> open;
    // A down opens its mark and any other explain closes it, so open ends with the unreleased
    // presses in press order.
    for (const macroEventInfo& e : qAsConst(*events)) {
        const QByteArray mark = recordText(e.mark);
        if (recordText(e.operateExplain) == QByteArrayLiteral("down"))
            open.append(mark);
        else
            open.removeOne(mark);
    }
    // Walking backward appends releases last-pressed-first; find_if meets the press, the only
    // event left with that mark.
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        const auto press = std::find_if(events->begin(), events->end(),
                                        [&it](const macroEventInfo& e) { return recordText(e.mark) == *it; });
        // Copied because appending may reallocate the list and leave press invalid.
        const macroEventInfo e = *press;
        if (recordText(e.type) == QByteArrayLiteral("key")) {
            events->append(make(QString::fromUtf8(*it), QStringLiteral("key"),
                                QString::fromUtf8(recordText(e.keyCode)).toInt(),
                                QString::fromUtf8(recordText(e.codeName)), "up", delay)
                               .info);
        } else {
            // A mouse press is removed, not closed, and gives back its row.
            events->erase(press);
            --m_rows;
        }
    }
}

RecordedEvent Recorder::make(const QString& mark, const QString& type, int keyCode, const QString& codeName,
                             const char* explain, const DelaySetting& delay)
{
    // Every event, appended releases included, moves the tick and so sets the gap to the next one.
    const quint32 now = m_clock();
    if (m_haveTick)
        m_lastDelay = int(quint32(now - m_lastTick));
    m_lastTick = now;
    m_haveTick = true;

    // NoDelay stores 0, DefaultDelay its fixed value, and other modes the recorded gap.
    int stored = m_lastDelay;
    if (delay.mode == NoDelay)
        stored = 0;
    else if (delay.mode == DefaultDelay)
        stored = delay.defaultDelay;
    // A long pause while recording is kept as the longest wait the player takes.
    stored = qBound(0, stored, macroLimits::maxDelayMs);

    RecordedEvent ev;
    ev.delay = stored;
    ev.info = makeEvent(mark, QString::number(stored), type, QString::number(keyCode), codeName,
                        QString::fromLatin1(explain));
    // Each event made counts toward the limit press() checks.
    ++m_rows;
    return ev;
}

} // namespace macroRecording
