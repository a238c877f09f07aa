// Reading of the built-in key layout files ("KeyInfo_<model>.config" and the
// soft keyboard's "softKeyInfoNormalUS.config") and the caption rule they share.
// Used by the keyboard view, the soft keyboard, the macro page and the
// lighting controller (whether a model has side LEDs).
#pragma once

#include "keyLayoutGrid.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace KeyLayout {

// One entry of the rows "EveryKeyInfo_Row01" to "EveryKeyInfo_Row07".
struct KeyEntry {
    int posX = 0;
    int posY = 0;
    int width = 0;
    int height = 0;
    int dec = 0;       // HID keyboard usage; 0 a gap, fnUsage the Fn key
    int qtDec = 0;     // Windows virtual-key code, -1 where there is none
    int column = 0;    // position in its row's array
    QString printed;   // "Character" printed back as JSON, quotes and escapes kept
};

// One entry of the side-LED row "EveryKeyInfo_Row00".
struct SideLedEntry {
    int posX = 0;
    int posY = 0;
    int width = 0;
    int height = 0;
    int index = 0;
    int validStatus = 0;
};

struct Layout {
    bool hasSideLight = false;
    QVector<SideLedEntry> sideLeds;     // row 00, in file order
    QVector<KeyEntry> rows[7];          // rows 01 to 07; rows 01-06 at most 22 entries
};

enum class ReadResult {
    Ok,
    NotOpened,   // the resource could not be opened
    NotParsed,   // the text is not JSON
};

// The built-in layout resources and the soft keyboard's icon font live in a
// static library; this makes sure they are registered.
void ensureResources();

// Reads the resource whole, in place.
bool readResourceText(const QString& resourcePath, QByteArray* text);

// Parses a layout file. Key entries lacking a field the reader needs are left
// out (their column stays free); side LED entries lacking one become positions
// without an LED, so every later LED keeps its place. Entries beyond column 21
// of rows 01-06 are ignored.
// A missing "qtDec" reads as -1. Row 00 is read only when "Keyboard" has
// "sideLightHave" 1.
bool parseLayout(const QByteArray& text, Layout* layout);

// Reads ":/images/configDir/" + fileName.
ReadResult readLayout(const QString& fileName, Layout* layout);

// The layout file of a keyboard model.
QString modelLayoutFile(const QString& model);

// The caption of a key from its printed "Character": every double quote
// removed, with the fixed captions of usages 52 and 504 ("' \"") and of the
// two Korean keys (145, 144).
QString caption(int dec, const QString& printed);

// The debug line for a file that cannot be opened.
extern const char* const notOpenedMessage;

}  // namespace KeyLayout
