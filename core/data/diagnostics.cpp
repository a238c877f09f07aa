// The diagnostics helper: the debug output through Qt's message handler, the
// daily log through the data object's writer.

#include "diagnostics.h"

#include "DDataManager.h"

#include <QDebug>
#include <QDir>
#include <QLoggingCategory>
#include <QFile>
#include <QSettings>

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

bool syncSettings(QSettings& settings, const QString& what)
{
    // The settings object keeps no reason for a failed write: the last call
    // of the system that failed in the sync left it in errno. Nothing that
    // set errno means nothing failed in this sync (an error kept from before).
    errno = 0;
    settings.sync();
    const int error = errno;
    return reportSettings(settings, what, error != 0 ? errnoText(error) : QString());
}

} // namespace diagnostics
