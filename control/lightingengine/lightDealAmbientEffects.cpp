// The keyboard effects that run without key presses and without a travelling
// head: Static, Custom, Breath, Neon, Wave and Radar. Set-ups write every one
// of the 132 cells, whether or not the model has a key there, and end by
// publishing; ticks visit the cells row by row and work on each in place.

#include "lightDealEngine.h"

#include "lightColorTables.h"

namespace {

constexpr uint8_t kPauseBit = 1;
constexpr int kPauseTicks = 7;
constexpr int kFullLevel = 255;

lightRgb lowBits(const lightRgb& c)
{
    return {c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF};
}

lightRgb hueOrBlack(int position)
{
    return position == lightTables::kBlack ? lightRgb{} : hueRingColor(position);
}

lightRgb ladderOrBlack(int step)
{
    return step == lightTables::kBlack ? lightRgb{} : lightTables::waveLadder[step];
}

bool rowBit(int bits, int row)
{
    return ((bits >> row) & 1) != 0;
}

} // namespace

void lightDealEngine::startCell(lightCell& cell, const lightRgb& color, int level, int ramp)
{
    cell.setColor(color);
    cell.level = level;
    cell.ramp = ramp;
    cell.counter = 0;
}

void lightDealEngine::fillKeyCells(const lightRgb& color, int level, int ramp)
{
    for (auto& row : keyCells)
        for (lightCell& cell : row)
            startCell(cell, color, level, ramp);
}

// A sweep that moves each cell by `step` and shows its colour as it is.
template <typename Step>
void lightDealEngine::stepKeyCells(Step step)
{
    const int factor = keyDarkenFactor();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            lightCell& cell = keyCells[r][c];
            step(cell);
            showKeyColor(r, c, cell.color(), factor);
        }
    }
}

// --- Static and Custom ---------------------------------------------------------------

void lightDealEngine::initKeyEffect_Static()
{
    fillKeyCells(keyColor1, kFullLevel, RampStill);
    setKeyEffect(0);
}

// Shows every cell's colour; the level plays no part.
void lightDealEngine::updateKeyColor_Static()
{
    stepKeyCells([](lightCell&) {});
}

void lightDealEngine::initKeyEffect_Custom()
{
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            QColor color;
            if (!view || !view->keyColor(r, c, &color))
                continue;
            startCell(keyCells[r][c], {color.red(), color.green(), color.blue()}, kFullLevel, RampStill);
        }
    }
    setKeyEffect(10);
}

void lightDealEngine::updateKeyColor_Custom()
{
    updateKeyColor_Static();
}

// --- Breath ----------------------------------------------------------------------------

void lightDealEngine::initKeyEffect_Breath()
{
    breathIndex = 0;
    pauseCount = 0;
    effectFlags &= static_cast<uint8_t>(~kPauseBit);
    if (keyFullColor) {
        breathSize = 7;
        for (int i = 0; i < 7; ++i)
            breathPalette[i] = lightTables::breathColors[i];
    } else {
        breathSize = 2;
        breathPalette[0] = lowBits(keyColor1);
        breathPalette[1] = lowBits(keyColor2);
    }
    fillKeyCells(breathPalette[0], kFullLevel, RampFalling);
    setKeyEffect(1);
}

// All cells fade out together, the dark frame holds for seven ticks, the next
// palette colour fades in, and again.
void lightDealEngine::updateKeyColor_Breath()
{
    if (pauseSet()) {
        if (++pauseCount < kPauseTicks)
            return;
        pauseCount = 0;
        effectFlags &= static_cast<uint8_t>(~kPauseBit);
        if (++breathIndex >= breathSize)
            breathIndex = 0;
        fillKeyCells(breathPalette[breathIndex], 0, RampRising);
        return;
    }

    const int factor = keyDarkenFactor();
    for (int r = 0; r < kRows && !pauseSet(); ++r) {
        for (int c = 0; c < kColumns && !pauseSet(); ++c) {
            lightCell& cell = keyCells[r][c];
            fadeStep(cell, 2);
            showKeyColor(r, c, blend(cell.color(), lightRgb{}, cell.level), factor);
        }
    }
}

// --- Neon ------------------------------------------------------------------------------

void lightDealEngine::initKeyEffect_Neon()
{
    if (keyFullColor)
        fillKeyCells({255, 0, 0}, kFullLevel, RampStill);
    else
        fillKeyCells(keyColor1, 0, RampRising);
    setKeyEffect(3);
}

void lightDealEngine::updateKeyColor_Neon()
{
    if (keyFullColor) {
        // All keys show one colour cycling round the ring.
        stepKeyCells([](lightCell& cell) {
            cell.setColor(hueWalkStep(cell.color(), 1, 6));
            cell.level = kFullLevel;
        });
        return;
    }
    const int factor = keyDarkenFactor();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            lightCell& cell = keyCells[r][c];
            if (!pauseSet()) {
                fadeStep(cell, 1);
                lightRgb shown;
                blendCellColor(cell, keyColor2, shown);
                showKeyColor(r, c, shown, factor);
            }
            // Counted per cell, so a pause skips the next six cells of the
            // sweep and the keys drift apart in phase.
            countPauseTicks();
        }
    }
}

// --- Wave and Radar --------------------------------------------------------------------

void lightDealEngine::setPulseCell(lightCell& cell, int level, int ramp)
{
    startCell(cell, blend(keyColor1, keyColor2, level), level, ramp);
}

void lightDealEngine::initKeyEffect_Wave()
{
    if (keyFullColor) {
        const lightTables::grid& rowFrame = lightTables::waveRowFrames(keyCount);
        const lightTables::grid& ringFrame = lightTables::waveRingFrames(keyCount);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                lightRgb color;
                switch (keyDirection) {
                case 2:
                case 3: color = hueOrBlack(rowFrame[1][3 * (5 - r)]); break;   // one colour a row
                case 4:
                case 5: color = ladderOrBlack(ringFrame[r][c]); break;
                default: color = hueOrBlack(rowFrame[r][c]); break;
                }
                startCell(keyCells[r][c], color, kFullLevel, RampStill);
            }
        }
    } else {
        const lightTables::grid& rowLevels = lightTables::waveRowLevels(keyCount);
        const lightTables::grid& ringLevels = lightTables::waveRingLevels(keyCount);
        const lightTables::columnBits& rising = lightTables::waveRingRising(keyCount);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                int level = 0;
                int ramp = RampRising;
                switch (keyDirection) {
                case 2:
                case 3:
                    level = rowLevels[r][2 * r];
                    break;
                case 4:
                case 5:
                    level = ringLevels[r][c];
                    ramp = rowBit(rising[c], r) ? RampRising : RampFalling;
                    break;
                default:
                    level = rowLevels[r][c];
                    ramp = c >= 10 ? RampRising : RampFalling;
                    break;
                }
                // Odd directions run the same pulse in the other phase.
                if (keyDirection == 1 || keyDirection == 3 || keyDirection == 5)
                    level = 255 - level;
                setPulseCell(keyCells[r][c], level, ramp);
            }
        }
    }
    setKeyEffect(2);
}

void lightDealEngine::updateKeyColor_Wave()
{
    if (!keyFullColor) {
        updateKeyColor_Pulse();
        return;
    }
    // Every key walks the ring at the same speed from its own start colour.
    const int direction = keyDirection & 1;
    stepKeyCells([direction](lightCell& cell) { cell.setColor(hueWalkStep(cell.color(), direction, 9)); });
}

void lightDealEngine::initKeyEffect_Radar()
{
    if (keyFullColor) {
        const lightTables::grid& frame = lightTables::radarFrames(keyCount);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                startCell(keyCells[r][c], hueOrBlack(frame[r][c]), kFullLevel, RampStill);
        }
    } else {
        const lightTables::grid& levels = lightTables::radarLevels(keyCount);
        const lightTables::columnBits& falling = lightTables::radarFalling(keyCount);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                int level = 0;
                int ramp = RampRising;
                if (keyDirection == 0 || keyDirection == 1) {
                    level = keyDirection == 0 ? levels[r][c] : 255 - levels[r][c];
                    ramp = rowBit(falling[c], r) ? RampFalling : RampRising;
                }
                setPulseCell(keyCells[r][c], level, ramp);
            }
        }
    }
    setKeyEffect(4);
}

void lightDealEngine::updateKeyColor_Radar()
{
    if (!keyFullColor) {
        updateKeyColor_Pulse();
        return;
    }
    const int mode = keyDirection;
    stepKeyCells([mode](lightCell& cell) { cell.setColor(hueWalkStepRadar(cell.color(), mode, 12)); });
}

// Each key pulses between about 6 and 255 from its own start phase, shown as
// colour 1 over colour 2 (the configured colours, not the cell's).
void lightDealEngine::updateKeyColor_Pulse()
{
    const int factor = keyDarkenFactor();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            lightCell& cell = keyCells[r][c];
            pulseStep(cell);
            showKeyColor(r, c, blend(keyColor1, keyColor2, cell.level), factor);
        }
    }
}

void lightDealEngine::pulseStep(lightCell& cell)
{
    if (cell.ramp == RampFalling && cell.level < 10)
        cell.ramp = RampRising;
    const uint8_t report = rampLevel(cell.level, 4, static_cast<uint8_t>(cell.ramp));
    if (report == RampRising)
        cell.ramp = RampFalling;
    else if (report == RampFalling)
        cell.ramp = RampRising;
}

void lightDealEngine::fadeStep(lightCell& cell, uint8_t step)
{
    const uint8_t report = rampLevel(cell.level, step, static_cast<uint8_t>(cell.ramp));
    if (report == RampRising) {
        cell.ramp = RampFalling;
    } else if (report == RampFalling) {
        effectFlags |= kPauseBit;
        cell.ramp = RampRising;
    }
}
