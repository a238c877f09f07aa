// The recording logic of the macro page, kept apart from the widgets so it can
// be driven without them: it turns key and mouse-button events from the
// global hooks into macro events with marks and delays, pairs every release
// with the press of the same key or button, keeps a recording within the
// row limit without ever leaving a press without room for its release, and
// ends it with no press unpaired, so a saved macro never leaves a key or a
// mouse button held.
#pragma once

#include "storeRecords.h"

#include <QMap>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace macroRecording {

// Rows a macro may reach through recording.
constexpr int maxRows = 40;

// Milliseconds on a clock that never goes back, wrapping at 32 bits.
using TickClock = std::function<quint32()>;
quint32 monotonicTicks();

// 16 lower-case hexadecimal digits from a new random UUID.
QString createMark();

enum DelayMode { RecordDelay = 0, NoDelay = 1, DefaultDelay = 2 };

// How the delay stored with the next event is chosen; read anew per event.
struct DelaySetting {
    DelayMode mode = RecordDelay;
    int defaultDelay = 0;
};

// One recorded event with the delay it was stored with.
struct RecordedEvent {
    macroEventInfo info;
    int delay = 0;
};

// Mouse message numbers of the three buttons and their fixed names.
struct MouseButtonInfo {
    int downMessage;
    int upMessage;
    const char* downName;
    const char* upName;
};
// The button a message belongs to (nullptr for moves, wheel, extra buttons).
const MouseButtonInfo* mouseButtonOf(int message);
const MouseButtonInfo& leftButton();
const MouseButtonInfo& centerButton();
const MouseButtonInfo& rightButton();

// Fills a record from texts, each cut to its field on a UTF-8 boundary.
macroEventInfo makeEvent(const QString& mark, const QString& delay, const QString& type, const QString& keyCode,
                         const QString& codeName, const QString& operateExplain);

class Recorder
{
public:
    explicit Recorder(TickClock clock = monotonicTicks);

    void setClock(TickClock clock) { m_clock = std::move(clock); }

    // A new recording into a macro that already shows `rowsShown` rows:
    // no earlier press is waiting for its release any more.
    void start(int rowsShown);

    // A key went down or up (by virtual-key code); usage and caption name it
    // in the macro. Empty when nothing is recorded (a release without a
    // recorded press, or no room for a press and its release).
    std::optional<RecordedEvent> key(int virtualKey, bool down, int usage, const QString& caption,
                                     const DelaySetting& delay);
    // A mouse message; only the three buttons' presses and releases count.
    std::optional<RecordedEvent> mouse(int message, const DelaySetting& delay);

    // Ends the recording whose events, in the order recorded, are *events:
    // the first `kept` of them are kept, and what follows was spent on ending
    // the recording (the clicks on Stop, on the tray's icon and its menu) and
    // goes. Of the presses kept, each left without its release is closed: a
    // key was held through the recording, its release is added after the
    // events, latest press first; a mouse button's press is the click that
    // ended the recording (on another macro, another page) and goes.
    void finish(QList<macroEventInfo>* events, int kept, const DelaySetting& delay);

    int rows() const { return m_rows; }

private:
    // A press still waiting for its release.
    struct Held {
        QString mark;
        QString type;
        int keyCode = 0;
        QString codeName;
        int order = 0;        // presses in the order they were recorded
    };

    std::optional<RecordedEvent> press(const QString& markKey, const QString& type, int keyCode,
                                       const QString& codeName, const DelaySetting& delay);
    std::optional<RecordedEvent> release(const QString& markKey, const QString& type, int keyCode,
                                         const QString& codeName, const DelaySetting& delay);
    RecordedEvent make(const QString& mark, const QString& type, int keyCode, const QString& codeName,
                       const char* explain, const DelaySetting& delay);

    TickClock m_clock;
    // Presses still waiting for their release, by "k<virtual key>" or "m<button>".
    QMap<QString, Held> m_held;
    int m_pressOrder = 0;
    int m_rows = 0;
    quint32 m_lastTick = 0;
    bool m_haveTick = false;
    int m_lastDelay = 0;
};

} // namespace macroRecording
