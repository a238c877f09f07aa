#include "fakeLogind.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace {

// Numbers the instances, so each connection has a name of its own: the second instance made
// connects as "fake-logind-2".
int g_connections = 0;
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");

} // namespace

FakeLogind::FakeLogind()
    : m_connectionName(QStringLiteral("fake-logind-%1").arg(++g_connections))
    , m_bus(QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), m_connectionName))
{
}

FakeLogind::~FakeLogind()
{
    if (m_served) {
        m_bus.unregisterObject(sessionPath());
        m_bus.unregisterObject(kManagerPath);
        m_bus.unregisterService(kService);
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool FakeLogind::serve()
{
    m_served = m_bus.isConnected() && m_bus.registerService(kService)
        && m_bus.registerObject(kManagerPath, this, QDBusConnection::ExportAllSlots)
        && m_bus.registerObject(sessionPath(), &m_session, QDBusConnection::ExportAllProperties);
    return m_served;
}

bool FakeLogind::setActive(bool active)
{
    m_session.m_active = active;
    QDBusMessage signal = QDBusMessage::createSignal(sessionPath(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The standard PropertiesChanged arguments: the interface, the changed properties with their
    // new values, and an empty list of invalidated ones.
    signal << QStringLiteral("org.freedesktop.login1.Session") << QVariantMap{{QStringLiteral("Active"), active}}
           << QStringList();
    return m_bus.send(signal);
}

bool FakeLogind::setSessionReadable(bool readable)
{
    if (!readable) {
        m_bus.unregisterObject(sessionPath());
        return true;
    }
    return m_bus.registerObject(sessionPath(), &m_session, QDBusConnection::ExportAllProperties);
}

// Each lookup is counted, a refused one included.
QDBusObjectPath FakeLogind::GetSessionByPID(uint pid)
{
    Q_UNUSED(pid)
    ++sessionLookups;
    // An error reply sent through QDBusContext is what the caller gets; the path returned below
    // then goes nowhere.
    if (!knowsProcess)
        sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                       QStringLiteral("PID does not belong to any known session"));
    return QDBusObjectPath(sessionPath());
}
