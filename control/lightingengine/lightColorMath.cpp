/*
 * Moves colours around the hue ring of fully saturated colours (red, yellow, green, cyan, blue,
 * magenta, back to red), where two channels sit at 0 and 255 and the third varies. walk() finds
 * the edge a colour sits on and moves its free channel one step; huePosition() turns an edge
 * colour into an index along the ring, and hueRingColor() turns an index back into a colour.
 */
#include "lightColorMath.h"

namespace {

// The six edge tests, in the order the keyboard applies them; the first that
// holds moves one channel and the rest are skipped.
lightRgb walk(lightRgb c, bool rising, int step)
{
    int& r = c.red;
    int& g = c.green;
    int& b = c.blue;
    if (rising) {
        if (g == 255 && b == 0 && r != 0)
            r = subClamp(r, step);
        else if (g == 0 && b == 255 && r != 255)
            r = addClamp(r, step);
        else if (b == 255 && r == 0 && g != 0)
            g = subClamp(g, step);
        else if (b == 0 && r == 255 && g != 255)
            g = addClamp(g, step);
        else if (r == 255 && g == 0 && b != 0)
            b = subClamp(b, step);
        else if (r == 0 && g == 255 && b != 255)
            b = addClamp(b, step);
    } else {
        if (g == 255 && b == 0 && r != 255)
            r = addClamp(r, step);
        else if (g == 0 && b == 255 && r != 0)
            r = subClamp(r, step);
        else if (b == 255 && r == 0 && g != 255)
            g = addClamp(g, step);
        else if (b == 0 && r == 255 && g != 0)
            g = subClamp(g, step);
        else if (r == 255 && g == 0 && b != 255)
            b = addClamp(b, step);
        else if (r == 0 && g == 255 && b != 0)
            b = subClamp(b, step);
    }
    return c;
}

} // namespace

lightRgb hueWalkStep(const lightRgb& color, int direction, uint8_t step)
{
    // Only the lowest bit of direction counts: an odd value walks toward higher huePosition
    // values, an even one toward lower, e.g. red (255,0,0) rising becomes (255,step,0).
    return walk(color, (direction & 1) != 0, step);
}

lightRgb hueWalkStepRadar(const lightRgb& color, int mode, int step)
{
    // Any mode other than 0 or 1 returns the colour unchanged; mode 1 walks like an odd direction.
    if (mode != 0 && mode != 1)
        return color;
    return walk(color, mode == 1, step);
}

int huePosition(const lightRgb& c)
{
    const auto inRange = [](int v) { return v >= 0 && v <= 255; };
    if (!inRange(c.red) || !inRange(c.green) || !inRange(c.blue))
        return -1;
    // Each edge fixes two channels and the third gives the offset within its 255-wide segment,
    // e.g. (128,255,0) gives 255 + 127 = 382; a colour on no edge, like (100,100,100), gives -1.
    if (c.red == 255 && c.blue == 0)
        return c.green;
    if (c.green == 255 && c.blue == 0)
        return 255 + (255 - c.red);
    if (c.red == 0 && c.green == 255)
        return 510 + c.blue;
    if (c.red == 0 && c.blue == 255)
        return 765 + (255 - c.green);
    if (c.green == 0 && c.blue == 255)
        return 1020 + c.red;
    if (c.red == 255 && c.green == 0)
        return 1275 + (255 - c.blue);
    return -1;
}

lightRgb hueRingColor(int position)
{
    // The double modulo also wraps negative positions, so -1 lands on the ring's last index.
    const int p = ((position % kHueRingLength) + kHueRingLength) % kHueRingLength;
    const int edge = p / 255;
    const int t = p % 255;
    switch (edge) {
    // Position 382 gives edge 1 and t 127, so (128,255,0), the colour huePosition maps to 382.
    case 0: return {255, t, 0};
    case 1: return {255 - t, 255, 0};
    case 2: return {0, 255, t};
    case 3: return {0, 255 - t, 255};
    case 4: return {t, 0, 255};
    default: return {255, 0, 255 - t};
    }
}
