#pragma once
// Loading the current keyboard without nesting event loops: the serial-number
// wait of the first load, the profile switches of a load and the light-mode
// inquiry are states that a timer and the keyboard's replies move on, and what
// follows each wait runs as a continuation once the wait is over. The device
// page does the work of each step; this object decides when each step runs,
// and whether it still may (a keyboard made current or unplugged meanwhile
// drops what was left of the load before it).
//
// The waits, in the order they happen:
// - serial wait: the first load of the run waits serialWaitMs before it reads
//   the keyboard's serial number, so the keyboards' serial-number replies are
//   in by then; every later load reads it at once;
// - light-mode inquiry: the current keyboard is asked for its light modes and
//   given lightInquiryWaitMs to answer, then asked again, at most
//   lightInquiryAttempts times; it ends when the answer comes, or when that
//   keyboard is no longer the current open one.
//
// GUI thread only.

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LightingCommands;
class MainHidInterFace;
class OpenKeyboardRegistry;

// The loader's timers: one-shot timers of the event loop in the program, a
// clock moved by hand in tests.
class LoaderClock
{
public:
    class Timer
    {
    public:
        virtual ~Timer() = default;
        // Calls `due` once, `ms` from now; restarting forgets the earlier call.
        virtual void start(int ms, std::function<void()> due) = 0;
        virtual void stop() = 0;
        virtual bool isActive() const = 0;
    };
    virtual ~LoaderClock() = default;
    virtual std::unique_ptr<Timer> createTimer() = 0;

    // Timers of the calling thread's event loop.
    static std::unique_ptr<LoaderClock> eventLoop();
};

class KeyboardLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int serialWaitMs = 1500;
    static constexpr int lightInquiryWaitMs = 1200;
    // A keyboard that answers none of these is taken not to answer at all.
    static constexpr int lightInquiryAttempts = 3;

    enum class State {
        Idle,                // no load in progress
        WaitingForSerial,    // the first load waits for the serial-number replies
        Loading,             // the page applies the keyboard's folder, settings and profile
        Switching,           // a profile switch is under way
        InquiringLightModes  // the keyboard is asked for its light modes
    };

    using Step = std::function<void()>;
    // A profile switch: it calls `finished` once it is over, maybe later,
    // after a wait of its own.
    using SwitchRun = std::function<void(int profileIndex, Step finished)>;

    KeyboardLoader(OpenKeyboardRegistry& keyboards, LightingCommands& lighting,
                   std::unique_ptr<LoaderClock> clock = LoaderClock::eventLoop());
    ~KeyboardLoader() override;

    // What is under way now, the innermost first: an inquiry inside a
    // switch inside a load is InquiringLightModes.
    State state() const;

    // --- Loading the current keyboard ----------------------------------------
    // Starts loading the keyboard whose transport is `hid` (null: the current
    // keyboard has none), in place of any load not over yet: nothing more of
    // that one runs, a profile switch it left waiting to start is dropped and
    // a light-mode inquiry of a keyboard no longer current ends. `body` runs
    // when the serial number may be read: after the serial wait on the first
    // load of the run, at once on every later one (a load started while that
    // wait still runs as well; the wait then has nothing left to load).
    // The body, or what it leaves to run later, ends the load by finishLoad().
    void load(MainHidInterFace* hid, Step body);
    // The load in progress is over; loaded() follows.
    void finishLoad();
    bool isLoading() const { return m_loading; }
    // Names the load in progress, so a continuation can tell whether the load
    // it belongs to is still the one under way.
    quint64 loadTicket() const { return m_ticket; }
    bool isCurrentLoad(quint64 ticket) const { return m_loading && ticket == m_ticket; }
    // The keyboard of that transport was closed: a load of it has nothing
    // left to do.
    void keyboardClosed(MainHidInterFace* hid);
    // A serial-number reply has loaded its keyboard: nothing is left to wait for.
    void markSerialWaitDone();
    bool serialWaitDone() const { return m_serialWaitDone; }
    bool isWaitingForSerial() const;

    // --- Profile switches ------------------------------------------------------
    // Runs the switch to `profileIndex` now, unless one is under way: it then
    // runs after that one (after its waits too), and of several such requests
    // the last one wins.
    void switchProfile(int profileIndex, SwitchRun run);
    // Runs `then` once no switch is under way or waiting to start; at once
    // when none is.
    void afterSwitches(Step then);
    bool isSwitching() const { return m_switching; }
    // The profile of the switch waiting for the one under way, if any: the
    // one that runs next.
    std::optional<int> waitingSwitch() const { return m_pendingSwitch; }

    // --- The light-mode inquiry ----------------------------------------------------
    // Asks the current keyboard for its light modes, and again after each
    // wait without an answer; nothing when an inquiry is under way already.
    void inquireLightModes();
    // The keyboard's answer (both light-mode lists) has come.
    void lightModesAnswered();
    // Runs `then` when the inquiry under way is over, with whether the answer
    // came; at once, answered false, when none is under way.
    void afterInquiry(std::function<void(bool answered)> then);
    bool isInquiring() const { return m_inquiring; }
    // Ends the inquiry when the keyboard it asks is no longer the current
    // open one (a switch of keyboard, an unplug, a transport that failed).
    void checkInquiry();

signals:
    // The load in progress is over: the keyboard is loaded, or was unplugged
    // before it could be.
    void loaded();

private:
    void serialWaitOver();
    void dropLoad();
    void startSwitch(int profileIndex, const SwitchRun& run);
    void switchFinished(quint64 switchId);
    void sendInquiry();
    void inquiryWaitOver();
    void endInquiry(bool answered);
    bool stillAsked() const;

    OpenKeyboardRegistry& m_keyboards;
    LightingCommands& m_lighting;
    std::unique_ptr<LoaderClock> m_clock;

    // Load.
    bool m_loading = false;
    quint64 m_ticket = 0;
    MainHidInterFace* m_loadingHid = nullptr;
    std::unique_ptr<LoaderClock::Timer> m_serialTimer;
    bool m_serialWaitDone = false;
    Step m_afterSerialWait;      // the body of the load that waits

    // Switches.
    bool m_switching = false;
    quint64 m_switchId = 0;
    std::optional<int> m_pendingSwitch;
    SwitchRun m_pendingRun;
    std::vector<Step> m_afterSwitches;

    // Inquiry.
    bool m_inquiring = false;
    int m_inquiryAttempts = 0;
    MainHidInterFace* m_askedHid = nullptr;
    std::unique_ptr<LoaderClock::Timer> m_inquiryTimer;
    std::vector<std::function<void(bool)>> m_afterInquiry;
};
