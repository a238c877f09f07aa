#pragma once
// A bus daemon of the test's own on a socket in a folder of its own, which
// goes as far into a connection as the test says and then stops answering:
// nothing at all, the login's first line only, or the whole login but not
// the first call (Hello). It keeps every connection open until it goes, as a
// stuck daemon does.

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

class StalledBus
{
public:
    enum class Stops {
        AtOnce,          // takes the connection, answers nothing
        AfterFirstLine,  // answers the first line of the login (OK), then nothing
        BeforeHello,     // the whole login (OK, and unix fds agreed), then nothing
        Refuses,         // the login's first line is refused (REJECTED)
    };

    explicit StalledBus(Stops stops);
    ~StalledBus();
    StalledBus(const StalledBus&) = delete;
    StalledBus& operator=(const StalledBus&) = delete;

    bool isListening() const { return m_listener >= 0; }
    // "unix:path=...", as a bus address is written.
    QString address() const;
    QString socketPath() const;
    // Connections taken so far.
    int connections() const { return m_connections; }
    // Connections that asked to pass file descriptors once logged in, as
    // libdbus (under QtDBus) does and the bus probe does not: the bus
    // library came to this daemon.
    int libraryConnections() const { return m_libraryConnections; }
    // When the first connection was taken, and when a peer first ended one
    // (on the steady clock, in ns; -1 while none has): two buses were asked
    // side by side when each took its connection before the other's was ended.
    qint64 firstConnectionAt() const { return m_firstConnectionAt; }
    qint64 firstHangUpAt() const { return m_firstHangUpAt; }
    bool askedWhileAsking(const StalledBus& other) const;

private:
    void serve();

    Stops m_stops;
    QTemporaryDir m_dir;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_libraryConnections{0};
    std::atomic<qint64> m_firstConnectionAt{-1};
    std::atomic<qint64> m_firstHangUpAt{-1};
    std::thread m_thread;
};
