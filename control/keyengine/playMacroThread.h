#pragma once
// Runs one macro play on a thread of its own. The macro player starts
// one for every play and keeps it until it has finished, so a stopped play
// that is still finishing its last step never holds up the next one.
//
// A standard thread, not a QThread: it is joined with a join that
// ThreadSanitizer sees, so what the play did is ordered before its record and
// this object go. A QThread's wait is made inside Qt, out of its sight.

#include "macroPlayer.h"

#include <atomic>
#include <memory>
#include <thread>

class playMacroThread
{
public:
    playMacroThread(macroPlayer* owner, std::shared_ptr<macroPlay> play);
    // The owner stops the play first; this only joins the thread.
    ~playMacroThread();
    playMacroThread(const playMacroThread&) = delete;
    playMacroThread& operator=(const playMacroThread&) = delete;

    void start();
    // The play's passes are over (its thread may still be ending).
    bool isFinished() const { return m_finished; }

private:
    void run();

    macroPlayer* m_owner = nullptr;
    std::shared_ptr<macroPlay> m_play;
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
};
