/*
 * Reads and edits the keyboard's profile file through the XML store m_xml, for the profile file
 * and current profile the session points at. Every edit is one whole-file save through
 * saveProfileFile or createFile. An edit function that returns false takes nothing into the file.
 * After a save, takeSaved hands the written root to the cached model, so reads need not go back to
 * the file. Reads go through model() or modelWithCustomLights(), which load again only when the
 * file's identity changes. A missing store makes every write fail and every read see an empty
 * model.
 */
#include "profileStore.h"

#include "defaultLight.h"
#include "diagnostics.h"
#include "keyFunctionEngine.h"
#include "keyFunctionKinds.h"
#include "lightEffects.h"
#include "macroLibrarySource.h"
#include "modelManifest.h"
#include "profileSession.h"
#include "profileXml.h"
#include "xmlInterface.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

// One default custom light slot: its name (null gives "Custom <slot+1>"), the text of its using
// attribute, the flag index passed to appendCustomLed, and whether its key colours are copied from
// the built-in default file.
struct DefaultCustomLight {
    const char* name;
    const char* isUsing;
    int usingFlagIndex;
    bool keyColours;
};

// Five rows, one for each step of the loop in addDefaultCustomLights, which reads exactly five.
// Slots 0 and 1 are named, in use with flag indices 0 and 1, and take key colours. Slots 2 to 4
// become "Custom 3" to "Custom 5", unused, with flag -1 and no keys.
const DefaultCustomLight kDefaultCustomLights[] = {
    {"Alphabets", "Using", 0, true},
    {"WASD+Arrows", "Using", 1, true},
    {nullptr, "UnUsing", -1, false},
    {nullptr, "UnUsing", -1, false},
    {nullptr, "UnUsing", -1, false},
};

// addDefaultLights writes one record per zone. The keyboard zone takes kDefaultKeyboardLedType;
// each other zone takes kDefaultSideLedType.
constexpr int kLightZones = 3;

} // namespace

// path() and key() ask the session at each call, so a path set later with setProfileXmlPath
// applies to every following read and save.
ProfileStore::ProfileStore(ProfileSession& session)
    : m_session(session)
{
}

QByteArray ProfileStore::path() const
{
    return m_session.profileXmlPath();
}

QByteArray ProfileStore::key() const
{
    return m_session.profileKey();
}

QString ProfileStore::defaultCustomLightFile(int keyCount)
{
    // A key count the manifest has no line for takes the full-size one's.
    const modelManifest::Lighting* lighting = modelManifest::lightingFor(modelManifest::builtIn(), keyCount);
    // The name of a file under the built-in resource folder; addDefaultCustomLightKeys prefixes
    // that folder.
    return lighting ? lighting->customLight : QStringLiteral("customLightDefaultConfig.xml");
}

// Profile "1", named "Profile1", with empty application fields and with lights. With keepContent
// the profile is appended to the file's existing root, as repair does for a file with no profile.
// Otherwise a new document is built around it. Any failure is logged.
bool ProfileStore::createProfileFile(int keyCount, bool keepContent)
{
    if (!m_xml)
        return false;
    // The whole file in one save: a failed write or a kill leaves no profile
    // with lights or items missing, and nothing in place of what was there.
    const xmlInterface::RootEdit build = [&](TiXmlElement* root) {
        return appendNewProfile(root, {"1", "Profile1", "", "", true}, keyCount);
    };
    if (keepContent ? saveProfileFile(build) : createFile(build))
        return true;
    diagnostics::logFailure(QStringLiteral("Profile file not created"), QFile::decodeName(path()),
                            QStringLiteral("not written"));
    return false;
}

// Decides from the model's last read of the file. A usable or missing file is left alone, and so
// is a refused one, which is only logged. A file with no profile gets profile 1 added in place.
// Only a broken file is moved aside and replaced. In each of the two repairs, lastProfileIndex
// becomes 1 only when the new profile was saved.
ProfileStore::Repair ProfileStore::repairProfileFile(int keyCount)
{
    Repair repair;
    if (!m_xml)
        return repair;
    const QString file = QFile::decodeName(path());
    // The check reads the cached model, which loads the file again only when its identity changed
    // since the last read.
    const ProfileSession::ProfileFileCheck check = ProfileSession::checkProfileFile(model().read(), model().nodes());
    switch (check.state) {
    case ProfileSession::ProfileFileState::Usable:
    case ProfileSession::ProfileFileState::Missing:
        return repair;
    case ProfileSession::ProfileFileState::Refused:
        // Not ours to move (too large, not a regular file, no access).
        diagnostics::logFailure(QStringLiteral("Profile file not loaded, left as it is"), file, check.reason);
        return repair;
    case ProfileSession::ProfileFileState::NoProfile:
        diagnostics::logFailure(QStringLiteral("Default profile added to the profile file"), file, check.reason);
        if (createProfileFile(keyCount, true))
            m_session.writeValue("lastProfileIndex", 1);
        return repair;
    case ProfileSession::ProfileFileState::Broken:
        break;
    }
    // The time stamp in the aside name comes from this moment. Two repairs within one second take
    // "-2", "-3" and so on.
    const QString aside = m_session.moveProfileFileAside(QDateTime::currentDateTime());
    // When the move fails, the broken file stays in place and nothing is written over it. The
    // returned Repair is empty.
    if (aside.isEmpty()) {
        diagnostics::logFailure(QStringLiteral("Profile file not loaded, left as it is"), file, check.reason);
        return repair;
    }
    diagnostics::logFailure(QStringLiteral("Profile file not loaded, moved aside"), file + QStringLiteral(" -> ") + aside,
                            check.reason);
    // movedAside is reported even when creating the new file fails: the broken file has left its
    // place either way.
    if (createProfileFile(keyCount))
        m_session.writeValue("lastProfileIndex", 1);
    repair.movedAside = aside;
    return repair;
}

// Returns false at the first record that cannot be appended, without adding the rest.
bool ProfileStore::addDefaultLights(TiXmlElement* profile) const
{
    for (int zone = 0; zone < kLightZones; ++zone) {
        const int ledType = zone == LightZoneKeyboard ? kDefaultKeyboardLedType : kDefaultSideLedType;
        if (!profileXml::appendLightItem(profile, defaultLightRecord(zone, ledType)))
            return false;
    }
    return true;
}

bool ProfileStore::addDefaultCustomLights(TiXmlElement* profile, int keyCount) const
{
    for (int i = 0; i < 5; ++i) {
        const DefaultCustomLight& light = kDefaultCustomLights[i];
        // For example, slot 2 has no name in the table and becomes "Custom 3".
        const QByteArray name = light.name ? QByteArray(light.name) : QStringLiteral("Custom %1").arg(i + 1).toUtf8();
        if (!profileXml::appendCustomLed(profile, QByteArray::number(i), name, light.isUsing, light.usingFlagIndex))
            return false;
        if (light.keyColours && !addDefaultCustomLightKeys(profile, i, keyCount))
            return false;
    }
    return true;
}

// The items listed in the built-in file under this custom light index are appended under the same
// index in the profile. If the file lists none, the result is true and no key is coloured.
bool ProfileStore::addDefaultCustomLightKeys(TiXmlElement* profile, int customLightIndex, int keyCount) const
{
    // The store reads the built-in file in place, through the resource system.
    const QByteArray source = QFile::encodeName(QStringLiteral(":/images/configDir/") + defaultCustomLightFile(keyCount));
    QList<customLedItemInfo> items;
    m_xml->SelectDefaultCustomLedItems(source, QByteArray::number(customLightIndex), items);
    for (const customLedItemInfo& item : qAsConst(items)) {
        if (!profileXml::appendCustomLedItem(profile, QByteArray::number(customLightIndex), item))
            return false;
    }
    return true;
}

// The new profile goes at the end of the root. withLights false skips the three light records;
// addProfile uses that for a new keyboard's first profile. Custom lights are always added. A
// failed insert gives false.
bool ProfileStore::appendNewProfile(TiXmlElement* root, const NewProfile& item, int keyCount) const
{
    TiXmlNode* added = root->InsertEndChild(
        profileXml::newProfile(item.index, item.name, item.proFileAppName, item.proFileAppIco));
    TiXmlElement* profile = added ? added->ToElement() : nullptr;
    return profile && (!item.withLights || addDefaultLights(profile)) && addDefaultCustomLights(profile, keyCount);
}

bool ProfileStore::editProfile(int profileIndex, const std::function<bool(TiXmlElement*)>& edit)
{
    return editProfile(QByteArray::number(profileIndex), edit);
}

// The profile is looked up inside the save. A key the file does not hold makes the edit false
// without calling `edit`.
bool ProfileStore::editProfile(const QByteArray& profileKey, const std::function<bool(TiXmlElement*)>& edit)
{
    return saveProfileFile([&](TiXmlElement* root) {
        TiXmlElement* profile = profileXml::findProfile(root, profileKey);
        return profile && edit(profile);
    });
}

// The callback gets the root as saved. The path is taken once, so the cache is keyed by the very
// file this save wrote.
bool ProfileStore::saveProfileFile(const xmlInterface::RootEdit& edit)
{
    if (!m_xml)
        return false;
    const QByteArray target = path();
    return m_xml->EditProFileRoot(target, edit, [&](const TiXmlElement* root) { takeSaved(target, root); });
}

bool ProfileStore::createFile(const xmlInterface::RootEdit& build)
{
    if (!m_xml)
        return false;
    const QByteArray target = path();
    return m_xml->CreateProFileDocument(target, build, [&](const TiXmlElement* root) { takeSaved(target, root); });
}

// Clearing m_model leaves the whole model as the only cached read. model() serves from it while
// the file's identity still matches.
void ProfileStore::takeSaved(const QByteArray& target, const TiXmlElement* root)
{
    // The document just written is what a read would find: the model takes
    // it, and the file's new identity, so no read follows.
    m_lightsModel.model = ProfileModel::fromDocument(target, root);
    m_lightsModel.of = identity();
    m_model = CachedModel();
}

// True when the save went through, and also when `edit` found nothing to change (it returned
// false), so the caller counts an absent item as done. A profile the file lacks never reaches
// `edit`, so absent stays false and the result is false.
bool ProfileStore::editWherePresent(const QByteArray& profileKey, const std::function<bool(TiXmlElement*)>& edit)
{
    bool absent = false;
    const bool written = editProfile(profileKey, [&](TiXmlElement* profile) {
        absent = !edit(profile);
        return !absent;
    });
    return written || absent;
}

bool ProfileStore::addDefaultLightRecords(int profileIndex)
{
    return editProfile(profileIndex, [&](TiXmlElement* profile) { return addDefaultLights(profile); });
}

bool ProfileStore::addDefaultCustomLights(int profileIndex, int keyCount)
{
    return editProfile(profileIndex,
                       [&](TiXmlElement* profile) { return addDefaultCustomLights(profile, keyCount); });
}

// Loads the file again when the cache has no identity or holds another one. The returned reference
// lives in the cache and is replaced at the next load.
const ProfileModel& ProfileStore::cached(CachedModel& cache, ProfileModel::Parts parts, const FileIdentity& now) const
{
    if (!cache.of || !(*cache.of == now)) {
        cache.model = ProfileModel::load(now.path, parts);
        cache.of = now;
    }
    return cache.model;
}

// Without a store, an empty model that lives for the program's run.
const ProfileModel& ProfileStore::model() const
{
    static const ProfileModel none;
    if (!m_xml)
        return none;
    const FileIdentity now = identity();
    // A whole read that is still current serves as well.
    if (m_lightsModel.of && *m_lightsModel.of == now)
        return m_lightsModel.model;
    return cached(m_model, ProfileModel::Parts::WithoutCustomLights, now);
}

const ProfileModel& ProfileStore::modelWithCustomLights() const
{
    static const ProfileModel none;
    if (!m_xml)
        return none;
    // Always a whole read. Its result is also what model() serves while the file's identity holds.
    return cached(m_lightsModel, ProfileModel::Parts::Whole, identity());
}

// Forgetting both identities makes the next read load the file even when its identity looks
// unchanged.
void ProfileStore::refreshModel()
{
    m_model.of.reset();
    m_lightsModel.of.reset();
}

bool ProfileStore::isProfileMissing(int profileIndex) const
{
    return ProfileSession::isProfileMissing(model(), profileIndex);
}

xmlNodeMap ProfileStore::profiles() const
{
    return model().nodes();
}

QList<profileEntry> ProfileStore::profileEntries() const
{
    return model().entries();
}

proFileInfo ProfileStore::profileInfo(const QByteArray& profileKey) const
{
    const ProfileModel::Profile* profile = model().profile(profileKey);
    return profile ? profile->info : proFileInfo();
}

QString ProfileStore::profileName(const QByteArray& profileKey) const
{
    return QString::fromUtf8(recordText(profileInfo(profileKey).name));
}

std::optional<colorInfoData> ProfileStore::lightItem(const QByteArray& profileKey, int zone, int ledType) const
{
    return model().lightItem(profileKey, zone, ledType);
}

std::optional<keyFunctionItem> ProfileStore::keyItem(int keyCode) const
{
    return model().keyFunction(key(), keyCode);
}

std::optional<keyFunctionItem> ProfileStore::keyItemOf(const QByteArray& profileKey, int keyCode) const
{
    return model().keyFunction(profileKey, keyCode);
}

std::optional<QList<profileKeyEntry>> ProfileStore::keyEntries(const QByteArray& profileKey) const
{
    const ProfileModel& current = model();
    // A file that is not there has no table at all; one that cannot be read
    // has an empty one.
    if (current.read().status == xmlFileStatus::Missing)
        return std::nullopt;
    return current.keyEntries(profileKey);
}

std::array<bool, 4> ProfileStore::gameModeBlocks(const QByteArray& profileKey) const
{
    return model().gameModeBlocks(profileKey);
}

void ProfileStore::gameModeSettings(functionSettingInfo* info) const
{
    model().functionSetting(key(), info);
}

QList<customColorInfo> ProfileStore::customColors() const
{
    return model().customColors(key());
}

// `added` must point somewhere; it is written only on success. Without a file, one is created
// holding profile 1 with the program "TEST.EXE" and icon "EXEico" and no light records; that gives
// Created. Otherwise the new profile is added to the existing file; that gives Done.
ProfileStore::Outcome ProfileStore::addProfile(int keyCount, int* added)
{
    if (!m_xml)
        return Outcome::Failed;
    if (!m_session.hasProfileFile()) {
        // The first profile as a new keyboard's file never had it: a linked
        // program and no light records.
        const bool created = createFile([&](TiXmlElement* root) {
            return appendNewProfile(root, {"1", "Profile1", "TEST.EXE", "EXEico", false}, keyCount);
        });
        if (!created)
            return Outcome::Failed;
        *added = 1;
        return Outcome::Created;
    }
    int profileIndex = 0;
    const bool written = saveProfileFile([&](TiXmlElement* root) {
        const auto last = profileXml::lastNode(root);
        diagnostics::debug(QStringLiteral(" key:") + QString::fromUtf8(last ? last->first : QByteArray("1"))
                           + QStringLiteral(" Value:") + (last ? QString::fromUtf8(last->second) : QString()));
        // The new index is one above the last node's. For example, last node "3" gives profile 4,
        // named "Profile4". A root with no node reads "1" and gives 2.
        profileIndex = xmlReadNumber(last ? last->first.constData() : "1") + 1;
        return appendNewProfile(
            root, {QByteArray::number(profileIndex), QStringLiteral("Profile%1").arg(profileIndex).toUtf8(), "", "", true},
            keyCount);
    });
    if (!written)
        return Outcome::Failed;
    *added = profileIndex;
    return Outcome::Done;
}

bool ProfileStore::renameProfile(const QByteArray& profileKey, const QString& name, const QString& application)
{
    return editProfile(profileKey, [&](TiXmlElement* profile) {
        profileXml::setProfileInfo(profile, name.toUtf8(), application.toUtf8(), "");
        return true;
    });
}

ProfileStore::Outcome ProfileStore::deleteProfile(const QByteArray& profileKey)
{
    if (!m_xml)
        return Outcome::Failed;
    // The count comes from the cached model, so the last profile is never deleted. For example,
    // one profile gives Refused with no save.
    if (profiles().size() <= 1)
        return Outcome::Refused;
    bool missing = false;
    const bool written = saveProfileFile([&](TiXmlElement* root) {
        missing = !profileXml::removeNode(root, profileKey);
        return !missing;
    });
    // A key the file does not hold is reported as Done without a write.
    return written || missing ? Outcome::Done : Outcome::Failed;
}

bool ProfileStore::exportProfile(const QByteArray& profileKey, const QString& profileName, const QString& folder)
{
    if (!m_xml)
        return false;
    // The name may come from an imported file, so it must not lead out of
    // the folder the user chose.
    const QString fileName =
        plainFileName(profileName, QStringLiteral("Profile") + QString::fromLatin1(profileKey)) + QStringLiteral(".xml");
    // A link another user planted under that name in a shared folder is
    // refused by the saves themselves, at the moment they write.
    const QByteArray target = QFile::encodeName(folder + QLatin1Char('/') + fileName);
    // A file that is not yet a regular file is first created private. An existing regular file
    // receives the profile node through ExportProFileNode.
    bool written = true;
    if (!QFileInfo(QFile::decodeName(target)).isFile())
        written = m_xml->CreatePrivateXmlFile(target);
    return written && m_xml->ExportProFileNode(path(), target, profileKey);
}

// The key of the last entry in the source's node map. It is a null byte array when the file has no
// profile or there is no store, which readImport tests with isNull.
QByteArray ProfileStore::importedProfileKey(const QString& source) const
{
    const xmlNodeMap found = m_xml ? m_xml->SelectAllNodes(QFile::encodeName(source)) : xmlNodeMap();
    for (const auto& profile : found)
        diagnostics::debug(QStringLiteral(" key:") + QString::fromUtf8(profile.first) + QStringLiteral(" Value:")
                           + QString::fromUtf8(profile.second));
    return found.empty() ? QByteArray() : found.rbegin()->first;
}

// The profile element readImport read, kept whole until the import adds it:
// what the user was asked about is what goes in.
class importedProfile
{
public:
    explicit importedProfile(std::shared_ptr<TiXmlElement> read)
        : element(std::move(read))
    {
    }
    // Shared and const: the Import handed to the page and the save both use the same element, and
    // neither changes it.
    const std::shared_ptr<TiXmlElement> element;
};

// Launch keys are listed by key code with their items, so the caller can ask the user about them
// before importProfile adds the element.
ProfileStore::Import ProfileStore::readImport(const QString& source) const
{
    Import import;
    const QByteArray profileKey = importedProfileKey(source);
    if (!m_xml || profileKey.isNull())
        return import;
    std::shared_ptr<TiXmlElement> profile = m_xml->SelectProFileNode(QFile::encodeName(source), profileKey);
    if (!profile)
        return import;
    for (const customKeyInfo& item : profileXml::keyItemsOfKind(profile.get(), OperateOpenApp))
        import.launchKeys.append({xmlReadNumber(item.keyCode), item});
    import.profile = std::make_shared<const importedProfile>(std::move(profile));
    return import;
}

// The element is appended as read. Launch keys are kept or left according to withLaunchKeys. The
// edit always reports success, so only the save can fail.
bool ProfileStore::importProfile(const Import& import, bool withLaunchKeys)
{
    if (!m_xml || !import.profile)
        return false;
    return saveProfileFile([&](TiXmlElement* root) {
        profileXml::appendImportedProfile(root, *import.profile->element,
                                          withLaunchKeys ? xmlInterface::LaunchKeys::Keep
                                                         : xmlInterface::LaunchKeys::Leave);
        return true;
    });
}

bool ProfileStore::importProfile(const QString& source, bool withLaunchKeys)
{
    return importProfile(readImport(source), withLaunchKeys);
}

// The profile keeps its key and name, and takes new default lights and custom lights. The
// session's light types go back to the defaults only after the save succeeded.
bool ProfileStore::resetProfile(const QByteArray& profileKey, int keyCount)
{
    if (!m_xml)
        return false;
    // The profile leaves and comes back, at the end of the file, in one save:
    // nothing between the two can lose it.
    const bool written = saveProfileFile([&](TiXmlElement* root) {
        TiXmlElement* profile = profileXml::findProfile(root, profileKey);
        if (!profile)
            return false;
        const char* name = profile->Attribute("name");
        const QByteArray kept(name ? name : "");
        root->RemoveChild(profile);
        return appendNewProfile(root, {profileKey, kept, "", "", true}, keyCount);
    });
    if (!written)
        return false;
    m_session.writeValue("lastKeyboardLightType", kDefaultKeyboardLedType);
    m_session.writeValue("lastSideLightType", kDefaultSideLedType);
    return true;
}

// On the current profile. A light item the profile lacks counts as success with no write.
bool ProfileStore::updateKeyboardLight(int ledType, const colorInfoData& item)
{
    return editWherePresent(key(), [&](TiXmlElement* profile) {
        return profileXml::updateLightItem(profile, LightZoneKeyboard, ledType, item);
    });
}

// Removing first keeps at most one item per key code.
bool ProfileStore::storeKeyItem(const QByteArray& profileKey, const profileXml::KeyItem& item)
{
    return editProfile(profileKey, [&](TiXmlElement* profile) {
        profileXml::removeKeyItem(profile, item.keyCode);
        return profileXml::appendKeyItem(profile, item);
    });
}

// The macro copy is written only when no macro key of the profile already plays item.value. For
// example, a second key bound to macro 4 reuses the existing copy. A failed copy aborts the whole
// save, key item included.
bool ProfileStore::storeMacroKey(const QByteArray& profileKey, const profileXml::KeyItem& item,
                                 const QByteArray& macroName, const QList<macroEventInfo>& events)
{
    const QByteArray macroKind = QByteArray::number(OperateMacro);
    return editProfile(profileKey, [&](TiXmlElement* profile) {
        // Counted before the key's own item is replaced, so saving a key again
        // with its macro makes no second copy. By index only: a copy the macro
        // editor refreshed carries the library's name, which may read
        // "Macro<n>" for another n.
        // A key whose copy could not be stored would play nothing.
        if (profileXml::countKeyItems(profile, macroKind, item.value) < 1
            && !profileXml::replaceBoundMacro(profile, item.value, macroName, events))
            return false;
        profileXml::removeKeyItem(profile, item.keyCode);
        return profileXml::appendKeyItem(profile, item);
    });
}

// A key playing macro 5 that is the only macro key with value "5" removes the copy along with its
// item. With two such keys, the count is 2, so only the item goes. A key code the profile does not
// hold still saves, removing nothing.
bool ProfileStore::clearKeyItem(const QByteArray& profileKey, const QByteArray& keyCode)
{
    return editProfile(profileKey, [&](TiXmlElement* profile) {
        // The macro's copy goes only with the last key that plays it; the
        // key's own item still counts here.
        QByteArray lastOfMacro;
        if (const TiXmlElement* item = profileXml::findKeyItem(profile, keyCode)) {
            const char* kind = item->Attribute("operateType");
            const char* value = item->Attribute("Value");
            if (kind && xmlReadNumber(kind) == OperateMacro
                && profileXml::countKeyItems(profile, QByteArray::number(OperateMacro), value ? value : "") == 1)
                lastOfMacro = QByteArray::number(xmlReadNumber(value ? value : ""));
        }
        profileXml::removeKeyItem(profile, keyCode);
        // By index only: a copy the macro editor refreshed carries the
        // library's name, which may read "Macro<n>" for another macro.
        if (!lastOfMacro.isNull())
            profileXml::removeBoundMacro(profile, lastOfMacro, QByteArray());
        return true;
    });
}

bool ProfileStore::storeGameModeSettings(const QByteArray& profileKey, const std::array<QByteArray, 4>& features)
{
    return editProfile(profileKey,
                       [&](TiXmlElement* profile) { return profileXml::replaceFunctionSetting(profile, features); });
}

// A profile with no macro key playing `index` is not written and reports true.
bool ProfileStore::refreshBoundMacro(const QByteArray& profileKey, const QByteArray& index, const QByteArray& name,
                                     const QList<macroEventInfo>& events)
{
    bool unused = false;
    const bool written = editProfile(profileKey, [&](TiXmlElement* profile) {
        // Only macro keys bind a copy; another kind of key whose value
        // happens to equal the macro's index does not.
        if (profileXml::countKeyItems(profile, QByteArray::number(OperateMacro), index) <= 0) {
            unused = true;
            return false;
        }
        // By index only: another macro may carry the same name.
        return profileXml::replaceBoundMacro(profile, index, name, events);
    });
    return written || unused;
}

// Nothing to do counts as success: no store, no library, or no macro key in the profile playing
// this index.
bool ProfileStore::refreshBoundCopy(const QByteArray& profileKey, const QString& macroIndex, const QString& macroName,
                                    const macroLibrarySource* library)
{
    diagnostics::debug(QStringLiteral("---------------onMacroListHaveChangedSendToDevice  strMacroIndex:") + macroIndex
                       + QStringLiteral(" strMacroName:") + macroName);
    if (!m_xml || !library)
        return true;
    const QByteArray index = macroIndex.toUtf8();
    // Counted in the file as it is, before the library is read: a file or
    // profile that is not there (-1) is not written either.
    if (m_xml->CountKeyItemsByValue(path(), profileKey, QByteArray::number(OperateMacro), index) <= 0)
        return true;
    // The old copy goes and the new one comes in one save, so a failed write
    // never leaves the keys without a copy to play.
    return refreshBoundMacro(profileKey, index, macroName.toUtf8(), library->macroEvents(index));
}

QList<macroEventInfo> ProfileStore::readBoundMacro(const QByteArray& path, const QByteArray& profileKey,
                                                   const QByteArray& macroKey) const
{
    QList<macroEventInfo> events;
    if (m_xml)
        m_xml->SelectBindMacroItems(path, profileKey, macroKey, events);
    return events;
}

bool ProfileStore::updateLightItem(const QByteArray& profileKey, int zone, int ledType, const colorInfoData& item)
{
    return editProfile(profileKey, [&](TiXmlElement* profile) {
        return profileXml::updateLightItem(profile, zone, ledType, item);
    });
}

// An item already there for this zone and type is left as it is and reports true without a write.
bool ProfileStore::addLightItem(const QByteArray& profileKey, int zone, int ledType, const colorInfoData& item)
{
    bool there = false;
    const bool written = editProfile(profileKey, [&](TiXmlElement* profile) {
        there = profileXml::hasLightItem(profile, zone, ledType);
        return !there && profileXml::appendLightItem(profile, item);
    });
    return written || there;
}

// Updates the item, or appends it when none matched.
bool ProfileStore::storeLightItem(const QByteArray& profileKey, int zone, int ledType, const colorInfoData& item)
{
    return editProfile(profileKey, [&](TiXmlElement* profile) {
        return profileXml::updateLightItem(profile, zone, ledType, item) || profileXml::appendLightItem(profile, item);
    });
}

std::optional<colorInfoData> ProfileStore::currentLight(int zone, int ledType) const
{
    return lightItem(key(), zone, ledType);
}

// Saves only when the current profile already holds an item for the record's zone and type.
bool ProfileStore::keepEditedLight(const colorInfoData& record)
{
    // An edit of a mode the profile holds no item of is shown, not kept:
    // only OK adds the item.
    if (!currentLight(record.ledKeyboardOrSide, record.ledType))
        return true;
    return updateLightItem(key(), record.ledKeyboardOrSide, record.ledType, record);
}

bool ProfileStore::addLightMode(int zone, int ledType)
{
    return addLightItem(key(), zone, ledType, defaultLightRecord(zone, ledType));
}

bool ProfileStore::saveEditedLight(const colorInfoData& record)
{
    return storeLightItem(key(), record.ledKeyboardOrSide, record.ledType, record);
}

bool ProfileStore::addCustomColor(const customColorInfo& color)
{
    return addCustomColor(key(), color);
}

bool ProfileStore::deleteCustomColor(int index)
{
    return deleteCustomColor(key(), QByteArray::number(index));
}

bool ProfileStore::addCustomColor(const QByteArray& profileKey, const customColorInfo& color)
{
    return editProfile(profileKey,
                       [&](TiXmlElement* profile) { return profileXml::appendCustomColor(profile, color); });
}

bool ProfileStore::deleteCustomColor(const QByteArray& profileKey, const QByteArray& index)
{
    return editProfile(profileKey, [&](TiXmlElement* profile) {
        profileXml::removeCustomColor(profile, index);
        return true;
    });
}

bool ProfileStore::renameCustomLight(const QByteArray& profileKey, const QByteArray& customLightIndex,
                                     const QByteArray& name)
{
    return editProfile(profileKey, [&](TiXmlElement* profile) {
        return profileXml::renameCustomLed(profile, customLightIndex, name);
    });
}

// Custom light reads take the whole model, which also loads the custom light items.
int ProfileStore::usingCustomLight() const
{
    return modelWithCustomLights().usingCustomLight(key());
}

QList<ProfileModel::CustomLight> ProfileStore::customLightEntries() const
{
    return modelWithCustomLights().customLightEntries(key());
}

QList<customLedInfo> ProfileStore::customLights() const
{
    return modelWithCustomLights().customLights(key());
}

ProfileModel::CustomLightGrid ProfileStore::customLightGrid(const QByteArray& customLightIndex) const
{
    return modelWithCustomLights().customLightGrid(key(), customLightIndex);
}

// On the current profile. A custom light index the edit does not find counts as success with no
// write.
bool ProfileStore::setCustomLightUsing(const QByteArray& customLightIndex, bool isUsing, int slot)
{
    return editWherePresent(key(), [&](TiXmlElement* profile) {
        return profileXml::setCustomLedUsing(profile, customLightIndex, isUsing ? "Using" : "UnUsing", slot);
    });
}

// profileIndex is the same number key() renders, so this is the current profile.
bool ProfileStore::storeCustomLight(const QByteArray& customLightIndex, const QList<customLedItemInfo>& items)
{
    // Cleared and painted in one save: a kill never leaves it half painted.
    return editProfile(m_session.profileIndex(), [&](TiXmlElement* profile) {
        return profileXml::replaceCustomLedItems(profile, customLightIndex, items);
    });
}

namespace {

// A launch key whose program path is not absolute gets no function; the item
// stays in the file as it is.
bool refusedLaunch(const keyFunctionItem& item)
{
    return item.operateType == OperateOpenApp && !launchPathAccepted(item.text());
}

} // namespace

// Unassigned when the current profile is not in the model, the key code has no record, or the
// record is a launch with a path that is not absolute.
keyFunctionItem ProfileStore::keyFunction(int keyCode) const
{
    const ProfileModel::Profile* profile = model().profile(key());
    const int record = profile ? profile->recordOfCode.value(QByteArray::number(keyCode), -1) : -1;
    // Said once, when the key table was loaded.
    if (record < 0 || refusedLaunch(profile->keyItems.at(record)))
        return keyFunctionItem::unassigned(keyCode);
    return profile->keyItems.at(record);
}

// Empty without a store or profile file, or when the current profile is absent. Listed usages the
// table has no key for are skipped. A refused launch is logged and set unassigned, and stays out
// of `assigned`. A listed key with no record (-1) is set unassigned but still goes into
// `assigned`.
ProfileStore::KeyTable ProfileStore::keyTable() const
{
    KeyTable built;
    if (!hasStore() || !m_session.hasProfileFile())
        return built;
    const ProfileModel::Profile* profile = model().profile(key());
    if (!profile)
        return built;
    for (const ProfileModel::TableKey& listed : profile->table) {
        if (!built.table.key(listed.usage)) {
            diagnostics::debug(QStringLiteral("--------------------- key item outside the key table, keyCode:")
                               + QString::number(listed.usage));
            continue;
        }
        const keyFunctionItem* item = listed.record >= 0 ? &profile->keyItems.at(listed.record) : nullptr;
        if (item && refusedLaunch(*item)) {
            diagnostics::logFailure(launchPathRefusedText(), QFile::decodeName(path()),
                                    QStringLiteral("profile %1, key %2: %3")
                                        .arg(QString::fromLatin1(key()), QString::number(listed.usage), item->text()));
            item = nullptr;
        }
        built.table.set(listed.usage, item ? *item : keyFunctionItem::unassigned(listed.usage));
        if (item || listed.record < 0)
            built.assigned.append(listed.usage);
    }
    return built;
}

// The engine takes the whole table. The caller gets the usages listed as assigned.
QList<int> ProfileStore::loadKeyTable(keyFunctionEngine& engine) const
{
    const KeyTable built = keyTable();
    engine.loadKeyTable(built.table);
    return built.assigned;
}
