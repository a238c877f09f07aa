// Macro playback on its own thread, measured on the times at which the
// recording sink received each report, and the bound copies of the profile.

#include "keyEngineTestSupport.h"
#include "keyFunctionKinds.h"
#include "keyProfileSource.h"
#include "macroLibraryStore.h"
#include "transportTestSupport.h"
#include "xmlFileIo.h"

#include <QFile>
#include <QMap>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

using namespace keyenginetest;
using transporttest::runEvents;
using transporttest::waitUntil;

namespace {

constexpr uint64_t kMs = 1000000;   // time stamps are in ns

// Plays start on the playback thread and answer into the recording sink from
// there; the tests wait on what the sink holds.
class Macro : public EngineTest
{
};

TEST_F(Macro, DelaysSleepBeforeTheirEventsWithAFloorOfTenMs)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 5), keyDown(Two, 6), keyUp(Two, 100)});
    bindKey(F2, 7, 1);
    // Taken before the press is injected, so before the play starts.
    const uint64_t start = nowNs();
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitUntil([this] { return edges(Two).size() == 2; }));

    const auto one = edges(One);
    const auto two = edges(Two);
    ASSERT_EQ(2u, one.size());
    ASSERT_EQ(2u, two.size());
    // A sleep never ends early, so each report is queued no sooner than the
    // sum of the sleeps before it: 10 (delay 0), 10 (delay 5), 6, 100. Gaps
    // between two queued reports would not do: on a busy machine the earlier
    // one can be queued late, which shortens the gap after it.
    EXPECT_GE(one[0].second, start + 10 * kMs);
    EXPECT_GE(one[1].second, start + 20 * kMs);
    EXPECT_GE(two[0].second, start + 26 * kMs);
    EXPECT_GE(two[1].second, start + 126 * kMs);
    EXPECT_LT(two[1].second, start + 5000 * kMs);
}

TEST_F(Macro, OncePlayIgnoresItsKeyWhileItRuns)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 1000)});
    bindKey(F2, 7, 1);
    keys(0, {F2});
    keys(0, {});
    // The play holds One for a second: pressed again meanwhile, the key finds it running.
    ASSERT_TRUE(waitUntil([this] { return lastKeyAnswer() == keyReport(0, {One}); }));
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitIdle());
    runEvents(50);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(1, presses(One));
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

TEST_F(Macro, CountPlayRunsItsPassesThenEnds)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 0)});
    bindKey(F2, 7, 2, 3);
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(3, presses(One));

    // A stored count of 0 is read as the smallest count the page stores, 1:
    // the key plays once and ends.
    bindKey(F1, 7, 2, 0);
    keys(0, {F1});
    keys(0, {});
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(4, presses(One));
}

TEST_F(Macro, TogglePlayRunsUntilTheSecondPressAndLeavesNothingHeld)
{
    // A macro that presses without releasing fills the report pass by pass.
    bindMacro(7, {keyDown(One, 10)});
    bindKey(F2, 7, 3);
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitUntil([this] { return lastKeyAnswer()[4] == One; }));
    keys(0, {F2});
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    EXPECT_EQ(kEmpty, lastKeyAnswer());
    const size_t written = writtenWith(hidReport::CmdKeyboard).size();
    runEvents(100);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(written, writtenWith(hidReport::CmdKeyboard).size());
}

TEST_F(Macro, HoldPlayRunsWhileTheKeyIsHeld)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 20)});
    bindKey(F2, 7, 4);
    keys(0, {F2});
    ASSERT_TRUE(waitUntil([this] { return presses(One) >= 3; }));
    EXPECT_TRUE(keyEngineProbe::macroRunning(*engine));
    keys(0, {});
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    EXPECT_EQ(kEmpty, lastKeyAnswer());
    const int played = presses(One);
    runEvents(100);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(played, presses(One));
}

TEST_F(Macro, ReleaseStopsTheHoldPlayInTheMiddle)
{
    bindMacro(7, {keyDown(A, 0), keyUp(A, 0), keyDown(B, 0), keyUp(B, 400), keyDown(C, 0), keyUp(C, 0)});
    bindKey(F2, 7, 4);
    keys(0, {F2});
    ASSERT_TRUE(waitUntil([this] { return presses(B) == 1; }));
    keys(0, {});
    EXPECT_EQ(0, presses(C));
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

TEST_F(Macro, StoppedPlayReleasesItsMouseButtons)
{
    bindMacro(7, {macroEvent("0", "mouse", "513", "down"), keyDown(One, 0), keyUp(One, 400),
             macroEvent("0", "mouse", "514", "up")});
    bindKey(F2, 7, 4);
    keys(0, {F2});
    ASSERT_TRUE(waitUntil([this] {
        const auto mouse = writtenWith(hidReport::CmdMouse);
        return !mouse.empty() && mouse.back().data[6] == 0x01;
    }));
    keys(0, {});
    ASSERT_FALSE(keyEngineProbe::macroRunning(*engine));
    EXPECT_EQ(0, engine->mouseReport()[0]);
    const auto mouse = writtenWith(hidReport::CmdMouse);
    EXPECT_EQ(0, mouse.back().data[6]);
}

struct MouseEventCase {
    std::string name;
    std::vector<std::pair<const char*, const char*>> events;   // message, explain
    std::vector<uint8_t> buttons;                               // of each report
};

class MacroMouse : public Macro, public ::testing::WithParamInterface<MouseEventCase>
{
};

TEST_P(MacroMouse, ButtonBitsFollowTheMessages)
{
    QList<macroEventInfo> events;
    for (const auto& e : GetParam().events)
        events << macroEvent("0", "mouse", e.first, e.second);
    bindMacro(7, events);
    bindKey(F2, 7, 1);
    assign(F1, "4", "4");   // a wheel key, held while the macro plays
    keys(0, {F1});
    ASSERT_TRUE(waitUntil([this] { return writtenWith(hidReport::CmdMouse).size() == 1; }));
    const size_t before = 1;
    keys(0, {F1, F2});
    keys(0, {F1});
    const size_t expected = before + GetParam().buttons.size();
    ASSERT_TRUE(waitUntil([&] { return writtenWith(hidReport::CmdMouse).size() >= expected; }));
    runEvents(30);   // room for what must not come: a slow machine only hides a fault
    std::vector<uint8_t> buttons;
    const auto mouse = writtenWith(hidReport::CmdMouse);
    for (size_t i = before; i < mouse.size(); ++i) {
        buttons.push_back(mouse[i].data[6]);
        EXPECT_EQ(0, mouse[i].data[11]);   // every played event sends wheel 0
    }
    EXPECT_EQ(GetParam().buttons, buttons);
}

INSTANTIATE_TEST_SUITE_P(
    Playback, MacroMouse,
    ::testing::Values(
        MouseEventCase{"LeftClick", {{"513", "down"}, {"514", "up"}}, {0x01, 0x00}},
        MouseEventCase{"RightAndMiddle", {{"516", "down"}, {"519", "down"}, {"517", "up"}, {"520", "up"}},
                       {0x02, 0x06, 0x04, 0x00}},
        // Pressed twice, the left button does not become the right one.
        MouseEventCase{"LeftTwiceIsStillLeft", {{"513", "down"}, {"513", "down"}, {"514", "up"}},
                       {0x01, 0x01, 0x00}},
        MouseEventCase{"OtherMessageSendsUnchanged", {{"513", "down"}, {"522", "down"}, {"514", "up"}},
                       {0x01, 0x01, 0x00}},
        MouseEventCase{"ReleaseMessageWithDownIsNothing", {{"514", "down"}}, {0x00}}),
    transporttest::CaseName());

TEST_F(Macro, OtherEventTypesSendNothing)
{
    bindMacro(7, {macroEvent("0", "Key", "30", "down"), macroEvent("0", "wheel", "30", "down")});
    bindKey(F2, 7, 1);
    const size_t keyReports = writtenWith(hidReport::CmdKeyboard).size();
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(keyReports + 2, writtenWith(hidReport::CmdKeyboard).size());   // only the two answers
    EXPECT_TRUE(writtenWith(hidReport::CmdMouse).empty());
}

TEST_F(Macro, SecondHoldKeyTakesOverAndEitherReleaseEndsIt)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 20)});
    bindMacro(8, {keyDown(Two, 0), keyUp(Two, 20)});
    bindKey(F1, 7, 4);
    bindKey(F2, 8, 4);
    keys(0, {F1});
    ASSERT_TRUE(waitUntil([this] { return presses(One) >= 1; }));
    keys(0, {F1, F2});
    const int onePlayed = presses(One);
    ASSERT_TRUE(waitUntil([this] { return presses(Two) >= 2; }));
    EXPECT_EQ(onePlayed, presses(One));
    keys(0, {F2});   // F1 goes up: the running play ends, whichever key started it
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    const int twoPlayed = presses(Two);
    runEvents(100);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(twoPlayed, presses(Two));
}

// Fails the run with a message when the GUI thread hangs in a step, instead
// of leaving it to the runner's timeout.
class HangGuard
{
public:
    HangGuard(int seconds, const char* what)
        : m_thread([this, seconds, what] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_wake.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; })) {
                std::fprintf(stderr, "Hung: %s\n", what);
                std::abort();
            }
        })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;   // last: starts once the members above exist
};

TEST_F(Macro, HoldReleaseEndsATogglePlayStartedWhileTheHoldKeyWasDown)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 20)});
    bindMacro(8, {keyDown(Two, 0), keyUp(Two, 20)});
    bindKey(F1, 7, 4);
    bindKey(F2, 8, 3);
    keys(0, {F1});        // hold play
    keys(0, {F1, F2});    // the toggle press stops it
    keys(0, {F1});
    keys(0, {F1, F2});    // the next toggle press starts the toggle play
    ASSERT_TRUE(waitUntil([this] { return presses(Two) >= 1; }));
    {
        HangGuard guard(30, "the hold key's release waits for a toggle play that goes on");
        keys(0, {F2});    // F1 goes up
    }
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    EXPECT_EQ(kEmpty, lastKeyAnswer());
    const int played = presses(Two);
    runEvents(100);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(played, presses(Two));
}

TEST_F(Macro, TogglePressStopsAHoldPlayAndStartsNothing)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 20)});
    bindMacro(8, {keyDown(Two, 0), keyUp(Two, 20)});
    bindKey(F1, 7, 4);
    bindKey(F2, 8, 3);
    keys(0, {F1});
    ASSERT_TRUE(waitUntil([this] { return presses(One) >= 1; }));
    keys(0, {F1, F2});
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    runEvents(100);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(0, presses(Two));
}

// The GUI thread never waits for a play: a once or count play asleep in a
// long delay is woken and stopped by a toggle or hold key at once.
TEST_F(Macro, ContinuousPlayKeyIsAnsweredAtOnceWhileAOnceOrCountPlaySleeps)
{
    struct Case {
        const char* name;
        int sleepingMode;
        int pressedMode;
    };
    const Case cases[] = {
        {"once, toggle", 1, 3}, {"count, toggle", 2, 3}, {"once, hold", 1, 4}, {"count, hold", 2, 4},
    };
    // 24.8 days: the longest delay a macro can hold.
    bindMacro(7, {keyDown(One, 0), keyUp(One, 2147483647)});
    bindMacro(8, {keyDown(Two, 0), keyUp(Two, 20)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bindKey(F1, 7, c.sleepingMode, 5);
        bindKey(F2, 8, c.pressedMode);
        keys(0, {F1});
        keys(0, {});
        ASSERT_TRUE(waitUntil([this] { return lastKeyAnswer() == keyReport(0, {One}); }));
        const int twoBefore = presses(Two);
        {
            HangGuard guard(30, "a continuous-play key waits for a sleeping play");
            keys(0, {F2});
        }
        // The sleeping play is stopped and leaves nothing of its own held.
        const KeyboardReport answer = lastKeyAnswer();
        EXPECT_EQ(answer.end(), std::find(answer.begin() + 2, answer.end(), One));
        if (c.pressedMode == 4) {
            EXPECT_TRUE(keyEngineProbe::macroRunning(*engine));
            EXPECT_TRUE(waitUntil([&] { return presses(Two) >= twoBefore + 2; }));
        } else {
            EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
        }
        keys(0, {});
        EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
        EXPECT_EQ(kEmpty, lastKeyAnswer());
        const int onePlayed = presses(One);
        runEvents(60);   // room for what must not come: a slow machine only hides a fault
        EXPECT_EQ(onePlayed, presses(One));
    }
}

// A count play stops as a toggle play does: on its key's next press, and
// when the profile changes (below).
TEST_F(Macro, CountPlayStopsWhenItsKeyIsPressedAgain)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 60000)});
    bindKey(F2, 7, 2, 1000);
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitUntil([this] { return lastKeyAnswer() == keyReport(0, {One}); }));
    {
        HangGuard guard(30, "the count play's key waits for its play");
        keys(0, {F2});
    }
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    EXPECT_EQ(keyReport(0, {}), lastKeyAnswer());
    keys(0, {});
    runEvents(60);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(1, presses(One));
    EXPECT_EQ(kEmpty, lastKeyAnswer());

    // Another count key pressed meanwhile is still ignored.
    bindKey(F1, 7, 2, 1000);
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitUntil([this] { return presses(One) == 2; }));
    keys(0, {F1});
    keys(0, {});
    EXPECT_TRUE(keyEngineProbe::macroRunning(*engine));
    keys(0, {F2});
    keys(0, {});
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
}

// ---- What a stopped play leaves ----------------------------------------------------------

constexpr uint8_t W = 0x1A;

// A hold play that presses `usage`, shows it is under way by a tap of One,
// and would release `usage` only a minute later.
QList<macroEventInfo> holding(uint8_t usage)
{
    return {keyDown(usage, 0), keyDown(One, 0), keyUp(One, 0), keyUp(usage, 60000)};
}

// A stopped play releases only what it pressed itself; what the user still
// holds goes out again.
struct PlayStopCase {
    std::string name;
    std::vector<Assignment> assignments;
    uint8_t playHolds;
    uint8_t modsBefore;
    std::vector<uint8_t> before;          // held with the hold key
    uint8_t modsAfter;
    std::vector<uint8_t> after;           // the report that releases the hold key
    KeyboardReport expected;
};
void PrintTo(const PlayStopCase& c, std::ostream* os) { *os << c.name; }

class PlayStop : public Macro, public ::testing::WithParamInterface<PlayStopCase>
{
};

TEST_P(PlayStop, StoppedHoldPlayKeepsWhatTheUserHolds)
{
    const PlayStopCase& c = GetParam();
    assignAll(c.assignments);
    bindMacro(7, holding(c.playHolds));
    bindKey(F2, 7, 4);
    keys(c.modsBefore, c.before);
    std::vector<uint8_t> withHoldKey = c.before;
    withHoldKey.push_back(F2);
    keys(c.modsBefore, withHoldKey);
    ASSERT_TRUE(waitUntil([this] { return edges(One).size() >= 2; }));

    keys(c.modsAfter, c.after);
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    EXPECT_EQ(c.expected, lastKeyAnswer());
    runEvents(60);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(c.expected, lastKeyAnswer());

    keys(0, {});
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

INSTANTIATE_TEST_SUITE_P(
    Macro, PlayStop,
    ::testing::Values(
        PlayStopCase{"KeyHeldBeforeStaysHeld", {}, Two, 0, {W}, 0, {W}, keyReport(0, {W})},
        PlayStopCase{"KeyPressedWithTheHoldKeysReleaseIsKept", {}, Two, 0, {}, 0, {W}, keyReport(0, {W})},
        PlayStopCase{"KeyThePlayAlsoPressedStaysHeld", {}, W, 0, {W}, 0, {W}, keyReport(0, {W})},
        PlayStopCase{"RemappedKeyStaysHeld", {{A, "0", "5"}}, B, 0, {A}, 0, {A}, keyReport(0, {B})},
        PlayStopCase{"ModifierTheUserHoldsStays", {}, 0xE1, 0x02, {}, 0x02, {}, keyReport(0x02, {})},
        PlayStopCase{"ModifierOnlyThePlayHeldGoes", {}, 0xE0, 0, {W}, 0, {W}, keyReport(0, {W})}),
    transporttest::CaseName());

TEST_F(Macro, StoppedPlayKeepsTheMouseButtonAKeyHolds)
{
    assign(F1, "4", "0");   // F1 holds the left button
    bindMacro(7, {macroEvent("0", "mouse", "513", "down"), macroEvent("60000", "mouse", "514", "up")});
    bindKey(F2, 7, 4);
    keys(0, {F1});
    keys(0, {F1, F2});
    ASSERT_TRUE(waitUntil([this] { return writtenWith(hidReport::CmdMouse).size() >= 2; }));
    keys(0, {F1});
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    EXPECT_EQ(0x01, engine->mouseReport()[0]);
    EXPECT_EQ(0x01, writtenWith(hidReport::CmdMouse).back().data[6]);
    keys(0, {});
    EXPECT_EQ(0, writtenWith(hidReport::CmdMouse).back().data[6]);
}

// Counts how often a file is opened while it lives.
class OpenCounter
{
public:
    explicit OpenCounter(const QByteArray& path)
        : m_fd(inotify_init1(IN_NONBLOCK))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, path.constData(), IN_OPEN);
    }
    ~OpenCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool valid() const { return m_fd >= 0; }
    int count()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return m_opens;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                m_opens += (e->mask & IN_OPEN) ? 1 : 0;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int m_fd;
    int m_opens = 0;
};

TEST_F(Macro, TogglePlayWithoutBoundCopyDoesNotSpin)
{
    bindKey(F2, 99, 3);   // no bound copy of macro 99
    OpenCounter opens(profilePath);
    ASSERT_TRUE(opens.valid());
    keys(0, {F2});
    keys(0, {});
    // The half second is counted from the first pass, which a busy machine
    // may be slow to schedule.
    ASSERT_TRUE(waitUntil([&] { return opens.count() > 0; }));
    runEvents(500);
    ASSERT_TRUE(keyEngineProbe::macroRunning(*engine));
    keys(0, {F2});
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    // One read of the file per pass; with the 10 ms floor about 50 in half a
    // second, thousands without it.
    EXPECT_LT(opens.count(), 200);
}

TEST_F(Macro, PlayKeepsTheProfileItStartedWith)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 0)});
    bindKey(F2, 7, 3);
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitUntil([this] { return presses(One) >= 1; }));
    // Another keyboard became current meanwhile: no such file, no such profile.
    host.path = "/nonexistent/quorixProFile.xml";
    host.index = 5;
    session.setProfileXmlPath(host.path);
    session.setProfileIndex(host.index);
    const int before = presses(One);
    EXPECT_TRUE(waitUntil([&] { return presses(One) >= before + 3; }));
    host.path = profilePath;
    host.index = 1;
    session.setProfileXmlPath(host.path);
    session.setProfileIndex(host.index);
    keys(0, {F2});
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
}

TEST_F(Macro, EngineGoneStopsAPlayAtOnce)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 60000)});
    bindKey(F2, 7, 2, 1000);
    keys(0, {F2});
    ASSERT_TRUE(waitUntil([this] { return presses(One) == 1; }));
    engine.reset();   // must not wait out the minute
    SUCCEED();
}

// A stop has to wake the play's sleep: the GUI thread waits for the thread,
// and every key answer waits with it.
TEST_F(Macro, StopWakesThePlayFromItsDelay)
{
    struct Case {
        const char* name;
        int mode;
        std::vector<uint8_t> stopKeys;   // the key state that stops the play
    };
    const Case cases[] = {
        {"toggle pressed again", 3, {F2}},
        {"hold released", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bindMacro(7, {keyDown(One, 0), keyUp(One, 60000)});
        bindKey(F2, 7, c.mode);
        keys(0, {F2});
        if (c.mode == 3)
            keys(0, {});
        ASSERT_TRUE(waitUntil([this] { return lastKeyAnswer() == keyReport(0, {One}); }));
        const auto start = std::chrono::steady_clock::now();
        keys(0, c.stopKeys);
        keys(0, {});
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
        EXPECT_EQ(kEmpty, lastKeyAnswer());
    }
}

// A play types only through the keyboard that started it.
TEST_F(Macro, PlayStopsWhenItsKeyboardStopsBeingCurrent)
{
    struct Case {
        const char* name;
        int mode;
        bool closed;   // no keyboard after it, rather than another one
    };
    const Case cases[] = {
        {"toggle, switch", 3, false}, {"count, switch", 2, false}, {"toggle, closed", 3, true},
        {"hold, switch", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bindMacro(7, {keyDown(One, 0), keyUp(One, 30)});
        bindKey(F2, 7, c.mode, 1000);
        keys(0, {F2});
        if (c.mode != 4)
            keys(0, {});
        ASSERT_TRUE(waitUntil([this] { return presses(One) >= 2; }));

        RecordingSink other;
        engine->setCurrentHid(c.closed ? nullptr : &other);
        EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
        // The old keyboard was left with nothing held.
        EXPECT_EQ(kEmpty, lastKeyAnswer());
        const size_t before = sink.sent().size();
        runEvents(150);   // room for what must not come: a slow machine only hides a fault
        EXPECT_EQ(before, sink.sent().size());
        EXPECT_TRUE(other.sent().empty());
        engine->setCurrentHid(&sink);
        keys(0, {});
    }
}

TEST_F(Macro, HoldPlayEndsOnTheReleaseOfItsKeyWhateverTheTableSaysThen)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 20)});
    bindKey(F2, 7, 4);
    keys(0, {F2});
    ASSERT_TRUE(waitUntil([this] { return presses(One) >= 2; }));
    // The key lost its function while held (its record was rewritten).
    engine->updateKeyFunction(F2, keyFunctionItem::unassigned(F2));
    keys(0, {});
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    const int played = presses(One);
    runEvents(100);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(played, presses(One));
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

TEST_F(Macro, ProfileSwitchStopsCountToggleAndHoldPlays)
{
    addProfile(2);
    for (int mode : {2, 3, 4}) {
        SCOPED_TRACE(mode);
        bindMacro(7, {keyDown(One, 0), keyUp(One, 20)});
        bindKey(F2, 7, mode, 1000);
        keys(0, {F2});
        if (mode != 4)
            keys(0, {});
        ASSERT_TRUE(waitUntil([this] { return presses(One) >= 2; }));
        loadProfile(2);
        EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
        const int played = presses(One);
        runEvents(100);   // room for what must not come: a slow machine only hides a fault
        EXPECT_EQ(played, presses(One));
        keys(0, {});
        EXPECT_EQ(kEmpty, lastKeyAnswer());
        loadProfile(1);
    }
}

// ---- Bound copies ----------------------------------------------------------------------

class BoundCopy : public Macro
{
protected:
    void SetUp() override
    {
        Macro::SetUp();
        library = std::make_unique<MacroLibraryStore>(macroPath);
        ASSERT_TRUE(store.InsertMacroNode(macroPath, "7", "Macro7"));
        ASSERT_TRUE(store.InsertItems(macroPath, {keyDown(Two, 0), keyUp(Two, 0)}, "7"));
        bindMacro(7, {keyDown(One, 0), keyUp(One, 0)});
    }

    QList<macroEventInfo> boundEvents(const char* index)
    {
        QList<macroEventInfo> events;
        store.SelectBindMacroItems(profilePath, "1", index, events);
        return events;
    }

    static QByteArray readAll(const QByteArray& path)
    {
        QFile f(QFile::decodeName(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What the device side does when a library macro's events changed.
    bool refreshCopy(const char* profileKey, const char* index, const char* name)
    {
        return profiles.refreshBoundCopy(profileKey, QString::fromUtf8(index), QString::fromUtf8(name), library.get());
    }
    void refresh(const char* index, const char* name) { ASSERT_TRUE(refreshCopy("1", index, name)); }

    std::unique_ptr<MacroLibraryStore> library;
};

TEST_F(BoundCopy, EditedMacroReplacesTheCopyAndPlaysAnew)
{
    bindKey(F1, 7, 1);
    bindKey(F2, 7, 1);   // two keys, still one copy
    transporttest::DebugCapture debug;
    refresh("7", "Macro7");
    EXPECT_TRUE(debug.contains(
        QStringLiteral("---------------onMacroListHaveChangedSendToDevice  strMacroIndex:7 strMacroName:Macro7")));

    const QList<macroEventInfo> events = boundEvents("7");
    ASSERT_EQ(2, events.size());
    EXPECT_STREQ("31", events[0].keyCode);

    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(1, presses(Two));
    EXPECT_EQ(0, presses(One));
}

TEST_F(BoundCopy, MacroThatNoMacroKeyUsesWritesNothing)
{
    // A remap key whose value happens to be the macro's index is no user of it.
    assign(F1, "0", "7");
    const QByteArray before = readAll(profilePath);
    refresh("7", "Macro7");
    EXPECT_EQ(before, readAll(profilePath));
    EXPECT_STREQ("30", boundEvents("7").front().keyCode);
}

TEST_F(BoundCopy, MissingProfileWritesNothing)
{
    bindKey(F1, 7, 1);
    const QByteArray before = readAll(profilePath);
    ASSERT_TRUE(refreshCopy("4", "7", "Macro7"));
    EXPECT_EQ(before, readAll(profilePath));
}

// The store refuses the n-th replace of a file while one lives.
int g_refuseReplaceAt = 0;
int g_replaces = 0;

bool refuseNthReplace(const QString&)
{
    return ++g_replaces != g_refuseReplaceAt;
}

// However a refresh ends, the keys of the macro keep a copy to play: the old
// one, or the new one whole.
TEST_F(BoundCopy, ARefreshCutShortLeavesTheOldCopyOrTheNewOne)
{
    bindKey(F1, 7, 1);
    const QByteArray before = readAll(profilePath);
    for (int refuseAt = 1; refuseAt <= 2; ++refuseAt) {
        SCOPED_TRACE("refused at replace " + std::to_string(refuseAt));
        QFile file(QFile::decodeName(profilePath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(before), before.size());
        file.close();
        g_refuseReplaceAt = refuseAt;
        g_replaces = 0;
        xmlSetBeforeReplaceHook(&refuseNthReplace);
        const bool taken = refreshCopy("1", "7", "Macro7");
        xmlSetBeforeReplaceHook(nullptr);
        const QList<macroEventInfo> events = boundEvents("7");
        ASSERT_EQ(2, events.size());
        const bool refreshed = readAll(profilePath) != before;
        EXPECT_STREQ(refreshed ? "31" : "30", events[0].keyCode);
        // What the refresh says is what the file holds.
        EXPECT_EQ(taken, refreshed);
    }
}

TEST_F(BoundCopy, MacrosOfOneNameKeepTheirOwnCopies)
{
    // Macro 8 shares macro 7's name and its copy comes first in the profile.
    ASSERT_TRUE(store.DeleteBindMacro(profilePath, "1", "7", ""));
    ASSERT_TRUE(store.InsertBindMacro(profilePath, "1", {keyDown(A, 0), keyUp(A, 0)}, "8", "Macro7"));
    bindMacro(7, {keyDown(One, 0), keyUp(One, 0)});
    bindKey(F1, 7, 1);
    bindKey(F4, 8, 1);

    refresh("7", "Macro7");
    ASSERT_EQ(2, boundEvents("7").size());
    EXPECT_STREQ("31", boundEvents("7")[0].keyCode);
    ASSERT_EQ(2, boundEvents("8").size());
    EXPECT_STREQ("4", boundEvents("8")[0].keyCode);
    keys(0, {F1});
    keys(0, {});
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(1, presses(Two));
    EXPECT_EQ(0, presses(One));
}

// ---- The profile source alone ----------------------------------------------------------

// Macros in memory: what the engine asks for, and on which thread it reads them.
class MemorySource : public keyProfileSource
{
public:
    struct Macro final : playedMacro {
        Macro(const MemorySource& owner, int number) : owner(owner), number(number) {}
        QList<macroEventInfo> events() const override
        {
            std::lock_guard<std::mutex> lock(owner.mutex);
            owner.readOnGuiThread = owner.readOnGuiThread || std::this_thread::get_id() == owner.guiThread;
            ++owner.reads;
            return owner.macros.value(number);
        }
        const MemorySource& owner;
        const int number;
    };
    std::shared_ptr<const playedMacro> boundMacro(int macroNumber) const override
    {
        asked.push_back(macroNumber);
        return std::make_shared<Macro>(*this, macroNumber);
    }
    void gameModeSettings(functionSettingInfo*) const override {}
    unsigned long long changeCount() const override { return 0; }

    QMap<int, QList<macroEventInfo>> macros;
    const std::thread::id guiThread = std::this_thread::get_id();
    mutable std::vector<int> asked;   // GUI thread
    mutable std::mutex mutex;
    mutable bool readOnGuiThread = false;
    mutable int reads = 0;
};

class MacroFromSource : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine->setProfileSource(&memory);
    }
    MemorySource memory;
};

// The engine plays what the source names, read on the play's thread, and
// opens no file for it: the profile file holds no copy of the macro at all.
TEST_F(MacroFromSource, PlaysTheMacroTheSourceNamesWithoutAFile)
{
    memory.macros[7] = {keyDown(One, 0), keyUp(One, 0), keyDown(Two, 0), keyUp(Two, 0)};
    keyFunctionItem item = keyFunctionItem::unassigned(F2);
    item.operateType = OperateMacro;
    item.value = 7;
    item.mode = 2;        // count
    item.repeatNum = 2;
    keyFunctionTable table;
    ASSERT_TRUE(table.set(F2, item));
    engine->loadKeyTable(table);

    const unsigned long long opens = xmlOpenCount();
    keys(0, {F2});
    keys(0, {});
    ASSERT_TRUE(waitUntil([this] { return presses(Two) == 2; }));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(2, presses(One));
    EXPECT_EQ(std::vector<int>{7}, memory.asked);   // named once, at the start
    std::lock_guard<std::mutex> lock(memory.mutex);
    EXPECT_EQ(2, memory.reads);                     // read at every pass
    EXPECT_FALSE(memory.readOnGuiThread);
    EXPECT_EQ(opens, xmlOpenCount());
}

} // namespace
