#pragma once
// A periodic timer with its own thread: every period the thread calls the tick
// function. The period is kept by a timerfd, so ticks do not drift; when the
// thread falls behind, the missed periods are folded into one tick.

#include <functional>
#include <thread>

class PeriodicTimer
{
public:
    PeriodicTimer() = default;
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    // Starts ticking every `intervalMs` milliseconds (a running timer is
    // stopped first). Returns false, and runs nothing, when the interval is not
    // positive or the system refuses the timer.
    bool start(int intervalMs, std::function<void()> tick);

    // Stops the thread and joins it: once this returns, the tick function is
    // not running and is never called again. Must not be called from the tick.
    void stop();

    bool isRunning() const { return m_thread.joinable(); }

private:
    void loop();
    void closeDescriptors();

    std::thread m_thread;
    std::function<void()> m_tick;
    int m_timerFd = -1;
    int m_wakeFd = -1;
};
