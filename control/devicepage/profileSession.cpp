// The current keyboard's folder, ProfileConfig.ini, profile file path, profile
// number and profile switch (see the header).

#include "profileSession.h"

#include "diagnostics.h"
#include "xmlInterface.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char kProfileGroup[] = "Profile";

// A reference to diagnostics::debug, used for the restored-value trace lines.
constexpr auto& diag = diagnostics::debug;

} // namespace

ProfileSession::ProfileSession() = default;
ProfileSession::~ProfileSession() = default;

// Creates the model folder first and then the serial folder inside it, one level at a time. For
// example, "/cfg", "K1" and "123" give "/cfg/K1/123". Returns true when that folder has no profile
// file yet.
bool ProfileSession::open(const QString& userConfigDir, const QString& model, const QString& serial)
{
    const QString modelDir = userConfigDir + QLatin1Char('/') + model;
    diagnostics::makeFolder(modelDir);
    m_folder = modelDir + QLatin1Char('/') + serial;
    diagnostics::makeFolder(m_folder);

    // Only a regular file (or none) is opened: opening a FIFO put there would
    // block the GUI thread for good. Without it the values read as absent.
    const QString configPath = m_folder + QStringLiteral("/ProfileConfig.ini");
    const QFileInfo configInfo(configPath);
    // Cleared before the check, so a session reopened for another keyboard never keeps the
    // previous keyboard's settings object.
    m_config.reset();
    // exists() follows symlinks, so a dangling link is caught only by isSymLink(). Such a link is
    // not a regular file and is refused like a FIFO.
    if ((configInfo.exists() || configInfo.isSymLink()) && !configInfo.isFile())
        diagnostics::logFailure(QStringLiteral("Keyboard settings not read"), configPath,
                                QStringLiteral("not a regular file"));
    else
        m_config = std::make_unique<QSettings>(configPath, QSettings::IniFormat);
    // Kept in 8-bit form because the xml interface and stat take QByteArray paths; hasProfileFile
    // decodes it back.
    m_profileXmlPath = QFile::encodeName(m_folder + QStringLiteral("/quorixProFile.xml"));
    return !hasProfileFile();
}

bool ProfileSession::hasProfileFile() const
{
    return !m_profileXmlPath.isEmpty() && QFileInfo(QFile::decodeName(m_profileXmlPath)).isFile();
}

void ProfileSession::writeValue(const char* key, int value)
{
    if (!m_config)
        return;
    m_config->beginGroup(QLatin1String(kProfileGroup));
    m_config->setValue(QLatin1String(key), value);
    m_config->endGroup();
    // On disk at once: the keyboard may be unplugged or the program killed.
    m_config->sync();
    diagnostics::settingsOk(*m_config, QStringLiteral("Keyboard settings"));
}

std::optional<int> ProfileSession::readValue(const char* key) const
{
    if (!m_config)
        return std::nullopt;
    const QString name = QLatin1String(kProfileGroup) + QLatin1Char('/') + QLatin1String(key);
    // No settings object or no stored key gives nullopt. A stored value that is not a number reads
    // as 0 through toInt.
    if (!m_config->contains(name))
        return std::nullopt;
    return m_config->value(name).toInt();
}

int ProfileSession::restoreValue(const char* key, int defaultValue, const char* label)
{
    if (const std::optional<int> stored = readValue(key)) {
        diag(QStringLiteral("-------------------------%1:%2").arg(QLatin1String(label)).arg(*stored));
        return *stored;
    }
    // The default is written back, so on the next start it is read as stored and traced.
    writeValue(key, defaultValue);
    return defaultValue;
}

void ProfileSession::restoreProfileIndex(xmlInterface* xml)
{
    if (const std::optional<int> last = readValue("lastProfileIndex")) {
        m_profileIndex = *last;
        diag(QStringLiteral("-------------------------lastProfileIndex:") + QString::number(m_profileIndex));
    } else if (xml) {
        // With no stored index, the profile number comes from the key of the first node-map entry.
        // It stays unchanged if there is no xml interface or the map is empty.
        const xmlNodeMap profiles = xml->SelectAllNodes(m_profileXmlPath);
        if (!profiles.empty())
            m_profileIndex = xmlReadNumber(profiles.begin()->first.constData());
    }
}

void ProfileSession::switchProfile(int profileIndex, const std::function<void(int)>& run)
{
    // A call made from inside run is only recorded. Only the latest index requested during one run
    // is kept, and it runs after that run returns. For example, if run(2) asks for 3 and then 4,
    // only 4 runs next.
    if (m_switching) {
        m_pendingSwitch = profileIndex;
        return;
    }
    m_switching = true;
    std::optional<int> next = profileIndex;
    while (next) {
        m_pendingSwitch.reset();
        run(*next);
        next = m_pendingSwitch;
    }
    m_switching = false;
}
