#pragma once
// The program's one access to its XML files: the macro library, the profile
// files, the built-in default custom lights and the built-in device list.
//
// Every operation loads the whole file afresh, reads or edits it and, after an
// edit, saves it whole (through a temporary file, see xmlFileIo.h); nothing is
// cached. Texts are byte strings passed through unchanged: callers give user
// texts in UTF-8 and paths in the local 8-bit encoding.
//
// A root element (profile, macro) is found by its `index` attribute alone: the
// first child of the root whose `index` equals the key byte for byte. Lists of
// them come back ordered by the numeric value of the index.
//
// Writers return whether the file was written. A file that cannot be loaded,
// has no root element, or lacks the profile an operation works in is never
// written; once the profile (or, for macro operations, the root) is there the
// file is saved even when nothing further matched.
//
// Writers that can grow a file (the macro library's and the bound macros')
// refuse to make it larger than the store reads back, and write nothing then.
//
// Readers take an optional xmlReadResult that says whether the file loaded,
// is missing, or is there but unreadable or unparsable (xmlFileIo.h): a reader
// that found nothing in a file it could not parse must not lead its caller to
// write defaults over that file.
//
// One lock serialises every operation of the object, from load to save, so the
// macro playback thread never reads a file the GUI thread is rewriting.
//
// The elements these operations change are built and edited by profileXml.h
// and macroXml.h, which the stores that keep a document of their own use
// without these operations.

#include "colorInfoData.h"
#include "profileXml.h"
#include "storeRecords.h"
#include "xmlFileIo.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>

#include <functional>
#include <map>
#include <memory>
#include <tinyxml.h>

class xmlInterface : public QObject {
    Q_OBJECT

public:
    xmlInterface();
    ~xmlInterface() override;

    // ---- Files, root elements and the macro library ----

    // A new document with the UTF-8 declaration and an empty `Parameters`
    // root; replaces an existing file.
    [[nodiscard]] bool CreateXmlFile(const QByteArray& path);

    // A copy of the root's child with that index, owned by the caller.
    std::unique_ptr<TiXmlElement> SelectNode(const QByteArray& path, const QByteArray& key,
                                             xmlReadResult* result = nullptr);
    std::unique_ptr<TiXmlElement> SelectNode(const QByteArray& path, const QByteArray& key,
                                             const QByteArray& unusedName, xmlReadResult* result = nullptr);

    // Replaces nodes with the file's (index, name) pairs; the first element
    // of an index keeps it. Left as it was when the file cannot be loaded.
    void SelectAllNodes(const QByteArray& path, xmlNodeMap& nodes, xmlReadResult* result = nullptr);
    xmlNodeMap SelectAllNodes(const QByteArray& path, xmlReadResult* result = nullptr);

    [[nodiscard]] bool DeleteNode(const QByteArray& path, const QByteArray& key);
    [[nodiscard]] bool DeleteNode(const QByteArray& path, const QByteArray& key, const QByteArray& unusedName);

    [[nodiscard]] bool InsertMacroNode(const QByteArray& path, const QByteArray& index, const QByteArray& name);

    [[nodiscard]] bool UpDateNodeName(const QByteArray& path, const QByteArray& key, const QByteArray& name);
    [[nodiscard]] bool UpDateNodeName(const QByteArray& path, const QByteArray& key, const QByteArray& unusedOldName,
                        const QByteArray& newName);

    // Appends one `item` per event, in list order, to the macro with that index.
    // Refused when the macro would hold more than macroLimits::maxEvents events.
    [[nodiscard]] bool InsertItems(const QByteArray& path, const QList<macroEventInfo>& events, const QByteArray& key);
    [[nodiscard]] bool InsertItems(const QByteArray& path, const QList<macroEventInfo>& events, const QByteArray& key,
                     const QByteArray& unusedName);

    // Appends the events of the macro with that index; the name only labels
    // the diagnostic line. Delays outside the player's range come back clamped.
    void SelectAll(const QByteArray& path, const QByteArray& key, const QByteArray& name,
                   QList<macroEventInfo>& events, xmlReadResult* result = nullptr);

    // Appends to the library a new macro with that index and name holding the
    // events of the import file's macro (its last by index). Every event gets
    // a fresh mark, a press and its release one mark together, and delays
    // outside the player's range are clamped. Nothing is written unless the
    // whole macro goes in.
    [[nodiscard]] macroImportResult ImportMacroNode(const QByteArray& libraryPath, const QByteArray& importPath,
                                      const QByteArray& index, const QByteArray& name);

    // Removes every item of the macro one of whose attribute values contains
    // the mark, so a press and its release go together. An empty mark matches
    // nothing.
    [[nodiscard]] bool DeleteItem(const QByteArray& path, const QByteArray& key, const QByteArray& mark);
    [[nodiscard]] bool DeleteItem(const QByteArray& path, const QByteArray& key, const QByteArray& unusedName,
                    const QByteArray& mark);

    // Sets delay, type, keyCode and codeName of the first item carrying the
    // mark (the second with second == 1); mark and operateExplain stay.
    [[nodiscard]] bool UpDateItem(const QByteArray& path, const QByteArray& key, const QByteArray& mark, int second,
                    const macroEventInfo& event);
    [[nodiscard]] bool UpDateItem(const QByteArray& path, const QByteArray& key, const QByteArray& unusedName,
                    const QByteArray& mark, int second, const macroEventInfo& event);

    // Moves that item one place up (up == 1) or down (up == 0); an item
    // without a neighbour on that side stays.
    [[nodiscard]] bool MoveItem(const QByteArray& path, const QByteArray& key, const QByteArray& mark, int up, int second);

    // ---- Profiles ----

    // Appends a `config` with its ten children; `function` gets the default
    // game-mode switches (only the Windows key blocked).
    [[nodiscard]] bool InsertProFileNode(const QByteArray& path, const QByteArray& index, const QByteArray& name,
                           const QByteArray& proFileAppName, const QByteArray& proFileAppIco);
    [[nodiscard]] bool UpDateProFileInfo(const QByteArray& path, const QByteArray& profileKey, const QByteArray& name,
                           const QByteArray& proFileAppName, const QByteArray& proFileAppIco);
    // Fields whose attribute is absent, or all of them when the profile is
    // missing, keep what the caller put there.
    void SelectProFileInfo(const QByteArray& path, const QByteArray& profileKey, proFileInfo* info,
                           xmlReadResult* result = nullptr);

    [[nodiscard]] bool InsertKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode,
                       const QByteArray& keyChar, const QByteArray& operateType, const QByteArray& repeatNum,
                       const QByteArray& mode, const QByteArray& Value);
    [[nodiscard]] bool DeleteKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode);
    [[nodiscard]] bool DeleteKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode,
                       const QByteArray& unusedKeyChar);
    // Leaves the record untouched when the key has no item.
    void SelectKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode,
                       customKeyInfo* info, xmlReadResult* result = nullptr);
    void SelectAllKeyCodes(const QByteArray& path, const QByteArray& profileKey, QList<QByteArray>& keyCodes,
                           xmlReadResult* result = nullptr);
    // Every key item of the profile from one read of the file: keyCodes gets
    // what SelectAllKeyCodes gives, items one record per distinct keyCode
    // text, for its first item, as SelectKeyItem gives it to a record whose
    // text fields read "-1".
    void SelectAllKeyItems(const QByteArray& path, const QByteArray& profileKey, QList<QByteArray>& keyCodes,
                           QList<customKeyInfo>& items, xmlReadResult* result = nullptr);
    // Key items of that kind (operateType) whose Value equals value; 0 without
    // `macro`, -1 when the file cannot be loaded or the profile is missing.
    int CountKeyItemsByValue(const QByteArray& path, const QByteArray& profileKey, const QByteArray& operateType,
                             const QByteArray& value, xmlReadResult* result = nullptr);

    // Replaces the first `Setting` of `function` by a new one.
    [[nodiscard]] bool UpDateFunctionSetting(const QByteArray& path, const QByteArray& profileKey, const QByteArray& feature1,
                               const QByteArray& feature2, const QByteArray& feature3, const QByteArray& feature4);
    void SelectFunctionSetting(const QByteArray& path, const QByteArray& profileKey, functionSettingInfo* info,
                               xmlReadResult* result = nullptr);
    // Grows with every file that the store saves (of any store object), so a
    // reader can keep what it read until this changes.
    static unsigned long long changeCount();

    [[nodiscard]] bool InsertBindMacro(const QByteArray& path, const QByteArray& profileKey, const QList<macroEventInfo>& events,
                         const QByteArray& index, const QByteArray& name);
    // Removes the first bound macro whose index equals index or whose name
    // equals name; an empty name matches by index only.
    [[nodiscard]] bool DeleteBindMacro(const QByteArray& path, const QByteArray& profileKey, const QByteArray& index,
                         const QByteArray& name);
    void SelectBindMacroItems(const QByteArray& path, const QByteArray& profileKey, const QByteArray& macroKey,
                              QList<macroEventInfo>& events, xmlReadResult* result = nullptr);

    // Appends a copy of the source's profile to the target's root. The target
    // leaves the data folder: it is saved readable by its owner only.
    [[nodiscard]] bool ExportProFileNode(const QByteArray& sourcePath, const QByteArray& targetPath, const QByteArray& profileKey);
    // Appends a copy of the import file's profile; it takes the greatest index
    // of the profile file plus one when that index is not below its own.
    // Without launch keys, the copy leaves out every key item of that kind.
    using LaunchKeys = profileXml::LaunchKeys;
    [[nodiscard]] bool ImportProFileNode(const QByteArray& profilePath, const QByteArray& importPath, const QByteArray& profileKey,
                           LaunchKeys launchKeys = LaunchKeys::Keep);
    // A copy of the file's profile, owned by the caller; null when it has none.
    std::unique_ptr<TiXmlElement> SelectProFileNode(const QByteArray& path, const QByteArray& profileKey,
                                                    xmlReadResult* result = nullptr);

    // ---- Whole operations on a profile file, saved once ----

    // Loads the file, lets edit change the document under its root and saves
    // it once, when edit returns true and the file stays within what the
    // store reads back. Nothing is written otherwise, and false says why.
    // After a save, saved (when given) sees the document as written, while
    // no other operation of the object can write the file.
    using RootEdit = std::function<bool(TiXmlElement* root)>;
    using SavedRoot = std::function<void(const TiXmlElement* root)>;
    [[nodiscard]] bool EditProFileRoot(const QByteArray& path, const RootEdit& edit, const SavedRoot& saved = {});
    // A new file, as CreateXmlFile makes it, built by edit and saved once over
    // the path; saved as for EditProFileRoot.
    [[nodiscard]] bool CreateProFileDocument(const QByteArray& path, const RootEdit& edit, const SavedRoot& saved = {});
    // A new document as CreateXmlFile makes it, readable by its owner only:
    // for exports, which leave the data folder.
    [[nodiscard]] bool CreatePrivateXmlFile(const QByteArray& path);

    // ---- Light items, custom colours, custom lights ----

    // Into light0/light1/light2 as the record's ledKeyboardOrSide says.
    [[nodiscard]] bool InsertLightItem(const QByteArray& path, const QByteArray& profileKey, const colorInfoData& data);
    // The first item of the zone whose ledType reads as that number.
    bool SelectLightItem(const QByteArray& path, const QByteArray& profileKey, int zone, int ledType,
                         colorInfoData* data, xmlReadResult* result = nullptr);
    [[nodiscard]] bool UpDateLightItem(const QByteArray& path, const QByteArray& profileKey, int zone, int ledType,
                         const colorInfoData& data);
    bool IsLightItemExist(const QByteArray& path, const QByteArray& profileKey, int zone, int ledType,
                          xmlReadResult* result = nullptr);

    [[nodiscard]] bool InsertCustomColor(const QByteArray& path, const QByteArray& profileKey, int index, int actionStatus,
                           int colorR, int colorG, int colorB, int transparentNum);
    [[nodiscard]] bool InsertCustomColor(const QByteArray& path, const QByteArray& profileKey, const customColorInfo& color);
    void SelectAllCustomColors(const QByteArray& path, const QByteArray& profileKey, QList<customColorInfo>& colors,
                               xmlReadResult* result = nullptr);
    [[nodiscard]] bool DeleteCustomColor(const QByteArray& path, const QByteArray& profileKey, const QByteArray& index);

    [[nodiscard]] bool InsertCustomLed(const QByteArray& path, const QByteArray& profileKey, const QByteArray& index,
                         const QByteArray& name, const QByteArray& isUsing, int usingFlagIndex);
    [[nodiscard]] bool InsertCustomLedItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& presetKey,
                             const customLedItemInfo& item);
    void SelectAllCustomLeds(const QByteArray& path, const QByteArray& profileKey, QList<customLedInfo>& leds,
                             xmlReadResult* result = nullptr);
    void SelectCustomLedItems(const QByteArray& path, const QByteArray& profileKey, const QByteArray& presetKey,
                              QList<customLedItemInfo>& items, xmlReadResult* result = nullptr);
    [[nodiscard]] bool UpDateCustomLedName(const QByteArray& path, const QByteArray& profileKey, const QByteArray& presetKey,
                             const QByteArray& name);
    [[nodiscard]] bool UpDateCustomLedUsing(const QByteArray& path, const QByteArray& profileKey, const QByteArray& presetKey,
                              const QByteArray& isUsing, int usingFlagIndex);
    // The index of the first preset in keyboard slot 0 or 1; -1 when none.
    int SelectUsingCustomLedIndex(const QByteArray& path, const QByteArray& profileKey,
                                  xmlReadResult* result = nullptr);
    [[nodiscard]] bool ClearCustomLedItems(const QByteArray& path, const QByteArray& profileKey, const QByteArray& presetKey);
    // Items of a preset of a built-in default custom-light file.
    void SelectDefaultCustomLedItems(const QByteArray& path, const QByteArray& presetKey,
                                     QList<customLedItemInfo>& items, xmlReadResult* result = nullptr);

    // ---- Built-in device list ----

    void SelectHidList(const QByteArray& path, QList<hidListItem>& items, xmlReadResult* result = nullptr);

private:
    QRecursiveMutex m_lock;
};
