// The bus on which logind is asked (see the header).

#include "logindBus.h"

#include "appPlatformQuitSignals.h"

#include <QDBusError>

#include <atomic>

namespace {

// Connection names are per process; each owner with a bus of its own gets one.
std::atomic<int> g_connections{0};

} // namespace

LogindBus::LogindBus(const QString& busAddress, const char* user)
    : m_busAddress(busAddress)
    , m_user(user)
{
}

LogindBus::~LogindBus()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

bool LogindBus::open(QString* errorString)
{
    // The first connection starts Qt's bus thread.
    const appPlatform::AsyncSignalsBlocked forThreadsStartedHere;
    if (!m_busAddress.isEmpty() && m_connectionName.isEmpty()) {
        m_connectionName = QStringLiteral("quorix-%1-%2").arg(QLatin1String(m_user)).arg(++g_connections);
        QDBusConnection::connectToBus(m_busAddress, m_connectionName);
    }
    const QDBusConnection bus = connection();
    if (bus.isConnected())
        return true;
    const QDBusError error = bus.lastError();
    *errorString = error.isValid() ? error.message() : QStringLiteral("no system bus");
    return false;
}

QDBusConnection LogindBus::connection() const
{
    return m_connectionName.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(m_connectionName);
}
