#pragma once
// The current keyboard's profile file as the window reads it: the profile
// panel, the custom-light list and panel, the effect editor's records and the
// key-function pages. Reads only, answered in records: the profile store
// (control/profiles/) implements it, and no loader, path or XML type is
// named here. What the window writes to the file goes through the device
// view, one call for each thing the user does (deviceView, keyEdits).
//
// Without a store (none handed in yet) every read finds nothing.
//
// GUI thread only.

#include "colorInfoData.h"
#include "keyTable.h"
#include "profileRecords.h"
#include "storeRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

// The profile an import read, as the store keeps it until the import is
// done; a page holds it and hands it back, and sees nothing of it.
class importedProfile;

class profileView
{
public:
    virtual ~profileView() = default;

    // What a write of the profile file came to: Failed (and the file byte
    // for byte as it was) when the store refused; Refused when the file
    // must keep what it holds; Created when the file was made.
    enum class Outcome { Done, Failed, Refused, Created };

    struct LaunchKey {
        int usage = 0;
        customKeyInfo item;
    };
    // An import as read from its file, once: the profile it takes (the
    // file's last; null when it has none) and that profile's launch keys,
    // every item of that kind in file order. What the user is asked about is
    // what the import adds, whatever becomes of the file meanwhile.
    struct Import {
        std::shared_ptr<const importedProfile> profile;
        QList<LaunchKey> launchKeys;
    };

    virtual bool hasStore() const = 0;

    // Every read answers from the profile file as last read; read again,
    // once, when it changed on disk or the store saved a file since.

    // --- Profiles -----------------------------------------------------------------
    // Every root element of the file, the first of an index kept, in file order.
    virtual QList<profileEntry> profileEntries() const = 0;
    virtual proFileInfo profileInfo(const QByteArray& profileKey) const = 0;

    // --- Keys -----------------------------------------------------------------------
    // The key's item read into numbers, as a page shows it: a field the item
    // lacks reads 0, as an empty text does. None when the key has no item.
    virtual std::optional<keyFunctionItem> keyItemOf(const QByteArray& profileKey, int keyCode) const = 0;
    // The keys of the profile's key table that have an item, in table order;
    // none when there is no profile file at all.
    virtual std::optional<QList<profileKeyEntry>> keyEntries(const QByteArray& profileKey) const = 0;
    // Whether each game-mode switch (feature1 to feature4) blocks its keys;
    // one the profile has no value for does not.
    virtual std::array<bool, 4> gameModeBlocks(const QByteArray& profileKey) const = 0;

    // --- The effect editor's records, in the current profile ----------------------
    // The record carries its zone (ledKeyboardOrSide) and mode (ledType).
    // The mode's item as the file holds it; none when the profile has none.
    virtual std::optional<colorInfoData> currentLight(int zone, int ledType) const = 0;
    virtual QList<customColorInfo> customColors() const = 0;

    // --- Custom lights of the current profile --------------------------------------
    // The custom lights, each with its index's number.
    virtual QList<profileCustomLight> customLightEntries() const = 0;
    // The light's keys on the keyboard's grid; none painted when the current
    // profile has no such light.
    virtual profileCustomLightGrid customLightGrid(const QByteArray& customLightIndex) const = 0;
};
