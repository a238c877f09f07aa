#pragma once
// What the key-function pages and the game-mode page write to the profile
// file, each in one call of the device view. A key's save or reset: the
// profile file takes the key's item (or loses it), and the current key table
// follows what the file then holds, for every key the keyboard reports,
// whether or not the window draws a button for it. Each answers whether the
// file took the change; the key table holds what the file holds either way.
// The device controller implements it over the profile store; a page is
// handed this and the read-only profileView, never the store.
//
// GUI thread only.

#include "storeRecords.h"

#include <QByteArray>
#include <QList>

#include <array>

class keyEdits
{
public:
    virtual ~keyEdits() = default;
    // A key item's attributes, as the profile file keeps them.
    using KeyItem = profileKeyItem;
    // The key's item replaced by this one, at the end of the profile's items.
    [[nodiscard]] virtual bool saveKey(const QByteArray& profileKey, const KeyItem& item) = 0;
    // A macro key's item, with the profile's copy of its macro (item.value)
    // when no key of the profile plays that macro yet: a stale copy of that
    // index goes, one named `macroName` holding `events` comes.
    [[nodiscard]] virtual bool saveMacroKey(const QByteArray& profileKey, const KeyItem& item,
                                            const QByteArray& macroName, const QList<macroEventInfo>& events) = 0;
    // The key's item removed: the key acts as a plain key again. With the
    // last key that plays a macro goes the profile's copy of that macro.
    [[nodiscard]] virtual bool resetKey(const QByteArray& profileKey, int keyCode) = 0;
    // The game-mode switches, feature1 to feature4, which the key path then
    // reads as the file holds them.
    [[nodiscard]] virtual bool saveGameModeSettings(const QByteArray& profileKey,
                                                    const std::array<QByteArray, 4>& features) = 0;
};
