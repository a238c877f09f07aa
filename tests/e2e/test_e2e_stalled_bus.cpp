// The real program started while a bus daemon stops answering at some step of
// a new connection (the system bus, where logind is asked, or the session bus,
// where the tray host and Qt's own look): the window is still shown, the daily
// log says once what is not followed, and a quit signal still ends the program
// through its own quit.

#include "quorixProcess.h"
#include "stalledBus.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace {

constexpr int kWaitMs = 30000;
const char kShown[] = "main window shown";
const char kStopLine[] = "********************--------------------*** Stop collect log:";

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
    StalledBus bus(c.stops);
    ASSERT_TRUE(bus.isListening());
    QuorixProcess program(QStringLiteral("model=Board26|serial=0123456789ABCDEFfedcba9876543210"));
    program.addEnvironment(QLatin1String(c.variable), bus.address());
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return program.errorText().contains(QLatin1String(kShown)) || !program.isRunning(); }, kWaitMs))
        << "no window:\n" << program.errorText().right(3000).toStdString();
    ASSERT_TRUE(program.isRunning());
    ASSERT_TRUE(program.terminate(kWaitMs)) << "the quit was not taken";
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    const QString log = program.dailyLogText();
    EXPECT_TRUE(log.contains(QLatin1String(kStopLine)));
    EXPECT_EQ(log.count(QLatin1String(c.said)), 1) << log.right(3000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Buses, StartOnAStalledBus,
    ::testing::Values(
        StallCase{"SystemBusAfterTheLoginsFirstLine", "DBUS_SYSTEM_BUS_ADDRESS", StalledBus::Stops::AfterFirstLine,
                  "user switches not followed"},
        StallCase{"SystemBusBeforeHello", "DBUS_SYSTEM_BUS_ADDRESS", StalledBus::Stops::BeforeHello,
                  "user switches not followed"},
        StallCase{"SessionBusSilent", "DBUS_SESSION_BUS_ADDRESS", StalledBus::Stops::AtOnce, "session bus:"},
        StallCase{"SessionBusAfterTheLoginsFirstLine", "DBUS_SESSION_BUS_ADDRESS", StalledBus::Stops::AfterFirstLine,
                  "session bus:"}),
    [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

} // namespace
