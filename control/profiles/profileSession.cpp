// The current keyboard's folder, ProfileConfig.ini, profile file path, profile
// number and profile switch (see the header).

#include "profileSession.h"

#include "DDataManager.h"
#include "diagnostics.h"
#include "xmlInterface.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kProfileGroup[] = "Profile";

constexpr auto& diag = diagnostics::debug;

// More names for one second than any real run needs; beyond it the move fails.
constexpr int kAsideNamesPerSecond = 100;

// Renames only when nothing is at target, in one step, so a file that
// appears there meanwhile is not replaced either. File systems without that
// rename get a hard link and an unlink, which refuse a taken name as well.
int renameNoReplace(const QByteArray& source, const QByteArray& target)
{
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}

} // namespace

ProfileSession::ProfileSession() = default;
ProfileSession::~ProfileSession() = default;

bool ProfileSession::open(const QString& userConfigDir, const QString& model, const QString& serial)
{
    const QString modelDir = userConfigDir + QLatin1Char('/') + model;
    diagnostics::makeFolder(modelDir);
    m_folder = modelDir + QLatin1Char('/') + serial;
    diagnostics::makeFolder(m_folder);

    // Only a regular file (or none) is opened: opening a FIFO put there would
    // block the GUI thread for good. Without it the values read as absent.
    const QString configPath = m_folder + QStringLiteral("/ProfileConfig.ini");
    m_config.reset();
    m_written.clear();
    if (diagnostics::settingsFileReadable(configPath, QStringLiteral("Keyboard settings")))
        m_config = std::make_unique<QSettings>(configPath, QSettings::IniFormat);
    m_profileXmlPath = QFile::encodeName(m_folder + QLatin1Char('/') + DDataManager::profileFileName());
    // Whatever is there, a FIFO or a link included, is not replaced by a new file.
    const QFileInfo profileInfo(QFile::decodeName(m_profileXmlPath));
    return !profileInfo.exists() && !profileInfo.isSymLink();
}

bool ProfileSession::hasProfileFile() const
{
    return !m_profileXmlPath.isEmpty() && QFileInfo(QFile::decodeName(m_profileXmlPath)).isFile();
}

ProfileSession::ProfileFileCheck ProfileSession::checkProfileFile(xmlInterface& xml) const
{
    xmlReadResult read;
    const xmlNodeMap profiles = xml.SelectAllNodes(m_profileXmlPath, &read);
    return checkProfileFile(read, profiles);
}

ProfileSession::ProfileFileCheck ProfileSession::checkProfileFile(const xmlReadResult& read, const xmlNodeMap& profiles)
{
    switch (read.status) {
    case xmlFileStatus::Missing:
        return {ProfileFileState::Missing, QString()};
    case xmlFileStatus::Unreadable:
        return {ProfileFileState::Refused, read.reason};
    case xmlFileStatus::Unparsable:
        return {ProfileFileState::Broken, read.reason};
    case xmlFileStatus::Loaded:
        break;
    }
    // A profile is a top-level element with an index; what else the file
    // holds is no profile.
    for (const auto& profile : profiles) {
        if (!profile.first.isEmpty())
            return {ProfileFileState::Usable, QString()};
    }
    return {ProfileFileState::NoProfile, QStringLiteral("no profile")};
}

QString ProfileSession::moveProfileFileAside(const QDateTime& when)
{
    const QString path = QFile::decodeName(m_profileXmlPath);
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.')
        + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    int error = EEXIST;
    for (int n = 1; n <= kAsideNamesPerSecond && error == EEXIST; ++n) {
        const QString aside = stem + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".xml");
        error = renameNoReplace(m_profileXmlPath, QFile::encodeName(aside));
        if (error == 0)
            return aside;
    }
    diagnostics::logFailure(QStringLiteral("Profile file not moved aside"), path, diagnostics::errnoText(error));
    return QString();
}

ProfileSession::FileStamp ProfileSession::configStamp() const
{
    struct stat st {};
    if (!m_config || ::stat(QFile::encodeName(m_config->fileName()).constData(), &st) != 0)
        return {};
    return {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

void ProfileSession::forgetWrittenIfChanged() const
{
    if (m_written.isEmpty() || configStamp() == m_writtenStamp)
        return;
    m_written.clear();
    m_config->sync();
}

void ProfileSession::writeValue(const char* key, int value)
{
    if (!m_config)
        return;
    forgetWrittenIfChanged();
    // On disk at once: the keyboard may be unplugged or the program killed.
    const QString name = QLatin1String(kProfileGroup) + QLatin1Char('/') + QLatin1String(key);
    if (diagnostics::writeSettings(m_config->fileName(), {{name, value}}, QStringLiteral("Keyboard settings"))) {
        m_written.insert(name, value);
        m_writtenStamp = configStamp();
    }
    // Reads the file as it is now, written or not.
    m_config->sync();
}

std::optional<int> ProfileSession::readValue(const char* key) const
{
    if (!m_config)
        return std::nullopt;
    const QString name = QLatin1String(kProfileGroup) + QLatin1Char('/') + QLatin1String(key);
    forgetWrittenIfChanged();
    const auto written = m_written.constFind(name);
    if (written != m_written.cend())
        return *written;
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
    writeValue(key, defaultValue);
    return defaultValue;
}

void ProfileSession::restoreProfileIndex(xmlInterface* xml)
{
    if (xml) {
        restoreProfileIndex(ProfileModel::load(m_profileXmlPath));
        return;
    }
    if (const std::optional<int> last = readValue("lastProfileIndex"))
        m_profileIndex = *last;
}

void ProfileSession::restoreProfileIndex(const ProfileModel& model)
{
    const std::optional<int> last = readValue("lastProfileIndex");
    if (last && !isProfileMissing(model, *last)) {
        m_profileIndex = *last;
        diag(QStringLiteral("-------------------------lastProfileIndex:") + QString::number(m_profileIndex));
        return;
    }
    if (last)
        diagnostics::logFailure(QStringLiteral("Last profile not found, the first profile is used"),
                                QFile::decodeName(m_profileXmlPath), QStringLiteral("no profile %1").arg(*last));
    if (!model.nodes().empty())
        m_profileIndex = xmlReadNumber(model.nodes().begin()->first.constData());
}

bool ProfileSession::isProfileMissing(const ProfileModel& model, int profileIndex)
{
    return model.loaded() && model.nodes().find(QByteArray::number(profileIndex)) == model.nodes().end();
}

bool ProfileSession::isProfileMissing(xmlInterface& xml, int profileIndex) const
{
    xmlReadResult read;
    const xmlNodeMap profiles = xml.SelectAllNodes(m_profileXmlPath, &read);
    // Found by the same exact index text every profile operation uses.
    return read.status == xmlFileStatus::Loaded && profiles.find(QByteArray::number(profileIndex)) == profiles.end();
}

ProfileSession::KeyItems ProfileSession::readKeyItems(xmlInterface& xml) const
{
    KeyItems read;
    QList<QByteArray> listed;
    xml.SelectAllKeyItems(m_profileXmlPath, profileKey(), listed, read.records);
    QHash<QByteArray, int> recordOfCode;
    recordOfCode.reserve(read.records.size());
    for (int i = 0; i < read.records.size(); ++i)
        recordOfCode.insert(recordText(read.records.at(i).keyCode), i);
    read.keys.reserve(size_t(listed.size()));
    for (const QByteArray& code : qAsConst(listed)) {
        ListedKey key;
        key.listedCode = code;
        key.usage = xmlReadNumber(code.constData());
        key.record = recordOfCode.value(QByteArray::number(key.usage), -1);
        read.keys.push_back(key);
    }
    return read;
}
