#pragma once
// Everything the device page stores for the current keyboard, through the
// store, in the current profile file: creating and repairing that file, the
// profile operations of the profile page, the light and key items a load or a
// switch reads, the custom lights, and the key table the engine answers from.
// Each operation says whether the store took it; none touches a widget.
//
// Bound to the keyboard's profile session (its profile file and current
// profile); without a store (none handed in yet) every read finds nothing and
// every write fails.

#include "keyTable.h"
#include "profileView.h"
#include "profileModel.h"
#include "storeRecords.h"
#include "xmlInterface.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ProfileSession;
class keyFunctionEngine;
class macroLibrarySource;

// The program's store object as the main window hands it on (borrowed; null
// before it is open): a profile store and the key engine bind to it, so the
// widgets between never touch it.
struct ProgramStore {
    ProgramStore(xmlInterface* store = nullptr)
        : xml(store)
    {
    }
    xmlInterface* xml;
};

// What the window reads is profileView's (each method marked override), said
// there. Every write of the profile file on the device side is one of this
// object's: the window's go through the device controller, which decides what
// follows each.
class ProfileStore : public profileView
{
public:
    // A key item's attributes, as the profile file keeps them.
    using KeyItem = profileKeyItem;

    explicit ProfileStore(ProfileSession& session);

    void setXml(xmlInterface* xml) { m_xml = xml; }
    xmlInterface* xml() const { return m_xml; }
    bool hasStore() const override { return m_xml != nullptr; }

    // The built-in file a model's default custom-light colours come from, by
    // its key count.
    static QString defaultCustomLightFile(int keyCount);

    // --- The profile file's lifecycle ---------------------------------------
    // One profile with the default lights: a new file, or (keepContent) added
    // to what the present file holds. Built whole in memory and saved once.
    // Returns whether the file is in place; otherwise it is as it was.
    [[nodiscard]] bool createProfileFile(int keyCount, bool keepContent = false);
    struct Repair {
        // Where a file the store could not read was moved; empty otherwise.
        QString movedAside;
    };
    // A file that is there but gives no profile is never passed over silently.
    [[nodiscard]] Repair repairProfileFile(int keyCount);
    // Each added to the profile in one save; false, and the file as it was,
    // when the store refused.
    [[nodiscard]] bool addDefaultLightRecords(int profileIndex);
    [[nodiscard]] bool addDefaultCustomLights(int profileIndex, int keyCount);

    // --- Reads ------------------------------------------------------------------
    // Every read below answers from the profile file as last read. The file
    // is read again, once, when it changed on disk (its size, modification
    // time or inode) or the store saved a file since: a write through the
    // store is seen by the next read, and a switch costs at most one read.
    // The custom lights, most of a large file, are read only when asked for.
    const ProfileModel& model() const;
    // Forgets the read, so the next read reads the file again.
    void refreshModel();
    // True only when the profile file was read and holds no profile of that
    // number.
    bool isProfileMissing(int profileIndex) const;
    xmlNodeMap profiles() const;
    QList<profileEntry> profileEntries() const override;
    proFileInfo profileInfo(const QByteArray& profileKey) const override;
    QString profileName(const QByteArray& profileKey) const;
    // The profile's light item of that zone and type, when it has one.
    std::optional<colorInfoData> lightItem(const QByteArray& profileKey, int zone, int ledType) const;
    // The key's item in the current profile, as a page shows it (a field the
    // item lacks reads 0, as an empty text does); none when it has no item.
    std::optional<keyFunctionItem> keyItem(int keyCode) const;
    std::optional<keyFunctionItem> keyItemOf(const QByteArray& profileKey, int keyCode) const override;
    std::optional<QList<profileKeyEntry>> keyEntries(const QByteArray& profileKey) const override;
    std::array<bool, 4> gameModeBlocks(const QByteArray& profileKey) const override;
    // What the engine answers the key with: its item, or no function where
    // it has none or the item is refused (a launch key whose program path is
    // not absolute).
    keyFunctionItem keyFunction(int keyCode) const;
    // The current profile's game-mode switches over what `info` holds; fields
    // the profile has no value for stay.
    void gameModeSettings(functionSettingInfo* info) const;
    QList<customColorInfo> customColors() const override;

    // --- Profile operations -------------------------------------------------------
    // Every operation below builds its result in memory and saves the file
    // once: on a failure it is byte for byte as it was.
    //
    // A profile after the last one, named "Profile<n>"; its index in `added`.
    // Without a profile file the file is made with its first profile instead
    // (Created).
    [[nodiscard]] Outcome addProfile(int keyCount, int* added);
    [[nodiscard]] bool renameProfile(const QByteArray& profileKey, const QString& name, const QString& application);
    // Refused: the last profile stays. Done, without a save, when the file
    // holds no such profile.
    [[nodiscard]] Outcome deleteProfile(const QByteArray& profileKey);
    // Into <folder>/<profile name>.xml; the name never leads out of `folder`.
    [[nodiscard]] bool exportProfile(const QByteArray& profileKey, const QString& profileName, const QString& folder);
    // An import as read from its file, once (profileView::Import).
    Import readImport(const QString& source) const;
    // The import's profile, added after the others; without its launch keys
    // unless the user has agreed to them.
    [[nodiscard]] bool importProfile(const Import& import, bool withLaunchKeys);
    // readImport and importProfile in one.
    [[nodiscard]] bool importProfile(const QString& source, bool withLaunchKeys = true);
    // The profile emptied to its name with the default lights; false (and
    // nothing changed) when the store refused.
    [[nodiscard]] bool resetProfile(const QByteArray& profileKey, int keyCount);
    // The lighting switch: the keyboard item of that type, switched; true
    // without a save when the current profile has no such item.
    [[nodiscard]] bool updateKeyboardLight(int ledType, const colorInfoData& item);

    // --- What the pages write, through the device controller ---------------------
    // Each below is one save of the profile file, built on the document as
    // read and written only when all of it went in; false, and the file byte
    // for byte as it was, when the profile lacks the part it changes or the
    // store refused. The model then holds the change without a read.
    //
    // The key's item replaced by this one, at the end of the profile's items.
    [[nodiscard]] bool storeKeyItem(const QByteArray& profileKey, const KeyItem& item);
    // A macro key's item, with the profile's copy of its macro (item.value)
    // when no key of the profile plays that macro yet: a stale copy of that
    // index goes, one named `macroName` holding `events` comes.
    [[nodiscard]] bool storeMacroKey(const QByteArray& profileKey, const KeyItem& item, const QByteArray& macroName,
                       const QList<macroEventInfo>& events);
    // The key's item removed; with the last key that plays a macro goes the
    // profile's copy of that macro.
    [[nodiscard]] bool clearKeyItem(const QByteArray& profileKey, const QByteArray& keyCode);
    // The game-mode switches, feature1 to feature4.
    [[nodiscard]] bool storeGameModeSettings(const QByteArray& profileKey, const std::array<QByteArray, 4>& features);
    // The profile's copy of a library macro replaced by `events`, when a macro
    // key of the profile plays it; true without a write when none does.
    [[nodiscard]] bool refreshBoundMacro(const QByteArray& profileKey, const QByteArray& index, const QByteArray& name,
                           const QList<macroEventInfo>& events);
    // A library macro's events changed: the profile's copy follows them, from
    // the library as `library` reads it, when a macro key of the profile
    // plays it; true without a read of the library or a write when none does
    // or the file or profile is not there, false when the file did not take
    // the new copy (its keys play the old one).
    [[nodiscard]] bool refreshBoundCopy(const QByteArray& profileKey, const QString& macroIndex,
                                        const QString& macroName, const macroLibrarySource* library);
    // The light item of the zone and type: updateLightItem changes it only
    // where it is there; addLightItem adds it only where it is not (true
    // without a write when it is); storeLightItem does either.
    [[nodiscard]] bool updateLightItem(const QByteArray& profileKey, int zone, int ledType, const colorInfoData& item);
    [[nodiscard]] bool addLightItem(const QByteArray& profileKey, int zone, int ledType, const colorInfoData& item);
    [[nodiscard]] bool storeLightItem(const QByteArray& profileKey, int zone, int ledType, const colorInfoData& item);
    [[nodiscard]] bool addCustomColor(const QByteArray& profileKey, const customColorInfo& color);
    [[nodiscard]] bool deleteCustomColor(const QByteArray& profileKey, const QByteArray& index);
    [[nodiscard]] bool renameCustomLight(const QByteArray& profileKey, const QByteArray& customLightIndex, const QByteArray& name);

    // --- The effect editor's record, in the current profile -----------------------
    std::optional<colorInfoData> currentLight(int zone, int ledType) const override;
    // An edit as it happens: kept only where the profile holds the mode's
    // item (true without a write where it does not), the one rule for which
    // edits are kept.
    [[nodiscard]] bool keepEditedLight(const colorInfoData& record);
    // A mode chosen: its item, by the default rule, where the profile has none.
    [[nodiscard]] bool addLightMode(int zone, int ledType);
    // OK: the record stored, its item added where the profile has none.
    [[nodiscard]] bool saveEditedLight(const colorInfoData& record);
    [[nodiscard]] bool addCustomColor(const customColorInfo& color);
    [[nodiscard]] bool deleteCustomColor(int index);

    // --- Custom lights of the current profile --------------------------------------
    int usingCustomLight() const;
    QList<customLedInfo> customLights() const;
    // The same, each with its index's number.
    QList<ProfileModel::CustomLight> customLightEntries() const override;
    ProfileModel::CustomLightGrid customLightGrid(const QByteArray& customLightIndex) const override;
    // The light's keyboard slot; true without a save when the current
    // profile has no such light.
    [[nodiscard]] bool setCustomLightUsing(const QByteArray& customLightIndex, bool isUsing, int slot);
    // The light's keys replaced by `items`; false when any did not reach the file.
    [[nodiscard]] bool storeCustomLight(const QByteArray& customLightIndex, const QList<customLedItemInfo>& items);

    // --- What a macro play reads --------------------------------------------------------
    // The copy of library macro `macroKey` that profile `profileKey` of the
    // file at `path` binds (the one current when the play started), read from
    // the file at each call under the store object's own lock, its delays
    // brought into the player's range: a play calls it on its own thread at
    // every pass, so it reads no model (the GUI thread's). Empty without a
    // store, or when the file, the profile or the copy is not there.
    QList<macroEventInfo> readBoundMacro(const QByteArray& path, const QByteArray& profileKey,
                                         const QByteArray& macroKey) const;
    // Grows with every file the store saves; any thread.
    static unsigned long long changeCount() { return xmlInterface::changeCount(); }

    // --- The key table ----------------------------------------------------------------
    // The current profile's whole key table, built from the model (one read
    // of the file at most): every key the profile lists gets its item, every
    // other key none; without a store or a profile file every key has none.
    // A launch key whose program path is not absolute gets no function, with
    // one log line; its item stays in the file. `assigned`: the key codes
    // the profile lists that kept their item or never had one.
    struct KeyTable {
        keyFunctionTable table;
        QList<int> assigned;
    };
    KeyTable keyTable() const;
    // That table handed to the engine in its one call; returns `assigned`.
    QList<int> loadKeyTable(keyFunctionEngine& engine) const;

private:
    QByteArray path() const;
    QByteArray key() const;
    // The index of the profile an import of `source` takes; null when none.
    QByteArray importedProfileKey(const QString& source) const;

    // What a new profile gets besides its default custom lights.
    struct NewProfile {
        QByteArray index;
        QByteArray name;
        QByteArray proFileAppName;
        QByteArray proFileAppIco;
        bool withLights = true;
    };
    // Appends a new profile with its defaults to the root of a document
    // being built; false when a part of it could not be added.
    bool appendNewProfile(TiXmlElement* root, const NewProfile& profile, int keyCount) const;
    bool addDefaultLights(TiXmlElement* profile) const;
    [[nodiscard]] bool addDefaultCustomLights(TiXmlElement* profile, int keyCount) const;
    bool addDefaultCustomLightKeys(TiXmlElement* profile, int customLightIndex, int keyCount) const;
    // One save of the file with the profile of that number changed by edit;
    // false when it has no such profile or edit refuses.
    [[nodiscard]] bool editProfile(int profileIndex, const std::function<bool(TiXmlElement* profile)>& edit);
    [[nodiscard]] bool editProfile(const QByteArray& profileKey, const std::function<bool(TiXmlElement* profile)>& edit);
    // As editProfile, where edit returns whether the profile held what it
    // changes: true, and no save, when it did not.
    [[nodiscard]] bool editWherePresent(const QByteArray& profileKey, const std::function<bool(TiXmlElement* profile)>& edit);
    // One save of the file with its root changed by edit; the model then
    // takes the document as written.
    [[nodiscard]] bool saveProfileFile(const xmlInterface::RootEdit& edit);
    // A new file built by build, saved once over the present one; the model
    // takes it as saveProfileFile's does.
    [[nodiscard]] bool createFile(const xmlInterface::RootEdit& build);
    void takeSaved(const QByteArray& target, const TiXmlElement* root);

    // What the model was read from: a read whose identity differs is stale.
    using FileIdentity = xmlFileIdentity;
    FileIdentity identity() const { return xmlFileIdentity::of(path()); }
    struct CachedModel {
        ProfileModel model;
        std::optional<FileIdentity> of;
    };
    // The model of the current file with those parts, read again when stale.
    const ProfileModel& cached(CachedModel& cache, ProfileModel::Parts parts, const FileIdentity& now) const;
    // With the custom lights, which only the custom-light page reads.
    const ProfileModel& modelWithCustomLights() const;

    ProfileSession& m_session;
    xmlInterface* m_xml = nullptr;
    mutable CachedModel m_model;       // without the custom lights
    mutable CachedModel m_lightsModel; // whole
};
