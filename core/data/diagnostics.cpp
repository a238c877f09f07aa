// The diagnostics helper: the debug output through Qt's message handler, the
// daily log through the data object's writer.

#include "diagnostics.h"

#include "DDataManager.h"
#include "wholeFileSave.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QLoggingCategory>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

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
    qDebug().noquote() << text;
}

void log(const QString& text)
{
    DDataManager::instance()->writeLog(text);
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

// The bytes of the settings file at path: empty when there is none, the
// reason when something is there that cannot be read. Opened without waiting,
// for a FIFO put at its name would block the GUI thread for good.
QString readSettingsFile(const QString& path, QByteArray* bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? QString() : errnoText(errno);
    QFile file;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return QStringLiteral("not a regular file");
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return file.errorString();
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QString();
}

} // namespace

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
    // QSettings makes the text in a copy of the file, in a folder of the
    // program's alone: it writes its files in place, and a write of its cut
    // short by a full disk would be the user's file.
    const QTemporaryDir aside;
    if (!aside.isValid())
        return failed(QStringLiteral("no copy made: ") + aside.errorString());
    const QString copyPath = aside.filePath(QStringLiteral("settings.ini"));
    QFile copy(copyPath);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(before) != before.size() || !copy.flush())
        return failed(QStringLiteral("no copy made: ") + copy.errorString());
    copy.close();
    {
        QSettings edit(copyPath, QSettings::IniFormat);
        if (edit.status() == QSettings::FormatError)
            return failed(QStringLiteral("not in INI format"));
        for (const auto& value : values)
            edit.setValue(value.first, value.second);
        edit.sync();
        if (edit.status() != QSettings::NoError)
            return failed(QStringLiteral("no copy made"));
    }
    QByteArray text;
    if (!copy.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("no copy made: ") + copy.errorString());
    text = copy.readAll();
    // Nothing changes: the file stays as it is, untouched.
    if (text == before && QFileInfo::exists(path))
        return true;
    // QSettings made the folder of a file written the first time; the save
    // layer only replaces files in folders that are there.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("its folder could not be made"));
    const wholeFile::SaveResult saved = wholeFile::save(QFile::encodeName(path), text);
    return saved.saved || failed(saved.reason);
}

} // namespace diagnostics
