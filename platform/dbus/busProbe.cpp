// A bus daemon asked with a bound (see the header).

#include "busProbe.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <functional>

#include <mutex>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

// Appends `value` padded to `alignment` bytes from the message's start.
void align(QByteArray& message, int alignment)
{
    while (message.size() % alignment)
        message.append('\0');
}

// One header field of a string-like type ('s' or 'o').
void appendField(QByteArray& message, char code, char type, const QByteArray& text)
{
    align(message, 8);
    message.append(code);
    message.append('\1');
    message.append(type);
    message.append('\0');
    const quint32 length = quint32(text.size());
    message.append(reinterpret_cast<const char*>(&length), 4);
    message.append(text);
    message.append('\0');
}

// The bus's Hello call, the first message of every connection: its reply is
// the daemon's first answer past the authentication, the one QtDBus waits for.
QByteArray helloCall()
{
    QByteArray fields;
    // The array starts at offset 16 of the message; the fields are aligned
    // from the message's start, which this offset keeps.
    fields.fill('\0', 16);
    appendField(fields, 1, 'o', "/org/freedesktop/DBus");
    appendField(fields, 2, 's', "org.freedesktop.DBus");
    appendField(fields, 3, 's', "Hello");
    appendField(fields, 6, 's', "org.freedesktop.DBus");
    fields.remove(0, 16);
    QByteArray message;
    message.append(Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 'l' : 'B');
    message.append('\1');  // a method call
    message.append('\0');  // no flags
    message.append('\1');  // protocol version
    const quint32 bodyLength = 0, serial = 1, fieldsLength = quint32(fields.size());
    message.append(reinterpret_cast<const char*>(&bodyLength), 4);
    message.append(reinterpret_cast<const char*>(&serial), 4);
    message.append(reinterpret_cast<const char*>(&fieldsLength), 4);
    message.append(fields);
    align(message, 8);
    return message;
}

enum class Step { Answered, Silent, Gone };

bool sendAll(int fd, const QByteArray& data, const QElapsedTimer& timer, int timeoutMs)
{
    qint64 sent = 0;
    while (sent < data.size()) {
        if (!waitReady(fd, POLLOUT, timer, timeoutMs))
            return false;
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        sent += n > 0 ? n : 0;
    }
    return true;
}

// Reads until `enough` holds of what came, the connection ends or the time
// is up.
Step receive(int fd, QByteArray* got, const std::function<bool(const QByteArray&)>& enough, const QElapsedTimer& timer,
             int timeoutMs)
{
    while (!enough(*got)) {
        if (!waitReady(fd, POLLIN, timer, timeoutMs))
            return Step::Silent;
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return Step::Gone;
        if (n > 0)
            got->append(buffer, int(n));
    }
    return Step::Answered;
}

std::mutex g_sessionMutex;
bool g_sessionAsked = false;
bool g_sessionAnswers = true;
QString g_sessionSilence;
QByteArray g_hiddenSessionAddress;  // the user's, while Qt is kept off it
bool g_sessionAddressHidden = false;
bool g_qtKeptOff = false;  // Qt's session connection was made on the refused address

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
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QString();
    const QString userBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    // As libdbus takes it: only a socket the user owns, never one another
    // user put there.
    struct stat found{};
    if (::stat(QFile::encodeName(userBus).constData(), &found) != 0 || !S_ISSOCK(found.st_mode)
        || found.st_uid != ::getuid())
        return QString();
    return QStringLiteral("unix:path=") + userBus;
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
    // The credentials byte and the authentication's first line; after its
    // OK, the start of the messages and the bus's Hello, whose reply is the
    // daemon's first real answer. A refusal or a closed connection is an
    // answer too: QtDBus sees it as quickly.
    const QByteArray auth = QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(uint(::getuid())).toHex()
                            + "\r\n";
    const auto silent = [&](const char* after) {
        *why = QStringLiteral("the bus daemon does not answer %1 within %2 ms").arg(QLatin1String(after)).arg(timeoutMs);
        return false;
    };
    if (!sendAll(socket.fd, auth, timer, timeoutMs))
        return silent("the start of the connection");
    QByteArray got;
    const Step authStep = receive(socket.fd, &got, [](const QByteArray& g) { return g.contains("\r\n"); }, timer,
                                  timeoutMs);
    if (authStep == Step::Gone)
        return true;
    if (authStep == Step::Silent)
        return silent("the login");
    if (!got.startsWith("OK "))
        return true;
    if (!sendAll(socket.fd, QByteArray("BEGIN\r\n") + helloCall(), timer, timeoutMs))
        return silent("after the login");
    got.clear();
    // The fixed part of a message's header: the reply has begun.
    const Step helloStep = receive(socket.fd, &got, [](const QByteArray& g) { return g.size() >= 16; }, timer,
                                   timeoutMs);
    if (helloStep == Step::Silent)
        return silent("the first call (Hello)");
    return true;
}

bool sessionBusAnswers(int timeoutMs, QString* why)
{
    std::lock_guard<std::mutex> lock(g_sessionMutex);
    if (!g_sessionAsked) {
        g_sessionAsked = true;
        const QString address = sessionBusAddress();
        g_sessionAnswers = address.isEmpty() || answers(address, timeoutMs, &g_sessionSilence);
    }
    if (why)
        *why = g_sessionSilence;
    return g_sessionAnswers;
}

bool keepQtOffSilentSessionBus(int timeoutMs)
{
    if (sessionBusAnswers(timeoutMs, nullptr))
        return false;
    std::lock_guard<std::mutex> lock(g_sessionMutex);
    if (!g_sessionAddressHidden) {
        g_sessionAddressHidden = true;
        g_hiddenSessionAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // An address of no known kind: libdbus refuses it at once, without a
        // socket, and starts no bus of its own for want of one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    return true;
}

QString settleQtOnSilentSessionBus()
{
    std::lock_guard<std::mutex> lock(g_sessionMutex);
    if (!g_sessionAddressHidden || g_qtKeptOff)
        return QString();
    // Qt keeps its first session connection for the whole run: made now on
    // the refused address, every later use of it by Qt (accessibility, the
    // input method, the tray) finds it not connected at once.
    (void)QDBusConnection::sessionBus().isConnected();
    g_qtKeptOff = true;
    // The programs the user starts get the user's own address back.
    if (g_hiddenSessionAddress.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", g_hiddenSessionAddress);
    return g_sessionSilence;
}

bool qtKeptOffSessionBus()
{
    std::lock_guard<std::mutex> lock(g_sessionMutex);
    return g_qtKeptOff;
}

} // namespace busProbe
