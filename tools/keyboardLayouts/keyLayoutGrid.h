// The grid of the key layout files: how many rows and columns of keys a
// "KeyInfo_<model>.config" holds, and the code its Fn key carries. The
// generator writes the files on this grid and the keyboard view reads them
// on it, so both take it from here; it knows nothing of either side.
#pragma once

namespace KeyLayout {

constexpr int gridRows = 6;
constexpr int gridColumns = 22;
constexpr int fnUsage = -10;

}  // namespace KeyLayout
