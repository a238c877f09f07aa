/*
 * Runs a tick callback on its own thread at a fixed period. start() makes a monotonic timerfd that
 * fires every period and an eventfd used only to wake the thread, then launches loop(), which
 * polls both. stop() writes to the eventfd, joins the thread and only then closes both
 * descriptors, so the thread never polls a closed descriptor. m_tick is replaced only while no
 * thread runs.
 */
#include "periodicTimer.h"

#include "appPlatformCrash.h"
#include "appPlatformQuitSignals.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

PeriodicTimer::~PeriodicTimer()
{
    stop();
}

bool PeriodicTimer::start(int intervalMs, std::function<void()> tick)
{
    // Stopping first means a restart never leaves an older thread polling the descriptors about to
    // be replaced.
    stop();
    if (intervalMs <= 0 || !tick)
        return false;

    m_timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    m_wakeFd = eventfd(0, EFD_CLOEXEC);
    if (m_timerFd < 0 || m_wakeFd < 0) {
        closeDescriptors();
        return false;
    }
    itimerspec period{};
    period.it_interval.tv_sec = intervalMs / 1000;
    // For 1500 ms this gives 1 s and 500000000 ns. Setting it_value to the same period makes the
    // first tick come one period after start, not at once.
    period.it_interval.tv_nsec = long(intervalMs % 1000) * 1000000L;
    period.it_value = period.it_interval;
    if (timerfd_settime(m_timerFd, 0, &period, nullptr) != 0) {
        closeDescriptors();
        return false;
    }
    m_tick = std::move(tick);
    m_thread = std::thread(&PeriodicTimer::loop, this);
    return true;
}

void PeriodicTimer::stop()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        // An eventfd write of 1 cannot block or fail short; the loop wakes at once.
        while (write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    closeDescriptors();
    m_tick = nullptr;
}

void PeriodicTimer::loop()
{
    appPlatform::ThreadCrashStack crashStack;   // a stack overflow here still gets its report
    appPlatform::blockAsyncSignals();           // they go to the main thread
    pollfd fds[2] = {{m_timerFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake is checked before the timer, so a stop wins even when a tick is due in the same
        // poll.
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents & POLLIN) {
            uint64_t expirations = 0;
            // The expiration count is read to clear the timer but not used: three missed periods
            // still give one tick.
            if (read(m_timerFd, &expirations, sizeof expirations) == sizeof expirations)
                m_tick();
        }
    }
}

void PeriodicTimer::closeDescriptors()
{
    if (m_timerFd >= 0)
        close(m_timerFd);
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    // -1 marks a closed descriptor, so the destructor's stop() after an earlier stop() closes
    // nothing twice.
    m_timerFd = -1;
    m_wakeFd = -1;
}
