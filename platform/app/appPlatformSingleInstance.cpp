#include "appPlatformSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Only a runtime folder the session names. Without one, every folder of the
// shared temporary folder (the toolkit's own fallback included) can be made
// first by another user, who could then hold the lock or push the next start
// into another folder; the data folder is the user's alone.
QString lockFolder(const QString& dataFolder)
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    return dataFolder + QStringLiteral("/Run");
}

// The lock's folder, made when missing; one inside the data folder is made
// private, the data folder with it, as the program makes that one anyway.
bool makeFolder(const QString& folder, const QString& dataFolder)
{
    if (!QDir().mkpath(folder))
        return false;
    if (!folder.startsWith(dataFolder + QLatin1Char('/')))
        return true;
    return QFile::setPermissions(dataFolder, kPrivate) && QFile::setPermissions(folder, kPrivate);
}

} // namespace

AppSingleInstanceLock::AppSingleInstanceLock(const QString& key, const QString& dataFolder)
    : m_dataFolder(dataFolder)
    , m_path(lockFolder(dataFolder) + QLatin1Char('/') + key + QStringLiteral(".lock"))
{
}

AppSingleInstanceLock::~AppSingleInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);  // releases the lock; the file stays for the next start
}

bool AppSingleInstanceLock::tryLock()
{
    if (m_fd >= 0)
        return true;
    if (!makeFolder(QFileInfo(m_path).absolutePath(), m_dataFolder))
        return false;
    const QByteArray native = QFile::encodeName(m_path);
    // O_CLOEXEC: programs we launch must not inherit the lock and keep it
    // after we end.
    int fd;
    do {
        fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}
