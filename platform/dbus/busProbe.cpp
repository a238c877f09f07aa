// A bus daemon asked with a bound (see the header).

#include "busProbe.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include "appPlatformQuitSignals.h"

#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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

// One probe's clock, and the pipe whose end turns readable when the probe is
// no longer wanted (-1: none).
struct Bound {
    QElapsedTimer timer;
    int timeoutMs;
    int giveUpFd;
    bool givenUp = false;
};

// Waits for fd to be ready for `events` until the bound passes or the probe
// is given up.
bool waitReady(int fd, short events, Bound& bound)
{
    for (;;) {
        const qint64 left = bound.timeoutMs - bound.timer.elapsed();
        if (left <= 0)
            return false;
        pollfd ready[2] = {{fd, events, 0}, {bound.giveUpFd, POLLIN, 0}};
        const int n = ::poll(ready, bound.giveUpFd >= 0 ? 2 : 1, int(left));
        if (n > 0 && ready[1].revents) {
            bound.givenUp = true;
            return false;
        }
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
enum class Outcome { Answers, Silent, GivenUp };

bool sendAll(int fd, const QByteArray& data, Bound& bound)
{
    qint64 sent = 0;
    while (sent < data.size()) {
        if (!waitReady(fd, POLLOUT, bound))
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
Step receive(int fd, QByteArray* got, const std::function<bool(const QByteArray&)>& enough, Bound& bound)
{
    while (!enough(*got)) {
        if (!waitReady(fd, POLLIN, bound))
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

// The daemon at `address` asked within timeoutMs, unless giveUpFd turns
// readable first.
Outcome probe(const QString& address, int timeoutMs, int giveUpFd, QString* why)
{
    const QByteArray name = socketName(address);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) > sizeof(where.sun_path) - 1)
        return Outcome::Answers;
    std::memcpy(where.sun_path, name.constData(), size_t(name.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(name.size())
                                       + (name.startsWith('\0') ? 0 : 1));
    Socket socket;
    if (socket.fd < 0)
        return Outcome::Answers;
    Bound bound{QElapsedTimer(), timeoutMs, giveUpFd};
    bound.timer.start();
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&where), length) != 0) {
        // A full backlog: the daemon does not take connections.
        if (errno != EAGAIN)
            return Outcome::Answers;
        *why = QStringLiteral("the bus daemon does not answer (it takes no connection)");
        return Outcome::Silent;
    }
    // The credentials byte and the authentication's first line; after its
    // OK, the start of the messages and the bus's Hello, whose reply is the
    // daemon's first real answer. A refusal or a closed connection is an
    // answer too: QtDBus sees it as quickly.
    const QByteArray auth = QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(uint(::getuid())).toHex()
                            + "\r\n";
    const auto silent = [&](const char* after) {
        if (bound.givenUp) {
            *why = QStringLiteral("the program was asked to quit before the bus daemon answered");
            return Outcome::GivenUp;
        }
        *why = QStringLiteral("the bus daemon does not answer %1 within %2 ms").arg(QLatin1String(after)).arg(timeoutMs);
        return Outcome::Silent;
    };
    if (!sendAll(socket.fd, auth, bound))
        return silent("the start of the connection");
    QByteArray got;
    const Step authStep = receive(socket.fd, &got, [](const QByteArray& g) { return g.contains("\r\n"); }, bound);
    if (authStep == Step::Gone)
        return Outcome::Answers;
    if (authStep == Step::Silent)
        return silent("the login");
    if (!got.startsWith("OK "))
        return Outcome::Answers;
    if (!sendAll(socket.fd, QByteArray("BEGIN\r\n") + helloCall(), bound))
        return silent("after the login");
    got.clear();
    // The fixed part of a message's header: the reply has begun.
    const Step helloStep = receive(socket.fd, &got, [](const QByteArray& g) { return g.size() >= 16; }, bound);
    if (helloStep == Step::Silent)
        return silent("the first call (Hello)");
    return Outcome::Answers;
}

// One bus's answer, kept for the run once it has been asked.
struct Kept {
    bool asked = false;
    bool answers = true;
    QString silence;
};

// Guards both kept answers and the session address hidden from Qt.
std::mutex g_mutex;
Kept g_session;
Kept g_system;

bool keptAnswer(Kept& kept, const QString& address, int timeoutMs, QString* why)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!kept.asked) {
        kept.asked = true;
        kept.answers = address.isEmpty() || probe(address, timeoutMs, -1, &kept.silence) == Outcome::Answers;
    }
    if (why)
        *why = kept.silence;
    return kept.answers;
}

// Probes that run each on a thread of its own, all at once, and a wait for
// them that a quit signal ends.
class SideBySide
{
public:
    explicit SideBySide(int timeoutMs)
        : m_timeoutMs(timeoutMs)
    {
        m_piped = ::pipe2(m_giveUp, O_CLOEXEC) == 0 && ::pipe2(m_done, O_CLOEXEC) == 0;
    }
    ~SideBySide()
    {
        giveUp();
        for (std::thread& thread : m_threads)
            thread.join();
        for (int fd : {m_giveUp[0], m_giveUp[1], m_done[0], m_done[1]})
            if (fd >= 0)
                ::close(fd);
    }
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;

    void ask(Kept& kept, const QString& address)
    {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (kept.asked)
                return;
            kept.asked = true;
            if (address.isEmpty())
                return;
            // Silent until its answer comes: what asks for it meanwhile (only
            // a quit ends the wait before) does not wait for it.
            kept.answers = false;
            kept.silence = QStringLiteral("the program was asked to quit before the bus daemon answered");
        }
        const auto run = [this, &kept, address] {
            // A quit signal belongs to the thread that waits for this one.
            appPlatform::blockAsyncSignals();
            QString why;
            const Outcome outcome = probe(address, m_timeoutMs, m_giveUp[0], &why);
            {
                std::lock_guard<std::mutex> lock(g_mutex);
                kept.answers = outcome == Outcome::Answers;
                kept.silence = kept.answers ? QString() : why;
            }
            (void)!::write(m_done[1], "x", 1);
        };
        if (m_piped) {
            try {
                m_threads.emplace_back(run);
                return;
            } catch (const std::system_error&) {
            }
        }
        // No thread or pipe to be had: asked here, one after the other.
        QString why;
        const bool answered = probe(address, m_timeoutMs, -1, &why) == Outcome::Answers;
        std::lock_guard<std::mutex> lock(g_mutex);
        kept.answers = answered;
        kept.silence = answered ? QString() : why;
    }

    // False when a quit signal came before every probe had its answer.
    bool waitForAll()
    {
        // Blocked outside the wait itself, which lets them through: a quit
        // signal that comes between the look at the flag and the wait ends
        // the wait all the same.
        sigset_t blocked, previous;
        ::sigfillset(&blocked);
        for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT})
            ::sigdelset(&blocked, fault);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
        size_t done = 0;
        bool quit = false;
        while (done < m_threads.size()) {
            if (appPlatform::quitSignalReceived()) {
                quit = true;
                break;
            }
            pollfd ready{m_done[0], POLLIN, 0};
            // Each probe ends within its bound: no bound of its own here.
            if (::ppoll(&ready, 1, nullptr, &previous) > 0) {
                char bytes[8];
                const ssize_t n = ::read(m_done[0], bytes, sizeof bytes);
                done += n > 0 ? size_t(n) : 0;
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if (quit)
            giveUp();
        return !quit && !appPlatform::quitSignalReceived();
    }

private:
    void giveUp()
    {
        if (m_giveUp[1] >= 0 && !m_gaveUp) {
            m_gaveUp = true;
            (void)!::write(m_giveUp[1], "x", 1);
        }
    }

    const int m_timeoutMs;
    int m_giveUp[2] = {-1, -1};
    int m_done[2] = {-1, -1};
    bool m_piped = false;
    bool m_gaveUp = false;
    std::vector<std::thread> m_threads;
};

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
    return probe(address, timeoutMs, -1, why) == Outcome::Answers;
}

bool sessionBusAnswers(int timeoutMs, QString* why)
{
    return keptAnswer(g_session, sessionBusAddress(), timeoutMs, why);
}

bool systemBusAnswers(int timeoutMs, QString* why)
{
    return keptAnswer(g_system, systemBusAddress(), timeoutMs, why);
}

bool askBothBusesAtStart(int timeoutMs)
{
    SideBySide probes(timeoutMs);
    probes.ask(g_session, sessionBusAddress());
    probes.ask(g_system, systemBusAddress());
    return probes.waitForAll();
}

bool keepQtOffSilentSessionBus(int timeoutMs)
{
    if (sessionBusAnswers(timeoutMs, nullptr))
        return false;
    std::lock_guard<std::mutex> lock(g_mutex);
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
    std::lock_guard<std::mutex> lock(g_mutex);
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
    return g_session.silence;
}

bool qtKeptOffSessionBus()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_qtKeptOff;
}

} // namespace busProbe
