#include "DDataManager.h"

#include "LogCollectClass.h"
#include "heldDataFolder.h"
#include "diagnostics.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStandardPaths>

#include <cerrno>

namespace {

const QString kFontFamily = QStringLiteral("Microsoft YaHei");

// The daily log may not be open yet (its folder is one of these), so a
// folder that cannot be made is said on the debug output; the files inside it
// then fail on their own, the log with its own message.
void makeFolder(const QString& path)
{
    if (QDir(path).exists())
        return;
    errno = 0;
    if (!QDir().mkpath(path))
        diagnostics::debug(diagnostics::failure(QStringLiteral("Data folder not created"), path,
                                                diagnostics::errnoText(errno)));
}

} // namespace

DDataManager* DDataManager::instance()
{
    static DDataManager* const object = new DDataManager;
    return object;
}

DDataManager::DDataManager()
    : QObject(nullptr)
{
    m_dataDir = heldDataFolder::opened(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    makeFolder(m_dataDir);
    // Profiles can carry typed text (passwords): the folder is the user's
    // alone, also when an earlier run made it open to others.
    if (!QFile::setPermissions(m_dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        diagnostics::debug(diagnostics::failure(QStringLiteral("Data folder not made private"), m_dataDir,
                                                QStringLiteral("permissions not set")));

    m_userConfigDir = QStringLiteral("%1/UserConfig").arg(m_dataDir);
    makeFolder(m_userConfigDir);

    m_embeddedFont.setFamily(kFontFamily);
    const int fontId = QFontDatabase::addApplicationFont(QStringLiteral(":/images/configDir/EUROPEEXT BOLD.TTF"));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (families.isEmpty())
        diagnostics::debug(QStringLiteral("Failed to load font."));
    else
        m_embeddedFont.setFamily(families.first());
    m_systemFont.setFamily(kFontFamily);

    const QString logDir = QStringLiteral("%1/LogCollect").arg(m_dataDir);
    makeFolder(logDir);
    m_log = new LogCollectClass(this);
    m_log->openLogFile(QFile::encodeName(logDir).constData(), true);

    writeLog(QStringLiteral("********************--------------------Start collect log:")
             + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss ddd")));
}

DDataManager::~DDataManager() = default;

QString DDataManager::userConfigDir() const
{
    return m_userConfigDir;
}

QFont DDataManager::font() const
{
    return m_useLocalFont ? m_embeddedFont : m_systemFont;
}

void DDataManager::writeLog(const QString& text)
{
    // Log text is UTF-8, like every text file of the program.
    m_log->writeLine(text.toUtf8().constData());
}

void DDataManager::setHidNameList(const QStringList& list) { m_hidNameList = list; }
QStringList DDataManager::hidNameList() const { return m_hidNameList; }
void DDataManager::setLikeNameMap(const QMap<QString, QString>& map) { m_likeNameMap = map; }
QMap<QString, QString> DDataManager::likeNameMap() const { return m_likeNameMap; }
void DDataManager::setKeyNumMap(const QMap<QString, int>& map) { m_keyNumMap = map; }
QMap<QString, int> DDataManager::keyNumMap() const { return m_keyNumMap; }
void DDataManager::setUseLocalFont(bool use) { m_useLocalFont = use; }
bool DDataManager::useLocalFont() const { return m_useLocalFont; }
