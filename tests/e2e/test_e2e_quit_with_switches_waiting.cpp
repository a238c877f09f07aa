// The real program asked to quit while presses of a profile-switch key still
// wait for their answer: B (which types X in profile 1 and Z in profile 2) is
// held and A, the switch key, is pressed and let go in a burst; the quit
// comes as soon as the first switch has begun, so the presses behind it are
// still waiting. Every way to quit ends the program normally, with exit code
// 0, and leaves every key, media and mouse report it sent last empty: the
// waiting presses are answered without their switch, and let go with the rest.

#include "hidReport.h"
#include "quorixProcess.h"
#include "switchProfileFiles.h"
#include "trayMenu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <ostream>

namespace {

using Reports = QuorixProcess::Reports;
using namespace switchProfileFiles;

constexpr int kWaitMs = 60000;
// Presses in the burst: with their releases, fewer reports than a handle keeps unread.
constexpr int kPresses = 24;
const char kSerial[] = "0123456789abcdef0123456789abcdef";
// The debug line each profile switch begins with.
const char kSwitchLine[] = "m_session.profileIndex():";

QString profilePath(const QuorixProcess& program)
{
    return program.dataFolder() + QStringLiteral("/UserConfig/Board26/") + QLatin1String(kSerial)
        + QStringLiteral("/quorixProFile.xml");
}

std::optional<hidsim::Report> lastOf(const Reports& all, uint8_t command)
{
    std::optional<hidsim::Report> last;
    for (const QuorixProcess::Report& r : all) {
        if (r.keyboard == 1 && r.written.data[0] == 0x01 && r.written.data[1] == command)
            last = r.written.data;
    }
    return last;
}

bool payloadEmpty(const hidsim::Report& r)
{
    return std::all_of(r.begin() + hidReport::kPayloadOffset, r.end(), [](uint8_t b) { return b == 0; });
}

struct QuitWay {
    const char* name;
    int signalNumber;   // 0: the tray's "Quit"
};

void PrintTo(const QuitWay& way, std::ostream* os)
{
    *os << way.name;
}

class QuitWithSwitchesWaiting : public ::testing::TestWithParam<QuitWay>
{
};

TEST_P(QuitWithSwitchesWaiting, EndsNormallyWithNothingHeld)
{
    const QuitWay way = GetParam();
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    if (!way.signalNumber) {
        // A real X server with a tray host (tests/frame/with_tray.sh).
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the tray needs an X server";
        program.addEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.addEnvironment(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    }
    const QByteArray content = defaultFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(profilePath(program)).path()));
    {
        QFile file(profilePath(program));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kWaitMs));
    ASSERT_TRUE(holdBInProfile1(program, kWaitMs)) << program.errorText().right(3000).toStdString();

    TrayMenu tray;
    if (!way.signalNumber) {
        ASSERT_TRUE(tray.open());
    }
    // The tray's menu answers through another program (xdotool): enough
    // presses that switches still wait when its Quit lands.
    const int presses = way.signalNumber ? kPresses : 10 * kPresses;
    const int switchesBefore = program.errorText().count(QLatin1String(kSwitchLine));
    for (int i = 0; i < presses; ++i) {
        ASSERT_TRUE(program.control(QStringLiteral("keys 1 00 05 04")));
        ASSERT_TRUE(program.control(QStringLiteral("keys 1 00 05")));
    }
    // The first switch runs: the presses behind it wait for it.
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return program.errorText().count(QLatin1String(kSwitchLine)) > switchesBefore; }, kWaitMs));
    if (way.signalNumber) {
        ASSERT_TRUE(program.quitBySignal(way.signalNumber, kWaitMs));
    } else {
        ASSERT_TRUE(tray.quit(program));
    }

    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit) << program.errorText().right(3000).toStdString();
    EXPECT_EQ(program.process().exitCode(), 0);
    // Presses were still waiting when the program quit.
    EXPECT_LT(program.errorText().count(QLatin1String(kSwitchLine)) - switchesBefore, presses);
    const Reports all = program.written();
    for (uint8_t command : {hidReport::CmdKeyboard, hidReport::CmdConsumer, hidReport::CmdMouse}) {
        const auto last = lastOf(all, command);
        if (command == hidReport::CmdKeyboard) {
            ASSERT_TRUE(last.has_value());
        }
        if (last) {
            EXPECT_TRUE(payloadEmpty(*last)) << "report 0x" << std::hex << int(command) << " left held";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, QuitWithSwitchesWaiting,
                         ::testing::Values(QuitWay{"SIGTERM", SIGTERM}, QuitWay{"SIGINT", SIGINT},
                                           QuitWay{"SIGHUP", SIGHUP}, QuitWay{"TrayQuit", 0}),
                         [](const ::testing::TestParamInfo<QuitWay>& info) { return std::string(info.param.name); });

} // namespace
