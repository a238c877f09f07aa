#pragma once
// The fixed records that the XML store fills from its files and writes back.
// Text fields are NUL-terminated byte strings (UTF-8 for what users type);
// numbers are decimal text unless the field is an int. Fill text fields with
// copyRecordText, never with strcpy/strncpy: it always terminates and never
// leaves half a UTF-8 character at the end of a cut text.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <map>

// Orders index texts by their numeric value (decimal from the start of the
// text, blanks and a sign allowed, 0 without digits); equal values by bytes.
struct xmlIndexLess {
    bool operator()(const QByteArray& a, const QByteArray& b) const;
};

// Index text to name text, one entry per distinct index, in index order.
using xmlNodeMap = std::map<QByteArray, QByteArray, xmlIndexLess>;

// How an import of a macro file ended.
enum class macroImportResult {
    Imported,
    NoMacro,       // the file is not there, not XML, nested too deeply, not UTF-8, or holds no macro
    TooManyEvents, // its macro holds more than macroLimits::maxEvents events
    TooLarge,      // the library would grow past what the store reads back
    NotWritten,    // the library could not be loaded or saved
};

// A key item's attributes, as the profile file keeps them.
struct profileKeyItem {
    QByteArray keyCode, keyChar, operateType, repeatNum, mode, value;
};

// The numeric value of a stored number or index text, as the store reads it;
// saturates at the limits of int.
int xmlReadNumber(const char* text);

// Copies src (length bytes, NUL-terminated or not) into dst of capacity bytes,
// cutting it at a character boundary when it does not fit, and terminates it.
void storeCopyText(char* dst, std::size_t capacity, const char* src, std::size_t length);

// A stored name (which may come from an imported file) made into one plain
// file name inside the folder the user chose: no "/", "\" or NUL, and
// `fallback` for an empty name, "." or "..".
QString plainFileName(QString name, const QString& fallback);

// Whether a launch key may start the program at that path: only an absolute
// one. A relative path would be found from wherever this program was started
// (the home folder, when the session starts it), so a profile could make a key
// run a file shipped beside it.
bool launchPathAccepted(const QString& path);
// What the one log line of a refused launch key says.
QString launchPathRefusedText();

// Length of the well-formed UTF-8 character at text (1 to 4 bytes), or 0 when
// the bytes there are none: a stray or cut byte, an overlong form, a
// surrogate, a value past U+10FFFF.
std::size_t utf8CharLength(const char* text, std::size_t remaining);

// A key caption as the profile file keeps it: UTF-8, with every character
// outside Latin-1 as one "?".
QByteArray storedKeyCaption(const QString& caption);

template <std::size_t N>
inline void copyRecordText(char (&dst)[N], const char* src)
{
    storeCopyText(dst, N, src, src ? qstrlen(src) : 0);
}

template <std::size_t N>
inline void copyRecordText(char (&dst)[N], const QByteArray& src)
{
    storeCopyText(dst, N, src.constData(), std::size_t(src.size()));
}

// The text of a field, read no further than the field even when a caller
// filled it without a terminating NUL.
template <std::size_t N>
inline QByteArray recordText(const char (&field)[N])
{
    return QByteArray(field, int(qstrnlen(field, N)));
}

// What the macro player is asked to honour. Numbers outside these ranges are
// refused by the fields, clamped at import, and clamped where the store reads
// them from a file, so the player never sees them.
namespace macroLimits {
constexpr int maxDelayMs = 60000;    // the wait before one event: at most a minute
constexpr int minRepeatCount = 1;    // passes of a "play multiple times" key
constexpr int maxRepeatCount = 9999;
constexpr int maxEvents = 200;       // events one macro may hold
} // namespace macroLimits

// One key assignment of a profile (the key item under `macro`).
struct customKeyInfo {
    char keyCode[16] = {};
    char keyChar[64] = {};
    char operateType[8] = {};
    char repeatNum[8] = {};
    char mode[8] = {};
    char Value[5120] = {};
};

// One event of a macro, in the library or bound into a profile.
struct macroEventInfo {
    char mark[64] = {};
    char delay[16] = {};
    char type[16] = {};
    char keyCode[16] = {};
    char codeName[64] = {};
    char operateExplain[64] = {};
};

// The attributes of one profile (`config`).
struct proFileInfo {
    char index[8] = {};
    char name[128] = {};
    char proFileAppName[256] = {};
    char proFileAppIco[256] = {};
};

// The game-mode switches of a profile ("1" blocked, "0" allowed).
struct functionSettingInfo {
    char feature1[8] = {};
    char feature2[8] = {};
    char feature3[8] = {};
    char feature4[8] = {};
};

// One saved swatch of the effect editor.
struct customColorInfo {
    int index = 0;
    int actionStatus = 0;
    int colorR = 0;
    int colorG = 0;
    int colorB = 0;
    int transparentNum = 0;
};

// One custom-light preset of a profile.
struct customLedInfo {
    char index[16] = {};
    char name[64] = {};
    char isUsing[16] = {};
    int usingFlagIndex = 0;
};

// One coloured key of a custom-light preset.
struct customLedItemInfo {
    char keyCode[16] = {};
    char codeName[64] = {};
    int indexX = 0;
    int indexY = 0;
    int colorR = 0;
    int colorG = 0;
    int colorB = 0;
    int transparentNum = 0;
};

// One model of the built-in device list.
struct hidListItem {
    char hidType[64] = {};
    char hidName[128] = {};
    int keyNum = 0;
    char productName[128] = {};
    char likeName[128] = {};
};
