// The bus on which logind is asked (see the header).

#include "logindBus.h"

#include "appPlatformQuitSignals.h"
#include "busProbe.h"

#include <QDBusError>

#include <atomic>

namespace {

// Connection names are per process; each owner with a bus of its own gets one.
std::atomic<int> g_connections{0};
// How long the start waits for the bus daemon's first answer; it waits on the
// GUI thread.
constexpr int kAnswerMs = 1000;
// The system bus's daemon did not answer: the other source does not wait for
// it again.
std::atomic<bool> g_systemBusSilent{false};
QString g_systemBusSilence;  // written before g_systemBusSilent is set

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
    if (!m_silence.isEmpty() || (m_busAddress.isEmpty() && g_systemBusSilent)) {
        *errorString = m_busAddress.isEmpty() ? g_systemBusSilence : m_silence;
        return false;
    }
    // QtDBus would wait for a daemon that does not answer for good, and every
    // bus call of the process with it. Asked once, before the first connection.
    if (!m_connectedOnce) {
        const QString address = m_busAddress.isEmpty() ? busProbe::systemBusAddress() : m_busAddress;
        QString why;
        if (!busProbe::answers(address, kAnswerMs, &why)) {
            if (m_busAddress.isEmpty()) {
                g_systemBusSilence = why;
                g_systemBusSilent = true;
            }
            m_silence = why;
            *errorString = why;
            return false;
        }
    }
    // The first connection starts Qt's bus thread.
    const appPlatform::AsyncSignalsBlocked forThreadsStartedHere;
    if (!m_busAddress.isEmpty() && m_connectionName.isEmpty()) {
        m_connectionName = QStringLiteral("quorix-%1-%2").arg(QLatin1String(m_user)).arg(++g_connections);
        QDBusConnection::connectToBus(m_busAddress, m_connectionName);
    }
    const QDBusConnection bus = connection();
    if (bus.isConnected()) {
        m_connectedOnce = true;
        return true;
    }
    const QDBusError error = bus.lastError();
    *errorString = error.isValid() ? error.message() : QStringLiteral("no system bus");
    return false;
}

QDBusConnection LogindBus::connection() const
{
    return m_connectionName.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(m_connectionName);
}
