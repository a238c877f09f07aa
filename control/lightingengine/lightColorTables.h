#pragma once
// Constant colour, level, mask, path and order tables of the lighting effects.
// They mirror what the keyboard firmware starts its effects from, so they are
// copied value for value, oddities included; only the tables that follow a
// plain rule (the cut-down radar tables, the snake paths) are generated.
//
// Grids are 6 rows x 22 columns in the order of the engine's cells (row 0 at
// the top, column 0 at the left). Hue grids hold positions on the saturated
// ring (lightColorMath.h) or kBlack; ladder grids hold Wave ladder steps 0-11
// or kBlack.

#include "lightColorMath.h"
#include "lightGeometry.h"

#include <array>
#include <cstdint>

namespace lightTables {

constexpr int kRows = 6;
constexpr int kColumns = 22;
constexpr int kCells = kRows * kColumns;
constexpr int kBlack = -1;

using gridRow = std::array<int, kColumns>;
using grid = std::array<gridRow, kRows>;
using columnBits = std::array<int, kColumns>;   // per column, bit r for row r

// The table set of a key count, as the model manifest's lighting line of that
// count names it; a count without a line takes the 104-key set.
enum class model { keys61, keys84, keys87, keys104, keys108 };
inline model modelOf(int keyCount)
{
    switch (lightGeometry::tableSetFor(keyCount)) {
    case 61: return model::keys61;
    case 84: return model::keys84;
    case 87: return model::keys87;
    case 108: return model::keys108;
    default: return model::keys104;
    }
}

// --- Palettes ------------------------------------------------------------------

// Entry 9 is the colour of a fresh key press and of the Snack head.
inline constexpr std::array<lightRgb, 10> keyPressPalette{{
    {255, 0, 255}, {191, 0, 255}, {150, 0, 255}, {127, 0, 255}, {0, 127, 255},
    {0, 255, 191}, {0, 255, 63}, {127, 255, 0}, {255, 255, 0}, {255, 127, 0},
}};

inline constexpr std::array<lightRgb, 11> musicBandColors{{
    {255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {128, 255, 0}, {0, 255, 0}, {0, 255, 128},
    {0, 255, 255}, {0, 128, 255}, {0, 0, 255}, {128, 0, 255}, {255, 0, 255},
}};

// Breath uses the first seven.
inline constexpr std::array<lightRgb, 8> breathColors{{
    {255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255},
    {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {0, 0, 0},
}};

inline constexpr std::array<lightRgb, 9> twinkleColors{{
    {255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255},
    {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {0, 0, 0},
}};

inline constexpr std::array<lightRgb, 6> respondRowColors{{
    {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}, {255, 0, 0},
}};

// Side Wave of the two side-light strips, one entry per shown side LED: A for
// the strip up the left edge and down the right one, B for the bottom edge
// (the model manifest says which model has which).
inline constexpr std::array<lightRgb, 14> sideWaveColorsA{{
    {255, 0, 0}, {255, 85, 0}, {255, 170, 0}, {255, 255, 0}, {127, 255, 0}, {0, 255, 33}, {0, 255, 191},
    {0, 255, 255}, {0, 127, 255}, {0, 0, 255}, {85, 0, 255}, {171, 0, 255}, {255, 0, 191}, {255, 0, 85},
}};
inline constexpr std::array<lightRgb, 14> sideWaveColorsB{{
    {128, 0, 255}, {0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 128, 0}, {255, 0, 0},
    {255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {128, 0, 255},
}};
inline constexpr std::array<int, 14> sideWaveLevelsA{{245, 225, 205, 185, 165, 145, 120, 100, 80, 60, 45, 30, 20, 10}};
inline constexpr std::array<int, 14> sideWaveLevelsB{{10, 45, 80, 120, 165, 205, 245, 245, 205, 165, 120, 80, 45, 10}};

// The twelve steps of the Wave ring frames, and the same colours as ring positions.
inline constexpr std::array<lightRgb, 12> waveLadder{{
    {255, 0, 0}, {255, 140, 0}, {230, 255, 0}, {90, 255, 0}, {0, 255, 50}, {0, 255, 190},
    {0, 179, 255}, {0, 39, 255}, {101, 0, 255}, {241, 0, 255}, {255, 0, 129}, {255, 0, 63},
}};
inline constexpr std::array<int, 12> waveLadderHue{{0, 140, 280, 420, 560, 700, 841, 981, 1121, 1261, 1401, 1467}};

// --- Wave ------------------------------------------------------------------------

namespace detail {

// One row of a ladder frame as written: 0-9, A, B for steps 10 and 11, '.' for
// a cell without a key.
constexpr gridRow ladderRow(const char (&text)[kColumns + 1])
{
    gridRow row{};
    for (int c = 0; c < kColumns; ++c) {
        const char ch = text[c];
        row[c] = ch == '.' ? kBlack : ch >= 'A' ? 10 + (ch - 'A') : ch - '0';
    }
    return row;
}

constexpr grid ladderFrame(const char (&r0)[kColumns + 1], const char (&r1)[kColumns + 1],
                           const char (&r2)[kColumns + 1], const char (&r3)[kColumns + 1],
                           const char (&r4)[kColumns + 1], const char (&r5)[kColumns + 1])
{
    return {{ladderRow(r0), ladderRow(r1), ladderRow(r2), ladderRow(r3), ladderRow(r4), ladderRow(r5)}};
}

inline constexpr grid waveRingFrames61 = ladderFrame(
    "8765432123456789ABB...", "76543210123456789AB...", "654321001234556789A...",
    "765432100123456789A...", "765432101234.56789A...", "7654321123456789ABB...");
inline constexpr grid waveRingFrames84 = ladderFrame(
    "8765432123456789ABB...", "76543210123456789AB...", "6543210012345.6789A...",
    "6.5432100123456789A...", "6.543210123456789A....", "76543210123456789ABB..");
inline constexpr grid waveRingFrames87 = ladderFrame(
    "98765432123456789ABB..", "876543210123456789AB..", "7654321001234.56789A..",
    "8765432100123456789A..", "8765432101234.56789A..", "87654321123456789ABB..");
inline constexpr grid waveRingFrames104 = ladderFrame(
    "A.98765432123456789ABB", "A9876543210123456789AB", "987654321001233456789A",
    "A98765432100123456789A", "A98765432101233456789A", "A987654321123456789ABB");
inline constexpr grid waveRingFrames108 = ladderFrame(
    "A.98765432123456789ABB", "A9876543210123456789AB", "9876543210012.3456789A",
    "A98765432100123456789A", "A987654321012.3456789A", "A987654321123456789ABB");

inline constexpr grid waveRowFrames104{{
    {{   0,   63,  127,  191,  255,  319,  383,  417,  477,  543,  603,  701,  765,  829,  893,  957, 1020, 1083, 1147, 1211, 1339, 1467}},
    {{   0,   63,  127,  191,  255,  319,  383,  447,  510,  573,  637,  701,  765,  829,  893,  957, 1020, 1083, 1147, 1211, 1339, 1467}},
    {{  20,   93,  157,  221,  289,  359,  413,  477,  543,  603,  667,  731,  799,  829,  893,  957, 1020, 1083, 1147, 1211, 1339, 1467}},
    {{  30,   63,  103,  167,  231,  299,  369,  423,  487,  553,  613,  677,  741,  809,  893,  957, 1020, 1083, 1147, 1211, 1339, 1467}},
    {{   0,   83,  137,  201,  279,  319,  383,  447,  533,  593,  657,  721,  795,  869,  893,  957, 1020, 1083, 1147, 1211, 1339, 1467}},
    {{   0,   93,  147,  191,  255,  319,  393,  447,  510,  573,  613,  711,  795,  893,  893,  957, 1020, 1083, 1177, 1211, 1339, 1467}},
}};
// 61, 84 and 87 keys: 18 columns.
inline constexpr grid waveRowFrames18{{
    {{   0,   85,  170,  255,  340,  425,  510,  555,  640,  725,  805,  935, 1020, 1105, 1190, 1275, 1360, 1445, kBlack, kBlack, kBlack, kBlack}},
    {{   0,   85,  170,  255,  340,  425,  510,  595,  680,  765,  850,  935, 1020, 1105, 1190, 1275, 1360, 1445, kBlack, kBlack, kBlack, kBlack}},
    {{1490,  125,  210,  295,  380,  465,  550,  635,  720,  805,  890,  975, 1065, 1105, 1190, 1275, 1360, 1445, kBlack, kBlack, kBlack, kBlack}},
    {{1500,   85,  140,  225,  290,  395,  480,  565,  680,  765,  850,  935, 1020, 1145, 1190, 1275, 1360, 1445, kBlack, kBlack, kBlack, kBlack}},
    {{   0,  105,  190,  275,  360,  445,  530,  615,  700,  785,  870,  955, 1040, 1125, 1190, 1275, 1360, 1445, kBlack, kBlack, kBlack, kBlack}},
    {{   0,  115,  200,  285,  370,  455,  520,  625,  710,  795,  880,  965, 1050, 1135, 1190, 1275, 1360, 1445, kBlack, kBlack, kBlack, kBlack}},
}};

// The same rise and fall on all six rows.
constexpr grid sameRows(const gridRow& row) { return {{row, row, row, row, row, row}}; }
inline constexpr grid waveRowLevels104 = sameRows(
    {{10, 24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 240, 224, 200, 176, 152, 128, 104, 80, 56, 32, 10}});
inline constexpr grid waveRowLevels18 = sameRows(
    {{10, 39, 68, 97, 126, 155, 184, 213, 242, 241, 212, 183, 154, 125, 96, 67, 38, 10}});

inline constexpr grid waveRingLevels104{{
    {{  36,   84,  124,  166,  208,  240,  215,  174,  133,   92,   51,   92,  133,  174,  240,  208,  166,  124,   84,   40,   25,   10}},
    {{  60,  122,  166,  208,  240,  215,  174,  133,   92,   51,   10,   51,   92,  153,  174,  235,  218,  166,  124,   84,   40,   25}},
    {{  84,  144,  208,  240,  215,  174,  133,   92,   51,   10,   10,   51,   92,  133,  174,  200,  240,  218,  166,  124,   84,   40}},
    {{  84,  124,  166,  208,  240,  215,  174,  133,   92,   51,   10,   51,   92,  133,  174,  240,  208,  166,  124,   82,   84,   25}},
    {{  60,   84,  166,  208,  240,  215,  174,  133,   92,   51,   10,   51,   92,  133,  174,  240,  208,  166,  124,   82,   84,   25}},
    {{  40,   84,  124,  166,  208,  240,  215,  174,  133,   92,   51,   92,  133,  174,  240,  208,  166,  124,   82,   84,   25,   10}},
}};
inline constexpr columnBits waveRingRising104{{
    0x3F, 0x3F, 0x3F, 0x3B, 0x21, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x21, 0x3B, 0x3F, 0x3F, 0x3F, 0x3F, 0x00}};

inline constexpr grid waveRingLevels87{{
    {{  52,  102,  152,  202,  252,  210,  160,  110,   60,   60,  110,  160,  210,  252,  202,  152,  102,   52}},
    {{  84,  148,  202,  252,  210,  160,  110,   60,   10,   10,   60,  110,  160,  210,  252,  202,  152,  102}},
    {{ 102,    0,  164,  252,  210,  160,  110,   60,   10,   10,   60,  110,  160,  210,  252,  202,  152,  102}},
    {{ 102,  152,  202,  252,  210,  160,  110,   60,   10,   10,   60,  110,  160,  210,  252,  202,  152,  102}},
    {{  84,  102,  202,  252,  210,  160,  110,   60,   10,   10,   60,  110,  160,  210,  252,  202,  152,  102}},
    {{  52,  102,  152,  202,  252,  210,  160,  110,   60,   60,  110,  160,  210,  252,  202,  152,  102,   52}},
}};
inline constexpr columnBits waveRingRising87{{
    0x3F, 0x3F, 0x3F, 0x3F, 0x21, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x21, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x00}};

inline constexpr grid waveRingLevels84{{
    {{ 102,  152,  202,  252,  210,  160,  110,   60,   60,  110,  160,  210,  252,  202,  152,  102,   84}},
    {{ 148,  202,  252,  210,  160,  110,   60,   10,   10,   60,  110,  160,  210,  252,  202,  152,  102}},
    {{ 202,  252,  210,  160,  110,   60,   10,   10,   10,   60,  110,  160,  210,  252,  202,  152,  102}},
    {{ 202,    0,  252,  210,  160,  110,   60,   10,   10,   60,  110,  160,  210,  252,  202,  152,  102}},
    {{ 202,    0,  252,  210,  160,  110,   60,   10,   60,  110,  160,  210,  252,  202,  152,  102,   84}},
    {{ 152,  202,  252,  210,  160,  110,   60,   60,  110,  160,  210,  252,  202,  152,  102,   84,    0}},
}};
inline constexpr columnBits waveRingRising84{{
    0x3F, 0x3F, 0x3B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x20, 0x21, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F}};

inline constexpr grid waveRingLevels61{{
    {{ 102,  152,  202,  252,  210,  160,  110,   60,   60,  110,  160,  210,  252,  202,  152,  102,   52}},
    {{ 148,  202,  252,  210,  160,  110,   60,   10,   10,   60,  110,  160,  210,  252,  202,  152,  102}},
    {{ 202,  164,  252,  210,  160,  110,   60,   10,   10,   60,  110,  160,  210,  252,  202,  152,  102}},
    {{ 152,  202,  252,  210,  160,  110,   60,   10,   10,   60,  110,  160,  210,  252,  202,  152,  102}},
    {{ 102,  202,  252,  210,  160,  110,   60,   10,   10,   60,  110,  160,  210,  252,  202,  152,  102}},
    {{ 102,  152,  202,  252,  210,  160,  110,   60,   60,  110,  160,  210,  252,  202,  152,  102,   52}},
}};
inline constexpr columnBits waveRingRising61{{
    0x3F, 0x3F, 0x3F, 0x21, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x21, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F}};

// --- Radar -----------------------------------------------------------------------

// The 104-key tables; the smaller models are cut from them.
inline constexpr grid radarFramesBase{{
    {{ 457,  467,  477,  490,  500,  543,  563,  586,  601,  667,  720,  863,  929,  957,  987, 1028, 1038, 1053, 1063, 1083, 1093, 1103}},
    {{ 419,  429,  435,  442,  447,  460,  480,  490,  540,  637,  765,  863,  987, 1040, 1070, 1083, 1087, 1091, 1095, 1099, 1103, 1107}},
    {{ 393,  399,  404,  409,  414,  419,  427,  435,  442,  457,  573, 1080, 1098, 1101, 1111, 1116, 1121, 1126, 1131, 1136, 1141, 1143}},
    {{ 447,  437,  427,  417,  410,  400,  383,  355,  329,  319,  127, 1319, 1205, 1218, 1225, 1182, 1177, 1172, 1167, 1162, 1158, 1153}},
    {{ 365,  355,  345,  335,  329,  319,  299,  279,  221,  127, 1497, 1373, 1320, 1300, 1265, 1240, 1211, 1221, 1207, 1197, 1187, 1177}},
    {{ 335,  319,  309,  295,  290,  280,  221,  221,  127,   63,    0, 1403, 1339, 1320, 1300, 1265, 1255, 1245, 1235, 1225, 1211, 1221}},
}};
inline constexpr grid radarLevelsBase{{
    {{ 154,  156,  160,  164,  168,  174,  186,  196,  214,  238,  254,  214,  192,  178,  168,  154,  148,  144,  140,  136,  130,  106}},
    {{ 148,  132,  154,  156,  158,  164,  172,  178,  194,  224,  244,  190,  170,  160,  146,  134,  132,  130,  128,  126,  124,  120}},
    {{ 138,  140,  142,  144,  146,  146,  148,  152,  156,  162,  202,  178,  136,  128,  124,  122,  120,  120,  118,  116,  114,  112}},
    {{ 132,  132,  130,  128,  126,  124,  124,  124,  118,  112,   46,   54,   86,   72,   98,  100,  100,  102,  104,  106,  108,  108}},
    {{ 110,  106,  102,   98,   94,   92,   88,   80,   60,   46,   12,   32,   54,   68,   72,   80,   88,   90,   92,   94,   96,   98}},
    {{ 112,   98,   94,   92,   88,   86,   84,   64,   44,   24,    2,   22,   44,   54,   74,   76,   78,   82,   84,   86,   88,   92}},
}};

// Base columns first..last placed from column 0; the columns after them get
// `fill`. The 61-key keyboard has one row fewer at the top: its rows 0 and 1
// both take base row 0, and row r takes base row r - 1 below that.
constexpr grid cutBase(const grid& base, int first, int last, int fill, bool shiftRows)
{
    grid g{};
    for (int r = 0; r < kRows; ++r) {
        const gridRow& from = base[shiftRows ? (r < 2 ? 0 : r - 1) : r];
        for (int c = 0; c < kColumns; ++c)
            g[r][c] = c <= last - first ? from[first + c] : fill;
    }
    return g;
}

// Bit r set for every column below `columns`, and `edge` at column `columns`.
constexpr columnBits leftColumns(int columns, int edge)
{
    columnBits bits{};
    for (int c = 0; c < columns; ++c)
        bits[c] = 0x3F;
    bits[columns] = edge;
    return bits;
}

inline constexpr grid radarFrames87 = cutBase(radarFramesBase, 2, 21, kBlack, false);
inline constexpr grid radarFrames84 = cutBase(radarFramesBase, 3, 21, kBlack, false);
inline constexpr grid radarFrames61 = cutBase(radarFramesBase, 3, 21, kBlack, true);
inline constexpr grid radarLevels87 = cutBase(radarLevelsBase, 2, 19, 0, false);
inline constexpr grid radarLevels84 = cutBase(radarLevelsBase, 3, 19, 0, false);
inline constexpr grid radarLevels61 = cutBase(radarLevelsBase, 3, 19, 0, true);
inline constexpr columnBits radarFalling104 = leftColumns(10, 0x38);
inline constexpr columnBits radarFalling87 = leftColumns(9, 0);
inline constexpr columnBits radarFalling84 = leftColumns(8, 0);

} // namespace detail

// Full-colour Wave, directions 4 and 5: ladder steps or kBlack.
inline const grid& waveRingFrames(int keyCount)
{
    switch (modelOf(keyCount)) {
    case model::keys61: return detail::waveRingFrames61;
    case model::keys84: return detail::waveRingFrames84;
    case model::keys87: return detail::waveRingFrames87;
    case model::keys108: return detail::waveRingFrames108;
    default: return detail::waveRingFrames104;
    }
}

// Full-colour Wave, directions 0 to 3: ring positions or kBlack.
inline const grid& waveRowFrames(int keyCount)
{
    const model m = modelOf(keyCount);
    return m == model::keys104 || m == model::keys108 ? detail::waveRowFrames104 : detail::waveRowFrames18;
}

// Single-colour Wave, directions 0 to 3: start levels.
inline const grid& waveRowLevels(int keyCount)
{
    const model m = modelOf(keyCount);
    return m == model::keys104 || m == model::keys108 ? detail::waveRowLevels104 : detail::waveRowLevels18;
}

// Single-colour Wave, directions 4 and 5: start levels, and per column the rows
// that start rising.
inline const grid& waveRingLevels(int keyCount)
{
    switch (modelOf(keyCount)) {
    case model::keys61: return detail::waveRingLevels61;
    case model::keys84: return detail::waveRingLevels84;
    case model::keys87: return detail::waveRingLevels87;
    default: return detail::waveRingLevels104;
    }
}
inline const columnBits& waveRingRising(int keyCount)
{
    switch (modelOf(keyCount)) {
    case model::keys61: return detail::waveRingRising61;
    case model::keys84: return detail::waveRingRising84;
    case model::keys87: return detail::waveRingRising87;
    default: return detail::waveRingRising104;
    }
}

// Full-colour Radar: ring positions or kBlack.
inline const grid& radarFrames(int keyCount)
{
    switch (modelOf(keyCount)) {
    case model::keys61: return detail::radarFrames61;
    case model::keys84: return detail::radarFrames84;
    case model::keys87: return detail::radarFrames87;
    default: return detail::radarFramesBase;
    }
}

// Single-colour Radar: start levels, and per column the rows that start falling.
inline const grid& radarLevels(int keyCount)
{
    switch (modelOf(keyCount)) {
    case model::keys61: return detail::radarLevels61;
    case model::keys84: return detail::radarLevels84;
    case model::keys87: return detail::radarLevels87;
    default: return detail::radarLevelsBase;
    }
}
inline const columnBits& radarFalling(int keyCount)
{
    switch (modelOf(keyCount)) {
    case model::keys61:
    case model::keys84: return detail::radarFalling84;
    case model::keys87: return detail::radarFalling87;
    default: return detail::radarFalling104;
    }
}

// --- Snack path ------------------------------------------------------------------

// One byte per step: the row in bits 5-7, the column in bits 0-4.
struct snakePath {
    std::array<uint8_t, kCells> steps{};
    int length = 0;
};

namespace detail {

// A serpentine over rows first..last and columns 0..columns-1: the first row
// left to right, the next right to left, and so on.
constexpr snakePath serpentine(int firstRow, int lastRow, int columns)
{
    snakePath path;
    for (int r = firstRow; r <= lastRow; ++r) {
        const bool leftToRight = (r - firstRow) % 2 == 0;
        for (int i = 0; i < columns; ++i) {
            const int c = leftToRight ? i : columns - 1 - i;
            path.steps[path.length++] = static_cast<uint8_t>((r << 5) | c);
        }
    }
    return path;
}

inline constexpr snakePath snakePath104 = serpentine(0, 5, 22);
inline constexpr snakePath snakePath87 = serpentine(0, 5, 18);
inline constexpr snakePath snakePath84 = serpentine(0, 5, 16);
inline constexpr snakePath snakePath61 = serpentine(1, 5, 15);

} // namespace detail

// The last step index of each path is the model's LED count.
inline const snakePath& snakePaths(int keyCount)
{
    switch (modelOf(keyCount)) {
    case model::keys61: return detail::snakePath61;
    case model::keys84: return detail::snakePath84;
    case model::keys87: return detail::snakePath87;
    default: return detail::snakePath104;
    }
}
constexpr int snakeRow(uint8_t step) { return step >> 5; }
constexpr int snakeColumn(uint8_t step) { return step & 0x1F; }

// --- Twinkle ---------------------------------------------------------------------

// A fixed permutation of the 132 cells; entry v names row v mod 6, column v div 6.
inline constexpr std::array<int, kCells> twinkleOrder{{
    42, 109, 17, 125, 114, 72, 100, 16, 99, 27, 94, 82, 97, 62, 89, 60, 127, 31, 44, 58, 22, 119,
    76, 55, 85, 46, 67, 1, 47, 41, 36, 96, 57, 128, 117, 52, 43, 18, 4, 78, 34, 77, 115, 32,
    71, 66, 88, 2, 87, 53, 123, 86, 37, 28, 122, 29, 69, 106, 129, 74, 48, 19, 54, 83, 26, 103,
    0, 116, 92, 38, 68, 50, 39, 126, 12, 105, 120, 6, 61, 21, 30, 64, 75, 49, 65, 80, 124, 11,
    13, 95, 130, 81, 101, 56, 5, 102, 40, 84, 14, 73, 59, 112, 10, 118, 108, 33, 113, 131, 8, 51,
    3, 110, 25, 23, 111, 79, 35, 121, 98, 63, 45, 9, 91, 104, 70, 20, 90, 24, 15, 107, 7, 93,
}};

// Indices into twinkleColors (0-7); entry i belongs to row i mod 6, column i div 6.
inline constexpr std::array<int, kCells> twinkleStartColors{{
    3, 1, 4, 5, 5, 2, 1, 2, 5, 1, 1, 2, 0, 1, 2, 6, 2, 6, 1, 7, 4, 7, 6, 3, 1, 0, 0, 4, 1, 2, 6, 0, 1,
    2, 6, 5, 6, 4, 5, 1, 0, 2, 5, 5, 0, 5, 4, 3, 6, 6, 3, 5, 7, 6, 4, 4, 1, 7, 0, 2, 4, 1, 3, 5, 2, 5,
    3, 7, 6, 7, 3, 5, 4, 1, 6, 7, 4, 7, 5, 1, 2, 4, 7, 3, 1, 3, 2, 4, 7, 6, 7, 2, 3, 6, 6, 2, 6, 4, 5,
    5, 2, 1, 0, 2, 5, 4, 6, 1, 2, 0, 6, 1, 5, 1, 3, 4, 5, 7, 6, 5, 3, 0, 4, 1, 4, 4, 0, 3, 6, 1, 2, 4,
}};

} // namespace lightTables
