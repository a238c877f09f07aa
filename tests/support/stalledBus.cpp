/*
 * Runs a minimal bus daemon on a Unix socket inside its own temporary folder. The constructor
 * binds and listens, then starts a thread running serve(). That thread polls a stop pipe, the
 * listener and every accepted connection, and answers each connection's login lines as the chosen
 * Stops mode allows. Counters and the first-accept and first-hang-up times are atomics that the
 * test thread reads while serve() writes them. The destructor writes to the stop pipe so serve()
 * leaves its loop, then joins the thread and closes the descriptors.
 */
#include "stalledBus.h"

#include <QFile>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

qint64 steadyNow()
{
    return qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// An end not yet come is later than any moment.
bool before(qint64 moment, qint64 end)
{
    // A negative moment has not happened, so it is never before anything. With a moment of 5 and
    // an end of -1 the result is true; with 5 and an end of 3 it is false.
    return moment >= 0 && (end < 0 || moment < end);
}

} // namespace

bool StalledBus::askedWhileAsking(const StalledBus& other) const
{
    // Symmetric overlap: each bus must have taken its first connection before the other's first
    // hang-up, or while the other has had none.
    return before(firstConnectionAt(), other.firstHangUpAt()) && before(other.firstConnectionAt(), firstHangUpAt());
}

StalledBus::StalledBus(Stops stops)
    : m_stops(stops)
{
    // On any early return m_listener stays -1 and no thread starts, so isListening() is false and
    // the destructor has no thread to join.
    if (!m_dir.isValid() || ::pipe2(m_stop, O_CLOEXEC) != 0)
        return;
    const QByteArray path = QFile::encodeName(socketPath());
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // The path must leave room for a terminating NUL; `where` is zero-initialised, so the memcpy
    // leaves it terminated.
    if (size_t(path.size()) >= sizeof where.sun_path)
        return;
    std::memcpy(where.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    m_listener = fd;
    // Started last because serve() reads m_listener and m_stop.
    m_thread = std::thread([this] { serve(); });
}

StalledBus::~StalledBus()
{
    if (m_thread.joinable()) {
        (void)!::write(m_stop[1], "x", 1);
        m_thread.join();
    }
    for (int fd : {m_listener, m_stop[0], m_stop[1]})
        if (fd >= 0)
            ::close(fd);
}

QString StalledBus::socketPath() const
{
    return m_dir.filePath(QStringLiteral("bus"));
}

QString StalledBus::address() const
{
    return QStringLiteral("unix:path=") + socketPath();
}

void StalledBus::serve()
{
    // Per connection, what it has sent since the last line answered; after
    // its BEGIN, messages, which this daemon never reads.
    struct Client {
        QByteArray got;
        bool begun = false;
    };
    std::map<int, Client> clients;
    for (;;) {
        // Rebuilt on each pass because clients come and go. Index 0 is the stop pipe, 1 is the
        // listener, and from 2 on come the clients in map order.
        std::vector<pollfd> ready{{m_stop[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const auto& client : clients)
            ready.push_back({client.first, POLLIN, 0});
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (::poll(ready.data(), ready.size(), -1) < 0)
            continue;
        if (ready[0].revents)
            break;
        if (ready[1].revents & POLLIN) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                clients[fd];
                // Post-increment, so only the first accepted connection records its time.
                if (m_connections++ == 0)
                    m_firstConnectionAt = steadyNow();
            }
        }
        for (size_t i = 2; i < ready.size(); ++i) {
            if (!ready[i].revents)
                continue;
            const int fd = ready[i].fd;
            char buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero means the peer closed and negative means a read error; both count as a hang-up,
            // and only the first one is timed.
            if (n <= 0) {
                if (m_firstHangUpAt < 0)
                    m_firstHangUpAt = steadyNow();
                ::close(fd);
                clients.erase(fd);
                continue;
            }
            Client& client = clients[fd];
            // After BEGIN the bytes are still received, which keeps the socket drained, but they
            // are dropped unanswered.
            if (client.begun)
                continue;
            QByteArray& got = client.got;
            got.append(buffer, int(n));
            // Lines of the login, answered as far as this daemon goes.
            int end;
            while ((end = got.indexOf("\r\n")) >= 0) {
                const QByteArray line = got.left(end);
                got.remove(0, end + 2);
                QByteArray answer;
                // Refuses sends REJECTED, AtOnce stays silent, and AfterFirstLine and BeforeHello
                // both send OK.
                if (line.contains("AUTH")) {
                    if (m_stops == Stops::Refuses)
                        answer = "REJECTED EXTERNAL\r\n";
                    else if (m_stops != Stops::AtOnce)
                        answer = "OK 0123456789abcdef0123456789abcdef\r\n";
                } else if (line.startsWith("NEGOTIATE_UNIX_FD")) {
                    // Counted in every mode, but only BeforeHello agrees; under AfterFirstLine the
                    // client is left waiting for this answer.
                    ++m_libraryConnections;
                    if (m_stops == Stops::BeforeHello)
                        answer = "AGREE_UNIX_FD\r\n";
                } else if (line.startsWith("BEGIN")) {
                    client.begun = true;
                    got.clear();
                    // Anything after BEGIN in this read is discarded along with the buffer.
                    break;
                }
                if (!answer.isEmpty())
                    (void)!::send(fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
            }
        }
    }
    for (const auto& client : clients)
        ::close(client.first);
}
