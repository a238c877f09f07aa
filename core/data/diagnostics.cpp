// The diagnostics helper: the debug output through Qt's message handler, the
// daily log through the data object's writer.

#include "diagnostics.h"

#include "DDataManager.h"

#include <QDebug>
#include <QDir>
#include <QLoggingCategory>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace diagnostics {

namespace {
Q_LOGGING_CATEGORY(reportCategory, "quorix.reports", QtWarningMsg)
} // namespace

bool reportTraceEnabled()
{
    return reportCategory().isDebugEnabled();
}

void reportTrace(const QString& text)
{
    if (reportTraceEnabled())
        debug(text);
}

void debug(const QString& text)
{
    qDebug().noquote() << text;
}

void log(const QString& text)
{
    DDataManager::instance()->writeLog(text);
    debug(text);
}

QString failure(const QString& what, const QString& file, const QString& reason)
{
    QString line = what + QStringLiteral(": ") + file;
    if (!reason.isEmpty())
        line += QStringLiteral(" (") + reason + QLatin1Char(')');
    return line;
}

QString errnoText(int error)
{
    if (error == 0)
        return QStringLiteral("reason unknown");
    // glibc's strerror is thread-safe; the text is copied at once.
    return QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(" (errno %1)").arg(error);
}

void logFailure(const QString& what, const QString& file, const QString& reason)
{
    log(failure(what, file, reason));
}

bool makeFolder(const QString& path)
{
    if (QDir(path).exists())
        return true;
    errno = 0;
    if (QDir().mkpath(path))
        return true;
    logFailure(QStringLiteral("Folder not created"), path, errnoText(errno));
    return false;
}

bool copyFile(const QString& source, const QString& target)
{
    QFile file(source);
    if (file.copy(target))
        return true;
    logFailure(QStringLiteral("File not copied"), source + QStringLiteral(" -> ") + target, file.errorString());
    return false;
}

namespace {

// reason: why an access failed, when known.
bool reportSettings(const QSettings& settings, const QString& what, const QString& reason)
{
    switch (settings.status()) {
    case QSettings::NoError:
        return true;
    case QSettings::AccessError:
        logFailure(what + QStringLiteral(" not read or written"), settings.fileName(),
                   reason.isEmpty() ? QStringLiteral("no access") : reason);
        break;
    case QSettings::FormatError:
        logFailure(what + QStringLiteral(" not read"), settings.fileName(), QStringLiteral("not in INI format"));
        break;
    }
    return false;
}

} // namespace

bool settingsOk(const QSettings& settings, const QString& what)
{
    return reportSettings(settings, what, QString());
}

namespace {

// Whether the settings file holds every key and value the object holds,
// values compared as the text the file holds them as. On Qt 5.15 a write
// whose last flush falls short (a full disk, a file-size limit) is still put
// in place of the file, and QSettings says nothing of it. When the file
// cannot be read again, nothing can be told: it counts as whole.
bool writtenWhole(const QSettings& settings)
{
    // QSettings hands every object of a path what it last wrote there: the
    // file is read again through a path of its own.
    const QTemporaryDir aside;
    const QString through = aside.filePath(QStringLiteral("settings.ini"));
    if (!aside.isValid() || !QFile::link(QFileInfo(settings.fileName()).absoluteFilePath(), through))
        return true;
    QSettings onDisk(through, settings.format());
    onDisk.beginGroup(settings.group());
    const QStringList keys = settings.allKeys();
    return std::all_of(keys.begin(), keys.end(), [&](const QString& key) {
        return onDisk.contains(key) && onDisk.value(key).toString() == settings.value(key).toString();
    });
}

} // namespace

bool syncSettings(QSettings& settings, const QString& what)
{
    // The settings object keeps no reason for a failed write: the last call
    // of the system that failed in the sync left it in errno. Nothing that
    // set errno means nothing failed in this sync (an error kept from before).
    errno = 0;
    settings.sync();
    const int error = errno;
    if (!reportSettings(settings, what, error != 0 ? errnoText(error) : QString()))
        return false;
    if (writtenWhole(settings))
        return true;
    logFailure(what + QStringLiteral(" not written whole"), settings.fileName(), QStringLiteral("cut short"));
    return false;
}

} // namespace diagnostics
