// The real program asked to quit by a signal before its start-up is over:
// while the first keyboard's load waits for its serial number (the main
// window is still being built), and before any of its own code has run (the
// signal is pending when the program starts). Either way it ends through its
// own quit: exit code 0 and the stop line in the daily log.

#include "quorixProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace {

constexpr int kWaitMs = 30000;
const char kStopLine[] = "********************--------------------*** Stop collect log:";
const char kOpened[] = "*** Open hid device successful ***";

struct QuitCase {
    const char* name;
    // Started with the quit signals blocked and signalled at once; otherwise
    // signalled once the keyboard is open, when the serial wait has begun.
    bool atOnce;
};

void PrintTo(const QuitCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuitDuringStartUp : public ::testing::TestWithParam<QuitCase>
{
};

TEST_P(QuitDuringStartUp, EndsWithZeroAndTheStopLine)
{
    const QuitCase c = GetParam();
    QuorixProcess program(QStringLiteral("model=Board26|serial=0123456789ABCDEFfedcba9876543210"));
    program.setQuitSignalsBlocked(c.atOnce);
    ASSERT_TRUE(program.start());
    if (!c.atOnce) {
        // The debug line comes right before the load's serial wait, which
        // lasts 1500 ms at start-up.
        ASSERT_TRUE(QuorixProcess::waitFor(
            [&] { return program.errorText().contains(QLatin1String(kOpened)) || !program.isRunning(); }, kWaitMs));
        ASSERT_TRUE(program.isRunning()) << program.errorText().right(3000).toStdString();
    }
    ASSERT_TRUE(program.terminate(kWaitMs)) << "the quit was lost:\n" << program.errorText().right(3000).toStdString();
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_TRUE(program.dailyLogText().contains(QLatin1String(kStopLine)))
        << program.dailyLogText().right(2000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Moments, QuitDuringStartUp,
                         ::testing::Values(QuitCase{"DuringTheSerialWait", false},
                                           QuitCase{"BeforeTheProgramRuns", true}),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Started by nohup: the hang-up of the terminal it was started from is not
// a quit. Sent before SIGTERM, whose quit the program then takes alone.
TEST(QuitSignalsOfTheProgram, AnInheritedIgnoredHangUpStaysIgnored)
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=0123456789ABCDEFfedcba9876543210"));
    program.setHangUpIgnored(true);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QStringLiteral("0123456789ABCDEFfedcba9876543210"),
                                   kWaitMs));
    ::kill(pid_t(program.pid()), SIGHUP);
    ASSERT_TRUE(program.terminate(kWaitMs));
    EXPECT_EQ(program.process().exitCode(), 0);
    const QString output = program.errorText();
    EXPECT_TRUE(output.contains(QStringLiteral("signal %1: quitting").arg(SIGTERM))) << output.right(2000).toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("signal %1: quitting").arg(SIGHUP)));
}

} // namespace
