#pragma once
// The key-answer measurement shared by the key-function benchmarks: key
// reports injected into a simulated keyboard at 1000 per second, and the time
// from each one becoming readable to its answering 0x04 report being written.
// Every key report is answered by exactly one keyboard report, so the n-th
// answer belongs to the n-th report.

#include "MainHidInterFace.h"
#include "benchSupport.h"
#include "hidReport.h"
#include "hidsim.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <mutex>
#include <vector>

namespace benchKeyAnswer {

using benchSupport::dropDebugOutput;
using benchSupport::percentiles;
using benchSupport::Percentiles;
using benchSupport::runEvents;
using benchSupport::runEventsUntil;

// Report i presses one of twenty letters, report i + 1 lets it go.
inline hidsim::Report keyReport(int i, uint8_t modifiers)
{
    const unsigned char keys[8] = {modifiers, 0, i % 2 == 0 ? uint8_t(0x04 + (i / 2) % 20) : uint8_t(0)};
    return hidReport::keyboardReport(keys);
}

// Signed: the transport reads and writes on two threads, so an answer may be
// written a moment before the read's own time stamp has been taken.
inline double microsecondsBetween(uint64_t fromNs, uint64_t toNs)
{
    return double(int64_t(toNs - fromNs)) / 1000.0;
}

struct Measured {
    std::vector<double> latencyUs;   // readable -> answer written, per report
    std::vector<double> readUs;      // readable -> read by the transport
    std::vector<double> answerUs;    // read -> answer written
    size_t answered = 0;
};

// Injects `reports` key reports at 1000 per second while the GUI thread runs
// its event loop and times their answers. The transport must deliver nothing
// but these reports meanwhile (the caller silences the keyboard's own
// replies), so the n-th delivery is the n-th report.
inline Measured measure(int keyboard, MainHidInterFace* transport, int reports, uint8_t modifiers)
{
    std::mutex readMutex;
    std::vector<uint64_t> readAt;
    readAt.reserve(size_t(reports));
    // Runs on the thread that delivers, before the receiver's own slot.
    const QMetaObject::Connection reads = QObject::connect(
        transport, &MainHidInterFace::sigHidDataArrived, transport,
        [&](const hidReport::Frame&, int, int) {
            std::lock_guard<std::mutex> lock(readMutex);
            readAt.push_back(hidsim::nowNs());
        },
        Qt::DirectConnection);

    hidsim::clearWritten(keyboard);
    const std::vector<uint64_t> readableAt =
        benchSupport::injectAt1000PerSecond(keyboard, reports, [modifiers](int i) { return keyReport(i, modifiers); });
    QObject::disconnect(reads);

    Measured m;
    m.latencyUs.reserve(size_t(reports));
    std::lock_guard<std::mutex> lock(readMutex);
    for (const hidsim::Written& w : hidsim::written(keyboard)) {
        if (w.data[1] != hidReport::CmdKeyboard)
            continue;
        const size_t n = m.answered++;
        if (n >= readableAt.size())
            continue;
        m.latencyUs.push_back(microsecondsBetween(readableAt[n], w.timeNs));
        if (n < readAt.size()) {
            m.readUs.push_back(microsecondsBetween(readableAt[n], readAt[n]));
            m.answerUs.push_back(microsecondsBetween(readAt[n], w.timeNs));
        }
    }
    return m;
}

inline void printLatency(const char* what, int reports, const Measured& m)
{
    const Percentiles all = percentiles(m.latencyUs);
    const Percentiles read = percentiles(m.readUs);
    const Percentiles answer = percentiles(m.answerUs);
    std::printf("key-answer latency, %s, %d reports at 1000/s: p50 %.0f us, p99 %.0f us, max %.0f us, "
                "answered %zu of %d\n"
                "  readable -> read by the transport: p50 %.0f us, p99 %.0f us, max %.0f us\n"
                "  read -> answer written (GUI thread, decoding, write turn): p50 %.0f us, p99 %.0f us, max %.0f us\n",
                what, reports, all.p50, all.p99, all.max, m.answered, reports, read.p50, read.p99, read.max,
                answer.p50, answer.p99, answer.max);
    std::fflush(stdout);
}

// The common command line, --reports N and --scenario NAME|all: runs each
// named scenario that is asked for, in order.
inline void runScenarios(int argc, char** argv, std::initializer_list<const char*> scenarios,
                         const std::function<void(const std::string&, int)>& run)
{
    int reports = 100000;
    std::string wanted = "all";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--reports") == 0)
            reports = std::max(2, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--scenario") == 0)
            wanted = argv[i + 1];
    }
    for (const char* s : scenarios) {
        if (wanted == "all" || wanted == s)
            run(s, reports);
    }
}

} // namespace benchKeyAnswer
