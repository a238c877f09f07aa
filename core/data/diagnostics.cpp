// The diagnostics helper: the debug output through Qt's message handler, the
// daily log through the data object's writer.

#include "diagnostics.h"

#include "DDataManager.h"
#include "heldDataFolder.h"
#include "iniText.h"
#include "wholeFileSave.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QLoggingCategory>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    qDebug().noquote() << heldDataFolder::shown(text);
}

void log(const QString& text)
{
    DDataManager::instance()->writeLog(heldDataFolder::shown(text));
    debug(text);
}

void logStopLine()
{
    log(QStringLiteral("********************--------------------*** Stop collect log:")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss ddd")));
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

// Opens what stands at path for reading without waiting, for a FIFO put at
// its name would block the GUI thread for good: the descriptor of a regular
// file, -1 with nothing there (a null reason) or with the reason it is not
// opened.
int openSettingsFile(const QString& path, QString* reason)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *reason = errno == ENOENT ? QString() : errnoText(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *reason = QStringLiteral("not a regular file");
        return -1;
    }
    return fd;
}

// The bytes of the settings file at path: empty when there is none, the
// reason when something is there that cannot be read.
QString readSettingsFile(const QString& path, QByteArray* bytes)
{
    QString reason;
    const int fd = openSettingsFile(path, &reason);
    if (fd < 0)
        return reason;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return file.errorString();
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QString();
}

} // namespace

QString settingsFileRefusal(const QString& path)
{
    QString reason;
    const int fd = openSettingsFile(path, &reason);
    if (fd >= 0)
        ::close(fd);
    return reason;
}

bool settingsFileReadable(const QString& path, const QString& what)
{
    const QString refused = settingsFileRefusal(path);
    if (refused.isNull())
        return true;
    logFailure(what + QStringLiteral(" not read"), path, refused);
    return false;
}

bool writeSettings(const QString& path, const QList<QPair<QString, QVariant>>& values, const QString& what)
{
    const auto failed = [&](const QString& reason) {
        logFailure(what + QStringLiteral(" not written"), path, reason);
        return false;
    };
    QByteArray before;
    const QString unread = readSettingsFile(path, &before);
    if (!unread.isNull())
        return failed(unread);
    // The folder is refused as the save would refuse it, before anything is
    // made in it; the save layer only replaces files in folders that are
    // there.
    const QString folder = QFileInfo(path).absolutePath();
    const QString refused = wholeFile::folderRefusal(QFile::encodeName(folder));
    if (!refused.isNull())
        return failed(refused);
    QByteArray text;
    const QString unmade = iniText::withValues(before, values, &text);
    if (!unmade.isNull())
        return failed(unmade);
    // Nothing changes: the file stays as it is, untouched.
    if (text == before && QFileInfo::exists(path))
        return true;
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("its folder could not be made"));
    const wholeFile::SaveResult saved = wholeFile::save(QFile::encodeName(path), text);
    return saved.saved || failed(saved.reason);
}

} // namespace diagnostics
