// CPU use of the lighting engine at its normal pace: a full-colour Wave at
// 14 ms a tick, the view refreshed every 30 ms and light-synchronous frames
// streamed every 30 ms into a transport on the simulated keyboard, with the
// key view shown and hidden (offscreen). A run with the transport alone gives
// the baseline its busy loop costs.
//
// Usage: bench_lighting_cpu [seconds per run, default 10]

#include "benchLightingSupport.h"
#include "benchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using lightingbench::KeyView;
using lightingbench::light;

namespace {

using benchSupport::processCpuSeconds;
using benchSupport::threadCpuSeconds;

enum class Run { TransportOnly, ViewShown, ViewHidden };

void measure(Run run, int seconds)
{
    lightingbench::SimulatedTransport transport;
    if (!transport.hid) {
        std::printf("cannot open the simulated keyboard\n");
        return;
    }

    KeyView keys;
    lightDealMain engine;
    keys.attach(engine);
    engine.setHidInterface(transport.hid.get());
    if (run == Run::ViewShown)
        keys.view->show();
    if (run != Run::TransportOnly) {
        engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
        engine.setKeyboardLightConfig(light(2, true, 0, 2, 3));
        engine.setLightSyncStreaming(true);
    }

    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const double process0 = processCpuSeconds();
    const double gui0 = threadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    loop.exec();
    const double elapsed = wall.elapsed() / 1000.0;
    const double gui = threadCpuSeconds() - gui0;
    const double process = processCpuSeconds() - process0;
    engine.stopLightThreads();

    int colourReports = 0;
    for (const hidsim::Written& w : hidsim::written(transport.keyboard))
        colourReports += w.data[1] == 0x0F ? 1 : 0;

    const char* name = run == Run::TransportOnly ? "transport only (baseline)"
                     : run == Run::ViewShown     ? "engine, view shown"
                                                 : "engine, view hidden";
    std::printf("%-28s wall %5.2f s  GUI thread %6.2f%% CPU  process %6.2f%% CPU  colour reports %d (%.1f frames/s)\n",
                name, elapsed, 100.0 * gui / elapsed, 100.0 * process / elapsed, colourReports,
                colourReports / 10.0 / elapsed);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    lightingbench::preferOffscreen();
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    measure(Run::TransportOnly, seconds);
    measure(Run::ViewShown, seconds);
    measure(Run::ViewHidden, seconds);
    return 0;
}
