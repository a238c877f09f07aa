#pragma once
// The bus on which logind is asked: the system bus, or a private bus that a
// test hands in by its address. A private bus gets a connection of its own,
// named per process and closed when this goes.

#include <QDBusConnection>
#include <QString>

class LogindBus
{
public:
    // busAddress empty: the system bus. `user` names the connection's owner
    // (one private connection per owner).
    LogindBus(const QString& busAddress, const char* user);
    ~LogindBus();
    LogindBus(const LogindBus&) = delete;
    LogindBus& operator=(const LogindBus&) = delete;

    // Connects on the first call. False when the bus cannot be reached, or
    // its daemon does not answer within a second (then not asked again);
    // *errorString then says why.
    bool open(QString* errorString);
    QDBusConnection connection() const;

private:
    QString m_busAddress;
    const char* m_user;
    QString m_connectionName;  // our own connection, when busAddress is given
    bool m_connectedOnce = false;
    QString m_silence;  // why the daemon is taken as not answering
};
