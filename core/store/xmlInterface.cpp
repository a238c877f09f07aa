// The operations on a path: each loads its file afresh, reads or edits it with
// the element edits of macroXml.h and profileXml.h, and saves it whole, under
// the object's one lock. The macro player, the key functions, the device list
// and the profile exports and imports read and write through them, the tests
// build their fixtures with them, and the profile store saves the documents
// it builds through EditProFileRoot and CreateProFileDocument.

#include "xmlInterface.h"

#include "diagnostics.h"
#include "macroXml.h"
#include "xmlElements.h"
#include "xmlFileIo.h"

#include <QFile>
#include <QMutexLocker>
#include <QSet>

using namespace xmlElements;

namespace {

// ---- The cycle of every operation: load, find, read or edit, save ----

using profileXml::findProfile;

// Runs read on the root only when the file loaded. On a failure read never runs, so the caller's
// outputs stay as they were, and result, when given, says why. With unbuilt set, the elements it
// names come back without their content, so read must not look inside them.
template <typename Read>
bool readRoot(const QByteArray& path, xmlReadResult* result, Read&& read, const xmlUnbuilt* unbuilt = nullptr)
{
    // The document lives only for this call, and so do the elements read is handed: anything that
    // must outlive it has to be copied out.
    TiXmlDocument doc;
    TiXmlElement* root = xmlLoadDocument(path, doc, result, unbuilt);
    if (!root)
        return false;
    read(root);
    return true;
}

// Loads the file whole, applies edit and saves the whole document again. Since edit returns
// nothing, the file is rewritten even when edit finds nothing to change.
template <typename Edit>
bool editRoot(const QByteArray& path, Edit&& edit)
{
    TiXmlDocument doc;
    // Edits never pass an xmlUnbuilt: a document read with some content left out would be printed
    // and saved without it.
    TiXmlElement* root = xmlLoadDocument(path, doc);
    if (!root)
        return false;
    edit(root);
    return xmlSaveDocument(path, doc);
}

// The root as loaded goes straight to findProfile, null included, so a failed load and a missing
// profile both end in false. Only the load sets result.
template <typename Read>
bool readProfile(const QByteArray& path, const QByteArray& key, xmlReadResult* result, Read&& read,
                 const xmlUnbuilt* unbuilt = nullptr)
{
    TiXmlDocument doc;
    // The profile element belongs to doc, so it is valid only while doc lives in this call.
    TiXmlElement* profile = findProfile(xmlLoadDocument(path, doc, result, unbuilt), key);
    if (!profile)
        return false;
    read(profile);
    return true;
}

template <typename Edit>
bool editProfile(const QByteArray& path, const QByteArray& key, Edit&& edit)
{
    // Like readProfile but without result, so the reason for a failed load is only in the debug
    // output that xmlLoadDocument writes.
    TiXmlDocument doc;
    TiXmlElement* profile = findProfile(xmlLoadDocument(path, doc), key);
    if (!profile)
        return false;
    edit(profile);
    return xmlSaveDocument(path, doc);
}

// fitsReadCap comes first and short-circuits, so a document it refuses is never written and the
// file on disk keeps its old text.
bool saveWithinReadCap(const QByteArray& path, const TiXmlDocument& doc)
{
    return fitsReadCap(path, doc) && xmlSaveDocument(path, doc);
}

// editRoot and editProfile for writes that grow a file; an edit returning
// false refuses the write.
template <typename Edit>
bool editRootWithinCap(const QByteArray& path, Edit&& edit)
{
    // The && chain is ordered: a failed load skips edit, and an edit returning false skips both
    // the cap check and the save.
    TiXmlDocument doc;
    TiXmlElement* root = xmlLoadDocument(path, doc);
    return root && edit(root) && saveWithinReadCap(path, doc);
}

template <typename Edit>
bool editProfileWithinCap(const QByteArray& path, const QByteArray& key, Edit&& edit)
{
    TiXmlDocument doc;
    TiXmlElement* profile = findProfile(xmlLoadDocument(path, doc), key);
    return profile && edit(profile) && saveWithinReadCap(path, doc);
}

// The document under root changed by edit and saved within the read cap;
// saved, when given, then sees it as written.
bool saveEdited(const QByteArray& path, TiXmlDocument& doc, TiXmlElement* root, const xmlInterface::RootEdit& edit,
                const xmlInterface::SavedRoot& saved)
{
    // root is null when the load or the new document failed. Refusals come from edit, the cap
    // check or the save, and in each case saved is not called.
    if (!root || !edit(root) || !saveWithinReadCap(path, doc))
        return false;
    // saved is called only after the save succeeded. It gets the same in-memory root that was just
    // printed to the file.
    if (saved)
        saved(root);
    return true;
}

// A count the player cannot honour is read as the nearest one it can, so the
// per-key read and the one-pass read give the engine the same record.
void clampStoredKeyItem(const QByteArray& path, const QByteArray& profileKey, customKeyInfo& info)
{
    // clampMacroKeyItem returning false means the record already fit, so there is nothing to
    // report.
    if (!clampMacroKeyItem(&info))
        return;
    // The text names the profile and the key code, so clamps on different keys are told apart. The
    // repeat count is the only field clamped here, hence the count of 1.
    reportClampOnce(path, "profile " + profileKey + ", key " + QByteArray(info.keyCode),
                    QStringLiteral("Macro repeat count out of range clamped to %1-%2")
                        .arg(macroLimits::minRepeatCount)
                        .arg(macroLimits::maxRepeatCount),
                    1);
}

// Builds the map in a local first and swaps it in at the end, so whatever nodes held before is
// dropped. An element without index or name is entered with an empty byte array in its place.
void collectNodes(TiXmlElement* root, xmlNodeMap& nodes)
{
    debugLine("");
    debugLine("---------------- [SelectAllNodes] ----------------");
    xmlNodeMap found;
    // Only the root's direct children are visited, whatever their element names.
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        debugLine(attributeLine(e));
        const char* index = e->Attribute("index");
        const char* name = e->Attribute("name");
        found.emplace(QByteArray(index ? index : ""), QByteArray(name ? name : ""));
    }
    nodes.swap(found);
}

} // namespace

xmlInterface::xmlInterface() = default;

xmlInterface::~xmlInterface() = default;

// ---- Files, root elements and the macro library ----

namespace {

// What CreateXmlFile writes: the declaration and an empty root.
TiXmlElement* newDocument(TiXmlDocument& doc)
{
    // The declaration says UTF-8 because xmlSaveDocument refuses any printed text that is not
    // UTF-8.
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    // Returns the root as doc holds it. The pointer is valid only while doc lives.
    return doc.InsertEndChild(TiXmlElement("Parameters"))->ToElement();
}

} // namespace

// Writes the declaration and an empty "Parameters" root through the save layer. Whatever is
// already at path is replaced, not merged.
bool xmlInterface::CreateXmlFile(const QByteArray& path)
{
    QMutexLocker locker(&m_lock);
    TiXmlDocument doc;
    newDocument(doc);
    return xmlSaveDocument(path, doc);
}

// The same document as CreateXmlFile, but saved readable by its owner only.
bool xmlInterface::CreatePrivateXmlFile(const QByteArray& path)
{
    QMutexLocker locker(&m_lock);
    TiXmlDocument doc;
    newDocument(doc);
    return xmlSaveDocument(path, doc, xmlFileAccess::OwnerOnly);
}

// Returns a clone because doc is destroyed when readRoot returns. The caller owns the copy, which
// stays empty when the load fails or no child has the key.
std::unique_ptr<TiXmlElement> xmlInterface::SelectNode(const QByteArray& path, const QByteArray& key,
                                                       xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    std::unique_ptr<TiXmlElement> copy;
    readRoot(path, result, [&](TiXmlElement* root) {
        if (TiXmlElement* node = childByIndex(root, key))
            copy.reset(static_cast<TiXmlElement*>(node->Clone()));
    });
    return copy;
}

// The extra byte-array argument is ignored. The lock is taken in the overload it forwards to.
std::unique_ptr<TiXmlElement> xmlInterface::SelectNode(const QByteArray& path, const QByteArray& key,
                                                       const QByteArray&, xmlReadResult* result)
{
    return SelectNode(path, key, result);
}

void xmlInterface::SelectAllNodes(const QByteArray& path, xmlNodeMap& nodes, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    // Only the profiles' or macros' own attributes are read: a profile switch
    // asks this of a file that may hold megabytes of custom lights.
    static const xmlUnbuilt onlyTopLevelAttributes{2, {}};
    // With depth 2 and no names, leavesUnbuilt is name != "", which holds for every element name
    // the parser accepts. So each child of the root keeps its start tag and attributes, but its
    // content is never built.
    readRoot(path, result, [&](TiXmlElement* root) { collectNodes(root, nodes); }, &onlyTopLevelAttributes);
}

// A convenience form that starts from an empty map. The result is empty when the file cannot be
// read.
xmlNodeMap xmlInterface::SelectAllNodes(const QByteArray& path, xmlReadResult* result)
{
    xmlNodeMap nodes;
    SelectAllNodes(path, nodes, result);
    return nodes;
}

// Removal runs through editRoot, without the read-cap check that the growing writes make.
bool xmlInterface::DeleteNode(const QByteArray& path, const QByteArray& key)
{
    QMutexLocker locker(&m_lock);
    return editRoot(path, [&](TiXmlElement* root) { profileXml::removeNode(root, key); });
}

bool xmlInterface::DeleteNode(const QByteArray& path, const QByteArray& key, const QByteArray&)
{
    return DeleteNode(path, key);
}

bool xmlInterface::InsertMacroNode(const QByteArray& path, const QByteArray& index, const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    // The edit always returns true, so only the cap check or the save can refuse the new macro.
    return editRootWithinCap(path, [&](TiXmlElement* root) {
        root->InsertEndChild(macroXml::newMacro(index, name));
        return true;
    });
}

bool xmlInterface::UpDateNodeName(const QByteArray& path, const QByteArray& key, const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    return editRootWithinCap(path, [&](TiXmlElement* root) {
        macroXml::rename(root, key, name);
        return true;
    });
}

bool xmlInterface::UpDateNodeName(const QByteArray& path, const QByteArray& key, const QByteArray&,
                                  const QByteArray& newName)
{
    return UpDateNodeName(path, key, newName);
}

bool xmlInterface::InsertItems(const QByteArray& path, const QList<macroEventInfo>& events, const QByteArray& key)
{
    QMutexLocker locker(&m_lock);
    // Whatever appendEvents returns decides whether the file is saved at all.
    return editRootWithinCap(path, [&](TiXmlElement* root) { return macroXml::appendEvents(root, key, events); });
}

bool xmlInterface::InsertItems(const QByteArray& path, const QList<macroEventInfo>& events, const QByteArray& key,
                               const QByteArray&)
{
    return InsertItems(path, events, key);
}

// Appends to events and does not clear it first. name appears only in the debug output.
void xmlInterface::SelectAll(const QByteArray& path, const QByteArray& key, const QByteArray& name,
                             QList<macroEventInfo>& events, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readRoot(path, result, [&](TiXmlElement* root) {
        // The count taken before the read limits clampReadDelays to the events this read appended.
        // Earlier entries in the list are left alone.
        const int from = events.size();
        TiXmlElement* macro = childByIndex(root, key);
        // The item attributes go to the debug output before they are read into records.
        for (TiXmlElement* item : itemsOf(macro))
            debugLine(attributeLine(item));
        readMacroEvents(macro, events);
        debugLine("");
        debugLine("---------------- [SelectAll] ---------------- macroName:" + name);
        macroXml::clampReadDelays(path, key, events, from);
    });
}

macroImportResult xmlInterface::ImportMacroNode(const QByteArray& libraryPath, const QByteArray& importPath,
                                                const QByteArray& index, const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    QList<macroEventInfo> events;
    // The import file is read first. Any result other than Imported is passed back as is, before
    // the library is touched.
    const macroImportResult read = macroXml::importedEvents(importPath, &events);
    if (read != macroImportResult::Imported)
        return read;
    TiXmlDocument doc;
    TiXmlElement* root = xmlLoadDocument(libraryPath, doc);
    if (!root)
        return macroImportResult::NotWritten;
    root->InsertEndChild(macroXml::newMacro(index, name, events));
    // The cap check runs after the macro is inserted, so it measures the library as it would be
    // written. TooLarge leaves the file unchanged.
    if (!fitsReadCap(libraryPath, doc))
        return macroImportResult::TooLarge;
    // NotWritten covers both a library that failed to load and a save that failed.
    return xmlSaveDocument(libraryPath, doc) ? macroImportResult::Imported : macroImportResult::NotWritten;
}

bool xmlInterface::DeleteItem(const QByteArray& path, const QByteArray& key, const QByteArray& mark)
{
    QMutexLocker locker(&m_lock);
    return editRoot(path, [&](TiXmlElement* root) { macroXml::deleteEvents(root, key, mark); });
}

bool xmlInterface::DeleteItem(const QByteArray& path, const QByteArray& key, const QByteArray&,
                              const QByteArray& mark)
{
    return DeleteItem(path, key, mark);
}

bool xmlInterface::UpDateItem(const QByteArray& path, const QByteArray& key, const QByteArray& mark, int second,
                              const macroEventInfo& event)
{
    QMutexLocker locker(&m_lock);
    // Like InsertMacroNode, the edit always accepts, so only the cap check or the save can refuse.
    return editRootWithinCap(path, [&](TiXmlElement* root) {
        macroXml::updateEvent(root, key, mark, second, event);
        return true;
    });
}

bool xmlInterface::UpDateItem(const QByteArray& path, const QByteArray& key, const QByteArray&,
                              const QByteArray& mark, int second, const macroEventInfo& event)
{
    return UpDateItem(path, key, mark, second, event);
}

bool xmlInterface::MoveItem(const QByteArray& path, const QByteArray& key, const QByteArray& mark, int up,
                            int second)
{
    QMutexLocker locker(&m_lock);
    // up and second go to moveEvent unchanged. A move goes through editRoot, without a cap check.
    return editRoot(path, [&](TiXmlElement* root) { macroXml::moveEvent(root, key, mark, up, second); });
}

// ---- Profiles ----

bool xmlInterface::InsertProFileNode(const QByteArray& path, const QByteArray& index, const QByteArray& name,
                                     const QByteArray& proFileAppName, const QByteArray& proFileAppIco)
{
    QMutexLocker locker(&m_lock);
    // The new profile is appended after the root's existing children.
    return editRoot(path, [&](TiXmlElement* root) {
        root->InsertEndChild(profileXml::newProfile(index, name, proFileAppName, proFileAppIco));
    });
}

bool xmlInterface::UpDateProFileInfo(const QByteArray& path, const QByteArray& profileKey, const QByteArray& name,
                                     const QByteArray& proFileAppName, const QByteArray& proFileAppIco)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey, [&](TiXmlElement* profile) {
        profileXml::setProfileInfo(profile, name, proFileAppName, proFileAppIco);
    });
}

void xmlInterface::SelectProFileInfo(const QByteArray& path, const QByteArray& profileKey, proFileInfo* info,
                                     xmlReadResult* result)
{
    // A null info returns before the lock is taken, so the file is never opened.
    if (!info)
        return;
    QMutexLocker locker(&m_lock);
    // The four attributes are copied only when the profile is found. Otherwise info keeps what it
    // held.
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        copyAttribute(profile, "index", info->index);
        copyAttribute(profile, "name", info->name);
        copyAttribute(profile, "proFileAppName", info->proFileAppName);
        copyAttribute(profile, "proFileAppIco", info->proFileAppIco);
    });
}

bool xmlInterface::InsertKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode,
                                 const QByteArray& keyChar, const QByteArray& operateType,
                                 const QByteArray& repeatNum, const QByteArray& mode, const QByteArray& Value)
{
    QMutexLocker locker(&m_lock);
    // A profile without its list of key items cannot take the key: saying so
    // beats saving the file unchanged and calling that success.
    return editProfileWithinCap(path, profileKey, [&](TiXmlElement* profile) {
        // The six values go to appendKeyItem in the order of this brace list.
        return profileXml::appendKeyItem(profile, {keyCode, keyChar, operateType, repeatNum, mode, Value});
    });
}

bool xmlInterface::DeleteKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::removeKeyItem(profile, keyCode); });
}

bool xmlInterface::DeleteKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode,
                                 const QByteArray&)
{
    return DeleteKeyItem(path, profileKey, keyCode);
}

void xmlInterface::SelectKeyItem(const QByteArray& path, const QByteArray& profileKey, const QByteArray& keyCode,
                                 customKeyInfo* info, xmlReadResult* result)
{
    if (!info)
        return;
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        // Only the first item with this key code is read. Any later repeats in a damaged file are
        // never seen.
        const TiXmlElement* item = firstItemWith(childNamed(profile, "macro"), "keyCode", keyCode);
        // When no item matches, info keeps whatever it held, and neither reading nor clamping
        // happens.
        if (!item)
            return;
        readKeyItem(item, *info);
        clampStoredKeyItem(path, profileKey, *info);
    });
}

void xmlInterface::SelectAllKeyCodes(const QByteArray& path, const QByteArray& profileKey,
                                     QList<QByteArray>& keyCodes, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        // Codes are appended in file order, repeats included. Items without a keyCode are skipped.
        for (const TiXmlElement* item : itemsOf(childNamed(profile, "macro"))) {
            if (const char* code = item->Attribute("keyCode"))
                keyCodes.append(QByteArray(code));
        }
    });
}

namespace {

// A profile switch reads a profile's key items from a file that is mostly
// custom-light data: of the profiles' parts only the key items are built.
const xmlUnbuilt onlyKeyItems{3, "macro"};

} // namespace

void xmlInterface::SelectAllKeyItems(const QByteArray& path, const QByteArray& profileKey,
                                     QList<QByteArray>& keyCodes, QList<customKeyInfo>& items, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    // keyCodes gets every code, repeats included, while items gets one record per distinct code.
    // The two lists can therefore differ in length.
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        // A record per distinct code only: a damaged file may repeat one key
        // thousands of times, and each record is five kilobytes.
        QSet<QByteArray> seen;
        for (const TiXmlElement* item : itemsOf(childNamed(profile, "macro"))) {
            const char* code = item->Attribute("keyCode");
            if (!code)
                continue;
            keyCodes.append(QByteArray(code));
            // The check uses the copy just appended to keyCodes, so a repeated code still shows in
            // keyCodes but adds no record.
            if (seen.contains(keyCodes.last()))
                continue;
            seen.insert(keyCodes.last());
            items.append(customKeyInfo());
            customKeyInfo& info = items.last();
            // Each record starts with "-1" in these five fields. readKeyItem then reads the item
            // over them.
            copyRecordText(info.keyChar, "-1");
            copyRecordText(info.operateType, "-1");
            copyRecordText(info.repeatNum, "-1");
            copyRecordText(info.mode, "-1");
            copyRecordText(info.Value, "-1");
            readKeyItem(item, info);
            clampStoredKeyItem(path, profileKey, info);
        }
    }, &onlyKeyItems);
}

int xmlInterface::CountKeyItemsByValue(const QByteArray& path, const QByteArray& profileKey,
                                       const QByteArray& operateType, const QByteArray& value, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    int count = 0;
    const bool found = readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        count = profileXml::countKeyItems(profile, operateType, value);
    });
    // -1 tells a file or profile that could not be read apart from a profile with no matching
    // items, which gives 0.
    return found ? count : -1;
}

bool xmlInterface::UpDateFunctionSetting(const QByteArray& path, const QByteArray& profileKey,
                                         const QByteArray& feature1, const QByteArray& feature2,
                                         const QByteArray& feature3, const QByteArray& feature4)
{
    QMutexLocker locker(&m_lock);
    // The four features go to replaceFunctionSetting, and what it returns decides whether the file
    // is saved.
    return editProfileWithinCap(path, profileKey, [&](TiXmlElement* profile) {
        return profileXml::replaceFunctionSetting(profile, {feature1, feature2, feature3, feature4});
    });
}

// The counter is for the whole store: every successful save through xmlSaveDocument moves it,
// whatever the file or the object.
unsigned long long xmlInterface::changeCount()
{
    return xmlSaveCount();
}

void xmlInterface::SelectFunctionSetting(const QByteArray& path, const QByteArray& profileKey,
                                         functionSettingInfo* info, xmlReadResult* result)
{
    if (!info)
        return;
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        TiXmlElement* function = childNamed(profile, "function");
        // Only the first child element of "function" is read. When there is none, info keeps what
        // it held.
        const TiXmlElement* setting = function ? function->FirstChildElement() : nullptr;
        if (!setting)
            return;
        copyAttribute(setting, "feature1", info->feature1);
        copyAttribute(setting, "feature2", info->feature2);
        copyAttribute(setting, "feature3", info->feature3);
        copyAttribute(setting, "feature4", info->feature4);
    });
}

bool xmlInterface::InsertBindMacro(const QByteArray& path, const QByteArray& profileKey,
                                   const QList<macroEventInfo>& events, const QByteArray& index,
                                   const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    // appendBoundMacro's result decides the save, as in the other growing writes.
    return editProfileWithinCap(path, profileKey, [&](TiXmlElement* profile) {
        return profileXml::appendBoundMacro(profile, index, name, events);
    });
}

bool xmlInterface::DeleteBindMacro(const QByteArray& path, const QByteArray& profileKey, const QByteArray& index,
                                   const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::removeBoundMacro(profile, index, name); });
}

void xmlInterface::SelectBindMacroItems(const QByteArray& path, const QByteArray& profileKey,
                                        const QByteArray& macroKey, QList<macroEventInfo>& events,
                                        xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        // As in SelectAll, clamping covers only the events appended by this read.
        const int from = events.size();
        readMacroEvents(childByIndex(childNamed(profile, "bindMacro"), macroKey, "macro"), events);
        // clampDelays returns how many delays it changed, and only a nonzero count is reported.
        if (const int clamped = clampDelays(events, from))
            reportClampOnce(path, "profile " + profileKey + ", bound macro " + macroKey, delayClampText(), clamped);
    });
}

bool xmlInterface::ExportProFileNode(const QByteArray& sourcePath, const QByteArray& targetPath,
                                     const QByteArray& profileKey)
{
    QMutexLocker locker(&m_lock);
    TiXmlDocument source;
    // The source is loaded whole, without unbuilt content, so the exported profile carries all its
    // parts.
    const TiXmlElement* profile = findProfile(xmlLoadDocument(sourcePath, source), profileKey);
    if (!profile)
        return false;
    TiXmlDocument target;
    // The target must already exist and load: a missing target file makes the export fail instead
    // of creating one.
    TiXmlElement* root = xmlLoadDocument(targetPath, target);
    if (!root)
        return false;
    // InsertEndChild inserts a copy of the profile, which is needed because source is destroyed
    // when this method returns.
    root->InsertEndChild(*profile);
    // Whatever the target's access was before, the export is saved readable by its owner only.
    return xmlSaveDocument(targetPath, target, xmlFileAccess::OwnerOnly);
}

bool xmlInterface::ImportProFileNode(const QByteArray& profilePath, const QByteArray& importPath,
                                     const QByteArray& profileKey, LaunchKeys launchKeys)
{
    QMutexLocker locker(&m_lock);
    // The profile comes back as an owned clone. It stays valid after the import file's document is
    // gone, while appendImportedProfile reads it.
    const std::unique_ptr<TiXmlElement> profile = SelectProFileNode(importPath, profileKey);
    if (!profile)
        return false;
    return editRoot(profilePath,
                    [&](TiXmlElement* root) { profileXml::appendImportedProfile(root, *profile, launchKeys); });
}

std::unique_ptr<TiXmlElement> xmlInterface::SelectProFileNode(const QByteArray& path, const QByteArray& profileKey,
                                                              xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    std::unique_ptr<TiXmlElement> copy;
    // Clones the profile because doc dies when readProfile returns. The caller owns the copy,
    // which is null when the file or profile is missing.
    readProfile(path, profileKey, result,
                [&](TiXmlElement* profile) { copy.reset(static_cast<TiXmlElement*>(profile->Clone())); });
    return copy;
}

// ---- Whole operations on a profile file, saved once ----

bool xmlInterface::EditProFileRoot(const QByteArray& path, const RootEdit& edit, const SavedRoot& saved)
{
    // The load, the edit, the cap check, the save and saved all run under one lock with a single
    // save. No other operation on this object can come between them.
    QMutexLocker locker(&m_lock);
    TiXmlDocument doc;
    TiXmlElement* root = xmlLoadDocument(path, doc);
    return saveEdited(path, doc, root, edit, saved);
}

bool xmlInterface::CreateProFileDocument(const QByteArray& path, const RootEdit& edit, const SavedRoot& saved)
{
    QMutexLocker locker(&m_lock);
    TiXmlDocument doc;
    // Starts from a new declaration and an empty root instead of the file, so any existing file at
    // path is replaced entirely.
    TiXmlElement* root = newDocument(doc);
    return saveEdited(path, doc, root, edit, saved);
}

// ---- Light items, custom colours, custom lights ----

bool xmlInterface::InsertLightItem(const QByteArray& path, const QByteArray& profileKey, const colorInfoData& data)
{
    QMutexLocker locker(&m_lock);
    // A light item is appended through editProfile, with no cap check.
    return editProfile(path, profileKey, [&](TiXmlElement* profile) { profileXml::appendLightItem(profile, data); });
}

bool xmlInterface::SelectLightItem(const QByteArray& path, const QByteArray& profileKey, int zone, int ledType,
                                   colorInfoData* data, xmlReadResult* result)
{
    // Returns whether the profile holds an item for this zone and LED type. A null data only tests
    // for the item, which is how IsLightItemExist uses it.
    QMutexLocker locker(&m_lock);
    bool exists = false;
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        const TiXmlElement* item = lightItem(profile, zone, ledType);
        // exists stays false when the file or the profile cannot be read, so a read failure looks
        // the same as a missing item.
        exists = item != nullptr;
        if (item && data)
            readIntFields(item, kLightFields, *data);
    });
    return exists;
}

bool xmlInterface::UpDateLightItem(const QByteArray& path, const QByteArray& profileKey, int zone, int ledType,
                                   const colorInfoData& data)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::updateLightItem(profile, zone, ledType, data); });
}

bool xmlInterface::IsLightItemExist(const QByteArray& path, const QByteArray& profileKey, int zone, int ledType,
                                    xmlReadResult* result)
{
    return SelectLightItem(path, profileKey, zone, ledType, nullptr, result);
}

bool xmlInterface::InsertCustomColor(const QByteArray& path, const QByteArray& profileKey, int index,
                                     int actionStatus, int colorR, int colorG, int colorB, int transparentNum)
{
    // Builds the record from the separate values and forwards. The lock is taken only in the
    // overload it calls.
    customColorInfo color;
    color.index = index;
    color.actionStatus = actionStatus;
    color.colorR = colorR;
    color.colorG = colorG;
    color.colorB = colorB;
    color.transparentNum = transparentNum;
    return InsertCustomColor(path, profileKey, color);
}

bool xmlInterface::InsertCustomColor(const QByteArray& path, const QByteArray& profileKey,
                                     const customColorInfo& color)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::appendCustomColor(profile, color); });
}

void xmlInterface::SelectAllCustomColors(const QByteArray& path, const QByteArray& profileKey,
                                         QList<customColorInfo>& colors, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    // One record per item, appended to colors in file order.
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        for (const TiXmlElement* item : itemsOf(childNamed(profile, "customColor"))) {
            customColorInfo color;
            readIntFields(item, kCustomColorFields, color);
            colors.append(color);
        }
    });
}

bool xmlInterface::DeleteCustomColor(const QByteArray& path, const QByteArray& profileKey, const QByteArray& index)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::removeCustomColor(profile, index); });
}

bool xmlInterface::InsertCustomLed(const QByteArray& path, const QByteArray& profileKey, const QByteArray& index,
                                   const QByteArray& name, const QByteArray& isUsing, int usingFlagIndex)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey, [&](TiXmlElement* profile) {
        profileXml::appendCustomLed(profile, index, name, isUsing, usingFlagIndex);
    });
}

bool xmlInterface::InsertCustomLedItem(const QByteArray& path, const QByteArray& profileKey,
                                       const QByteArray& presetKey, const customLedItemInfo& item)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey, [&](TiXmlElement* profile) {
        profileXml::appendCustomLedItem(profile, presetKey, item);
    });
}

void xmlInterface::SelectAllCustomLeds(const QByteArray& path, const QByteArray& profileKey,
                                       QList<customLedInfo>& leds, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        TiXmlElement* lights = childNamed(profile, "customLight");
        // Walks the "customLed" children of "customLight" in order. Other element names between
        // them are skipped.
        for (const TiXmlElement* e = childNamed(lights, "customLed"); e; e = e->NextSiblingElement("customLed")) {
            customLedInfo led;
            copyAttribute(e, "index", led.index);
            copyAttribute(e, "name", led.name);
            copyAttribute(e, "isUsing", led.isUsing);
            // usingFlagIndex is set only when the attribute is present. Otherwise it keeps the
            // value customLedInfo starts with.
            if (const char* slot = e->Attribute("usingFlagIndex"))
                led.usingFlagIndex = xmlReadNumber(slot);
            leds.append(led);
        }
    });
}

void xmlInterface::SelectCustomLedItems(const QByteArray& path, const QByteArray& profileKey,
                                        const QByteArray& presetKey, QList<customLedItemInfo>& items,
                                        xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        // One record per item of the preset, appended to items in file order.
        for (const TiXmlElement* e : itemsOf(customLedPreset(profile, presetKey))) {
            customLedItemInfo item;
            readLedItem(e, item);
            items.append(item);
        }
    });
}

bool xmlInterface::UpDateCustomLedName(const QByteArray& path, const QByteArray& profileKey,
                                       const QByteArray& presetKey, const QByteArray& name)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey,
                       [&](TiXmlElement* profile) { profileXml::renameCustomLed(profile, presetKey, name); });
}

bool xmlInterface::UpDateCustomLedUsing(const QByteArray& path, const QByteArray& profileKey,
                                        const QByteArray& presetKey, const QByteArray& isUsing, int usingFlagIndex)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey, [&](TiXmlElement* profile) {
        profileXml::setCustomLedUsing(profile, presetKey, isUsing, usingFlagIndex);
    });
}

int xmlInterface::SelectUsingCustomLedIndex(const QByteArray& path, const QByteArray& profileKey, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    // Stays -1 when the file or profile cannot be read or no preset qualifies.
    int index = -1;
    readProfile(path, profileKey, result, [&](TiXmlElement* profile) {
        TiXmlElement* lights = childNamed(profile, "customLight");
        for (const TiXmlElement* e = childNamed(lights, "customLed"); e; e = e->NextSiblingElement("customLed")) {
            const char* slot = e->Attribute("usingFlagIndex");
            // Only 0 or 1 qualifies: a preset with usingFlagIndex "2" or without the attribute is
            // passed over, and the first one that qualifies wins.
            if (slot && (xmlReadNumber(slot) == 0 || xmlReadNumber(slot) == 1)) {
                index = xmlReadNumber(e->Attribute("index"));
                // This return leaves only the lambda. readProfile then returns, and index holds
                // what was found.
                return;
            }
        }
    });
    return index;
}

bool xmlInterface::ClearCustomLedItems(const QByteArray& path, const QByteArray& profileKey,
                                       const QByteArray& presetKey)
{
    QMutexLocker locker(&m_lock);
    return editProfile(path, profileKey, [&](TiXmlElement* profile) {
        // Clear drops every child of the preset but keeps the preset element and its attributes.
        // The file is saved even when no preset matches.
        if (TiXmlElement* preset = customLedPreset(profile, presetKey))
            preset->Clear();
    });
}

void xmlInterface::SelectDefaultCustomLedItems(const QByteArray& path, const QByteArray& presetKey,
                                               QList<customLedItemInfo>& items, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    // Reads from the root, not from a profile: the default presets are "customLed" children of the
    // root, looked up by index.
    readRoot(path, result, [&](TiXmlElement* root) {
        for (const TiXmlElement* e : itemsOf(childByIndex(root, presetKey, "customLed"))) {
            customLedItemInfo item;
            readLedItem(e, item);
            items.append(item);
        }
    });
}

// ---- Built-in device list ----

void xmlInterface::SelectHidList(const QByteArray& path, QList<hidListItem>& items, xmlReadResult* result)
{
    QMutexLocker locker(&m_lock);
    readRoot(path, result, [&](TiXmlElement* root) {
        // Every child element of the root becomes one entry, whatever its name.
        for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
            hidListItem item;
            copyAttribute(e, "hidType", item.hidType);
            copyAttribute(e, "hidName", item.hidName);
            // keyNum is set only when the attribute is present. Otherwise it keeps the value
            // hidListItem starts with.
            if (const char* keys = e->Attribute("keyNum"))
                item.keyNum = xmlReadNumber(keys);
            copyAttribute(e, "productName", item.productName);
            copyAttribute(e, "likeName", item.likeName);
            items.append(item);
        }
    });
}
