// Key reports answered on the transport's reading thread: a real transport to
// a simulated keyboard with the engine installed as its answerer. What is
// checked is what the keyboard is sent and in which order, against the same
// reports answered on the GUI thread, and when the engine must leave a report
// to the GUI thread instead (a function only the GUI thread runs, a decode in
// progress there, a hold play, a new table's release not yet run, unknown game-mode
// switches, a keyboard no longer current).

#include "keyEngineTestSupport.h"
#include "lightEffects.h"

#include "MainHidInterFace.h"
#include "hidsim.h"
#include "transportTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

#include "xmlFileIo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace keyenginetest;
using transporttest::CaseName;
using transporttest::runEvents;
using transporttest::waitUntil;

namespace {

// How long a test holds the GUI thread away from its event loop to show that
// nothing is written meanwhile.
constexpr int kBusyMs = 200;

bool isKeyboardReport(const Report& r)
{
    return r[1] == hidReport::CmdKeyboard;
}

KeyboardReport keyState(const Report& r)
{
    return keyBytes(Sent{0, r});
}

bool holds(const KeyboardReport& r, uint8_t usage)
{
    return std::find(r.begin() + 2, r.end(), usage) != r.end();
}

std::vector<Report> payloads(const std::vector<Sent>& sent)
{
    std::vector<Report> out;
    for (const Sent& s : sent)
        out.push_back(s.data);
    return out;
}

std::vector<Sent> since(const std::vector<Sent>& all, size_t from)
{
    return std::vector<Sent>(all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end());
}

// A failing case is shown by its name rather than its bytes.
template <class Case>
void printName(const Case& c, std::ostream* os)
{
    *os << c.name;
}

Report consumerInput(uint8_t media, uint8_t browser = 0, uint8_t tools = 0)
{
    return report(hidReport::CmdConsumer, {3, media, browser, tools});
}

// ---- The same answers on either thread ------------------------------------------------

struct EquivalenceCase {
    std::string name;
    std::vector<Assignment> assignments;
    std::vector<Report> input;
};
void PrintTo(const EquivalenceCase& c, std::ostream* os) { printName(c, os); }

// A second key, a modifier around the function key, releases in another order.
const std::vector<Report> kKeySequence = {
    keyInput(0, {F2}),       keyInput(0, {F2, A}), keyInput(0x02, {F2, A}), keyInput(0x02, {A}),
    keyInput(0, {}),         keyInput(0x04, {F2}), keyInput(0x04, {F2, B}), keyInput(0, {B}),
    keyInput(0, {}),
};
// Media, Browser and Tools bits together and apart, with a key in between.
const std::vector<Report> kConsumerSequence = {
    consumerInput(0x04), consumerInput(0x06), keyInput(0, {A}),          consumerInput(0x02, 0x10),
    keyInput(0, {}),     consumerInput(0, 0x10, 0x80), consumerInput(0),
};

class Equivalence : public ReadingThreadEngineTest, public ::testing::WithParamInterface<EquivalenceCase>
{
protected:
    std::vector<Report> answersTo(const std::vector<Report>& input)
    {
        std::vector<Report> out;
        for (const Report& r : input) {
            const std::vector<Report> answer = payloads(deliver(r));
            out.insert(out.end(), answer.begin(), answer.end());
        }
        return out;
    }
};

TEST_P(Equivalence, ReadingThreadAnswersAsTheGuiThreadDoes)
{
    const EquivalenceCase& c = GetParam();
    assignAll(c.assignments);

    hid->setAnswerer(nullptr);
    const quint64 before = answers();
    const std::vector<Report> onGuiThread = answersTo(c.input);
    EXPECT_EQ(before, answers());

    hid->setAnswerer(engine.get());
    const std::vector<Report> onReadingThread = answersTo(c.input);
    EXPECT_EQ(before + c.input.size(), answers());

    ASSERT_FALSE(onGuiThread.empty());
    EXPECT_EQ(onGuiThread, onReadingThread);
    // Nothing left held either way.
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

INSTANTIATE_TEST_SUITE_P(
    ReadingThread, Equivalence,
    ::testing::Values(EquivalenceCase{"PlainKeys", {}, kKeySequence},
                      EquivalenceCase{"Remap", {{F2, "0", "5"}}, kKeySequence},
                      EquivalenceCase{"RemapToAModifier", {{F2, "0", "225"}}, kKeySequence},
                      EquivalenceCase{"Combination", {{F2, "2", "9,4"}}, kKeySequence},
                      EquivalenceCase{"Multimedia", {{F2, "3", "2"}}, kKeySequence},
                      EquivalenceCase{"MouseButton", {{F2, "4", "0"}, {A, "4", "2"}}, kKeySequence},
                      EquivalenceCase{"MouseWheel", {{F2, "4", "3"}, {A, "4", "4"}}, kKeySequence},
                      EquivalenceCase{"Disabled", {{F2, "5", "0"}}, kKeySequence},
                      EquivalenceCase{"Shortcut", {{F2, "9", "1"}}, kKeySequence},
                      EquivalenceCase{"ConsumerKeysPassOn", {}, kConsumerSequence},
                      EquivalenceCase{"ConsumerKeyWithAFunctionIsWithheld", {{129, "0", "4"}, {127, "9", "7"}},
                                      kConsumerSequence}),
    CaseName());

// ---- A busy GUI thread -----------------------------------------------------------------

TEST_F(ReadingThreadEngineTest, KeyIsAnsweredWhileTheGuiThreadIsBusy)
{
    assign(A, "0", "5");   // A types B
    turnEventLoop();
    auto typesB = [](const Report& r) { return isKeyboardReport(r) && keyState(r) == keyReport(0, {B}); };

    const quint64 before = answers();
    size_t from = writtenCount();
    hidsim::inject(keyboard, keyInput(0, {A}));
    EXPECT_TRUE(writtenWhileBusy(from, typesB, 5000));
    // Counted once the answer is out, so looked at after the release is through.
    keys(0, {});
    EXPECT_EQ(before + 2, answers());

    // Without the answerer the same press waits for the event loop.
    hid->setAnswerer(nullptr);
    from = writtenCount();
    hidsim::inject(keyboard, keyInput(0, {A}));
    EXPECT_FALSE(writtenWhileBusy(from, typesB, kBusyMs));
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<hidsim::Written> all = hidsim::written(keyboard);
        return std::any_of(all.begin() + std::ptrdiff_t(from), all.end(),
                           [&](const hidsim::Written& w) { return typesB(w.data); });
    }));
    EXPECT_EQ(before + 2, answers());
}

// The keyboard's hand-shake reply, which the GUI thread used to decode before
// any later key could be answered: it is taken on the reading thread, so a
// busy GUI thread holds no key answer back, and its game mode applies at once.
TEST_F(ReadingThreadEngineTest, HandShakeReplyHoldsNoKeyAnswerBackWhileTheGuiThreadIsBusy)
{
    turnEventLoop();
    auto typesA = [](const Report& r) { return isKeyboardReport(r) && keyState(r) == keyReport(0, {A}); };
    const size_t from = writtenCount();
    hidsim::inject(keyboard, report(hidReport::CmdHandShake, {1, 0}));
    hidsim::inject(keyboard, keyInput(0, {A}));
    EXPECT_TRUE(writtenWhileBusy(from, typesA, 5000));

    hidsim::inject(keyboard, report(hidReport::CmdHandShake, {1, 1}));
    EXPECT_TRUE(quorixtest::waitWithoutEvents([this] { return engine->gameModeOn(); }, 5000));
    keys(0, {});
}

// ---- Functions only the GUI thread runs -------------------------------------------------

enum class GuiOnly { Text, ProfileSwitch, UnknownKind };

struct DeclinedCase {
    std::string name;
    GuiOnly kind;
    KeyboardReport firstAnswer;   // to the press of the function key
    // Reports of the roll and its release answered on the reading thread:
    // those behind the function key, once it has run; its own release when
    // that runs nothing on the GUI thread.
    quint64 answeredHere;
};
void PrintTo(const DeclinedCase& c, std::ostream* os) { printName(c, os); }

class Declined : public ReadingThreadEngineTest, public ::testing::WithParamInterface<DeclinedCase>
{
};

TEST_P(Declined, GoesToTheGuiThreadAndKeepsTheReportsBehindItInOrder)
{
    const DeclinedCase& c = GetParam();
    switch (c.kind) {
    case GuiOnly::Text:
        assign(F2, "6", "typed text");
        break;
    case GuiOnly::ProfileSwitch:
        addProfile(2);
        assign(F2, "7", "2");
        break;
    case GuiOnly::UnknownKind:
        // A kind a later version may add: nothing tells what it does.
        assign(F2, "42", "1");
        break;
    }
    turnEventLoop();

    const quint64 before = answers();
    const size_t sentBefore = allSent().size();
    const size_t from = writtenCount();
    // A roll from the function key to a plain one. Until the GUI thread has
    // decoded the first report, the second looks like a plain press alone.
    hidsim::inject(keyboard, keyInput(0, {F2}));
    hidsim::inject(keyboard, keyInput(0, {A}));
    // The GUI thread is slow to come to the function key: the plain key
    // behind it must not be answered first.
    EXPECT_FALSE(writtenWhileBusy(from, isKeyboardReport, kBusyMs));
    auto keyAnswers = [&] { return withCommand(since(allSent(), sentBefore), hidReport::CmdKeyboard); };
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<Sent> answered = keyAnswers();
        return std::any_of(answered.begin(), answered.end(), [](const Sent& s) { return holds(keyBytes(s), A); });
    }));
    const std::vector<Sent> answered = keyAnswers();
    EXPECT_EQ(c.firstAnswer, keyBytes(answered[0]));
    keys(0, {});
    EXPECT_EQ(before + c.answeredHere, answers());

    switch (c.kind) {
    case GuiOnly::Text:
        EXPECT_EQ(QStringLiteral("typed text"), QGuiApplication::clipboard()->text());
        break;
    case GuiOnly::ProfileSwitch:
        EXPECT_EQ(2, host.index);
        break;
    case GuiOnly::UnknownKind:
        EXPECT_TRUE(launcher.launched.isEmpty());
        break;
    }
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

INSTANTIATE_TEST_SUITE_P(ReadingThread, Declined,
                         ::testing::Values(DeclinedCase{"Text", GuiOnly::Text, keyReport(0x01, {V}), 1},
                                           DeclinedCase{"ProfileSwitch", GuiOnly::ProfileSwitch, kEmpty, 2},
                                           DeclinedCase{"UnknownKind", GuiOnly::UnknownKind, kEmpty, 1}),
                         CaseName());

// A macro key's play is started on the GUI thread, but no answer after it
// depends on it: its report and the ones behind it are answered on the
// reading thread, in order, while the GUI thread is busy; the play follows.
TEST_F(ReadingThreadEngineTest, MacroKeyHoldsNoLaterAnswerBackWhileTheGuiThreadIsBusy)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 0)});
    bindKey(F2, 7, 1);
    turnEventLoop();

    const quint64 before = answers();
    const size_t sentBefore = allSent().size();
    const size_t from = writtenCount();
    hidsim::inject(keyboard, keyInput(0, {F2}));
    hidsim::inject(keyboard, keyInput(0, {A}));
    auto holdsA = [](const Report& r) { return isKeyboardReport(r) && holds(keyState(r), A); };
    EXPECT_TRUE(writtenWhileBusy(from, holdsA, 5000));
    EXPECT_TRUE(quorixtest::waitWithoutEvents([&] { return answers() >= before + 2; }, 5000));
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    const std::vector<Sent> keyAnswers = withCommand(since(allSent(), sentBefore), hidReport::CmdKeyboard);
    ASSERT_EQ(2u, keyAnswers.size());
    EXPECT_EQ(kEmpty, keyBytes(keyAnswers[0]));
    EXPECT_EQ(keyReport(0, {A}), keyBytes(keyAnswers[1]));

    // Started on the GUI thread's next turn; both edges written.
    keys(0, {});
    EXPECT_TRUE(waitUntil([this] { return edges(One).size() == 2; }));
    EXPECT_EQ(before + 3, answers());
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

TEST_F(ReadingThreadEngineTest, ConsumerKeyWithAGuiOnlyFunctionGoesToTheGuiThread)
{
    assign(127, "6", "muted");   // Mute (Media bit 2) types a text
    turnEventLoop();
    const quint64 before = answers();
    const std::vector<Sent> answer = deliver(consumerInput(0x04));
    EXPECT_EQ(before, answers());
    EXPECT_EQ(QStringLiteral("muted"), QGuiApplication::clipboard()->text());
    // The key itself is withheld from the computer while it is held.
    const std::vector<Sent> consumerAnswer = withCommand(answer, hidReport::CmdConsumer);
    ASSERT_EQ(1u, consumerAnswer.size());
    EXPECT_EQ(consumerInput(0), consumerAnswer[0].data);
}

// A program launch needs the GUI thread, but no answer after it depends on
// it: its report is answered on the reading thread, the launch is handed
// over, and a busy GUI thread holds neither that report nor the ones behind
// it back. A launch key on the consumer report is withheld the same way.
struct LaunchCase {
    std::string name;
    int code;
    Report press, then, release;   // the launch key's press and release, a plain key between
    int answerCommand;
    std::function<bool(const Sent&)> answersPress;
};
void PrintTo(const LaunchCase& c, std::ostream* os) { printName(c, os); }

class Launch : public ReadingThreadEngineTest, public ::testing::WithParamInterface<LaunchCase>
{
};

TEST_P(Launch, HoldsNoLaterAnswerBackWhileTheGuiThreadIsBusy)
{
    const LaunchCase& c = GetParam();
    const QString program = QStringLiteral("/opt/tools/run");
    assign(c.code, "8", program.toUtf8());
    turnEventLoop();

    const quint64 before = answers();
    const size_t sentBefore = allSent().size();
    const size_t from = writtenCount();
    hidsim::inject(keyboard, c.press);
    hidsim::inject(keyboard, c.then);
    // Both answered, in order, while the GUI thread has not come to the launch.
    auto holdsA = [](const Report& r) { return isKeyboardReport(r) && holds(keyState(r), A); };
    EXPECT_TRUE(writtenWhileBusy(from, holdsA, 5000));
    // Counted once the answer is out.
    EXPECT_TRUE(quorixtest::waitWithoutEvents([&] { return answers() >= before + 2; }, 5000));
    EXPECT_TRUE(launcher.launched.isEmpty());
    EXPECT_EQ(before + 2, answers());
    const std::vector<Sent> pressAnswers = withCommand(since(allSent(), sentBefore), c.answerCommand);
    ASSERT_FALSE(pressAnswers.empty());
    EXPECT_TRUE(c.answersPress(pressAnswers.front()));

    // Started on the GUI thread's next turn, once.
    EXPECT_TRUE(waitUntil([this] { return !launcher.launched.isEmpty(); }));
    deliver(c.release);
    keys(0, {});
    EXPECT_EQ(QStringList{program}, launcher.launched);
    EXPECT_EQ(kEmpty, lastKeyAnswer());
    EXPECT_EQ(0u, engine->reportsLeftToGuiThread());
}

INSTANTIATE_TEST_SUITE_P(
    ReadingThread, Launch,
    ::testing::Values(LaunchCase{"Key", F2, keyInput(0, {F2}), keyInput(0, {F2, A}), keyInput(0, {A}),
                                 hidReport::CmdKeyboard, [](const Sent& s) { return keyBytes(s) == kEmpty; }},
                      // Mute (Media bit 2) is withheld while it is held.
                      LaunchCase{"ConsumerKey", 127, consumerInput(0x04), keyInput(0, {A}), consumerInput(0),
                                 hidReport::CmdConsumer, [](const Sent& s) { return s.data == consumerInput(0); }}),
    CaseName());

// ---- A decode in progress on the GUI thread -----------------------------------------------

TEST_F(ReadingThreadEngineTest, ReportArrivingWhileTheGuiThreadSwitchesProfilesWaitsForTheSwitch)
{
    addProfile(2);
    assign(F2, "7", "2");   // in profile 2 the key has no function
    turnEventLoop();
    host.onSwitchProfile = [this](int profile) {
        loadProfile(profile);
        // The page waits for the keyboard's light modes in an event loop; a
        // key comes in meanwhile, and is read before the switch ends.
        hidsim::inject(keyboard, keyInput(0, {F2, A}));
        EXPECT_TRUE(waitUntil([this] { return hidsim::unreadReports(keyboard) == 0; }))
            << "the key was not read during the switch";
    };

    const quint64 before = answers();
    const size_t sentBefore = allSent().size();
    // Handed to the engine directly, as a report read before the engine
    // answered: the reading thread takes it over and the switch runs on the
    // GUI thread; the key behind it waits for the switch.
    const Report press = keyInput(0, {F2});
    engine->onHidDataArrived(press.data(), int(press.size()));
    ASSERT_TRUE(waitUntil([this] { return lastKeyAnswer() == keyReport(0, {A}); }));
    EXPECT_EQ(2, host.index);
    // The key behind the switch, answered there with the new table.
    EXPECT_EQ(before + 1, answers());
    const std::vector<Sent> keyAnswers = withCommand(since(allSent(), sentBefore), hidReport::CmdKeyboard);
    ASSERT_EQ(2u, keyAnswers.size());
    EXPECT_EQ(kEmpty, keyBytes(keyAnswers[0]));

    keys(0, {});
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

// ---- A table handed over --------------------------------------------------------------------

// A profile's table comes whole in one call: the next key is answered from it
// on the reading thread, with the GUI thread away from its event loop.
TEST_F(ReadingThreadEngineTest, TableHandedOverAnswersTheNextKeyWithoutTheEventLoop)
{
    assign(A, "0", "5");   // A types B
    turnEventLoop();
    EXPECT_EQ(keyReport(0, {B}), keyBytes(keys(0, {A}).front()));
    keys(0, {});
    const quint64 before = answers();
    ASSERT_GE(before, 2u);

    // The page loads the profile again (A now types C) and goes on without
    // returning to its event loop.
    assign(A, "0", "6");
    const size_t from = writtenCount();
    hidsim::inject(keyboard, keyInput(0, {A}));
    EXPECT_TRUE(writtenWhileBusy(from, [](const Report& r) { return isKeyboardReport(r) && holds(keyState(r), C); },
                                 5000));
    EXPECT_EQ(keyReport(0, {C}), lastKeyAnswer());
    // Counted once the answer is out.
    EXPECT_TRUE(quorixtest::waitWithoutEvents([&] { return answers() == before + 1; }, 5000));
    EXPECT_EQ(before + 1, answers());

    keys(0, {});
    EXPECT_EQ(kEmpty, lastKeyAnswer());
    EXPECT_TRUE(quorixtest::waitWithoutEvents([&] { return answers() == before + 2; }, 5000));
}

// A held key whose function the new table changes is released before any key
// is answered from that table, however the switches and the keys interleave:
// A types B in profile 1 and does nothing in 2, F2 does nothing in 1 and types
// C in 2, so B and C are never down together.
TEST_F(ReadingThreadEngineTest, NoKeyIsAnsweredFromANewTableBeforeTheReleaseItNeeds)
{
    addProfile(2);
    assign(A, "0", "5");
    assign(F2, "5", "0");
    assign(A, "5", "0", "1", "1", 2);
    assign(F2, "0", "6", "1", "1", 2);
    const keyFunctionTable one = storedKeyTable(store, profilePath, 1);
    const keyFunctionTable two = storedKeyTable(store, profilePath, 2);
    loadProfile(1);
    turnEventLoop();
    const quint64 before = answers();
    const size_t from = writtenCount();

    constexpr int kRounds = 1000;
    const std::vector<Report> round = {keyInput(0, {A}), keyInput(0, {A, F2}), keyInput(0, {A}), keyInput(0, {})};
    std::atomic<bool> typing{true};
    std::thread typist([&] {
        // A few reports ahead of the answers at most: the keyboard's queue
        // drops what overflows it.
        quint64 injected = 0;
        for (int i = 0; i < kRounds; ++i) {
            for (const Report& r : round) {
                quorixtest::waitWithoutEvents([&] { return answers() + 16 >= before + injected; }, 5000);
                hidsim::inject(keyboard, r);
                ++injected;
            }
        }
        typing = false;
    });
    int switches = 0;
    while (typing) {
        engine->loadKeyTable(switches % 2 ? one : two);
        ++switches;
    }
    typist.join();
    engine->loadKeyTable(one);
    EXPECT_TRUE(quorixtest::waitWithoutEvents(
        [&] { return answers() >= before + quint64(kRounds) * round.size(); }, 10000));
    EXPECT_GT(switches, 1);

    const std::vector<hidsim::Written> written = hidsim::written(keyboard);
    for (size_t i = from; i < written.size(); ++i) {
        if (!isKeyboardReport(written[i].data))
            continue;
        const KeyboardReport state = keyState(written[i].data);
        EXPECT_FALSE(holds(state, B) && holds(state, C)) << "report " << i - from;
    }
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

// ---- Game mode -------------------------------------------------------------------------------

TEST_F(ReadingThreadEngineTest, GameModeAnswersOnceItsSwitchesAreKnownForTheStoreAsItIs)
{
    setFunctionSwitches("1", "0", "0", "0");   // Alt+Tab blocked
    turnEventLoop();
    deliver(report(hidReport::CmdHandShake, {1, 1}));   // the keyboard's hand-shake reply
    ASSERT_TRUE(engine->gameModeOn());

    // The switches are not known yet: a key with no modifier they can block
    // is answered all the same, and they are read on the GUI thread behind it.
    const quint64 before = answers();
    EXPECT_EQ(keyReport(0, {A}), keyBytes(keys(0, {A}).front()));
    EXPECT_EQ(before + 1, answers());
    EXPECT_EQ(kEmpty, keyBytes(keys(0, {}).front()));
    EXPECT_EQ(before + 2, answers());

    // Tab is withheld next to Alt, as on the GUI thread.
    EXPECT_EQ(keyReport(0x04, {}), keyBytes(keys(0x04, {}).front()));
    EXPECT_EQ(keyReport(0x04, {}), keyBytes(keys(0x04, {Tab}).front()));
    EXPECT_EQ(kEmpty, keyBytes(keys(0, {}).front()));
    EXPECT_EQ(before + 5, answers());

    // Saved again: what was read may be stale, so the GUI thread answers a
    // key next to Alt (with the new switches) until they are read again.
    setFunctionSwitches("0", "0", "0", "0");
    EXPECT_EQ(keyReport(0x04, {Tab}), keyBytes(keys(0x04, {Tab}).front()));
    EXPECT_EQ(before + 5, answers());
    EXPECT_EQ(kEmpty, keyBytes(keys(0, {}).front()));
    EXPECT_EQ(before + 6, answers());
}

// A release that leaves no modifier the switches can block is answered on the
// reading thread while they are unknown; one that leaves such a modifier held
// still waits for them on the GUI thread.
struct StaleSwitchesReleaseCase {
    std::string name;
    std::vector<Assignment> assignments;
    uint8_t heldModifiers;
    std::vector<uint8_t> heldKeys;
    uint8_t leftModifiers;
    std::vector<uint8_t> leftKeys;
    KeyboardReport answer;
    bool onReadingThread;
};
void PrintTo(const StaleSwitchesReleaseCase& c, std::ostream* os) { printName(c, os); }

class StaleSwitchesRelease : public ReadingThreadEngineTest,
                             public ::testing::WithParamInterface<StaleSwitchesReleaseCase>
{
};

TEST_P(StaleSwitchesRelease, WaitsForTheSwitchesOnlyWhenABlockableModifierStaysHeld)
{
    const StaleSwitchesReleaseCase& c = GetParam();
    assignAll(c.assignments);
    setFunctionSwitches("1", "0", "1", "0");   // Alt+Tab and Shift+Tab blocked
    turnEventLoop();
    deliver(report(hidReport::CmdHandShake, {1, 1}));
    ASSERT_TRUE(engine->gameModeOn());
    keys(c.heldModifiers, c.heldKeys);
    // The press read the switches on the GUI thread; a save makes them stale.
    ASSERT_TRUE(waitUntil([this] { return lastKeyAnswer() != kEmpty; }));
    turnEventLoop();
    setFunctionSwitches("1", "0", "1", "0");

    const quint64 before = answers();
    EXPECT_EQ(c.answer, keyBytes(keys(c.leftModifiers, c.leftKeys).back()));
    EXPECT_EQ(before + (c.onReadingThread ? 1 : 0), answers());

    keys(0, {});
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

INSTANTIATE_TEST_SUITE_P(
    ReadingThread, StaleSwitchesRelease,
    ::testing::Values(
        StaleSwitchesReleaseCase{"AltAlone", {}, 0x04, {}, 0, {}, kEmpty, true},
        StaleSwitchesReleaseCase{"AltWithAKeyStaying", {}, 0x04, {A}, 0, {A}, keyReport(0, {A}), true},
        StaleSwitchesReleaseCase{"KeyRemappedToAlt", {{F2, "0", "226"}}, 0, {F2}, 0, {}, kEmpty, true},
        StaleSwitchesReleaseCase{"AltWhileShiftStays", {}, 0x06, {}, 0x02, {}, keyReport(0x02, {}), false},
        StaleSwitchesReleaseCase{"AltWhileAKeyRemappedToShiftStays", {{F2, "0", "225"}}, 0x04, {F2}, 0, {F2},
                                 keyReport(0x02, {}), false}),
    CaseName());

// The store is slow while game mode's switches are read again after a save
// (another thread holds it, saving): a key whose answer cannot read the
// switches is answered on the reading thread all the same, on time.
std::atomic<bool> g_saving{false};
std::atomic<bool> g_letSaveFinish{false};

TEST_F(ReadingThreadEngineTest, SlowStoreHoldsNoAnswerThatDoesNotReadTheSwitches)
{
    setFunctionSwitches("1", "0", "0", "0");   // Alt+Tab blocked
    turnEventLoop();
    deliver(report(hidReport::CmdHandShake, {1, 1}));
    ASSERT_TRUE(engine->gameModeOn());
    keys(0x04, {});
    keys(0, {});
    turnEventLoop();
    // Alt's press went to the GUI thread (the switches were not read yet), so
    // its release waited behind it: once answered, nothing is held back that
    // the key below would have to follow. Left pending, that release would
    // rightly wait for the switches, and for the GUI thread held below.
    ASSERT_TRUE(waitUntil([this] { return lastKeyAnswer() == kEmpty; }));

    // Saved again: what was read may be stale until the GUI thread reads it.
    setFunctionSwitches("1", "0", "0", "0");
    g_saving = false;
    g_letSaveFinish = false;
    xmlSetBeforeReplaceHook([](const QString&) {
        g_saving = true;
        while (!g_letSaveFinish)
            std::this_thread::yield();
        return true;
    });
    std::atomic<bool> saved{false};
    std::thread saver([&] {
        ASSERT_TRUE(store.UpDateFunctionSetting(profilePath, "1", "1", "0", "0", "0"));
        saved = true;
    });
    ASSERT_TRUE(quorixtest::waitWithoutEvents([] { return g_saving.load(); }, 5000));

    std::atomic<bool> asked{false};
    host.onProfileAsked = [&asked] { asked = true; };
    const quint64 before = answers();
    bool answeredWhileTheStoreWasHeld = false;
    std::thread presser([&] {
        // The GUI thread has begun to read the switches and waits for the store.
        if (quorixtest::waitWithoutEvents([&] { return asked.load(); }, 5000)) {
            hidsim::inject(keyboard, keyInput(0, {A, B}));
            answeredWhileTheStoreWasHeld = quorixtest::waitWithoutEvents([&] { return answers() >= before + 2; }, 10000);
        }
        g_letSaveFinish = true;
    });
    hidsim::inject(keyboard, keyInput(0, {A}));
    EXPECT_TRUE(waitUntil([&] { return saved.load(); }, 10000));
    presser.join();
    saver.join();
    xmlSetBeforeReplaceHook(nullptr);
    host.onProfileAsked = nullptr;

    EXPECT_TRUE(asked);
    EXPECT_TRUE(answeredWhileTheStoreWasHeld);
    EXPECT_TRUE(waitUntil([this] { return lastKeyAnswer() == keyReport(0, {A, B}); }));
    keys(0, {});
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

// ---- Hold play --------------------------------------------------------------------------------

TEST_F(ReadingThreadEngineTest, HoldPlayLeavesKeyReportsOnTheReadingThreadAndItsKeyReleaseEndsIt)
{
    bindMacro(7, {keyDown(One, 0), keyUp(One, 20)});
    bindKey(F2, 7, 4);
    turnEventLoop();
    keys(0, {F2});
    ASSERT_TRUE(waitUntil([this] { return presses(One) >= 2; }));

    const quint64 before = answers();
    const std::vector<Sent> withA = withCommand(keys(0, {F2, A}), hidReport::CmdKeyboard);
    EXPECT_EQ(before + 1, answers());
    EXPECT_TRUE(std::any_of(withA.begin(), withA.end(), [](const Sent& s) { return holds(keyBytes(s), A); }));

    keys(0, {A});   // the hold key's release ends the play
    EXPECT_EQ(before + 2, answers());
    // The release is answered here; the play ends at the GUI thread's next
    // turn, which the answer does not wait for, and what it held is let go
    // through the writing side.
    EXPECT_TRUE(waitUntil([this] {
        return !keyEngineProbe::macroRunning(*engine) && !holds(lastKeyAnswer(), One);
    }));
    const int played = presses(One);
    runEvents(100);   // room for what must not come: a slow machine only hides a fault
    EXPECT_EQ(played, presses(One));

    // What the play let go may be written after the last answer's fence, so
    // it can lead what this release brings: the answer is the last written.
    keys(0, {});
    EXPECT_EQ(kEmpty, lastKeyAnswer());
    EXPECT_EQ(before + 3, answers());
}

// ---- What the GUI thread still does -------------------------------------------------------------

using Calls = std::vector<std::pair<int, int>>;

struct FollowUpCase {
    std::string name;
    int lightType;
    Calls afterKeyPress, afterKeyRelease, afterConsumerPress, afterConsumerRelease;
};
void PrintTo(const FollowUpCase& c, std::ostream* os) { printName(c, os); }

class FollowUp : public ReadingThreadEngineTest, public ::testing::WithParamInterface<FollowUpCase>
{
};

TEST_P(FollowUp, AnsweredReportIsStillCapturedAndLit)
{
    const FollowUpCase& c = GetParam();
    host.lightType = c.lightType;
    host.lightInfoLoading = true;
    host.grid[A] = {3, 5};
    host.grid[127] = {0, 14};   // Mute
    turnEventLoop();
    const quint64 before = answers();

    keys(0, {A});
    EXPECT_EQ(c.afterKeyPress, host.lightCalls);
    host.lightCalls.clear();
    keys(0, {});
    EXPECT_EQ(c.afterKeyRelease, host.lightCalls);
    host.lightCalls.clear();
    consumer(0x04);
    EXPECT_EQ(c.afterConsumerPress, host.lightCalls);
    host.lightCalls.clear();
    consumer(0);
    EXPECT_EQ(c.afterConsumerRelease, host.lightCalls);

    EXPECT_EQ(before + 4, answers());
    // Both key reports reached the capture hook, each once; consumer reports never do.
    EXPECT_EQ((std::vector<int>{hidReport::CmdKeyboard, hidReport::CmdKeyboard}), host.offered);
}

INSTANTIATE_TEST_SUITE_P(
    ReadingThread, FollowUp,
    ::testing::Values(FollowUpCase{"Reactive", LedReactive, Calls{{3, 5}}, Calls{}, Calls{{0, 14}}, Calls{}},
                      FollowUpCase{"SpeedRespond", LedSpeedRespond, Calls{{0, 0}}, Calls{{0, 0}}, Calls{{0, 0}}, Calls{{0, 0}}},
                      FollowUpCase{"Wave", LedWave, Calls{}, Calls{}, Calls{}, Calls{}}),
    CaseName());

// ---- The GUI thread busy ------------------------------------------------------------------------

// A key's function saved from a page while the key is held and other keys
// are being answered: the old function is let go by the reading thread,
// between two answers or on its next idle read, with the GUI thread away from
// its event loop; every report is answered there, in order.
TEST_F(ReadingThreadEngineTest, HeldKeyChangedWhileKeysAreAnsweredIsReleasedOnTheReadingThread)
{
    assign(F2, "0", "5");   // F2 types B
    turnEventLoop();
    keys(0, {F2});
    ASSERT_EQ(keyReport(0, {B}), lastKeyAnswer());
    const quint64 before = answers();

    constexpr int kPairs = 20;
    std::thread typist([this] {
        for (int i = 0; i < kPairs; ++i) {
            hidsim::inject(keyboard, keyInput(0, {F2, A}));
            hidsim::inject(keyboard, keyInput(0, {F2}));
        }
    });
    keyFunctionItem item = *engine->keyTable().key(F2);
    item.value = 6;   // F2 types C from now on
    engine->updateKeyFunction(F2, item);
    typist.join();

    EXPECT_TRUE(quorixtest::waitWithoutEvents([&] { return answers() >= before + 2 * kPairs; }, 5000));
    EXPECT_TRUE(quorixtest::waitWithoutEvents([&] { return !holds(lastKeyAnswer(), B); }, 5000));
    EXPECT_EQ(before + 2 * kPairs, answers());
    // B pressed once and let go once; A pressed and released in turn, every time.
    const auto b = edges(B);
    ASSERT_EQ(2u, b.size());
    EXPECT_TRUE(b[0].first);
    EXPECT_FALSE(b[1].first);
    const auto a = edges(A);
    ASSERT_EQ(size_t(2 * kPairs), a.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(i % 2 == 0, a[i].first) << "edge " << i;
    EXPECT_EQ(0, presses(C));

    keys(0, {});
    EXPECT_EQ(kEmpty, lastKeyAnswer());
    EXPECT_EQ(before + 2 * kPairs + 1, answers());
}

// The same change with no key pressed after it: the reading thread lets the
// old function go on its next idle read, not at the user's next key; or,
// when the transport lets go of the engine first, the GUI thread does.
TEST_F(ReadingThreadEngineTest, HeldKeyChangedWithNoFurtherKeyIsReleasedAtOnce)
{
    for (const bool detach : {false, true}) {
        SCOPED_TRACE(detach ? "answerer taken away" : "answerer kept");
        hid->setAnswerer(engine.get());
        assign(F2, "0", "5");   // F2 types B
        turnEventLoop();
        keys(0, {F2});
        ASSERT_EQ(keyReport(0, {B}), lastKeyAnswer());
        const int pressedB = presses(B);

        keyFunctionItem item = *engine->keyTable().key(F2);
        item.value = 6;
        engine->updateKeyFunction(F2, item);
        if (detach)
            hid->setAnswerer(nullptr);
        EXPECT_TRUE(quorixtest::waitWithoutEvents([&] { return lastKeyAnswer() == kEmpty; }, 5000));
        // Its release takes back nothing more; C is never pressed.
        keys(0, {});
        EXPECT_EQ(kEmpty, lastKeyAnswer());
        EXPECT_EQ(pressedB, presses(B));
        EXPECT_EQ(0, presses(C));
        EXPECT_EQ(0u, engine->reportsLeftToGuiThread());
    }
}

// A capture page that takes its time with a text key's report (the GUI
// thread spins in it): once the text key's paste has run there, the keys
// behind it are answered on the reading thread all the same, in order.
TEST_F(ReadingThreadEngineTest, SlowCapturePageHoldsNoAnswerBehindATextKey)
{
    assign(F2, "6", "typed text");
    turnEventLoop();
    const quint64 before = answers();
    const size_t sentBefore = allSent().size();

    bool answeredWhileCapturing = false;
    int offers = 0;
    host.onOffered = [&](const unsigned char* report) {
        if (++offers != 1 || report[1] != hidReport::CmdKeyboard)
            return;
        hidsim::inject(keyboard, keyInput(0, {F2, A}));
        hidsim::inject(keyboard, keyInput(0, {F2}));
        answeredWhileCapturing =
            quorixtest::waitWithoutEvents([&] { return answers() >= before + 2; }, 5000);
    };
    hidsim::inject(keyboard, keyInput(0, {F2}));
    ASSERT_TRUE(waitUntil([&] { return offers >= 3; }));
    host.onOffered = nullptr;
    EXPECT_TRUE(answeredWhileCapturing);

    keys(0, {});
    const std::vector<Sent> answered = withCommand(since(allSent(), sentBefore), hidReport::CmdKeyboard);
    ASSERT_EQ(4u, answered.size());
    EXPECT_EQ(keyReport(0x01, {V}), keyBytes(answered[0]));
    EXPECT_EQ(keyReport(0x01, {V, A}), keyBytes(answered[1]));
    EXPECT_EQ(keyReport(0x01, {V}), keyBytes(answered[2]));
    EXPECT_EQ(kEmpty, keyBytes(answered[3]));
    EXPECT_EQ(before + 2, answers());
    EXPECT_EQ(QStringLiteral("typed text"), QGuiApplication::clipboard()->text());
}

// ---- Another keyboard made current ------------------------------------------------------------

TEST_F(ReadingThreadEngineTest, KeyboardNoLongerCurrentIsNotAnsweredFromItsReadingThread)
{
    assign(A, "0", "5");   // A types B
    turnEventLoop();
    RecordingSink other;
    engine->setCurrentHid(&other);
    turnEventLoop();

    const quint64 before = answers();
    const size_t from = writtenCount();
    hidsim::inject(keyboard, keyInput(0, {A}));
    // The GUI thread answers it, to the keyboard that is current now.
    ASSERT_TRUE(waitUntil([&] { return !withCommand(other.sent(), hidReport::CmdKeyboard).empty(); }));
    EXPECT_EQ(before, answers());
    EXPECT_EQ(keyReport(0, {B}), keyBytes(withCommand(other.sent(), hidReport::CmdKeyboard).front()));
    runEvents(50);   // room for what must not come: a slow machine only hides a fault
    const std::vector<hidsim::Written> written = hidsim::written(keyboard);
    for (size_t i = from; i < written.size(); ++i)
        EXPECT_FALSE(isKeyboardReport(written[i].data));

    // Current again: answered on its reading thread.
    engine->setCurrentHid(hid.get());
    turnEventLoop();
    EXPECT_EQ(kEmpty, keyBytes(keys(0, {}).front()));
    EXPECT_EQ(before + 1, answers());
}

// A function the GUI thread runs keeps its answers in the order of the
// reports: a report read before it is answered before them, one read after it
// (here the keyboard's full-key reports, which the GUI thread echoes) after
// them, even when the GUI thread takes up both reports in one turn.
TEST_F(ReadingThreadEngineTest, GuiThreadFunctionAnswersInTheOrderOfTheReports)
{
    assign(A, "0", "5");          // A types B
    assign(F2, "6", "typed");     // F2 types a text: only the GUI thread does
    turnEventLoop();
    auto fullKey = [](uint8_t mark) { return report(hidReport::CmdFullKey, {0, 0xFD, mark}); };
    auto isEcho = [](const Report& r, uint8_t mark) {
        return r[1] == hidReport::CmdFullKey && r[6] == 0xFD && r[7] == mark;
    };

    const size_t from = writtenCount();
    hidsim::inject(keyboard, fullKey(1));
    hidsim::inject(keyboard, keyInput(0, {A, F2}));
    hidsim::inject(keyboard, fullKey(2));
    // Taken only once the reader is done with the report before it.
    hidsim::inject(keyboard, fullKey(3));
    ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return hidsim::unreadReports(keyboard) == 0; }, 5000));
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<hidsim::Written> all = hidsim::written(keyboard);
        return std::any_of(all.begin() + long(from), all.end(),
                           [&](const hidsim::Written& w) { return isEcho(w.data, 3); });
    }));

    std::vector<std::string> order;
    const std::vector<hidsim::Written> all = hidsim::written(keyboard);
    for (size_t i = from; i < all.size(); ++i) {
        const Report& r = all[i].data;
        if (isKeyboardReport(r) && holds(keyState(r), B) && (order.empty() || order.back() != "B"))
            order.push_back("B");
        for (uint8_t mark = 1; mark <= 3; ++mark) {
            if (isEcho(r, mark))
                order.push_back("echo " + std::to_string(mark));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"echo 1", "B", "echo 2", "echo 3"}), order);
    keys(0, {});
}

// ---- The key path ends ------------------------------------------------------------------------

// The page goes while presses of a profile-switch key wait (the GUI thread is
// away from its event loop): B types X and is held, F2 switches profiles and
// is pressed twice. The engine is told the key path ends, as at a quit: no
// switch runs, but every report read is answered, the presses of F2 and the
// reports behind them alike, from the table in force (B still types X), in
// order. Then the transport lets go of the engine and the event loop turns: a
// report that comes later is dropped. Closing the keyboard releases X.
TEST_F(ReadingThreadEngineTest, EndedKeyPathAnswersWhatWaitedWithoutSwitching)
{
    constexpr uint8_t X = 0x1B;
    addProfile(2);
    assign(F2, "7", "2");
    assign(B, "0", QByteArray::number(X));
    turnEventLoop();
    keys(0, {B});
    ASSERT_EQ(keyReport(0, {X}), lastKeyAnswer());
    int switches = 0;
    host.onSwitchProfile = [&](int) { ++switches; };

    const size_t before = writtenWith(hidReport::CmdKeyboard).size();
    for (int i = 0; i < 2; ++i) {
        hidsim::inject(keyboard, keyInput(0, {B, F2}));
        hidsim::inject(keyboard, keyInput(0, {B}));
    }
    ASSERT_TRUE(quorixtest::waitWithoutEvents([&] { return hidsim::unreadReports(keyboard) == 0; }, 5000));
    // The first F2 waits for the GUI thread, and everything behind it.
    EXPECT_LE(writtenWith(hidReport::CmdKeyboard).size(), before);
    engine->endKeyPath();
    EXPECT_TRUE(quorixtest::waitWithoutEvents(
        [&] { return writtenWith(hidReport::CmdKeyboard).size() >= before + 4; }, 5000));
    const std::vector<Sent> answers = since(writtenWith(hidReport::CmdKeyboard), before);
    ASSERT_EQ(answers.size(), 4u);
    for (const Sent& answer : answers)
        EXPECT_EQ(keyReport(0, {X}), keyBytes(answer));

    hid->setAnswerer(nullptr);
    const size_t from = writtenCount();
    hidsim::inject(keyboard, keyInput(0, {B, F2}));
    runEvents(100);   // room for what must not come: a slow machine only hides a fault

    EXPECT_EQ(0, switches);
    EXPECT_EQ(1, host.index);
    EXPECT_EQ(from, writtenCount());
}

// ---- A new table and the releases it asks for ------------------------------------------------

// A types X and is held when a new table comes: profile 2's, switched to by
// F2 (there A types Y and T is a media key), or A's own function saved (A
// types Y). T is pressed the moment that table becomes the one the reading
// thread answers from, and the GUI thread waits there until T is answered (or
// a second has gone): the release of X the new table asks for goes out before
// any answer from it, so T's answer never finds X still held.
struct NewTableCase {
    const char* name;
    bool bySwitch;
};
void PrintTo(const NewTableCase& c, std::ostream* os) { printName(c, os); }

class NewTable : public ReadingThreadEngineTest, public ::testing::WithParamInterface<NewTableCase>
{
};

TEST_P(NewTable, ReleasesWhatItChangedBeforeItsFirstAnswer)
{
    constexpr uint8_t T = 0x17, X = 0x1B, Y = 0x1C;
    constexpr uint8_t kMediaBit = 0x04;   // media function 2
    const bool bySwitch = GetParam().bySwitch;
    assign(A, "0", QByteArray::number(X));
    if (bySwitch) {
        addProfile(2);
        assign(F2, "7", "2");
        assign(A, "0", QByteArray::number(Y), "1", "1", 2);
        assign(T, "3", "2", "1", "1", 2);
    }
    turnEventLoop();
    keys(0, {A});
    ASSERT_EQ(keyReport(0, {X}), lastKeyAnswer());

    // T's answer from the new table.
    const auto answersT = [&](const Report& r) {
        return bySwitch ? r[1] == hidReport::CmdConsumer && r[6] == kMediaBit
                        : isKeyboardReport(r) && holds(keyState(r), T);
    };
    const size_t from = allSent().size();
    const auto tAnswered = [&] {
        const std::vector<Sent> sent = since(allSent(), from);
        return std::any_of(sent.begin(), sent.end(), [&](const Sent& s) { return answersT(s.data); });
    };
    bool probed = false;
    keyEngineProbe::setPublishedTableProbe(*engine, [&] {
        if (probed)
            return;
        probed = true;
        hidsim::inject(keyboard, keyInput(0, bySwitch ? std::vector<uint8_t>{A, F2, T} : std::vector<uint8_t>{A, T}));
        quorixtest::waitWithoutEvents(tAnswered, 1000);
    });
    if (bySwitch) {
        hidsim::inject(keyboard, keyInput(0, {A, F2}));
    } else {
        keyFunctionItem item = *engine->keyTable().key(A);
        item.value = Y;
        item.valueText = QByteArray::number(Y);
        engine->updateKeyFunction(A, item);
    }
    ASSERT_TRUE(waitUntil(tAnswered));
    keyEngineProbe::setPublishedTableProbe(*engine, nullptr);
    ASSERT_TRUE(probed);

    // What the keyboard report held when T's answer went out.
    KeyboardReport held = keyReport(0, {X});
    for (const Sent& s : since(allSent(), from)) {
        if (isKeyboardReport(s.data))
            held = keyState(s.data);
        if (answersT(s.data))
            break;
    }
    EXPECT_FALSE(holds(held, X)) << "T was answered from the new table while X was still held";

    keys(0, {});
    EXPECT_EQ(kEmpty, lastKeyAnswer());
    EXPECT_EQ(0, presses(Y));
}

INSTANTIATE_TEST_SUITE_P(ReadingThread, NewTable,
                         ::testing::Values(NewTableCase{"ProfileSwitched", true}, NewTableCase{"KeySaved", false}),
                         CaseName());

} // namespace
