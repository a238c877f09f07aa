// The side-light effects as the keyboard runs them on its side LEDs: Static,
// Neon and Wave are computed, Breath does nothing on screen and Collision has
// no computation at all. A tick walks the side LED list in order and works on
// side cell n for entry n, never past the 33 cells.

#include "lightDealEngine.h"

#include "lightColorTables.h"
#include "lightGeometry.h"

bool lightDealEngine::sideLedShown(int n) const
{
    return view && view->sideLedShown(n);
}

// --- Static -----------------------------------------------------------------------------

void lightDealEngine::initSideEffect_Static()
{
    for (lightCell& cell : sideCells)
        startCell(cell, sideColor1, 255, RampStill);
    setSideEffect(0);
}

void lightDealEngine::updateSideColor_Static()
{
    const int factor = sideDarkenFactor();
    for (int n = 0; n < sideSlotCount(); ++n)
        showSideColor(n, sideCells[n].color(), factor);
}

// --- Breath: the keyboard runs it; the LEDs keep their blank colour ----------------------

void lightDealEngine::initSideEffect_Breath()
{
}

void lightDealEngine::updateSideColor_Breath()
{
}

// --- Neon -------------------------------------------------------------------------------

void lightDealEngine::initSideEffect_Neon()
{
    for (lightCell& cell : sideCells) {
        if (sideFullColor)
            startCell(cell, {255, 0, 0}, 255, RampStill);
        else
            startCell(cell, sideColor1, 0, RampRising);
    }
    setSideEffect(4);
}

void lightDealEngine::updateSideColor_Neon()
{
    const int factor = sideDarkenFactor();
    for (int n = 0; n < sideSlotCount(); ++n) {
        lightCell& cell = sideCells[n];
        if (sideFullColor) {
            cell.setColor(hueWalkStep(cell.color(), 1, 6));
            cell.level = 255;
            showSideColor(n, cell.color(), factor);
            continue;
        }
        if (!pauseSet()) {
            fadeStep(cell, 1);
            lightRgb shown;
            blendCellColor(cell, sideColor2, shown);
            showSideColor(n, shown, factor);
        }
        // Shared with the keyboard's Breath and Neon: the side's per-LED
        // counting shortens their pause, as on the keyboard.
        countPauseTicks();
    }
}

// --- Wave -------------------------------------------------------------------------------

void lightDealEngine::initSideEffect_Wave()
{
    const char tables = lightGeometry::sideWaveTablesFor(keyboardModelName);
    const bool modelA = tables == 'A';
    const bool modelB = tables == 'B';
    const auto& colors = modelA ? lightTables::sideWaveColorsA : lightTables::sideWaveColorsB;
    const auto& levels = modelA ? lightTables::sideWaveLevelsA : lightTables::sideWaveLevelsB;
    // The tables have one entry per shown LED of the two models; shown LEDs
    // past them (a longer layout) start black and at level 0.
    const auto tableHas = [&](int v) { return (modelA || modelB) && v < static_cast<int>(levels.size()); };

    int v = 0;
    int ramp = RampRising;
    for (int n = 0; n < kSideCells; ++n) {
        lightCell& cell = sideCells[n];
        const bool shown = sideLedShown(n);
        const bool horizontal = sideDirection == 0 || sideDirection == 1;
        if (sideFullColor) {
            lightRgb color;
            if (shown && horizontal) {
                if (tableHas(v))
                    color = colors[v];
                ++v;
            }
            startCell(cell, color, 255, RampRising);
            continue;
        }
        int level = 0;
        if (shown) {
            if (horizontal && tableHas(v)) {
                level = sideDirection == 0 ? levels[v] : 255 - levels[v];
            }
            if (horizontal)
                ramp = n < 6 ? RampFalling : RampRising;
            ++v;
        }
        startCell(cell, blend(sideColor1, sideColor2, level), level, ramp);
    }
    setSideEffect(2);
}

void lightDealEngine::updateSideColor_Wave()
{
    const int factor = sideDarkenFactor();
    for (int n = 0; n < sideSlotCount(); ++n) {
        lightCell& cell = sideCells[n];
        if (sideFullColor) {
            cell.setColor(hueWalkStep(cell.color(), 0, 9));
            showSideColor(n, cell.color(), factor);
            continue;
        }
        pulseStep(cell);
        showSideColor(n, blend(sideColor1, sideColor2, cell.level), factor);
    }
}
