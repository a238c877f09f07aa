// Time per keyboard tick of each effect on the 132-cell grid, per view
// refresh and per colour-stream frame. The pacing threads are stopped so only
// the computation on the calling thread is measured.

#include "benchLightingSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using lightingbench::KeyView;
using lightingbench::light;

namespace {

struct Effect {
    const char* name;
    int type;
    bool fullColor;
    int direction;
};

const Effect kEffects[] = {
    {"Static", 0, false, 0},          {"Custom", 10, false, 0},
    {"Breath/single", 1, false, 0},   {"Breath/full", 1, true, 0},
    {"Neon/single", 3, false, 0},     {"Neon/full", 3, true, 0},
    {"Wave/single/row", 2, false, 0}, {"Wave/single/ring", 2, false, 4},
    {"Wave/full/row", 2, true, 0},    {"Wave/full/ring", 2, true, 4},
    {"Radar/single", 4, false, 0},    {"Radar/full", 4, true, 0},
};

// Ticks with the engine's own pacing stopped, so nothing queues behind the
// benchmark loop.
void runTicksWithoutPacing(lightDealMain& engine)
{
    engine.stopLightThreads();
    engine.keyTicking = true;
}

void BM_EffectTick(benchmark::State& state, Effect effect, int brightness)
{
    KeyView keys;
    lightDealMain engine;
    keys.attach(engine);
    engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    engine.setKeyboardLightConfig(light(effect.type, effect.fullColor, effect.direction, brightness));
    runTicksWithoutPacing(engine);
    for (auto _ : state) {
        engine.onDviceUpdateAllKeyColor();
        benchmark::DoNotOptimize(engine.keyDisplayColors[5][21]);
    }
    state.SetItemsProcessed(state.iterations() * lightDealMain::kRows * lightDealMain::kColumns);
}

void BM_ViewRefresh(benchmark::State& state)
{
    KeyView keys;
    lightDealMain engine;
    keys.attach(engine);
    engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    engine.setKeyboardLightConfig(light(2, true));
    runTicksWithoutPacing(engine);
    for (auto _ : state) {
        engine.onDviceUpdateAllKeyColor();
        engine.onDviceUpdateAllKeyColorUI();
    }
}

void BM_StreamFrameBuildOnly(benchmark::State& state)
{
    lightDealMain engine;
    engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    engine.setKeyboardLightConfig(light(2, true));
    runTicksWithoutPacing(engine);
    engine.onDviceUpdateAllKeyColor();
    for (auto _ : state)
        engine.sendColorFrame();
    state.SetItemsProcessed(state.iterations() * 10);
}

// Into an open transport on the simulated keyboard: a frame is copied into the
// light queue when the queue is empty and dropped while a frame waits there.
void BM_StreamFrameIntoTransport(benchmark::State& state)
{
    lightingbench::SimulatedTransport transport;
    if (!transport.hid) {
        state.SkipWithError("cannot open the simulated keyboard");
        return;
    }
    lightDealMain engine;
    engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    engine.setKeyboardLightConfig(light(2, true));
    runTicksWithoutPacing(engine);
    engine.onDviceUpdateAllKeyColor();
    engine.setHidInterface(transport.hid.get());
    for (auto _ : state)
        engine.sendColorFrame();
    state.SetItemsProcessed(state.iterations() * 10);
}

} // namespace

int main(int argc, char** argv)
{
    lightingbench::preferOffscreen();
    QApplication app(argc, argv);
    for (const Effect& e : kEffects) {
        benchmark::RegisterBenchmark((std::string("EffectTick/") + e.name + "/dimmed").c_str(), BM_EffectTick, e, 2);
        benchmark::RegisterBenchmark((std::string("EffectTick/") + e.name + "/full").c_str(), BM_EffectTick, e, 4);
    }
    benchmark::RegisterBenchmark("ViewRefresh/tick+132 buttons", BM_ViewRefresh);
    benchmark::RegisterBenchmark("StreamFrame/build only", BM_StreamFrameBuildOnly);
    benchmark::RegisterBenchmark("StreamFrame/into transport", BM_StreamFrameIntoTransport);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
