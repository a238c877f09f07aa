#pragma once
// What the lighting tests set in the engine that no call of the program sets:
// cell states no effect leaves, an LED count no key count gives, and the
// origins' step counters, which a set-up never resets, so a test needs a known
// start. Everything the program can reach, the tests reach through the
// engine's own calls instead.

#include "lightDealEngine.h"

#include <cstdint>

struct lightEngineTestAccess {
    static lightCell& keyCell(lightDealEngine& engine, int row, int column)
    {
        return engine.keyCells[row][column];
    }
    static lightCell& sideCell(lightDealEngine& engine, int n) { return engine.sideCells[n]; }
    static void setLedCount(lightDealEngine& engine, int count) { engine.ledCount = count; }
    static void setAuroraSteps(lightDealEngine& engine, uint16_t steps) { engine.auroraStepCount = steps; }
    static void setRippleSteps(lightDealEngine& engine, uint16_t steps) { engine.rippleStepCount = steps; }
};
