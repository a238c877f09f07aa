// The desktop's tray host asked with a bound (see the header).

#include "trayHost.h"

#include "appPlatformQuitSignals.h"
#include "busProbe.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QList>

#include <memory>

namespace trayHost {

namespace {

// The StatusNotifier watcher Qt asks; the property is what Qt reads from it.
const char kService[] = "org.kde.StatusNotifierWatcher";
const char kPath[] = "/StatusNotifierWatcher";
const char kProperty[] = "IsStatusNotifierHostRegistered";

// Qt's own questions to the host, each of which it waits for: the
// introspection of its interface, then the property. Answered by the host
// itself, as Qt's are: a ping, which some libraries answer from another
// thread, would say nothing about them.
QList<QDBusMessage> questions()
{
    QDBusMessage introspect = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                             QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                             QStringLiteral("Introspect"));
    QDBusMessage property = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                           QStringLiteral("org.freedesktop.DBus.Properties"),
                                                           QStringLiteral("Get"));
    property << QLatin1String(kService) << QLatin1String(kProperty);
    QList<QDBusMessage> calls{introspect, property};
    // A host nobody runs is not started for a look: Qt does not start it either.
    for (QDBusMessage& call : calls)
        call.setAutoStartService(false);
    return calls;
}

// Set when the session bus's daemon itself did not answer at the first look:
// QtDBus would wait for it for good, so the bus is not touched again.
bool g_busSilent = false;
// Set when there was no session bus for Qt to wait for at the first look.
bool g_busAbsent = false;

Answer answerOf(const QDBusError& error)
{
    // Any reply, an error too, comes from a host that answers or from the bus
    // saying nobody holds the name.
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout ? Answer::Silent
                                                                                     : Answer::Answers;
}

// The questions asked side by side, each within timeoutMs; done once with
// Silent when any of them is not answered, else with Answers.
void askAll(const QDBusConnection& bus, QObject* context, int timeoutMs, std::function<void(Answer)> done)
{
    const QList<QDBusMessage> calls = questions();
    auto left = std::make_shared<int>(calls.size());
    auto answer = std::make_shared<Answer>(Answer::Answers);
    auto finish = std::make_shared<std::function<void(Answer)>>(std::move(done));
    for (const QDBusMessage& call : calls) {
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), context);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                         [left, answer, finish](QDBusPendingCallWatcher* finished) {
                             finished->deleteLater();
                             if (answerOf(finished->error()) == Answer::Silent)
                                 *answer = Answer::Silent;
                             if (--*left == 0)
                                 (*finish)(*answer);
                         });
    }
}

} // namespace

Answer ask(int timeoutMs)
{
    // Without a session bus to find there is nothing to wait for, and no bus
    // is started for a look (libdbus would launch one on an X display).
    if (busProbe::sessionBusAddress().isEmpty()) {
        g_busAbsent = true;
        return Answer::Answers;
    }
    if (!busProbe::sessionBusAnswers(timeoutMs, nullptr)) {
        // Kept from Qt, the bus makes Qt's own look fail at once (it then
        // looks for an X tray); otherwise that look would wait for it.
        if (busProbe::qtKeptOffSessionBus()) {
            g_busAbsent = true;
            return Answer::Answers;
        }
        g_busSilent = true;
        return Answer::Silent;
    }
    // The first bus use starts Qt's bus thread.
    const appPlatform::AsyncSignalsBlocked forThreadsStartedHere;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Answer::Answers;
    // Side by side, so the look waits for the bound once, not per question.
    QList<QDBusPendingCall> pending;
    for (const QDBusMessage& call : questions())
        pending.append(bus.asyncCall(call, timeoutMs));
    Answer answer = Answer::Answers;
    for (QDBusPendingCall& call : pending) {
        call.waitForFinished();
        if (answerOf(call.error()) == Answer::Silent)
            answer = Answer::Silent;
    }
    return answer;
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
    askAll(bus, context, timeoutMs, std::move(done));
}

} // namespace trayHost
