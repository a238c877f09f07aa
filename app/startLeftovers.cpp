// See startLeftovers.h.

#include "startLeftovers.h"

#include "DDataManager.h"
#include "builtInDeviceList.h"
#include "diagnostics.h"
#include "openKeyboardRegistry.h"
#include "xmlFileIo.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace startLeftovers {

namespace {

// The files of each folder: the settings files' locks (QSettings took them
// for its writes), and the side files every save leaves.
struct OwnFiles {
    QStringList settings;
    QStringList store;
};

const OwnFiles& topFiles()
{
    static const OwnFiles files{{QStringLiteral("QuorixConfig.ini")},
                                {QStringLiteral("quorixMacro.xml"), QStringLiteral("QuorixConfig.ini")}};
    return files;
}

const OwnFiles& keyboardFiles()
{
    static const OwnFiles files{{QStringLiteral("ProfileConfig.ini")},
                                {DDataManager::profileFileName(), QStringLiteral("ProfileConfig.ini")}};
    return files;
}

const QString kLockSuffix = QStringLiteral(".lock");

// The entry at path as it stands, a link not followed: only a regular file of
// the user's own is a leftover of the program's.
bool isOwnRegularFile(const QByteArray& path, struct stat* st)
{
    return ::lstat(path.constData(), st) == 0 && S_ISREG(st->st_mode) && st->st_uid == ::geteuid();
}

bool removeOne(const QByteArray& path, const QString& what)
{
    // A name only: a link is removed, never followed.
    if (::unlink(path.constData()) != 0) {
        diagnostics::logFailure(what + QStringLiteral(" not removed"), QFile::decodeName(path),
                                diagnostics::errnoText(errno));
        return false;
    }
    diagnostics::log(what + QStringLiteral(" removed: ") + QFile::decodeName(path));
    return true;
}

// A settings lock goes only when no process holds it. QLockFile holds its
// file with flock (and a POSIX lock) for as long as it is locked, and removes
// a stale one only once it has taken both itself; the same is done here, on
// the file opened, without following a link and without waiting.
bool removeLockIfStale(const QByteArray& path)
{
    struct stat named {};
    if (!isOwnRegularFile(path, &named))
        return false;
    const int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {};
    struct flock posix {};
    posix.l_type = F_WRLCK;
    posix.l_whence = SEEK_SET;
    const bool free = ::fstat(fd, &opened) == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fcntl(fd, F_SETLK, &posix) == 0;
    bool removed = false;
    if (free) {
        removed = removeOne(path, QStringLiteral("Stale settings lock"));
    } else {
        diagnostics::log(QStringLiteral("Settings lock kept, a process holds it: ") + QFile::decodeName(path));
    }
    ::close(fd);
    return removed;
}

void removeIn(const QString& folder, bool atTop, QStringList* removed)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!isLeftover(name, atTop))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        bool gone = false;
        if (name.endsWith(kLockSuffix)) {
            gone = removeLockIfStale(path);
        } else {
            struct stat st {};
            gone = isOwnRegularFile(path, &st) && removeOne(path, QStringLiteral("Side file of an interrupted save"));
        }
        if (gone)
            removed->append(QFile::decodeName(path));
    }
}

} // namespace

bool isLeftover(const QString& fileName, bool atTop)
{
    const OwnFiles& own = atTop ? topFiles() : keyboardFiles();
    for (const QString& settings : own.settings) {
        if (fileName == settings + kLockSuffix)
            return true;
    }
    for (const QString& stored : own.store) {
        if (xmlIsSideFileOf(QFile::encodeName(fileName), QFile::encodeName(stored)))
            return true;
    }
    return false;
}

bool isKeyboardFolder(const QString& model, const QString& serial, const QStringList& models)
{
    return models.contains(model) && OpenKeyboardRegistry::isUsableSerial(serial);
}

QStringList removeAll(const QString& userConfigDir, const QStringList& models)
{
    QStringList removed;
    if (userConfigDir.isEmpty())
        return removed;
    removeIn(userConfigDir, true, &removed);
    const QDir::Filters folders = QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    const QDir top(userConfigDir);
    for (const QString& model : top.entryList(folders, QDir::Name)) {
        if (!models.contains(model))
            continue;
        const QDir modelDir(top.filePath(model));
        for (const QString& serial : modelDir.entryList(folders, QDir::Name)) {
            if (isKeyboardFolder(model, serial, models))
                removeIn(modelDir.filePath(serial), false, &removed);
        }
    }
    return removed;
}

QStringList removeAll(const QString& userConfigDir)
{
    QStringList models;
    for (const hidListItem& item : readBuiltInDeviceList())
        models << QString::fromLatin1(item.hidName);
    return removeAll(userConfigDir, models);
}

} // namespace startLeftovers
