#pragma once
// Small pieces every benchmark needs: quiet debug output, running the event
// loop while the measurement's producer thread works, and percentiles.

#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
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
    QTimer::singleShot(extraMs, &loop, &QEventLoop::quit);
    loop.exec();
}

inline void runEvents(int ms)
{
    const std::atomic<bool> done{true};
    runEventsUntil(done, ms);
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
