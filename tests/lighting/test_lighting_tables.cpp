// Structural checks of the constant tables (they are long and copied by hand,
// so a slip shows up as a broken rule), plus their spot values.

#include "lightColorTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace lightTables;

namespace {

constexpr int kKeyCounts[] = {61, 84, 87, 104, 108};

// Columns 0..width-1 of every row hold a value of the table, the rest `fill`.
void expectWidth(const grid& g, int width, int fill, const char* what, int keyCount)
{
    // Columns from width up to kColumns must hold fill; if width equals kColumns the inner loop is
    // empty and nothing is checked.
    for (int r = 0; r < kRows; ++r)
        for (int c = width; c < kColumns; ++c)
            EXPECT_EQ(g[r][c], fill) << what << " " << keyCount << " row " << r << " column " << c;
}

// Checks every cell of the whole grid, including the columns past a model's width, so the fill
// value must also lie in [low, high] unless it is kBlack and blackAllowed is set.
void expectRange(const grid& g, int low, int high, bool blackAllowed, const char* what, int keyCount)
{
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int v = g[r][c];
            if (blackAllowed && v == kBlack)
                continue;
            EXPECT_GE(v, low) << what << " " << keyCount << " row " << r << " column " << c;
            EXPECT_LE(v, high) << what << " " << keyCount << " row " << r << " column " << c;
        }
    }
}

// Every palette entry except pure black and pure white must give a hue position of zero or more;
// the test treats a negative position as a colour off the ring.
template <std::size_t N>
void expectOnRing(const std::array<lightRgb, N>& palette, const char* what)
{
    for (std::size_t i = 0; i < N; ++i) {
        const lightRgb c = palette[i];
        if (c == lightRgb{0, 0, 0} || c == lightRgb{255, 255, 255})
            continue;
        EXPECT_GE(huePosition(c), 0) << what << " entry " << i;
    }
}

TEST(ColorTables, PaletteColoursLieOnTheRing)
{
    expectOnRing(keyPressPalette, "keyPressPalette");
    expectOnRing(musicBandColors, "musicBandColors");
    expectOnRing(breathColors, "breathColors");
    expectOnRing(twinkleColors, "twinkleColors");
    expectOnRing(respondRowColors, "respondRowColors");
    expectOnRing(sideWaveColorsA, "sideWaveColorsA");
    expectOnRing(sideWaveColorsB, "sideWaveColorsB");
    // Spot values pin single entries, so a shifted or swapped row in a hand-copied palette shows
    // up even when every colour lies on the ring.
    EXPECT_EQ(keyPressPalette[9], (lightRgb{255, 127, 0}));
    EXPECT_EQ(breathColors[6], (lightRgb{255, 255, 255}));
    EXPECT_EQ(twinkleColors[7], (lightRgb{255, 255, 255}));
}

// Each ladder colour must map to its listed hue position, and the positions must strictly
// increase, so a repeated or out-of-order step fails.
TEST(ColorTables, LadderMatchesItsHuePositions)
{
    for (std::size_t i = 0; i < waveLadder.size(); ++i) {
        EXPECT_EQ(huePosition(waveLadder[i]), waveLadderHue[i]) << "step " << i;
        if (i > 0) {
            EXPECT_GT(waveLadderHue[i], waveLadderHue[i - 1]) << "step " << i;
        }
    }
}

TEST(ColorTables, SideLevelsInRange)
{
    // Level table A must stay within one byte, 0 to 255.
    for (int v : sideWaveLevelsA) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 255);
    }
    // B rises and falls symmetrically.
    for (std::size_t i = 0; i < sideWaveLevelsB.size(); ++i)
        EXPECT_EQ(sideWaveLevelsB[i], sideWaveLevelsB[sideWaveLevelsB.size() - 1 - i]);
}

// kCells distinct values between 0 and kCells-1 means every cell index turns up in twinkleOrder;
// the start colours must lie in 0..7 to index the eight-entry twinkle palette.
TEST(ColorTables, TwinkleOrderIsAPermutationAndStartColoursIndexThePalette)
{
    std::set<int> seen(twinkleOrder.begin(), twinkleOrder.end());
    EXPECT_EQ(seen.size(), std::size_t(kCells));
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), kCells - 1);
    EXPECT_EQ(twinkleOrder[1], 109);
    for (int v : twinkleStartColors) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 7);
    }
}

// Ladder frames: steps 0-11 or a gap; the smaller keyboards end in gaps.
TEST(ColorTables, WaveRingFrames)
{
    // Widths follow the order of kKeyCounts: 61 keys use 19 columns, 84 and 87 use 20, and 104 and
    // 108 use 22.
    const int widths[] = {19, 20, 20, 22, 22};
    for (int i = 0; i < 5; ++i) {
        const int keys = kKeyCounts[i];
        const grid& g = waveRingFrames(keys);
        // Cells hold ladder steps 0 to 11, or kBlack as a gap.
        expectRange(g, 0, 11, true, "waveRingFrames", keys);
        expectWidth(g, widths[i], kBlack, "waveRingFrames", keys);
    }
    // The 108-key frame differs from the 104-key one only where 108 has gaps.
    const grid& g104 = waveRingFrames(104);
    const grid& g108 = waveRingFrames(108);
    // The 104- and 108-key models each have their own table, unlike the radar and ring-level
    // tables, which they share.
    EXPECT_NE(&g104, &g108);
    EXPECT_EQ(g108[2][13], kBlack);
    EXPECT_EQ(g108[4][13], kBlack);
    EXPECT_EQ(g104[0][1], kBlack);
    EXPECT_EQ(g104[0][0], 10);
    EXPECT_EQ(g104[2][21], 10);
}

TEST(ColorTables, WaveRowFrames)
{
    for (int keys : kKeyCounts) {
        const grid& g = waveRowFrames(keys);
        // Models of 104 keys or more span 22 columns, the others 18; inside that width no cell may
        // be a gap.
        const int width = keys >= 104 ? 22 : 18;
        expectRange(g, 0, kHueRingLength - 1, true, "waveRowFrames", keys);
        if (width < kColumns)
            expectWidth(g, width, kBlack, "waveRowFrames", keys);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < width; ++c)
                ASSERT_NE(g[r][c], kBlack) << keys << " row " << r << " column " << c;
    }
    // The columns the vertical Wave of a 104-key model takes for rows 0 to 5.
    const grid& g = waveRowFrames(104);
    // Values are read from row 1 only; between checked columns, three apart, they drop by about
    // 190.
    const int columns[] = {15, 12, 9, 6, 3, 0};
    const int expected[] = {957, 765, 573, 383, 191, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(g[1][columns[i]], expected[i]) << "column " << columns[i];
}

TEST(ColorTables, RadarFramesAreCutFromTheBase)
{
    const grid& base = radarFrames(104);
    EXPECT_EQ(&radarFrames(108), &base);
    expectRange(base, 0, kHueRingLength - 1, false, "radarFrames", 104);

    // first is the base column that becomes column 0 of the cut; shiftRows moves the base rows
    // down by one.
    struct Cut { int keys; int first; bool shiftRows; };
    for (const Cut& cut : {Cut{87, 2, false}, Cut{84, 3, false}, Cut{61, 3, true}}) {
        const grid& g = radarFrames(cut.keys);
        // For example, the 87-key frame keeps base columns 2 and up, so its column 0 equals base
        // column 2.
        const int width = kColumns - cut.first;
        expectWidth(g, width, kBlack, "radarFrames", cut.keys);
        for (int r = 0; r < kRows; ++r) {
            // With shiftRows, row r reads base row r-1 and row 0 clamps to base row 0; for 61
            // keys, row 3 column 0 is base[2][3].
            const int from = cut.shiftRows ? std::max(r - 1, 0) : r;
            for (int c = 0; c < width; ++c)
                EXPECT_EQ(g[r][c], base[from][c + cut.first]) << cut.keys << " row " << r << " column " << c;
        }
    }
    // The 61-key frame repeats base row 0 in its rows 0 and 1.
    EXPECT_EQ(radarFrames(61)[0], radarFrames(61)[1]);
    // The 61-key cut starts at base column 3, so its top-left cell is base[0][3].
    EXPECT_EQ(radarFrames(61)[0][0], base[0][3]);
}

TEST(ColorTables, WaveRowLevelsFollowTheirRule)
{
    for (int keys : kKeyCounts) {
        const grid& g = waveRowLevels(keys);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                // Worked values for 104 or more keys: column 5 gives 120, column 11 gives 240,
                // column 12 gives 224, column 20 gives 32, and columns 0 and 21 give 10. For
                // smaller models, column 8 gives 242, column 9 gives 241, column 17 gives 10, and
                // later columns give 0. Every row follows the same rule.
                int expected;
                if (keys >= 104)
                    expected = c == 0 || c == 21 ? 10 : c <= 10 ? 24 * c : c == 11 ? 240 : 224 - 24 * (c - 12);
                else
                    expected = c <= 8 ? 10 + 29 * c : c <= 16 ? 241 - 29 * (c - 9) : c == 17 ? 10 : 0;
                EXPECT_EQ(g[r][c], expected) << keys << " row " << r << " column " << c;
            }
        }
    }
}

TEST(ColorTables, WaveRingLevelsAndMasks)
{
    // Ring levels pad their unused columns with 0, not kBlack; 84 keys keep 17 columns, 87 keep
    // 18.
    const int widths[] = {17, 17, 18, 22, 22};
    for (int i = 0; i < 5; ++i) {
        const int keys = kKeyCounts[i];
        expectRange(waveRingLevels(keys), 0, 255, false, "waveRingLevels", keys);
        expectWidth(waveRingLevels(keys), widths[i], 0, "waveRingLevels", keys);
        // Rising masks must fit in six bits, at most 0x3F.
        for (int bits : waveRingRising(keys)) {
            EXPECT_GE(bits, 0);
            EXPECT_LE(bits, 0x3F);
        }
    }
    EXPECT_EQ(&waveRingLevels(108), &waveRingLevels(104));
    EXPECT_EQ(&waveRingRising(108), &waveRingRising(104));
    EXPECT_EQ(waveRingLevels(104)[0][5], 240);
    EXPECT_EQ(waveRingRising(104)[3], 0x3B);
    EXPECT_EQ(waveRingRising(84)[12], 0x20);
}

TEST(ColorTables, RadarLevelsAndFallingMasks)
{
    const grid& base = radarLevels(104);
    EXPECT_EQ(&radarLevels(108), &base);
    expectRange(base, 0, 255, false, "radarLevels", 104);
    EXPECT_EQ(base[0][10], 254);   // highest at the middle of the top row
    EXPECT_EQ(base[5][10], 2);     // lowest at the middle of the bottom row

    struct Cut { int keys; int first; bool shiftRows; int fallingColumns; };
    for (const Cut& cut : {Cut{87, 2, false, 9}, Cut{84, 3, false, 8}, Cut{61, 3, true, 8}}) {
        const grid& g = radarLevels(cut.keys);
        // Radar levels cut from a 20-column span rather than kColumns, so 87 keys keep 18 columns
        // and 84 or 61 keys keep 17.
        const int width = 20 - cut.first;
        expectWidth(g, width, 0, "radarLevels", cut.keys);
        for (int r = 0; r < kRows; ++r) {
            const int from = cut.shiftRows ? std::max(r - 1, 0) : r;
            for (int c = 0; c < width; ++c)
                EXPECT_EQ(g[r][c], base[from][c + cut.first]) << cut.keys << " row " << r << " column " << c;
        }
        // Falling masks are 0x3F for the first fallingColumns columns and 0 after them, for
        // instance 9 columns at 87 keys.
        for (int c = 0; c < kColumns; ++c)
            EXPECT_EQ(radarFalling(cut.keys)[c], c < cut.fallingColumns ? 0x3F : 0) << cut.keys << " column " << c;
    }
    // The 104-key mask breaks the pattern: 0x3F through column 9, 0x38 at column 10, then 0.
    for (int c = 0; c < kColumns; ++c)
        EXPECT_EQ(radarFalling(104)[c], c < 10 ? 0x3F : c == 10 ? 0x38 : 0) << "column " << c;
}

// Every path is a serpentine: each step next to the one before, every cell of
// the model's block once, the last step index equal to the model's LED count.
TEST(ColorTables, SnakePathsAreSerpentines)
{
    // The 61-key block starts at row 1 and is 15 columns wide; the other models start at row 0.
    struct Shape { int keys; int firstRow; int columns; int ledCount; };
    for (const Shape& s : {Shape{61, 1, 15, 74}, Shape{84, 0, 16, 95}, Shape{87, 0, 18, 107},
                           Shape{104, 0, 22, 131}, Shape{108, 0, 22, 131}}) {
        const snakePath& path = snakePaths(s.keys);
        // The path length is the LED count plus one, so 61 keys give 75 steps, numbered 0 to 74.
        ASSERT_EQ(path.length, s.ledCount + 1) << s.keys;
        std::set<int> cells;
        for (int i = 0; i < path.length; ++i) {
            const int r = snakeRow(path.steps[i]);
            const int c = snakeColumn(path.steps[i]);
            EXPECT_GE(r, s.firstRow) << s.keys << " step " << i;
            EXPECT_LT(c, s.columns) << s.keys << " step " << i;
            // r * kColumns + c names each cell uniquely, so a set the size of the path means no
            // cell is visited twice.
            cells.insert(r * kColumns + c);
            if (i > 0) {
                const int dr = r - snakeRow(path.steps[i - 1]);
                const int dc = c - snakeColumn(path.steps[i - 1]);
                // Consecutive steps must differ by exactly one row or one column, which rules out
                // diagonal moves, jumps and repeats.
                EXPECT_EQ(std::abs(dr) + std::abs(dc), 1) << s.keys << " step " << i;
            }
        }
        EXPECT_EQ(int(cells.size()), path.length) << s.keys;
        // Step 0 must equal firstRow shifted left by five; the 61-key checks below decode it as
        // row 1, column 0.
        EXPECT_EQ(path.steps[0], s.firstRow << 5) << s.keys;   // starts top left
    }
    const snakePath& p61 = snakePaths(61);
    EXPECT_EQ(snakeRow(p61.steps[0]), 1);
    EXPECT_EQ(snakeColumn(p61.steps[0]), 0);
    // The 61-key path ends on row 5 at column 14, the last column of its 15.
    EXPECT_EQ(snakeRow(p61.steps[74]), 5);
    EXPECT_EQ(snakeColumn(p61.steps[74]), 14);
}

// Any key count outside the five models takes the 104-key tables.
TEST(ColorTables, OtherKeyCountsTakeThe104KeyTables)
{
    // Unknown counts, including zero, negatives and very large values, must return the very same
    // 104-key table objects, compared by address.
    for (int keys : {100, 0, -1, 62, 1000}) {
        EXPECT_EQ(&waveRingFrames(keys), &waveRingFrames(104)) << keys;
        EXPECT_EQ(&waveRowFrames(keys), &waveRowFrames(104)) << keys;
        EXPECT_EQ(&waveRowLevels(keys), &waveRowLevels(104)) << keys;
        EXPECT_EQ(&waveRingLevels(keys), &waveRingLevels(104)) << keys;
        EXPECT_EQ(&waveRingRising(keys), &waveRingRising(104)) << keys;
        EXPECT_EQ(&radarFrames(keys), &radarFrames(104)) << keys;
        EXPECT_EQ(&radarLevels(keys), &radarLevels(104)) << keys;
        EXPECT_EQ(&radarFalling(keys), &radarFalling(104)) << keys;
        EXPECT_EQ(&snakePaths(keys), &snakePaths(104)) << keys;
    }
}

} // namespace
