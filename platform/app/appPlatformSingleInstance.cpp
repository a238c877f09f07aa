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

QString lockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    // Without a runtime folder, a per-user name in the shared temporary folder.
    return QDir::tempPath() + QStringLiteral("/quorix-%1").arg(getuid());
}

} // namespace

AppSingleInstanceLock::AppSingleInstanceLock(const QString& key)
    : m_path(lockFolder() + QLatin1Char('/') + key + QStringLiteral(".lock"))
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
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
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
