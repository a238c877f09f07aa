// The colour arithmetic the effects are built from, against the worked
// examples and the invariants of the ring.

#include "lightColorMath.h"
#include "lightDealEngine.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets the failure messages below print a colour as (red, green, blue).
static std::ostream& operator<<(std::ostream& os, const lightRgb& c)
{
    return os << '(' << c.red << ", " << c.green << ", " << c.blue << ')';
}

namespace {

// One call of rampLevel: the level before it, the step, the mode, the level expected after it and
// the expected return, where 0 means the ramp has not reported yet.
struct RampCase {
    int level;
    int step;
    int mode;
    int levelAfter;
    int result;
};

TEST(ColorMath, RampLevelSteps)
{
    // Rising from 250 by 5 clamps to 255 and still returns 0; only the next call, already at 255,
    // returns RampRising. RampStill and the unknown mode 3 leave the level alone and return 0.
    const RampCase cases[] = {
        {250, 5, RampRising, 255, 0},     // lands on 255: no report yet
        {255, 5, RampRising, 255, RampRising},
        {254, 2, RampRising, 255, RampRising},
        {0, 2, RampRising, 2, 0},
        {3, 4, RampFalling, 0, RampFalling},
        {4, 4, RampFalling, 0, 0},        // lands on 0: no report yet
        {0, 4, RampFalling, 0, RampFalling},
        {100, 9, RampStill, 100, 0},
        {100, 9, 3, 100, 0},
    };
    for (const RampCase& c : cases) {
        int level = c.level;
        const int result = rampLevel(level, static_cast<uint8_t>(c.step), static_cast<uint8_t>(c.mode));
        EXPECT_EQ(level, c.levelAfter) << "level " << c.level << " step " << c.step << " mode " << c.mode;
        EXPECT_EQ(result, c.result) << "level " << c.level << " step " << c.step << " mode " << c.mode;
    }
}

// A rising ramp from 0 by 2 reads 2, 4, ..., 254 and reports on the 128th
// call; a falling one from 255 reads 253, ..., 1 and reports on the 128th.
TEST(ColorMath, RampLevelFullSweepsTakeOneCallPastTheEnd)
{
    int level = 0;
    int calls = 0;
    while (rampLevel(level, 2, RampRising) == 0) {
        ++calls;
        ASSERT_EQ(level, 2 * calls);
    }
    // The loop counts only the calls that return 0, so the reporting call is added: 127 silent
    // steps reach 254, and the 128th clamps to 255 and reports.
    EXPECT_EQ(calls + 1, 128);
    EXPECT_EQ(level, 255);

    calls = 0;
    // The falling sweep starts from the 255 that the rising sweep left behind.
    while (rampLevel(level, 2, RampFalling) == 0) {
        ++calls;
        ASSERT_EQ(level, 255 - 2 * calls);
    }
    EXPECT_EQ(calls + 1, 128);
    EXPECT_EQ(level, 0);
}

TEST(ColorMath, Clamps)
{
    // subClamp floors at 0 and addClamp caps at 255: 246 + 9 is exactly 255, while 245 + 9 stays
    // at 254.
    EXPECT_EQ(subClamp(5, 9), 0);
    EXPECT_EQ(subClamp(9, 9), 0);
    EXPECT_EQ(subClamp(9, 5), 4);
    EXPECT_EQ(addClamp(250, 9), 255);
    EXPECT_EQ(addClamp(246, 9), 255);
    EXPECT_EQ(addClamp(245, 9), 254);
}

struct WalkCase {
    lightRgb from;
    int direction;
    int step;
    lightRgb to;
};

TEST(ColorMath, HueWalkStep)
{
    // Odd directions rise and even ones fall, so from red, 1 adds green and 0 adds blue. A step
    // that would pass a corner stops on it. Grey, white, black and (200, 100, 50) lie off the ring
    // and come back unchanged.
    const WalkCase cases[] = {
        {{255, 0, 0}, 1, 6, {255, 6, 0}},
        {{255, 0, 0}, 0, 6, {255, 0, 6}},
        {{255, 0, 0}, 3, 6, {255, 6, 0}},    // only bit 0 counts
        {{255, 0, 0}, 2, 6, {255, 0, 6}},
        {{0, 250, 255}, 1, 9, {0, 241, 255}},
        {{0, 5, 255}, 1, 9, {0, 0, 255}},    // stops at the corner
        {{0, 0, 255}, 1, 9, {9, 0, 255}},    // and continues on the next edge
        {{255, 255, 0}, 1, 9, {246, 255, 0}},
        {{255, 255, 0}, 0, 9, {255, 246, 0}},
        {{255, 0, 250}, 1, 9, {255, 0, 241}},
        {{128, 128, 128}, 1, 9, {128, 128, 128}},
        {{255, 255, 255}, 0, 9, {255, 255, 255}},
        {{0, 0, 0}, 1, 9, {0, 0, 0}},
        {{200, 100, 50}, 1, 9, {200, 100, 50}},
    };
    for (const WalkCase& c : cases)
        EXPECT_EQ(hueWalkStep(c.from, c.direction, static_cast<uint8_t>(c.step)), c.to)
            << c.from << " direction " << c.direction << " step " << c.step;
}

TEST(ColorMath, HueWalkStepRadarModes)
{
    const lightRgb start{0, 255, 100};
    EXPECT_EQ(hueWalkStepRadar(start, 0, 12), hueWalkStep(start, 0, 12));
    EXPECT_EQ(hueWalkStepRadar(start, 1, 12), hueWalkStep(start, 1, 12));
    // Direction 1 raises the blue of (0, 255, 100) by 12, to 112.
    EXPECT_EQ(hueWalkStepRadar(start, 1, 12), (lightRgb{0, 255, 112}));
    // Modes other than 0 and 1, negative ones included, return the colour unchanged.
    for (int mode : {2, 3, -1, 4})
        EXPECT_EQ(hueWalkStepRadar(start, mode, 12), start) << "mode " << mode;
}

// Rising with step 9 takes 29 calls an edge and 174 for the whole ring, and
// the ring position only ever grows; falling retraces it.
TEST(ColorMath, HueWalkGoesRoundTheRing)
{
    for (int direction : {1, 0}) {
        lightRgb c{255, 0, 0};
        int previous = 0;
        int calls = 0;
        do {
            c = hueWalkStep(c, direction, 9);
            ++calls;
            const int p = huePosition(c);
            ASSERT_GE(p, 0) << c;
            // Taking the difference modulo the ring length counts a step across position 0 as
            // forward movement.
            const int moved = direction ? (p - previous + kHueRingLength) % kHueRingLength
                                        : (previous - p + kHueRingLength) % kHueRingLength;
            ASSERT_GE(moved, 1) << c;
            ASSERT_LE(moved, 9) << c;
            previous = p;
            // At step 9, 28 steps reach 252 and the 29th clamps onto the corner, so every 29th
            // call lands on a multiple of 255, and six edges take 174 calls.
            if (calls % 29 == 0) {
                EXPECT_EQ(p % 255, 0) << "corner after " << calls << " calls";
            }
        } while (c != lightRgb{255, 0, 0} && calls < 1000);
        EXPECT_EQ(calls, 174) << "direction " << direction;
    }
}

TEST(ColorMath, Blend)
{
    // Every case fits (first × level + second × (255 − level)) / 256 per channel, truncated. For
    // example, red gives 255 × 128 / 256 = 127.5, which truncates to 127, and blue gives 255 × 127
    // / 256 = 126.5, which truncates to 126.
    EXPECT_EQ(blend({255, 0, 0}, {0, 0, 255}, 128), (lightRgb{127, 0, 126}));
    EXPECT_EQ(blend({255, 255, 255}, {0, 0, 0}, 255), (lightRgb{254, 254, 254}));
    EXPECT_EQ(blend({255, 255, 255}, {0, 0, 0}, 0), (lightRgb{0, 0, 0}));
    EXPECT_EQ(blend({0, 0, 0}, {255, 100, 1}, 0), (lightRgb{254, 99, 0}));
    EXPECT_EQ(blend({200, 100, 50}, {0, 0, 0}, 1), (lightRgb{0, 0, 0}));
}

TEST(ColorMath, BlendCellColorUsesTheCellLevel)
{
    lightCell cell;
    cell.setColor({255, 0, 0});
    // Only the cell's level and colour feed the blend. The counter of 7 and the 9s already in out
    // do not change the result.
    cell.level = 128;
    cell.counter = 7;
    lightRgb out{9, 9, 9};
    lightDealEngine::blendCellColor(cell, {0, 0, 255}, out);
    EXPECT_EQ(out, (lightRgb{127, 0, 126}));
}

TEST(ColorMath, HuePositionsRoundTrip)
{
    // Each ring position maps to a colour and back to the same position.
    for (int p = 0; p < kHueRingLength; ++p)
        ASSERT_EQ(huePosition(hueRingColor(p)), p) << p;
    EXPECT_EQ(hueRingColor(kHueRingLength), (lightRgb{255, 0, 0}));
    // Positions wrap modulo the ring length, so 1529 and -1 give the same colour.
    EXPECT_EQ(hueRingColor(1529), (lightRgb{255, 0, 1}));
    EXPECT_EQ(hueRingColor(-1), (lightRgb{255, 0, 1}));
    // Colours off the ring, including a channel of 256, have position -1.
    for (const lightRgb c : {lightRgb{0, 0, 0}, lightRgb{255, 255, 255}, lightRgb{128, 128, 128},
                             lightRgb{200, 100, 50}, lightRgb{256, 0, 0}})
        EXPECT_EQ(huePosition(c), -1) << c;
}

} // namespace
