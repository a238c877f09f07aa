// How a macro plays; see macroPlayer.h.

#include "macroPlayer.h"

#include "playMacroThread.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Macro events: a delay of this or less waits the floor instead.
constexpr int kMacroDelayFloorFrom = 5;
constexpr int kMacroDelayFloorMs = 10;

// Mouse events of a macro by their message number: the button bit a press
// ("down") sets or a release clears.
struct MouseMessage {
    int message;
    bool down;
    unsigned char button;
};
constexpr MouseMessage kMouseMessages[] = {
    {513, true, 0x01}, {516, true, 0x02}, {519, true, 0x04},
    {514, false, 0x01}, {517, false, 0x02}, {520, false, 0x04},
};

bool isDown(const macroEventInfo& event)
{
    return std::strcmp(event.operateExplain, "down") == 0;
}

} // namespace

macroPlayer::macroPlayer(outputReports& output)
    : m_output(output)
{
}

macroPlayer::~macroPlayer()
{
    stop();
    {
        std::lock_guard<std::mutex> lock(m_sleepMutex);
        m_shutdown = true;
    }
    m_sleepWake.notify_all();
    // Every play is stopped and woken: each ends at its next step.
    m_threads.clear();
}

bool macroPlayer::running() const
{
    return m_play && !m_play->stopped && !m_play->ended;
}

bool macroPlayer::runningBeyondOnce() const
{
    return running() && m_play->mode != Once;
}

void macroPlayer::keyEvent(int slot, int mode, int repeatNum, int macroIndex, int pressed)
{
    const bool playing = running();
    const bool continuousPlay = playing && (m_play->mode == Toggle || m_play->mode == Hold);
    if ((mode == Once || mode == Count) && playing && !continuousPlay) {
        // A once play runs to its end and keys of once and count plays do
        // nothing meanwhile; but a count play, which may run for hours,
        // stops at its own key's next press as a toggle play does.
        if (pressed && m_play->mode == Count && slot >= 0 && m_play->keySlot == slot)
            stop();
        return;
    }
    if (pressed) {
        switch (mode) {
        case Once:
        case Count:
            if (continuousPlay) {
                stop();
                return;
            }
            start(slot, mode, repeatNum, macroIndex);
            return;
        case Toggle:
            if (playing) {
                stop();
                return;
            }
            start(slot, mode, repeatNum, macroIndex);
            return;
        case Hold:
            if (playing)
                stop();
            start(slot, mode, repeatNum, macroIndex);
            return;
        default:
            return;
        }
    }
    // The release of a hold key ends whatever play runs, also a toggle play
    // started while it was down.
    if (mode == Hold)
        stop();
}

void macroPlayer::stopHoldOf(int slot)
{
    if (running() && m_play->keySlot == slot)
        stop();
}

void macroPlayer::stop()
{
    const std::shared_ptr<macroPlay> play = std::move(m_play);
    m_play.reset();
    if (!play)
        return;
    {
        // Under the sleep's lock, so a play between its check and its wait
        // cannot miss the wake.
        std::lock_guard<std::mutex> lock(m_sleepMutex);
        play->stopped = true;
    }
    m_sleepWake.notify_all();

    // The play changes the output no more (it tests `stopped` under the same
    // lock before every change), so what it holds is let go here, without
    // waiting for its thread. Keys the user still holds stay pressed: the
    // key state's owner notes them before any function changes the reports.
    const outputReports::released changed = m_output.releasePlay(play->held);
    if (changed.keys)
        m_output.sendKeyReport(play->sink);
    if (changed.buttons)
        m_output.sendMouseReport(play->sink);
}

void macroPlayer::start(int slot, int mode, int repeatNum, int macroIndex)
{
    // Threads of plays that are over go; a stopped one may still be finishing
    // its last step and is left to it.
    m_threads.erase(std::remove_if(m_threads.begin(), m_threads.end(),
                                   [](const std::unique_ptr<playMacroThread>& t) { return t->isFinished(); }),
                    m_threads.end());

    auto play = std::make_shared<macroPlay>();
    play->mode = mode;
    play->count = repeatNum;
    play->keySlot = slot;
    if (m_source)
        play->macro = m_source->boundMacro(macroIndex);
    play->sink = m_output.current();
    m_play = play;
    m_threads.push_back(std::make_unique<playMacroThread>(this, play));
    m_threads.back()->start();
}

void macroPlayer::run(macroPlay& play)
{
    switch (play.mode) {
    case Once:
    case Count: {
        const int passes = play.mode == Once ? 1 : play.count;
        for (int pass = 0; pass < passes && !stopped(play); ++pass) {
            if (!playPass(play))
                break;
        }
        break;
    }
    case Toggle:
    case Hold:
        while (!stopped(play) && playPass(play)) {
        }
        break;
    default:
        break;
    }
    // A play that ends its passes leaves what its last events left held; one
    // that was stopped has been released by whoever stopped it.
    play.ended = true;
}

bool macroPlayer::playPass(macroPlay& play)
{
    const QList<macroEventInfo> events = play.macro ? play.macro->events() : QList<macroEventInfo>();
    // A missing copy is an empty pass; it waits the floor so that a toggle or
    // hold play of it does not spin on the profile file.
    if (events.isEmpty())
        return sleep(kMacroDelayFloorMs, play);

    for (const macroEventInfo& event : events) {
        if (stopped(play))
            return false;
        const int delay = xmlReadNumber(event.delay);
        if (!sleep(delay > kMacroDelayFloorFrom ? delay : kMacroDelayFloorMs, play))
            return false;
        if (std::strstr(event.type, "key")) {
            if (!playKeyEvent(play, event))
                return false;
        } else if (std::strstr(event.type, "mouse")) {
            if (!playMouseEvent(play, event))
                return false;
        }
    }
    return true;
}

bool macroPlayer::playKeyEvent(macroPlay& play, const macroEventInfo& event)
{
    if (!m_output.playKey(play.held, play.stopped, xmlReadNumber(event.keyCode), isDown(event)))
        return false;
    m_output.sendKeyReport(play.sink);
    return true;
}

bool macroPlayer::playMouseEvent(macroPlay& play, const macroEventInfo& event)
{
    const int message = xmlReadNumber(event.keyCode);
    const bool down = isDown(event);
    unsigned char button = 0;
    for (const MouseMessage& m : kMouseMessages) {
        if (m.message == message && m.down == down)
            button = m.button;
    }
    if (!m_output.playMouse(play.held, play.stopped, button, down))
        return false;
    m_output.sendMouseReport(play.sink);
    return true;
}

bool macroPlayer::sleep(int ms, const macroPlay& play)
{
    std::unique_lock<std::mutex> lock(m_sleepMutex);
    return !m_sleepWake.wait_for(lock, std::chrono::milliseconds(ms), [this, &play] { return stopped(play); });
}
