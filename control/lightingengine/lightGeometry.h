#pragma once
// Each keyboard's lighting geometry, as the model manifest gives it: the LED
// count, the colour tables and the music columns of a key count, and the side
// Wave tables of a model's side-light strip.

#include <QString>

namespace lightGeometry {

// The light tables of a key count: its own when the manifest has a line for
// it, else the 104-key tables (the largest grid, so no table reaches past a
// key the keyboard has not got in a way it could mind).
int tableSetFor(int keyCount);
// LED count and music columns of a key count; false when the manifest has no
// line for it.
bool ledCountFor(int keyCount, int* leds);
bool musicColumnsFor(int keyCount, int* columns);
// The side Wave tables of a model: 'A' (left and right edges), 'B' (bottom
// edge), or 0 for a model without a side-light line.
char sideWaveTablesFor(const QString& model);

} // namespace lightGeometry
