// logind's view of whether our session is in front (see the header).

#include "sessionActivitySource.h"

#include "logindBus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <unistd.h>


namespace {

const char kService[] = "org.freedesktop.login1";
const char kManagerPath[] = "/org/freedesktop/login1";
const char kManager[] = "org.freedesktop.login1.Manager";
const char kSession[] = "org.freedesktop.login1.Session";
const char kProperties[] = "org.freedesktop.DBus.Properties";
// This is the property name that Get asks for and that onPropertiesChanged looks up; both paths
// end in setActive.
const char kActive[] = "Active";
// A failed read of "Active" is tried again after these, doubling.
constexpr int kFirstRetryMs = 100;
// Failed reads wait 100, 200, 400, 800, 1600 and 3200 ms. After that the doubling would give 6400,
// so every later wait is 5000.
constexpr int kLongestRetryMs = 5000;

} // namespace

SessionActivitySource::SessionActivitySource(QObject* parent, const QString& busAddress)
    : QObject(parent)
    , m_bus(std::make_unique<LogindBus>(busAddress, "session"))
{
    // With a single shot, each failed run has at most one read pending; its timeout calls
    // readActive again.
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &SessionActivitySource::readActive);
}

SessionActivitySource::~SessionActivitySource() = default;

bool SessionActivitySource::start()
{
    if (m_started)
        return true;
    if (!m_bus->open(&m_errorString))
        return false;
    // The result of the lookup is not known yet. A failure there comes later through unavailable,
    // not through start's return value.
    m_started = true;
    askSession(true);
    return true;
}

void SessionActivitySource::askSession(bool byProcess)
{
    QDBusMessage call;
    if (byProcess) {
        call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kManagerPath),
                                              QLatin1String(kManager), QStringLiteral("GetSessionByPID"));
        // The process id goes as an unsigned 32-bit argument, which is the type GetSessionByPID
        // takes.
        call << quint32(getpid());
    } else {
        call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kManagerPath),
                                              QLatin1String(kManager), QStringLiteral("GetSession"));
        call << qEnvironmentVariable("XDG_SESSION_ID");
    }
    // The watcher is parented to this, so it goes with the source if no reply ever comes;
    // otherwise the lambda's deleteLater frees it.
    auto* watcher = new QDBusPendingCallWatcher(m_bus->connection().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, byProcess](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (!reply.isError()) {
            follow(reply.value().path());
            return;
        }
        // A program started outside the session (a user service) finds it
        // through the session's id.
        if (byProcess && !qEnvironmentVariableIsEmpty("XDG_SESSION_ID")) {
            // The second call passes false, so the fallback runs once. A failed GetSession ends in
            // unavailable.
            askSession(false);
            return;
        }
        emit unavailable(reply.error().message());
    });
}

void SessionActivitySource::follow(const QString& sessionPath)
{
    // The path is kept for readActive, which the retry timer and invalidations call again later.
    m_sessionPath = sessionPath;
    // Subscribed before the first read, so no change falls between the two.
    const bool subscribed = m_bus->connection().connect(
        QLatin1String(kService), sessionPath, QLatin1String(kProperties), QStringLiteral("PropertiesChanged"),
        {QLatin1String(kSession)}, QString(), this,
        SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    // On failure no read is made, so isActive() stays true and no activeChanged is ever sent.
    if (!subscribed) {
        emit unavailable(m_bus->connection().lastError().message());
        return;
    }
    readActive();
}

void SessionActivitySource::readActive()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), m_sessionPath,
                                                       QLatin1String(kProperties), QStringLiteral("Get"));
    // Get takes the interface name first, then the property name.
    call << QLatin1String(kSession) << QLatin1String(kActive);
    auto* watcher = new QDBusPendingCallWatcher(m_bus->connection().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError()) {
            // Success resets the wait, so the next run of failures starts again at 100 ms and
            // sends stateUnreadable once more.
            m_retryMs = 0;
            setActive(reply.value().variant().toBool());
            return;
        }
        // Taken as it was, an unread state would leave the keyboards open to
        // another user's session for good.
        if (m_retryMs == 0)
            emit stateUnreadable(reply.error().message());
        // One read again at a time, however many failed meanwhile.
        if (m_retry.isActive())
            return;
        // Only the first failure of a run (m_retryMs still 0) gets 100 ms; each later one doubles
        // the last wait up to the cap.
        m_retryMs = m_retryMs == 0 ? kFirstRetryMs : qMin(2 * m_retryMs, kLongestRetryMs);
        m_retry.start(m_retryMs);
    });
}

void SessionActivitySource::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                const QStringList& invalidated)
{
    // Only changes to the Session interface matter here; the subscription's argument match asks
    // for the same.
    if (interface != QLatin1String(kSession))
        return;
    const auto active = changed.constFind(QLatin1String(kActive));
    // A new value is used directly. When the property is only invalidated, with no value, a fresh
    // read is fetched.
    if (active != changed.constEnd())
        setActive(active->toBool());
    else if (invalidated.contains(QLatin1String(kActive)))
        readActive();
}

void SessionActivitySource::setActive(bool active)
{
    // Repeated values are dropped. Since m_active starts true, a first read of true sends nothing,
    // and only real changes reach listeners.
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged(active);
}
