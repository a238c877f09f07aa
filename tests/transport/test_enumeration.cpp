// The keyboard enumeration and its device-information exchange against the
// simulated keyboards: which keyboards are listed, the device-information map,
// the attempts, and the daily log lines of the exchange.

#include "DDataManager.h"
#include "dailyLogTestSupport.h"
#include "MainHidInterFace.h"
#include "hidReport.h"
#include "hidsim.h"
#include "keyboardIdentity.h"
#include "transportTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <map>
#include <memory>
#include <thread>

#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>

using namespace transporttest;

namespace {

// Firmware text of a default simulated keyboard. The model is the field between the last two
// commas, "Board26". Its map entry is traced in kKey1 and kValue below.
const char kDefaultFirmware[] = "x,y,Board26,z";
// Build date as the keyboard reports it; the double space pads a one-digit day.
const char kDefaultBuildDate[] = "Nov  3 2020,07:52:49";
// The same build date as the map value shows it: year, month number and day without leading zeros,
// then the time.
const QString kDefaultDate = QStringLiteral("2020/11/3 07:52:49");

// One simulated keyboard to add, with its reply behaviour per command byte and how many 0x0D
// device-information requests the test expects it to receive.
struct Board {
    hidsim::KeyboardConfig config;
    std::map<uint8_t, hidsim::ReplyBehaviour> behaviours;
    int expectedInquiries;   // 0x0D requests the exchange sends it
};

// Default board: a supported model that answers, so one exchange attempt succeeds and exactly one
// inquiry is expected.
Board board(const std::string& firmware = kDefaultFirmware, int expectedInquiries = 1,
            const std::string& buildDate = kDefaultBuildDate)
{
    Board b{};
    b.config.firmwareText = firmware;
    b.config.buildDate = buildDate;
    b.expectedInquiries = expectedInquiries;
    return b;
}

// A keyboard with another vendor id is never a candidate, so it gets no inquiry (0 expected).
Board otherVendor()
{
    Board b = board(kDefaultFirmware, 0);
    b.config.vendorId = 0x1234;
    return b;
}

// Only interface 0 and no extra interfaces: nothing to exchange with, so no inquiry.
Board onlyKeyboardInterface()
{
    Board b = board(kDefaultFirmware, 0);
    b.config.interfaceNumber = 0;
    b.config.extraInterfaces = false;
    return b;
}

// Interface number -1 and no extra interfaces. The PathNamingTheVendorInterface case expects this
// keyboard listed and queried once, going by its path alone.
Board windowsStylePath()
{
    Board b = board();
    b.config.path = "\\\\?\\hid#vid_0416&pid_b23c&mi_02#7&2a0c3d1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    b.config.interfaceNumber = -1;
    b.config.extraInterfaces = false;
    return b;
}

// A default board whose reply to `command` follows `behaviour`. The caller sets the inquiry count,
// 3 for the retry cases where every attempt fails.
Board answering(uint8_t command, const hidsim::ReplyBehaviour& behaviour, int expectedInquiries)
{
    Board b = board(kDefaultFirmware, expectedInquiries);
    b.behaviours[command] = behaviour;
    return b;
}

// A reply that carries `command` in place of the awaited command byte.
hidsim::ReplyBehaviour wrongCommand(int command)
{
    hidsim::ReplyBehaviour b;
    b.wrongCommand = command;
    return b;
}

// The simulator sends no reply to the command this is set for.
hidsim::ReplyBehaviour noReply()
{
    hidsim::ReplyBehaviour b;
    b.drop = true;
    return b;
}

// Opening the keyboard fails with the given library error text, so nothing is written and no
// inquiry is expected.
Board failingOpen(const std::string& error)
{
    Board b = board(kDefaultFirmware, 0);
    b.config.openError = error;
    return b;
}

using InfoMap = QMap<QString, QString>;

// Every daily-log line of the exchange starts with this prefix; the tests compare whole lines.
QString exchangeLine(const char* step)
{
    return QStringLiteral("Get hid device info start: ") + QLatin1String(step);
}

class Enumeration : public ::testing::Test
{
protected:
    // Creates the DDataManager instance once, before any test of the suite runs.
    static void SetUpTestSuite() { DDataManager::instance(); }

    // Each test starts from an empty simulator. The enumerator uses thread index 0 and the name
    // "mainThread". Its model list holds "0-Solo" because a firmware text with one comma keeps the
    // running number in front of the model (see the ModelName cases).
    void SetUp() override
    {
        hidsim::reset();
        enumerator = std::make_unique<MainHidInterFace>(0, QStringLiteral("mainThread"));
        enumerator->setHidNameList({QStringLiteral("Board22"), QStringLiteral("Board26"), QStringLiteral("0-Solo")});
        // Records the list size at the time the signal comes, so a test can check the list was
        // already filled when it was emitted.
        QObject::connect(enumerator.get(), &MainHidInterFace::sigGetHidListSuccessful, [this] {
            ++listSignals;
            listSizeInSlot = enumerator->hidStructInfoList().size();
        });
    }

    // The enumerator goes first (its destructor waits for a background enumeration), and only then
    // the simulated keyboards it may still use.
    void TearDown() override
    {
        enumerator.reset();
        hidsim::reset();
    }

    // Returns the simulator ids in the order of `boards`, so an index into a case's boards also
    // indexes the returned ids.
    std::vector<int> add(const std::vector<Board>& boards)
    {
        std::vector<int> ids;
        for (const Board& b : boards) {
            const int id = hidsim::addKeyboard(b.config);
            for (const auto& behaviour : b.behaviours)
                hidsim::setReplyBehaviour(id, behaviour.first, behaviour.second);
            ids.push_back(id);
        }
        return ids;
    }

    // Runs one device-information exchange with the keyboard's path. It returns the model name,
    // "NotSupportHid", or "Keyboard Name" when every attempt failed.
    QString exchangeWith(int keyboard)
    {
        return enumerator->getHidInfo(keyboardIdentity::vendorId, keyboardIdentity::productId, simPath(keyboard));
    }

    std::unique_ptr<MainHidInterFace> enumerator;
    int listSignals = 0;
    // -1 until the list signal has come at least once.
    int listSizeInSlot = -1;
};

struct EnumerationCase {
    const char* name;
    std::vector<Board> boards;
    std::vector<int> listed;   // indexes into `boards`, in list order
    // Expected deviceInfoMap after the enumeration: key and value as traced in kKey1 and kValue.
    InfoMap infoMap;
};

class EnumerationResults : public Enumeration, public ::testing::WithParamInterface<EnumerationCase>
{
};

TEST_P(EnumerationResults, ListMapAndAttempts)
{
    const EnumerationCase& c = GetParam();
    const std::vector<int> ids = add(c.boards);

    // Runs synchronously here, so the signal and the results are all in when it returns.
    enumerator->getuUsbHidDeviceList();

    EXPECT_EQ(1, listSignals);
    const QList<hidStructInfo> list = enumerator->hidStructInfoList();
    EXPECT_EQ(list.size(), listSizeInSlot);   // the slot already sees the result
    // ASSERT rather than EXPECT, so the loop below never indexes past the list.
    ASSERT_EQ(c.listed.size(), size_t(list.size()));
    for (size_t i = 0; i < c.listed.size(); ++i) {
        const hidStructInfo& info = list[int(i)];
        EXPECT_EQ(hidsim::path(ids[c.listed[i]]), info.path);
        EXPECT_EQ(keyboardIdentity::vendorId, info.vendorId);
        EXPECT_EQ(keyboardIdentity::productId, info.productId);
        EXPECT_STREQ("Quorix Simulated", info.manufacturer);
        EXPECT_STREQ("Gaming Keyboard", info.product);
        EXPECT_STREQ("Board26", info.hidName);
    }
    EXPECT_EQ(c.infoMap, enumerator->deviceInfoMap());
    // Checks every added keyboard, listed or not, so a skipped keyboard that still got an inquiry
    // is caught.
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(c.boards[i].expectedInquiries, int(writtenReports(ids[i], hidReport::CmdDeviceInfo).size()))
            << "keyboard " << i;
}

// Key for "x,y,Board26,z" as the first supported keyboard: running number "1-", the first two
// fields with their comma dropped ("xy"), then ",Board26".
const QString kKey1 = QStringLiteral("1-xy,Board26");
// Value: the last field "z", then "---", then the converted build date.
const QString kValue = QStringLiteral("z---") + kDefaultDate;

// Cases traced. An unsupported "Other" keyboard still takes running number 1, so the next one gets
// "2-". In the 58-byte case the fields add up as 20 + 1 + 10 + 9 (",Board26,") + 18 = 58. An
// unknown or lowercase month becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnumerationResults,
    ::testing::Values(
        EnumerationCase{"NoCandidates", {otherVendor(), onlyKeyboardInterface()}, {}, {}},
        EnumerationCase{"OtherInterfacesAreSkipped", {board()}, {0}, {{kKey1, kValue}}},
        EnumerationCase{"PathNamingTheVendorInterface", {windowsStylePath()}, {0}, {{kKey1, kValue}}},
        EnumerationCase{"UnsupportedModelCountsInTheRunningNumber",
                        {board("x,y,Other,z"), board()},
                        {1},
                        {{QStringLiteral("2-xy,Board26"), kValue}}},
        EnumerationCase{"TwoOfOneModelGetDistinctKeys",
                        {board(), board()},
                        {0, 1},
                        {{kKey1, kValue}, {QStringLiteral("2-xy,Board26"), kValue}}},
        EnumerationCase{"FirmwareTextFillingAll58Bytes",
                        {board(std::string(20, 'A') + "," + std::string(10, 'B') + ",Board26," + std::string(18, 'T'))},
                        {0},
                        {{QStringLiteral("1-") + QString(20, 'A') + QString(10, 'B') + QStringLiteral(",Board26"),
                          QString(18, 'T') + QStringLiteral("---") + kDefaultDate}}},
        EnumerationCase{"TwoDigitDay", {board(kDefaultFirmware, 1, "Nov 23 2020,07:52:49")}, {0},
                        {{kKey1, QStringLiteral("z---2020/11/23 07:52:49")}}},
        EnumerationCase{"December", {board(kDefaultFirmware, 1, "Dec  1 2019,23:59:59")}, {0},
                        {{kKey1, QStringLiteral("z---2019/12/1 23:59:59")}}},
        EnumerationCase{"UnknownMonthGivesOne", {board(kDefaultFirmware, 1, "Foo 23 2020,07:52:49")}, {0},
                        {{kKey1, QStringLiteral("z---2020/1/23 07:52:49")}}},
        EnumerationCase{"MonthNamesAreCaseSensitive", {board(kDefaultFirmware, 1, "nov 23 2020,07:52:49")}, {0},
                        {{kKey1, QStringLiteral("z---2020/1/23 07:52:49")}}}),
    CaseName());

// A second enumeration after the unplug clears both the list and the map, and still emits the
// signal (2 in all).
TEST_F(Enumeration, ResultsStartFromEmptyOnEveryEnumeration)
{
    const std::vector<int> ids = add({board()});
    enumerator->getuUsbHidDeviceList();
    ASSERT_EQ(1, enumerator->hidStructInfoList().size());

    hidsim::unplug(ids[0]);
    enumerator->getuUsbHidDeviceList();
    EXPECT_TRUE(enumerator->hidStructInfoList().isEmpty());
    EXPECT_TRUE(enumerator->deviceInfoMap().isEmpty());
    EXPECT_EQ(2, listSignals);
}

// Overlong strings are cut: the path to 255 characters, manufacturer and product to 63 each.
TEST_F(Enumeration, LongDeviceStringsAreCutToTheirFields)
{
    Board b = board();
    b.config.path = "/dev/bus/" + std::string(300, 'p');
    b.config.manufacturer = std::wstring(100, L'M');
    b.config.product = std::wstring(80, L'P');
    add({b});

    enumerator->getuUsbHidDeviceList();

    ASSERT_EQ(1, enumerator->hidStructInfoList().size());
    const hidStructInfo info = enumerator->hidStructInfoList().front();
    EXPECT_EQ(b.config.path.substr(0, 255), info.path);
    EXPECT_EQ(std::string(63, 'M'), info.manufacturer);
    EXPECT_EQ(std::string(63, 'P'), info.product);
}

struct ModelCase {
    const char* name;
    std::string firmware;
    QString result;
};

class ModelName : public Enumeration, public ::testing::WithParamInterface<ModelCase>
{
};

// Before any enumeration the running number is 0, so the text read is "0-" and
// the firmware text.
TEST_P(ModelName, IsTakenBetweenTheLastTwoCommas)
{
    // No enumeration has run, so the running number is still 0.
    const std::vector<int> ids = add({board(GetParam().firmware)});
    EXPECT_EQ(GetParam().result, exchangeWith(ids[0]));
    // Only for an unsupported model must the map stay empty; a supported one may add an entry.
    if (GetParam().result == QLatin1String("NotSupportHid")) {
        EXPECT_TRUE(enumerator->deviceInfoMap().isEmpty());
    }
}

// "Solo,z" has a single comma, so the text read is "0-Solo" with the running number. "Board26" has
// no comma and is unsupported as a whole.
INSTANTIATE_TEST_SUITE_P(
    Rules, ModelName,
    ::testing::Values(ModelCase{"ThreeCommas", "x,y,Board26,z", QStringLiteral("Board26")},
                      ModelCase{"OneCommaKeepsTheRunningNumber", "Solo,z", QStringLiteral("0-Solo")},
                      ModelCase{"NoCommaIsTheWholeText", "Board26", QStringLiteral("NotSupportHid")},
                      ModelCase{"UnsupportedModel", "x,y,Board99,z", QStringLiteral("NotSupportHid")}),
    CaseName());

TEST_F(Enumeration, CompletedExchangeLogsEveryStep)
{
    add({board()});
    // Marking first limits the comparison to lines this enumeration writes.
    const dailyLogTest::Mark before = dailyLogTest::mark();

    enumerator->getuUsbHidDeviceList();

    // The order checked: two entry lines, the open, both writes (0x01, then 0x0d), both reads (the
    // 0x0d read in two parts), and the closing line.
    const QStringList expected = {
        QStringLiteral("********************--------------------INTO getuUsbHidDeviceList: 000-1"),
        QStringLiteral("********************--------------------INTO getuUsbHidDeviceList: 000-2"),
        exchangeLine("Get hide info Start"),
        exchangeLine("[CreateFile - Successful]"),
        exchangeLine("[WriteFile 0x01 - Before]"),
        exchangeLine("[WriteFile 0x01 - end  errorCode: 0]"),
        exchangeLine("[WriteFile 0x0d - Before]"),
        exchangeLine("[WriteFile 0x0d - end  errorCode: 0]"),
        exchangeLine("[ReadFile 0x01 - Before]"),
        exchangeLine("[ReadFile 0x01 - End]"),
        exchangeLine("[ReadFile 0x0d - hexInfo Before]"),
        exchangeLine("[ReadFile 0x0d - hexInfo End]"),
        exchangeLine("[ReadFile 0x0d - dataTime Before]"),
        exchangeLine("[ReadFile 0x0d - dataTime End]"),
        exchangeLine("Get hide info End ------------------------------- getHidInfo_End"),
    };
    EXPECT_EQ(expected, dailyLogTest::textsSince(before));
}

struct RetryCase {
    const char* name;
    Board board;
    const char* retryLine;
};

class ExchangeRetries : public Enumeration, public ::testing::WithParamInterface<RetryCase>
{
};

TEST_P(ExchangeRetries, ThreeAttemptsEachLoggedThenKeyboardName)
{
    const std::vector<int> ids = add({GetParam().board});
    const dailyLogTest::Mark before = dailyLogTest::mark();

    EXPECT_EQ(QStringLiteral("Keyboard Name"),
              exchangeWith(ids[0]));

    const QStringList lines = dailyLogTest::textsSince(before);
    int retries = 0;
    // A retry is logged either as "gotto Loop" or as a timeout; note the two spaces before
    // "errorCode", as logged.
    for (const QString& line : lines)
        retries += line.contains(QLatin1String("gotto Loop")) || line.contains(QLatin1String("Timeout  errorCode")) ? 1 : 0;
    // Three attempts each fail, so three inquiries are written, the closing line never appears,
    // and no handle is left open.
    EXPECT_EQ(3, retries);
    EXPECT_TRUE(lines.contains(exchangeLine(GetParam().retryLine))) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.join('\n').contains(QLatin1String("getHidInfo_End")));
    EXPECT_EQ(3, int(writtenReports(ids[0], hidReport::CmdDeviceInfo).size()));
    EXPECT_EQ(0, hidsim::openHandleCount(ids[0]));
}

// A colon in the firmware text makes the read fail outright, while a wrong command byte and a
// dropped reply both end in a timeout.
INSTANTIATE_TEST_SUITE_P(
    Causes, ExchangeRetries,
    ::testing::Values(
        RetryCase{"ColonInText", board("x,y:1,Board26,z"), "[ReadFile 0x0d - Read_InfoError gotto Loop]"},
        // A reply of another command is skipped as any other report: the
        // awaited one never comes.
        RetryCase{"WrongCommandByte", answering(hidReport::CmdDeviceInfo, wrongCommand(0x0C), 3),
                  "[ReadFile 0x0d - hexInfo End Timeout  errorCode: 0]"},
        RetryCase{"NoInformationReply", answering(hidReport::CmdDeviceInfo, noReply(), 3),
                  "[ReadFile 0x0d - hexInfo End Timeout  errorCode: 0]"}),
    CaseName());

class ExchangeOpenFailure : public Enumeration, public ::testing::WithParamInterface<OpenFailureCase>
{
};

// The log has the start line and the failed open, plus a third line only when the library error
// leads to mentioning the udev rule. That mention also shows up in the debug output.
TEST_P(ExchangeOpenFailure, GivesKeyboardNameAndSaysWhy)
{
    const std::vector<int> ids = add({failingOpen(GetParam().libraryError)});
    DebugCapture debug;
    const dailyLogTest::Mark before = dailyLogTest::mark();

    EXPECT_EQ(QStringLiteral("Keyboard Name"),
              exchangeWith(ids[0]));

    const QStringList lines = dailyLogTest::textsSince(before);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(exchangeLine("Get hide info Start"), lines[0]);
    EXPECT_EQ(exchangeLine("[CreateFile - Failed]"), lines[1]);
    EXPECT_EQ(GetParam().namesTheUdevRule ? 3 : 2, lines.size());
    EXPECT_EQ(GetParam().namesTheUdevRule, lines.join('\n').contains(kUdevRuleMention));
    EXPECT_EQ(GetParam().namesTheUdevRule, debug.contains(kUdevRuleMention));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ExchangeOpenFailure,
    ::testing::ValuesIn(openFailureCases()), CaseName());

// Reports that are not the awaited reply (keys typed meanwhile, another
// handle's hand-shake replies) are skipped while the exchange waits: one
// attempt completes.
struct InterferenceCase {
    const char* name;
    hidsim::Report report;
};

class ExchangeInterference : public Enumeration, public ::testing::WithParamInterface<InterferenceCase>
{
};

// A second thread injects a report every 20 ms while the exchange runs. The exchange must skip
// these reports, so it needs no retry and sends only one inquiry.
TEST_P(ExchangeInterference, OneAttemptCompletesDespiteOtherReports)
{
    const std::vector<int> ids = add({board()});
    std::atomic<bool> done{false};
    std::thread typing([&] {
        // Waits for a handle to be open, so the injected reports arrive during the exchange rather
        // than before it.
        waitUntil([&] { return hidsim::openHandleCount(ids[0]) > 0; });
        while (!done) {
            hidsim::inject(ids[0], GetParam().report);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const dailyLogTest::Mark before = dailyLogTest::mark();

    enumerator->getuUsbHidDeviceList();
    // Set before the join, or the typing loop would never end.
    done = true;
    typing.join();

    ASSERT_EQ(1, enumerator->hidStructInfoList().size());
    EXPECT_STREQ("Board26", enumerator->hidStructInfoList().front().hidName);
    EXPECT_EQ(InfoMap({{kKey1, kValue}}), enumerator->deviceInfoMap());
    const QStringList lines = dailyLogTest::textsSince(before);
    EXPECT_TRUE(lines.filter(QLatin1String("Timeout")).isEmpty()) << lines.join('\n').toStdString();
    EXPECT_EQ(1, int(writtenReports(ids[0], hidReport::CmdDeviceInfo).size()));
}

// A hand-shake reply: a report the exchange is not waiting for.
hidsim::Report handShakeReply()
{
    hidsim::Report r{};
    r[0] = 0x01;
    r[1] = hidReport::CmdHandShake;
    r[5] = 1;
    return r;
}

// A consumer report, like one produced by a media key.
hidsim::Report consumerReport()
{
    hidsim::Report r{};
    r[0] = 0x01;
    r[1] = hidReport::CmdConsumer;
    r[6] = 0x01;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ExchangeInterference,
    ::testing::Values(InterferenceCase{"KeyState", keyReport(0x04)},
                      InterferenceCase{"HandShakeReply", handShakeReply()},
                      InterferenceCase{"Consumer", consumerReport()}),
    CaseName());

// A keyboard listed by the last enumeration whose exchange fails this time
// (it was busy) keeps its entry; one never listed is not made up.
TEST_F(Enumeration, KnownKeyboardKeepsItsEntryWhenItsExchangeFails)
{
    // The first enumeration lists both keyboards and so becomes the previous result.
    const std::vector<int> ids = add({board(), board()});
    enumerator->getuUsbHidDeviceList();
    ASSERT_EQ(2, enumerator->hidStructInfoList().size());

    // Now the first listed keyboard and a third, never listed one both leave the
    // device-information inquiry unanswered.
    hidsim::setReplyBehaviour(ids[0], hidReport::CmdDeviceInfo, noReply());
    const int third = hidsim::addKeyboard();
    hidsim::setReplyBehaviour(third, hidReport::CmdDeviceInfo, noReply());
    enumerator->getuUsbHidDeviceList();

    const QList<hidStructInfo> list = enumerator->hidStructInfoList();
    // Still two entries: the known keyboard keeps its place and model, and the silent new one is
    // not added.
    ASSERT_EQ(2, list.size());
    EXPECT_EQ(simPath(ids[0]), QString::fromLatin1(list[0].path));
    EXPECT_STREQ("Board26", list[0].hidName);
    EXPECT_EQ(simPath(ids[1]), QString::fromLatin1(list[1].path));

    // Gone from the system, it goes from the list.
    hidsim::unplug(ids[0]);
    enumerator->getuUsbHidDeviceList();
    ASSERT_EQ(1, enumerator->hidStructInfoList().size());
    EXPECT_EQ(simPath(ids[1]), QString::fromLatin1(enumerator->hidStructInfoList()[0].path));
}

// The background enumeration leaves the GUI thread free: its timers run during
// the exchanges, and the results come with the signal on the GUI thread.
TEST_F(Enumeration, BackgroundEnumerationKeepsTheGuiThreadFree)
{
    add({board(), board()});
    int ticks = 0;
    QTimer tick;
    // A GUI-thread timer counts ticks during the enumeration; it can only tick if the GUI thread
    // stays free.
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    QThread* signalThread = nullptr;
    QObject::connect(enumerator.get(), &MainHidInterFace::sigGetHidListSuccessful,
                     [&] { signalThread = QThread::currentThread(); });

    // A second start is refused while the first enumeration still runs.
    ASSERT_TRUE(enumerator->startBackgroundEnumeration());
    EXPECT_TRUE(enumerator->isEnumerating());
    EXPECT_FALSE(enumerator->startBackgroundEnumeration());
    // Waits up to 10 s for the single list signal.
    ASSERT_TRUE(waitUntil([&] { return listSignals == 1; }, 10000));

    EXPECT_EQ(QThread::currentThread(), signalThread);
    EXPECT_FALSE(enumerator->isEnumerating());
    EXPECT_EQ(2, listSizeInSlot);
    EXPECT_EQ(2, enumerator->deviceInfoMap().size());
    // Two exchanges take a second at least; the timer went on meanwhile.
    EXPECT_GT(ticks, 25);
}

// An enumerator destroyed while its background enumeration runs waits for it.
TEST_F(Enumeration, DestroyedWhileEnumeratingInTheBackground)
{
    add({board()});
    ASSERT_TRUE(enumerator->startBackgroundEnumeration());
    // Destroyed at once: the destructor waits for the background work, and no signal may come
    // afterwards.
    enumerator.reset();
    runEvents(50);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(0, listSignals);
}

TEST_F(Enumeration, RunsTheExchangeWithAKeyboardOpenInARunningTransport)
{
    const std::vector<int> ids = add({board()});
    // A running transport with thread index 1 keeps its own handle open on the same keyboard.
    MainHidInterFace transport(1, QStringLiteral("Board26"));
    Received received(&transport);
    ASSERT_EQ(0, transport.hidOpenPath(keyboardIdentity::vendorId, keyboardIdentity::productId,
                                       simPath(ids[0])));
    transport.start();
    // The serial reply shows that the transport's first write is done and recorded.
    ASSERT_TRUE(waitUntil([&] { return !received.serials.empty(); }));
    // The handle the transport writes with; the exchange's inquiry must come from another one.
    const int transportHandle = hidsim::written(ids[0]).front().handle;

    enumerator->getuUsbHidDeviceList();

    ASSERT_EQ(1, enumerator->hidStructInfoList().size());
    EXPECT_STREQ("Board26", enumerator->hidStructInfoList().front().hidName);
    EXPECT_EQ(InfoMap({{kKey1, kValue}}), enumerator->deviceInfoMap());
    const std::vector<hidsim::Written> inquiries = writtenReports(ids[0], hidReport::CmdDeviceInfo);
    ASSERT_EQ(1u, inquiries.size());
    EXPECT_NE(transportHandle, inquiries.front().handle);

    // The transport's own reader got the exchange's replies too and delivered them.
    EXPECT_TRUE(waitUntil([&] { return received.arrivedWithCommand(hidReport::CmdDeviceInfo) == 2; }));
    EXPECT_TRUE(transport.isRunning());
    // The transport still closes normally after the exchange.
    EXPECT_EQ(0, transport.hidApi_Close());
}

} // namespace
