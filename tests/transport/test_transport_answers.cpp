// Answers given on the transport's reading thread, against the simulated
// keyboard: an answerer that answers some key reports and leaves others to the
// GUI thread, and the rules the transport keeps around it. Answers must leave
// in the order of their reports whichever thread gives them (the answerer
// orders what it saw, the transport what it did not), and an answer needs
// nothing of the GUI thread.

#include "MainHidInterFace.h"
#include "hidReport.h"
#include "hidsim.h"
#include "inputAnswerer.h"
#include "keyboardIdentity.h"
#include "transportTestSupport.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

using namespace transporttest;

namespace {

using keyboardIdentity::productId;
using keyboardIdentity::vendorId;

constexpr uint8_t kA = 0x04, kB = 0x05, kC = 0x06;
constexpr uint8_t kAnswerMark = 0xA0;

// The answer to a press of `usage`: a keyboard report with the usage and a
// mark, so an answer can be told from anything else written.
hidReport::Frame answerFor(uint8_t usage)
{
    const unsigned char keys[8] = {0, kAnswerMark, usage};
    return hidReport::keyboardReport(keys);
}

// The usages of the answers written, in order.
std::vector<uint8_t> answersWritten(int keyboard)
{
    std::vector<uint8_t> usages;
    for (const hidsim::Written& w : writtenReports(keyboard, hidReport::CmdKeyboard)) {
        if (w.data[hidReport::kPayloadOffset + 1] == kAnswerMark)
            usages.push_back(w.data[hidReport::kPayloadOffset + 2]);
    }
    return usages;
}

// Answers key reports whose first usage is not in `leftToGui`; may be held
// inside its answer until released.
class ScriptedAnswerer : public inputAnswerer
{
public:
    bool answerOnReadingThread(const keyReportSink*, const unsigned char* report, int, keyReportSink& out) override
    {
        ++asked;
        if (report[1] != hidReport::CmdKeyboard)
            return false;
        const uint8_t usage = report[hidReport::kPayloadOffset + 2];
        if (leftToGui.count(usage))
            return false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            inAnswer = true;
            changed.notify_all();
            changed.wait(lock, [this] { return !hold; });
            inAnswer = false;
        }
        const hidReport::Frame answer = answerFor(usage);
        out.queueReport(answer.data(), int(answer.size()));
        answeredNs = hidsim::nowNs();
        return true;
    }

    // Held while holdIdle is set, with the reading side's lock taken.
    void idleOnReadingThread(const keyReportSink*, keyReportSink&) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        inIdle = holdIdle;
        changed.notify_all();
        changed.wait(lock, [this] { return !holdIdle; });
        inIdle = false;
    }

    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        hold = false;
        holdIdle = false;
        changed.notify_all();
    }

    void holdIdleTurns(bool held)
    {
        std::lock_guard<std::mutex> lock(mutex);
        holdIdle = held;
        changed.notify_all();
    }

    bool waitInIdle()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [this] { return inIdle; });
    }

    bool waitInAnswer()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [this] { return inAnswer; });
    }

    std::set<uint8_t> leftToGui;
    std::atomic<int> asked{0};
    // When the last answer was handed to the transport (hidsim::nowNs).
    std::atomic<uint64_t> answeredNs{0};
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false;       // guarded by mutex
    bool inAnswer = false;   // guarded by mutex
    bool holdIdle = false;   // guarded by mutex
    bool inIdle = false;     // guarded by mutex
};

// What the device page does with a report: an unanswered key report is
// answered on the GUI thread, an answered one only noted.
struct Delivered {
    uint8_t usage;
    bool answered;
};

class TransportAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hidsim::reset();
        keyboard = hidsim::addKeyboard();
        // Only the injected reports come in while a test runs.
        hidsim::ReplyBehaviour silent;
        silent.drop = true;
        hidsim::setReplyBehaviour(keyboard, hidReport::CmdHandShake, silent);
        hidsim::setReplyBehaviour(keyboard, hidReport::CmdSerialInquiry, silent);

        hid = std::make_unique<MainHidInterFace>(1, QStringLiteral("Board26"));
        receiver = std::make_unique<QObject>();
        QObject::connect(hid.get(), &MainHidInterFace::sigHidDataArrived, receiver.get(),
                         [this](const hidReport::Frame& data, int, int, bool answered) {
                             if (data[1] != hidReport::CmdKeyboard)
                                 return;
                             const uint8_t usage = data[hidReport::kPayloadOffset + 2];
                             delivered.push_back({usage, answered});
                             if (onDelivery)
                                 onDelivery(usage);
                             if (!answered) {
                                 const hidReport::Frame answer = answerFor(usage);
                                 hid->queueReport(answer.data(), int(answer.size()));
                             }
                         });
        ASSERT_EQ(0, hid->hidOpenPath(vendorId, productId, simPath(keyboard)));
        hid->start();
        // The serial inquiry is out: nothing of the open is left to come.
        ASSERT_TRUE(hidsim::waitWritten(keyboard, [](const std::vector<hidsim::Written>& w) { return !w.empty(); },
                                        5000));
        hid->setAnswerer(&answerer);
    }

    void TearDown() override
    {
        answerer.release();
        hid->setAnswerer(nullptr);
        hid->hidApi_Close();
        hid.reset();
        hidsim::reset();
    }

    // Runs `inside` once, within the delivery of the first report of `usage`:
    // a receiver that runs an event loop of its own there.
    void duringFirstDeliveryOf(uint8_t usage, std::function<void()> inside)
    {
        auto done = std::make_shared<bool>(false);
        onDelivery = [usage, done, inside = std::move(inside)](uint8_t delivered) {
            if (delivered != usage || *done)
                return;
            *done = true;
            inside();
        };
    }

    bool waitForAnswers(size_t count, int timeoutMs = 5000)
    {
        return hidsim::waitWritten(
            keyboard, [this, count](const std::vector<hidsim::Written>&) { return answersWritten(keyboard).size() >= count; },
            timeoutMs);
    }

    int keyboard = 0;
    ScriptedAnswerer answerer;
    std::unique_ptr<MainHidInterFace> hid;
    std::unique_ptr<QObject> receiver;
    std::vector<Delivered> delivered;
    std::function<void(uint8_t)> onDelivery;
};

// The GUI thread runs no events here at all: the answer still goes out, and
// the report reaches the GUI thread afterwards, marked as answered.
TEST_F(TransportAnswers, AnAnsweredReportIsWrittenWithoutTheGuiThread)
{
    hidsim::injectKeys(keyboard, 0, {kA});
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(std::vector<uint8_t>{kA}, answersWritten(keyboard));
    EXPECT_TRUE(delivered.empty());

    ASSERT_TRUE(waitUntil([&] { return !delivered.empty(); }));
    runEvents(50);   // room for what must not come: a slow machine only hides a fault
    ASSERT_EQ(1u, delivered.size());
    EXPECT_TRUE(delivered[0].answered);
    // Not answered a second time on the GUI thread.
    EXPECT_EQ(std::vector<uint8_t>{kA}, answersWritten(keyboard));
}

// A burst of answered reports, one a millisecond as fast typing or a game
// sends them, while the GUI thread idles in its event loop: it learns of them
// in batches, woken at most once per follow-up span (and once more for the
// burst's tail), never once per report, and still sees every one in order.
TEST_F(TransportAnswers, AnsweredReportsWakeAnIdleGuiThreadOncePerSpanNotPerReport)
{
    struct WakeCounter : QObject {
        int wakes = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            wakes += event->type() == QEvent::MetaCall ? 1 : 0;
            return false;
        }
    } counter;
    hid->installEventFilter(&counter);
    constexpr int kReports = 40;
    QEventLoop idle;
    onDelivery = [&](uint8_t) {
        if (delivered.size() == size_t(kReports))
            idle.quit();
    };
    QTimer::singleShot(10000, &idle, &QEventLoop::quit);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kReports; ++i)
        hidsim::inject(keyboard, keyReport(i % 2 ? kA : kB), i + 1);
    idle.exec();
    const auto spanMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    hid->removeEventFilter(&counter);

    ASSERT_EQ(size_t(kReports), delivered.size());
    for (int i = 0; i < kReports; ++i) {
        EXPECT_EQ(i % 2 ? kA : kB, delivered[size_t(i)].usage) << i;
        EXPECT_TRUE(delivered[size_t(i)].answered) << i;
    }
    EXPECT_LE(counter.wakes, int(spanMs / MainHidInterFace::kFollowUpDelay) + 2)
        << "over " << spanMs.count() << " ms";
}

// On a busy computer a woken thread may wait milliseconds for a processor.
// A reading thread that is not run holds no answer back: the other takes the
// reports and answers each once, in order, and the held one, run again,
// finds them answered.
TEST_F(TransportAnswers, AReadingThreadThatIsNotRunHoldsNoAnswerBack)
{
    ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return hidsim::waitingHandles(keyboard).size() == 2; }));
    std::vector<uint8_t> expected;
    for (int held : hidsim::waitingHandles(keyboard)) {
        hidsim::holdReads(keyboard, held, true);
        for (uint8_t usage : {kA, kB, kC}) {
            hidsim::injectKeys(keyboard, 0, {usage});
            expected.push_back(usage);
        }
        EXPECT_TRUE(waitForAnswers(expected.size())) << "handle " << held << " held";
        hidsim::holdReads(keyboard, held, false);
        hidsim::injectKeys(keyboard, 0, {kA});
        expected.push_back(kA);
        ASSERT_TRUE(waitForAnswers(expected.size()));
        ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return hidsim::unreadReports(keyboard) == 0; }));
        EXPECT_EQ(expected, answersWritten(keyboard)) << "handle " << held << " held";
    }
}

// A reading thread may hold the lock past its last read (an idle turn here),
// let go and then not be run. A report that comes meanwhile woke the other
// thread, which takes and answers it once the lock is free, whichever of the
// two threads is the one not run.
TEST_F(TransportAnswers, AReportThatComesWhileTheOtherThreadHoldsTheLockIsAnsweredByTheThreadItWoke)
{
    ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return hidsim::waitingHandles(keyboard).size() == 2; }));
    const std::vector<int> waits = hidsim::waitingHandles(keyboard);
    std::vector<uint8_t> expected;
    hidsim::collectReads(true);
    for (const uint8_t usage : {kA, kB}) {
        const int woken = waits[expected.size()];
        const int other = waits[1 - expected.size()];
        // The thread on `woken` stays in its read until the report is there;
        // the other one runs out its read and stays in its idle turn.
        hidsim::holdReads(keyboard, woken, true);
        ASSERT_TRUE(quorixtest::waitWithoutEvents([&] {
            const std::vector<int> blocked = hidsim::blockedReads(keyboard);
            return std::count(blocked.begin(), blocked.end(), woken) == 1;
        }));
        answerer.holdIdleTurns(true);
        ASSERT_TRUE(answerer.waitInIdle());
        // Once it has let go, the other thread is not run.
        hidsim::holdReads(keyboard, other, true);
        hidsim::takeReads();
        hidsim::injectKeys(keyboard, 0, {usage});
        expected.push_back(usage);
        hidsim::holdReads(keyboard, woken, false);
        ASSERT_TRUE(quorixtest::waitWithoutEvents([&] {
            const std::vector<hidsim::ReadOf> reads = hidsim::takeReads();
            return std::any_of(reads.begin(), reads.end(), [&](const hidsim::ReadOf& r) { return r.handle == woken; });
        }));
        // The time is the point here: the woken thread must reach the lock
        // while the other still holds it, and nothing it does there can be
        // seen from outside. The verdict never rests on it: the wait below
        // sees the outcome, and a thread that has not got so far meanwhile
        // only makes this round pass as it did before the fix.
        QThread::msleep(20);
        answerer.holdIdleTurns(false);
        EXPECT_TRUE(waitForAnswers(expected.size())) << "handle " << other << " not run";
        hidsim::holdReads(keyboard, other, false);
        ASSERT_TRUE(waitForAnswers(expected.size()));
        ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return hidsim::unreadReports(keyboard) == 0; }));
    }
    hidsim::collectReads(false);
    EXPECT_EQ(expected, answersWritten(keyboard));
}

// The answerer is asked about every report and keeps its own answers in
// order (the key-function engine does): the transport hands a report it left
// to the GUI thread unanswered and one it answered marked, in read order.
TEST_F(TransportAnswers, EveryReportIsOfferedAndReachesTheGuiThreadInReadOrder)
{
    answerer.leftToGui = {kB};
    hidsim::injectKeys(keyboard, 0, {kB});
    hidsim::injectKeys(keyboard, 0, {kA});
    ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return answerer.asked.load() == 2; }));
    // Asked is counted as the answer starts; it is written a moment later.
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(std::vector<uint8_t>{kA}, answersWritten(keyboard));

    ASSERT_TRUE(waitUntil([&] { return delivered.size() == 2; }));
    EXPECT_EQ(kB, delivered[0].usage);
    EXPECT_FALSE(delivered[0].answered);
    EXPECT_EQ(kA, delivered[1].usage);
    EXPECT_TRUE(delivered[1].answered);
}

// Reports read while no answerer was set have nobody to keep them in order:
// an answerer set meanwhile is not asked until the GUI thread has handled
// them, so its answers do not overtake theirs.
TEST_F(TransportAnswers, ReportsReadWithoutAnAnswererKeepANewOneOutUntilHandled)
{
    hid->setAnswerer(nullptr);
    hidsim::injectKeys(keyboard, 0, {kB});
    // Handed on as unseen, not only read: an answerer set between the read
    // and the reading side's look is one it may ask, rightly.
    ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return hid->unseenReportsWaiting() == 1; }));
    hid->setAnswerer(&answerer);
    hidsim::injectKeys(keyboard, 0, {kA});
    ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return hidsim::unreadReports(keyboard) == 0; }));
    // A reading side that asked about the report would do so right after
    // reading it: this wait only confirms that it does not.
    QThread::msleep(100);
    EXPECT_EQ(0, answerer.asked.load());
    EXPECT_TRUE(answersWritten(keyboard).empty());

    ASSERT_TRUE(waitUntil([&] { return answersWritten(keyboard).size() == 2; }));
    EXPECT_EQ((std::vector<uint8_t>{kB, kA}), answersWritten(keyboard));

    // Handled: the next report is answered on the reading side again.
    hidsim::injectKeys(keyboard, 0, {kC});
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_EQ((std::vector<uint8_t>{kB, kA, kC}), answersWritten(keyboard));
    ASSERT_TRUE(waitUntil([&] { return delivered.size() == 3; }));
    EXPECT_TRUE(delivered[2].answered);
}

// A receiver that waits in an event loop of its own (a profile switch waiting
// for the keyboard) has not handled a report read without an answerer until
// it returns: a report arriving meanwhile is not answered ahead of it.
TEST_F(TransportAnswers, AReceiverInANestedEventLoopKeepsTheAnswererOut)
{
    hid->setAnswerer(nullptr);
    duringFirstDeliveryOf(kB, [&] {
        hid->setAnswerer(&answerer);
        hidsim::injectKeys(keyboard, 0, {kA});
        // The nested loop lasts until the reading side has taken the report,
        // however slow the machine, and then a little longer to confirm that
        // it is not answered there.
        waitUntil([&] { return hidsim::unreadReports(keyboard) == 0; });
        runEvents(100);
    });
    hidsim::injectKeys(keyboard, 0, {kB});
    ASSERT_TRUE(waitUntil([&] { return delivered.size() == 2; }));
    runEvents(50);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(0, answerer.asked.load());
    EXPECT_FALSE(delivered[1].answered);
}

// A receiver that runs an event loop of its own (a profile switch waiting for
// the keyboard) while more reports wait behind its own, taken up in the same
// turn, and a newer one comes meanwhile: the GUI thread still gets them all
// in read order.
TEST_F(TransportAnswers, AReceiverInANestedEventLoopSeesTheReportsAfterItsOwnInReadOrder)
{
    hid->setAnswerer(nullptr);
    duringFirstDeliveryOf(kB, [&] {
        hidsim::injectKeys(keyboard, 0, {kC});
        waitUntil([&] { return delivered.size() == 3; });
    });
    hidsim::injectKeys(keyboard, 0, {kB});
    hidsim::injectKeys(keyboard, 0, {kA});
    // Both read before the GUI thread takes up either.
    ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return hidsim::unreadReports(keyboard) == 0; }));
    ASSERT_TRUE(waitUntil([&] { return delivered.size() == 3; }));
    std::vector<uint8_t> order;
    for (const Delivered& d : delivered)
        order.push_back(d.usage);
    EXPECT_EQ((std::vector<uint8_t>{kB, kA, kC}), order);
}

// Commands queued before the report was read go out before its answer.
TEST_F(TransportAnswers, AnAnswerGoesBehindCommandsAlreadyQueued)
{
    constexpr int kCommands = 5000;
    for (int i = 0; i < kCommands; ++i) {
        const hidReport::Frame c = hidReport::handShake();
        hid->queueReport(c.data(), int(c.size()));
    }
    hidsim::injectKeys(keyboard, 0, {kA});
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_TRUE(hidsim::waitWritten(
        keyboard,
        [](const std::vector<hidsim::Written>& w) {
            return std::count_if(w.begin(), w.end(),
                                 [](const hidsim::Written& x) { return x.data[1] == hidReport::CmdHandShake; })
                >= kCommands;
        },
        5000));
    const std::vector<hidsim::Written> all = hidsim::written(keyboard);
    const auto answer = std::find_if(all.begin(), all.end(), [](const hidsim::Written& w) {
        return w.data[1] == hidReport::CmdKeyboard && w.data[hidReport::kPayloadOffset + 1] == kAnswerMark;
    });
    ASSERT_NE(answer, all.end());
    const long handShakesBefore = std::count_if(all.begin(), answer, [](const hidsim::Written& w) {
        return w.data[1] == hidReport::CmdHandShake;
    });
    EXPECT_EQ(kCommands, handShakesBefore);
}

// A command the keyboard must digest before the next one (a custom light's
// last grid chunk) holds every command and answer queued after it until its
// pause has passed, in the order they came; the reading thread hands its
// answer over meanwhile and goes on reading, it does not wait for the pause.
TEST_F(TransportAnswers, NothingQueuedAfterAPausedCommandIsWrittenBeforeThePauseEnds)
{
    constexpr auto kPause = std::chrono::milliseconds(1500);
    constexpr uint8_t kCommandMark = 0xC0;
    const auto commandNumbered = [](uint8_t number) {
        const unsigned char keys[8] = {0, kCommandMark, number};
        return hidReport::keyboardReport(keys);
    };
    const auto isCommand = [](const hidsim::Written& w) {
        return w.data[1] == hidReport::CmdKeyboard && w.data[hidReport::kPayloadOffset + 1] == kCommandMark;
    };
    const auto isAnswer = [](const hidsim::Written& w) {
        return w.data[1] == hidReport::CmdKeyboard && w.data[hidReport::kPayloadOffset + 1] == kAnswerMark;
    };
    ASSERT_TRUE(forgetWrittenOnceOut(keyboard, hid.get()));
    const hidReport::Frame paused = commandNumbered(1);
    ASSERT_EQ(0, hid->queueReportThenPause(paused.data(), kPause));
    ASSERT_TRUE(hidsim::waitWritten(
        keyboard, [&](const std::vector<hidsim::Written>& w) { return !w.empty() && isCommand(w.front()); }, 5000));
    const uint64_t pauseEnds = hidsim::written(keyboard).front().timeNs
        + uint64_t(std::chrono::nanoseconds(kPause).count());
    const hidReport::Frame next = commandNumbered(2);
    hid->queueReport(next.data(), int(next.size()));
    hidsim::injectKeys(keyboard, 0, {kA});
    hidsim::injectKeys(keyboard, 0, {kB});
    // Both reports are taken and answered on the reading side during the pause.
    ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return answerer.asked.load() == 2; }, 5000));
    EXPECT_LT(answerer.answeredNs.load(), pauseEnds) << "the reading thread waited for the pause";

    ASSERT_TRUE(waitForAnswers(2));
    std::vector<std::string> order;
    for (const hidsim::Written& w : hidsim::written(keyboard)) {
        if (isCommand(w))
            order.push_back("command " + std::to_string(w.data[hidReport::kPayloadOffset + 2]));
        else if (isAnswer(w))
            order.push_back("answer " + std::to_string(w.data[hidReport::kPayloadOffset + 2]));
        else
            continue;
        if (order.size() > 1) {
            EXPECT_GE(w.timeNs, pauseEnds) << order.back() << " written during the pause";
        }
    }
    const std::vector<std::string> expected{"command 1", "command 2", "answer " + std::to_string(kA),
                                            "answer " + std::to_string(kB)};
    EXPECT_EQ(expected, order);
}

// A close does not wait for a pause that holds the queue.
// The keyboard has a report once its write returns, which a busy machine or
// a slow bus can make late: the pause it needs runs from there, whole, up to
// the next write.
TEST_F(TransportAnswers, APauseRunsWholeFromTheEndOfItsCommandsWrite)
{
    constexpr auto kWrite = std::chrono::milliseconds(40);
    constexpr auto kPause = std::chrono::milliseconds(60);
    const hidReport::Frame paused = hidReport::handShake();
    const unsigned char marked[8] = {0, 0xC1};
    const hidReport::Frame next = hidReport::keyboardReport(marked);
    hidsim::setWriteTime(keyboard, int(kWrite.count()));
    ASSERT_TRUE(forgetWrittenOnceOut(keyboard, hid.get()));
    ASSERT_EQ(0, hid->queueReportThenPause(paused.data(), kPause));
    hid->queueReport(next.data(), int(next.size()));
    ASSERT_TRUE(waitForReport(keyboard, toReport(next)));
    const std::vector<hidsim::Written> all = hidsim::written(keyboard);
    const auto written = [&](const hidReport::Frame& report) {
        return std::find_if(all.begin(), all.end(), [&](const hidsim::Written& w) { return w.data == toReport(report); });
    };
    const auto first = written(paused);
    const auto second = written(next);
    ASSERT_TRUE(first != all.end() && second != all.end());
    // Each is written when its write returns: the next write began kWrite
    // before it was.
    EXPECT_GE(second->timeNs - first->timeNs, uint64_t(std::chrono::nanoseconds(kWrite + kPause).count()))
        << "the pause was counted from before the paused command's write";
    hidsim::setWriteTime(keyboard, 0);
}

TEST_F(TransportAnswers, CloseDuringAPauseEndsPromptly)
{
    const hidReport::Frame paused = hidReport::handShake();
    ASSERT_EQ(0, hid->queueReportThenPause(paused.data(), std::chrono::minutes(10)));
    hid->queueReport(paused.data(), int(paused.size()));
    // On the owner's thread, as the program closes it: a close that waited
    // for the pause would take ten minutes.
    const auto started = std::chrono::steady_clock::now();
    hid->hidApi_Close();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(1));
}

// Without an answerer, and on a transport that passes its reports back, the
// reading side answers nothing itself.
TEST_F(TransportAnswers, NoAnswererAndPassBackAnswerNothingOnTheReadingSide)
{
    hid->setAnswerer(nullptr);
    hidsim::injectKeys(keyboard, 0, {kA});
    ASSERT_TRUE(waitUntil([&] { return delivered.size() == 1; }));
    EXPECT_FALSE(delivered[0].answered);

    hid->setAnswerer(&answerer);
    hid->setEmitData(false);
    hidsim::injectKeys(keyboard, 0, {kB});
    EXPECT_TRUE(waitForReport(keyboard, keyReport(kB)));
    runEvents(50);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(0, answerer.asked.load());
    EXPECT_EQ(1u, delivered.size());
}

// Once setAnswerer returns, the previous answerer is no longer in use: it
// waits for an answer in progress, so the answerer's owner may delete it.
TEST_F(TransportAnswers, ReplacingTheAnswererWaitsForAnAnswerInProgress)
{
    {
        std::lock_guard<std::mutex> lock(answerer.mutex);
        answerer.hold = true;
    }
    hidsim::injectKeys(keyboard, 0, {kA});
    ASSERT_TRUE(answerer.waitInAnswer());

    auto cleared = std::async(std::launch::async, [this] { hid->setAnswerer(nullptr); });
    EXPECT_EQ(std::future_status::timeout, cleared.wait_for(std::chrono::milliseconds(100)));
    answerer.release();
    EXPECT_EQ(std::future_status::ready, cleared.wait_for(std::chrono::seconds(5)));
    EXPECT_TRUE(waitForAnswers(1));
}

// A close while an answer is being given waits for it, and the transport
// closes as usual: the report was read, so its answer goes out, and the
// close's release after it.
TEST_F(TransportAnswers, CloseDuringAnAnswerEndsPromptly)
{
    {
        std::lock_guard<std::mutex> lock(answerer.mutex);
        answerer.hold = true;
    }
    hidsim::injectKeys(keyboard, 0, {kA});
    ASSERT_TRUE(answerer.waitInAnswer());
    // Released only once the close has begun, which it marks first thing.
    std::thread releaser([this] {
        quorixtest::waitWithoutEvents([this] { return !hid->isOpen(); });
        answerer.release();
    });
    hid->hidApi_Close();
    releaser.join();
    EXPECT_FALSE(hid->isOpen());
    EXPECT_EQ(std::vector<uint8_t>{kA}, answersWritten(keyboard));
    const std::vector<hidsim::Written> keyReports = writtenReports(keyboard, hidReport::CmdKeyboard);
    ASSERT_FALSE(keyReports.empty());
    const hidsim::Report& last = keyReports.back().data;
    EXPECT_TRUE(std::all_of(last.begin() + hidReport::kPayloadOffset, last.end(), [](uint8_t b) { return b == 0; }))
        << "the answer was left held";
}

} // namespace
