// The states of loading the current keyboard (see the header).

#include "keyboardLoader.h"

#include "diagnostics.h"
#include "lightingCommands.h"
#include "openKeyboardRegistry.h"

#include <QTimer>

namespace {

constexpr auto& diag = diagnostics::debug;

class EventLoopTimer : public LoaderClock::Timer
{
public:
    EventLoopTimer()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Taken out first: the call may start the timer again.
            std::function<void()> due = std::move(m_due);
            m_due = nullptr;
            if (due)
                due();
        });
    }
    // Restarting replaces the pending call, so only the latest `due` runs.
    void start(int ms, std::function<void()> due) override
    {
        m_due = std::move(due);
        m_timer.start(ms);
    }
    void stop() override
    {
        m_timer.stop();
        // The callback is dropped too, so a stopped timer holds nothing it captured.
        m_due = nullptr;
    }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_due;
};

class EventLoopClock : public LoaderClock
{
public:
    std::unique_ptr<Timer> createTimer() override { return std::make_unique<EventLoopTimer>(); }
};

} // namespace

std::unique_ptr<LoaderClock> LoaderClock::eventLoop()
{
    return std::make_unique<EventLoopClock>();
}

KeyboardLoader::KeyboardLoader(OpenKeyboardRegistry& keyboards, LightingCommands& lighting,
                               std::unique_ptr<LoaderClock> clock)
    : m_keyboards(keyboards)
    , m_lighting(lighting)
    , m_clock(std::move(clock))
    , m_serialTimer(m_clock->createTimer())
    , m_inquiryTimer(m_clock->createTimer())
{
}

KeyboardLoader::~KeyboardLoader()
{
    // Nothing may call back into an owner that is going away.
    m_serialTimer->stop();
    m_inquiryTimer->stop();
}

// States are checked innermost first. Example: a load that is switching reads Switching, and one
// inquiring within that switch reads InquiringLightModes.
KeyboardLoader::State KeyboardLoader::state() const
{
    if (m_inquiring)
        return State::InquiringLightModes;
    if (m_switching)
        return State::Switching;
    if (isWaitingForSerial())
        return State::WaitingForSerial;
    return m_loading ? State::Loading : State::Idle;
}

// --- Loading ------------------------------------------------------------------

void KeyboardLoader::load(MainHidInterFace* hid, Step body)
{
    // Every load raises the ticket, so continuations holding an older ticket fail isCurrentLoad.
    ++m_ticket;
    m_loading = true;
    m_loadingHid = hid;
    m_afterSerialWait = nullptr;
    // A switch that had not started yet was asked for the keyboard before.
    m_pendingSwitch.reset();
    m_pendingRun = nullptr;
    // A new load makes the keyboard's light modes unknown again: an answer to
    // an earlier inquiry is not taken any more.
    if (m_inquiring)
        endInquiry(false);
    // The wait starts at most once. A second load while the timer runs skips the wait and runs its
    // body at once. The timer then finds nothing, because the earlier body was cleared above.
    if (!m_serialWaitDone && !m_serialTimer->isActive()) {
        m_afterSerialWait = std::move(body);
        m_serialTimer->start(serialWaitMs, [this] { serialWaitOver(); });
        return;
    }
    body();
}

void KeyboardLoader::serialWaitOver()
{
    // The wait is marked done before the body runs, so a load the body starts does not wait again.
    m_serialWaitDone = true;
    Step body = std::move(m_afterSerialWait);
    m_afterSerialWait = nullptr;
    if (body)
        body();
}

void KeyboardLoader::markSerialWaitDone()
{
    // The timer is stopped first, so serialWaitOver cannot run a second time. A body still waiting
    // runs now.
    m_serialTimer->stop();
    serialWaitOver();
}

bool KeyboardLoader::isWaitingForSerial() const
{
    // True only while a load's body is held for the serial timer.
    return m_loading && m_afterSerialWait;
}

void KeyboardLoader::finishLoad()
{
    // A second call, or a call after the load was dropped, emits nothing more.
    if (!m_loading)
        return;
    m_loading = false;
    m_loadingHid = nullptr;
    emit loaded();
}

void KeyboardLoader::dropLoad()
{
    // The ticket is raised so that continuations of the dropped load see it is no longer current.
    // finishLoad still emits loaded().
    ++m_ticket;
    m_afterSerialWait = nullptr;
    m_pendingSwitch.reset();
    m_pendingRun = nullptr;
    finishLoad();
}

void KeyboardLoader::keyboardClosed(MainHidInterFace* hid)
{
    // Only a load of the closed transport is dropped, and null never matches. Every close still
    // rechecks the inquiry.
    if (m_loading && hid && hid == m_loadingHid)
        dropLoad();
    checkInquiry();
}

// --- Profile switches -----------------------------------------------------------

void KeyboardLoader::switchProfile(int profileIndex, SwitchRun run)
{
    // While a switch runs, a request only records its index and run. Example: asking for 2 and
    // then 3 during a switch runs only 3 next.
    if (m_switching) {
        m_pendingSwitch = profileIndex;
        m_pendingRun = std::move(run);
        return;
    }
    m_switching = true;
    startSwitch(profileIndex, run);
}

void KeyboardLoader::startSwitch(int profileIndex, const SwitchRun& run)
{
    // Each start gets a new id, and its finished callback carries that id. switchFinished ignores
    // a call whose id is stale or whose switch is already over.
    const quint64 id = ++m_switchId;
    run(profileIndex, [this, id] { switchFinished(id); });
}

void KeyboardLoader::switchFinished(quint64 switchId)
{
    // A switch says it is over once; anything later is not this switch's.
    if (!m_switching || switchId != m_switchId)
        return;
    if (m_pendingSwitch) {
        const int next = *m_pendingSwitch;
        const SwitchRun run = std::move(m_pendingRun);
        m_pendingSwitch.reset();
        m_pendingRun = nullptr;
        // The waiting switch starts while m_switching stays true, so the afterSwitches steps keep
        // waiting.
        startSwitch(next, run);
        return;
    }
    m_switching = false;
    // Steps run in order, and the loop stops if one starts a new switch. The rest stay queued
    // until that switch finishes.
    while (!m_afterSwitches.empty() && !m_switching) {
        const Step then = std::move(m_afterSwitches.front());
        m_afterSwitches.erase(m_afterSwitches.begin());
        then();
    }
}

void KeyboardLoader::afterSwitches(Step then)
{
    if (m_switching)
        m_afterSwitches.push_back(std::move(then));
    else
        then();
}

// --- The light-mode inquiry ----------------------------------------------------------

bool KeyboardLoader::stillAsked() const
{
    // The inquiry stays valid only while the keyboard it asked is still current and open.
    return m_keyboards.currentHid() == m_askedHid && m_keyboards.currentHidIsOpen();
}

void KeyboardLoader::inquireLightModes()
{
    if (m_inquiring)
        return;
    m_inquiring = true;
    m_inquiryAttempts = 0;
    m_askedHid = m_keyboards.currentHid();
    // When the current keyboard is not open, the inquiry ends at once, and every waiting step gets
    // answered false.
    if (!stillAsked()) {
        endInquiry(false);
        return;
    }
    sendInquiry();
}

void KeyboardLoader::sendInquiry()
{
    ++m_inquiryAttempts;
    // A send that failed still counts as an attempt and still waits out the timer.
    if (!m_lighting.inquireLightModes())
        diag(QStringLiteral("---------- *** Inquire [Light Mode] Failed *** ----------"));
    else
        diag(QStringLiteral("---------- *** Inquire [Light Mode] Successful *** ---------- "));
    m_inquiryTimer->start(lightInquiryWaitMs, [this] { inquiryWaitOver(); });
}

void KeyboardLoader::inquiryWaitOver()
{
    if (!stillAsked()) {
        endInquiry(false);
        return;
    }
    diag(QStringLiteral("---------- *** ----------------------------------------------- Inquire [Light Mode] "
                        "--- goto loop *** ---------- "));
    diagnostics::log(
        QStringLiteral("--------------------------------------- ***  000-00 *** Inquire [Light Mode] --- goto loop"));
    // With 3 attempts the inquiry sends three times and gives up when the third wait ends, about
    // 3600 ms after it began.
    if (m_inquiryAttempts >= lightInquiryAttempts) {
        endInquiry(false);
        return;
    }
    sendInquiry();
}

void KeyboardLoader::lightModesAnswered()
{
    // An answer that comes when no inquiry is under way is ignored.
    if (!m_inquiring)
        return;
    diag(QStringLiteral("---------- *** ----------------------------------------------- Inquire "
                        "[Light Mode] --- m_isLightInfoLoading == true *** ---------- "));
    endInquiry(true);
}

void KeyboardLoader::checkInquiry()
{
    if (m_inquiring && !stillAsked())
        endInquiry(false);
}

void KeyboardLoader::afterInquiry(std::function<void(bool)> then)
{
    if (m_inquiring)
        m_afterInquiry.push_back(std::move(then));
    else
        then(false);
}

void KeyboardLoader::endInquiry(bool answered)
{
    // State is cleared before the waiting steps run, so a step may start a new inquiry.
    m_inquiring = false;
    m_inquiryTimer->stop();
    m_askedHid = nullptr;
    std::vector<std::function<void(bool)>> waiting;
    // The list is swapped out first, so a step that calls afterInquiry adds to a fresh list rather
    // than the one being run.
    waiting.swap(m_afterInquiry);
    for (const auto& then : waiting)
        then(answered);
}
