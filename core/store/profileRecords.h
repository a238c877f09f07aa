#pragma once
// What the window reads of a profile file, as plain records: a profile's
// entry in the file, a custom light with its keys on the keyboard's grid,
// and a key of the key table with its item. The typed model of the file
// (profileModel.h) builds them; this header names no loader, no path and no
// TinyXML type, so a file that includes it can read records it is handed and
// nothing more.

#include "keyTable.h"
#include "storeRecords.h"

#include <QByteArray>

#include <array>

// A root element of the profile file: its index text, its name, and the
// index's numeric value as the store reads it.
struct profileEntry {
    QByteArray index;
    QByteArray name;
    int number = 0;
};

// A custom light's keys on the keyboard's grid of 6 rows of 22 keys, as the
// lighting sends them and the list shows them: each cell painted or not, and
// its colour. An item off the grid is not on it, a later item of a cell takes
// it, and a colour with a part outside 0 to 255 is no colour (the cell is
// painted black).
constexpr int profileCustomLightRows = 6;
constexpr int profileCustomLightColumns = 22;
struct profileCustomLightCell {
    bool painted = false;
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    friend bool operator==(const profileCustomLightCell& a, const profileCustomLightCell& b)
    {
        return a.painted == b.painted && a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
};
using profileCustomLightGrid =
    std::array<std::array<profileCustomLightCell, profileCustomLightColumns>, profileCustomLightRows>;

// A custom light as the lighting and the list read it; `info` keeps the
// file's own texts, which a write gives back unchanged.
struct profileCustomLight {
    customLedInfo info;
    bool hasSlot = false; // usingFlagIndex is there
    int number = 0;       // the index text's value, read whole
    bool inUse = false;   // the keyboard holds it in `slot`
    int slot = -1;        // usingFlagIndex as read
    profileCustomLightGrid grid{}; // its own items
};

// A key of a profile's key table that has an item: the usage its listed
// keyCode reads as, its kind as the table reads it, and the item read into
// numbers. In the order the file first lists each usage.
struct profileKeyEntry {
    int usage = 0;
    int operateType = -1;
    keyFunctionItem item;
};
