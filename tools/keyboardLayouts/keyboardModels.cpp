/*
 * Builds, for each keyboard model, a list of placed keys in picture pixels from two constant
 * tables: key geometries in key units and a 6 by 22 grid of usages laid out as the full 108-key
 * board. buildModel walks the grid row by row, looks up each usage with geometryOf, and converts
 * units to pixels. Per model it blanks either the keypad columns or only the extra keys of the top
 * row. It then appends the national-layout keys as a separate seventh row. shippedModels maps each
 * manifest entry that has a layout to one such model; no state is shared beyond the constant
 * tables.
 */
#include "keyboardModels.h"

#include <cmath>

namespace keyboardModels {
namespace {

// Standard ANSI positions in key units. Rows are given by the grid below, so
// only the horizontal place and the size are needed here.
const KeyGeometry kKeys[] = {
    // Function row
    {41, 27, 0, 1, 1, "Esc", "Esc"},
    {58, 112, 2, 1, 1, "F1", "F1"},
    {59, 113, 3, 1, 1, "F2", "F2"},
    {60, 114, 4, 1, 1, "F3", "F3"},
    {61, 115, 5, 1, 1, "F4", "F4"},
    {62, 116, 6.5, 1, 1, "F5", "F5"},
    {63, 117, 7.5, 1, 1, "F6", "F6"},
    {64, 118, 8.5, 1, 1, "F7", "F7"},
    {65, 119, 9.5, 1, 1, "F8", "F8"},
    {66, 120, 11, 1, 1, "F9", "F9"},
    {67, 121, 12, 1, 1, "F10", "F10"},
    {68, 122, 13, 1, 1, "F11", "F11"},
    {69, 123, 14, 1, 1, "F12", "F12"},
    {70, 44, 15.25, 1, 1, "PrtSc", "PrtSc"},
    {71, 145, 16.25, 1, 1, "ScrLk", "ScrLk"},
    {72, 19, 17.25, 1, 1, "Pause", "Pause"},
    {215, 183, 18.5, 1, 1, "Calculator", "Calc"},
    {129, 174, 19.5, 1, 1, "Volume-", "Vol-"},
    {128, 175, 20.5, 1, 1, "Volume+", "Vol+"},
    {127, 173, 21.5, 1, 1, "Mute", "Mute"},
    // Number row
    {53, 192, 0, 1, 1, "`~", "`~"},
    {30, 49, 1, 1, 1, "1!", "1!"},
    {31, 50, 2, 1, 1, "2@", "2@"},
    {32, 51, 3, 1, 1, "3#", "3#"},
    {33, 52, 4, 1, 1, "4$", "4$"},
    {34, 53, 5, 1, 1, "5%", "5%"},
    {35, 54, 6, 1, 1, "6^", "6^"},
    {36, 55, 7, 1, 1, "7&", "7&"},
    {37, 56, 8, 1, 1, "8*", "8*"},
    {38, 57, 9, 1, 1, "9(", "9("},
    {39, 48, 10, 1, 1, "0)", "0)"},
    {45, 189, 11, 1, 1, "-_", "-_"},
    {46, 187, 12, 1, 1, "=+", "=+"},
    {42, 8, 13, 2, 1, "Backspace", "Backspace"},
    {73, 45, 15.25, 1, 1, "Insert", "Ins"},
    {74, 36, 16.25, 1, 1, "Home", "Home"},
    {75, 33, 17.25, 1, 1, "Page Up", "PgUp"},
    {83, 144, 18.5, 1, 1, "Num Lock", "Num"},
    {84, 111, 19.5, 1, 1, "Num /", "/"},
    {85, 106, 20.5, 1, 1, "Num *", "*"},
    {86, 109, 21.5, 1, 1, "Num -", "-"},
    // Top letter row
    {43, 9, 0, 1.5, 1, "Tab", "Tab"},
    {20, 81, 1.5, 1, 1, "Q", "Q"},
    {26, 87, 2.5, 1, 1, "W", "W"},
    {8, 69, 3.5, 1, 1, "E", "E"},
    {21, 82, 4.5, 1, 1, "R", "R"},
    {23, 84, 5.5, 1, 1, "T", "T"},
    {28, 89, 6.5, 1, 1, "Y", "Y"},
    {24, 85, 7.5, 1, 1, "U", "U"},
    {12, 73, 8.5, 1, 1, "I", "I"},
    {18, 79, 9.5, 1, 1, "O", "O"},
    {19, 80, 10.5, 1, 1, "P", "P"},
    {47, 219, 11.5, 1, 1, "[{", "[{"},
    {48, 221, 12.5, 1, 1, "]}", "]}"},
    // The caption is a double quote and a bar: printed back as JSON it keeps
    // its escape backslash, which is what the key shows.
    {49, 220, 13.5, 1.5, 1, "\"|", "\\|"},
    {76, 46, 15.25, 1, 1, "Delete", "Del"},
    {77, 35, 16.25, 1, 1, "End", "End"},
    {78, 34, 17.25, 1, 1, "Page Down", "PgDn"},
    {95, 103, 18.5, 1, 1, "Num 7", "7"},
    {96, 104, 19.5, 1, 1, "Num 8", "8"},
    {97, 105, 20.5, 1, 1, "Num 9", "9"},
    {87, 107, 21.5, 1, 2, "Num +", "+"},
    // Home row
    {57, 20, 0, 1.75, 1, "Caps Lock", "Caps Lock"},
    {4, 65, 1.75, 1, 1, "A", "A"},
    {22, 83, 2.75, 1, 1, "S", "S"},
    {7, 68, 3.75, 1, 1, "D", "D"},
    {9, 70, 4.75, 1, 1, "F", "F"},
    {10, 71, 5.75, 1, 1, "G", "G"},
    {11, 72, 6.75, 1, 1, "H", "H"},
    {13, 74, 7.75, 1, 1, "J", "J"},
    {14, 75, 8.75, 1, 1, "K", "K"},
    {15, 76, 9.75, 1, 1, "L", "L"},
    {51, 186, 10.75, 1, 1, "; :", ";:"},
    {52, 222, 11.75, 1, 1, "' \"", "'\""},
    {40, 13, 12.75, 2.25, 1, "Enter", "Enter"},
    {92, 100, 18.5, 1, 1, "Num 4", "4"},
    {93, 101, 19.5, 1, 1, "Num 5", "5"},
    {94, 102, 20.5, 1, 1, "Num 6", "6"},
    // Bottom letter row
    {225, 160, 0, 2.25, 1, "Left Shift", "Shift"},
    {29, 90, 2.25, 1, 1, "Z", "Z"},
    {27, 88, 3.25, 1, 1, "X", "X"},
    {6, 67, 4.25, 1, 1, "C", "C"},
    {25, 86, 5.25, 1, 1, "V", "V"},
    {5, 66, 6.25, 1, 1, "B", "B"},
    {17, 78, 7.25, 1, 1, "N", "N"},
    {16, 77, 8.25, 1, 1, "M", "M"},
    {54, 188, 9.25, 1, 1, ",<", ",<"},
    {55, 190, 10.25, 1, 1, ".>", ".>"},
    {56, 191, 11.25, 1, 1, "/?", "/?"},
    {229, 161, 12.25, 2.75, 1, "Right Shift", "Shift"},
    {82, 38, 16.25, 1, 1, "Up", "Up"},
    {89, 97, 18.5, 1, 1, "Num 1", "1"},
    {90, 98, 19.5, 1, 1, "Num 2", "2"},
    {91, 99, 20.5, 1, 1, "Num 3", "3"},
    {88, 13, 21.5, 1, 2, "Num Enter", "Enter"},
    // Space row
    {224, 162, 0, 1.25, 1, "Left Ctrl", "Ctrl"},
    {227, 91, 1.25, 1.25, 1, "Left Win", "Win"},
    {226, 164, 2.5, 1.25, 1, "Left Alt", "Alt"},
    {44, 32, 3.75, 6.25, 1, "Space", "Space"},
    {230, 165, 10, 1.25, 1, "Right Alt", "Alt"},
    {fnUsage, -1, 11.25, 1.25, 1, "Fn", "Fn"},
    {101, 93, 12.5, 1.25, 1, "Context Menu", "Menu"},
    {228, 163, 13.75, 1.25, 1, "Right Ctrl", "Ctrl"},
    {80, 37, 15.25, 1, 1, "Left", "Left"},
    {81, 40, 16.25, 1, 1, "Down", "Down"},
    {79, 39, 17.25, 1, 1, "Right", "Right"},
    {98, 96, 18.5, 2, 1, "Num 0", "0"},
    {99, 110, 20.5, 1, 1, "Num .Del", "."},
};

// The 108-key grid; the other models blank columns of it.
const int kFullGrid[gridRows][gridColumns] = {
    {41, 0, 58, 59, 60, 61, 0, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 215, 129, 128, 127},
    {53, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 45, 46, 0, 42, 73, 74, 75, 83, 84, 85, 86},
    {43, 20, 26, 8, 21, 23, 28, 24, 12, 18, 19, 47, 48, 0, 49, 76, 77, 78, 95, 96, 97, 87},
    {57, 0, 4, 22, 7, 9, 10, 11, 13, 14, 15, 51, 52, 0, 40, 0, 0, 0, 92, 93, 94, 0},
    {225, 0, 29, 27, 6, 25, 5, 17, 16, 54, 55, 56, 0, 0, 229, 0, 82, 0, 89, 90, 91, 88},
    {224, 227, 226, 0, 0, 0, 44, 0, 0, 0, 230, fnUsage, 101, 228, 0, 80, 81, 79, 98, 0, 99, 0},
};

// A national-layout key with a caption, codes and a fixed pixel width, but no position in key
// units.
struct OtherKey {
    int usage;
    int virtualKey;
    const char* caption;
    int width;
};

// Keys of Japanese, Korean and other national layouts; captions only, they
// have no place on our pictures.
const OtherKey kOtherKeys[] = {
    {137, 220, "Yen", 40},      {50, 222, "#~", 40},        {100, 226, "\"|", 40},
    {135, 226, "Ro", 40},       {139, 29, "Muhenkan", 40},  {145, -1, "Hanja", 40},
    {144, 21, "Han/Yeong", 40}, {138, 28, "Henkan", 40},    {136, 21, "Kana", 30},
};

// With 29 pixels per unit, a one-unit key has a 29-pixel pitch, which becomes a 26-pixel cap once
// the gap is taken off.
constexpr double kUnit = 29.0;   // pixels per key unit
constexpr int kKeyGap = 3;       // free pixels between neighbouring caps
// Pixel top of row 0; the lower rows are offset from it.
constexpr int kTop = 12;

// lround rounds halves away from zero: 1.5 units gives 43.5, which becomes 44, and 15.25 units
// gives 442.25, which becomes 442.
int unitsToPixels(double units) { return static_cast<int>(std::lround(units * kUnit)); }

// The grid always receives gridRows times gridColumns entries, gaps included, which the file
// writer's row slicing depends on.
Model buildModel(const QString& name, const QString& introduction, bool blankRow0Extras,
                 bool blankKeypad)
{
    Model m;
    m.name = name;
    m.introduction = introduction;
    // 22.5 units is the right edge of the keypad (21.5 plus 1), and 18.25 is the right edge of
    // Pause (17.25 plus 1). For 22.5 the board is 653 pixels wide and centred by halving what is
    // left of pictureWidth.
    const double widthUnits = blankKeypad ? 18.25 : 22.5;
    const int left = (pictureWidth - unitsToPixels(widthUnits)) / 2;
    for (int r = 0; r < gridRows; ++r) {
        // Rows 1 and below are shifted an extra half unit to leave a gap under the function row:
        // row 1 sits at 12 + 44 = 56, row 2 at 12 + 73 = 85, and row 3 at 12 + 102 = 114.
        const int top = kTop + (r == 0 ? 0 : unitsToPixels(r + 0.5));
        for (int c = 0; c < gridColumns; ++c) {
            PlacedKey k;
            k.row = r;
            k.column = c;
            int usage = kFullGrid[r][c];
            // Columns 18 to 21 hold the keypad and, on row 0, Calculator and the three volume
            // keys. blankKeypad clears them on every row; blankRow0Extras clears them only on row
            // 0.
            if (c >= 18 && (blankKeypad || (blankRow0Extras && r == 0)))
                usage = 0;
            // A usage missing from kKeys takes the same branch as a gap and gets only the "-"
            // caption.
            const KeyGeometry* g = usage != 0 ? geometryOf(usage) : nullptr;
            if (g) {
                const int x0 = unitsToPixels(g->x);
                k.posX = left + x0;
                k.posY = top;
                // The width is the rounded right edge minus the rounded left edge minus the gap,
                // so neighbours keep 3 free pixels despite rounding. For example, Q at 1.5 units
                // is 73 - 44 - 3 = 26 pixels wide, and Tab is 44 - 0 - 3 = 41.
                k.width = unitsToPixels(g->x + g->width) - x0 - kKeyGap;
                // A two-unit key such as Num + is 58 - 3 = 55 high: from row 2's top at 85 it ends
                // at 140, 3 pixels above row 4's top at 143.
                k.height = unitsToPixels(g->height) - kKeyGap;
                k.usage = usage;
                k.virtualKey = g->virtualKey;
                k.caption = QString::fromUtf8(g->caption);
                k.label = QString::fromUtf8(g->label);
            } else {
                k.caption = QStringLiteral("-");
            }
            m.grid.append(k);
        }
    }
    // Every national key gets the same spot, x 0 and y 238, with a height of 33. They get no
    // label, and the picture never draws them.
    for (const OtherKey& o : kOtherKeys) {
        PlacedKey k;
        k.row = 6;
        k.posX = 0;
        k.posY = 238;
        k.width = o.width;
        k.height = 33;
        k.usage = o.usage;
        k.virtualKey = o.virtualKey;
        k.caption = QString::fromUtf8(o.caption);
        m.otherLayouts.append(k);
    }
    return m;
}

}  // namespace

// A linear search over kKeys that returns the first entry with the usage, or nullptr. The pointer
// refers to the static table, so it stays valid for the program's lifetime.
const KeyGeometry* geometryOf(int usage)
{
    for (const KeyGeometry& g : kKeys) {
        if (g.usage == usage)
            return &g;
    }
    return nullptr;
}

// Tenkeyless blanks both the keypad and the top-row extras, while NoMediaKeys blanks only the
// top-row extras. The introduction is the key count followed by "Key", so 87 becomes "87Key".
QVector<Model> shippedModels(const modelManifest::Manifest& manifest)
{
    using modelManifest::Layout;
    QVector<Model> models;
    for (const modelManifest::Entry& e : manifest.entries) {
        if (e.layout == Layout::None)
            continue;
        const bool tenkeyless = e.layout == Layout::Tenkeyless;
        const bool noMediaKeys = tenkeyless || e.layout == Layout::NoMediaKeys;
        models.append(buildModel(e.name, QString::number(e.keys) + QStringLiteral("Key"), noMediaKeys, tenkeyless));
    }
    return models;
}

}  // namespace keyboardModels
