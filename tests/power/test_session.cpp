// Whether the user's session is in front, against a logind of the test's own
// on a private bus (the test runs under dbus-run-session): the session of
// this process is looked up, each change of its "Active" is reported once,
// and without a session or a bus nothing is reported and nothing breaks.

#include "fakeLogind.h"
#include "sessionActivitySource.h"
#include "testSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using quorixtest::waitUntil;

QString sessionBusAddress()
{
    return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
}

QList<bool> reported(const QSignalSpy& spy)
{
    QList<bool> values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.first().toBool();
    return values;
}

class SessionActivityTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(sessionBusAddress().isEmpty()) << "runs under dbus-run-session"; }

    FakeLogind logind;
};

} // namespace

TEST_F(SessionActivityTest, EachChangeOfActiveIsReportedOnce)
{
    ASSERT_TRUE(logind.serve());
    SessionActivitySource source(nullptr, sessionBusAddress());
    QSignalSpy changes(&source, &SessionActivitySource::activeChanged);
    QSignalSpy unavailable(&source, &SessionActivitySource::unavailable);
    ASSERT_TRUE(source.start()) << source.errorString().toStdString();
    ASSERT_TRUE(waitUntil([&] { return logind.activeReads() == 1; }));
    EXPECT_EQ(1, logind.sessionLookups);

    // Another user takes the seat, then gives it back; a repeat says nothing new.
    for (bool active : {false, false, true, true, false})
        ASSERT_TRUE(logind.setActive(active));
    ASSERT_TRUE(waitUntil([&] { return changes.count() == 3; }));
    EXPECT_FALSE(source.isActive());
    // The bus keeps the order of one sender's signals: once a last change
    // has arrived, a repeat reported in error would stand before it.
    ASSERT_TRUE(logind.setActive(true));
    ASSERT_TRUE(waitUntil([&] { return changes.count() >= 4; }));
    EXPECT_EQ((QList<bool>{false, true, false, true}), reported(changes));
    EXPECT_EQ(0, unavailable.count());
}

TEST_F(SessionActivityTest, ASessionInactiveAtStartIsReported)
{
    ASSERT_TRUE(logind.serve());
    ASSERT_TRUE(logind.setActive(false));
    SessionActivitySource source(nullptr, sessionBusAddress());
    QSignalSpy changes(&source, &SessionActivitySource::activeChanged);
    ASSERT_TRUE(source.start());
    ASSERT_TRUE(waitUntil([&] { return changes.count() == 1; }));
    EXPECT_EQ(QList<bool>{false}, reported(changes));
}

// A read of "Active" that fails is no answer: it is read again until one
// comes, and the failure is told once, however many reads fail.
TEST_F(SessionActivityTest, AStateThatCannotBeReadIsReadAgain)
{
    ASSERT_TRUE(logind.serve());
    ASSERT_TRUE(logind.setActive(false));
    ASSERT_TRUE(logind.setSessionReadable(false));
    SessionActivitySource source(nullptr, sessionBusAddress());
    QSignalSpy changes(&source, &SessionActivitySource::activeChanged);
    QSignalSpy unreadable(&source, &SessionActivitySource::stateUnreadable);
    QSignalSpy unavailable(&source, &SessionActivitySource::unavailable);
    ASSERT_TRUE(source.start());
    ASSERT_TRUE(waitUntil([&] { return unreadable.count() == 1; }));
    EXPECT_EQ(0, logind.activeReads());

    ASSERT_TRUE(logind.setSessionReadable(true));
    ASSERT_TRUE(waitUntil([&] { return changes.count() == 1; }));
    EXPECT_EQ(QList<bool>{false}, reported(changes));
    EXPECT_FALSE(source.isActive());
    EXPECT_EQ(1, unreadable.count());
    EXPECT_EQ(0, unavailable.count());

    // Followed from then on, as any session.
    ASSERT_TRUE(logind.setActive(true));
    ASSERT_TRUE(waitUntil([&] { return changes.count() == 2; }));
    EXPECT_TRUE(source.isActive());
}

TEST_F(SessionActivityTest, WithoutASessionNothingIsReported)
{
    const struct {
        const char* name;
        bool serve;
    } cases[] = {
        {"process in no session", true},
        {"no logind on the bus", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qunsetenv("XDG_SESSION_ID");
        FakeLogind peer;
        peer.knowsProcess = false;
        if (c.serve) {
            ASSERT_TRUE(peer.serve());
        }
        SessionActivitySource source(nullptr, sessionBusAddress());
        QSignalSpy changes(&source, &SessionActivitySource::activeChanged);
        QSignalSpy unavailable(&source, &SessionActivitySource::unavailable);
        ASSERT_TRUE(source.start());
        ASSERT_TRUE(waitUntil([&] { return unavailable.count() == 1; }));
        peer.setActive(false);
        // Nothing is subscribed that could say when the change has been
        // ignored: a slow machine can only hide a fault here, never fail.
        QTest::qWait(50);
        EXPECT_EQ(0, changes.count());
        EXPECT_TRUE(source.isActive());
    }
}

TEST(SessionActivityWithoutBus, ABusThatIsNotThereReportsNothing)
{
    SessionActivitySource source(nullptr, QStringLiteral("unix:path=/nonexistent/quorix-test/bus"));
    QSignalSpy changes(&source, &SessionActivitySource::activeChanged);
    EXPECT_FALSE(source.start());
    EXPECT_FALSE(source.errorString().isEmpty());
    // Room for a change that must not come; a slow machine can only hide it.
    QTest::qWait(20);
    EXPECT_EQ(0, changes.count());
}
