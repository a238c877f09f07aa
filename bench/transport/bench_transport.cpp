// Two figures of one keyboard's transport, run against the simulated keyboard:
//  1. pass-back latency with delivery off: from the moment an input report is
//     readable (what hidsim::inject returns) to the moment the transport has
//     written it back, over many reports injected at 1000 per second;
//  2. the CPU time that one open, idle transport costs per second of wall time
//     (and, for comparison, a never-opened one, the enumerating object).
//
// Usage: bench_transport [--reports N] [--idle-seconds S]

#include "MainHidInterFace.h"
#include "benchSupport.h"
#include "hidReport.h"
#include "hidsim.h"
#include "keyboardIdentity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using keyboardIdentity::productId;
using keyboardIdentity::vendorId;
constexpr size_t kSequenceOffset = 20;      // past the key usages, ignored by the keyboard

using benchSupport::dropDebugOutput;

hidsim::Report keyReport(uint32_t sequence)
{
    const unsigned char noKeys[8] = {};
    hidsim::Report r = hidReport::keyboardReport(noKeys);
    std::memcpy(r.data() + kSequenceOffset, &sequence, sizeof sequence);
    return r;
}

uint32_t sequenceOf(const hidsim::Report& r)
{
    uint32_t sequence = 0;
    std::memcpy(&sequence, r.data() + kSequenceOffset, sizeof sequence);
    return sequence;
}

void passBackLatency(int reports)
{
    hidsim::reset();
    const int keyboard = hidsim::addKeyboard();
    // The simulated keyboard answers every hand-shake and serial inquiry, also
    // the replies passed back to it, so they would circulate and queue ahead of
    // the measured reports; without replies only the measured reports move.
    hidsim::ReplyBehaviour silent;
    silent.drop = true;
    hidsim::setReplyBehaviour(keyboard, hidReport::CmdHandShake, silent);
    hidsim::setReplyBehaviour(keyboard, hidReport::CmdSerialInquiry, silent);

    MainHidInterFace hid(1, QStringLiteral("Board26"));
    if (hid.hidOpenPath(vendorId, productId, QString::fromStdString(hidsim::path(keyboard))) != 0) {
        std::fprintf(stderr, "cannot open the simulated keyboard\n");
        return;
    }
    hid.setEmitData(false);
    hid.start();

    const std::vector<uint64_t> readableAt =
        benchSupport::injectAt1000PerSecond(keyboard, reports, [](int i) { return keyReport(uint32_t(i)); });
    hid.hidApi_Close();

    std::vector<double> latencyUs;
    latencyUs.reserve(size_t(reports));
    for (const hidsim::Written& w : hidsim::written(keyboard)) {
        if (w.data[1] != hidReport::CmdKeyboard)
            continue;
        const uint32_t sequence = sequenceOf(w.data);
        if (sequence < uint32_t(reports) && w.timeNs >= readableAt[sequence])
            latencyUs.push_back(double(w.timeNs - readableAt[sequence]) / 1000.0);
    }
    if (latencyUs.empty()) {
        std::printf("pass-back latency: no report came back\n");
        return;
    }
    const benchSupport::Percentiles latency = benchSupport::percentiles(latencyUs);
    std::printf("pass-back latency (delivery off), %d reports at 1000/s: p50 %.0f us, p99 %.0f us, max %.0f us, "
                "passed back %zu of %d\n",
                reports, latency.p50, latency.p99, latency.max, latencyUs.size(), reports);
    std::fflush(stdout);
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU seconds per wall second while the event loop runs for `seconds`.
double cpuShareWhileRunning(int seconds, double* wallSeconds)
{
    const double cpuStart = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    *wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    return (cpuSeconds() - cpuStart) / *wallSeconds;
}

void printCpu(const char* what, double share, double wallSeconds)
{
    std::printf("%s: %.1f ms CPU per s of wall time (%.1f%% of one core) over %.1f s\n", what, 1000.0 * share,
                100.0 * share, wallSeconds);
    std::fflush(stdout);
}

void idleCpu(int seconds)
{
    hidsim::reset();
    const int keyboard = hidsim::addKeyboard();
    double wallSeconds = 0;

    // The enumerating object is never opened; only its 1 ms timer runs.
    {
        MainHidInterFace enumerating(0, QStringLiteral("mainThread"));
        const double share = cpuShareWhileRunning(seconds, &wallSeconds);
        printCpu("never-opened transport", share, wallSeconds);
    }

    MainHidInterFace hid(1, QStringLiteral("Board26"));
    // Delivery on, as for the current keyboard: the hand-shake replies reach
    // the GUI thread.
    if (hid.hidOpenPath(vendorId, productId, QString::fromStdString(hidsim::path(keyboard))) != 0) {
        std::fprintf(stderr, "cannot open the simulated keyboard\n");
        return;
    }
    hid.start();
    cpuShareWhileRunning(1, &wallSeconds);   // let the serial exchange pass
    const double share = cpuShareWhileRunning(seconds, &wallSeconds);
    hid.hidApi_Close();
    printCpu("idle open transport (thread, hand-shake)", share, wallSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropDebugOutput);
    int reports = 100000;
    int idleSeconds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--reports") == 0)
            reports = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--idle-seconds") == 0)
            idleSeconds = std::max(1, std::atoi(argv[i + 1]));
    }
    passBackLatency(reports);
    idleCpu(idleSeconds);
    return 0;
}
