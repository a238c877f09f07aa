// The key functions that answer with something other than the key itself:
// shortcuts, multimedia and mouse keys, typed text, profile switch, launching,
// and the lighting engine's key-press hook.

#include "keyEngineTestSupport.h"
#include "lightEffects.h"
#include "transportTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace keyenginetest;
using transporttest::CaseName;

namespace {


// ---- Shortcuts ------------------------------------------------------------------

struct ShortcutCase {
    std::string name;
    int value;
    KeyboardReport pressed;
};

class Shortcut : public EngineTest, public ::testing::WithParamInterface<ShortcutCase>
{
};

TEST_P(Shortcut, PressesItsChordAndReleasesIt)
{
    const ShortcutCase& c = GetParam();
    // F2 gets function "9" with c.value as its value; each case's `pressed` is the whole report
    // the press must send, for example AltF4 is modifier byte 0x04 with usage 0x3D.
    assign(F2, "9", QByteArray::number(c.value));
    EXPECT_EQ(c.pressed, keyBytes(keys(0, {F2}).front()));
    // The release always answers with the empty report, whatever the press sent.
    EXPECT_EQ(kEmpty, keyBytes(keys(0, {}).front()));
}

INSTANTIATE_TEST_SUITE_P(Functions, Shortcut,
                         ::testing::Values(ShortcutCase{"AltF4", 0, keyReport(0x04, {0x3D})},
                                           ShortcutCase{"AltTab", 1, keyReport(0x04, {0x2B})},
                                           ShortcutCase{"WinD", 2, keyReport(0x08, {0x07})},
                                           ShortcutCase{"WinE", 3, keyReport(0x08, {0x08})},
                                           ShortcutCase{"WinL", 4, keyReport(0x08, {0x0F})},
                                           ShortcutCase{"CtrlC", 5, keyReport(0x01, {0x06})},
                                           ShortcutCase{"CtrlX", 6, keyReport(0x01, {0x1B})},
                                           ShortcutCase{"CtrlV", 7, keyReport(0x01, {0x19})},
                                           ShortcutCase{"CtrlF", 8, keyReport(0x01, {0x09})},
                                           ShortcutCase{"CtrlN", 9, keyReport(0x01, {0x11})},
                                           ShortcutCase{"CtrlP", 10, keyReport(0x01, {0x13})},
                                           ShortcutCase{"CtrlS", 11, keyReport(0x01, {0x16})},
                                           ShortcutCase{"OutsideTable", 12, kEmpty},
                                           ShortcutCase{"Negative", -1, kEmpty}),
                         CaseName());

// ---- Multimedia keys --------------------------------------------------------------

class Multimedia : public EngineTest, public ::testing::WithParamInterface<int>
{
};

// A multimedia key with value v sets bit 1 << v of consumer byte 6 while held, for example v = 5
// gives 0x20; 8 and -1 are outside 0..7 and set no bit.
TEST_P(Multimedia, SetsTheMediaBitWhileHeld)
{
    const int value = GetParam();
    assign(F2, "3", QByteArray::number(value));
    std::vector<Sent> media = withCommand(keys(0, {F2}), hidReport::CmdConsumer);
    ASSERT_EQ(1u, media.size());
    EXPECT_EQ(value >= 0 && value <= 7 ? 1 << value : 0, media[0].data[6]);
    // Byte 5 is the consumer report's first payload byte, which stays 3 as in the report the
    // keyboard itself sends.
    EXPECT_EQ(3, media[0].data[5]);
    media = withCommand(keys(0, {}), hidReport::CmdConsumer);
    ASSERT_EQ(1u, media.size());
    EXPECT_EQ(0, media[0].data[6]);
}

INSTANTIATE_TEST_SUITE_P(Functions, Multimedia, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, -1));

// The consumer bytes the keyboard last reported must survive a multimedia key: only its own bit is
// ORed into byte 6.
TEST_F(EngineTest, MultimediaKeyKeepsTheOtherConsumerBytes)
{
    assign(F2, "3", "2");
    // Sets bytes 7 and 8 to 0x20 and 0x40 before the key is pressed; value 2 then adds 0x04 to
    // byte 6.
    consumer(0, 0x20, 0x40);
    const std::vector<Sent> media = withCommand(keys(0, {F2}), hidReport::CmdConsumer);
    ASSERT_EQ(1u, media.size());
    EXPECT_EQ(0x04, media[0].data[6]);
    EXPECT_EQ(0x20, media[0].data[7]);
    EXPECT_EQ(0x40, media[0].data[8]);
}

// ---- Mouse keys ------------------------------------------------------------------------

struct MouseCase {
    std::string name;
    int value;
    // Expected byte 6 of the mouse report: one bit per button.
    uint8_t buttons;
    // Expected byte 11: 0x01 for wheel up, 0xFF (-1 as a signed byte) for wheel down.
    uint8_t wheel;
};

class MouseKey : public EngineTest, public ::testing::WithParamInterface<MouseCase>
{
};

TEST_P(MouseKey, PressAndReleaseSendTheMouseReport)
{
    const MouseCase& c = GetParam();
    assign(F2, "4", QByteArray::number(c.value));
    std::vector<Sent> mouse = withCommand(keys(0, {F2}), hidReport::CmdMouse);
    ASSERT_EQ(1u, mouse.size());
    // Payload 6 lands in byte 5, buttons in byte 6 and the wheel in byte 11, with bytes 7 to 10
    // zero.
    EXPECT_EQ(report(hidReport::CmdMouse, {6, c.buttons, 0, 0, 0, 0, c.wheel}), mouse[0].data);
    mouse = withCommand(keys(0, {}), hidReport::CmdMouse);
    ASSERT_EQ(1u, mouse.size());
    // The release clears both the button byte and the wheel byte.
    EXPECT_EQ(0, mouse[0].data[6]);
    EXPECT_EQ(0, mouse[0].data[11]);
}

INSTANTIATE_TEST_SUITE_P(Functions, MouseKey,
                         ::testing::Values(MouseCase{"Left", 0, 0x01, 0}, MouseCase{"Center", 1, 0x04, 0},
                                           MouseCase{"Right", 2, 0x02, 0}, MouseCase{"WheelUp", 3, 0, 0x01},
                                           MouseCase{"WheelDown", 4, 0, 0xFF}, MouseCase{"SideGo", 5, 0x08, 0},
                                           MouseCase{"SideBack", 6, 0x10, 0}, MouseCase{"OutsideTable", 7, 0, 0}),
                         CaseName());

// Two held keys on the left button must not add their bits: 0x01 + 0x01 would be 0x02, the right
// button.
TEST_F(EngineTest, TwoKeysOnTheSameButtonStayThatButton)
{
    assign(F1, "4", "0");
    assign(F2, "4", "0");
    keys(0, {F1});
    const std::vector<Sent> both = withCommand(keys(0, {F1, F2}), hidReport::CmdMouse);
    ASSERT_EQ(1u, both.size());
    EXPECT_EQ(0x01, both[0].data[6]);   // not the right button
    // F1 goes up while F2 still holds the button; only when both are up does the engine's button
    // byte drop to 0.
    keys(0, {F2});
    keys(0, {});
    EXPECT_EQ(0, engine->mouseReport()[0]);
}

// F1 holds the right button (0x02), F2 turns the wheel down (0xFF); both must show in one report.
TEST_F(EngineTest, ButtonAndWheelKeysTogether)
{
    assign(F1, "4", "2");
    assign(F2, "4", "4");
    keys(0, {F1});
    std::vector<Sent> mouse = withCommand(keys(0, {F1, F2}), hidReport::CmdMouse);
    ASSERT_EQ(1u, mouse.size());
    EXPECT_EQ(0x02, mouse[0].data[6]);
    EXPECT_EQ(0xFF, mouse[0].data[11]);
    // Releasing F2 alone zeroes the wheel but keeps the right button that F1 still holds.
    mouse = withCommand(keys(0, {F1}), hidReport::CmdMouse);
    EXPECT_EQ(0x02, mouse[0].data[6]);
    EXPECT_EQ(0, mouse[0].data[11]);
}

// ---- Type text --------------------------------------------------------------------------

TEST_F(EngineTest, TypeTextPastesThroughTheClipboardAndNeverLogsIt)
{
    // The non-ASCII letters check that the UTF-8 value comes back on the clipboard unchanged.
    const QString secret = QStringLiteral("hunter2 ünïcødé");
    assign(F2, "6", secret.toUtf8());
    // A different clipboard text first, so the later check proves the press replaced it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    transporttest::DebugCapture debug;

    // The press sends Ctrl (modifier 0x01) with V, so the text arrives by pasting rather than key
    // by key.
    EXPECT_EQ(keyReport(0x01, {V}), keyBytes(keys(0, {F2}).front()));
    EXPECT_EQ(secret, QGuiApplication::clipboard()->text());
    EXPECT_EQ(kEmpty, keyBytes(keys(0, {}).front()));

    // No captured debug line may hold the typed text, checked by its ASCII part.
    for (const QString& line : debug.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("hunter2"))) << qPrintable(line);
}

// ---- Profile switch by key ---------------------------------------------------------------

TEST_F(EngineTest, ReleaseAfterProfileSwitchTakesBackOnlyWhatThePressDid)
{
    addProfile(2);
    assign(F2, "7", "2");
    // The same F2 is the left mouse button in profile 2, and A types B there.
    assign(F2, "4", "0", "1", "1", 2);   // in profile 2 the key is the left mouse button
    assign(A, "0", "5", "1", "1", 2);

    // The press only switches to profile 2: no mouse report is sent even though F2 is a mouse key
    // in the new table.
    EXPECT_TRUE(withCommand(keys(0, {F2}), hidReport::CmdMouse).empty());
    EXPECT_EQ(2, host.index);
    // The press switched the profile and pressed nothing, so its release
    // releases nothing: no button of profile 2 is let go that never went down.
    EXPECT_TRUE(withCommand(keys(0, {}), hidReport::CmdMouse).empty());
    // The other keys follow profile 2.
    EXPECT_EQ(keyReport(0, {B}), keyBytes(keys(0, {A}).front()));
    keys(0, {});
    // And so does the switch key's next press.
    EXPECT_EQ(0x01, withCommand(keys(0, {F2}), hidReport::CmdMouse).back().data[6]);
    EXPECT_EQ(0, withCommand(keys(0, {}), hidReport::CmdMouse).back().data[6]);
}

TEST_F(EngineTest, ProfileSwitchKeyActsOnPressOnly)
{
    addProfile(2);
    addProfile(3);
    assign(F2, "7", "2");
    // In profile 2 F2 would switch on to profile 3; the hook loads each profile it is asked for,
    // so a second switch on release would show as {2, 3}.
    assign(F2, "7", "3", "1", "1", 2);
    std::vector<int> switches;
    host.onSwitchProfile = [&](int profile) {
        switches.push_back(profile);
        loadProfile(profile);
    };
    keys(0, {F2});
    keys(0, {});
    EXPECT_EQ(std::vector<int>{2}, switches);
}

// ---- Open application ----------------------------------------------------------------------

TEST_F(EngineTest, OpenApplicationLaunchesOnPressWithTheWholePath)
{
    // Spaces, a semicolon and $(...) in the path must reach the launcher as one unchanged entry,
    // neither split nor expanded.
    const QString path = QStringLiteral("/opt/My Apps/run me; rm -rf ~ $(id).sh");
    assign(F2, "8", path.toUtf8());
    keys(0, {F2});
    keys(0, {});
    EXPECT_EQ(QStringList{path}, launcher.launched);
    // The key never reaches the computer.
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

// ---- Key-press lighting hook ----------------------------------------------------------------

struct LightHookCase {
    std::string name;
    int lightType;
    bool lightInfoLoading;
    uint8_t key;
    // (row, column) pairs the lighting engine must receive, in order, on the press and on the
    // release.
    std::vector<std::pair<int, int>> onPress;
    std::vector<std::pair<int, int>> onRelease;
};

class LightHook : public EngineTest, public ::testing::WithParamInterface<LightHookCase>
{
};

TEST_P(LightHook, CallsTheLightingEngine)
{
    const LightHookCase& c = GetParam();
    host.lightType = c.lightType;
    host.lightInfoLoading = c.lightInfoLoading;
    // Only A has a grid position, so B is the key off the view.
    host.grid[A] = {3, 5};
    keys(0, {c.key});
    EXPECT_EQ(c.onPress, host.lightCalls);
    host.lightCalls.clear();
    keys(0, {});
    EXPECT_EQ(c.onRelease, host.lightCalls);
}

using Calls = std::vector<std::pair<int, int>>;
// Aurora, Ripple, Reactive and Cross get the key's grid cell on press only; SpeedRespond gets (0,
// 0) on press and release even for a key off the view; no call comes while light info is not
// loaded, for Wave, Twinkle, -1 or type 13.
INSTANTIATE_TEST_SUITE_P(
    Functions, LightHook,
    ::testing::Values(LightHookCase{"Aurora", LedAurora, true, A, Calls{{3, 5}}, Calls{}},
                      LightHookCase{"Ripple", LedRipple, true, A, Calls{{3, 5}}, Calls{}},
                      LightHookCase{"Reactive", LedReactive, true, A, Calls{{3, 5}}, Calls{}},
                      LightHookCase{"Cross", LedCross, true, A, Calls{{3, 5}}, Calls{}},
                      LightHookCase{"SpeedRespond", LedSpeedRespond, true, A, Calls{{0, 0}}, Calls{{0, 0}}},
                      LightHookCase{"SpeedRespondKeyOffTheView", LedSpeedRespond, true, B, Calls{{0, 0}}, Calls{{0, 0}}},
                      LightHookCase{"KeyOffTheView", LedRipple, true, B, Calls{}, Calls{}},
                      LightHookCase{"LightModesNotKnownYet", LedRipple, false, A, Calls{}, Calls{}},
                      LightHookCase{"Wave", LedWave, true, A, Calls{}, Calls{}},
                      LightHookCase{"Twinkle", LedTwinkle, true, A, Calls{}, Calls{}},
                      LightHookCase{"NoEffect", -1, true, A, Calls{}, Calls{}},
                      LightHookCase{"TypeNotInTheTable", 13, true, A, Calls{}, Calls{}}),
    CaseName());

TEST_F(EngineTest, LightHookSeesConsumerKeysByTheirCode)
{
    host.lightType = LedReactive;
    host.lightInfoLoading = true;
    // The consumer key is found in the grid under its code 127, not under a keyboard usage.
    host.grid[127] = {0, 14};   // Mute
    consumer(0x04);
    EXPECT_EQ((Calls{{0, 14}}), host.lightCalls);
}

} // namespace
