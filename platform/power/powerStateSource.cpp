// logind's sleep and resume signal turned into two Qt signals (see the header).

#include "powerStateSource.h"

#include "logindBus.h"

#include <QDBusConnection>
#include <QDBusError>

namespace {

// start() subscribes to this broadcast only when all four names match what logind sends.
const char kService[] = "org.freedesktop.login1";
const char kPath[] = "/org/freedesktop/login1";
const char kInterface[] = "org.freedesktop.login1.Manager";
const char kSignal[] = "PrepareForSleep";

} // namespace

PowerStateSource::PowerStateSource(QObject* parent, const QString& busAddress)
    : QObject(parent)
    , m_bus(std::make_unique<LogindBus>(busAddress, "power"))
{
}

PowerStateSource::~PowerStateSource() = default;

bool PowerStateSource::start()
{
    // A second call after success returns true without touching the bus again.
    if (m_started)
        return true;
    if (!m_bus->open(&m_errorString))
        return false;
    QDBusConnection bus = m_bus->connection();
    // The slot's signature must fit the signal's one boolean argument; otherwise connect returns
    // false.
    m_started = bus.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                            QLatin1String(kSignal), this, SLOT(onPrepareForSleep(bool)));
    // connect can fail without a bus error, so a fixed text keeps errorString() from being empty.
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
