// The real program started while a bus daemon stops answering at some step of
// a new connection: the system bus, where logind is asked, and the session
// bus, where Qt's accessibility connects at the first widget under a real X
// server (offscreen it never does) and the tray host is looked for. The
// window is still shown, the bus library is never let near the daemon, the
// daily log says once what is not followed, and a quit signal still ends the
// program through its own quit. With both stalled, the two are asked side by
// side, and a quit signal while they are asked ends the start there: no
// keyboard is opened, the run ends with the stop line and exit code 0.

#include "quorixProcess.h"
#include "stalledBus.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace {

constexpr int kWaitMs = 30000;
const char kShown[] = "main window shown";
const char kStopLine[] = "********************--------------------*** Stop collect log:";
const char kTrayHostSilent[] = "tray icon: the desktop's tray host does not answer";
const char kSessionBusSaid[] = "session bus:";
const char kWindowBuilt[] = "Into DMainWidget INIT:";
const char kSystemBusSaid[] = "user switches not followed";
const char kSerial[] = "0123456789ABCDEFfedcba9876543210";

struct StallCase {
    const char* name;
    const char* variable;  // the bus the program is pointed at
    StalledBus::Stops stops;
    const char* said;      // the daily log's line about it
};

void PrintTo(const StallCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartOnAStalledBus : public ::testing::TestWithParam<StallCase>
{
};

TEST_P(StartOnAStalledBus, ShowsTheWindowSaysSoOnceAndQuitsOnASignal)
{
    const StallCase& c = GetParam();
    const bool sessionBus = QLatin1String(c.variable) == QLatin1String("DBUS_SESSION_BUS_ADDRESS");
    StalledBus bus(c.stops);
    ASSERT_TRUE(bus.isListening());
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    program.addEnvironment(QLatin1String(c.variable), bus.address());
    if (sessionBus) {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "Qt's accessibility needs an X server";
        program.addEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.addEnvironment(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    }
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return program.errorText().contains(QLatin1String(kShown)) || !program.isRunning(); }, kWaitMs))
        << "no window:\n" << program.errorText().right(3000).toStdString();
    ASSERT_TRUE(program.isRunning());
    EXPECT_EQ(bus.libraryConnections(), 0) << "the bus library came to the daemon after the probe";
    ASSERT_TRUE(program.terminate(kWaitMs)) << "the quit was not taken";
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    const QString log = program.dailyLogText();
    EXPECT_TRUE(log.contains(QLatin1String(kStopLine)));
    EXPECT_EQ(log.count(QLatin1String(c.said)), 1) << log.right(3000).toStdString();
    // Kept from Qt, a silent session bus leaves Qt's look at the X tray, which
    // does not wait: there is no tray host to wait for.
    if (sessionBus) {
        EXPECT_FALSE(log.contains(QLatin1String(kTrayHostSilent))) << log.right(3000).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    SystemBus, StartOnAStalledBus,
    ::testing::Values(StallCase{"AfterTheLoginsFirstLine", "DBUS_SYSTEM_BUS_ADDRESS", StalledBus::Stops::AfterFirstLine,
                                kSystemBusSaid},
                      StallCase{"BeforeHello", "DBUS_SYSTEM_BUS_ADDRESS", StalledBus::Stops::BeforeHello,
                                kSystemBusSaid}),
    [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    SessionBus, StartOnAStalledBus,
    ::testing::Values(StallCase{"Silent", "DBUS_SESSION_BUS_ADDRESS", StalledBus::Stops::AtOnce, kSessionBusSaid},
                      StallCase{"AfterTheLoginsFirstLine", "DBUS_SESSION_BUS_ADDRESS",
                                StalledBus::Stops::AfterFirstLine, kSessionBusSaid},
                      StallCase{"BeforeHello", "DBUS_SESSION_BUS_ADDRESS", StalledBus::Stops::BeforeHello,
                                kSessionBusSaid}),
    [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

// --- Both buses stalled ----------------------------------------------------

class StartOnBothBusesStalled : public ::testing::Test
{
protected:
    StartOnBothBusesStalled()
        : program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial))
    {
        program.addEnvironment(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), system.address());
        program.addEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.address());
    }

    void checkTheQuitEndedWell()
    {
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process().exitCode(), 0);
        EXPECT_TRUE(program.dailyLogText().contains(QLatin1String(kStopLine))) << program.dailyLogText().toStdString();
        EXPECT_EQ(system.libraryConnections(), 0) << "the bus library came to the system bus's daemon";
        EXPECT_EQ(session.libraryConnections(), 0) << "the bus library came to the session bus's daemon";
    }

    StalledBus system{StalledBus::Stops::BeforeHello};
    StalledBus session{StalledBus::Stops::AfterFirstLine};
    QuorixProcess program;
};

TEST_F(StartOnBothBusesStalled, AsksThemSideBySideAndShowsTheWindow)
{
    ASSERT_TRUE(system.isListening() && session.isListening());
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return program.errorText().contains(QLatin1String(kShown)) || !program.isRunning(); }, kWaitMs))
        << "no window:\n" << program.errorText().right(3000).toStdString();
    ASSERT_TRUE(program.isRunning());
    EXPECT_TRUE(system.askedWhileAsking(session)) << "one bus was asked only after the other had been given up";
    // Asked once for the run: the sources of the window's build take the
    // start's answer.
    EXPECT_EQ(system.connections(), 1);
    EXPECT_EQ(session.connections(), 1);
    ASSERT_TRUE(program.terminate(kWaitMs)) << "the quit was not taken";
    checkTheQuitEndedWell();
    const QString log = program.dailyLogText();
    EXPECT_EQ(log.count(QLatin1String(kSystemBusSaid)), 1) << log.right(3000).toStdString();
    EXPECT_EQ(log.count(QLatin1String(kSessionBusSaid)), 1) << log.right(3000).toStdString();
}

TEST_F(StartOnBothBusesStalled, AQuitSignalWhileTheyAreAskedEndsTheStartThere)
{
    ASSERT_TRUE(system.isListening() && session.isListening());
    ASSERT_TRUE(program.start());
    // Both probes are under way once each daemon has its connection.
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return (system.connections() > 0 && session.connections() > 0) || !program.isRunning(); }, kWaitMs));
    ASSERT_TRUE(program.isRunning());
    ASSERT_TRUE(program.terminate(kWaitMs)) << "the quit was not taken";
    checkTheQuitEndedWell();
    // Ended before the window's build, which asks logind on the system bus
    // and opens the keyboards: nothing was written to a keyboard, and
    // nothing is held.
    const QString log = program.dailyLogText();
    EXPECT_FALSE(log.contains(QLatin1String(kWindowBuilt))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String(kSystemBusSaid))) << log.toStdString();
    EXPECT_TRUE(program.written().empty()) << program.written().size() << " reports written";
}

} // namespace
