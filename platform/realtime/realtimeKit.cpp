// RealtimeKit over QtDBus (see the header).

#include "realtimeKit.h"

#include "busProbe.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QVariant>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace realtimeKit {

namespace {

const char kService[] = "org.freedesktop.RealtimeKit1";
const char kPath[] = "/org/freedesktop/RealtimeKit1";
const char kInterface[] = "org.freedesktop.RealtimeKit1";
const char kProperties[] = "org.freedesktop.DBus.Properties";
// Where the system bus listens unless DBUS_SYSTEM_BUS_ADDRESS says otherwise.
const char kSystemBusSocket[] = "/run/dbus/system_bus_socket";
// A bus that does not answer must not hold the caller for long.
constexpr int kCallTimeoutMs = 2000;

std::atomic<int> g_connections{0};

// A property of RealtimeKit's object; false when it cannot be read.
bool readProperty(const QDBusConnection& bus, const char* name, qlonglong* value, QString* error)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kProperties), QStringLiteral("Get"));
    call << QLatin1String(kInterface) << QLatin1String(name);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *error = reply.errorMessage().isEmpty() ? QStringLiteral("no %1").arg(QLatin1String(name))
                                                : reply.errorMessage();
        return false;
    }
    bool ok = false;
    *value = reply.arguments().first().value<QDBusVariant>().variant().toLongLong(&ok);
    if (!ok)
        *error = QStringLiteral("%1 is not a number").arg(QLatin1String(name));
    return ok;
}

// RealtimeKit refuses a process whose real-time CPU time is not limited to at
// most its own maximum; a limit already lower is kept.
bool limitRealtimeCpuTime(qlonglong maxMicroseconds, QString* error)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0) {
        *error = QStringLiteral("RLIMIT_RTTIME cannot be read");
        return false;
    }
    const rlim_t most = rlim_t(std::max<qlonglong>(maxMicroseconds, 0));
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= most && limit.rlim_cur <= most)
        return true;
    limit.rlim_cur = std::min(limit.rlim_cur, most);
    limit.rlim_max = std::min(limit.rlim_max, most);
    if (setrlimit(RLIMIT_RTTIME, &limit) != 0) {
        *error = QStringLiteral("RLIMIT_RTTIME cannot be set");
        return false;
    }
    return true;
}

Result ask(const QDBusConnection& bus, qint64 threadId, int wantedPriority)
{
    Result result;
    if (!bus.isConnected()) {
        result.detail = bus.lastError().isValid() ? bus.lastError().message() : QStringLiteral("no system bus");
        return result;
    }
    qlonglong maxPriority = 0;
    qlonglong maxRealtimeUs = 0;
    if (!readProperty(bus, "MaxRealtimePriority", &maxPriority, &result.detail)
        || !readProperty(bus, "RTTimeUSecMax", &maxRealtimeUs, &result.detail))
        return result;
    const int priority = int(std::min<qlonglong>(wantedPriority, maxPriority));
    if (priority < 1) {
        result.detail = QStringLiteral("RealtimeKit allows no real-time priority");
        return result;
    }
    if (!limitRealtimeCpuTime(maxRealtimeUs, &result.detail))
        return result;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QStringLiteral("MakeThreadRealtime"));
    call << QVariant::fromValue(quint64(threadId)) << QVariant::fromValue(quint32(priority));
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        result.detail = reply.errorMessage();
        return result;
    }
    result.granted = true;
    result.priority = priority;
    return result;
}

} // namespace

qint64 currentThreadId()
{
    return qint64(syscall(SYS_gettid));
}

Result makeThreadRealtime(qint64 threadId, int wantedPriority, const QString& busAddress)
{
    if (busAddress.isEmpty()) {
        // Without the system bus's socket (containers, test machines) there
        // is nobody to ask: QtDBus would start a connection thread only to
        // find that out.
        if (qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS") && !QFileInfo::exists(QLatin1String(kSystemBusSocket))) {
            Result result;
            result.detail = QStringLiteral("no system bus (%1 is missing)").arg(QLatin1String(kSystemBusSocket));
            return result;
        }
    }
    // A daemon that does not answer would hold QtDBus's one bus thread, and
    // with it every bus call of the program, for good. The system bus's
    // answer is the one the start had.
    QString silence;
    if (!(busAddress.isEmpty() ? busProbe::systemBusAnswers(kCallTimeoutMs, &silence)
                               : busProbe::answers(busAddress, kCallTimeoutMs, &silence))) {
        Result result;
        result.detail = silence;
        return result;
    }
    if (busAddress.isEmpty())
        return ask(QDBusConnection::systemBus(), threadId, wantedPriority);
    const QString name = QStringLiteral("quorix-realtime-%1").arg(++g_connections);
    Result result = ask(QDBusConnection::connectToBus(busAddress, name), threadId, wantedPriority);
    QDBusConnection::disconnectFromBus(name);
    return result;
}

} // namespace realtimeKit
