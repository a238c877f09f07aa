// The sleep and resume source against a logind of the test's own on a
// private session bus (the test runs under dbus-run-session): the signal of
// the name's owner is reported, the same signal from another sender is not,
// and without a bus nothing is reported and nothing breaks.

#include "powerStateSource.h"
#include "testSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using quorixtest::waitUntil;

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");

QString sessionBusAddress()
{
    return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
}

// A connection of its own to the private bus: a peer that may own a name and
// send signals.
class BusPeer
{
public:
    explicit BusPeer(const QString& name)
        : m_name(name)
        , m_bus(QDBusConnection::connectToBus(sessionBusAddress(), name))
    {
    }
    ~BusPeer()
    {
        if (m_owns)
            m_bus.unregisterService(kLogind);
        QDBusConnection::disconnectFromBus(m_name);
    }
    bool isConnected() const { return m_bus.isConnected(); }
    bool becomeLogind()
    {
        m_owns = m_bus.registerService(kLogind);
        return m_owns;
    }
    bool prepareForSleep(bool start)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("PrepareForSleep"));
        signal << start;
        return m_bus.send(signal);
    }
    // A round trip through the bus daemon: everything sent before has been
    // routed once it returns.
    void flush() { m_bus.interface()->serviceOwner(kLogind); }

private:
    QString m_name;
    QDBusConnection m_bus;
    bool m_owns = false;
};

class PowerStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(sessionBusAddress().isEmpty()) << "runs under dbus-run-session";
        logind = std::make_unique<BusPeer>(QStringLiteral("fake-logind"));
        ASSERT_TRUE(logind->isConnected());
        ASSERT_TRUE(logind->becomeLogind());
        source = std::make_unique<PowerStateSource>(nullptr, sessionBusAddress());
        sleeps = std::make_unique<QSignalSpy>(source.get(), &PowerStateSource::aboutToSleep);
        resumes = std::make_unique<QSignalSpy>(source.get(), &PowerStateSource::resumed);
        ASSERT_TRUE(source->start()) << source->errorString().toStdString();
    }

    std::unique_ptr<BusPeer> logind;
    std::unique_ptr<PowerStateSource> source;
    std::unique_ptr<QSignalSpy> sleeps;
    std::unique_ptr<QSignalSpy> resumes;
};

} // namespace

TEST_F(PowerStateTest, SleepAndResumeOfLogindComeInTheirOrder)
{
    ASSERT_TRUE(logind->prepareForSleep(true));
    ASSERT_TRUE(waitUntil([&] { return sleeps->count() == 1; }));
    EXPECT_EQ(resumes->count(), 0);

    ASSERT_TRUE(logind->prepareForSleep(false));
    ASSERT_TRUE(waitUntil([&] { return resumes->count() == 1; }));
    EXPECT_EQ(sleeps->count(), 1);

    // A second night.
    ASSERT_TRUE(logind->prepareForSleep(true));
    ASSERT_TRUE(logind->prepareForSleep(false));
    EXPECT_TRUE(waitUntil([&] { return sleeps->count() == 2 && resumes->count() == 2; }));
}

TEST_F(PowerStateTest, TheSameSignalFromAnotherPeerIsNotBelieved)
{
    BusPeer impostor(QStringLiteral("impostor"));
    ASSERT_TRUE(impostor.isConnected());
    ASSERT_TRUE(impostor.prepareForSleep(true));
    ASSERT_TRUE(impostor.prepareForSleep(false));
    impostor.flush();
    // logind's own signal, sent after the impostor's, arrives after them.
    ASSERT_TRUE(logind->prepareForSleep(true));
    ASSERT_TRUE(waitUntil([&] { return sleeps->count() == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(sleeps->count(), 1);
    EXPECT_EQ(resumes->count(), 0);
}

TEST(PowerStateWithoutBus, ABusThatIsNotThereReportsNothing)
{
    const struct {
        const char* name;
        QString address;
    } cases[] = {
        {"no such socket", QStringLiteral("unix:path=/nonexistent/quorix-test/bus")},
        {"not an address", QStringLiteral("nonsense")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PowerStateSource source(nullptr, c.address);
        QSignalSpy sleeps(&source, &PowerStateSource::aboutToSleep);
        QSignalSpy resumes(&source, &PowerStateSource::resumed);
        EXPECT_FALSE(source.start());
        EXPECT_FALSE(source.errorString().isEmpty());
        QTest::qWait(20);
        EXPECT_EQ(sleeps.count() + resumes.count(), 0);
    }
}

TEST(PowerStateWithoutBus, WithoutASystemBusTheDefaultSourceFailsQuietly)
{
    // The system bus of this process is made on first use, from this address.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quorix-test/system_bus_socket");
    PowerStateSource source;
    EXPECT_FALSE(source.start());
    EXPECT_FALSE(source.errorString().isEmpty());
}
