// Key layouts of the keyboard models whose layout files and pictures we ship.
// One place describes where every key lies (in key units, as on the real
// keyboards) and which grid slot it takes; the layout files and the pictures
// are both drawn from it, so they cannot disagree.
#pragma once

#include "keyLayoutGrid.h"
#include "modelManifest.h"

#include <QString>
#include <QVector>

namespace keyboardModels {

// The grid and the Fn code are those the program's reader of the layout files
// expects; both take them from the one header of the grid.
using KeyLayout::fnUsage;
using KeyLayout::gridColumns;
using KeyLayout::gridRows;

struct KeyGeometry {
    int usage;          // HID keyboard usage, fnUsage for Fn
    int virtualKey;     // Windows virtual-key code, -1 where there is none
    double x;           // left edge, in key units from the keyboard's left edge
    double width;       // in key units
    double height;      // in key units (2 for the tall keypad keys)
    const char* caption;
    const char* label;  // shorter text printed on the picture's keycap
};

struct PlacedKey {
    int row = 0;
    int column = 0;
    int posX = -1, posY = -1, width = 0, height = 0;
    int usage = 0;      // 0 for a gap
    int virtualKey = 0;
    QString caption;    // the "Character" value, decoded
    QString label;
};

struct Model {
    QString name;          // "Board26"
    QString introduction;  // "108Key"
    QVector<PlacedKey> grid;  // 132 entries, row-major
    QVector<PlacedKey> otherLayouts;  // row 07
};

constexpr int pictureWidth = 700;
constexpr int pictureHeight = 210;

// The models the manifest gives a layout, in its order.
QVector<Model> shippedModels(const modelManifest::Manifest& manifest);

// The key of a usage as the full-size keyboards place it; nullptr when unknown.
const KeyGeometry* geometryOf(int usage);

}  // namespace keyboardModels
