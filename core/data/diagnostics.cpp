// The diagnostics helper: the debug output through Qt's message handler, the
// daily log through the data object's writer.

#include "diagnostics.h"

#include "DDataManager.h"
#include "heldDataFolder.h"
#include "wholeFileSave.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QLoggingCategory>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <functional>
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

// More names than a folder of one user's settings ever holds at once.
constexpr int kWorkFolderNames = 100;

// A folder of the program's own beside a settings file, where QSettings makes
// the new text in a copy: it writes at the path it is given, with a lock and
// a side file of its own beside it, and a write of its cut short by a full
// disk must not be the user's file. On the settings file's own disk, so a
// full temporary folder costs nothing, and named as the save layer names its
// side files. Removed with all that is in it when it goes.
class WorkFolder
{
public:
    WorkFolder(const QString& folder, const QString& fileName)
    {
        int error = EEXIST;
        for (int n = 0; n < kWorkFolderNames && error == EEXIST; ++n) {
            const QString path = folder + QLatin1Char('/')
                + QFile::decodeName(wholeFile::sideFileName(QFile::encodeName(fileName)));
            // 0700: nobody else can put anything into it.
            error = ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 ? 0 : errno;
            if (error == 0)
                m_path = path;
        }
        if (error != 0)
            m_reason = errnoText(error);
    }
    ~WorkFolder() { remove(); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Empty when none was made, and why().
    const QString& path() const { return m_path; }
    const QString& why() const { return m_reason; }

    void remove()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
        m_path.clear();
    }

private:
    QString m_path;
    QString m_reason;
};

// Makes a new file at path with bytes in it; the system's reason when that
// fails.
QString writeNewFile(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return errnoText(errno);
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return errnoText(error);
        }
        p += n;
        left -= n;
    }
    return ::close(fd) == 0 ? QString() : errnoText(errno);
}

// The text of a file at path; false when it cannot be read.
bool readAll(const QString& path, QByteArray* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// What QSettings reads from the INI text at path: every key with its value.
QMap<QString, QVariant> readValues(const QString& path)
{
    const QSettings read(path, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString& key : read.allKeys())
        values.insert(key, read.value(key));
    return values;
}

// The user's text with the lines of ours set in it, every other line left as
// it is: the line of each key of ours in its section is replaced, a key not
// there goes right below its section's header, a section not there at the
// end. Null where that cannot be said for sure: a section twice, a key twice
// in its section, a line carried on to the next. ours is QSettings' own text
// of our values alone, so each line of it is written as QSettings writes it.
QByteArray setLines(const QByteArray& users, const QByteArray& ours)
{
    QList<QByteArray> lines;
    if (!users.isEmpty())
        lines = users.split('\n');
    const bool endsInLineFeed = users.isEmpty() || users.endsWith('\n');
    if (endsInLineFeed && !lines.isEmpty())
        lines.removeLast();
    const auto isHeader = [](const QByteArray& line) { return line.trimmed().startsWith('['); };
    const auto keyOf = [](const QByteArray& line) {
        const int equals = line.indexOf('=');
        return equals < 0 ? QByteArray() : line.left(equals).trimmed();
    };
    QByteArray header;
    QList<QByteArray> appended;
    for (const QByteArray& line : ours.split('\n')) {
        if (line.isEmpty())
            continue;
        if (isHeader(line)) {
            header = line;
            continue;
        }
        int headerAt = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].trimmed() != header)
                continue;
            if (headerAt >= 0)
                return QByteArray();
            headerAt = i;
        }
        if (headerAt < 0) {
            if (!appended.contains(header))
                appended << QByteArray() << header;
            appended << line;
            continue;
        }
        int end = headerAt + 1;
        while (end < lines.size() && !isHeader(lines[end]))
            ++end;
        int keyAt = -1;
        for (int i = headerAt + 1; i < end; ++i) {
            if (keyOf(lines[i]) != keyOf(line))
                continue;
            if (keyAt >= 0 || lines[i].trimmed().endsWith('\\'))
                return QByteArray();
            keyAt = i;
        }
        if (keyAt >= 0)
            lines[keyAt] = line;
        else
            lines.insert(headerAt + 1, line);
    }
    if (lines.isEmpty() && !appended.isEmpty())
        appended.removeFirst();
    lines << appended;
    QByteArray text = lines.join('\n');
    if (endsInLineFeed || !appended.isEmpty())
        text += '\n';
    return text;
}

// The user's text (users) with our values set by setLines(), where
// QSettings reads it as the user's values with ours set; null otherwise.
// makeText sets our values in the settings file at a path; the files it
// takes are made in the work folder.
QByteArray withOurLines(const QString& work, const QByteArray& users,
                        const std::function<QSettings::Status(const QString&)>& makeText)
{
    const QString oursPath = work + QStringLiteral("/ours.ini");
    QByteArray ours;
    if (makeText(oursPath) != QSettings::NoError || !readAll(oursPath, &ours))
        return QByteArray();
    const QByteArray text = setLines(users, ours);
    const QString usersPath = work + QStringLiteral("/users.ini");
    const QString textPath = work + QStringLiteral("/text.ini");
    if (text.isNull() || !writeNewFile(usersPath, users).isNull() || !writeNewFile(textPath, text).isNull())
        return QByteArray();
    QMap<QString, QVariant> meant = readValues(usersPath);
    const QMap<QString, QVariant> set = readValues(oursPath);
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        meant.insert(it.key(), it.value());
    return readValues(textPath) == meant ? text : QByteArray();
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
    // made in it; QSettings made the folder of a file written the first
    // time, and the save layer only replaces files in folders that are there.
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString refused = wholeFile::folderRefusal(QFile::encodeName(folder));
    if (!refused.isNull())
        return failed(refused);
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("its folder could not be made"));
    WorkFolder work(folder, info.fileName());
    if (work.path().isEmpty())
        return failed(work.why());
    const QString copyPath = work.path() + QStringLiteral("/settings.ini");
    const QString uncopied = writeNewFile(copyPath, before);
    if (!uncopied.isNull())
        return failed(uncopied);
    const auto makeText = [&](const QString& at) {
        QSettings edit(at, QSettings::IniFormat);
        for (const auto& value : values)
            edit.setValue(value.first, value.second);
        edit.sync();
        return edit.status();
    };
    const QSettings::Status made = makeText(copyPath);
    if (made == QSettings::AccessError)
        return failed(QStringLiteral("no copy made"));
    QByteArray text;
    if (!readAll(copyPath, &text))
        return failed(QStringLiteral("no copy made"));
    if (made == QSettings::FormatError) {
        // A line QSettings cannot read, of the user's own, is found only as
        // it reads the whole file to write it, and it leaves that line out of
        // what it writes. The user's lines stay as they are: our lines are
        // set among them, where that is sure to read back as meant, else
        // nothing is written.
        text = withOurLines(work.path(), before, makeText);
        if (text.isNull())
            return failed(QStringLiteral("not in INI format"));
    }
    // Its room is free again for the save.
    work.remove();
    // Nothing changes: the file stays as it is, untouched.
    if (text == before && QFileInfo::exists(path))
        return true;
    const wholeFile::SaveResult saved = wholeFile::save(QFile::encodeName(path), text);
    return saved.saved || failed(saved.reason);
}

} // namespace diagnostics
