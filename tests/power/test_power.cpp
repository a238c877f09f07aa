// The sleep and resume source against a logind of the test's own on a
// private session bus (the test runs under dbus-run-session): the signal of
// the name's owner is reported, the same signal from another sender is not,
// and without a bus nothing is reported and nothing breaks; a bus daemon that
// does not answer (stopped) does not hold the start.

#include "powerStateSource.h"
#include "testSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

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
    // Room for a second report that must not come: an impostor's signal
    // taken in error is reported first and logind's after it. Right or wrong,
    // a slow machine can only hide that fault here, never fail the test.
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
        // Room for a report that must not come; a slow machine can only hide
        // it, never fail the test.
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

namespace {

// A bus daemon of the test's own, stopped once it listens: a connection to it
// is accepted by the kernel and then never answered. Its socket lies in a
// folder of the test's own, not in /tmp: killed, the daemon cannot remove it.
class StoppedBusDaemon
{
public:
    StoppedBusDaemon()
    {
        if (!m_folder.isValid())
            return;
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=unix:dir=") + m_folder.path()});
        if (!m_daemon.waitForStarted(10000))
            return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        ::kill(pid_t(m_daemon.processId()), SIGSTOP);
        m_stopped = waitUntil([&] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(m_daemon.processId()));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray text = stat.readAll();
            return text.mid(text.lastIndexOf(')') + 2, 1) == "T";
        });
    }
    ~StoppedBusDaemon()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(10000);
    }
    bool ready() const { return m_stopped && !m_address.isEmpty(); }
    QString address() const { return m_address; }

private:
    QTemporaryDir m_folder{QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/bus-XXXXXX")};
    QProcess m_daemon;
    QString m_address;
    bool m_stopped = false;
};

// Ends the test program when a call it guards is held past the limit: the
// call would otherwise hold it for good.
class HoldLimit
{
public:
    explicit HoldLimit(const char* what)
        : m_thread([this, what] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, std::chrono::seconds(30), [this] { return m_ended; })) {
                std::fprintf(stderr, "%s: held for more than 30 s\n", what);
                std::_Exit(1);
            }
        })
    {
    }
    ~HoldLimit()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ended = false;
    std::thread m_thread;
};

} // namespace

TEST(PowerStateWithoutBus, ABusDaemonThatDoesNotAnswerHoldsTheStartOnlyBriefly)
{
    StoppedBusDaemon daemon;
    ASSERT_TRUE(daemon.ready());
    PowerStateSource source(nullptr, daemon.address());
    QSignalSpy sleeps(&source, &PowerStateSource::aboutToSleep);
    QElapsedTimer held;
    held.start();
    bool started = true;
    {
        HoldLimit limit("PowerStateSource::start on a stopped bus daemon");
        started = source.start();
    }
    const qint64 heldMs = held.elapsed();
    std::printf("start() on a stopped bus daemon returned after %lld ms\n", heldMs);
    EXPECT_FALSE(started);
    EXPECT_LT(heldMs, 10000);
    EXPECT_TRUE(source.errorString().contains(QLatin1String("does not answer"))) << source.errorString().toStdString();
    // Asked again, it fails again without a new wait for the same daemon.
    EXPECT_FALSE(source.start());
    EXPECT_EQ(sleeps.count(), 0);
}
