// The real program asked to quit at the moments that keep the GUI thread
// longest from its event loop:
// - while the main window is being built, when the start-up asks each
//   keyboard who it is (written requests, each followed by a pause, and
//   replies waited for): a quit that came meanwhile ends that exchange where
//   it is instead of waiting out its pauses;
// - while a damaged profile file (10,000 key items in one profile) is loaded
//   and switched from, with a key held: the program ends through its own quit,
//   the held key let go, and the file as it was.
// Each asserts only that the program ended and that nothing was lost; how
// soon is the benchmark's (bench/e2e/bench_profile_switch).

#include "hidReport.h"
#include "quorixProcess.h"
#include "switchProfileFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <ostream>

namespace {

using Reports = QuorixProcess::Reports;

constexpr int kWaitMs = 60000;
const char kSerial[] = "0123456789abcdef0123456789abcdef";
const char kStopLine[] = "********************--------------------*** Stop collect log:";
using namespace switchProfileFiles;

QString profilePath(const QuorixProcess& program)
{
    return program.dataFolder() + QStringLiteral("/UserConfig/Board26/") + QLatin1String(kSerial)
        + QStringLiteral("/quorixProFile.xml");
}

size_t countOfCommand(const Reports& all, uint8_t command)
{
    return size_t(std::count_if(all.begin(), all.end(), [command](const QuorixProcess::Report& r) {
        return r.keyboard == 1 && r.written.data[1] == command;
    }));
}

TEST(QuitAtAnyMoment, APendingQuitEndsTheKeyboardExchangeOfTheStartUp)
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    // The signal waits for the program's own handler, which takes it before
    // the window is built and the keyboard is asked who it is.
    program.setQuitSignalsBlocked(true);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.terminate(kWaitMs)) << "the quit was lost:\n" << program.errorText().right(3000).toStdString();
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_TRUE(program.dailyLogText().contains(QLatin1String(kStopLine)));
    // Taken before the window's build, the quit ends the start before the
    // keyboard is asked who it is (a signal that comes during the build ends
    // the exchange after its first request's pause).
    const Reports all = program.written();
    EXPECT_EQ(countOfCommand(all, hidReport::CmdDeviceInfo), 0u) << program.errorText().right(3000).toStdString();
}

// --- A damaged profile file (10,000 key items in one profile) ---------------

struct DamagedCase {
    const char* name;
    int signalNumber;
    // Signalled as the switch to profile 2 begins; otherwise as the
    // keyboard's folder is loaded, before the key is pressed.
    bool atSwitch;
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuitOnADamagedFile : public ::testing::TestWithParam<DamagedCase>
{
};

TEST_P(QuitOnADamagedFile, EndsWithTheKeyLetGoAndTheFileAsItWas)
{
    const DamagedCase c = GetParam();
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    const QByteArray content = damagedFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(profilePath(program)).path()));
    {
        QFile file(profilePath(program));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    ASSERT_TRUE(program.start());
    if (c.atSwitch) {
        // Once profile 1's table answers B, B is pressed and held, then A
        // pressed and let go with B still down.
        ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kWaitMs));
        ASSERT_TRUE(holdBInProfile1(program, kWaitMs)) << program.errorText().right(3000).toStdString();
        const int switches = program.errorText().count(QLatin1String("m_session.profileIndex():2"));
        ASSERT_TRUE(program.control(QStringLiteral("keys 1 00 05 04")));
        ASSERT_TRUE(program.control(QStringLiteral("keys 1 00 05")));
        ASSERT_TRUE(QuorixProcess::waitFor(
            [&] { return program.errorText().count(QLatin1String("m_session.profileIndex():2")) > switches; },
            kWaitMs));
    } else {
        ASSERT_TRUE(QuorixProcess::waitFor(
            [&] {
                return program.errorText().contains(QLatin1String("onInitLoadHid m_currentDeviceSnInfo"))
                    || !program.isRunning();
            },
            kWaitMs));
    }
    ASSERT_TRUE(program.quitBySignal(c.signalNumber, kWaitMs))
        << "the quit was lost:\n" << program.errorText().right(3000).toStdString();
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_TRUE(program.dailyLogText().contains(QLatin1String(kStopLine)));
    if (c.atSwitch) {
        const auto last = lastKeyReport(program.written());
        ASSERT_TRUE(last.has_value());
        EXPECT_TRUE(std::all_of(last->begin() + hidReport::kPayloadOffset, last->end(), [](uint8_t b) { return b == 0; }))
            << "a key was left held";
    }
    EXPECT_EQ(QuorixProcess::readWhole(profilePath(program)), content);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, QuitOnADamagedFile,
    ::testing::Values(DamagedCase{"SigtermAtTheLoad", SIGTERM, false}, DamagedCase{"SigintAtTheLoad", SIGINT, false},
                      DamagedCase{"SigtermAtTheSwitch", SIGTERM, true}, DamagedCase{"SigintAtTheSwitch", SIGINT, true}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

} // namespace
