// The transport thread of one keyboard against the simulated keyboard: what is
// written, in which order, what is delivered, and how it closes.

#include "MainHidInterFace.h"
#include "Timer.h"
#include "hidReport.h"
#include "hidsim.h"
#include "keyboardIdentity.h"
#include "transportTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace transporttest;

namespace {

using KeyboardBytes = std::array<unsigned char, 8>;

using keyboardIdentity::productId;
using keyboardIdentity::vendorId;

const char kSerial[] = "0123456789abcdef0123456789abcdef";

// A colour packet that carries `id` as its packet index, so the order in which
// packets reach the keyboard can be read back.
hidReport::Frame lightReport(int id)
{
    const unsigned char rgb[3] = {0x10, 0x20, 0x30};
    return hidReport::colourPacket(0, id, rgb, 3);
}

// A command the keyboard only records, told apart by byte 6.
hidReport::Frame command(int id)
{
    const unsigned char keys[8] = {};
    hidReport::Frame f = hidReport::keyboardReport(keys);
    f[6] = static_cast<unsigned char>(id);
    return f;
}

std::vector<int> lightIdsWritten(int keyboard)
{
    std::vector<int> ids;
    for (const hidsim::Written& w : writtenReports(keyboard, hidReport::CmdColourPacket))
        ids.push_back(w.data[4]);
    return ids;
}

class Transport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hidsim::reset();
        hidsim::KeyboardConfig config;
        config.serialNumber = kSerial;
        keyboard = hidsim::addKeyboard(config);
    }

    void TearDown() override
    {
        transports.clear();
        hidsim::reset();
    }

    MainHidInterFace* makeTransport(int threadIndex = 1, const QString& name = QStringLiteral("Board26"))
    {
        transports.push_back(std::make_unique<MainHidInterFace>(threadIndex, name));
        return transports.back().get();
    }

    // An open transport whose thread has not started yet.
    MainHidInterFace* openTransport(int id)
    {
        MainHidInterFace* hid = makeTransport();
        EXPECT_EQ(0, hid->hidOpenPath(vendorId, productId, simPath(id)));
        return hid;
    }

    void offerLight(MainHidInterFace* hid, int from, int to)
    {
        for (int id = from; id <= to; ++id) {
            const hidReport::Frame f = lightReport(id);
            EXPECT_EQ(0, hid->queueLightReport(f.data(), 64));
        }
    }

    int keyboard = 0;
    std::vector<std::unique_ptr<MainHidInterFace>> transports;
};

TEST_F(Transport, SerialInquiryIsTheFirstReportWritten)
{
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    hid->start();

    ASSERT_TRUE(hidsim::waitWritten(keyboard, [](const std::vector<hidsim::Written>& w) { return !w.empty(); }, 10000));
    EXPECT_EQ(toReport(hidReport::serialInquiry()), hidsim::written(keyboard).front().data);
    // The reply is queued to the receiver from the reading thread: the test
    // ends only once it has been delivered, not while it is on its way.
    EXPECT_TRUE(waitUntil([&] { return !received.serials.empty(); }));
}

TEST_F(Transport, SerialReplyReachesBothSignals)
{
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    hid->start();

    ASSERT_TRUE(waitUntil([&] {
        return !received.serials.empty() && received.arrivedWithCommand(hidReport::CmdSerialInquiry) > 0;
    }));
    const Received::Serial& serial = received.serials.front();
    auto delivered = std::find_if(received.arrived.begin(), received.arrived.end(),
                                  [](const Received::Arrived& a) { return a.data[1] == hidReport::CmdSerialInquiry; });
    ASSERT_NE(delivered, received.arrived.end());

    EXPECT_EQ(static_cast<void*>(hid), serial.handle);
    EXPECT_EQ(QStringLiteral("Board26"), serial.name);
    EXPECT_EQ(64, delivered->length);
    EXPECT_EQ(1, delivered->threadIndex);
    EXPECT_EQ(serial.data, delivered->data);
    EXPECT_EQ(0, std::memcmp(serial.data.data() + 6, kSerial, 32));
}

// Reports are carried by value: a transport with no receiver, or one that
// goes with its reports still queued for the GUI thread, leaves nothing
// behind (the sanitized run checks for leaks).
TEST_F(Transport, ReportsNobodyTakesLeaveNothingBehind)
{
    MainHidInterFace* hid = openTransport(keyboard);
    hid->start();
    // The serial reply is read (and handed over) without an event loop, so
    // its delivery to the GUI thread is still queued when the transport goes.
    ASSERT_TRUE(hidsim::waitWritten(
        keyboard,
        [](const std::vector<hidsim::Written>& w) {
            return std::any_of(w.begin(), w.end(),
                               [](const hidsim::Written& x) { return x.data[1] == hidReport::CmdSerialInquiry; });
        },
        10000));
    // The reply is taken once the reading side has read everything; no event
    // loop runs meanwhile, so its hand-over is still queued.
    ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return hidsim::unreadReports(keyboard) == 0; }));
    hid->hidApi_Close();
    transports.clear();
    QCoreApplication::processEvents();
}

TEST_F(Transport, OpenEmitsItsSignal)
{
    MainHidInterFace* hid = makeTransport();
    Received received(hid);
    ASSERT_EQ(0, hid->hidOpenPath(vendorId, productId, simPath(keyboard)));
    EXPECT_TRUE(hid->isOpen());
    EXPECT_EQ(1, received.openSignals);   // emitted on the GUI thread, so already delivered
}

struct LightStep {
    enum Kind { Enable, Disable, Offer, Clear, Flush } kind;
    int from = 0;
    int to = 0;
};

struct LightCase {
    const char* name;
    std::vector<LightStep> steps;      // applied before the thread starts
    std::vector<int> expectedWritten;  // packet ids, in the order written
};

std::vector<int> range(int from, int to)
{
    std::vector<int> ids;
    for (int id = from; id <= to; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class LightBatch : public Transport, public ::testing::WithParamInterface<LightCase>
{
};

TEST_P(LightBatch, WritesExactlyTheTakenReports)
{
    const LightCase& c = GetParam();
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    for (const LightStep& step : c.steps) {
        switch (step.kind) {
        case LightStep::Enable: hid->setLightDataEnabled(true); break;
        case LightStep::Disable: hid->setLightDataEnabled(false); break;
        case LightStep::Offer: offerLight(hid, step.from, step.to); break;
        case LightStep::Clear: hid->clearLightQueue(); break;
        case LightStep::Flush: hid->requestLightQueueFlush(); break;
        }
    }
    hid->start();

    waitUntil([&] { return lightIdsWritten(keyboard).size() >= c.expectedWritten.size(); });
    runEvents(300);   // nothing further may follow
    EXPECT_EQ(c.expectedWritten, lightIdsWritten(keyboard));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LightBatch,
    ::testing::Values(
        LightCase{"TenTakenEleventhDropped",
                  {{LightStep::Enable}, {LightStep::Offer, 1, 11}},
                  range(1, 10)},
        LightCase{"OpenBatchIsNotWritten",
                  {{LightStep::Enable}, {LightStep::Offer, 1, 9}},
                  {}},
        LightCase{"DisabledReportsAreDropped",
                  {{LightStep::Offer, 1, 5}, {LightStep::Enable}, {LightStep::Offer, 6, 16}},
                  range(6, 15)},
        // Reports offered while a closed batch waits are dropped; once the queue
        // is empty the next report opens a batch that ends one frame and
        // begins the next.
        LightCase{"NewBatchOnlyOnEmptyQueueSpansTwoFrames",
                  {{LightStep::Enable}, {LightStep::Offer, 1, 10}, {LightStep::Offer, 11, 13},
                   {LightStep::Clear}, {LightStep::Offer, 14, 20}, {LightStep::Offer, 21, 24}},
                  join(range(14, 20), range(21, 23))},
        LightCase{"FlushEmptiesAfterTheNextWrite",
                  {{LightStep::Enable}, {LightStep::Offer, 1, 10}, {LightStep::Flush}},
                  {1}},
        LightCase{"FlushOnEmptyQueueWaitsForTheNextWrite",
                  {{LightStep::Flush}, {LightStep::Enable}, {LightStep::Offer, 1, 10}},
                  {1}}),
    CaseName());

TEST_F(Transport, QueuedLightReportsWaitWhileDisabled)
{
    MainHidInterFace* hid = openTransport(keyboard);
    hid->setLightDataEnabled(true);
    offerLight(hid, 1, 10);
    hid->setLightDataEnabled(false);
    hid->start();

    runEvents(300);   // room for what must not come: a slow machine only hides a fault
    EXPECT_TRUE(lightIdsWritten(keyboard).empty());

    hid->setLightDataEnabled(true);
    EXPECT_TRUE(waitUntil([&] { return lightIdsWritten(keyboard).size() == 10; }));
    EXPECT_EQ(range(1, 10), lightIdsWritten(keyboard));
}

TEST_F(Transport, CommandsGoBeforeALightBatch)
{
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    hid->setLightDataEnabled(true);
    offerLight(hid, 1, 10);
    for (int id = 1; id <= 3; ++id) {
        const hidReport::Frame f = command(id);
        ASSERT_EQ(0, hid->queueReport(f.data(), 64));
    }
    hid->start();

    ASSERT_TRUE(waitUntil([&] { return lightIdsWritten(keyboard).size() == 10; }));
    const std::vector<hidsim::Written> all = hidsim::written(keyboard);
    ASSERT_GE(all.size(), 14u);
    EXPECT_EQ(hidReport::CmdSerialInquiry, all[0].data[1]);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(toReport(command(i)), all[i].data) << "write " << i;
    for (size_t i = 4; i < 14; ++i)
        EXPECT_EQ(hidReport::CmdColourPacket, all[i].data[1]) << "write " << i;
}

// The tests forget what a keyboard was sent only once every command queued
// before is out: one taken from the queue and still being written counts as
// not out, so is one held behind a pause, and once all are out none of them
// comes after the record was cleared.
TEST_F(Transport, CommandsAreWrittenOnlyOnceTheLastQueuedIsOut)
{
    MainHidInterFace* hid = openTransport(keyboard);
    hid->start();
    ASSERT_TRUE(waitForReport(keyboard, toReport(hidReport::serialInquiry())));
    hidsim::setWriteTime(keyboard, 150);
    const hidReport::Frame slow = command(1);
    ASSERT_EQ(0, hid->queueReport(slow.data(), 64));
    // Asked before the record is read: a command out by the look is in the
    // record by the read.
    int looks = 0;
    bool record = false;
    while (!record) {
        const bool out = hid->commandsWritten();
        record = waitForReport(keyboard, toReport(slow), 0);
        ASSERT_FALSE(out && !record) << "out before its write returned";
        ++looks;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(looks, 1);

    hidsim::setWriteTime(keyboard, 20);
    for (int id = 2; id <= 4; ++id) {
        const hidReport::Frame f = command(id);
        ASSERT_EQ(0, hid->queueReportThenPause(f.data(), std::chrono::milliseconds(id == 3 ? 100 : 0)));
    }
    ASSERT_TRUE(forgetWrittenOnceOut(keyboard, hid));
    EXPECT_TRUE(hid->commandsWritten());
    const hidReport::Frame after = command(5);
    ASSERT_EQ(0, hid->queueReport(after.data(), 64));
    ASSERT_TRUE(waitForReport(keyboard, toReport(after)));
    // The writes run in order, so one of before the clear would be here first.
    const std::vector<hidsim::Written> written = hidsim::written(keyboard);
    ASSERT_EQ(1u, written.size());
    EXPECT_EQ(toReport(after), written[0].data);
}

TEST_F(Transport, PassBackWithDeliveryOffComesAfterQueuedCommands)
{
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    hid->setEmitData(false);
    hidsim::Report keyState{};
    keyState[0] = 0x01;
    keyState[1] = hidReport::CmdKeyboard;
    keyState[6] = 0x02;
    keyState[8] = 0x04;
    keyState[63] = 0x5C;   // the whole report must come back unchanged
    hidsim::inject(keyboard, keyState);
    for (int id = 1; id <= 3; ++id) {
        const hidReport::Frame f = command(id);
        ASSERT_EQ(0, hid->queueReport(f.data(), 64));
    }
    hid->start();

    auto indexOf = [&](const hidsim::Report& r) {
        const std::vector<hidsim::Written> all = hidsim::written(keyboard);
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].data == r)
                return int(i);
        }
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] { return indexOf(keyState) >= 0; }));
    EXPECT_GT(indexOf(keyState), indexOf(toReport(command(3))));
    EXPECT_EQ(0, received.arrivedWithCommand(hidReport::CmdKeyboard));
}

TEST_F(Transport, DeliveryOnHandsReportsOverAndWritesNothingBack)
{
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    hid->start();
    ASSERT_TRUE(waitUntil([&] { return !received.serials.empty(); }));

    hidsim::injectKeys(keyboard, 0x02, {0x04, 0x05});
    ASSERT_TRUE(waitUntil([&] { return received.arrivedWithCommand(hidReport::CmdKeyboard) == 1; }));
    const auto& key = *std::find_if(received.arrived.begin(), received.arrived.end(),
                                    [](const Received::Arrived& a) { return a.data[1] == hidReport::CmdKeyboard; });
    EXPECT_EQ(0x02, key.data[6]);
    EXPECT_EQ(0x04, key.data[8]);
    EXPECT_EQ(0x05, key.data[9]);
    runEvents(100);   // room for what must not come: a slow machine only hides a fault
    EXPECT_TRUE(writtenReports(keyboard, hidReport::CmdKeyboard).empty());
}

TEST_F(Transport, HandShakeIsQueuedEvery700Ms)
{
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    const uint64_t startedNs = hidsim::nowNs();
    hid->start();
    // They keep coming, however slowly a busy machine runs the timer.
    ASSERT_TRUE(waitUntil([&] { return writtenReports(keyboard, hidReport::CmdHandShake).size() >= 4; }, 30000));

    // A timer never fires early (a coarse one by at most 5%), and a busy
    // machine only makes the writes later: at most one hand-shake at the
    // start, then one a tick, so the fourth comes after three ticks at least.
    const std::vector<hidsim::Written> handShakes = writtenReports(keyboard, hidReport::CmdHandShake);
    EXPECT_GE(handShakes[3].timeNs - startedNs, uint64_t(3 * 665) * 1000000u);
    for (const hidsim::Written& w : handShakes)
        EXPECT_EQ(toReport(hidReport::handShake()), w.data);
}

struct QuietCase {
    const char* name;
    bool unplugged;      // reads fail: the reading side backs off
};

class QuietKeyboard : public Transport, public ::testing::WithParamInterface<QuietCase>
{
};

// Nothing polls: a quiet keyboard is read once per bounded read, a failing one
// ever more rarely; and a close ends either wait (how soon: bench_transport).
TEST_P(QuietKeyboard, ReadsRarelyAndClosesPromptly)
{
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    hid->start();
    ASSERT_TRUE(waitUntil([&] { return !received.serials.empty(); }));
    if (GetParam().unplugged)
        hidsim::unplug(keyboard);
    runEvents(1500);   // long enough for the back-off to grow

    const int before = hidsim::readPasses(keyboard);
    runEvents(1000);
    const int passes = hidsim::readPasses(keyboard) - before;
    // Hand-shake replies and the bounded reads of a quiet keyboard's two
    // reading threads (the second with the longer bound); a failing one is
    // tried at most every second by now. Polling would take thousands.
    EXPECT_LE(passes, GetParam().unplugged ? 3 : 45);
    EXPECT_TRUE(hid->isRunning());
    // The writing and the reading side each have a handle of their own, and
    // each of the two reading threads one to wait on.
    EXPECT_EQ(4, hidsim::openHandleCount(keyboard));

    EXPECT_EQ(0, hid->hidApi_Close());
    EXPECT_TRUE(hid->isFinished());
    EXPECT_EQ(0, hidsim::openHandleCount(keyboard));
}

INSTANTIATE_TEST_SUITE_P(States, QuietKeyboard,
                         ::testing::Values(QuietCase{"Idle", false}, QuietCase{"Unplugged", true}), CaseName());

enum class ClosedHow { NeverOpened, OpenFailed, Closed };

struct ClosedCase {
    const char* name;
    ClosedHow how;
};

class QueueingWhenClosed : public Transport, public ::testing::WithParamInterface<ClosedCase>
{
};

TEST_P(QueueingWhenClosed, ReturnsMinusOneAndQueuesNothing)
{
    MainHidInterFace* hid = makeTransport();
    switch (GetParam().how) {
    case ClosedHow::NeverOpened:
        break;
    case ClosedHow::OpenFailed:
        EXPECT_EQ(-1, hid->hidOpenPath(vendorId, productId, QStringLiteral("no-such-path")));
        break;
    case ClosedHow::Closed:
        ASSERT_EQ(0, hid->hidOpenPath(vendorId, productId, simPath(keyboard)));
        EXPECT_EQ(0, hid->hidApi_Close());
        break;
    }
    hid->setLightDataEnabled(true);
    const hidReport::Frame f = command(1);
    EXPECT_EQ(-1, hid->queueReport(f.data(), 64));
    for (int id = 1; id <= 10; ++id) {
        const hidReport::Frame light = lightReport(id);
        EXPECT_EQ(-1, hid->queueLightReport(light.data(), 64));
    }
    EXPECT_FALSE(hid->isOpen());
    // Starting the thread of a closed object runs no turn at all.
    hid->start();
    EXPECT_TRUE(hid->wait(5000));
    EXPECT_TRUE(hidsim::written(keyboard).empty());
}

INSTANTIATE_TEST_SUITE_P(States, QueueingWhenClosed,
                         ::testing::Values(ClosedCase{"NeverOpened", ClosedHow::NeverOpened},
                                           ClosedCase{"OpenFailed", ClosedHow::OpenFailed},
                                           ClosedCase{"Closed", ClosedHow::Closed}),
                         CaseName());

TEST_F(Transport, ClosingTwice)
{
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    // The 1 ms timer exists but does not tick: on Linux it has nothing to do.
    Timer* tick = hid->findChild<Timer*>();
    ASSERT_NE(nullptr, tick);
    EXPECT_FALSE(tick->GetIsCreateFlag());
    hid->start();
    ASSERT_TRUE(waitUntil([&] { return !received.serials.empty(); }));

    EXPECT_EQ(0, hid->hidApi_Close());
    EXPECT_TRUE(hid->isFinished());
    EXPECT_FALSE(hid->isOpen());
    EXPECT_FALSE(tick->GetIsCreateFlag());
    EXPECT_EQ(0, hidsim::openHandleCount(keyboard));
    EXPECT_EQ(1, hidsim::exitCount());

    EXPECT_EQ(0, hid->hidApi_Close());
    EXPECT_EQ(1, hidsim::exitCount());

    // No more hand-shakes once closed.
    const size_t writtenAtClose = hidsim::written(keyboard).size();
    runEvents(1000);
    EXPECT_EQ(writtenAtClose, hidsim::written(keyboard).size());
}

// A keyboard pulled out while colour frames stream to it: its transport says
// so once, then takes no report (so none is said to be sent) and writes none,
// also once the keyboard is back, and still closes.
TEST_F(Transport, UnplugWhileRunningIsSaidOnceAndNothingMoreIsWritten)
{
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    int failures = 0;
    QObject::connect(hid, &MainHidInterFace::sigHandleFailed, hid, [&] { ++failures; });
    hid->setLightDataEnabled(true);
    hid->start();
    ASSERT_TRUE(waitUntil([&] { return !received.serials.empty(); }));

    hidsim::unplug(keyboard);
    const hidReport::ColourFrame frame{};
    ASSERT_TRUE(waitUntil([&] {
        hid->queueColourFrame(frame);
        return hid->hasFailed();
    }));
    hidsim::plug(keyboard);
    EXPECT_TRUE(waitUntil([&] { return failures == 1; }));
    const size_t written = hidsim::written(keyboard).size();
    runEvents(300);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(1, failures);
    EXPECT_LE(received.writeErrors.size(), 1u);
    const hidReport::Frame key = hidReport::keyboardReport(KeyboardBytes{0, 0, 0x04}.data());
    EXPECT_EQ(-1, hid->queueReport(key.data(), 64));
    EXPECT_EQ(-1, hid->queueColourFrame(frame));
    EXPECT_EQ(written, hidsim::written(keyboard).size());

    EXPECT_TRUE(hid->isRunning());
    EXPECT_EQ(0, hid->hidApi_Close());
    EXPECT_TRUE(hid->isFinished());
    EXPECT_EQ(written, hidsim::written(keyboard).size());
}

// A close lets go of whatever the keyboard's last report of each kind held;
// a kind whose last report held nothing gets no release.
struct HeldAtCloseCase {
    const char* name;
    hidReport::Frame held;
    hidReport::Frame release;
};

class HeldAtClose : public Transport, public ::testing::WithParamInterface<HeldAtCloseCase>
{
};

TEST_P(HeldAtClose, IsReleasedBeforeTheHandleCloses)
{
    const HeldAtCloseCase c = GetParam();
    MainHidInterFace* hid = openTransport(keyboard);
    hid->start();
    ASSERT_EQ(0, hid->queueReport(c.held.data(), 64));
    ASSERT_TRUE(transporttest::waitForReport(keyboard, toReport(c.held)));
    ASSERT_TRUE(forgetWrittenOnceOut(keyboard, hid));
    hid->hidApi_Close();

    std::vector<hidsim::Report> after;
    for (const hidsim::Written& w : hidsim::written(keyboard))
        if (w.data[1] != hidReport::CmdHandShake)
            after.push_back(w.data);
    ASSERT_EQ(1u, after.size());
    EXPECT_EQ(toReport(c.release), after[0]);
}

hidReport::Frame fullKey(uint8_t byte6)
{
    hidReport::Frame input{};
    input[6] = byte6;
    return hidReport::fullKeyEcho(input.data());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HeldAtClose,
    ::testing::Values(
        HeldAtCloseCase{"Key", hidReport::keyboardReport(KeyboardBytes{0x02, 0, 0x04}.data()),
                        hidReport::keyboardReport(KeyboardBytes{}.data())},
        HeldAtCloseCase{"ModifierOnly", hidReport::keyboardReport(KeyboardBytes{0x01}.data()),
                        hidReport::keyboardReport(KeyboardBytes{}.data())},
        HeldAtCloseCase{"FullKey", fullKey(0x10), fullKey(0)},
        HeldAtCloseCase{"Media", hidReport::consumerReport(0x01, 0, 0), hidReport::consumerReport(0, 0, 0)},
        HeldAtCloseCase{"MouseButton", hidReport::mouseReport(0x01, 0), hidReport::mouseReport(0, 0)}),
    CaseName());

TEST_F(Transport, DestroyingARunningTransportStopsItsThreadAndClosesTheDevice)
{
    MainHidInterFace* hid = openTransport(keyboard);
    hid->start();
    ASSERT_TRUE(hidsim::waitWritten(keyboard, [](const std::vector<hidsim::Written>& w) { return !w.empty(); }, 10000));
    transports.clear();
    EXPECT_EQ(0, hidsim::openHandleCount(keyboard));
    EXPECT_EQ(1, hidsim::exitCount());
}

TEST_F(Transport, HidExitOnlyAfterTheLastOpenKeyboardCloses)
{
    const int second = hidsim::addKeyboard();
    MainHidInterFace* first = openTransport(keyboard);
    MainHidInterFace* other = openTransport(second);
    // The enumerating object is never opened and takes no part.
    makeTransport(0, QStringLiteral("mainThread"));
    first->start();
    other->start();

    EXPECT_EQ(0, first->hidApi_Close());
    EXPECT_EQ(0, hidsim::exitCount());
    EXPECT_EQ(0, other->hidApi_Close());
    EXPECT_EQ(1, hidsim::exitCount());
}

class OpenFailure : public Transport, public ::testing::WithParamInterface<OpenFailureCase>
{
};

TEST_P(OpenFailure, SaysWhyInTheDebugOutput)
{
    hidsim::reset();
    hidsim::KeyboardConfig config;
    config.openError = GetParam().libraryError;
    const int id = hidsim::addKeyboard(config);
    DebugCapture debug;

    MainHidInterFace* hid = makeTransport();
    Received received(hid);
    EXPECT_EQ(-1, hid->hidOpenPath(vendorId, productId, simPath(id)));
    EXPECT_FALSE(hid->isOpen());
    EXPECT_EQ(0, received.openSignals);
    EXPECT_TRUE(debug.lines().contains(QStringLiteral("Unable to open device\n")));
    EXPECT_EQ(GetParam().namesTheUdevRule, debug.contains(kUdevRuleMention));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, OpenFailure,
    ::testing::ValuesIn(openFailureCases()), CaseName());

} // namespace

namespace {

hidsim::Report serialReport(char fill)
{
    hidsim::Report r{};
    r[0] = 0x01;
    r[1] = hidReport::CmdSerialInquiry;
    r[5] = 0x20;
    std::fill(r.begin() + 6, r.begin() + 38, uint8_t(fill));
    return r;
}

// Only the reply to the inquiry sent at the open is a serial reply; later 0x15
// reports (random input) are delivered as any report and taken for nothing.
TEST_F(Transport, OnlyTheAskedSerialReplyIsHandedOver)
{
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    hid->start();
    ASSERT_TRUE(waitUntil([&] { return received.serials.size() == 1; }));
    for (char fill : {'a', 'b', 'c'})
        hidsim::inject(keyboard, serialReport(fill));
    ASSERT_TRUE(waitUntil([&] { return received.arrivedWithCommand(hidReport::CmdSerialInquiry) == 4; }));
    runEvents(100);   // room for what must not come: a slow machine only hides a fault
    ASSERT_EQ(1u, received.serials.size());
    EXPECT_EQ(0, std::memcmp(received.serials.front().data.data() + 6, kSerial, 32));
}

// A serial is written at most once per open keyboard.
TEST_F(Transport, SerialWriteIsClaimedOncePerOpen)
{
    MainHidInterFace* hid = openTransport(keyboard);
    EXPECT_TRUE(hid->claimSerialWrite());
    EXPECT_FALSE(hid->claimSerialWrite());
    hid->hidApi_Close();
    ASSERT_EQ(0, hid->hidOpenPath(vendorId, productId, simPath(keyboard)));
    EXPECT_TRUE(hid->claimSerialWrite());
}

// A keyboard pulled out leaves its transport failed; one that stays is not.
TEST_F(Transport, FailedHandleIsReported)
{
    const int other = hidsim::addKeyboard();
    MainHidInterFace* gone = openTransport(keyboard);
    MainHidInterFace* stays = openTransport(other);
    gone->start();
    stays->start();
    runEvents(200);   // room for what must not come: a slow machine only hides a fault
    EXPECT_FALSE(gone->hasFailed());
    hidsim::unplug(keyboard);
    hidsim::plug(keyboard);   // back at once: the old handle stays dead
    EXPECT_TRUE(waitUntil([&] { return gone->hasFailed(); }));
    runEvents(200);   // room for what must not come: a slow machine only hides a fault
    EXPECT_FALSE(stays->hasFailed());
    EXPECT_TRUE(gone->isOpen());
}

// A quit closes every keyboard: each is asked to end its threads first, then
// each is closed. A reading thread that is not run, whose read therefore does
// not end by its bound, still ends at once when the close wakes it, and every
// keyboard gets the release of what it holds.
TEST_F(Transport, KeyboardsWhoseReadingThreadsAreNotRunCloseSideBySide)
{
    constexpr int kKeyboards = 4;
    std::vector<int> ids{keyboard};
    while (int(ids.size()) < kKeyboards)
        ids.push_back(hidsim::addKeyboard());
    std::vector<MainHidInterFace*> hids;
    const hidReport::Frame held = hidReport::keyboardReport(KeyboardBytes{0, 0, 0x04}.data());
    for (int id : ids) {
        hids.push_back(openTransport(id));
        hids.back()->start();
        ASSERT_EQ(0, hids.back()->queueReport(held.data(), 64));
    }
    for (int id : ids) {
        ASSERT_TRUE(transporttest::waitForReport(id, toReport(held)));
        ASSERT_TRUE(waitUntil([&] { return hidsim::waitingHandles(id).size() == 2; }));
        for (int handle : hidsim::waitingHandles(id))
            hidsim::holdReads(id, handle, true);
        ASSERT_TRUE(waitUntil([&] { return hidsim::blockedReads(id).size() == 2; }));
        hidsim::clearWritten(id);
    }

    // Closes are made on the owner's thread; a close that waits for a thread
    // that is not run is let go after a while, so the test ends either way.
    std::promise<void> closed;
    std::atomic<bool> hung{false};
    std::thread watchdog([&, done = closed.get_future()] {
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
            return;
        hung = true;
        for (int id : ids) {
            for (int handle : hidsim::blockedReads(id))
                hidsim::holdReads(id, handle, false);
        }
    });
    for (MainHidInterFace* hid : hids)
        hid->beginClose();
    for (MainHidInterFace* hid : hids)
        hid->hidApi_Close();
    closed.set_value();
    watchdog.join();
    EXPECT_FALSE(hung) << "a close waited for a reading thread that is not run";
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_FALSE(hids[i]->isRunning());
        EXPECT_EQ(0, hidsim::openHandleCount(ids[i]));
        const std::vector<hidsim::Written> released = writtenReports(ids[i], hidReport::CmdKeyboard);
        ASSERT_EQ(1u, released.size());
        EXPECT_EQ(toReport(hidReport::keyboardReport(KeyboardBytes{}.data())), released[0].data);
    }
}

// A signal that lands on a reading thread ends its read early with EINTR, as
// hidraw's poll does, several times in a row when signals come in a burst.
// That is no failure: the keyboard stays open, the next report is delivered,
// and what a key holds is still released at the close.
struct InterruptedReadCase {
    const char* name;
    bool waitingReads;   // else the read that takes the reports
};

class InterruptedRead : public Transport, public ::testing::WithParamInterface<InterruptedReadCase>
{
};

TEST_P(InterruptedRead, IsNoFailure)
{
    MainHidInterFace* hid = openTransport(keyboard);
    Received received(hid);
    int failedSignals = 0;
    QObject::connect(hid, &MainHidInterFace::sigHandleFailed, [&] { ++failedSignals; });
    hid->start();
    ASSERT_TRUE(waitUntil([&] { return hidsim::waitingHandles(keyboard).size() == 2; }));
    const std::vector<int> waiting = hidsim::waitingHandles(keyboard);
    std::vector<int> interrupted = waiting;
    if (!GetParam().waitingReads) {
        // The handle that reads the reports is the one that never waits.
        hidsim::collectReads(true);
        hidsim::injectKeys(keyboard, 0, {0x05});
        ASSERT_TRUE(waitUntil([&] { return received.arrivedWithCommand(hidReport::CmdKeyboard) == 1; }));
        interrupted.clear();
        for (const hidsim::ReadOf& r : hidsim::takeReads()) {
            if (std::find(waiting.begin(), waiting.end(), r.handle) == waiting.end())
                interrupted.push_back(r.handle);
        }
        hidsim::collectReads(false);
        ASSERT_EQ(1u, interrupted.size());
    }
    const int before = received.arrivedWithCommand(hidReport::CmdKeyboard);
    for (int handle : interrupted)
        hidsim::interruptReads(keyboard, handle, 3);
    hidsim::injectKeys(keyboard, 0, {0x04});
    EXPECT_TRUE(waitUntil([&] { return received.arrivedWithCommand(hidReport::CmdKeyboard) == before + 1; }));
    EXPECT_FALSE(hid->hasFailed());
    EXPECT_EQ(0, failedSignals);

    const hidReport::Frame held = hidReport::keyboardReport(KeyboardBytes{0, 0, 0x04}.data());
    ASSERT_EQ(0, hid->queueReport(held.data(), 64));
    ASSERT_TRUE(transporttest::waitForReport(keyboard, toReport(held)));
    ASSERT_TRUE(forgetWrittenOnceOut(keyboard, hid));
    hid->hidApi_Close();
    const std::vector<hidsim::Written> released = writtenReports(keyboard, hidReport::CmdKeyboard);
    ASSERT_EQ(1u, released.size());
    EXPECT_EQ(toReport(hidReport::keyboardReport(KeyboardBytes{}.data())), released[0].data);
}

INSTANTIATE_TEST_SUITE_P(Reads, InterruptedRead,
                         ::testing::Values(InterruptedReadCase{"WaitingReads", true},
                                           InterruptedReadCase{"ReadOfTheReports", false}),
                         CaseName());

// A GUI thread that does not take the reports in holds no more than the bound;
// the rest is counted, and the newest key state still arrives.
TEST_F(Transport, InputQueueIsBoundedAndKeepsTheNewestKeyState)
{
    MainHidInterFace* hid = openTransport(keyboard);
    hid->start();
    ASSERT_TRUE(hidsim::waitWritten(keyboard, [](const std::vector<hidsim::Written>& w) { return !w.empty(); }, 5000));
    runEvents(200);   // the serial reply is in and handed over
    Received received(hid);

    // The GUI thread is busy (no events) while 1,000 reports come in, never
    // faster than the reading side takes them, so the simulated keyboard's own
    // 64-report limit loses none and only the transport's bound can.
    const auto readerCaughtUp = [&](int atMost) {
        return quorixtest::waitWithoutEvents([&] { return hidsim::unreadReports(keyboard) <= atMost; });
    };
    hidsim::Report consumer{};
    consumer[0] = 0x01;
    consumer[1] = hidReport::CmdConsumer;
    const int flood = 1000;
    for (int i = 0; i < flood; ++i) {
        ASSERT_TRUE(readerCaughtUp(32));
        hidsim::inject(keyboard, consumer);
    }
    ASSERT_TRUE(readerCaughtUp(0));
    hidsim::injectKeys(keyboard, 0, {0x04});
    hidsim::injectKeys(keyboard, 0, {0x05});
    ASSERT_TRUE(readerCaughtUp(0));

    const auto lastKeyIs = [&](uint8_t usage) {
        const auto last = std::find_if(received.arrived.rbegin(), received.arrived.rend(),
                                       [](const Received::Arrived& a) { return a.data[1] == hidReport::CmdKeyboard; });
        return last != received.arrived.rend() && last->data[8] == usage;
    };
    EXPECT_TRUE(waitUntil([&] { return lastKeyIs(0x05); }));
    EXPECT_LE(received.arrivedWithCommand(hidReport::CmdConsumer), 256);
    EXPECT_GT(hid->droppedReports(), 0u);

    // Once the GUI thread takes reports in again, nothing is lost.
    const quint64 droppedBefore = hid->droppedReports();
    received.arrived.clear();
    hidsim::injectKeys(keyboard, 0, {0x06});
    EXPECT_TRUE(waitUntil([&] { return received.arrivedWithCommand(hidReport::CmdKeyboard) == 1; }));
    EXPECT_EQ(droppedBefore, hid->droppedReports());
}

// A GUI thread that falls behind quick taps: beyond the queue's bound every
// press and its release still arrive, in order (merging a state with the
// next would lose the tap), and a state that repeats the one before it is
// all that may go.
TEST_F(Transport, BacklogKeepsEveryPressAndItsRelease)
{
    MainHidInterFace* hid = openTransport(keyboard);
    hid->start();
    ASSERT_TRUE(hidsim::waitWritten(keyboard, [](const std::vector<hidsim::Written>& w) { return !w.empty(); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return hidsim::unreadReports(keyboard) == 0; }));
    runEvents(50);   // the serial reply is in and handed over
    Received received(hid);

    const auto readerCaughtUp = [&](int atMost) {
        return quorixtest::waitWithoutEvents([&] { return hidsim::unreadReports(keyboard) <= atMost; });
    };
    const int taps = 300;   // 600 states, well beyond the queue's bound of 256
    for (int i = 0; i < taps; ++i) {
        ASSERT_TRUE(readerCaughtUp(32));
        hidsim::injectKeys(keyboard, 0, {uint8_t(0x04 + i % 20)});
        hidsim::injectKeys(keyboard, 0, {});
        hidsim::injectKeys(keyboard, 0, {});   // a repeat: tells nothing new
    }
    ASSERT_TRUE(readerCaughtUp(0));

    ASSERT_TRUE(waitUntil([&] { return received.arrivedWithCommand(hidReport::CmdKeyboard) >= 2 * taps; }));
    // Each tap's press, then its release, in order; repeats of a state may go.
    std::vector<uint8_t> changes;
    for (const Received::Arrived& a : received.arrived) {
        if (a.data[1] == hidReport::CmdKeyboard && (changes.empty() || changes.back() != a.data[8]))
            changes.push_back(a.data[8]);
    }
    std::vector<uint8_t> expected;
    for (int i = 0; i < taps; ++i) {
        expected.push_back(uint8_t(0x04 + i % 20));
        expected.push_back(0);
    }
    EXPECT_EQ(expected, changes);
    EXPECT_GT(hid->droppedReports(), 0u);
}

} // namespace
