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
#include <unistd.h>

namespace {

struct DefaultCustomLight {
    const char* name;
    const char* isUsing;
    int usingFlagIndex;
    bool keyColours;
};

const DefaultCustomLight kDefaultCustomLights[] = {
    {"Alphabets", "Using", 0, true},
    {"WASD+Arrows", "Using", 1, true},
    {nullptr, "UnUsing", -1, false},
    {nullptr, "UnUsing", -1, false},
    {nullptr, "UnUsing", -1, false},
};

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
    m_session.setProfileXmlPath(building);
    bool built = false;
    if (keepContent) {
        ::unlink(building.constData());
        built = diagnostics::copyFile(QFile::decodeName(target), QFile::decodeName(building));
    } else {
        built = m_xml->CreateXmlFile(building);
    }
    built = built && m_xml->InsertProFileNode(building, "1", "Profile1", "", "");
    if (built) {
        addDefaultLightRecords(1);
        addDefaultCustomLights(1, keyCount);
    }
    m_session.setProfileXmlPath(target);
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
    const ProfileSession::ProfileFileCheck check = m_session.checkProfileFile(*m_xml);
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
    const QString aside = m_session.moveProfileFileAside(QDateTime::currentDateTime());
    if (aside.isEmpty()) {
        diagnostics::logFailure(QStringLiteral("Profile file not loaded, left as it is"), file, check.reason);
        return repair;
    }
    diagnostics::logFailure(QStringLiteral("Profile file not loaded, moved aside"), file + QStringLiteral(" -> ") + aside,
                            check.reason);
    if (createProfileFile(keyCount))
        m_session.writeValue("lastProfileIndex", 1);
    repair.movedAside = aside;
    return repair;
}

void ProfileStore::addDefaultLightRecords(int profileIndex)
{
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

xmlNodeMap ProfileStore::profiles() const
{
    return m_xml ? m_xml->SelectAllNodes(path()) : xmlNodeMap();
}

proFileInfo ProfileStore::profileInfo(const QByteArray& profileKey) const
{
    proFileInfo info;
    if (m_xml)
        m_xml->SelectProFileInfo(path(), profileKey, &info);
    return info;
}

QString ProfileStore::profileName(const QByteArray& profileKey) const
{
    return QString::fromUtf8(recordText(profileInfo(profileKey).name));
}

std::optional<colorInfoData> ProfileStore::lightItem(const QByteArray& profileKey, int zone, int ledType) const
{
    colorInfoData item;
    if (!m_xml || !m_xml->SelectLightItem(path(), profileKey, zone, ledType, &item))
        return std::nullopt;
    return item;
}

customKeyInfo ProfileStore::keyItem(int keyCode, const customKeyInfo& fallback) const
{
    customKeyInfo info = fallback;
    if (m_xml)
        m_xml->SelectKeyItem(path(), key(), QByteArray::number(keyCode), &info);
    return info;
}

ProfileStore::Outcome ProfileStore::addProfile(int keyCount, int* added)
{
    if (!m_xml)
        return Outcome::Failed;
    if (!m_session.hasProfileFile()) {
        m_xml->CreateXmlFile(path());
        m_xml->InsertProFileNode(path(), "1", "Profile1", "TEST.EXE", "EXEico");
        addDefaultCustomLights(1, keyCount);
        *added = 1;
        return Outcome::Created;
    }
    const xmlNodeMap all = profiles();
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
    return !found.empty() && m_xml->ImportProFileNode(path(), sourcePath, found.rbegin()->first);
}

bool ProfileStore::resetProfile(const QByteArray& profileKey, int keyCount)
{
    if (!m_xml)
        return false;
    const proFileInfo info = profileInfo(profileKey);
    if (!m_xml->DeleteNode(path(), profileKey) || !m_xml->InsertProFileNode(path(), profileKey, recordText(info.name), "", ""))
        return false;
    m_session.writeValue("lastKeyboardLightType", kDefaultKeyboardLedType);
    m_session.writeValue("lastSideLightType", kDefaultSideLedType);
    const int profileIndex = xmlReadNumber(profileKey.constData());
    addDefaultLightRecords(profileIndex);
    addDefaultCustomLights(profileIndex, keyCount);
    return true;
}

bool ProfileStore::updateKeyboardLight(int ledType, const colorInfoData& item)
{
    return m_xml && m_xml->UpDateLightItem(path(), key(), 0, ledType, item);
}

int ProfileStore::usingCustomLight() const
{
    return m_xml ? m_xml->SelectUsingCustomLedIndex(path(), key()) : -1;
}

QList<customLedInfo> ProfileStore::customLights() const
{
    QList<customLedInfo> lights;
    if (m_xml)
        m_xml->SelectAllCustomLeds(path(), key(), lights);
    return lights;
}

QList<customLedItemInfo> ProfileStore::customLightItems(const QByteArray& customLightIndex) const
{
    QList<customLedItemInfo> items;
    if (m_xml)
        m_xml->SelectCustomLedItems(path(), key(), customLightIndex, items);
    return items;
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
    bool stored = m_xml->ClearCustomLedItems(path(), key(), customLightIndex);
    for (const customLedItemInfo& item : items)
        stored = stored && m_xml->InsertCustomLedItem(path(), key(), customLightIndex, item);
    return stored;
}

QList<int> ProfileStore::loadKeyTable(keyFunctionEngine& engine) const
{
    QList<int> assigned;
    if (!m_xml)
        return assigned;
    // One read of the file for all keys: a profile may list many items, and
    // keys wait while the table is rebuilt.
    const ProfileSession::KeyItems keyItems = m_session.readKeyItems(*m_xml);
    for (const ProfileSession::ListedKey& listed : keyItems.keys) {
        const int code = listed.usage;
        keyEventClass* record = engine.keyEvent(code);
        if (!record) {
            diagnostics::debug(QStringLiteral("--------------------- key item outside the key table, keyCode:")
                               + QString::fromLatin1(listed.listedCode));
            continue;
        }
        record->setCustomKeyInfo(listed.record >= 0 ? keyItems.records.at(listed.record)
                                                    : keyFunctionEngine::unassignedKeyInfo(code));
        assigned.append(code);
    }
    return assigned;
}
