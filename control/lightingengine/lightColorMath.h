#pragma once
// The integer colour operations every lighting effect is built from. They are
// exact: the keyboard runs the same arithmetic, and the on-screen preview has
// to match it step for step, so no floating point and no rounding beyond the
// truncations written here.

#include <cstdint>

// One colour as three channels, 0-255 in normal use. Kept as plain integers so
// out-of-range values from a configuration record travel unchanged until the
// display step clamps them.
struct lightRgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

constexpr bool operator==(const lightRgb& a, const lightRgb& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
constexpr bool operator!=(const lightRgb& a, const lightRgb& b) { return !(a == b); }

// The working state of one LED.
struct lightCell {
    int red = 0;
    int green = 0;
    int blue = 0;
    int level = 0;    // 0-255 intensity of the fading effects
    int ramp = 0;     // 0 still, 1 rising towards 255, 2 falling towards 0
    int counter = 0;  // per-effect step or palette counter
    int spare = 0;    // only the music effect gives it a meaning

    constexpr lightRgb color() const { return {red, green, blue}; }
    constexpr void setColor(const lightRgb& c)
    {
        red = c.red;
        green = c.green;
        blue = c.blue;
    }
};

// Ramp modes and the outcomes rampLevel reports.
enum : uint8_t {
    RampStill = 0,
    RampRising = 1,
    RampFalling = 2,
};

constexpr int subClamp(int a, int b) { return a < b ? 0 : a - b; }
constexpr int addClamp(int a, int b) { return a + b > 255 ? 255 : a + b; }

// Moves `level` one step in `mode`. Returns RampRising when a rising ramp hit
// 255, RampFalling when a falling ramp hit 0, else 0. A step that lands exactly
// on the end reports nothing; the next call does.
constexpr uint8_t rampLevel(int& level, uint8_t step, uint8_t mode)
{
    if (mode == RampRising) {
        if (level + step > 255) {
            level = 255;
            return RampRising;
        }
        level += step;
    } else if (mode == RampFalling) {
        if (step > level) {
            level = 0;
            return RampFalling;
        }
        level -= step;
    }
    return 0;
}

// One step along the ring of saturated colours (the six edges of the colour
// cube); bit 0 of `direction` set walks red, yellow, green, cyan, blue, magenta.
// A step stops at a corner; colours off the ring come back unchanged.
lightRgb hueWalkStep(const lightRgb& color, int direction, uint8_t step);
// The same walk for the radar: mode 0 falling, 1 rising, anything else still.
lightRgb hueWalkStepRadar(const lightRgb& color, int mode, int step);

// `color` over `background` by `level`, per channel (c x L + g x (255 - L)) / 256.
constexpr int blendChannel(int c, int g, int level) { return (c * level + g * (255 - level)) / 256; }
constexpr lightRgb blend(const lightRgb& color, const lightRgb& background, int level)
{
    return {blendChannel(color.red, background.red, level),
            blendChannel(color.green, background.green, level),
            blendChannel(color.blue, background.blue, level)};
}

// Positions 0-1529 on the saturated ring, 255 steps an edge, starting at red.
constexpr int kHueRingLength = 1530;
// The position of a colour on the ring, or -1 for a colour off it.
int huePosition(const lightRgb& color);
// The colour at a position (taken modulo the ring's length).
lightRgb hueRingColor(int position);
