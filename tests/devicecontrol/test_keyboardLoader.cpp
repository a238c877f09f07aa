// The loader of the current keyboard on a clock moved by hand, with real
// transports to the simulated keyboard: when the load's body runs after the
// serial wait, what a keyboard switched or unplugged meanwhile leaves of it,
// how often the light-mode inquiry asks and when it ends, and profile
// switches asked for while one waits.

#include "keyboardLoader.h"
#include "manualLoaderClock.h"
#include "lightingCommands.h"
#include "openKeyboardRegistry.h"
#include "profileSession.h"
#include "profileStore.h"

#include "MainHidInterFace.h"
#include "hidReport.h"
#include "hidsim.h"
#include "keyboardIdentity.h"
#include "transportTestSupport.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QSignalSpy>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using transporttest::CaseName;
using transporttest::simPath;

using ManualClock = ManualLoaderClock;

hidStructInfo infoOf(int keyboard)
{
    hidStructInfo info;
    info.vendorId = keyboardIdentity::vendorId;
    info.productId = keyboardIdentity::productId;
    copyHidField(info.path, hidsim::path(keyboard).c_str());
    copyHidField(info.hidName, "Board26");
    return info;
}

class KeyboardLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hidsim::reset();
        // The tests say when an inquiry is answered. A list the keyboard sent
        // on its own could be read after another keyboard became current and
        // be passed back to it, where it would count as one more inquiry.
        hidsim::ReplyBehaviour silent;
        silent.drop = true;
        for (int i = 0; i < 2; ++i) {
            ids[i] = hidsim::addKeyboard(hidsim::KeyboardConfig{});
            hidsim::setReplyBehaviour(ids[i], hidReport::CmdLightModeList, silent);
            hids[i] = keyboards.open(infoOf(ids[i]), &entries[i], true, [](MainHidInterFace*) {});
        }
        makeCurrent(0);
        clock = new ManualClock;
        loader = std::make_unique<KeyboardLoader>(keyboards, lighting, std::unique_ptr<LoaderClock>(clock));
    }
    void TearDown() override
    {
        loader.reset();
        keyboards.closeAll();
        hidsim::reset();
    }

    void makeCurrent(int k)
    {
        keyboards.setCurrentEntry(&entries[k]);
        keyboards.setCurrentTransport(simPath(ids[k]));
    }
    void unplug(int k)
    {
        keyboards.stopTransport(simPath(ids[k]));
        keyboards.forget(simPath(ids[k]));
        loader->keyboardClosed(hids[k]);
    }
    // The light-mode inquiries keyboard k has been sent, once everything
    // queued before this call has been written.
    int inquiriesSentTo(int k)
    {
        const QString marker = QStringLiteral("MarkerMarkerMarkerMarkerMarker%1").arg(k, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(LightingCommands::writeSerial(hids[k], marker));
        EXPECT_TRUE(hidsim::waitWritten(
            ids[k],
            [](const std::vector<hidsim::Written>& w) {
                return std::any_of(w.begin(), w.end(), [](const hidsim::Written& x) { return x.data[1] == 0x16; });
            },
            5000));
        return int(transporttest::writtenReports(ids[k], 0x0A).size());
    }

    OpenKeyboardRegistry keyboards;
    ProfileSession session;
    ProfileStore store{session};
    LightingCommands lighting{keyboards, store};
    ManualClock* clock = nullptr;
    std::unique_ptr<KeyboardLoader> loader;
    int ids[2] = {};
    MainHidInterFace* hids[2] = {};
    QObject entries[2];
};

// ---- The serial wait -----------------------------------------------------------

enum class Happens { SerialStored, SerialAdopted, OtherMadeCurrent, Unplugged, LaterLoad };

struct Event {
    qint64 atMs;
    Happens what;
};

// A body run: when, for which keyboard, and whether it found a serial number.
struct BodyRun {
    qint64 atMs;
    int keyboard;
    bool hadSerial;
    bool operator==(const BodyRun& o) const
    {
        return atMs == o.atMs && keyboard == o.keyboard && hadSerial == o.hadSerial;
    }
};
void PrintTo(const BodyRun& r, std::ostream* os)
{
    *os << "{" << r.atMs << " ms, keyboard " << r.keyboard << (r.hadSerial ? ", serial" : ", none") << "}";
}

struct SerialCase {
    const char* name;
    std::vector<Event> events;
    std::vector<BodyRun> runs;
    int loadedSignals;
    qint64 waitDoneAtMs;  // when serialWaitDone() first holds
};

class SerialWaitTest : public KeyboardLoaderTest, public ::testing::WithParamInterface<SerialCase>
{
};

TEST_P(SerialWaitTest, BodyRunsWhenTheSerialNumberMayBeRead)
{
    const SerialCase& c = GetParam();
    std::vector<BodyRun> runs;
    QSignalSpy loaded(loader.get(), &KeyboardLoader::loaded);
    auto loadKeyboard = [&](int k) {
        loader->load(hids[k], [&, k] {
            runs.push_back({clock->now(), k, !hids[k]->serialNumber().isEmpty()});
            loader->finishLoad();
        });
    };
    loadKeyboard(0);
    EXPECT_EQ(loader->state(), KeyboardLoader::State::WaitingForSerial);

    qint64 waitDoneAt = -1;
    auto moveTo = [&](qint64 ms) {
        for (qint64 t = clock->now(); t <= ms; ++t) {
            clock->advanceTo(t);
            if (waitDoneAt < 0 && loader->serialWaitDone())
                waitDoneAt = t;
        }
    };
    for (const Event& e : c.events) {
        moveTo(e.atMs);
        switch (e.what) {
        case Happens::SerialStored:
            hids[0]->setSerialNumber(QStringLiteral("SerialNumberOfKeyboardA000000001"));
            break;
        case Happens::SerialAdopted:
            // The page: the reply of the keyboard that had none loads it.
            hids[0]->setSerialNumber(QStringLiteral("SerialNumberOfKeyboardA000000001"));
            loader->markSerialWaitDone();
            loadKeyboard(0);
            break;
        case Happens::OtherMadeCurrent:
            hids[1]->setSerialNumber(QStringLiteral("SerialNumberOfKeyboardB000000002"));
            makeCurrent(1);
            loadKeyboard(1);
            break;
        case Happens::Unplugged:
            unplug(0);
            break;
        case Happens::LaterLoad:
            loadKeyboard(0);
            break;
        }
    }
    moveTo(5000);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(loaded.count(), c.loadedSignals);
    EXPECT_EQ(waitDoneAt, c.waitDoneAtMs);
    EXPECT_FALSE(loader->isLoading());
    EXPECT_EQ(loader->state(), KeyboardLoader::State::Idle);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SerialWaitTest,
    ::testing::Values(
        // The wait lasts its whole time even when the reply is in early.
        SerialCase{"ReplyBeforeTheBound", {{300, Happens::SerialStored}}, {{1500, 0, true}}, 1, 1500},
        SerialCase{"NoReplyAtAll", {}, {{1500, 0, false}}, 1, 1500},
        // A reply handled right at the bound comes after the body: the load
        // stops without a serial number, and the reply loads it with no
        // second wait.
        SerialCase{"ReplyAtTheBound",
                   {{1500, Happens::SerialAdopted}},
                   {{1500, 0, false}, {1500, 0, true}},
                   2,
                   1500},
        SerialCase{"ReplyAfterTheBound",
                   {{2500, Happens::SerialAdopted}},
                   {{1500, 0, false}, {2500, 0, true}},
                   2,
                   1500},
        // Another keyboard made current during the wait is loaded at once;
        // the wait's own keyboard is never loaded behind its back.
        SerialCase{"AnotherKeyboardMadeCurrentDuringTheWait",
                   {{700, Happens::OtherMadeCurrent}},
                   {{700, 1, true}},
                   1,
                   1500},
        // Unplugged during the wait: nothing is loaded, and the load is over.
        SerialCase{"KeyboardUnpluggedDuringTheWait", {{700, Happens::Unplugged}}, {}, 1, 1500},
        // Only the first load waits.
        SerialCase{"LaterLoadsDoNotWait",
                   {{1600, Happens::SerialStored}, {2000, Happens::LaterLoad}},
                   {{1500, 0, false}, {2000, 0, true}},
                   2,
                   1500}),
    CaseName());

// ---- The light-mode inquiry ------------------------------------------------------------

struct InquiryCase {
    const char* name;
    std::optional<qint64> answerAtMs;
    std::optional<qint64> otherMadeCurrentAtMs;
    std::optional<qint64> unpluggedAtMs;
    int inquiries;
    bool answered;
    qint64 overAtMs;
};

class LightInquiryTest : public KeyboardLoaderTest, public ::testing::WithParamInterface<InquiryCase>
{
};

TEST_P(LightInquiryTest, AsksAgainAfterEachWaitWithinTheBound)
{
    const InquiryCase& c = GetParam();
    std::optional<bool> answered;
    qint64 overAt = -1;
    int sentBeforeUnplug = -1;
    loader->inquireLightModes();
    loader->afterInquiry([&](bool a) {
        answered = a;
        overAt = clock->now();
    });
    EXPECT_EQ(loader->state(), KeyboardLoader::State::InquiringLightModes);
    // Asked once more while it runs: no second inquiry.
    loader->inquireLightModes();

    for (qint64 t = 0; t <= 6000; ++t) {
        clock->advanceTo(t);
        if (c.answerAtMs == t)
            loader->lightModesAnswered();
        if (c.otherMadeCurrentAtMs == t) {
            makeCurrent(1);
            loader->checkInquiry();
        }
        if (c.unpluggedAtMs == t) {
            // Counted while the keyboard can still take the marker.
            sentBeforeUnplug = inquiriesSentTo(0);
            unplug(0);
        }
    }
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, c.answered);
    EXPECT_EQ(overAt, c.overAtMs);
    EXPECT_FALSE(loader->isInquiring());
    EXPECT_EQ(c.unpluggedAtMs ? sentBeforeUnplug : inquiriesSentTo(0), c.inquiries);
    EXPECT_EQ(inquiriesSentTo(1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LightInquiryTest,
    ::testing::Values(
        InquiryCase{"AnsweredAtOnce", 100, {}, {}, 1, true, 100},
        InquiryCase{"AnsweredAfterOneRepeat", 1300, {}, {}, 2, true, 1300},
        InquiryCase{"AnsweredOnTheLastAttempt", 3500, {}, {}, 3, true, 3500},
        // The bound: three inquiries, then no panel; a late answer is no answer.
        InquiryCase{"NeverAnsweredWithinTheBound", 4000, {}, {}, 3, false, 3600},
        InquiryCase{"NeverAnswered", {}, {}, {}, 3, false, 3600},
        InquiryCase{"AnotherKeyboardMadeCurrent", {}, 500, {}, 1, false, 500},
        InquiryCase{"KeyboardUnplugged", {}, {}, 1700, 2, false, 1700}),
    CaseName());

TEST_F(KeyboardLoaderTest, AnInquiryWithoutAnOpenCurrentKeyboardAsksNothing)
{
    unplug(0);
    std::optional<bool> answered;
    loader->inquireLightModes();
    loader->afterInquiry([&](bool a) { answered = a; });
    EXPECT_EQ(answered, std::optional<bool>(false));
    EXPECT_FALSE(loader->isInquiring());
}

// ---- Profile switches -------------------------------------------------------------------

// A switch that waits for the keyboard's light modes, as the music-rhythm
// effect does, and writes down where it is.
struct WaitingSwitch {
    KeyboardLoader& loader;
    std::vector<std::string>& trace;
    void operator()(int index, KeyboardLoader::Step finished) const
    {
        trace.push_back("start " + std::to_string(index));
        loader.inquireLightModes();
        auto& t = trace;
        loader.afterInquiry([&t, index, finished](bool answered) {
            t.push_back("end " + std::to_string(index) + (answered ? " answered" : " unanswered"));
            finished();
        });
    }
};

TEST_F(KeyboardLoaderTest, ASwitchAskedForDuringAWaitRunsAfterItAndOnlyTheLast)
{
    std::vector<std::string> trace;
    const WaitingSwitch run{*loader, trace};
    loader->switchProfile(1, run);
    loader->afterSwitches([&] { trace.push_back("after"); });
    clock->advanceTo(200);
    loader->switchProfile(2, run);
    loader->switchProfile(3, run);
    EXPECT_TRUE(loader->isSwitching());
    EXPECT_EQ(trace, std::vector<std::string>({"start 1"}));

    loader->lightModesAnswered();
    // 3 starts its own wait; the waiter for the switches waits on.
    EXPECT_EQ(trace, std::vector<std::string>({"start 1", "end 1 answered", "start 3"}));
    clock->advanceTo(200 + 3 * KeyboardLoader::lightInquiryWaitMs);
    EXPECT_EQ(trace, std::vector<std::string>({"start 1", "end 1 answered", "start 3", "end 3 unanswered", "after"}));
    EXPECT_FALSE(loader->isSwitching());

    // A later switch runs at once again.
    trace.clear();
    loader->switchProfile(5, [&](int index, KeyboardLoader::Step finished) {
        trace.push_back("start " + std::to_string(index));
        finished();
    });
    EXPECT_EQ(trace, std::vector<std::string>({"start 5"}));
}

// The first load of the run: the serial wait, then a switch that waits for the
// light modes; the load is over only once that switch is.
TEST_F(KeyboardLoaderTest, ALoadIsOverOnlyAfterItsSwitchAndItsWaits)
{
    std::vector<std::string> trace;
    QSignalSpy loaded(loader.get(), &KeyboardLoader::loaded);
    loader->load(hids[0], [&] {
        const quint64 ticket = loader->loadTicket();
        loader->switchProfile(1, WaitingSwitch{*loader, trace});
        loader->afterSwitches([&, ticket] {
            if (!loader->isCurrentLoad(ticket))
                return;
            trace.push_back("load over");
            loader->finishLoad();
        });
    });
    std::vector<KeyboardLoader::State> states;
    for (qint64 t : {1499, 1500, 2000}) {
        clock->advanceTo(t);
        states.push_back(loader->state());
    }
    EXPECT_EQ(states, std::vector<KeyboardLoader::State>({KeyboardLoader::State::WaitingForSerial,
                                                          KeyboardLoader::State::InquiringLightModes,
                                                          KeyboardLoader::State::InquiringLightModes}));
    EXPECT_EQ(loaded.count(), 0);
    loader->lightModesAnswered();
    EXPECT_EQ(trace, std::vector<std::string>({"start 1", "end 1 answered", "load over"}));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(loader->state(), KeyboardLoader::State::Idle);
}

// Another keyboard made current while a switch of the load waits: the switch
// ends unanswered, the switch asked for meanwhile (for the keyboard that is
// no longer current) never runs, and the first load's rest never runs either.
TEST_F(KeyboardLoaderTest, AKeyboardMadeCurrentDuringASwitchDropsWhatWasLeftOfTheLoad)
{
    std::vector<std::string> trace;
    const WaitingSwitch run{*loader, trace};
    clock->advanceTo(0);
    loader->load(hids[0], [&] {
        const quint64 ticket = loader->loadTicket();
        loader->switchProfile(1, run);
        loader->afterSwitches([&, ticket] {
            if (loader->isCurrentLoad(ticket))
                trace.push_back("rest of the first load");
        });
    });
    clock->advanceTo(1600);
    loader->switchProfile(2, run);

    makeCurrent(1);
    loader->load(hids[1], [&] {
        trace.push_back("second load");
        loader->finishLoad();
    });
    clock->advanceTo(8000);
    EXPECT_EQ(trace, std::vector<std::string>({"start 1", "end 1 unanswered", "second load"}));
    EXPECT_EQ(inquiriesSentTo(1), 0);
    EXPECT_FALSE(loader->isLoading());
    EXPECT_FALSE(loader->isSwitching());
}

} // namespace
