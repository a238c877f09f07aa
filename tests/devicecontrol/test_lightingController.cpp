// The lighting controller of the device controller, without a widget, on the
// simulated keyboard: light-synchronous mode, its keep-alive, its end with the
// keyboard it ran on, a music-rhythm profile's step (the keyboard's light modes
// asked for, the sound card listened to from a source of tones, the frames
// streamed at the stored brightness), and nothing sent once the lighting has
// shut down. Time runs as it does for the program: the tests wait on what
// the keyboard was written, never for a fixed time.

#include "deviceControllerTest.h"

#include "audioTestSupport.h"
#include "hidReport.h"
#include "lightEffects.h"
#include "profileStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace devicecontroltest;

constexpr auto kKeepAlive = std::chrono::milliseconds(LightingController::kLightSyncKeepAliveMs);

bool isCommand(const hidsim::Written& w, uint8_t command)
{
    return w.data[0] == 0x01 && w.data[1] == command;
}

bool isLightSync(const hidsim::Written& w, bool on)
{
    return isCommand(w, hidReport::CmdLightSync) && w.data[6] == (on ? 1 : 0);
}

bool isFrame(const hidsim::Written& w)
{
    return isCommand(w, hidReport::CmdColourPacket);
}

std::vector<hidsim::Written> writtenWhere(int keyboard, const std::function<bool(const hidsim::Written&)>& kind)
{
    std::vector<hidsim::Written> found;
    for (const hidsim::Written& w : hidsim::written(keyboard)) {
        if (kind(w))
            found.push_back(w);
    }
    return found;
}

// Index of the first report of that kind at or after `from`; -1 for none.
int firstWhere(const std::vector<hidsim::Written>& writes, const std::function<bool(const hidsim::Written&)>& kind,
               size_t from = 0)
{
    for (size_t i = from; i < writes.size(); ++i) {
        if (kind(writes[i]))
            return int(i);
    }
    return -1;
}

class LightingControllerTest : public DeviceControllerTest
{
protected:
    LightingController& lighting() { return controller->lighting(); }

    bool waitForFrames(int keyboard)
    {
        return waitUntil([&] { return !writtenWhere(keyboard, isFrame).empty(); });
    }

    // The keyboard's writing thread has had its turns since the first `from`
    // reports were written: a hand-shake (queued every 700 ms) came after them.
    bool waitForTurnsFrom(int keyboard, size_t from)
    {
        return waitUntil([&] {
            return firstWhere(hidsim::written(keyboard), [](auto& w) { return isCommand(w, hidReport::CmdHandShake); },
                              from) >= 0;
        });
    }
    // ... since now.
    bool waitForTurns(int keyboard) { return waitForTurnsFrom(keyboard, hidsim::written(keyboard).size()); }
    // ... since the keyboard was told to leave light sync.
    bool waitForTurnsAfterLeaving(int keyboard)
    {
        const auto left = [&] { return firstWhere(hidsim::written(keyboard), [](auto& w) { return isLightSync(w, false); }); };
        return waitUntil([&] { return left() >= 0; }) && waitForTurnsFrom(keyboard, size_t(left()) + 1);
    }
};

// Light-synchronous mode: the keyboard told, then the frames, and the entry
// repeated every 3000 ms while they run; its end turns the frames off before
// the keyboard is told, and stops the repeats.
TEST_F(LightingControllerTest, LightSyncStreamsKeptAliveUntilItEnds)
{
    const int keyboard = addKeyboard(kSerialA);
    start({keyboard});
    forgetWritesSoFar(keyboard);

    // The repeats are timed from the entry asked for, not from its write: on a
    // busy machine the entry's write can come late and the repeat's on time.
    const uint64_t asked = hidsim::nowNs();
    ASSERT_TRUE(lighting().enterLightSync());
    EXPECT_TRUE(lighting().isLightSyncRunning());
    ASSERT_TRUE(waitUntil([&] { return writtenWhere(keyboard, [](auto& w) { return isLightSync(w, true); }).size() >= 2; },
                          3 * int(kKeepAlive.count())));
    const std::vector<hidsim::Written> running = hidsim::written(keyboard);
    const int entry = firstWhere(running, [](auto& w) { return isLightSync(w, true); });
    const int keptAlive = firstWhere(running, [](auto& w) { return isLightSync(w, true); }, size_t(entry) + 1);
    ASSERT_GE(entry, 0);
    EXPECT_GT(firstWhere(running, isFrame), entry) << "a frame before the keyboard was told";
    // A coarse timer may fire up to 5 % early.
    const auto apart = std::chrono::nanoseconds(running[size_t(keptAlive)].timeNs - asked);
    EXPECT_GE(apart, kKeepAlive * 95 / 100);
    EXPECT_TRUE(waitUntil([&] { return firstWhere(hidsim::written(keyboard), isFrame, size_t(keptAlive)) >= 0; }))
        << "the frames stopped at the keep-alive";

    ASSERT_TRUE(lighting().endLightSyncStreaming());
    EXPECT_FALSE(lighting().isLightSyncRunning());
    ASSERT_TRUE(waitForTurnsAfterLeaving(keyboard));
    const std::vector<hidsim::Written> ended = hidsim::written(keyboard);
    const int off = firstWhere(ended, [](auto& w) { return isLightSync(w, false); });
    EXPECT_EQ(firstWhere(ended, isFrame, size_t(off)), -1) << "a frame after the keyboard was told to leave";
}

// Light sync belongs to the keyboard it was entered on: it ends when that
// keyboard goes, the keyboard told while it can still be told, and the
// keyboard that takes over gets none of its frames or keep-alives.
TEST_F(LightingControllerTest, LightSyncEndsWithTheKeyboardItRanOn)
{
    struct Case {
        const char* how;
        bool toldToLeave;
        std::function<void(int first, int second)> leave;
    };
    const Case cases[] = {
        {"another keyboard made current", true,
         [this](int, int second) { controller->switchToDevice(pathOf(second)); }},
        {"the keyboard pulled out", false,
         [this](int first, int second) {
             hidsim::unplug(first);
             hotPlug(false, {second});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        controller.reset();
        hidsim::reset();
        const int first = addKeyboard(kSerialA);
        const int second = addKeyboard(kSerialB);
        start({first, second});
        ASSERT_TRUE(lighting().enterLightSync());
        ASSERT_TRUE(waitForFrames(first));
        QSignalSpy ended(&lighting(), &LightingController::lightSyncEnded);
        forgetWritesSoFar(second);

        c.leave(first, second);
        ASSERT_EQ(currentPath(), pathOf(second));
        ASSERT_TRUE(waitForLoad());
        EXPECT_EQ(ended.count(), 1);
        EXPECT_FALSE(lighting().isLightSyncRunning());
        if (c.toldToLeave) {
            ASSERT_TRUE(waitForTurnsAfterLeaving(first));
            const std::vector<hidsim::Written> old = hidsim::written(first);
            const int off = firstWhere(old, [](auto& w) { return isLightSync(w, false); });
            EXPECT_EQ(firstWhere(old, isFrame, size_t(off)), -1) << "a frame after it was told to leave";
        }
        ASSERT_TRUE(waitForTurns(second));
        EXPECT_TRUE(writtenWhere(second, isFrame).empty());
        EXPECT_TRUE(writtenWhere(second, [](auto& w) { return isCommand(w, hidReport::CmdLightSync); }).empty());
    }
}

// Back and forth between two keyboards that each streamed: the one made
// current gets no frame of the stream that ran on the other, or of its own
// earlier one, before it is told light sync is on again.
TEST_F(LightingControllerTest, AKeyboardMadeCurrentGetsNoFrameBeforeItIsToldLightSyncIsOn)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    start({first, second});
    ASSERT_TRUE(lighting().enterLightSync());
    ASSERT_TRUE(waitForFrames(first));
    controller->switchToDevice(pathOf(second));
    ASSERT_TRUE(waitForLoad());
    ASSERT_TRUE(lighting().enterLightSync());
    ASSERT_TRUE(waitForFrames(second));

    // The GUI thread busy for a few of the stream's 30 ms periods (a page
    // being drawn): ticks of the stream are counted meanwhile and run after
    // the change of keyboard.
    const uint64_t busyUntil = hidsim::nowNs() + 100'000'000;
    quorixtest::waitWithoutEvents([&] { return hidsim::nowNs() >= busyUntil; });
    forgetWritesSoFar(first);
    controller->switchToDevice(pathOf(first));
    ASSERT_TRUE(waitForLoad());
    ASSERT_TRUE(waitForTurns(first));
    EXPECT_TRUE(writtenWhere(first, isFrame).empty()) << "a frame before light sync was entered";

    ASSERT_TRUE(lighting().enterLightSync());
    ASSERT_TRUE(waitForFrames(first));
    const std::vector<hidsim::Written> written = hidsim::written(first);
    EXPECT_GT(firstWhere(written, isFrame), firstWhere(written, [](auto& w) { return isLightSync(w, true); }));
}

// A music-rhythm profile, whichever panel shows it: the keyboard is asked for
// its light modes when they are not known (only then), the sound card is
// listened to and the program streams the effect; a profile with another
// effect ends the listening.
TEST_F(LightingControllerTest, AMusicRhythmProfileAsksForTheLightModesOnceThenListensAndStreams)
{
    const int keyboard = addKeyboard(kSerialA);
    start({keyboard});
    auto sound = std::make_shared<audiotest::FakeToneSource::Record>();
    lighting().setSoundSource([sound] { return std::make_unique<audiotest::FakeToneSource>(sound, 480.0, 0.3, false); });
    int added = 0;
    ASSERT_EQ(controller->profileStore().addProfile(108, &added), ProfileStore::Outcome::Done);
    ASSERT_TRUE(controller->profileStore().storeLightItem("2", 0, LedMusicalRhythm, defaultLightRecord(0, LedMusicalRhythm)));
    ASSERT_TRUE(controller->profileStore().storeLightItem("1", 0, LedStatic, defaultLightRecord(0, LedStatic)));
    lighting().keepKeyboardLightType(LedMusicalRhythm);
    QSignalSpy shown(&lighting(), &LightingController::musicRhythmShown);
    const auto inquiries = [&](uint8_t command = hidReport::CmdLightModeList) {
        return writtenWhere(keyboard, [command](auto& w) { return isCommand(w, command); }).size();
    };
    forgetWritesSoFar(keyboard);

    controller->switchProfile(2);
    ASSERT_TRUE(waitForLoad());
    ASSERT_TRUE(waitForFrames(keyboard));
    EXPECT_TRUE(waitUntil([&] { return sound->reads.load() > 0; }));
    EXPECT_EQ(sound->opens.load(), 1);
    EXPECT_EQ(inquiries(), 1u);
    EXPECT_EQ(inquiries(hidReport::CmdSideLightModeList), 1u);
    EXPECT_TRUE(lighting().lightModesKnown());
    const std::vector<hidsim::Written> written = hidsim::written(keyboard);
    EXPECT_GT(firstWhere(written, [](auto& w) { return isLightSync(w, true); }),
              firstWhere(written, [](auto& w) { return isCommand(w, hidReport::CmdLightModeList); }));
    // The effect is the program's: the keyboard is not sent one.
    EXPECT_TRUE(writtenWhere(keyboard, [](auto& w) { return isCommand(w, hidReport::CmdKeyboardEffect); }).empty());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(lighting().keyboardEffect(), LedMusicalRhythm);

    // Known now: the same profile again asks for nothing.
    controller->switchProfile(2);
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(inquiries(), 1u);
    EXPECT_EQ(sound->opens.load(), 1);

    lighting().keepKeyboardLightType(LedStatic);
    controller->switchProfile(1);
    ASSERT_TRUE(waitForLoad());
    EXPECT_TRUE(waitUntil([&] { return sound->closes.load() == 1; }));
    // Queued by the switch, written on the transport's turn.
    EXPECT_TRUE(waitUntil(
        [&] { return !writtenWhere(keyboard, [](auto& w) { return isCommand(w, hidReport::CmdKeyboardEffect); }).empty(); }));
}

// The first key's colour in each colour frame streamed, as the keyboard got
// it; frames the stream sent before the effect's first tick (dark) left out.
std::vector<std::array<int, 3>> streamedFirstKey(int keyboard)
{
    std::vector<std::array<int, 3>> colours;
    for (const hidsim::Written& w : writtenWhere(keyboard, isFrame)) {
        // Zone 0, packet 0: the grid's first cells, R, G, B from byte 6.
        if (w.data[2] != 0 || w.data[4] != 0)
            continue;
        const std::array<int, 3> rgb{w.data[6], w.data[7], w.data[8]};
        if (rgb != std::array<int, 3>{0, 0, 0})
            colours.push_back(rgb);
    }
    return colours;
}

// A music-rhythm profile streams at its stored brightness, whichever panel
// was in view when it was switched to and whether or not the keyboard was
// asked for its light modes before: from the profile panel it streams
// without asking, on the brightness scale the effect editor shows until the
// keyboard tells its own (0 to 4, the simulated keyboard's too), never on
// the scale another keyboard told. In silence every key shows the
// background, (0x30, 0x60, 0x90) blended to (0x2f, 0x5f, 0x8f) and darkened
// by the brightness.
TEST_F(LightingControllerTest, AMusicRhythmProfileStreamsAtItsStoredBrightnessWhicheverPanelWasInView)
{
    struct Panel {
        const char* what;
        bool lightingOpenedBefore;
        bool profilePanelShown;
        // The lighting panel of a keyboard with ten brightness levels was
        // opened before this one was made current.
        bool anotherKeyboardsLightingOpened = false;
    };
    const Panel panels[] = {
        {"profile panel, the lighting panel never opened", false, true},
        {"profile panel, the lighting panel opened before", true, true},
        {"key panel", false, false},
        {"profile panel, another keyboard's lighting panel opened before", false, true, true},
    };
    struct Level {
        int brightness;
        std::array<int, 3> streamed;
    };
    const Level levels[] = {
        {0, {0x15, 0x2a, 0x3f}},
        {1, {0x18, 0x30, 0x49}},
        {3, {0x24, 0x48, 0x6c}},
        {4, {0x2f, 0x5f, 0x8f}},
    };
    for (const Panel& panel : panels) {
        for (const Level& level : levels) {
            SCOPED_TRACE(std::string(panel.what) + ", brightness " + std::to_string(level.brightness));
            TearDown();
            SetUp();
            int keyboard = -1;
            if (panel.anotherKeyboardsLightingOpened) {
                hidsim::KeyboardConfig tenLevels;
                tenLevels.serialNumber = kSerialB.toStdString();
                tenLevels.firmwareText = std::string("x,y,") + kModel + ",z";
                tenLevels.keyboardBrightnessMax = 9;
                const int other = hidsim::addKeyboard(tenLevels);
                keyboard = addKeyboard(kSerialA);
                start({other, keyboard});
                ASSERT_EQ(currentPath(), pathOf(other));
                lighting().inquireLightModes();
                ASSERT_TRUE(waitUntil([&] { return lighting().lightModesKnown(); }));
                controller->switchToDevice(pathOf(keyboard));
                ASSERT_TRUE(waitForLoad());
            } else {
                keyboard = addKeyboard(kSerialA);
                start({keyboard});
            }
            auto sound = std::make_shared<audiotest::FakeToneSource::Record>();
            lighting().setSoundSource(
                [sound] { return std::make_unique<audiotest::FakeToneSource>(sound, 480.0, 0.0, false); });
            colorInfoData music = defaultLightRecord(0, LedMusicalRhythm);
            music.ledBrightness = level.brightness;
            music.ledBgR = 0x30;
            music.ledBgG = 0x60;
            music.ledBgB = 0x90;
            int added = 0;
            ASSERT_EQ(controller->profileStore().addProfile(108, &added), ProfileStore::Outcome::Done);
            ASSERT_TRUE(controller->profileStore().storeLightItem("2", 0, LedMusicalRhythm, music));
            lighting().keepKeyboardLightType(LedMusicalRhythm);
            if (panel.lightingOpenedBefore) {
                lighting().inquireLightModes();
                ASSERT_TRUE(waitUntil([&] { return lighting().lightModesKnown(); }));
            }
            lighting().setProfilePanelShown(panel.profilePanelShown);
            forgetWritesSoFar(keyboard);

            controller->switchProfile(2);
            ASSERT_TRUE(waitForLoad());
            ASSERT_TRUE(waitUntil([&] { return streamedFirstKey(keyboard).size() >= 5; }));
            const std::vector<std::array<int, 3>> streamed = streamedFirstKey(keyboard);
            using colours = std::set<std::array<int, 3>>;
            EXPECT_EQ(colours(streamed.begin(), streamed.end()), colours{level.streamed});
        }
    }
}

// OK in the effect editor on a custom light while the keyboard has not told
// its light modes: the record is stored, the custom light in use goes as the
// profile file holds it into its slot, then the effect, and
// ProfileConfig.ini names the custom light. What the keyboard and the files
// get is pinned here whoever decides it.
TEST_F(LightingControllerTest, OkOnACustomLightBeforeTheModesAreKnownSendsTheLightInUse)
{
    const int keyboard = addKeyboard(kSerialA);
    start({keyboard});
    ASSERT_FALSE(lighting().lightModesKnown());
    ProfileStore& store = controller->profileStore();
    const int inUse = std::max(store.usingCustomLight(), 0);
    ASSERT_TRUE(store.storeCustomLight(QByteArray::number(inUse), {quorixtest::redQItem()}));
    int slot = -1;
    for (const ProfileModel::CustomLight& light : store.customLightEntries())
        slot = light.number == inUse ? light.info.usingFlagIndex : slot;
    ASSERT_GE(slot, 0);
    colorInfoData record = defaultLightRecord(0, LedCustom);
    record.ledBrightness = 3;
    forgetWritesSoFar(keyboard);

    std::vector<std::pair<bool, bool>> answers;
    QSignalSpy listShown(&lighting(), &LightingController::customLightsShown);
    lighting().confirmLight(record, {}, [&](bool queued, bool kept) { answers.emplace_back(queued, kept); });

    EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{true, true}}));
    // The list shows the light that went.
    EXPECT_EQ(listShown.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return !writtenWhere(keyboard, [](auto& w) { return isCommand(w, hidReport::CmdKeyboardEffect); }).empty(); }));
    const std::vector<hidsim::Written> sent =
        writtenWhere(keyboard, [](auto& w) { return !isCommand(w, hidReport::CmdHandShake); });
    ASSERT_EQ(sent.size(), 9u);
    for (int chunk = 0; chunk < 8; ++chunk) {
        const hidsim::Report& r = sent[size_t(chunk)].data;
        EXPECT_EQ(r[1], 0x09);
        EXPECT_EQ(r[2], slot);
        EXPECT_EQ(r[4], chunk);
        for (int at = 6; at < 6 + 54; ++at) {
            const int cell = (chunk * 54 + at - 6);
            const int q0 = (2 * 22 + 1) * 3;
            const int expected = cell == q0 ? 255 : 0;
            if (cell < 6 * 22 * 3) {
                EXPECT_EQ(r[size_t(at)], expected) << cell;
            }
        }
    }
    const hidsim::Report& effect = sent[8].data;
    EXPECT_EQ(effect[1], 0x07);
    EXPECT_EQ(effect[6], LedCustom);
    EXPECT_EQ(effect[7], 3);
    const std::optional<colorInfoData> kept = store.currentLight(0, LedCustom);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->ledBrightness, 3);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), LedCustom);
}

// A switch's light reports go out side by side, before the GUI thread does
// anything for them: held in each slot the light step calls (the editor and
// the custom-light list shown, the step's end), the GUI thread finds the
// keyboard has taken the effect and the side light, so neither a save of
// ProfileConfig.ini nor a list drawn holds the side light (and the key
// answers behind the switch) back. What the step keeps is kept all the same.
TEST_F(LightingControllerTest, ASwitchSendsBothLightsBeforeTheGuiThreadWorksForThem)
{
    for (const int ledType : {int(LedStatic), int(LedCustom)}) {
        SCOPED_TRACE(ledType == LedCustom ? "custom" : "static");
        TearDown();
        SetUp();
        const int keyboard = addKeyboard(kSerialA);
        start({keyboard});
        int added = 0;
        ASSERT_EQ(controller->profileStore().addProfile(108, &added), ProfileStore::Outcome::Done);
        ASSERT_TRUE(controller->profileStore().storeLightItem("2", 0, ledType, defaultLightRecord(0, ledType)));
        lighting().keepKeyboardLightType(ledType);
        forgetWritesSoFar(keyboard);
        const auto effect = [](auto& w) { return isCommand(w, hidReport::CmdKeyboardEffect); };
        const auto side = [](auto& w) { return isCommand(w, hidReport::CmdSideEffect); };
        std::vector<std::string> heldBeforeTheReports;
        const auto hold = [&](const char* slot) {
            const bool out = quorixtest::waitWithoutEvents(
                [&] { return !writtenWhere(keyboard, effect).empty() && !writtenWhere(keyboard, side).empty(); },
                10000);
            if (!out)
                heldBeforeTheReports.push_back(slot);
        };
        QObject::connect(&lighting(), &LightingController::editorRecordShown, controller.get(),
                         [&] { hold("editor record shown"); });
        int listsShown = 0;
        QObject::connect(&lighting(), &LightingController::customLightsShown, controller.get(), [&] {
            ++listsShown;
            hold("custom lights shown");
        });
        QObject::connect(&lighting(), &LightingController::profileLightsSent, controller.get(),
                         [&] { hold("lights sent"); });

        controller->switchProfile(2);
        ASSERT_TRUE(waitForLoad());
        std::string held;
        for (const std::string& slot : heldBeforeTheReports)
            held += slot + "; ";
        EXPECT_TRUE(held.empty()) << "the GUI thread was held before the reports were out in: " << held;
        // The custom-light list is drawn all the same, once the GUI thread is
        // back in its loop.
        if (ledType == LedCustom) {
            EXPECT_TRUE(waitUntil([&] { return listsShown == 1; }));
        }
        const std::vector<hidsim::Written> written = hidsim::written(keyboard);
        const int chunks = int(writtenWhere(keyboard, [](auto& w) { return isCommand(w, hidReport::CmdCustomLightChunk); }).size());
        EXPECT_EQ(chunks, ledType == LedCustom ? 8 : 0);
        EXPECT_GT(firstWhere(written, side), firstWhere(written, effect));
        EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), ledType);
        EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastSideLightType")).toInt(), kDefaultSideLedType);
    }
}

// Once the lighting has shut down (the quit), light sync and the light
// switch reach neither the keyboard nor ProfileConfig.ini.
TEST_F(LightingControllerTest, LightSyncAndTheLightSwitchSendNothingAfterTheShutdown)
{
    struct Case {
        const char* what;
        std::function<bool()> use;
    };
    const Case cases[] = {
        {"light sync", [this] { return lighting().enterLightSync(); }},
        {"light switch", [this] { return lighting().toggleLight().has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller.reset();
        hidsim::reset();
        const int keyboard = addKeyboard(kSerialA);
        start({keyboard});
        lighting().keepKeyboardLightType(kDefaultKeyboardLedType);
        ASSERT_TRUE(lighting().storedLight(0));
        // What the start's light step queued goes out before the shutdown,
        // so only what comes after it is looked at.
        ASSERT_TRUE(waitForTurns(keyboard));
        controller->shutDownKeyPath();
        forgetWritesSoFar(keyboard);

        EXPECT_FALSE(c.use());
        ASSERT_TRUE(waitForTurns(keyboard));
        std::string commands;
        for (const hidsim::Written& w : writtenWhere(keyboard, [](auto& w) { return !isCommand(w, hidReport::CmdHandShake); }))
            commands += std::to_string(w.data[0]) + ":" + std::to_string(w.data[1]) + " ";
        EXPECT_EQ(commands, "");
        EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lightOpenOrClose")).toInt(), 1);
    }
}

} // namespace
