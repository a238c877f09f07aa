// GUI-thread CPU use of the lighting engine at its normal pace, for every
// keyboard effect with the key view shown and hidden (offscreen): the effect
// ticks at 14 ms, the view is refreshed every 30 ms, light-synchronous frames
// are streamed every 30 ms into a transport on the simulated keyboard, the
// side strip of "Board16" runs a side Wave, and a key is pressed every 100 ms.
// A run with the transport alone gives the baseline.
//
// Usage: bench_lighting_cpu [seconds per run, default 10] [effect names: those
// effects alone, in table order, e.g. Wave or Static,Custom]

#include "benchLightingSupport.h"
#include "benchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using lightingbench::KeyView;
using lightingbench::light;

namespace {

using benchSupport::processCpuSeconds;
using benchSupport::threadCpuSeconds;

enum class Run { TransportOnly, ViewShown, ViewHidden };

struct Effect {
    const char* name;
    int type;
    bool fullColor;
};

const Effect kEffects[] = {
    {"Static", 0, false},       {"Custom", 10, false},      {"Breath", 1, true},
    {"Neon", 3, true},          {"Wave", 2, true},          {"Radar", 4, true},
    {"Snack", 5, true},         {"Twinkle", 9, true},       {"Reactive", 6, true},
    {"Cross", 11, true},        {"Aurora", 7, true},        {"Ripple", 8, true},
    {"Speed Respond", 12, true}, {"Musical Rhythm", 20, true},
};

// GUI-thread CPU in percent of a core.
double measure(Run run, const Effect& effect, int seconds)
{
    lightingbench::SimulatedTransport transport;
    if (!transport.hid) {
        std::printf("cannot open the simulated keyboard\n");
        return -1;
    }

    KeyView keys;
    lightingtest::SideStrip strip(QStringLiteral("Board16"));
    viewedLightEngine engine;
    keys.attach(engine);
    engine.setHidInterface(transport.hid.get());
    if (run == Run::ViewShown) {
        keys.view->show();
        strip.view->show();
    }
    QTimer typing;
    int presses = 0;
    if (run != Run::TransportOnly) {
        strip.attach(engine, QStringLiteral("Board16"));
        engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
        colorInfoData side = light(2, true);
        side.ledKeyboardOrSide = 1;
        engine.setSideLightConfig(side);
        engine.setKeyboardLightConfig(light(effect.type, effect.fullColor, 0, 2, 3));
        engine.setLightSyncStreaming(true);
        QObject::connect(&typing, &QTimer::timeout, [&] { lightingbench::pressNext(engine, ++presses); });
        typing.start(100);
    }

    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const double process0 = processCpuSeconds();
    const double gui0 = threadCpuSeconds();
    const long wakeUps0 = benchSupport::threadWakeUps();
    QElapsedTimer wall;
    wall.start();
    loop.exec();
    const double elapsed = wall.elapsed() / 1000.0;
    const double gui = threadCpuSeconds() - gui0;
    const long wakeUps = benchSupport::threadWakeUps() - wakeUps0;
    const double process = processCpuSeconds() - process0;
    engine.stopLightThreads();

    int colourReports = 0;
    for (const hidsim::Written& w : hidsim::written(transport.keyboard))
        colourReports += w.data[1] == 0x0F ? 1 : 0;

    const char* view = run == Run::TransportOnly ? "baseline" : run == Run::ViewShown ? "shown" : "hidden";
    std::printf("%-16s %-8s wall %5.2f s  GUI thread %6.2f%% (%4.0f wake-ups/s)  process %6.2f%%  %.1f frames/s\n",
                run == Run::TransportOnly ? "transport only" : effect.name, view, elapsed, 100.0 * gui / elapsed,
                wakeUps / elapsed, 100.0 * process / elapsed, colourReports / 10.0 / elapsed);
    std::fflush(stdout);
    return 100.0 * gui / elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    lightingbench::preferOffscreen();
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const QStringList only = argc > 2 ? QString::fromLocal8Bit(argv[2]).split(QLatin1Char(',')) : QStringList();
    measure(Run::TransportOnly, kEffects[0], seconds);
    struct Row {
        const char* name;
        double shown;
        double hidden;
    };
    std::vector<Row> rows;
    for (const Effect& e : kEffects)
        if (only.isEmpty() || only.contains(QLatin1String(e.name)))
            rows.push_back({e.name, measure(Run::ViewShown, e, seconds), measure(Run::ViewHidden, e, seconds)});

    std::printf("\n| effect | GUI thread, view shown (goal <= 4 %%) | view hidden (goal <= 1 %%) |\n|---|---|---|\n");
    for (const Row& r : rows)
        std::printf("| %s | %.2f %% | %.2f %% |\n", r.name, r.shown, r.hidden);
    return 0;
}
