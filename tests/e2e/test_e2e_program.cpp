// The real program, started as it is installed, on one simulated Board26
// keyboard: what it writes to the keyboard from start-up to the end, the
// keyboard's folder and autostart entry it makes, the answer to a key press,
// and its end on SIGTERM. The program offers no other way to be asked to quit
// from outside: offscreen there is no tray and no window to close.

#include "quorixProcess.h"

#include "appPlatformAutostart.h"
#include "hidsim_commands.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ostream>

namespace {

using Reports = QuorixProcess::Reports;

constexpr int kKeyboard = 1;
constexpr int kStartMs = 60000;        // start-up with its 1500 ms serial wait, on a loaded machine
constexpr int kWaitMs = 20000;
const char kSerial[] = "0123456789ABCDEFfedcba9876543210";

hidsim::Report frame(std::initializer_list<uint8_t> head)
{
    hidsim::Report r{};
    std::copy(head.begin(), head.end(), r.begin());
    return r;
}

bool isCommand(const QuorixProcess::Report& r, uint8_t command)
{
    return r.keyboard == kKeyboard && r.written.data[0] == 0x01 && r.written.data[1] == command;
}

// The handle of the keyboard's transport: the one that asks for the serial.
int transportHandle(const Reports& reports)
{
    for (const auto& r : reports) {
        if (isCommand(r, 0x15))
            return r.written.handle;
    }
    return -1;
}

// What the transport wrote: through the handle that asks for the serial, and
// key answers given on its reading side through the handle it reads with,
// opened right after it.
Reports onTransport(const Reports& reports)
{
    const int handle = transportHandle(reports);
    Reports found;
    std::copy_if(reports.begin(), reports.end(), std::back_inserter(found), [handle](const QuorixProcess::Report& r) {
        return r.keyboard == kKeyboard && (r.written.handle == handle || r.written.handle == handle + 1);
    });
    return found;
}

int countOf(const Reports& reports, const hidsim::Report& data)
{
    return int(std::count_if(reports.begin(), reports.end(),
                             [&](const QuorixProcess::Report& r) { return r.written.data == data; }));
}

bool hasCommand(const Reports& reports, uint8_t command)
{
    return std::any_of(reports.begin(), reports.end(),
                       [command](const QuorixProcess::Report& r) { return isCommand(r, command); });
}

QString serialWritten(const hidsim::Report& r)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(r.data() + 6), 32);
}

struct StartCase {
    const char* name;
    QString keyboards;
    QString serial;                    // empty: the keyboard has none and gets one
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgramOnOneKeyboard : public ::testing::TestWithParam<StartCase>
{
protected:
    void TearDown() override
    {
        if (HasFailure())
            std::fprintf(stderr, "---- program output ----\n%s\n", qPrintable(program.errorText().right(20000)));
    }

    QuorixProcess program{GetParam().keyboards};
};

TEST_P(ProgramOnOneKeyboard, StartsAnswersKeysKeepsInTouchAndEndsOnSigterm)
{
    ASSERT_TRUE(program.start());

    // Start-up: serial inquiry, a new serial when there is none, then the
    // profile's two light reports, on the transport's own handle.
    const bool needsSerial = GetParam().serial.isEmpty();
    ASSERT_TRUE(program.waitWritten(
        [](const Reports& all) {
            const Reports own = onTransport(all);
            return hasCommand(own, 0x07) && hasCommand(own, 0x08);
        },
        kStartMs));
    const Reports startup = program.written();
    const Reports own = onTransport(startup);
    ASSERT_GE(own.size(), 3u);
    EXPECT_EQ(own[0].written.data, frame({0x01, 0x15}));

    // Before the transport only the enumeration's information exchange ran,
    // on a handle of its own.
    for (const auto& r : startup) {
        if (r.written.timeNs >= own[0].written.timeNs)
            break;
        EXPECT_NE(r.written.handle, own[0].written.handle);
        EXPECT_TRUE(r.written.data == frame({0x01, 0x0D}) ||
                    r.written.data == frame({0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x88}))
            << hidsim::writtenLine(r.keyboard, r.written);
    }

    QString serial = GetParam().serial;
    size_t afterSerial = 1;
    if (needsSerial) {
        const auto written = std::find_if(own.begin(), own.end(),
                                          [](const QuorixProcess::Report& r) { return isCommand(r, 0x16); });
        ASSERT_NE(written, own.end());
        const hidsim::Report& write = written->written.data;
        EXPECT_EQ(write[5], 0x20);
        serial = serialWritten(write);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(serial).hasMatch())
            << serial.toStdString();
        EXPECT_TRUE(std::all_of(write.begin() + 38, write.end(), [](uint8_t b) { return b == 0; }));
        afterSerial = size_t(written - own.begin()) + 1;
    } else {
        EXPECT_FALSE(hasCommand(startup, 0x16));
    }
    // The light reports come after the serial is settled.
    for (uint8_t light : {0x07, 0x08}) {
        const auto first = std::find_if(own.begin(), own.end(),
                                        [light](const QuorixProcess::Report& r) { return isCommand(r, light); });
        EXPECT_GE(size_t(first - own.begin()), afterSerial) << int(light);
    }

    // The keyboard's folder, named by its model and serial.
    const QString folder = program.dataFolder() + QStringLiteral("/UserConfig/Board26/") + serial;
    EXPECT_TRUE(QuorixProcess::waitFor(
        [&] {
            return QFile::exists(folder + QStringLiteral("/ProfileConfig.ini")) &&
                   QFile::exists(folder + QStringLiteral("/quorixProFile.xml"));
        },
        kWaitMs))
        << folder.toStdString();
    EXPECT_EQ(QDir(program.dataFolder() + QStringLiteral("/UserConfig/Board26"))
                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{serial});

    // The first start wrote the autostart entry, which starts the program as
    // the desktop finds it: an installed copy through its launcher.
    QFile autostart(program.autostartEntry());
    ASSERT_TRUE(autostart.open(QIODevice::ReadOnly)) << autostart.fileName().toStdString();
    EXPECT_TRUE(autostart.readAll().split('\n').contains(
        "Exec=" + appPlatform::desktopExecLine(QuorixProcess::launcher(), {QStringLiteral("--AutoUp")}).toUtf8()));

    // A key press and its release, answered by the key-function engine.
    const hidsim::Report pressed = frame({0x01, 0x04, 0, 0, 0, 9, 0, 0, 0x04});
    const hidsim::Report released = frame({0x01, 0x04, 0, 0, 0, 9});
    ASSERT_TRUE(program.control(QStringLiteral("keys 1 00 04")));
    EXPECT_TRUE(program.waitWritten([&](const Reports& all) { return countOf(onTransport(all), pressed) > 0; },
                                    kWaitMs));
    ASSERT_TRUE(program.control(QStringLiteral("keys 1 00")));
    EXPECT_TRUE(program.waitWritten([&](const Reports& all) { return countOf(onTransport(all), released) > 0; },
                                    kWaitMs));

    // Hand-shakes keep coming, every 700 ms.
    const hidsim::Report handShake = frame({0x01, 0x01});
    const int handShakes = countOf(onTransport(program.written()), handShake);
    EXPECT_TRUE(program.waitWritten(
        [&](const Reports& all) { return countOf(onTransport(all), handShake) >= handShakes + 3; }, kWaitMs));

    // The current keyboard's reports are delivered, never passed back: none of
    // the keyboard's own replies (serial, hand-shake with its byte 5 set)
    // came back to it, so the key reports above were answers.
    const Reports all = onTransport(program.written());
    EXPECT_EQ(countOf(all, pressed), 1);
    EXPECT_EQ(countOf(all, released), 1);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const QuorixProcess::Report& r) { return isCommand(r, 0x15); }),
              1);
    EXPECT_FALSE(std::any_of(all.begin(), all.end(), [](const QuorixProcess::Report& r) {
        return isCommand(r, 0x01) && r.written.data[5] != 0;
    }));
    EXPECT_TRUE(program.isRunning());

    // SIGTERM (a logout, kill) ends it through its own quit: the stop line,
    // the keyboards closed, exit code 0; no crash report.
    ASSERT_TRUE(program.terminate(30000));
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    const QString log = program.dailyLogText();
    EXPECT_TRUE(log.contains(QStringLiteral("*** Stop collect log:"))) << log.right(2000).toStdString();
    EXPECT_TRUE(QDir(program.dataFolder() + QStringLiteral("/dump")).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Serials, ProgramOnOneKeyboard,
    ::testing::Values(StartCase{"WithSerial", QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial),
                                QString::fromLatin1(kSerial)},
                      StartCase{"WithoutSerial", QStringLiteral("model=Board26"), QString()}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// A crash's line on the standard error output names the dump by the data
// folder's path, as the daily log does: the program opens the folder through
// the descriptor it holds, whose name in /proc means nothing to the reader.
// A folder renamed while the program ran was named by its old path, where
// there is no dump: the line names where the folder is at the crash.
TEST(ProgramCrash, TheStandardErrorNamesTheDumpByTheDataFoldersPath)
{
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "the data folder renamed" : "the data folder where it was");
        QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kStartMs));
        const QString folder = renamed ? program.dataFolder() + QStringLiteral(" moved") : program.dataFolder();
        if (renamed) {
            ASSERT_TRUE(QDir().rename(program.dataFolder(), folder));
        }
        ASSERT_EQ(::kill(pid_t(program.pid()), SIGSEGV), 0);
        ASSERT_TRUE(program.process().waitForFinished(kWaitMs));
        EXPECT_EQ(program.process().exitStatus(), QProcess::CrashExit);

        const QStringList dumps = QDir(folder + QStringLiteral("/dump")).entryList({QStringLiteral("*.dmp")});
        ASSERT_EQ(dumps.size(), 1);
        const QString output = program.errorText();
        EXPECT_TRUE(output.contains(QStringLiteral("dump: %1/dump/%2\n").arg(folder, dumps.first())))
            << output.right(3000).toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("/proc/self/fd/"))) << output.right(3000).toStdString();
    }
}

} // namespace
