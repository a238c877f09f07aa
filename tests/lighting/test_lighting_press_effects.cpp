// Twinkle, Snack and the key-press effects (Reactive, Cross, Aurora, Ripple,
// Speed Respond), driven by calling the engine's press entry and tick slot
// directly and reading the cells and display colours after N ticks.

#include "lightingTestSupport.h"

#include "lightEngineTestAccess.h"

#include "lightColorTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

using lightingtest::KeyGrid;
using lightingtest::Light;
using lightingtest::record;
using lightingtest::rgbOf;
using lightTables::keyPressPalette;

constexpr int kRows = viewedLightEngine::kRows;
constexpr int kColumns = viewedLightEngine::kColumns;

const lightRgb kBlack{0, 0, 0};
const lightRgb kWhite{255, 255, 255};
const lightRgb kBlue{0, 0, 255};
const lightRgb kOrange = keyPressPalette[9];

class Effects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        keys.attach(engine);
        // The test is the clock: the engine's own pacing would count ticks of
        // its own, which a press runs first, as many as a slow machine lets
        // pass before it. Retired as at the quit, the pacing threads never
        // start, while a set-up still lets the effects tick.
        engine.retire();
        engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
        lightEngineTestAccess::setAuroraSteps(engine, 0);
        lightEngineTestAccess::setRippleSteps(engine, 0);
    }
    void TearDown() override { engine.stopLightThreads(); }
    void configure(int type, bool fullColor, int direction = 0, lightRgb color1 = kWhite, lightRgb color2 = kBlack)
    {
        Light l;
        l.type = type;
        l.fullColor = fullColor;
        l.direction = direction;
        l.color1 = color1;
        l.color2 = color2;
        engine.setKeyboardLightConfig(record(l));
        ASSERT_TRUE(engine.keyEffectTicking());
    }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            engine.onDviceUpdateAllKeyColor();
    }
    const lightCell& cell(int r, int c) const { return engine.keyCellGrid()[r][c]; }
    lightRgb shown(int r, int c) const { return rgbOf(engine.keyDisplayGrid()[r][c]); }
    int litCells() const
    {
        int n = 0;
        for (const auto& row : engine.keyCellGrid())
            for (const lightCell& x : row)
                n += x.ramp != RampStill ? 1 : 0;
        return n;
    }
    // Forces the next origin step of Aurora.
    void stepAuroraNow()
    {
        lightEngineTestAccess::setAuroraSteps(engine, static_cast<uint16_t>(engine.auroraLitThreshold()));
        engine.stepAuroraOrigins();
    }

    KeyGrid keys;
    viewedLightEngine engine;
};

// --- Twinkle -----------------------------------------------------------------------------------

TEST_F(Effects, TwinkleStartsAFlashEverySecondTickInTheFixedOrder)
{
    for (bool full : {false, true}) {
        configure(9, full);
        const int startColour = lightTables::twinkleStartColors[18 * 6 + 1];
        EXPECT_EQ(cell(1, 18).counter, startColour);
        tick();
        EXPECT_EQ(cell(1, 18).ramp, RampStill) << "full " << full;
        tick();
        // twinkleOrder[1] is 109: row 1, column 18.
        EXPECT_EQ(cell(1, 18).ramp, RampRising) << "full " << full;
        EXPECT_EQ(cell(1, 18).level, full ? 0 : 1);
        EXPECT_EQ(cell(1, 18).counter, full ? (startColour == 0 ? 7 : startColour - 1) : startColour);
        tick(2);
        // The next one, twinkleOrder[2] = 17: row 5, column 2.
        EXPECT_EQ(cell(5, 2).ramp, RampRising);
        EXPECT_EQ(litCells(), 2);
    }
}

TEST_F(Effects, TwinkleFlashRisesAndFallsByFour)
{
    configure(9, false);
    tick(2);
    struct Step {
        int ticksAfterStart;
        int level;
        int ramp;
    };
    // Single colour starts at 1: 5, 9, ..., 253, then 255 with the report.
    const Step steps[] = {{1, 5, 1}, {63, 253, 1}, {64, 255, 2}, {65, 251, 2}, {127, 3, 2}, {128, 0, 0}};
    int done = 0;
    for (const Step& s : steps) {
        tick(s.ticksAfterStart - done);
        done = s.ticksAfterStart;
        EXPECT_EQ(cell(1, 18).level, s.level) << "after " << s.ticksAfterStart;
        EXPECT_EQ(cell(1, 18).ramp, s.ramp) << "after " << s.ticksAfterStart;
        // White over black by the level.
        EXPECT_EQ(shown(1, 18), blend(kWhite, kBlack, s.level)) << "after " << s.ticksAfterStart;
    }
}

TEST_F(Effects, TwinkleCounterZeroFlashesWhite)
{
    configure(9, true, 0, kWhite, kBlue);
    // Each flash of (1, 18) counts its colour down; wait out the one that
    // reaches 0, then tick to the start of the next and one step into it.
    for (int i = 0; i < 20000 && !(cell(1, 18).counter == 0 && cell(1, 18).ramp == RampStill); ++i)
        tick();
    ASSERT_EQ(cell(1, 18).counter, 0);
    ASSERT_EQ(cell(1, 18).ramp, RampStill);
    for (int i = 0; i < 20000 && cell(1, 18).ramp == RampStill; ++i)
        tick();
    tick();
    EXPECT_EQ(cell(1, 18).counter, 7);
    EXPECT_EQ(cell(1, 18).level, 4);
    EXPECT_EQ(shown(1, 18), blend(kWhite, kBlue, 4));
    // A counter no table entry has (left by another effect) ends the step safely.
    lightEngineTestAccess::keyCell(engine, 0, 0).counter = 40;
    tick();
}

// --- Snack -------------------------------------------------------------------------------------

TEST_F(Effects, SnackHeadStartsAtTheModelsPathEnds)
{
    struct Case {
        int keyCount;
        int direction;
        int row;
        int column;
    };
    const Case cases[] = {
        {61, 0, 1, 0}, {61, 1, 5, 14}, {61, 6, 1, 0}, {61, 7, 5, 14},
        {104, 0, 0, 0}, {104, 1, 5, 0}, {87, 1, 5, 0}, {84, 3, 5, 0},
        // 100 keys take the 104-key path but keep the LED count of 84 keys, 95.
        {100, 5, 4, 7},
    };
    for (const Case& c : cases) {
        engine.setKeyboardKeyCount(c.keyCount);
        configure(5, false, c.direction, {1, 2, 3}, kBlue);
        int heads = 0;
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < kColumns; ++col)
                heads += cell(r, col).counter == 9 ? 1 : 0;
        EXPECT_EQ(heads, 1) << c.keyCount << " keys, direction " << c.direction;
        EXPECT_EQ(cell(c.row, c.column).counter, 9) << c.keyCount << " keys, direction " << c.direction;
        // Orange even in single colour, until its first move.
        EXPECT_EQ(cell(c.row, c.column).color(), kOrange);
        EXPECT_EQ(shown(c.row, c.column), kOrange);
    }
}

// The first move waits for the head to rise from 0; a new head later in the
// sweep takes its first step in the same tick, so later moves along the
// sweep come one tick sooner.
TEST_F(Effects, SnackHeadMovesAtTheRampPace)
{
    struct Case {
        bool full;
        std::vector<int> moveTicks;
        lightRgb head;
    };
    for (const Case& c : {Case{true, {5, 9, 13}, kOrange}, Case{false, {4, 7, 10}, kWhite}}) {
        engine.setKeyboardKeyCount(104);
        configure(5, c.full, 0, kWhite, kBlue);
        int ticks = 0;
        for (int move = 1; move <= 3; ++move) {
            tick(c.moveTicks[move - 1] - 1 - ticks);
            EXPECT_EQ(engine.snakeHeadPosition(), move - 1) << "full " << c.full << " move " << move;
            tick();
            ticks = c.moveTicks[move - 1];
            EXPECT_EQ(engine.snakeHeadPosition(), move) << "full " << c.full << " move " << move;
            EXPECT_EQ(cell(0, move).counter, 9);
            EXPECT_EQ(cell(0, move).color(), c.head);
            EXPECT_EQ(shown(0, move), c.head);
        }
    }
}

TEST_F(Effects, SnackTailStepsThroughThePaletteIntoColourTwo)
{
    engine.setKeyboardKeyCount(104);
    configure(5, true, 0, kWhite, kBlue);
    std::vector<lightRgb> seen;
    for (int i = 0; i < 120; ++i) {
        tick();
        const lightRgb c = shown(0, 0);
        if (seen.empty() || seen.back() != c)
            seen.push_back(c);
    }
    const std::vector<lightRgb> expected{kOrange, keyPressPalette[7], keyPressPalette[5], keyPressPalette[3],
                                         keyPressPalette[1], kBlue};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(cell(0, 0).ramp, RampStill);
}

TEST_F(Effects, SnackWrapsFromTheLastStepToTheFirst)
{
    // On 61 keys step 0 is row 1, column 0 and the last step, 74, row 5, column 14.
    struct Case {
        int direction;
        int headRow, headColumn;
        int nextRow, nextColumn;
    };
    for (const Case& c : {Case{0, 5, 14, 1, 0}, Case{1, 1, 0, 5, 14}}) {
        engine.setKeyboardKeyCount(61);
        configure(5, true, c.direction);
        // The head walks the whole path to its last step.
        for (int i = 0; i < 20000 && engine.snakeHeadPosition() != engine.modelLedCount(); ++i)
            tick();
        ASSERT_EQ(engine.snakeHeadPosition(), engine.modelLedCount()) << "direction " << c.direction;
        ASSERT_EQ(cell(c.headRow, c.headColumn).counter, 9) << "direction " << c.direction;
        // Once the head there reaches full level, it wraps to the other end.
        for (int i = 0; i < 100 && engine.snakeHeadPosition() == engine.modelLedCount(); ++i)
            tick();
        EXPECT_EQ(engine.snakeHeadPosition(), 0);
        EXPECT_EQ(cell(c.nextRow, c.nextColumn).counter, 9) << "direction " << c.direction;
        EXPECT_EQ(cell(c.headRow, c.headColumn).counter, 8) << "direction " << c.direction;
    }
}

// A LED count the path has no step for (a key count that leaves it from an
// earlier model) ends the step instead of reading past the path.
TEST_F(Effects, SnackStepPastThePathEndIsSkipped)
{
    engine.setKeyboardKeyCount(104);   // ledCount 131
    engine.setKeyboardKeyCount(61);    // 61-key path, 75 steps
    lightEngineTestAccess::setLedCount(engine, 131);
    configure(5, true, 1);             // odd: starts at step 131
    tick(50);
    for (const auto& row : engine.keyCellGrid())
        for (const lightCell& x : row)
            EXPECT_NE(x.counter, 9);
}

// --- Reactive and Cross ------------------------------------------------------------------------

TEST_F(Effects, ReactiveFullColourGlidesDownThePalette)
{
    configure(6, true, 0, kWhite, kBlue);
    engine.onDeviceKeyPressed(2, 3);
    tick();
    EXPECT_EQ(cell(2, 3).counter, 8);
    EXPECT_EQ(cell(2, 3).ramp, RampFalling);
    // Fresh orange over yellow by 255.
    EXPECT_EQ(shown(2, 3), blend(kOrange, keyPressPalette[8], 255));
    // Each palette step takes 19 ticks; odd counters take their palette colour.
    for (int k = 1; k <= 7; ++k) {
        tick(19);
        EXPECT_EQ(cell(2, 3).counter, 8 - k) << "step " << k;
        EXPECT_EQ(cell(2, 3).ramp, k % 2 ? RampRising : RampFalling) << "step " << k;
        EXPECT_EQ(cell(2, 3).color(), keyPressPalette[(8 - k) | 1]) << "step " << k;
    }
    tick(19);
    EXPECT_EQ(cell(2, 3).counter, 0);
    EXPECT_EQ(cell(2, 3).ramp, RampFalling);   // the last fade
    tick(40);
    EXPECT_EQ(cell(2, 3).ramp, RampStill);
    EXPECT_EQ(shown(2, 3), blend(keyPressPalette[1], kBlue, 0));
}

TEST_F(Effects, ReactiveSingleColourFadesIn128Ticks)
{
    configure(6, false, 0, kWhite, kBlack);
    engine.onDeviceKeyPressed(0, 0);
    engine.onDeviceKeyPressed(5, 21);
    tick(127);
    for (auto [r, c] : {std::pair{0, 0}, std::pair{5, 21}}) {
        EXPECT_EQ(cell(r, c).level, 1);
        EXPECT_EQ(shown(r, c), blend(kWhite, kBlack, 1));
    }
    tick();
    EXPECT_EQ(cell(5, 21).ramp, RampStill);
    EXPECT_EQ(cell(5, 21).level, 0);
    EXPECT_EQ(litCells(), 0);
}

TEST_F(Effects, CrossOnTheEdgeKeysLightsTheirRowAndColumn)
{
    for (auto [r, c] : {std::pair{0, 0}, std::pair{5, 21}, std::pair{5, 0}, std::pair{0, 21}}) {
        configure(11, false, 0, kWhite, kBlack);
        engine.onDeviceKeyPressed(r, c);
        EXPECT_EQ(litCells(), 27) << r << "," << c;
        tick();
        for (int rr = 0; rr < kRows; ++rr)
            for (int cc = 0; cc < kColumns; ++cc)
                EXPECT_EQ(shown(rr, cc), (rr == r || cc == c) ? blend(kWhite, kBlack, 253) : kBlack);
    }
}

// --- Aurora -------------------------------------------------------------------------------------

TEST_F(Effects, AuroraSpreadingFromColumnZeroWalksToTheRightEdge)
{
    configure(7, true, 0);
    engine.onDeviceKeyPressed(2, 0);
    for (int radius = 0; radius <= 21; ++radius) {
        stepAuroraNow();
        EXPECT_EQ(cell(2, radius).counter, 9) << "radius " << radius;
        EXPECT_EQ(cell(2, radius).ramp, RampRising) << "radius " << radius;
        EXPECT_EQ(engine.originRadiusSlots()[19], radius + 1);
    }
    stepAuroraNow();   // radius 22: both sides are off the grid
    EXPECT_EQ(engine.originColumnSlots()[19], viewedLightEngine::kEmptyOrigin);
    EXPECT_EQ(engine.nextOriginSlot(), 19);
}

TEST_F(Effects, AuroraGatheringFromColumnFive)
{
    configure(7, false, 1, kWhite, kBlack);
    engine.onDeviceKeyPressed(3, 5);
    EXPECT_EQ(engine.originRadiusSlots()[19], 16);
    for (int radius = 16; radius >= 0; --radius) {
        // A tick between the steps fades what the earlier steps lit (its six
        // origin calls stay below the forty of a step), so only the cells
        // this step lit are falling from full level.
        tick();
        stepAuroraNow();
        std::vector<int> lit;
        for (int c = 0; c < kColumns; ++c)
            if (cell(3, c).ramp == RampFalling && cell(3, c).level == 255)
                lit.push_back(c);
        std::vector<int> expected;
        if (radius <= 5)
            expected.push_back(5 - radius);
        if (radius > 0 || expected.empty())
            expected.push_back(5 + radius);
        EXPECT_EQ(lit, expected) << "radius " << radius;
        EXPECT_EQ(cell(3, 5 + radius).level, 255);
        EXPECT_EQ(cell(3, 5 + radius).counter, 1);
    }
    // Removed after the step that lit the origin itself.
    EXPECT_EQ(engine.originColumnSlots()[19], viewedLightEngine::kEmptyOrigin);
}

TEST_F(Effects, AuroraOriginsStepEveryThirtyTwoOrFortyCalls)
{
    struct Case {
        bool full;
        int calls;
    };
    for (const Case& c : {Case{true, 32}, Case{false, 40}}) {
        configure(7, c.full, 0);
        lightEngineTestAccess::setAuroraSteps(engine, 0);
        engine.onDeviceKeyPressed(1, 10);
        for (int i = 1; i < c.calls; ++i)
            engine.stepAuroraOrigins();
        EXPECT_EQ(engine.originRadiusSlots()[19], 0) << "full " << c.full;
        engine.stepAuroraOrigins();
        EXPECT_EQ(engine.originRadiusSlots()[19], 1) << "full " << c.full;
        EXPECT_EQ(engine.auroraSteps(), 0);
    }
}

// A new set-up keeps the step counters, so the first step after it can come early.
TEST_F(Effects, StepCountersSurviveASetUp)
{
    configure(7, true, 0);
    lightEngineTestAccess::setAuroraSteps(engine, 200);
    lightEngineTestAccess::setRippleSteps(engine, 40);
    configure(8, true, 0);
    configure(7, true, 0);
    EXPECT_EQ(engine.auroraSteps(), 200);
    EXPECT_EQ(engine.rippleSteps(), 40);
}

// The counters are the engine's own: another engine starts at 0, and its
// steps neither move this engine's counters nor are moved by them.
TEST_F(Effects, EachEngineCountsItsOwnSteps)
{
    configure(7, true, 0);
    lightEngineTestAccess::setAuroraSteps(engine, 200);
    lightEngineTestAccess::setRippleSteps(engine, 40);
    viewedLightEngine other;
    other.retire();
    EXPECT_EQ(other.auroraSteps(), 0);
    EXPECT_EQ(other.rippleSteps(), 0);
    other.stepAuroraOrigins();
    other.stepRippleOrigins();
    EXPECT_EQ(engine.auroraSteps(), 200);
    EXPECT_EQ(engine.rippleSteps(), 40);
    engine.stepAuroraOrigins();
    engine.stepRippleOrigins();
    EXPECT_EQ(other.auroraSteps(), 1);
    EXPECT_EQ(other.rippleSteps(), 11);
}

// --- The origin ring --------------------------------------------------------------------------

TEST_F(Effects, RemovingAnOriginKeepsTheTakenBlockAtTheTop)
{
    configure(8, true, 0);
    for (int i = 0; i < 3; ++i)
        engine.onDeviceKeyPressed(i, 10 + i);   // slots 19, 18, 17
    EXPECT_EQ(engine.nextOriginSlot(), 16);
    engine.removeRippleOrigin(18);
    EXPECT_EQ(engine.nextOriginSlot(), 17);
    EXPECT_EQ(engine.originColumnSlots()[19], 10);
    EXPECT_EQ(engine.originColumnSlots()[18], 12);
    EXPECT_EQ(engine.originColumnSlots()[17], viewedLightEngine::kEmptyOrigin);
    engine.onDeviceKeyPressed(4, 14);
    EXPECT_EQ(engine.originColumnSlots()[17], 14);
    engine.removeRippleOrigin(40);   // no such slot
    EXPECT_EQ(engine.nextOriginSlot(), 16);
}

TEST_F(Effects, FullRingFreedByARemovalTakesTheNextPressInSlotZero)
{
    configure(7, true, 0);
    for (int i = 0; i < 20; ++i)
        engine.onDeviceKeyPressed(i % 6, i);
    ASSERT_EQ(engine.nextOriginSlot(), 0);
    engine.onDeviceKeyPressed(5, 21);   // full: dropped
    EXPECT_EQ(engine.originColumnSlots()[0], 19);

    engine.removeRippleOrigin(5);
    EXPECT_EQ(engine.originColumnSlots()[1], 19);   // the former slot 0 lives on in slot 1
    EXPECT_EQ(engine.originColumnSlots()[0], viewedLightEngine::kEmptyOrigin);
    EXPECT_EQ(engine.nextOriginSlot(), 0);
    engine.onDeviceKeyPressed(5, 21);
    EXPECT_EQ(engine.originColumnSlots()[0], 21);
    EXPECT_EQ(engine.originColumnSlots()[1], 19);
    engine.onDeviceKeyPressed(4, 20);   // full again
    EXPECT_EQ(engine.originColumnSlots()[0], 21);
}

// --- Ripple -------------------------------------------------------------------------------------

TEST_F(Effects, RippleColumnsTakeTheirColourFromTheRadius)
{
    configure(8, true, 0);
    struct Case {
        int radius;
        int counter;
    };
    for (const Case& c : {Case{0, 9}, Case{1, 8}, Case{8, 1}, Case{9, 9}, Case{17, 1}}) {
        engine.lightRippleCell(2, 3, static_cast<uint8_t>(c.radius));
        EXPECT_EQ(cell(2, 3).counter, c.counter) << "radius " << c.radius;
        EXPECT_EQ(cell(2, 3).ramp, RampRising);
    }
}

TEST_F(Effects, RippleLightsWholeColumnsOnBothSides)
{
    struct Case {
        int column;
        int radius;
        std::vector<int> columns;
        bool lit;
    };
    const Case cases[] = {
        {5, 3, {2, 8}, true}, {0, 0, {0}, true}, {21, 4, {17}, true}, {0, 21, {21}, true}, {3, 19, {}, false},
    };
    for (const Case& c : cases) {
        configure(8, false, 0, kWhite, kBlack);
        EXPECT_EQ(engine.lightRippleColumns(2, static_cast<uint8_t>(c.column), static_cast<uint8_t>(c.radius)), c.lit);
        for (int col = 0; col < kColumns; ++col) {
            const bool expected = std::find(c.columns.begin(), c.columns.end(), col) != c.columns.end();
            for (int r = 0; r < kRows; ++r)
                EXPECT_EQ(cell(r, col).ramp == RampFalling, expected) << "column " << c.column << " radius " << c.radius;
        }
    }
    EXPECT_FALSE(engine.lightRippleColumns(6, 3, 0));
    EXPECT_FALSE(engine.lightRippleColumns(0, 22, 0));
}

TEST_F(Effects, RippleOriginsStepEverySixTicksInFullColourAndFiveInSingle)
{
    struct Case {
        bool full;
        int ticks;
    };
    for (const Case& c : {Case{true, 6}, Case{false, 5}}) {
        configure(8, c.full, 0, kWhite, kBlack);
        lightEngineTestAccess::setRippleSteps(engine, 0);
        engine.onDeviceKeyPressed(2, 7);
        tick(c.ticks - 1);
        EXPECT_EQ(litCells(), 0) << "full " << c.full;
        tick();
        EXPECT_EQ(litCells(), 6) << "full " << c.full;
        EXPECT_EQ(engine.originRadiusSlots()[19], 1);
    }
}

// --- Speed Respond --------------------------------------------------------------------------------

TEST_F(Effects, SpeedRespondFillsRowsThePressesKeepUp)
{
    struct Case {
        int direction;
        int firstRow;
        int secondRow;
    };
    for (const Case& c : {Case{0, 5, 4}, Case{1, 0, 1}, Case{6, 5, 4}, Case{7, 0, 1}}) {
        configure(12, true, c.direction);
        engine.onDeviceKeyPressed(0, 0);
        EXPECT_EQ(engine.litRespondRows(), 1);
        EXPECT_EQ(cell(c.firstRow, 10).level, 255) << "direction " << c.direction;
        EXPECT_EQ(cell(c.firstRow, 10).color(), lightTables::respondRowColors[0]);
        // The position plays no part: a key without a cell counts too.
        engine.onDeviceKeyPressed(-1, 40);
        EXPECT_EQ(engine.litRespondRows(), 2);
        EXPECT_EQ(cell(c.secondRow, 21).level, 235) << "direction " << c.direction;
        EXPECT_EQ(cell(c.secondRow, 0).color(), lightTables::respondRowColors[1]);
        EXPECT_EQ(cell(c.firstRow, 0).level, 255);
        for (int i = 0; i < 10; ++i)
            engine.onDeviceKeyPressed(0, 0);
        EXPECT_EQ(engine.litRespondRows(), 6);
        for (int r = 0; r < kRows; ++r) {
            const int i = (c.direction & 1) ? r : 5 - r;
            EXPECT_EQ(cell(r, 0).level, 255 - 20 * i);
        }
    }
}

TEST_F(Effects, SpeedRespondTopRowFadesAndTheBarSinks)
{
    configure(12, false, 0, kWhite, kBlack);
    engine.onDeviceKeyPressed(0, 0);
    engine.onDeviceKeyPressed(0, 0);
    ASSERT_EQ(engine.litRespondRows(), 2);
    tick(6);   // the top row, 4, falls by 25 from 235
    EXPECT_EQ(cell(4, 0).level, 85);
    EXPECT_EQ(cell(5, 0).level, 255);
    EXPECT_EQ(shown(4, 3), blend(kWhite, kBlack, 85));
    tick(3);   // 60, 35, 10
    EXPECT_EQ(engine.litRespondRows(), 2);
    tick();    // 0 with the report
    EXPECT_EQ(cell(4, 0).level, 0);
    EXPECT_EQ(engine.litRespondRows(), 1);
    tick(11);
    EXPECT_EQ(engine.litRespondRows(), 0);
    tick(3);
    EXPECT_EQ(engine.litRespondRows(), 0);

    configure(12, false, 0, kWhite, kBlack);
    engine.onDeviceKeyPressed(0, 0);
    tick(6);   // 105: below 121
    engine.onDeviceKeyPressed(0, 0);
    EXPECT_EQ(engine.litRespondRows(), 1);
    EXPECT_EQ(cell(5, 0).level, 255);
}

} // namespace
