// The keyboard effects that light keys one after another or answer key
// presses: Twinkle and Snack walk fixed orders over the grid; Reactive, Cross,
// Aurora, Ripple and Speed Respond fade what the presses lit. Like the ambient
// effects, set-ups write all 132 cells and publish, ticks visit the cells row
// by row in place. Every table index that comes from a cell or a counter is
// checked, so a cell left in an odd state by another effect ends its step
// instead of reading past a table.

#include "lightDealEngine.h"

#include "lightColorTables.h"
#include "lightEffects.h"

#include <QDebug>

#include <algorithm>

namespace {

constexpr int kFreshPress = 9;          // keyPressPalette entry of a fresh press
constexpr int kLastColumn = lightDealEngine::kColumns - 1;

template <typename Table>
bool inTable(const Table& table, int index)
{
    // Rejects negatives and anything from size up: for a ten-entry table 9 passes and 10 fails, so
    // a counter left by another effect cannot index past the end.
    return index >= 0 && index < static_cast<int>(table.size());
}

// 1 to 2 and 2 to 1; a still ramp stays still.
int flipRamp(int ramp)
{
    return ramp == RampRising ? RampFalling : ramp == RampFalling ? RampRising : ramp;
}

} // namespace

// --- Shared by the key-press effects ---------------------------------------------------

lightRgb lightDealEngine::reactiveCellColor(uint8_t row, uint8_t column) const
{
    // Coordinates outside the grid fall back to the key background colour instead of reading
    // outside keyCells.
    if (row >= kRows || column >= kColumns)
        return keyColor2;
    const lightCell& cell = keyCells[row][column];
    const bool cascade = keyEffectId == LedReactive || keyEffectId == LedAurora || keyEffectId == LedCross;
    // Counter 9 (a fresh press) and 0 (cascade done) skip the palette step and mix with the
    // background as single colour does. The effect check matters because Ripple and Speed Respond
    // also draw through here.
    if (cascade && keyFullColor && cell.counter != 9 && cell.counter != 0) {
        // A pressed key glides from one palette entry towards the next.
        const int k = (cell.counter & 1) ? cell.counter + 1 : cell.counter;
        if (inTable(lightTables::keyPressPalette, k))
            return blend(cell.color(), lightTables::keyPressPalette[k], cell.level);
    }
    return blend(cell.color(), keyColor2, cell.level);
}

void lightDealEngine::showPressCell(int row, int column, int factor)
{
    showKeyColor(row, column, reactiveCellColor(static_cast<uint8_t>(row), static_cast<uint8_t>(column)), factor);
}

// Nothing changes until rampLevel reports a nonzero value, which every caller here treats as the
// end of a rise or fall. Traced from a fresh press: counter 9 rising ends and becomes 8 falling; 8
// becomes 7 rising in colour entry 7; and so on until 1 becomes 0 with a last fall, after which
// the cell goes still.
void lightDealEngine::paletteCascade(lightCell& cell, uint8_t step)
{
    if (rampLevel(cell.level, step, static_cast<uint8_t>(cell.ramp)) == 0)
        return;
    if (cell.counter == 0) {
        cell.ramp = RampStill;
        return;
    }
    --cell.counter;
    if (cell.counter == 0) {
        cell.ramp = RampFalling;   // the last fade
        return;
    }
    cell.ramp = flipRamp(cell.ramp);
    // The colour changes only on odd counters, so each palette entry lasts one rise and one fall.
    if ((cell.counter & 1) && inTable(lightTables::keyPressPalette, cell.counter))
        cell.setColor(lightTables::keyPressPalette[cell.counter]);
}

void lightDealEngine::emptyOriginRing()
{
    // The next free slot starts at the top; removeRippleOrigin keeps the taken slots packed at the
    // top end and moves this index up as they free.
    originNext = kOriginSlots - 1;
    originRows.fill(kEmptyOrigin);
    originColumns.fill(kEmptyOrigin);
    originRadii.fill(0);
}

// --- Reactive and Cross -----------------------------------------------------------------

void lightDealEngine::initKeyEffect_PressFade(int id)
{
    // Every cell starts at level 0 in the background colour; id only selects what setKeyEffect
    // records, 6 for Reactive and 11 for Cross.
    fillKeyCells(keyColor2, 0, RampStill);
    setKeyEffect(id);
}

void lightDealEngine::updateKeyColor_PressFade()
{
    const int factor = keyDarkenFactor();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            lightCell& cell = keyCells[r][c];
            if (keyFullColor) {
                // Full colour runs the palette cascade in steps of 14; single colour makes one
                // fade in steps of 2 and then resets the cell to a dark background cell.
                paletteCascade(cell, 14);
            } else if (rampLevel(cell.level, 2, static_cast<uint8_t>(cell.ramp)) != 0) {
                cell.ramp = RampStill;
                cell.setColor(keyColor2);
                cell.level = 0;
            }
            showPressCell(r, c, factor);
        }
    }
}

// Reactive and Cross share set-up and tick and differ only by the id passed to setKeyEffect.
void lightDealEngine::initKeyEffect_Reactive() { initKeyEffect_PressFade(6); }
void lightDealEngine::updateKeyColor_Reactive() { updateKeyColor_PressFade(); }
void lightDealEngine::initKeyEffect_Cross() { initKeyEffect_PressFade(11); }
void lightDealEngine::updateKeyColor_Cross() { updateKeyColor_PressFade(); }

// --- Aurora -----------------------------------------------------------------------------------

void lightDealEngine::initKeyEffect_Aurora()
{
    // stepAuroraOrigins runs once per row and adds 8 in full colour or 1 otherwise, so origins
    // move every 32 row visits in full colour (32 × 8 = 256, reaching 255) and every 40 in single
    // colour.
    auroraThreshold = keyFullColor ? 255 : 40;
    fillKeyCells(keyFullColor ? lightRgb{} : keyColor2, 0, RampStill);
    emptyOriginRing();
    setKeyEffect(7);
}

void lightDealEngine::updateKeyColor_Aurora()
{
    const int factor = keyDarkenFactor();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            lightCell& cell = keyCells[r][c];
            if (keyFullColor)
                paletteCascade(cell, 40);
            else if (rampLevel(cell.level, 7, static_cast<uint8_t>(cell.ramp)) != 0)
                cell.ramp = RampStill;
            showPressCell(r, c, factor);
        }
        // Between rows, so cells lit in a later row take their first step in
        // this tick.
        stepAuroraOrigins();
    }
}

// Lights only the two cells at distance radius on the origin's own row and returns whether either
// lay inside the grid; radius 0 sets the origin cell itself twice to the same state. Column 3 at
// radius 4 fails on the left (4 > 3) and lights column 7 only if that is no further right than
// kLastColumn.
bool lightDealEngine::lightAuroraCells(uint8_t row, uint8_t column, uint8_t radius)
{
    if (row >= kRows || column >= kColumns)
        return false;
    const auto light = [this, row](int c) {
        lightCell& cell = keyCells[row][c];
        // Full colour starts the palette cascade from entry 9 at level 0; single colour lights at
        // full level and only fades.
        if (keyFullColor) {
            cell.setColor(lightTables::keyPressPalette[kFreshPress]);
            cell.level = 0;
            cell.ramp = RampRising;
            cell.counter = 9;
        } else {
            cell.setColor(keyColor1);
            cell.level = 255;
            cell.ramp = RampFalling;
            cell.counter = 1;
        }
    };
    bool lit = false;
    // Compared this way so column - radius below is never negative.
    if (radius <= column) {
        light(column - radius);
        lit = true;
    }
    if (column + radius <= kLastColumn) {
        light(column + radius);
        lit = true;
    }
    return lit;
}

// Steps every taken slot once: spreading origins grow while they light a cell,
// gathering ones shrink to the key and end there.
template <typename Light>
void lightDealEngine::stepOrigins(Light light)
{
    // The light callback runs before the radius changes, so an origin at radius 0 lights its own
    // key before moving. Odd directions gather: radius 3 at column 2 lights column 5, then 0 and
    // 4, then 1 and 3, then 2, and the slot is removed. Even directions spread until both sides
    // leave the grid, then remove the slot.
    for (int slot = 0; slot < kOriginSlots; ++slot) {
        if (originColumns[slot] == kEmptyOrigin)
            continue;
        const bool lit = light(originRows[slot], originColumns[slot], originRadii[slot]);
        if (keyDirection & 1) {
            if (originRadii[slot] == 0)
                removeRippleOrigin(static_cast<uint8_t>(slot));
            else
                --originRadii[slot];
        } else if (lit) {
            ++originRadii[slot];
        } else {
            removeRippleOrigin(static_cast<uint8_t>(slot));
        }
    }
}

void lightDealEngine::stepAuroraOrigins()
{
    auroraStepCount = static_cast<uint16_t>(auroraStepCount + (keyFullColor ? 8 : 1));
    if (auroraStepCount < auroraThreshold)
        return;
    // Reaching auroraThreshold resets the count and steps every taken slot once.
    auroraStepCount = 0;
    stepOrigins([this](uint8_t r, uint8_t c, uint8_t radius) { return lightAuroraCells(r, c, radius); });
}

// The slots below `slot` move up by one, so the taken block stays at the top
// end; the stepper goes on with slot + 1 and steps no origin twice.
void lightDealEngine::removeRippleOrigin(uint8_t slot)
{
    if (slot >= kOriginSlots)
        return;
    // Checked before the shift: a free slot 0 means the ring had room, so this removal adds one
    // slot to the free block below the taken ones.
    const bool slotZeroWasEmpty = originColumns[0] == kEmptyOrigin;
    for (int n = slot; n > 0; --n) {
        originRows[n] = originRows[n - 1];
        originColumns[n] = originColumns[n - 1];
        originRadii[n] = originRadii[n - 1];
    }
    originRows[0] = kEmptyOrigin;
    originColumns[0] = kEmptyOrigin;
    // With the ring full the next free slot is 0 itself, now empty; moving the
    // index up would let the next press overwrite the origin now in slot 1.
    if (slotZeroWasEmpty && originNext < kOriginSlots - 1)
        ++originNext;
}

// --- Ripple -----------------------------------------------------------------------------------

void lightDealEngine::initKeyEffect_Ripple()
{
    fillKeyCells(keyFullColor ? lightRgb{} : keyColor2, 0, RampStill);
    emptyOriginRing();
    setKeyEffect(8);
}

void lightDealEngine::updateKeyColor_Ripple()
{
    const int factor = keyDarkenFactor();
    // Full colour rises and falls in steps of 8; single colour only falls, in steps of 12.
    const uint8_t step = keyFullColor ? 8 : 12;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            lightCell& cell = keyCells[r][c];
            // In full colour the palette entry follows, on every tick, the counter that
            // lightRippleCell set from the ring radius.
            if (keyFullColor && inTable(lightTables::keyPressPalette, cell.counter))
                cell.setColor(lightTables::keyPressPalette[cell.counter]);
            // A rise turns into a fall and a fall into stillness; still cells are redrawn in the
            // background colour, so a ring that has passed goes dark.
            if (cell.ramp != RampStill) {
                const uint8_t report = rampLevel(cell.level, step, static_cast<uint8_t>(cell.ramp));
                if (report != 0)
                    cell.ramp = cell.ramp == RampRising ? RampFalling : RampStill;
            } else {
                cell.setColor(keyColor2);
            }
            showPressCell(r, c, factor);
        }
    }
    stepRippleOrigins();
}

void lightDealEngine::stepRippleOrigins()
{
    // With a threshold of 48 the ring grows every 6 ticks in full colour (6 × 8 = 48) and every 5
    // in single colour (4 × 11 = 44 falls short, 5 × 11 = 55).
    rippleStepCount = static_cast<uint16_t>(rippleStepCount + (keyFullColor ? 8 : 11));
    if (rippleStepCount < 48)
        return;
    rippleStepCount = 0;
    stepOrigins([this](uint8_t r, uint8_t c, uint8_t radius) { return lightRippleColumns(r, c, radius); });
}

// Unlike Aurora, a ripple lights its two columns on every row, so each ring is a pair of
// full-height bars; the return depends only on whether those columns lie inside the grid.
bool lightDealEngine::lightRippleColumns(uint8_t row, uint8_t column, uint8_t radius)
{
    if (row >= kRows || column >= kColumns)
        return false;
    const bool left = radius <= column;
    const bool right = column + radius <= kLastColumn;
    const auto lightRow = [&](int r) {
        const uint8_t rr = static_cast<uint8_t>(r);
        if (left)
            lightRippleCell(rr, static_cast<uint8_t>(column - radius), radius);
        if (right)
            lightRippleCell(rr, static_cast<uint8_t>(column + radius), radius);
    };
    // The origin's row, the rows above it, then the rows below it.
    lightRow(row);
    for (int r = row - 1; r >= 0; --r)
        lightRow(r);
    for (int r = row + 1; r < kRows; ++r)
        lightRow(r);
    return left || right;
}

void lightDealEngine::lightRippleCell(uint8_t row, uint8_t column, uint8_t radius)
{
    if (row >= kRows || column >= kColumns)
        return;
    lightCell& cell = keyCells[row][column];
    if (keyFullColor) {
        // The ring's colour follows its radius, orange again at radius 9.
        cell.counter = 9 - radius % 9;
        cell.ramp = RampRising;
    } else {
        cell.setColor(keyColor1);
        cell.ramp = RampFalling;
        cell.level = 255;
    }
}

// --- Speed Respond ----------------------------------------------------------------------------

void lightDealEngine::initKeyEffect_SpeedRespond()
{
    fillKeyCells(keyFullColor ? lightRgb{} : keyColor1, 0, RampStill);
    // No row of the stack is lit yet.
    respondRows = 0;
    setKeyEffect(12);
}

// Odd directions fill from the top, even ones from the bottom.
int lightDealEngine::respondTopRow() const
{
    // The clamp keeps an empty stack pointing at a real row. With two rows lit and an even
    // direction it gives kRows - 2, the second row from the bottom.
    const int rows = std::clamp(respondRows, 1, kRows);
    return (keyDirection & 1) ? rows - 1 : kRows - rows;
}

void lightDealEngine::speedRespondKeyPressed()
{
    // Pending ticks run first, so the top row's level checked below is current at the moment of
    // the press.
    runCountedEffectTicks();
    if (respondRows <= 0)
        respondRows = 1;
    else if (keyCells[respondTopRow()][0].level > 120 && respondRows < kRows)
        ++respondRows;
    respondRows = std::min(respondRows, kRows);

    for (int i = 0; i < respondRows; ++i) {
        const int row = (keyDirection & 1) ? i : kRows - 1 - i;
        // Each row further from the starting edge is 20 dimmer: 255, 235, 215 and so on. Every lit
        // row is relit on each press.
        const int level = 255 - 20 * i;
        for (lightCell& cell : keyCells[row]) {
            if (keyFullColor)
                cell.setColor(lightTables::respondRowColors[i]);
            cell.level = level;
            cell.ramp = RampFalling;
        }
        qDebug() << "------------------***responesRowCnt:" << respondRows << "  temp:" << row
                 << "  colorAlpha:" << level;
    }
}

void lightDealEngine::updateKeyColor_SpeedRespond()
{
    bool topRowOut = false;
    // Only the stack's top row fades; the rows beneath keep their level until they become the top.
    if (respondRows > 0) {
        for (lightCell& cell : keyCells[respondTopRow()]) {
            if (rampLevel(cell.level, 25, RampFalling) != 0) {
                cell.ramp = RampStill;
                topRowOut = true;
            }
        }
    }
    const int factor = keyDarkenFactor();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            showPressCell(r, c, factor);
    // The count drops after drawing, so the next tick fades the row below.
    if (topRowOut)
        --respondRows;
}

// --- Twinkle ----------------------------------------------------------------------------------

void lightDealEngine::initKeyEffect_Twinkle()
{
    fillKeyCells(keyColor2, 0, RampStill);
    // The table index runs column by column, i = column × kRows + row, so i = kRows + 1 is row 1
    // of column 1.
    for (int i = 0; i < lightTables::kCells; ++i)
        keyCells[i % kRows][i / kRows].counter = lightTables::twinkleStartColors[i];
    twinkleIndex = 0;
    twinkleTickCount = 0;
    setKeyEffect(9);
}

void lightDealEngine::updateKeyColor_Twinkle()
{
    const int factor = keyDarkenFactor();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            lightCell& cell = keyCells[r][c];
            // Lit cells rise and then fall in steps of 4 before going still.
            if (cell.ramp != RampStill) {
                if (rampLevel(cell.level, 4, static_cast<uint8_t>(cell.ramp)) != 0)
                    cell.ramp = cell.ramp == RampRising ? RampFalling : RampStill;
            }
            if (!keyFullColor)
                cell.setColor(keyColor1);
            else if (inTable(lightTables::twinkleColors, cell.counter))
                cell.setColor(lightTables::twinkleColors[cell.counter]);
            showKeyColor(r, c, blend(cell.color(), keyColor2, cell.level), factor);
        }
    }

    // A new cell starts every second tick. The index moves before it is read, so after set-up the
    // first cell started is order entry 1, and entry 0 comes last in each pass.
    if (++twinkleTickCount < 2)
        return;
    twinkleTickCount = 0;
    if (++twinkleIndex >= lightTables::kCells || twinkleIndex < 0)
        twinkleIndex = 0;
    const int v = lightTables::twinkleOrder[twinkleIndex];
    lightCell& started = keyCells[v % kRows][v / kRows];
    started.ramp = RampRising;
    if (keyFullColor) {
        // Full colour moves the cell one colour down each time it starts, wrapping from 0 to 7,
        // and starts it from dark; single colour starts it at level 1.
        started.counter = started.counter <= 0 ? 7 : started.counter - 1;
        started.level = 0;
    } else {
        started.level = 1;
    }
}

// --- Snack ------------------------------------------------------------------------------------

namespace {

// The cell at a step of the model's path; false past the path's end.
bool snakeCell(int keyCount, int step, int* row, int* column)
{
    const lightTables::snakePath& path = lightTables::snakePaths(keyCount);
    if (step < 0 || step >= path.length)
        return false;
    *row = lightTables::snakeRow(path.steps[step]);
    *column = lightTables::snakeColumn(path.steps[step]);
    // Besides the path's length, a step whose row or column lies outside the grid also counts as
    // no cell.
    return *row < lightDealEngine::kRows && *column < lightDealEngine::kColumns;
}

} // namespace

void lightDealEngine::initKeyEffect_Snack()
{
    fillKeyCells(keyColor2, 0, RampStill);
    int row = 0;
    int column = 0;
    // Odd directions put the head at path step ledCount and walk back towards 0; even ones start
    // at step 0.
    if (snakeCell(keyCount, (keyDirection & 1) ? ledCount : 0, &row, &column)) {
        lightCell& head = keyCells[row][column];
        head.setColor(lightTables::keyPressPalette[kFreshPress]);
        head.level = 0;
        head.ramp = RampRising;
        head.counter = 9;
    }
    snakePosition = 0;
    setKeyEffect(5);
}

void lightDealEngine::updateKeyColor_Snack()
{
    const int factor = keyDarkenFactor();
    // Full colour steps by 60, single colour by 75. The level only times the steps, since cells
    // are drawn below in their colour without blending.
    const uint8_t step = keyFullColor ? 60 : 75;
    const lightRgb headColor = keyFullColor ? lightTables::keyPressPalette[kFreshPress] : keyColor1;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            lightCell& cell = keyCells[r][c];
            if (rampLevel(cell.level, step, static_cast<uint8_t>(cell.ramp)) != 0) {
                if (cell.counter == 0) {
                    cell.ramp = RampStill;
                    cell.setColor(keyColor2);
                }
                // The old head restarts from level 0. Its counter then falls from 9 through the
                // cascade below, leaving a trail that changes colour on odd counters and ends
                // still in the background colour.
                if (cell.counter == 9) {
                    // The head reached full level: it moves one step on.
                    if (++snakePosition > ledCount)
                        snakePosition = 0;
                    // snakePosition runs from 0 to ledCount and wraps; odd directions read the
                    // path from its far end.
                    const int pathStep = (keyDirection & 1) ? ledCount - snakePosition : snakePosition;
                    int hr = 0;
                    int hc = 0;
                    if (snakeCell(keyCount, pathStep, &hr, &hc)) {
                        lightCell& head = keyCells[hr][hc];
                        head.setColor(headColor);
                        head.level = 0;
                        head.ramp = RampRising;
                        head.counter = 9;
                    }
                    cell.setColor(headColor);
                    cell.level = 0;
                    cell.ramp = RampRising;
                }
                if (cell.counter >= 1 && cell.counter <= 9) {
                    --cell.counter;
                    if (cell.counter == 0) {
                        cell.ramp = RampFalling;   // the last fade
                    } else {
                        if (cell.counter & 1)
                            cell.setColor(keyFullColor ? lightTables::keyPressPalette[cell.counter] : keyColor1);
                        cell.ramp = flipRamp(cell.ramp);
                    }
                }
            }
            showKeyColor(r, c, cell.color(), factor);
        }
    }
}
