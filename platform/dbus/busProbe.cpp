// A bus daemon asked with a bound (see the header).

#include "busProbe.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace busProbe {

namespace {

// The local socket of the first "unix:" entry of an address; an abstract
// name starts with a NUL byte. Empty when there is none.
QByteArray socketName(const QString& address)
{
    for (const QString& entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!entry.startsWith(QLatin1String("unix:")))
            continue;
        for (const QString& key : entry.mid(5).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QByteArray value = QByteArray::fromPercentEncoding(key.section(QLatin1Char('='), 1).toUtf8());
            if (key.startsWith(QLatin1String("path=")))
                return value;
            if (key.startsWith(QLatin1String("abstract=")))
                return QByteArray(1, '\0') + value;
        }
    }
    return QByteArray();
}

class Socket
{
public:
    Socket()
        : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
    }
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    const int fd;
};

// Waits for fd to be ready for `events` until the timer passes timeoutMs.
bool waitReady(int fd, short events, const QElapsedTimer& timer, int timeoutMs)
{
    for (;;) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return false;
        pollfd ready{fd, events, 0};
        const int n = ::poll(&ready, 1, int(left));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return true;  // the read or write below says what went wrong
    }
}

} // namespace

QString systemBusAddress()
{
    const QString set = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    return set.isEmpty() ? QStringLiteral("unix:path=/run/dbus/system_bus_socket") : set;
}

QString sessionBusAddress()
{
    const QString set = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!set.isEmpty())
        return set;
    const QString userBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    return !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && QFileInfo::exists(userBus)
               ? QStringLiteral("unix:path=") + userBus
               : QString();
}

bool answers(const QString& address, int timeoutMs, QString* why)
{
    const QByteArray name = socketName(address);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) > sizeof(where.sun_path) - 1)
        return true;
    std::memcpy(where.sun_path, name.constData(), size_t(name.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(name.size())
                                       + (name.startsWith('\0') ? 0 : 1));
    Socket socket;
    if (socket.fd < 0)
        return true;
    QElapsedTimer timer;
    timer.start();
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&where), length) != 0) {
        // A full backlog: the daemon does not take connections.
        if (errno != EAGAIN)
            return true;
        *why = QStringLiteral("the bus daemon does not answer (it takes no connection)");
        return false;
    }
    // The credentials byte, then the authentication's first line; any line
    // back, a refusal too, is an answer.
    const QByteArray hello = QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(uint(::getuid())).toHex()
                             + "\r\n";
    qint64 sent = 0;
    while (sent < hello.size()) {
        if (!waitReady(socket.fd, POLLOUT, timer, timeoutMs))
            break;
        const ssize_t n = ::send(socket.fd, hello.constData() + sent, size_t(hello.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return true;
        sent += n > 0 ? n : 0;
    }
    while (sent == hello.size() && waitReady(socket.fd, POLLIN, timer, timeoutMs)) {
        char reply[256];
        // A line, or a closed or failed connection, which QtDBus sees quickly too.
        if (::recv(socket.fd, reply, sizeof reply, 0) >= 0 || (errno != EAGAIN && errno != EINTR))
            return true;
    }
    *why = QStringLiteral("the bus daemon does not answer within %1 ms").arg(timeoutMs);
    return false;
}

} // namespace busProbe
