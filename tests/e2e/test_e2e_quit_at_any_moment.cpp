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
constexpr uint8_t kUsageA = 0x04, kUsageB = 0x05, kUsageX = 0x1B, kUsageZ = 0x1D;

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
    // The exchange's first request went out; after its pause, nothing more.
    const Reports all = program.written();
    EXPECT_EQ(countOfCommand(all, hidReport::CmdDeviceInfo), 0u) << program.errorText().right(3000).toStdString();
}

// --- A damaged profile file --------------------------------------------------

QByteArray keyItem(int code, int operateType, const QByteArray& value)
{
    return "      <item keyCode=\"" + QByteArray::number(code) + "\" keyChar=\"K\" operateType=\""
           + QByteArray::number(operateType) + "\" repeatNum=\"1\" mode=\"1\" Value=\"" + value + "\" />\n";
}

QByteArray profile(int index, int fillers)
{
    // A switches to the other profile; B types X in profile 1, Z in profile 2.
    QByteArray items = keyItem(kUsageA, 7, index == 1 ? "2" : "1")
                       + keyItem(kUsageB, 0, QByteArray::number(index == 1 ? kUsageX : kUsageZ));
    for (int i = 0; i < fillers; ++i)
        items += keyItem(6 + i % 250, 6, "typed text " + QByteArray::number(i));
    return "  <config index=\"" + QByteArray::number(index) + "\" name=\"Profile" + QByteArray::number(index)
           + "\" proFileAppName=\"\" proFileAppIco=\"\">\n    <light0 />\n    <light1 />\n    <light2 />\n"
             "    <customColor />\n    <customLight />\n    <ribbon />\n    <macro>\n"
           + items + "    </macro>\n    <dpi />\n    <function />\n    <bindMacro />\n  </config>\n";
}

QByteArray damagedFile()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n" + profile(1, 9998) + profile(2, 0)
           + "</Parameters>\n";
}

// The last key-state report written to the keyboard.
std::optional<hidsim::Report> lastKeyReport(const Reports& all)
{
    std::optional<hidsim::Report> last;
    for (const QuorixProcess::Report& r : all) {
        if (r.keyboard == 1 && r.written.data[0] == 0x01 && r.written.data[1] == hidReport::CmdKeyboard)
            last = r.written.data;
    }
    return last;
}

bool holds(const hidsim::Report& r, uint8_t usage)
{
    const auto keys = r.begin() + hidReport::kPayloadOffset + 2;
    return std::find(keys, keys + 6, usage) != keys + 6;
}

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
        ASSERT_TRUE(QuorixProcess::waitFor(
            [&] {
                program.control(QStringLiteral("keys 1 00 05"));
                program.control(QStringLiteral("keys 1 00"));
                const Reports all = program.written();
                return std::any_of(all.begin(), all.end(), [](const QuorixProcess::Report& r) {
                    return r.written.data[1] == hidReport::CmdKeyboard && holds(r.written.data, kUsageX);
                });
            },
            kWaitMs))
            << program.errorText().right(3000).toStdString();
        ASSERT_TRUE(program.control(QStringLiteral("keys 1 00 05")));
        ASSERT_TRUE(program.waitWritten(
            [](const Reports& all) {
                const auto last = lastKeyReport(all);
                return last && holds(*last, kUsageX);
            },
            kWaitMs));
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
