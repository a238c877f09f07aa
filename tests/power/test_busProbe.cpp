// Whether a bus daemon answers, asked with a bound: against daemons of the
// test's own that stop at each step of a new connection, and against a real
// one (the test runs under dbus-run-session). Which socket stands for the
// user's own session bus.

#include "busProbe.h"
#include "stalledBus.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <ostream>
#include <string>

namespace {

constexpr int kBoundMs = 300;

struct ProbeCase {
    const char* name;
    StalledBus::Stops stops;
    bool answers;
    const char* said;  // in the reason given for a silent daemon
};

void PrintTo(const ProbeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProbeOfAStalledBus : public ::testing::TestWithParam<ProbeCase>
{
};

TEST_P(ProbeOfAStalledBus, AnswersOnlyWhenTheDaemonGetsAsFarAsItsFirstRealAnswer)
{
    const ProbeCase& c = GetParam();
    StalledBus bus(c.stops);
    ASSERT_TRUE(bus.isListening());
    QString why;
    QElapsedTimer held;
    held.start();
    EXPECT_EQ(busProbe::answers(bus.address(), kBoundMs, &why), c.answers) << why.toStdString();
    // The bound holds for the whole probe, not per step.
    EXPECT_LT(held.elapsed(), kBoundMs * 3);
    if (!c.answers) {
        EXPECT_TRUE(why.contains(QLatin1String(c.said))) << why.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ProbeOfAStalledBus,
    ::testing::Values(ProbeCase{"Silent", StalledBus::Stops::AtOnce, false, "the login"},
                      ProbeCase{"AfterTheLoginsFirstLine", StalledBus::Stops::AfterFirstLine, false, "Hello"},
                      ProbeCase{"AfterTheWholeLogin", StalledBus::Stops::BeforeHello, false, "Hello"},
                      ProbeCase{"RefusingTheLogin", StalledBus::Stops::Refuses, true, ""}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST(BusProbe, ARealDaemonAnswers)
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_FALSE(address.isEmpty()) << "run under dbus-run-session";
    QString why;
    EXPECT_TRUE(busProbe::answers(address, 5000, &why)) << why.toStdString();
}

// The start's look at both buses. Its answers are kept for the run, so this
// is the one test of the process that asks them.
TEST(BusProbe, TheStartAsksBothBusesSideBySideAndKeepsTheirAnswers)
{
    StalledBus system(StalledBus::Stops::BeforeHello);
    StalledBus session(StalledBus::Stops::AtOnce);
    ASSERT_TRUE(system.isListening() && session.isListening());
    const QByteArray systemBefore = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    const QByteArray sessionBefore = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", system.address().toUtf8());
    qputenv("DBUS_SESSION_BUS_ADDRESS", session.address().toUtf8());
    EXPECT_TRUE(busProbe::askBothBusesAtStart(kBoundMs)) << "no quit signal came";
    EXPECT_TRUE(system.askedWhileAsking(session)) << "one bus was asked only after the other had been given up";
    QString systemWhy, sessionWhy;
    EXPECT_FALSE(busProbe::systemBusAnswers(kBoundMs, &systemWhy));
    EXPECT_FALSE(busProbe::sessionBusAnswers(kBoundMs, &sessionWhy));
    EXPECT_TRUE(systemWhy.contains(QLatin1String("Hello"))) << systemWhy.toStdString();
    EXPECT_TRUE(sessionWhy.contains(QLatin1String("the login"))) << sessionWhy.toStdString();
    // Asked again, the kept answers come without a new connection.
    EXPECT_EQ(system.connections(), 1);
    EXPECT_EQ(session.connections(), 1);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemBefore);
    qputenv("DBUS_SESSION_BUS_ADDRESS", sessionBefore);
}

// libdbus takes $XDG_RUNTIME_DIR/bus only when it is a socket the user owns;
// anything else there is not a bus to wait for.
class UserBus : public ::testing::Test
{
protected:
    void SetUp() override { qunsetenv("DBUS_SESSION_BUS_ADDRESS"); }
    void TearDown() override
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_session);
        qputenv("XDG_RUNTIME_DIR", m_runtime);
    }
    static std::string addressFoundIn(const QString& runtimeFolder)
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
        return busProbe::sessionBusAddress().toStdString();
    }

private:
    const QByteArray m_session = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray m_runtime = qgetenv("XDG_RUNTIME_DIR");
};

TEST_F(UserBus, IsTakenWhenItIsTheUsersOwnSocket)
{
    StalledBus socketThere(StalledBus::Stops::AtOnce);
    ASSERT_TRUE(socketThere.isListening());
    EXPECT_EQ(addressFoundIn(QFileInfo(socketThere.socketPath()).path()), socketThere.address().toStdString());
}

TEST_F(UserBus, IsNotTakenWhenItIsAPlainFile)
{
    QTemporaryDir fileThere;
    ASSERT_TRUE(fileThere.isValid());
    QFile notASocket(fileThere.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(notASocket.open(QIODevice::WriteOnly));
    notASocket.close();
    EXPECT_EQ(addressFoundIn(fileThere.path()), "");
}

TEST_F(UserBus, IsNotTakenWhenAnotherUserOwnsTheSocket)
{
    StalledBus socketThere(StalledBus::Stops::AtOnce);
    ASSERT_TRUE(socketThere.isListening());
    const uid_t someoneElse = ::getuid() == 65534 ? 65533 : 65534;
    if (::lchown(QFile::encodeName(socketThere.socketPath()).constData(), someoneElse, gid_t(-1)) != 0)
        GTEST_SKIP() << "only a user who may give a file away (root) can make another user's socket";
    EXPECT_EQ(addressFoundIn(QFileInfo(socketThere.socketPath()).path()), "");
}

} // namespace
