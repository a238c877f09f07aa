// logind's sleep and resume signal turned into two Qt signals (see the header).

#include "powerStateSource.h"

#include <QDBusConnection>
#include <QDBusError>

#include <atomic>

namespace {

const char kService[] = "org.freedesktop.login1";
const char kPath[] = "/org/freedesktop/login1";
const char kInterface[] = "org.freedesktop.login1.Manager";
const char kSignal[] = "PrepareForSleep";

// Connection names are per process; each source with a bus of its own gets one.
std::atomic<int> g_connections{0};

} // namespace

PowerStateSource::PowerStateSource(QObject* parent, const QString& busAddress)
    : QObject(parent)
    , m_busAddress(busAddress)
{
}

PowerStateSource::~PowerStateSource()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

bool PowerStateSource::start()
{
    if (m_started)
        return true;
    if (!m_busAddress.isEmpty() && m_connectionName.isEmpty())
        m_connectionName = QStringLiteral("quorix-power-%1").arg(++g_connections);
    QDBusConnection bus = m_busAddress.isEmpty() ? QDBusConnection::systemBus()
                                                 : QDBusConnection::connectToBus(m_busAddress, m_connectionName);
    if (!bus.isConnected()) {
        const QDBusError error = bus.lastError();
        m_errorString = error.isValid() ? error.message() : QStringLiteral("no system bus");
        return false;
    }
    m_started = bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                            QLatin1String(kSignal), this, SLOT(onPrepareForSleep(bool)));
    if (!m_started)
        m_errorString = bus.lastError().isValid() ? bus.lastError().message()
                                                  : QStringLiteral("signal not subscribed");
    return m_started;
}

void PowerStateSource::onPrepareForSleep(bool start)
{
    if (start)
        emit aboutToSleep();
    else
        emit resumed();
}
