#pragma once
// How a macro plays: which key event starts, stops or leaves a play (once,
// count, toggle and hold), the play's passes on a thread of its own, and
// what a stopped play lets go of.
//
// Plays are started and stopped on the GUI thread only. A play reads the
// copy of the macro bound into the profile current when it started (the
// profile source names it at the start, so the play never reads what the GUI
// thread changes) at every pass, on its own thread, and changes the output
// reports under their lock.
// The GUI thread never waits for a play: it stops one by setting `stopped`
// under the sleep's lock, which wakes its sleep, and lets go of what the
// play holds itself.

#include "keyProfileSource.h"
#include "outputReports.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class playMacroThread;

// One play of a macro: what it plays, where, and what it holds pressed.
struct macroPlay {
    int mode = 0;
    int count = 0;
    // Named when the play starts; null (every pass empty) without a source.
    std::shared_ptr<const playedMacro> macro;
    const keyReportSink* sink = nullptr;   // the keyboard it plays on
    int keySlot = -1;                      // the key that started it
    std::atomic<bool> stopped{false};
    std::atomic<bool> ended{false};        // its passes are done
    // Under the output's lock; once `stopped` is set the play changes the
    // output no more.
    playOutput held;
};

class macroPlayer
{
public:
    enum Mode { Once = 1, Count = 2, Toggle = 3, Hold = 4 };

    // Outlives the player.
    explicit macroPlayer(outputReports& output);
    // Stops the running play and waits for every play's thread.
    ~macroPlayer();
    macroPlayer(const macroPlayer&) = delete;
    macroPlayer& operator=(const macroPlayer&) = delete;

    // Where a play finds the macro it plays (null: none, every pass empty);
    // it outlives the player. GUI thread.
    void setProfileSource(const keyProfileSource* source) { m_source = source; }

    // One event of a macro key in `slot` (-1: none): starts, stops or leaves
    // the play by the rules of the modes.
    void keyEvent(int slot, int mode, int repeatNum, int macroIndex, int pressed);
    // A play has been started and has neither been stopped nor ended.
    bool running() const;
    // The running play is a count, toggle or hold play (a key's of the
    // present table); a once play runs to its end.
    bool runningBeyondOnce() const;
    // Ends the current play, of any mode, at once: wakes its sleep and lets
    // go what it holds, keeping what held keys press. Never waits for its thread.
    void stop();
    // Stops the hold play the key in `slot` started, if it runs.
    void stopHoldOf(int slot);

    // The passes of one play; runs on the play's thread.
    void run(macroPlay& play);

private:
    void start(int slot, int mode, int repeatNum, int macroIndex);
    bool stopped(const macroPlay& play) const { return m_shutdown || play.stopped; }
    // One pass; false when the play was stopped in its middle.
    bool playPass(macroPlay& play);
    // False when the play was stopped before the event could be played.
    bool playKeyEvent(macroPlay& play, const macroEventInfo& event);
    bool playMouseEvent(macroPlay& play, const macroEventInfo& event);
    // False when the play is stopped, or the player shuts down, during the sleep.
    bool sleep(int ms, const macroPlay& play);

    outputReports& m_output;
    const keyProfileSource* m_source = nullptr;
    // The current play (GUI thread); null or ended or stopped when none runs.
    std::shared_ptr<macroPlay> m_play;
    // Threads of plays, the current one and those still finishing.
    std::vector<std::unique_ptr<playMacroThread>> m_threads;
    std::mutex m_sleepMutex;
    std::condition_variable m_sleepWake;
    std::atomic<bool> m_shutdown{false};   // set under m_sleepMutex
};
