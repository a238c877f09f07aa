#pragma once
// The current keyboard's profile file as the pages read and edit it: the
// profile panel, the custom-light list and panel, the effect editor's records
// and the key-function pages. The profile store (control/profiles/)
// implements it; a page sees no session, no key table handed to an engine
// and no XML store through this header, only records.
//
// Every edit is one save of the profile file, built whole in memory and
// written only when all of it went in: false (or Failed, Refused), and the
// file byte for byte as it was, when the profile lacks the part it changes or
// the store refused. Without a store (none handed in yet) every read finds
// nothing and every edit fails.
//
// GUI thread only.

#include "colorInfoData.h"
#include "keyTable.h"
#include "profileModel.h"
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

class profileEdits
{
public:
    virtual ~profileEdits() = default;

    virtual bool hasStore() const = 0;

    // --- Reads ------------------------------------------------------------------
    // The profile file as last read; read again, once, when it changed on
    // disk or the store saved a file since.
    virtual const ProfileModel& model() const = 0;
    virtual xmlNodeMap profiles() const = 0;
    virtual proFileInfo profileInfo(const QByteArray& profileKey) const = 0;
    virtual QList<customColorInfo> customColors() const = 0;

    // --- Profile operations -------------------------------------------------------
    enum class Outcome { Done, Failed, Refused, Created };
    // A profile after the last one, named "Profile<n>"; its index in `added`.
    // Without a profile file the file is made with its first profile instead
    // (Created).
    [[nodiscard]] virtual Outcome addProfile(int keyCount, int* added) = 0;
    [[nodiscard]] virtual bool renameProfile(const QByteArray& profileKey, const QString& name,
                                             const QString& application) = 0;
    // Refused: the last profile stays. Done, without a save, when the file
    // holds no such profile.
    [[nodiscard]] virtual Outcome deleteProfile(const QByteArray& profileKey) = 0;
    // Into <folder>/<profile name>.xml; the name never leads out of `folder`.
    [[nodiscard]] virtual bool exportProfile(const QByteArray& profileKey, const QString& profileName,
                                             const QString& folder) = 0;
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
    virtual Import readImport(const QString& source) const = 0;
    // The import's profile, added after the others; without its launch keys
    // unless the user has agreed to them.
    [[nodiscard]] virtual bool importProfile(const Import& import, bool withLaunchKeys) = 0;

    // --- What the key-function pages store ------------------------------------------
    using KeyItem = profileKeyItem;
    // The key's item replaced by this one, at the end of the profile's items.
    [[nodiscard]] virtual bool storeKeyItem(const QByteArray& profileKey, const KeyItem& item) = 0;
    // A macro key's item, with the profile's copy of its macro (item.value)
    // when no key of the profile plays that macro yet: a stale copy of that
    // index goes, one named `macroName` holding `events` comes.
    [[nodiscard]] virtual bool storeMacroKey(const QByteArray& profileKey, const KeyItem& item,
                                             const QByteArray& macroName, const QList<macroEventInfo>& events) = 0;
    // The key's item removed; with the last key that plays a macro goes the
    // profile's copy of that macro.
    [[nodiscard]] virtual bool clearKeyItem(const QByteArray& profileKey, const QByteArray& keyCode) = 0;
    // The game-mode switches, feature1 to feature4.
    [[nodiscard]] virtual bool storeGameModeSettings(const QByteArray& profileKey,
                                                     const std::array<QByteArray, 4>& features) = 0;

    // --- The effect editor's record, in the current profile -----------------------
    // The record carries its zone (ledKeyboardOrSide) and mode (ledType).
    // The mode's item as the file holds it; none when the profile has none.
    // (What the editor's edits and OK keep is the lighting's to write.)
    virtual std::optional<colorInfoData> currentLight(int zone, int ledType) const = 0;

    // --- Custom lights of the current profile --------------------------------------
    virtual int usingCustomLight() const = 0;
    // The custom lights, each with its index's number.
    virtual QList<ProfileModel::CustomLight> customLightEntries() const = 0;
    // The light's keys on the keyboard's grid; none painted when the current
    // profile has no such light.
    virtual ProfileModel::CustomLightGrid customLightGrid(const QByteArray& customLightIndex) const = 0;
    [[nodiscard]] virtual bool renameCustomLight(const QByteArray& profileKey, const QByteArray& customLightIndex,
                                                 const QByteArray& name) = 0;
};
