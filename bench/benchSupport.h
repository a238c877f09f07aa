#pragma once
// Small pieces every benchmark needs: quiet debug output, running the event
// loop while the measurement's producer thread works, paced injection into
// the simulated keyboard, and percentiles.

#include "hidsim.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace benchSupport {

// The program's diagnostics would drown the figures; warnings still show.
inline void dropDebugOutput(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Runs the event loop until `done` is set, then `extraMs` longer.
inline void runEventsUntil(const std::atomic<bool>& done, int extraMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    // Still polling, it would end the extra time after 20 ms.
    poll.stop();
    QTimer::singleShot(extraMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU seconds used so far by the whole process and by the calling thread.
inline double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Times the calling thread has gone to sleep and been woken so far.
inline long threadWakeUps()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

inline void runEvents(int ms)
{
    const std::atomic<bool> done{true};
    runEventsUntil(done, ms);
}

constexpr long kInjectPeriodNs = 1000000;   // 1000 reports per second

// Injects `reports` reports, report i being makeReport(i), into the simulated
// keyboard at 1000 per second from a thread of its own, on an absolute
// schedule so that late wake-ups do not slow the rate, while this thread runs
// its event loop until 500 ms after the last one. Returns the moment each
// report became readable.
template <typename MakeReport>
std::vector<uint64_t> injectAt1000PerSecond(int keyboard, int reports, MakeReport makeReport)
{
    std::vector<uint64_t> readableAt(size_t(reports), 0);
    std::atomic<bool> injected{false};
    std::thread injector([&] {
        timespec next{};
        clock_gettime(CLOCK_MONOTONIC, &next);
        for (int i = 0; i < reports; ++i) {
            next.tv_nsec += kInjectPeriodNs;
            while (next.tv_nsec >= 1000000000L) {
                next.tv_nsec -= 1000000000L;
                ++next.tv_sec;
            }
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
            }
            readableAt[size_t(i)] = hidsim::inject(keyboard, makeReport(i));
        }
        injected = true;
    });
    runEventsUntil(injected, 500);
    injector.join();
    return readableAt;
}

struct Percentiles {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

inline Percentiles percentiles(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    auto at = [&](double q) { return values[std::min(values.size() - 1, size_t(q * double(values.size())))]; };
    return {at(0.50), at(0.99), values.back()};
}

} // namespace benchSupport
