// Asking RealtimeKit for a real-time priority, against a RealtimeKit of the
// test's own on a private session bus (the test runs under dbus-run-session):
// the priority asked for is capped at its maximum, the process's real-time
// CPU time is limited first as it requires, a refusal and a missing
// RealtimeKit grant nothing and say why.

#include "realtimeKit.h"
#include "testSupport.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <ostream>
#include <string>
#include <memory>

namespace {

using quorixtest::waitUntil;

const QString kService = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString kPath = QStringLiteral("/org/freedesktop/RealtimeKit1");

QString sessionBusAddress()
{
    return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace

// RealtimeKit as the test wants it: its limits, and whether it refuses.
class FakeRealtimeKit : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.RealtimeKit1")
    Q_PROPERTY(int MaxRealtimePriority READ maxRealtimePriority)
    Q_PROPERTY(qlonglong RTTimeUSecMax READ rtTimeUSecMax)

public:
    int maxRealtimePriority() const { return maxPriority; }
    qlonglong rtTimeUSecMax() const { return rtTimeMax; }

    int maxPriority = 20;
    qlonglong rtTimeMax = 200000;
    bool refuse = false;
    std::atomic<int> calls{0};
    std::atomic<quint64> thread{0};
    std::atomic<quint32> priority{0};
    // The process's real-time CPU limit when the call came.
    std::atomic<rlim_t> limitAtCall{RLIM_INFINITY};

public slots:
    void MakeThreadRealtime(quint64 threadId, quint32 wanted)
    {
        ++calls;
        rlimit limit{};
        getrlimit(RLIMIT_RTTIME, &limit);
        limitAtCall = limit.rlim_max;
        if (refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Operation not permitted"));
            return;
        }
        thread = threadId;
        priority = wanted;
    }
};

namespace {

struct RealtimeCase {
    std::string name;
    int maxPriority;
    bool refuse;
    int wanted;
    bool granted;
    int priority;   // asked of RealtimeKit and granted; 0: not asked
};
void PrintTo(const RealtimeCase& c, std::ostream* os) { *os << c.name; }

class RealtimeKitTest : public ::testing::TestWithParam<RealtimeCase>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(sessionBusAddress().isEmpty()) << "runs under dbus-run-session";
        ASSERT_TRUE(m_bus.isConnected());
    }
    void TearDown() override
    {
        m_bus.unregisterObject(kPath);
        m_bus.unregisterService(kService);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-rtkit"));
    }
    bool serve()
    {
        return m_bus.registerService(kService)
            && m_bus.registerObject(kPath, &fake, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
    }
    // The call blocks, so it runs on a thread of its own while this one
    // serves the fake.
    realtimeKit::Result ask(qint64 threadId, int wanted)
    {
        realtimeKit::Result result;
        std::atomic<bool> done{false};
        std::unique_ptr<QThread> caller(QThread::create([&] {
            result = realtimeKit::makeThreadRealtime(threadId, wanted, sessionBusAddress());
            done = true;
        }));
        caller->start();
        const bool finished = waitUntil([&] { return done.load(); }, 10000);
        caller->wait();
        EXPECT_TRUE(finished);
        return result;
    }

    FakeRealtimeKit fake;
    QDBusConnection m_bus = QDBusConnection::connectToBus(sessionBusAddress(), QStringLiteral("fake-rtkit"));
};

TEST_P(RealtimeKitTest, AsksWithinItsLimits)
{
    const RealtimeCase& c = GetParam();
    fake.maxPriority = c.maxPriority;
    fake.refuse = c.refuse;
    ASSERT_TRUE(serve());

    const qint64 self = realtimeKit::currentThreadId();
    const realtimeKit::Result result = ask(self, c.wanted);
    EXPECT_EQ(c.granted, result.granted) << qPrintable(result.detail);
    EXPECT_EQ(c.granted ? c.priority : 0, result.priority);
    EXPECT_EQ(c.granted, result.detail.isEmpty()) << qPrintable(result.detail);
    EXPECT_EQ(c.priority > 0 ? 1 : 0, fake.calls.load());
    if (c.priority > 0) {
        EXPECT_LE(fake.limitAtCall.load(), rlim_t(fake.rtTimeMax));
    }
    if (c.granted) {
        EXPECT_EQ(quint64(self), fake.thread.load());
        EXPECT_EQ(quint32(c.priority), fake.priority.load());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Realtime, RealtimeKitTest,
    ::testing::Values(RealtimeCase{"CappedAtItsMaximum", 20, false, 50, true, 20},
                      RealtimeCase{"BelowItsMaximum", 20, false, 5, true, 5},
                      RealtimeCase{"Refused", 20, true, 5, false, 5},
                      RealtimeCase{"NoPriorityAllowed", 0, false, 5, false, 0}),
    [](const ::testing::TestParamInfo<RealtimeCase>& info) { return info.param.name; });

TEST(RealtimeKit, WithoutRealtimeKitNothingIsGrantedAndItSaysWhy)
{
    ASSERT_FALSE(sessionBusAddress().isEmpty()) << "runs under dbus-run-session";
    const realtimeKit::Result onBus = realtimeKit::makeThreadRealtime(realtimeKit::currentThreadId(), 5,
                                                                      sessionBusAddress());
    EXPECT_FALSE(onBus.granted);
    EXPECT_FALSE(onBus.detail.isEmpty());

    const realtimeKit::Result noBus = realtimeKit::makeThreadRealtime(
        realtimeKit::currentThreadId(), 5, QStringLiteral("unix:path=/nonexistent/quorix-test/bus"));
    EXPECT_FALSE(noBus.granted);
    EXPECT_FALSE(noBus.detail.isEmpty());
}

} // namespace

#include "test_realtime.moc"
