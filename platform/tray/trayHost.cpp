// The desktop's tray host asked with a bound (see the header).

#include "trayHost.h"

#include "appPlatformQuitSignals.h"
#include "busProbe.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

namespace trayHost {

namespace {

// The StatusNotifier watcher Qt asks; the property is what Qt reads from it.
const char kService[] = "org.kde.StatusNotifierWatcher";
const char kPath[] = "/StatusNotifierWatcher";
const char kProperty[] = "IsStatusNotifierHostRegistered";

// Answered by the host itself from its own event loop, as Qt's questions
// are: a ping, which some libraries answer from another thread, would say
// nothing about them.
QDBusMessage question()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << QLatin1String(kService) << QLatin1String(kProperty);
    // A host nobody runs is not started for a look: Qt does not start it either.
    call.setAutoStartService(false);
    return call;
}

// Set when the session bus's daemon itself did not answer at the first look:
// QtDBus would wait for it for good, so the bus is not touched again.
bool g_busSilent = false;
// Set when there was no session bus to find at the first look.
bool g_busAbsent = false;

Answer answerOf(const QDBusError& error)
{
    // Any reply, an error too, comes from a host that answers or from the bus
    // saying nobody holds the name.
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout ? Answer::Silent
                                                                                     : Answer::Answers;
}

} // namespace

Answer ask(int timeoutMs)
{
    const QString address = busProbe::sessionBusAddress();
    // Without a session bus to find there is nothing to wait for, and no bus
    // is started for a look (libdbus would launch one on an X display).
    if (address.isEmpty()) {
        g_busAbsent = true;
        return Answer::Answers;
    }
    QString why;
    if (!busProbe::answers(address, timeoutMs, &why)) {
        g_busSilent = true;
        return Answer::Silent;
    }
    // The first bus use starts Qt's bus thread.
    const appPlatform::AsyncSignalsBlocked forThreadsStartedHere;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Answer::Answers;
    QDBusPendingCall pending = bus.asyncCall(question(), timeoutMs);
    pending.waitForFinished();
    return answerOf(pending.error());
}

void askLater(QObject* context, int timeoutMs, std::function<void(Answer)> done)
{
    const auto answerNow = [context, &done](Answer answer) {
        QMetaObject::invokeMethod(context, [done, answer] { done(answer); }, Qt::QueuedConnection);
    };
    if (g_busSilent || g_busAbsent) {
        answerNow(g_busSilent ? Answer::Silent : Answer::Answers);
        return;
    }
    const appPlatform::AsyncSignalsBlocked forThreadsStartedHere;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answerNow(Answer::Answers);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(question(), timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         done(answerOf(finished->error()));
                     });
}

} // namespace trayHost
