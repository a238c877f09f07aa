/*
 * Reads and writes one keyboard's profile XML through the xml interface, at the path held by the
 * session. Reads go through cached ProfileModel snapshots that reload only when the file's stat
 * identity or the save counter changes. A lighter snapshot leaves out custom lights, and a current
 * whole snapshot serves for both. Writes go straight to the file and rely on that identity check
 * to make the caches stale. Creation and repair build the file under a ".new" name and rename it
 * over the target.
 */
#include "profileStore.h"

#include "diagnostics.h"
#include "keyFunctionEngine.h"
#include "lightEffects.h"
#include "modelManifest.h"
#include "profileSession.h"
#include "xmlInterface.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One default custom-light slot. A null name gets a generated "Custom N" name. keyColours says
// whether key colours are copied from the built-in file.
struct DefaultCustomLight {
    const char* name;
    const char* isUsing;
    int usingFlagIndex;
    bool keyColours;
};

// The array index is the custom-light index. The first two slots are in use with flag slots 0 and
// 1; the other three are unused with -1.
const DefaultCustomLight kDefaultCustomLights[] = {
    {"Alphabets", "Using", 0, true},
    {"WASD+Arrows", "Using", 1, true},
    {nullptr, "UnUsing", -1, false},
    {nullptr, "UnUsing", -1, false},
    {nullptr, "UnUsing", -1, false},
};

// Zones 0 to 2 get one default light record each. Only the zone equal to LightZoneKeyboard uses
// the keyboard LED type.
constexpr int kLightZones = 3;

} // namespace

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
    return lighting ? lighting->customLight : QStringLiteral("customLightDefaultConfig.xml");
}

bool ProfileStore::createProfileFile(int keyCount, bool keepContent)
{
    if (!m_xml)
        return false;
    // A kill during the many saves leaves no profile with lights or items
    // missing, only a side file that the next creation writes anew.
    const QByteArray target = path();
    const QByteArray building = target + ".new";
    // The helpers below write to path(), so the session points at the side file while they run. It
    // is set back before the rename, so on failure it still names the real file.
    m_session.setProfileXmlPath(building);
    bool built = false;
    if (keepContent) {
        ::unlink(building.constData());
        built = diagnostics::copyFile(QFile::decodeName(target), QFile::decodeName(building));
    } else {
        built = m_xml->CreateXmlFile(building);
    }
    // Profile 1 is inserted even when the content is kept. The repair case for a file with no
    // profile relies on this.
    built = built && m_xml->InsertProFileNode(building, "1", "Profile1", "", "");
    if (built) {
        addDefaultLightRecords(1);
        addDefaultCustomLights(1, keyCount);
    }
    m_session.setProfileXmlPath(target);
    // The side file sits in the same folder as the target, so rename replaces the target in one
    // step. On failure the side file is removed and the target is left as it was.
    if (!built || ::rename(building.constData(), target.constData()) != 0) {
        diagnostics::logFailure(QStringLiteral("Profile file not created"), QFile::decodeName(target),
                                diagnostics::errnoText(errno));
        ::unlink(building.constData());
        return false;
    }
    return true;
}

ProfileStore::Repair ProfileStore::repairProfileFile(int keyCount)
{
    Repair repair;
    if (!m_xml)
        return repair;
    const QString file = QFile::decodeName(path());
    // The check runs on the cached model, so an unchanged file is not parsed again.
    const ProfileSession::ProfileFileCheck check = ProfileSession::checkProfileFile(model().read(), model().nodes());
    switch (check.state) {
    case ProfileSession::ProfileFileState::Usable:
    // A usable file or a missing one needs no repair here.
    case ProfileSession::ProfileFileState::Missing:
        return repair;
    case ProfileSession::ProfileFileState::Refused:
        // Not ours to move (too large, not a regular file, no access).
        diagnostics::logFailure(QStringLiteral("Profile file not loaded, left as it is"), file, check.reason);
        return repair;
    case ProfileSession::ProfileFileState::NoProfile:
        diagnostics::logFailure(QStringLiteral("Default profile added to the profile file"), file, check.reason);
        // The existing content is kept and profile 1 is added to it. The stored profile index
        // becomes 1 only if this succeeds.
        if (createProfileFile(keyCount, true))
            m_session.writeValue("lastProfileIndex", 1);
        return repair;
    case ProfileSession::ProfileFileState::Broken:
        break;
    }
    // Only a Broken file reaches this point. An empty result means the move failed, so the file
    // stays in place and nothing is created.
    const QString aside = m_session.moveProfileFileAside(QDateTime::currentDateTime());
    if (aside.isEmpty()) {
        diagnostics::logFailure(QStringLiteral("Profile file not loaded, left as it is"), file, check.reason);
        return repair;
    }
    diagnostics::logFailure(QStringLiteral("Profile file not loaded, moved aside"), file + QStringLiteral(" -> ") + aside,
                            check.reason);
    // movedAside is set even if the new file could not be created, so the caller still learns
    // where the old file went.
    if (createProfileFile(keyCount))
        m_session.writeValue("lastProfileIndex", 1);
    repair.movedAside = aside;
    return repair;
}

void ProfileStore::addDefaultLightRecords(int profileIndex)
{
    // Both the xml interface and the light factory are needed; without either, no records are
    // added.
    if (!m_xml || !m_defaultLight)
        return;
    const QByteArray profile = QByteArray::number(profileIndex);
    for (int zone = 0; zone < kLightZones; ++zone)
        m_xml->InsertLightItem(path(), profile, m_defaultLight(zone, zone == LightZoneKeyboard ? kDefaultKeyboardLedType : kDefaultSideLedType));
}

void ProfileStore::addDefaultCustomLights(int profileIndex, int keyCount)
{
    if (!m_xml)
        return;
    const QByteArray profile = QByteArray::number(profileIndex);
    for (int i = 0; i < 5; ++i) {
        const DefaultCustomLight& light = kDefaultCustomLights[i];
        // An unnamed slot is named from its position: i = 2 gives "Custom 3".
        const QByteArray name = light.name ? QByteArray(light.name) : QStringLiteral("Custom %1").arg(i + 1).toUtf8();
        m_xml->InsertCustomLed(path(), profile, QByteArray::number(i), name, light.isUsing, light.usingFlagIndex);
        if (light.keyColours)
            loadDefaultCustomLightKeys(profileIndex, i, keyCount);
    }
}

void ProfileStore::loadDefaultCustomLightKeys(int profileIndex, int customLightIndex, int keyCount)
{
    if (!m_xml)
        return;
    // The store reads the built-in file in place, through the resource system.
    const QByteArray source = QFile::encodeName(QStringLiteral(":/images/configDir/") + defaultCustomLightFile(keyCount));
    QList<customLedItemInfo> items;
    m_xml->SelectDefaultCustomLedItems(source, QByteArray::number(customLightIndex), items);
    const QByteArray profile = QByteArray::number(profileIndex);
    for (const customLedItemInfo& item : qAsConst(items))
        m_xml->InsertCustomLedItem(path(), profile, QByteArray::number(customLightIndex), item);
}

bool ProfileStore::FileIdentity::operator==(const FileIdentity& other) const
{
    // Comparing the save counter catches a save that leaves size and mtime unchanged, for example
    // within the timestamp's resolution.
    return path == other.path && exists == other.exists && size == other.size && mtimeNs == other.mtimeNs
           && inode == other.inode && device == other.device && saves == other.saves;
}

ProfileStore::FileIdentity ProfileStore::identity() const
{
    FileIdentity id;
    // Taken before the read: a save that lands during it makes the next read
    // read again.
    id.saves = xmlSaveCount();
    id.path = path();
    struct stat st {};
    // An empty path or a failed stat leaves exists false. Two such identities compare equal, so a
    // missing file keeps its empty snapshot until the file appears or a save is counted.
    if (!id.path.isEmpty() && ::stat(id.path.constData(), &st) == 0) {
        id.exists = true;
        id.size = qint64(st.st_size);
        // Nanoseconds since the epoch: 2 s and 500 ns give 2000000500.
        id.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        id.inode = quint64(st.st_ino);
        id.device = quint64(st.st_dev);
    }
    return id;
}

const ProfileModel& ProfileStore::cached(CachedModel& cache, ProfileModel::Parts parts) const
{
    if (!m_xml) {
        // Without an xml interface, every caller gets this one shared empty model.
        static const ProfileModel none;
        return none;
    }
    const FileIdentity now = identity();
    // Reloads on first use or when any identity field differs.
    if (!cache.of || !(*cache.of == now)) {
        cache.model = ProfileModel::load(now.path, parts);
        // Stores the identity taken before the load, so a save during the load makes the next read
        // reload.
        cache.of = now;
    }
    return cache.model;
}

const ProfileModel& ProfileStore::model() const
{
    // A whole read that is still current serves as well.
    if (m_lightsModel.of && *m_lightsModel.of == identity())
        return m_lightsModel.model;
    // Otherwise the lighter snapshot without custom lights is used.
    return cached(m_model, ProfileModel::Parts::WithoutCustomLights);
}

const ProfileModel& ProfileStore::modelWithCustomLights() const
{
    return cached(m_lightsModel, ProfileModel::Parts::Whole);
}

void ProfileStore::refreshModel()
{
    // Forces both snapshots to reload on the next read, even if the identity has not changed.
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

customKeyInfo ProfileStore::keyItem(int keyCode, const customKeyInfo& fallback) const
{
    // Starts as the fallback; the model's keyItem may overwrite it for the current profile.
    customKeyInfo info = fallback;
    model().keyItem(key(), QByteArray::number(keyCode), &info);
    return info;
}

void ProfileStore::gameModeSettings(functionSettingInfo* info) const
{
    model().functionSetting(key(), info);
}

QList<customColorInfo> ProfileStore::customColors() const
{
    return model().customColors(key());
}

ProfileStore::Outcome ProfileStore::addProfile(int keyCount, int* added)
{
    if (!m_xml)
        return Outcome::Failed;
    // With no file, profile 1 is written in place rather than through a side file, and no light
    // records are added.
    if (!m_session.hasProfileFile()) {
        m_xml->CreateXmlFile(path());
        m_xml->InsertProFileNode(path(), "1", "Profile1", "TEST.EXE", "EXEico");
        addDefaultCustomLights(1, keyCount);
        *added = 1;
        return Outcome::Created;
    }
    const xmlNodeMap all = profiles();
    // The new index is the number of the last map entry's key plus 1. For example, a last key of
    // "3" gives 4. An empty map gives 2.
    const QByteArray last = all.empty() ? QByteArray("1") : all.rbegin()->first;
    diagnostics::debug(QStringLiteral(" key:") + QString::fromUtf8(last) + QStringLiteral(" Value:")
                       + (all.empty() ? QString() : QString::fromUtf8(all.rbegin()->second)));
    const int profileIndex = xmlReadNumber(last.constData()) + 1;
    if (!m_xml->InsertProFileNode(path(), QByteArray::number(profileIndex),
                                  QStringLiteral("Profile%1").arg(profileIndex).toUtf8(), "", ""))
        return Outcome::Failed;
    // Custom lights before light records, as a new profile has always had them.
    addDefaultCustomLights(profileIndex, keyCount);
    addDefaultLightRecords(profileIndex);
    *added = profileIndex;
    return Outcome::Done;
}

bool ProfileStore::renameProfile(const QByteArray& profileKey, const QString& name, const QString& application)
{
    return m_xml && m_xml->UpDateProFileInfo(path(), profileKey, name.toUtf8(), application.toUtf8(), "");
}

ProfileStore::Outcome ProfileStore::deleteProfile(const QByteArray& profileKey)
{
    if (!m_xml)
        return Outcome::Failed;
    // The last remaining profile is never deleted; that case returns Refused rather than Failed.
    if (profiles().size() <= 1)
        return Outcome::Refused;
    return m_xml->DeleteNode(path(), profileKey) ? Outcome::Done : Outcome::Failed;
}

bool ProfileStore::exportProfile(const QByteArray& profileKey, const QString& profileName, const QString& folder)
{
    if (!m_xml)
        return false;
    // The name may come from an imported file, so it must not lead out of
    // the folder the user chose.
    const QString fileName =
        plainFileName(profileName, QStringLiteral("Profile") + QString::fromLatin1(profileKey)) + QStringLiteral(".xml");
    const QByteArray target = QFile::encodeName(folder + QLatin1Char('/') + fileName);
    bool written = true;
    // An existing file at the target is reused and the profile node is exported into it.
    if (!QFileInfo(QFile::decodeName(target)).isFile())
        written = m_xml->CreateXmlFile(target);
    return written && m_xml->ExportProFileNode(path(), target, profileKey);
}

bool ProfileStore::importProfile(const QString& source)
{
    if (!m_xml)
        return false;
    const QByteArray sourcePath = QFile::encodeName(source);
    const xmlNodeMap found = m_xml->SelectAllNodes(sourcePath);
    for (const auto& profile : found)
        diagnostics::debug(QStringLiteral(" key:") + QString::fromUtf8(profile.first) + QStringLiteral(" Value:")
                           + QString::fromUtf8(profile.second));
    // Only the last node found in the source is imported.
    return !found.empty() && m_xml->ImportProFileNode(path(), sourcePath, found.rbegin()->first);
}

bool ProfileStore::resetProfile(const QByteArray& profileKey, int keyCount)
{
    if (!m_xml)
        return false;
    const proFileInfo info = profileInfo(profileKey);
    // Deletes the node and inserts it again under the same key and name, with the application
    // cleared. Its lights come back as defaults below.
    if (!m_xml->DeleteNode(path(), profileKey) || !m_xml->InsertProFileNode(path(), profileKey, recordText(info.name), "", ""))
        return false;
    // The session's last keyboard and side light types go back to the defaults as well.
    m_session.writeValue("lastKeyboardLightType", kDefaultKeyboardLedType);
    m_session.writeValue("lastSideLightType", kDefaultSideLedType);
    const int profileIndex = xmlReadNumber(profileKey.constData());
    addDefaultLightRecords(profileIndex);
    addDefaultCustomLights(profileIndex, keyCount);
    return true;
}

bool ProfileStore::updateKeyboardLight(int ledType, const colorInfoData& item)
{
    // The keyboard light is zone 0 of the current profile.
    return m_xml && m_xml->UpDateLightItem(path(), key(), 0, ledType, item);
}

int ProfileStore::usingCustomLight() const
{
    // Custom-light reads need the whole snapshot.
    return modelWithCustomLights().usingCustomLight(key());
}

QList<customLedInfo> ProfileStore::customLights() const
{
    return modelWithCustomLights().customLights(key());
}

QList<customLedItemInfo> ProfileStore::customLightItems(const QByteArray& customLightIndex) const
{
    return modelWithCustomLights().customLightItems(key(), customLightIndex);
}

bool ProfileStore::setCustomLightUsing(const QByteArray& customLightIndex, bool isUsing, int slot)
{
    return m_xml
           && m_xml->UpDateCustomLedUsing(path(), key(), customLightIndex, isUsing ? "Using" : "UnUsing", slot);
}

bool ProfileStore::storeCustomLight(const QByteArray& customLightIndex, const QList<customLedItemInfo>& items)
{
    if (!m_xml)
        return false;
    // The old items are cleared and then the new ones inserted. The first failure stops further
    // inserts and gives false, so the file may keep only part of the list.
    bool stored = m_xml->ClearCustomLedItems(path(), key(), customLightIndex);
    for (const customLedItemInfo& item : items)
        stored = stored && m_xml->InsertCustomLedItem(path(), key(), customLightIndex, item);
    return stored;
}

QList<int> ProfileStore::loadKeyTable(keyFunctionEngine& engine) const
{
    QList<int> assigned;
    // Without the current profile, nothing is assigned and an empty list is returned.
    const ProfileModel::Profile* profile = model().profile(key());
    if (!profile)
        return assigned;
    for (const ProfileModel::TableKey& listed : profile->table) {
        keyEventClass* record = engine.keyEvent(listed.usage);
        // A usage that the engine has no record for is logged and skipped.
        if (!record) {
            diagnostics::debug(QStringLiteral("--------------------- key item outside the key table, keyCode:")
                               + QString::number(listed.usage));
            continue;
        }
        // A negative record index means the key is listed without a stored record, so it gets the
        // engine's unassigned info.
        record->setCustomKeyInfo(listed.record >= 0 ? profile->keyRecords.at(listed.record)
                                                    : keyFunctionEngine::unassignedKeyInfo(listed.usage));
        assigned.append(listed.usage);
    }
    return assigned;
}
