#pragma once
// The key-answer measurement shared by the key-function benchmarks: key
// reports injected into a simulated keyboard at 1000 per second, and the time
// from each one becoming readable to its answering 0x04 report being written.
// Answers are paired with reports by content, not by count: a report lost or
// merged on the way (the simulated keyboard keeps 64 unread reports, the
// transport's inbound queue merges key states when full) would otherwise
// shift every later pair by a report.

#include "MainHidInterFace.h"
#include "benchSupport.h"
#include "hidReport.h"
#include "hidsim.h"
#include "keyPairing.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace benchKeyAnswer {

using benchSupport::dropDebugOutput;
using benchSupport::percentiles;
using benchSupport::Percentiles;
using benchSupport::runEvents;
using benchSupport::runEventsUntil;

using keyPairing::AnswerUsage;
using keyPairing::kLetters;
using keyPairing::microsecondsBetween;
using keyPairing::pairedReport;
using keyPairing::pressedUsage;

// Report i presses one of twenty letters, report i + 1 lets it go.
inline hidsim::Report keyReport(int i, uint8_t modifiers)
{
    const unsigned char keys[8] = {modifiers, 0, pressedUsage(i)};
    return hidReport::keyboardReport(keys);
}

struct Measured {
    std::vector<double> latencyUs;   // readable -> answer written, per paired report
    std::vector<double> readUs;      // readable -> handed to the GUI thread's receiver
    std::vector<double> answerUs;    // handed over -> answer written, of reports answered on the GUI thread
    size_t answered = 0;             // 0x04 answers written
    size_t paired = 0;               // answers paired with a report
    size_t skipped = 0;              // reports passed over: lost or merged on the way
    size_t delivered = 0;            // reports handed to the receiver
    size_t answeredEarly = 0;        // of them, answered on the transport's reading thread
    quint64 transportDropped = 0;    // of them, lost or merged by the transport's queue
};

// Injects `reports` key reports at 1000 per second while the GUI thread runs
// its event loop and times their answers. The transport must deliver nothing
// but these reports meanwhile (the caller silences the keyboard's own
// replies), and every delivered report must be answered by one 0x04 report,
// so the n-th delivery belongs to the n-th answer.
inline Measured measure(int keyboard, MainHidInterFace* transport, int reports, uint8_t modifiers,
                        const AnswerUsage& answerUsage = [](uint8_t usage) { return usage; })
{
    std::vector<uint64_t> deliveredAt;
    std::vector<bool> deliveredAnswered;
    deliveredAt.reserve(size_t(reports));
    deliveredAnswered.reserve(size_t(reports));
    // Runs on the GUI thread as the transport hands each report over; the
    // report is the receiver's own copy.
    const QMetaObject::Connection deliveries = QObject::connect(
        transport, &MainHidInterFace::sigHidDataArrived, transport,
        [&](const hidReport::Frame&, int, int, bool answered) {
            deliveredAt.push_back(hidsim::nowNs());
            deliveredAnswered.push_back(answered);
        },
        Qt::DirectConnection);

    const quint64 droppedBefore = transport->droppedReports();
    hidsim::clearWritten(keyboard);
    const std::vector<uint64_t> readableAt =
        benchSupport::injectAt1000PerSecond(keyboard, reports, [modifiers](int i) { return keyReport(i, modifiers); });
    QObject::disconnect(deliveries);

    Measured m;
    m.delivered = deliveredAt.size();
    m.answeredEarly = size_t(std::count(deliveredAnswered.begin(), deliveredAnswered.end(), true));
    m.transportDropped = transport->droppedReports() - droppedBefore;
    m.latencyUs.reserve(size_t(reports));
    size_t next = 0;
    for (const hidsim::Written& w : hidsim::written(keyboard)) {
        if (w.data[1] != hidReport::CmdKeyboard)
            continue;
        const size_t n = m.answered++;
        const long j = pairedReport(w, readableAt, next, answerUsage);
        if (j < 0)
            continue;
        ++m.paired;
        m.skipped += size_t(j) - next;
        next = size_t(j) + 1;
        m.latencyUs.push_back(microsecondsBetween(readableAt[size_t(j)], w.timeNs));
        if (n < deliveredAt.size()) {
            m.readUs.push_back(microsecondsBetween(readableAt[size_t(j)], deliveredAt[n]));
            if (!deliveredAnswered[n])
                m.answerUs.push_back(microsecondsBetween(deliveredAt[n], w.timeNs));
        }
    }
    m.skipped += readableAt.size() - next;
    return m;
}

inline void printLatency(const char* what, int reports, const Measured& m)
{
    const Percentiles all = percentiles(m.latencyUs);
    const Percentiles read = percentiles(m.readUs);
    const Percentiles answer = percentiles(m.answerUs);
    std::printf("key-answer latency, %s, %d reports at 1000/s: p50 %.0f us, p99 %.0f us, max %.0f us, "
                "answered %zu of %d\n"
                "  paired with their report %zu; reports lost or merged on the way %zu (by the transport's "
                "queue %llu); delivered to the page %zu, of them answered on the reading thread %zu\n"
                "  readable -> handed to the GUI thread: p50 %.0f us, p99 %.0f us, max %.0f us\n"
                "  answered on the GUI thread (%zu): handed over -> answer written: p50 %.0f us, p99 %.0f us, "
                "max %.0f us\n",
                what, reports, all.p50, all.p99, all.max, m.answered, reports, m.paired, m.skipped,
                static_cast<unsigned long long>(m.transportDropped), m.delivered, m.answeredEarly, read.p50, read.p99,
                read.max, m.answerUs.size(), answer.p50, answer.p99, answer.max);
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
