// Time per keyboard tick of each effect on the 132-cell grid, per side tick,
// per view refresh and per colour-stream frame. The pacing threads are stopped so only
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
    {"Snack/single", 5, false, 0},    {"Snack/full", 5, true, 0},
    {"Twinkle/single", 9, false, 0},  {"Twinkle/full", 9, true, 0},
    {"Reactive/single", 6, false, 0}, {"Reactive/full", 6, true, 0},
    {"Cross/single", 11, false, 0},   {"Cross/full", 11, true, 0},
    {"Aurora/single", 7, false, 0},   {"Aurora/full", 7, true, 0},
    {"Ripple/single", 8, false, 0},   {"Ripple/full", 8, true, 0},
    {"SpeedRespond/single", 12, false, 0}, {"SpeedRespond/full", 12, true, 0},
};

struct SideEffect {
    const char* name;
    int type;
    bool fullColor;
};

const SideEffect kSideEffects[] = {
    {"Static", 0, false}, {"Neon/single", 4, false}, {"Neon/full", 4, true},
    {"Wave/single", 2, false}, {"Wave/full", 2, true},
};

// The engine's pacing threads retired as at the quit, before the set-up: the
// set-up still lets the key and side effects tick, and nothing queues behind
// the benchmark loop.
void retirePacing(viewedLightEngine& engine)
{
    engine.retire();
}

void BM_EffectTick(benchmark::State& state, Effect effect, int brightness)
{
    KeyView keys;
    viewedLightEngine engine;
    keys.attach(engine);
    engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    retirePacing(engine);
    engine.setKeyboardLightConfig(light(effect.type, effect.fullColor, effect.direction, brightness));
    // The key-press effects get a press every fourth tick, walking the grid,
    // so their ticks have lit cells and moving origins to work on.
    int n = 0;
    for (auto _ : state) {
        if ((++n & 3) == 0)
            lightingbench::pressNext(engine, n / 4);
        engine.onDviceUpdateAllKeyColor();
        benchmark::DoNotOptimize(engine.keyDisplayGrid()[5][21]);
    }
    state.SetItemsProcessed(state.iterations() * viewedLightEngine::kRows * viewedLightEngine::kColumns);
}

void BM_SideTick(benchmark::State& state, SideEffect effect)
{
    KeyView keys;
    lightingtest::SideStrip strip(QStringLiteral("Board16"));
    viewedLightEngine engine;
    keys.attach(engine);
    strip.attach(engine, QStringLiteral("Board16"));
    engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    colorInfoData side = light(effect.type, effect.fullColor);
    side.ledKeyboardOrSide = 1;
    retirePacing(engine);
    engine.setSideLightConfig(side);
    engine.setKeyboardLightConfig(light(0, false));
    for (auto _ : state) {
        engine.onDviceUpdateAllSideLightColor();
        benchmark::DoNotOptimize(engine.sideDisplayStrip()[20]);
    }
}

void BM_ViewRefresh(benchmark::State& state)
{
    KeyView keys;
    viewedLightEngine engine;
    keys.attach(engine);
    engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    retirePacing(engine);
    engine.setKeyboardLightConfig(light(2, true));
    for (auto _ : state) {
        engine.onDviceUpdateAllKeyColor();
        engine.onDviceUpdateAllKeyColorUI();
    }
}

void BM_StreamFrameBuildOnly(benchmark::State& state)
{
    viewedLightEngine engine;
    engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    retirePacing(engine);
    engine.setKeyboardLightConfig(light(2, true));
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
    viewedLightEngine engine;
    engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    retirePacing(engine);
    engine.setKeyboardLightConfig(light(2, true));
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
    for (const SideEffect& e : kSideEffects)
        benchmark::RegisterBenchmark((std::string("SideTick/") + e.name).c_str(), BM_SideTick, e);
    benchmark::RegisterBenchmark("ViewRefresh/tick+132 buttons", BM_ViewRefresh);
    benchmark::RegisterBenchmark("StreamFrame/build only", BM_StreamFrameBuildOnly);
    benchmark::RegisterBenchmark("StreamFrame/into transport", BM_StreamFrameIntoTransport);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
