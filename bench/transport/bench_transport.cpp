// Figures of one keyboard's transport, run against the simulated keyboard:
//  1. pass-back latency with delivery off: from the moment an input report is
//     readable (what hidsim::inject returns) to the moment the transport has
//     written it back, over many reports injected at 1000 per second;
//  2. the CPU time that one open, idle transport costs per second of wall time
//     (and, for comparison, a never-opened one, the enumerating object);
//  3. how soon a command queued while the keyboard is quiet is written (the
//     writing side waits for work, not for the end of a bounded read: goal
//     median under 10 ms);
//  4. how long a close takes while the reading side waits on a quiet or an
//     unplugged keyboard (goal under 500 ms).
//
// Usage: bench_transport [--reports N] [--idle-seconds S] [--rounds R]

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

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// An open, started transport on a new simulated keyboard, its serial-number
// exchange over.
struct OpenTransport {
    int keyboard = hidsim::addKeyboard();
    MainHidInterFace hid{1, QStringLiteral("Board26")};
    bool open()
    {
        if (hid.hidOpenPath(vendorId, productId, QString::fromStdString(hidsim::path(keyboard))) != 0) {
            std::fprintf(stderr, "cannot open the simulated keyboard\n");
            return false;
        }
        hid.start();
        runEventsFor(1000);
        return true;
    }
};

void quietWriteDelay(int rounds)
{
    hidsim::reset();
    OpenTransport t;
    if (!t.open())
        return;
    std::vector<double> delaysMs;
    for (int i = 0; i < rounds; ++i) {
        runEventsFor(37 * (i + 1) % 90 + 20);   // quiet spells of differing length
        const unsigned char keys[8] = {};
        hidReport::Frame f = hidReport::keyboardReport(keys);
        f[6] = static_cast<unsigned char>(i + 1);   // tells the commands apart
        f[7] = static_cast<unsigned char>((i + 1) >> 8);
        const hidsim::Report expected = f;
        const uint64_t queuedAt = hidsim::nowNs();
        if (t.hid.queueReport(f.data(), 64) != 0)
            break;
        uint64_t writtenAt = 0;
        hidsim::waitWritten(t.keyboard, [&](const std::vector<hidsim::Written>& all) {
            for (const hidsim::Written& w : all) {
                if (w.data == expected)
                    return (writtenAt = w.timeNs) != 0;
            }
            return false;
        }, 10000);
        if (writtenAt)
            delaysMs.push_back(double(writtenAt - queuedAt) / 1e6);
    }
    t.hid.hidApi_Close();
    if (delaysMs.empty()) {
        std::printf("command queued while quiet: none was written\n");
        return;
    }
    const benchSupport::Percentiles delay = benchSupport::percentiles(delaysMs);
    std::printf("command queued while quiet, written after: p50 %.2f ms, p99 %.2f ms, max %.2f ms over %zu "
                "(goal: median < 10 ms)\n",
                delay.p50, delay.p99, delay.max, delaysMs.size());
    std::fflush(stdout);
}

void closeTime(int rounds)
{
    for (const bool unplugged : {false, true}) {
        std::vector<double> closeMs;
        for (int i = 0; i < rounds; ++i) {
            hidsim::reset();
            OpenTransport t;
            if (!t.open())
                return;
            if (unplugged)
                hidsim::unplug(t.keyboard);
            runEventsFor(1500);   // the reading side's back-off has grown
            QElapsedTimer closing;
            closing.start();
            t.hid.hidApi_Close();
            closeMs.push_back(double(closing.nsecsElapsed()) / 1e6);
        }
        const benchSupport::Percentiles close = benchSupport::percentiles(closeMs);
        std::printf("close of %s keyboard: p50 %.1f ms, max %.1f ms over %d (goal: < 500 ms)\n",
                    unplugged ? "an unplugged" : "a quiet", close.p50, close.max, rounds);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropDebugOutput);
    int reports = 100000;
    int idleSeconds = 5;
    int rounds = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--reports") == 0)
            reports = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--idle-seconds") == 0)
            idleSeconds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    passBackLatency(reports);
    idleCpu(idleSeconds);
    quietWriteDelay(rounds);
    closeTime(std::max(1, rounds / 4));
    return 0;
}
