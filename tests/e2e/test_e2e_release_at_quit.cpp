// The real program asked to quit while the user holds keys of every kind:
// a key remapped to another (A types Z), a key set to the left mouse button
// (B), a combination (C types Ctrl+V), a plain key (D) and a media key. Each
// signal that ends the program ends it with every report it sent last empty:
// nothing stays pressed on the computer after the program has gone, also when
// its GUI thread is held and cannot take the quit.

#include "quorixProcess.h"

#include "xmlInterface.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>

namespace {

using Reports = QuorixProcess::Reports;

constexpr int kWaitMs = 60000;
const char kSerial[] = "0123456789ABCDEFfedcba9876543210";
constexpr uint8_t kZ = 0x1D, kD = 0x07, kV = 0x19;
constexpr uint8_t kLeftCtrl = 0x01;

// The last report of this command written to the keyboard since `from`.
std::optional<hidsim::Report> lastOf(const Reports& all, size_t from, uint8_t command)
{
    std::optional<hidsim::Report> last;
    for (size_t i = from; i < all.size(); ++i) {
        if (all[i].keyboard == 1 && all[i].written.data[0] == 0x01 && all[i].written.data[1] == command)
            last = all[i].written.data;
    }
    return last;
}

bool holdsUsage(const hidsim::Report& r, uint8_t usage)
{
    return std::find(r.begin() + 8, r.begin() + 14, usage) != r.begin() + 14;
}

bool payloadEmpty(const hidsim::Report& r)
{
    return std::all_of(r.begin() + 6, r.end(), [](uint8_t b) { return b == 0; });
}

size_t countOfCommand(const Reports& all, uint8_t command)
{
    return size_t(std::count_if(all.begin(), all.end(), [command](const QuorixProcess::Report& r) {
        return r.keyboard == 1 && r.written.data[1] == command;
    }));
}

// Gives the keys their functions in the profile the program loads at its
// next start: started once to make the profile file, then edited.
void giveTheKeysTheirFunctions(QuorixProcess& program)
{
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kWaitMs));
    ASSERT_TRUE(program.terminate(kWaitMs));
    const QByteArray profile = QFile::encodeName(program.dataFolder() + QStringLiteral("/UserConfig/Board26/")
                                                 + QLatin1String(kSerial) + QStringLiteral("/quorixProFile.xml"));
    xmlInterface xml;
    const struct {
        int code;
        const char* type;
        const char* value;
    } functions[] = {{0x04, "0", "29"}, {0x05, "4", "0"}, {0x06, "2", "1,25"}};
    for (const auto& f : functions)
        ASSERT_TRUE(xml.InsertKeyItem(profile, "1", QByteArray::number(f.code), "Key", f.type, "1", "1", f.value));
}

const QString kEveryKindHeld = QStringLiteral("keys 1 00 04 05 06 07");

// Starts the program again and holds the keys and the media key until every
// one of them is answered; `from` is where this start's reports begin.
void startAndHoldEveryKind(QuorixProcess& program, size_t* from)
{
    const Reports before = program.written();
    *from = before.size();
    const size_t loads = countOfCommand(before, 0x07);
    ASSERT_TRUE(program.start());
    // The profile's lights go out once its key table is loaded.
    ASSERT_TRUE(program.waitWritten([&](const Reports& all) { return countOfCommand(all, 0x07) > loads; }, kWaitMs))
        << program.errorText().right(3000).toStdString();

    ASSERT_TRUE(program.control(kEveryKindHeld));
    ASSERT_TRUE(program.control(QStringLiteral("report 1 01 06 00 00 00 03 01")));
    const size_t start = *from;
    ASSERT_TRUE(program.waitWritten(
        [&](const Reports& all) {
            const auto key = lastOf(all, start, 0x04);
            const auto mouse = lastOf(all, start, 0x13);
            const auto media = lastOf(all, start, 0x06);
            return key && holdsUsage(*key, kZ) && holdsUsage(*key, kV) && holdsUsage(*key, kD)
                && ((*key)[6] & kLeftCtrl) && mouse && (*mouse)[6] == 0x01 && media && (*media)[6] == 0x01;
        },
        kWaitMs))
        << "the held keys were not answered";
}

void expectNothingHeld(const QuorixProcess& program, size_t from)
{
    const Reports all = program.written();
    for (uint8_t command : {0x04, 0x06, 0x13}) {
        const auto last = lastOf(all, from, command);
        ASSERT_TRUE(last.has_value());
        EXPECT_TRUE(payloadEmpty(*last)) << "report 0x" << std::hex << int(command) << " left held";
    }
}

TEST(ReleaseAtQuit, EverySignalEndsWithNothingHeld)
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    ASSERT_NO_FATAL_FAILURE(giveTheKeysTheirFunctions(program));
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGALRM}) {
        SCOPED_TRACE(signalNumber);
        size_t from = 0;
        ASSERT_NO_FATAL_FAILURE(startAndHoldEveryKind(program, &from));
        ASSERT_TRUE(program.quitBySignal(signalNumber, kWaitMs));
        EXPECT_EQ(program.process().exitCode(), 0);
        expectNothingHeld(program, from);
    }
}

// The GUI thread held in a call it cannot leave while keys of every kind are
// held: the quit signal still ends the program, without the GUI thread.
TEST(ReleaseAtQuit, ASignalWhileTheGuiThreadIsHeldStillEndsWithNothingHeld)
{
    QTemporaryDir trigger;
    ASSERT_TRUE(trigger.isValid());
    const QString hold = trigger.filePath(QStringLiteral("hold"));
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    program.addEnvironment(QStringLiteral("LD_PRELOAD"), QStringLiteral(GUI_THREAD_HELD_PRELOAD));
    program.addEnvironment(QStringLiteral("QUORIX_TEST_HOLD_GUI"), hold);
    ASSERT_NO_FATAL_FAILURE(giveTheKeysTheirFunctions(program));
    size_t from = 0;
    ASSERT_NO_FATAL_FAILURE(startAndHoldEveryKind(program, &from));

    QFile holdFile(hold);
    ASSERT_TRUE(holdFile.open(QIODevice::WriteOnly));
    holdFile.close();
    // The same keys again: the GUI thread is woken for the report and held
    // at its next wait.
    ASSERT_TRUE(program.control(kEveryKindHeld));
    ASSERT_TRUE(QuorixProcess::waitFor(
        [&] { return program.errorText().contains(QLatin1String("test: the GUI thread is held")); }, kWaitMs));

    ::kill(pid_t(program.pid()), SIGTERM);
    ASSERT_TRUE(program.process().waitForFinished(kWaitMs)) << "the quit signal did not end the program";
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_TRUE(program.errorText().contains(QLatin1String("quit signal: the GUI thread is held")))
        << program.errorText().right(2000).toStdString();
    expectNothingHeld(program, from);
}

} // namespace
