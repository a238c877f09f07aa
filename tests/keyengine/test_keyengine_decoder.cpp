// The input report decoder, fed input reports directly and answering into a
// recording sink: key events in report order, the answering keyboard report,
// the game-mode filter, consumer reports, the full-key echo and the
// light-mode lists.

#include "keyEngineTestSupport.h"
#include "transportTestSupport.h"

#include <QLoggingCategory>


using namespace keyenginetest;
using transporttest::CaseName;

namespace {

// The per-report lines are checked with their logging category on, as a
// developer turns it on; by default they are off (see the last test).
class ReportTraceOn : public ::testing::Environment
{
public:
    void SetUp() override { QLoggingCategory::setFilterRules(QStringLiteral("quorix.reports.debug=true")); }
};
const ::testing::Environment* const kReportTraceOn = ::testing::AddGlobalTestEnvironment(new ReportTraceOn);

struct Step {
    uint8_t modifiers;
    std::vector<uint8_t> usages;
};

// A run of key reports and the keyboard report that answers the last one.
struct SequenceCase {
    std::string name;
    std::vector<Assignment> assignments;
    std::vector<Step> steps;
    KeyboardReport expected;
};

class KeySequence : public EngineTest, public ::testing::WithParamInterface<SequenceCase>
{
};

TEST_P(KeySequence, AnswersTheLastReport)
{
    const SequenceCase& c = GetParam();
    assignAll(c.assignments);
    std::vector<Sent> answer;
    for (const Step& s : c.steps) {
        answer = keys(s.modifiers, s.usages);
        // Every key report is answered by exactly one keyboard report.
        ASSERT_EQ(1u, withCommand(answer, hidReport::CmdKeyboard).size());
    }
    EXPECT_EQ(c.expected, keyBytes(withCommand(answer, hidReport::CmdKeyboard).back()));
}


INSTANTIATE_TEST_SUITE_P(
    Decoder, KeySequence,
    ::testing::Values(
        SequenceCase{"PlainKeyGoesOutAsItself", {}, {{0, {A}}}, keyReport(0, {A})},
        SequenceCase{"PlainKeyReleased", {}, {{0, {A}}, {0, {}}}, kEmpty},
        SequenceCase{"TwoNewKeysInSlotOrder", {}, {{0, {A, B}}}, keyReport(0, {A, B})},
        SequenceCase{"BothReleased", {}, {{0, {A, B}}, {0, {}}}, kEmpty},
        // A key that the keyboard only moves to another slot is no event.
        SequenceCase{"MovedKeyIsNoEvent", {}, {{0, {A}}, {0, {B, A}}}, keyReport(0, {A, B})},
        SequenceCase{"ReleaseShiftsLaterSlots", {}, {{0, {A, B, C}}, {0, {A, C}}}, keyReport(0, {A, C})},
        SequenceCase{"NextPressFillsAfterShift", {}, {{0, {A, B, C}}, {0, {A, C}}, {0, {A, C, D}}},
                     keyReport(0, {A, C, D})},
        SequenceCase{"ShiftDownWhileKeyUp", {}, {{0, {A}}, {0x02, {}}}, keyReport(0x02, {})},
        SequenceCase{"RemapToLeftShift", {{A, "0", "225"}}, {{0, {A}}}, keyReport(0x02, {})},
        SequenceCase{"RemapToLeftShiftReleased", {{A, "0", "225"}}, {{0, {A}}, {0, {}}}, kEmpty},
        SequenceCase{"RemapToKey", {{A, "0", "5"}}, {{0, {A, C}}}, keyReport(0, {B, C})},
        SequenceCase{"SameTargetTwiceFillsTwoSlots", {{A, "0", "30"}, {B, "0", "30"}}, {{0, {A, B}}},
                     keyReport(0, {One, One})},
        // A release takes every slot that holds its usage.
        SequenceCase{"SameTargetReleaseTakesBoth", {{A, "0", "30"}, {B, "0", "30"}}, {{0, {A, B}}, {0, {B}}},
                     kEmpty},
        SequenceCase{"DisabledKeyNeverOut", {{A, "5", "-1"}}, {{0, {B}}, {0, {B, A}}, {0, {B, A, C}}},
                     keyReport(0, {B, C})},
        SequenceCase{"CombinationMask9", {{A, "2", "9,4"}}, {{0, {A}}}, keyReport(0x09, {A})},
        SequenceCase{"CombinationReleased", {{A, "2", "9,4"}}, {{0, {A}}, {0, {}}}, kEmpty},
        SequenceCase{"CombinationWithoutKeyPart", {{A, "2", "1"}}, {{0, {A}}}, keyReport(0x01, {})},
        SequenceCase{"UnknownOperateTypeDoesNothing", {{A, "42", "4"}}, {{0, {A, B}}}, keyReport(0, {B})},
        SequenceCase{"ModifierOfInputKeptAsBit", {}, {{0x11, {A}}}, keyReport(0x11, {A})}),
    CaseName());

TEST_F(EngineTest, EveryKeyReportIsOfferedToTheCapturePagesFirst)
{
    keys(0, {A});
    consumer(0x01);
    keys(0, {});
    EXPECT_EQ((std::vector<int>{hidReport::CmdKeyboard, hidReport::CmdKeyboard}), host.offered);
}

TEST_F(EngineTest, EmptyKeyReportIsAnsweredWithTheEmptyFrame)
{
    const std::vector<Sent> answer = keys(0, {});
    ASSERT_EQ(1u, answer.size());
    EXPECT_EQ(report(0x04, {9}), answer.front().data);
}

// ---- Game mode ------------------------------------------------------------------

struct GameModeCase {
    std::string name;
    bool gameMode;
    const char* switches[4];
    std::vector<Assignment> assignments;
    Step input;
    KeyboardReport expected;
};

class GameModeFilter : public EngineTest, public ::testing::WithParamInterface<GameModeCase>
{
};

TEST_P(GameModeFilter, FiltersTheAnswer)
{
    const GameModeCase& c = GetParam();
    setFunctionSwitches(c.switches[0], c.switches[1], c.switches[2], c.switches[3]);
    assignAll(c.assignments);
    setGameMode(c.gameMode);
    const std::vector<Sent> answer = keys(c.input.modifiers, c.input.usages);
    ASSERT_EQ(1u, answer.size());
    EXPECT_EQ(c.expected, keyBytes(answer.front()));
}

// The table is built by a function of its own, so the macro below holds no
// temporary of it: within the name generator the macro writes, GCC's
// optimiser otherwise loses track of whether the table's vectors were made.
std::vector<GameModeCase> gameModeCases()
{
    return {
        GameModeCase{"AltTabBlocked", true, {"1", "0", "0", "0"}, {}, {0x04, {Tab}}, keyReport(0x04, {})},
        GameModeCase{"AltTabAllowed", true, {"0", "1", "1", "1"}, {}, {0x04, {Tab}}, keyReport(0x04, {Tab})},
        GameModeCase{"GameModeOffFiltersNothing", false, {"1", "1", "1", "1"}, {}, {0x04, {Tab}},
                     keyReport(0x04, {Tab})},
        GameModeCase{"RightAltTabBlocked", true, {"1", "0", "0", "0"}, {}, {0x40, {A, Tab}}, keyReport(0x40, {A})},
        GameModeCase{"AltF4Blocked", true, {"0", "1", "0", "0"}, {}, {0x04, {F4, Tab}}, keyReport(0x04, {Tab})},
        GameModeCase{"AltTabF4HoldsAltOnly", true, {"1", "1", "0", "0"}, {}, {0x04, {Tab, F4}},
                     keyReport(0x04, {})},
        GameModeCase{"ShiftTabBlocked", true, {"0", "0", "1", "0"}, {}, {0x20, {Tab}}, keyReport(0x20, {})},
        GameModeCase{"ShiftTabNeedsItsOwnSwitch", true, {"1", "1", "0", "1"}, {}, {0x02, {Tab}},
                     keyReport(0x02, {Tab})},
        GameModeCase{"WinAloneCleared", true, {"0", "0", "0", "1"}, {}, {0x08, {D}}, keyReport(0, {D})},
        GameModeCase{"RightWinAloneCleared", true, {"0", "0", "0", "1"}, {}, {0x80, {D}}, keyReport(0, {D})},
        GameModeCase{"CtrlWinNotFiltered", true, {"1", "1", "1", "1"}, {}, {0x09, {D}}, keyReport(0x09, {D})},
        GameModeCase{"OnlyTheExactTextBlocks", true, {"11", "yes", "0", "0"}, {}, {0x04, {Tab}},
                     keyReport(0x04, {Tab})},
        // Two keys remapped to Tab sit side by side; both must go.
        GameModeCase{"TwoTabsSideBySide", true, {"1", "0", "0", "0"}, {{One, "0", "43"}, {Two, "0", "43"}},
                     {0x04, {One, Two, A}}, keyReport(0x04, {A})},
    };
}

INSTANTIATE_TEST_SUITE_P(Decoder, GameModeFilter, ::testing::ValuesIn(gameModeCases()), CaseName());

TEST_F(EngineTest, ProfileWithoutGameModeSwitchesBlocksNothing)
{
    addProfile(2);
    loadProfile(2);
    // Profile 2 is not in the file any more: the switches cannot be read.
    ASSERT_TRUE(store.DeleteNode(profilePath, "2"));
    setGameMode(true);
    EXPECT_EQ(keyReport(0x04, {Tab}), keyBytes(keys(0x04, {Tab}).front()));
}

// The switches are kept from one report to the next; what the store saves
// and a change of profile are seen at the next report.
TEST_F(EngineTest, GameModeSwitchesFollowTheStoreAndTheProfile)
{
    addProfile(2);
    loadProfile(2);
    setFunctionSwitches("1", "0", "0", "0");
    loadProfile(1);
    setFunctionSwitches("0", "0", "0", "0");
    setGameMode(true);
    EXPECT_EQ(keyReport(0x04, {Tab}), keyBytes(keys(0x04, {Tab}).front()));
    keys(0, {});

    loadProfile(2);   // reads the file, saves nothing
    EXPECT_EQ(keyReport(0x04, {}), keyBytes(keys(0x04, {Tab}).front()));
    keys(0, {});

    setFunctionSwitches("0", "0", "0", "0");
    EXPECT_EQ(keyReport(0x04, {Tab}), keyBytes(keys(0x04, {Tab}).front()));
}

TEST_F(EngineTest, BlockedKeyStaysOutWhileHeld)
{
    setFunctionSwitches("1", "0", "0", "0");
    setGameMode(true);
    keys(0x04, {Tab});
    // Alt goes up while Tab stays down: Tab is not pressed anew.
    EXPECT_EQ(kEmpty, keyBytes(keys(0, {Tab}).front()));
    keys(0, {});
    EXPECT_EQ(keyReport(0, {Tab}), keyBytes(keys(0, {Tab}).front()));
}

// ---- Consumer reports -----------------------------------------------------------------

TEST_F(EngineTest, ConsumerKeyWithoutFunctionPassesThrough)
{
    std::vector<Sent> answer = consumer(0x04, 0x10, 0x80);
    ASSERT_EQ(1u, answer.size());
    EXPECT_EQ(hidReport::CmdConsumer, answer[0].data[1]);
    EXPECT_EQ(3, answer[0].data[5]);
    EXPECT_EQ(0x04, answer[0].data[6]);
    EXPECT_EQ(0x10, answer[0].data[7]);
    EXPECT_EQ(0x80, answer[0].data[8]);
    answer = consumer(0, 0, 0);
    ASSERT_EQ(1u, answer.size());
    EXPECT_EQ(0, answer[0].data[6] | answer[0].data[7] | answer[0].data[8]);
}

TEST_F(EngineTest, ConsumerKeyWithFunctionIsWithheldWhileHeld)
{
    // Volume- (Media bit 1, code 129) types A.
    assign(129, "0", "4");
    std::vector<Sent> answer = consumer(0x01);
    EXPECT_TRUE(withCommand(answer, hidReport::CmdKeyboard).empty());

    // 0x01 -> 0x03 is one press, of code 129.
    answer = consumer(0x03);
    ASSERT_EQ(2u, answer.size());
    EXPECT_EQ(hidReport::CmdKeyboard, answer[0].data[1]);
    EXPECT_EQ(keyReport(0, {A}), keyBytes(answer[0]));
    EXPECT_EQ(hidReport::CmdConsumer, answer[1].data[1]);
    EXPECT_EQ(0x01, answer[1].data[6]);

    // 0x03 -> 0 releases 128 and 129; the key report follows the release.
    answer = consumer(0);
    ASSERT_EQ(2u, answer.size());
    EXPECT_EQ(kEmpty, keyBytes(answer[0]));
    EXPECT_EQ(0, answer[1].data[6]);

    // Once the function is gone, the bit passes again: the release cleared it
    // from the withheld bits.
    engine->loadKeyTable(keyFunctionTable());
    answer = consumer(0x02);
    EXPECT_EQ(0x02, withCommand(answer, hidReport::CmdConsumer).back().data[6]);
}

TEST_F(EngineTest, ConsumerKeyThatLosesItsFunctionWhileDownPassesAgain)
{
    // Mute switches to profile 2, where Mute has no function of its own.
    addProfile(2);
    assign(127, "7", "2");
    transporttest::DebugCapture debug;
    std::vector<Sent> answer = consumer(0x04);
    ASSERT_EQ(2, host.index);
    EXPECT_EQ(0, withCommand(answer, hidReport::CmdConsumer).back().data[6]);
    EXPECT_TRUE(debug.lines().contains(QStringLiteral(
        "------------------------- [Media] TemporaryNum:4 [Browser]TemporaryNum:0 [Tools] TemporaryNum:0")));

    // Its release is looked up in profile 2; the bit must not stay withheld.
    consumer(0);
    answer = consumer(0x04);
    EXPECT_EQ(0x04, withCommand(answer, hidReport::CmdConsumer).back().data[6]);
}

TEST_F(EngineTest, ConsumerKeyAsMultimediaKeyIsAShortTap)
{
    // Calculator (Tools bit 2, code 215) plays Play/Pause (Media bit 3).
    assign(215, "3", "3");
    std::vector<Sent> answer = consumer(0, 0, 0x04);
    const std::vector<Sent> media = withCommand(answer, hidReport::CmdConsumer);
    ASSERT_EQ(2u, media.size());
    EXPECT_EQ(0x08, media[0].data[6]);
    EXPECT_EQ(0, media[0].data[8]);
    EXPECT_EQ(0, media[1].data[6] | media[1].data[7] | media[1].data[8]);
    EXPECT_EQ(1u, withCommand(answer, hidReport::CmdKeyboard).size());

    answer = consumer(0, 0, 0);
    EXPECT_EQ(1u, withCommand(answer, hidReport::CmdKeyboard).size());
    EXPECT_EQ(0, withCommand(answer, hidReport::CmdConsumer).back().data[8]);
}

TEST_F(EngineTest, SeventhKeyIsDroppedAndItsReleaseRemovesNothing)
{
    // Calculator as Win+L while six keys are held: Win goes in, L does not fit.
    assign(215, "9", "4");
    const std::vector<uint8_t> six = {A, B, C, D, One, Two};
    keys(0, six);
    std::vector<Sent> answer = consumer(0, 0, 0x04);
    EXPECT_EQ(keyReport(0x08, six), keyBytes(withCommand(answer, hidReport::CmdKeyboard).front()));
    answer = consumer(0, 0, 0);
    EXPECT_EQ(keyReport(0, six), keyBytes(withCommand(answer, hidReport::CmdKeyboard).front()));
}

// ---- Other input reports -----------------------------------------------------------------

TEST_F(EngineTest, FullKeyReportIsEchoed)
{
    Report input = report(hidReport::CmdFullKey, {0x33});
    for (int i = 6; i < 64; ++i)
        input[size_t(i)] = uint8_t(i);
    const std::vector<Sent> answer = deliver(input);
    ASSERT_EQ(1u, answer.size());
    Report expected = report(hidReport::CmdFullKey, {0x15});
    for (int i = 6; i <= 18; ++i)
        expected[size_t(i)] = uint8_t(i);
    EXPECT_EQ(expected, answer.front().data);
}

TEST_F(EngineTest, ReportsWithoutAnswerSendNothing)
{
    transporttest::DebugCapture debug;
    for (uint8_t command : {uint8_t(0x03), uint8_t(0x15), uint8_t(0x16), uint8_t(0x0D), uint8_t(0x99)}) {
        EXPECT_TRUE(deliver(report(command, {0, 1})).empty()) << int(command);
    }
    EXPECT_TRUE(debug.lines().contains(
        QStringLiteral("-------------------------- *** 0x16 write Successful *** -----------------------")));
}

TEST_F(EngineTest, HandShakeReplySetsGameModeOnlyWithLengthByte)
{
    EXPECT_TRUE(deliver(report(hidReport::CmdHandShake, {1, 1})).empty());
    EXPECT_TRUE(engine->gameModeOn());

    deliver(report(hidReport::CmdHandShake, {0, 0}));   // no length byte: the state stays
    EXPECT_TRUE(engine->gameModeOn());

    deliver(report(hidReport::CmdHandShake, {1, 2}));   // any value but 1 is off
    EXPECT_FALSE(engine->gameModeOn());
}

// ---- Light-mode lists -----------------------------------------------------------------------

struct LightReply {
    QList<int> modes;
    int speedMax = -1;
    int brightnessMax = -1;
    bool answer = false;
};

class LightModeReply : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        QObject::connect(engine.get(), &keyFunctionEngine::sigKeyboardLightModeReply,
                         [this](QList<int> m, int s, int b, bool answer) { keyboardReplies.push_back({m, s, b, answer}); });
        QObject::connect(engine.get(), &keyFunctionEngine::sigSideLightModeReply,
                         [this](QList<int> m, int s, int b) { sideReplies.push_back({m, s, b}); });
    }
    std::vector<LightReply> keyboardReplies;
    std::vector<LightReply> sideReplies;
};

// The side inquiry that answers the keyboard's list is the device
// controller's to send; the engine says the list is to be answered now.
TEST_F(LightModeReply, KeyboardListIsPassedOnToBeAnsweredNow)
{
    // Modes up to the 0xA5 markers, then the speed and brightness maxima.
    const Report reply = report(hidReport::CmdLightModeList, {0, 0, 1, 2, 20, 0xA5, 0xA5, 4, 3});
    const std::vector<Sent> answer = deliver(reply);

    ASSERT_EQ(1u, keyboardReplies.size());
    EXPECT_EQ((QList<int>{0, 1, 2, 20}), keyboardReplies[0].modes);
    EXPECT_EQ(4, keyboardReplies[0].speedMax);
    EXPECT_EQ(3, keyboardReplies[0].brightnessMax);
    EXPECT_TRUE(keyboardReplies[0].answer);
    EXPECT_TRUE(sideReplies.empty());
    EXPECT_TRUE(answer.empty());
}

TEST_F(LightModeReply, ListOfAKeyboardThatRefusesIsStillPassedOn)
{
    sink.refuse = true;
    deliver(report(hidReport::CmdLightModeList, {0, 7, 0xA5, 4, 4}));
    ASSERT_EQ(1u, keyboardReplies.size());
    EXPECT_TRUE(keyboardReplies[0].answer);
}

TEST_F(LightModeReply, SideListWithoutModesStillReplies)
{
    const Report reply = report(hidReport::CmdSideLightModeList, {0, 0xA5, 3, 5});
    EXPECT_TRUE(deliver(reply).empty());
    EXPECT_TRUE(keyboardReplies.empty());
    ASSERT_EQ(1u, sideReplies.size());
    EXPECT_TRUE(sideReplies[0].modes.isEmpty());
    EXPECT_EQ(3, sideReplies[0].speedMax);
    EXPECT_EQ(5, sideReplies[0].brightnessMax);
}

TEST_F(EngineTest, NoCurrentKeyboardQueuesNothing)
{
    engine->setCurrentHid(nullptr);
    transporttest::DebugCapture debug;
    keys(0, {A});
    consumer(0x01);
    deliver(report(hidReport::CmdFullKey, {0x15, 1}));
    // Nothing failed.
    EXPECT_FALSE(debug.contains(QStringLiteral("USB serial port [Write Key] Failed ...")));

    // The state moved on all the same: A, held since then, keeps the first
    // slot, where a fresh press of both would put B first.
    engine->setCurrentHid(&sink);
    keys(0, {B, A});
    EXPECT_TRUE(writtenWith(hidReport::CmdConsumer).empty());
    EXPECT_TRUE(writtenWith(hidReport::CmdFullKey).empty());
    const std::vector<Sent> keyAnswers = writtenWith(hidReport::CmdKeyboard);
    ASSERT_EQ(1u, keyAnswers.size());
    EXPECT_EQ(keyReport(0, {A, B}), keyBytes(keyAnswers[0]));
}

TEST_F(EngineTest, ClosedKeyboardRefusalIsLogged)
{
    assign(F1, "4", "0");   // the left mouse button
    sink.refuse = true;
    transporttest::DebugCapture debug;
    keys(0, {A});
    consumer(0x01);
    keys(0, {A, F1});
    EXPECT_TRUE(debug.contains(QStringLiteral("USB serial port [Write Key] Failed ...")));
    EXPECT_TRUE(debug.contains(QStringLiteral("USB serial port [Write Multimedia] Failed ...")));
    EXPECT_TRUE(debug.contains(QStringLiteral("USB serial port [Write MouseKey] Failed ...")));
    EXPECT_FALSE(debug.contains(QStringLiteral("USB serial port [Write MouseKey CMD] Successful ...")));
}

// A function that runs an event loop (the profile switch waits for the light
// modes) must not let the next report be decoded in the middle of this one.
// The nested event loop is played by delivering the next reports from inside
// the switch, as the transport's queued signal would.
TEST_F(EngineTest, ReportArrivingInsideAProfileSwitchWaitsItsTurn)
{
    addProfile(2);
    assign(F1, "7", "2");
    host.onSwitchProfile = [this](int profile) {
        loadProfile(profile);
        EXPECT_TRUE(deliver(keyInput(0, {F1, A})).empty());
        EXPECT_TRUE(deliver(keyInput(0, {})).empty());
    };
    const std::vector<Sent> answer = keys(0, {F1});

    EXPECT_EQ(2, host.index);
    // The switch key's own answer, then the waiting reports in their order.
    const std::vector<Sent> keyAnswers = withCommand(answer, hidReport::CmdKeyboard);
    ASSERT_EQ(3u, keyAnswers.size());
    EXPECT_EQ(kEmpty, keyBytes(keyAnswers[0]));
    EXPECT_EQ(keyReport(0, {A}), keyBytes(keyAnswers[1]));
    EXPECT_EQ(kEmpty, keyBytes(keyAnswers[2]));
    EXPECT_EQ(kEmpty, lastKeyAnswer());
    // The previous state is the last report, not the interrupted one: F1,
    // a plain key in profile 2, is pressed anew.
    EXPECT_EQ(keyReport(0, {F1}), keyBytes(keys(0, {F1}).front()));
}

TEST_F(EngineTest, LightModeReplyInsideAProfileSwitchIsHandledAtOnce)
{
    addProfile(2);
    assign(F1, "7", "2");
    bool replied = false;
    bool repliedInside = false;
    QObject::connect(engine.get(), &keyFunctionEngine::sigSideLightModeReply, [&] { replied = true; });
    host.onSwitchProfile = [&](int profile) {
        loadProfile(profile);
        // As the page does when the new profile's effect needs the light modes.
        deliver(report(hidReport::CmdSideLightModeList, {0, 0, 1, 0xA5, 4, 4}));
        repliedInside = replied;
    };
    keys(0, {F1});
    EXPECT_TRUE(repliedInside);
}

// By default a flood of unusual reports writes nothing per report: a light-
// mode list, a consumer report and a full-key report leave the debug output
// empty.
TEST_F(LightModeReply, PerReportLinesAreOffByDefault)
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorix.reports.debug=false"));
    transporttest::DebugCapture debug;
    deliver(report(hidReport::CmdLightModeList, {0, 0, 1, 2, 20, 0xA5, 0xA5, 4, 3}));
    deliver(report(hidReport::CmdConsumer, {0x04}));
    deliver(report(hidReport::CmdWriteSerial, {}));
    const QStringList lines = debug.lines();
    QLoggingCategory::setFilterRules(QStringLiteral("quorix.reports.debug=true"));
    EXPECT_EQ(1u, keyboardReplies.size());
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
}

// The answers of reports that arrive during a nested wait go out in the order
// the reports came, whatever their kind.
TEST_F(EngineTest, AnswersInsideAProfileSwitchKeepTheirArrivalOrder)
{
    addProfile(2);
    assign(F1, "7", "2");
    Report fullKey = report(hidReport::CmdFullKey, {0x33});
    bool keyboardListSeen = false;
    bool answeredAtOnce = true;
    QObject::connect(engine.get(), &keyFunctionEngine::sigKeyboardLightModeReply,
                     [&](QList<int>, int, int, bool answer) {
                         keyboardListSeen = true;
                         answeredAtOnce = answer;
                     });
    // Where the engine says the list's answer is due, the device controller
    // writes the side inquiry.
    QObject::connect(engine.get(), &keyFunctionEngine::sigKeyboardLightModeAnswerDue, [this] {
        const Report side = hidReport::sideLightModeInquiry();
        sink.queueReport(side.data(), int(side.size()));
    });
    host.onSwitchProfile = [&](int profile) {
        loadProfile(profile);
        deliver(keyInput(0, {F1, A}));
        deliver(fullKey);
        deliver(report(hidReport::CmdLightModeList, {0, 0, 1, 0xA5, 4, 4}));
        // The waiting switch still gets the list at once.
        EXPECT_TRUE(keyboardListSeen);
    };
    const std::vector<Sent> answer = keys(0, {F1});

    std::vector<int> commands;
    for (const Sent& s : answer)
        commands.push_back(s.data[1]);
    const std::vector<int> expected{hidReport::CmdKeyboard, hidReport::CmdKeyboard, hidReport::CmdFullKey,
                                    hidReport::sideLightModeInquiry()[1]};
    EXPECT_EQ(expected, commands);
    EXPECT_EQ(keyReport(0, {A}), keyBytes(answer[1]));
    EXPECT_FALSE(answeredAtOnce);
}

} // namespace

