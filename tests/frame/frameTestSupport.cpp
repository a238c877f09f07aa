/*
 * Captures Qt debug output for the main-window tests, and reads and writes the user settings file
 * and the newest daily log. Every DebugCapture shares one mutex-guarded list. A capture clears
 * that list and installs its handler, which appends each line and then passes it to the handler it
 * replaced. Destroying the capture restores that handler, so captures must end in reverse order of
 * their start.
 */
#include "frameTestSupport.h"

#include "DDataManager.h"
#include "appPlatformAutostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// One list for all captures: a second capture clears what the first has gathered.
QMutex g_mutex;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&g_mutex);
        g_lines << text;
    }
    if (g_previous)
        g_previous(type, context, text);
}

} // namespace

DebugCapture::DebugCapture()
{
    clear();
    g_previous = qInstallMessageHandler(capture);
}

DebugCapture::~DebugCapture()
{
    qInstallMessageHandler(g_previous);
}

QStringList DebugCapture::lines() const
{
    QMutexLocker lock(&g_mutex);
    return g_lines;
}

void DebugCapture::clear()
{
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
}

QList<int> DebugCapture::orderOf(const QStringList& texts) const
{
    const QStringList all = lines();
    QList<int> result;
    int from = 0;
    for (const QString& t : texts) {
        int found = -1;
        // With lines "a", "b", "a" and texts {"a", "a", "b"}, the result is 0, 2, -1. A text that
        // is not found leaves from where it was.
        for (int i = from; i < all.size(); ++i) {
            if (all[i].contains(t)) {
                found = i;
                break;
            }
        }
        result << found;
        if (found >= 0)
            from = found + 1;
    }
    return result;
}

int DebugCapture::count(const QString& text) const
{
    int n = 0;
    for (const QString& l : lines())
        n += l.contains(text) ? 1 : 0;
    return n;
}

QString userSettingsPath()
{
    return DDataManager::instance()->userConfigDir() + QStringLiteral("/QuorixConfig.ini");
}

void writeUserSettings(const QVariantMap& values)
{
    // Removing the file first drops every key not given, rather than keeping it from before.
    QFile::remove(userSettingsPath());
    QSettings s(userSettingsPath(), QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
    s.sync();
}

QVariant userSetting(const QString& key)
{
    return QSettings(userSettingsPath(), QSettings::IniFormat).value(key);
}

bool userSettingPresent(const QString& key)
{
    return QSettings(userSettingsPath(), QSettings::IniFormat).contains(key);
}

QString autostartEntryPath()
{
    return appPlatform::autostartEntryPath(QCoreApplication::applicationName());
}

QString dailyLogText()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                           + QStringLiteral("/LogCollect");
    // QDir::Time sorts the newest file first. No file, or one that fails to open, gives an empty
    // string.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*_Log.txt")}, QDir::Files, QDir::Time);
    if (files.isEmpty())
        return QString();
    QFile f(files.first().absoluteFilePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}
