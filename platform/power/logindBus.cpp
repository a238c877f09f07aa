// The bus on which logind is asked (see the header).

#include "logindBus.h"

#include "appPlatformQuitSignals.h"
#include "busProbe.h"

#include <QDBusError>

#include <atomic>

namespace {

// Connection names are per process; each owner with a bus of its own gets one.
std::atomic<int> g_connections{0};
// How long a bus of a test's own is waited for; the system bus was asked at
// the start, side by side with the session bus (busProbe::askBothBusesAtStart).
constexpr int kAnswerMs = 1000;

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
    if (!m_silence.isEmpty()) {
        *errorString = m_silence;
        return false;
    }
    // QtDBus would wait for a daemon that does not answer for good, and every
    // bus call of the process with it. Asked once, before the first connection;
    // the system bus once per run, for every source.
    if (!m_connectedOnce) {
        QString why;
        const bool answers = m_busAddress.isEmpty() ? busProbe::systemBusAnswers(kAnswerMs, &why)
                                                    : busProbe::answers(m_busAddress, kAnswerMs, &why);
        if (!answers) {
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
