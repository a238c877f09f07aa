// The colour frames the engine streams, on the engine alone: a recording
// frame sink takes what would go to the keyboard, byte for byte.

#include "lightingEngineSupport.h"

#include "lightEngineTestAccess.h"

#include "lightColorTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using lightingtest::kFrame;
using lightingtest::Light;
using lightingtest::Packet;
using lightingtest::record;
using lightingtest::RecordingFrameSink;
using lightingtest::RecordingView;

// The side strip of the side-light models: LEDs 8 to 21 of 33 are shown.
constexpr int kSidePositions = 33;
constexpr int kFirstShown = 7;
constexpr int kShown = 14;

class Frames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
        engine.setFrameSink(&sink);
    }
    void TearDown() override { engine.stopLightThreads(); }

    // Every frame is the ten packets in order, each with its length and the
    // colours of its LEDs, padded with zeros.
    static void expectFrame(const hidReport::ColourFrame& frame, const std::function<QColor(int)>& keyColour,
                            const std::function<QColor(int)>& sideColour)
    {
        for (int k = 0; k < 10; ++k) {
            const hidReport::Frame& r = frame[size_t(k)];
            const Packet& p = kFrame[k];
            EXPECT_EQ(r[0], 0x01) << "report " << k;
            EXPECT_EQ(r[1], 0x0F) << "report " << k;
            EXPECT_EQ(r[2], p.zone) << "report " << k;
            EXPECT_EQ(r[3], 0) << "report " << k;
            EXPECT_EQ(r[4], p.index) << "report " << k;
            EXPECT_EQ(r[5], 3 * p.leds) << "report " << k;
            for (int i = 0; i < p.leds; ++i) {
                const QColor c = p.zone == 0 ? keyColour(p.firstLed + i) : sideColour(p.firstLed + i);
                EXPECT_EQ(r[size_t(6 + 3 * i)], c.red()) << "report " << k << " LED " << i;
                EXPECT_EQ(r[size_t(7 + 3 * i)], c.green()) << "report " << k << " LED " << i;
                EXPECT_EQ(r[size_t(8 + 3 * i)], c.blue()) << "report " << k << " LED " << i;
            }
            for (int b = 6 + 3 * p.leds; b < 64; ++b)
                EXPECT_EQ(r[size_t(b)], 0) << "report " << k << " byte " << b;
        }
    }

    // The side-light model "Board16" with its side Wave in full colour, beside
    // a red keyboard Static that starts the ticks.
    void showSideWave(RecordingView& strip)
    {
        engine.setView(&strip);
        engine.setKeyboardModelName(QStringLiteral("Board16"));
        engine.setSideLightPresent(true);
        Light side;
        side.type = 2;
        side.fullColor = true;
        engine.setSideLightConfig(record(side, 1));
        engine.setKeyboardLightConfig(record(Light{}));
    }
    RecordingFrameSink sink;
    lightDealEngine engine;
};

// The frame is the display colours as they are, one frame per call; without
// a sink nothing is built into a frame that could leave later. The keys show
// a custom colour per slot, the side LEDs the side Wave of "Board16".
TEST_F(Frames, EachFrameIsTheDisplayColoursOfItsMoment)
{
    RecordingView strip(kSidePositions, kFirstShown, kShown);
    showSideWave(strip);
    QVector<lightDealEngine::customCellColor> cells;
    for (int r = 0; r < lightDealEngine::kRows; ++r)
        for (int c = 0; c < lightDealEngine::kColumns; ++c)
            cells.append({r, c, lightingtest::slotPattern(r * lightDealEngine::kColumns + c, 250)});
    engine.applyCustomCellColors(cells);
    engine.onDviceUpdateAllKeyColor();
    engine.onDviceUpdateAllSideLightColor();
    engine.sendColorFrame();
    ASSERT_EQ(sink.frames.size(), 1u);
    expectFrame(sink.frames[0], [](int slot) { return lightingtest::slotPattern(slot); }, lightingtest::sideWaveAfterOneTick);

    engine.setFrameSink(nullptr);
    engine.sendColorFrame();
    engine.setFrameSink(&sink);
    engine.clearLed_WaveFullColor_TabSaveUpdateAll();
    engine.sendColorFrame();
    ASSERT_EQ(sink.frames.size(), 2u);
    expectFrame(sink.frames[1], [](int) { return QColor(0, 0, 0); }, lightingtest::sideWaveAfterOneTick);
    engine.setView(nullptr);
}

// One frame of each effect after a few ticks, worked out from the effects'
// arithmetic at full brightness: the listed key slots and every other slot,
// and the side LEDs of the side-light strip.
TEST_F(Frames, GoldenFramesOfTheKeyAndSideEffects)
{
    const lightRgb white{255, 255, 255};
    const lightRgb black{};
    const lightRgb blue{0, 0, 255};
    const lightRgb orange = lightTables::keyPressPalette[9];
    struct Case {
        const char* name;
        int type;
        bool fullColor;
        lightRgb color1;
        lightRgb color2;
        std::function<void()> prepare;   // after the set-up: presses, counters
        int ticks;
        std::map<int, lightRgb> listed;  // grid slot -> colour
        std::function<lightRgb(int)> other;
    };
    const auto press = [this](int r, int c) { return [this, r, c] { engine.onDeviceKeyPressed(r, c); }; };
    const auto same = [](lightRgb c) { return [c](int) { return c; }; };
    std::map<int, lightRgb> cross;
    for (int c = 0; c < 22; ++c)
        cross[2 * 22 + c] = {252, 252, 252};
    for (int r = 0; r < 6; ++r)
        cross[r * 22 + 3] = {252, 252, 252};
    std::map<int, lightRgb> ripple;
    for (int r = 0; r < 6; ++r)
        ripple[r * 22 + 5] = {242, 242, 242};
    std::map<int, lightRgb> respond;
    for (int c = 0; c < 22; ++c)
        respond[5 * 22 + c] = {229, 229, 0};

    const Case cases[] = {
        {"Twinkle: row 1, column 18 at level 5", 9, false, white, black, [] {}, 3, {{40, {4, 4, 4}}}, same(black)},
        {"Snack: the head has moved once", 5, true, white, black, [] {}, 5, {{0, orange}, {1, orange}}, same(black)},
        {"Reactive: orange over yellow", 6, true, white, blue, press(2, 3), 1, {{47, {254, 126, 0}}},
         same({0, 0, 254})},
        {"Cross: row and column at 253", 11, false, white, black, press(2, 3), 1, cross, same(black)},
        {"Aurora: origin lit and risen by 40", 7, true, white, blue,
         [&] { engine.onDeviceKeyPressed(2, 0); lightEngineTestAccess::setAuroraSteps(engine, 248); }, 1,
         {{44, {39, 19, 214}}}, same({0, 0, 254})},
        {"Ripple: column 5 fallen by 12", 8, false, white, black,
         [&] { engine.onDeviceKeyPressed(2, 5); lightEngineTestAccess::setRippleSteps(engine, 37); }, 2, ripple, same(black)},
        {"Speed Respond: bottom row at 230", 12, true, white, black, press(0, 0), 1, respond, same(black)},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Light l;
        l.type = c.type;
        l.fullColor = c.fullColor;
        l.color1 = c.color1;
        l.color2 = c.color2;
        engine.setKeyboardLightConfig(record(l));
        c.prepare();
        for (int i = 0; i < c.ticks; ++i)
            engine.onDviceUpdateAllKeyColor();
        engine.sendColorFrame();
        const auto key = [&c](int slot) {
            const auto it = c.listed.find(slot);
            const lightRgb rgb = it != c.listed.end() ? it->second : c.other(slot);
            return QColor(rgb.red, rgb.green, rgb.blue);
        };
        ASSERT_FALSE(sink.frames.empty());
        expectFrame(sink.frames.back(), key, [](int) { return QColor(0, 0, 0); });
    }

    // The side Wave of "Board16" after one side tick, beside a red Static.
    SCOPED_TRACE("side Wave");
    RecordingView strip(kSidePositions, kFirstShown, kShown);
    showSideWave(strip);
    engine.onDviceUpdateAllKeyColor();
    engine.onDviceUpdateAllSideLightColor();
    engine.sendColorFrame();
    expectFrame(sink.frames.back(), [](int) { return QColor(255, 0, 0); }, lightingtest::sideWaveAfterOneTick);
    engine.setView(nullptr);
}

} // namespace
