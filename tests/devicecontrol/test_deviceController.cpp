// The device controller without a widget, on the simulated keyboard and a
// loader clock moved by hand: which keyboards it opens and makes current (whose
// keys are answered by no other keyboard's table), what a replug leaves, what
// the keyboard enumeration hands it (a failed handle looked for again, a user
// switch on the seat), a profile switch, the switch asked for while it waits
// and a profile key's answer after its lights, the light state a keyboard
// keeps across a restart, and that nothing reaches it once its key path is
// shut down.

#include "deviceControllerTest.h"

#include "DDataManager.h"
#include "MainHidInterFace.h"
#include "hidsim.h"
#include "keyFunctionEngine.h"
#include "keyboardEnumerator.h"
#include "lightEffects.h"
#include "dailyLogTestSupport.h"
#include "defaultLight.h"
#include "redQCustomLight.h"
#include "testSupport.h"
#include "transportTestSupport.h"
#include "xmlFileIo.h"
#include "xmlInterface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <functional>
#include <memory>

namespace {

using namespace devicecontroltest;

TEST_F(DeviceControllerTest, OpensWhatTheEnumerationFoundAndLoadsTheFirstKeyboard)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    create();
    QSignalSpy shown(controller.get(), &deviceController::keyboardAreaShown);
    QSignalSpy listed(controller.get(), &deviceController::deviceListUpdated);
    QSignalSpy loaded(controller.get(), &deviceController::currentKeyboardLoaded);
    controller->buildDeviceList(found({first, second}));
    ASSERT_TRUE(waitForLoad());

    EXPECT_EQ(controller->entries().size(), 2);
    EXPECT_EQ(currentPath(), pathOf(first));
    EXPECT_EQ(controller->currentHid(), hid(pathOf(first)));
    EXPECT_EQ(controller->openKeyboards().currentSerial(), kSerialA);
    EXPECT_EQ(controller->profileSession().folder(), folderOf(kSerialA));
    EXPECT_TRUE(QFile::exists(folderOf(kSerialA) + QStringLiteral("/quorixProFile.xml")));
    EXPECT_TRUE(controller->hasProfile());
    EXPECT_EQ(controller->profileIndex(), 1);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown.first().at(0).toBool());
    ASSERT_EQ(listed.count(), 1);
    EXPECT_EQ(listed.first().at(0).value<QList<hidStructInfo>>().size(), 2);
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded.first().at(0).value<QObject*>(), controller->currentEntry());
    EXPECT_TRUE(loaded.first().at(1).toBool());
    // The load's switch ran its light step once.
    EXPECT_EQ(lightSteps, 1);

    // Only the current keyboard's reports reach the engine; the other one
    // works as a plain keyboard.
    hidsim::inject(second, transporttest::keyReport(0x08));
    EXPECT_TRUE(transporttest::waitForReport(second, transporttest::keyReport(0x08)));
}

TEST_F(DeviceControllerTest, ReplugMakesTheRemainingKeyboardCurrentAndReopensTheOneBack)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    start({first, second});
    QSignalSpy closing(controller.get(), &deviceController::keyboardClosing);
    QSignalSpy removed(controller.get(), &deviceController::entryRemoved);
    QSignalSpy shown(controller.get(), &deviceController::keyboardAreaShown);
    QObject* firstEntry = controller->currentEntry();

    hidsim::unplug(first);
    hotPlug(false, {second});
    ASSERT_EQ(closing.count(), 1);
    EXPECT_EQ(closing.first().at(0).value<QObject*>(), firstEntry);
    EXPECT_TRUE(closing.first().at(1).toBool());
    // Without a view, the controller's own entry goes; none is announced.
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(controller->entries().size(), 1);
    EXPECT_EQ(currentPath(), pathOf(second));
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(controller->currentHid(), hid(pathOf(second)));
    EXPECT_EQ(controller->profileSession().folder(), folderOf(kSerialB));

    // The last one goes: the area shows the hint; it comes back with a new
    // transport and is loaded when its serial number is in.
    hidsim::unplug(second);
    hotPlug(false, {});
    EXPECT_TRUE(controller->entries().isEmpty());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.last().at(0).toBool());
    hidsim::plug(second);
    hotPlug(true, {second});
    EXPECT_TRUE(shown.last().at(0).toBool());
    ASSERT_EQ(controller->entries().size(), 1);
    EXPECT_TRUE(waitUntil([&] { return controller->currentHid() == hid(pathOf(second)); }));
    EXPECT_EQ(controller->profileSession().folder(), folderOf(kSerialB));
}

// A keyboard made current is answered by its own key table only. Between its
// binding and its table the GUI thread may be busy (the page shows the
// profile file it opened); meanwhile its reading thread answers its keys, as
// themselves, never with the functions of the keyboard current before.
TEST_F(DeviceControllerTest, AKeyboardMadeCurrentAnswersItsKeysAsThemselvesUntilItsOwnTableIsIn)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    start({first, second});
    // On the first keyboard A is remapped to B.
    ASSERT_TRUE(xml.InsertKeyItem(controller->profileXmlPath(), "1", "4", "-1", "0", "1", "0", "5"));
    controller->switchProfile(1);
    ASSERT_TRUE(waitForLoad());
    ASSERT_TRUE(controller->keyFunctions()->keyTable().key(4)->operateType == OperateRemap);

    const auto answersTo = [](int keyboard) {
        std::vector<hidsim::Report> answers;
        for (const hidsim::Written& w : transporttest::writtenReports(keyboard, 0x04))
            answers.push_back(w.data);
        return answers;
    };
    std::vector<hidsim::Report> answered;
    bool asked = false;
    QObject::connect(controller.get(), &deviceController::profileFileOpened, controller.get(), [&] {
        if (asked || currentPath() != pathOf(second))
            return;
        asked = true;
        forgetWritesSoFar(second);
        hidsim::inject(second, transporttest::keyReport(0x04));
        quorixtest::waitWithoutEvents([&] { return !answersTo(second).empty(); }, 5000);
        answered = answersTo(second);
    });
    controller->switchToDevice(pathOf(second));
    ASSERT_TRUE(waitForLoad());
    ASSERT_TRUE(asked);
    ASSERT_FALSE(answered.empty());
    const hidsim::Report& answer = answered.front();
    EXPECT_EQ(answer[8], 0x04) << "answered as " << int(answer[8]);
}

// The enumeration hands what it finds to the controller. A keyboard whose
// handle failed is closed as if it had been pulled out and, with no plug
// notice ever coming (no udev: containers, some sandboxes), looked for again
// until it is back, then reopened and loaded as the current keyboard.
TEST_F(DeviceControllerTest, AKeyboardWhoseHandleFailedIsFoundAgainWithoutAnyNotice)
{
    const int firstReopen = OpenKeyboardRegistry::reopenFirstMs;
    const auto restore = qScopeGuard([firstReopen] { OpenKeyboardRegistry::reopenFirstMs = firstReopen; });
    OpenKeyboardRegistry::reopenFirstMs = 50;
    const int first = addKeyboard(kSerialA);
    create();
    KeyboardEnumerator enumerator(*controller);
    enumerator.enumerateNow({QString::fromLatin1(kModel)});
    ASSERT_TRUE(waitForLoad());
    ASSERT_EQ(currentPath(), pathOf(first));
    EXPECT_TRUE(controller->keyboardAnswers(pathOf(first)));
    const int lightStepsBefore = lightSteps;

    hidsim::unplug(first);
    EXPECT_TRUE(waitUntil([&] { return controller->entries().isEmpty(); }, 20000)) << "the dead keyboard stayed";
    EXPECT_FALSE(controller->keyboardAnswers(pathOf(first)));

    hidsim::plug(first);
    ASSERT_TRUE(waitUntil([&] { return controller->keyboardAnswers(pathOf(first)); }, 20000)) << "never reopened";
    EXPECT_EQ(currentPath(), pathOf(first));
    EXPECT_TRUE(waitUntil(
        [&] {
            if (controller->keyboardLoader().isWaitingForSerial() && serialsIn())
                clock->advanceBy(KeyboardLoader::serialWaitMs);
            return lightSteps > lightStepsBefore;
        },
        20000))
        << "never loaded";
}

// While another user's session has the seat no handle to any keyboard stays
// open; back in front, every keyboard is enumerated and opened as at start.
TEST_F(DeviceControllerTest, EveryKeyboardClosesWhileTheSessionIsAwayAndOpensOnItsReturn)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    create();
    KeyboardEnumerator enumerator(*controller);
    QSignalSpy enumerations(&enumerator, &KeyboardEnumerator::enumerated);
    enumerator.enumerateNow({QString::fromLatin1(kModel)});
    ASSERT_TRUE(waitForLoad());
    ASSERT_EQ(controller->entries().size(), 2);
    EXPECT_EQ(enumerations.count(), 1);
    EXPECT_EQ(enumerator.hidStructInfoList().size(), 2);

    enumerator.setSessionActive(false);
    EXPECT_TRUE(controller->entries().isEmpty());
    EXPECT_TRUE(controller->enumeration().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return hidsim::openHandleCount(first) + hidsim::openHandleCount(second) == 0; }));

    enumerator.setSessionActive(true);
    ASSERT_TRUE(waitUntil([&] { return controller->entries().size() == 2; }));
    EXPECT_EQ(enumerations.count(), 2);
    EXPECT_TRUE(waitUntil([&] {
        return controller->keyboardAnswers(pathOf(first)) && controller->keyboardAnswers(pathOf(second));
    }));
}

TEST_F(DeviceControllerTest, SwitchAskedWhileOneWaitsForItsLightsRunsAfterIt)
{
    const int keyboard = addKeyboard(kSerialA);
    start({keyboard});
    // A profile with a key item, so the switch refills the table.
    int added = 0;
    ASSERT_EQ(controller->profileStore().addProfile(108, &added), ProfileStore::Outcome::Done);
    QSignalSpy switched(controller.get(), &deviceController::profileSwitched);

    // Its music rhythm holds the light step until the keyboard, which does
    // not answer, was asked for its light modes.
    hidsim::setReplyBehaviour(keyboard, 0x0A, hidsim::ReplyBehaviour{0, true, -1, {}});
    ASSERT_TRUE(controller->profileStore().storeLightItem("2", 0, LedMusicalRhythm, defaultLightRecord(0, LedMusicalRhythm)));
    controller->lighting().keepKeyboardLightType(LedMusicalRhythm);
    controller->switchProfile(2);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.first().at(0).toInt(), 2);
    EXPECT_EQ(controller->profileIndex(), 2);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);
    ASSERT_TRUE(controller->keyboardLoader().isInquiring());

    // A profile key pressed meanwhile: the switch waits for the one under way.
    controller->switchProfile(1);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(controller->profileIndex(), 2);

    for (int i = 0; i < KeyboardLoader::lightInquiryAttempts; ++i)
        clock->advanceBy(KeyboardLoader::lightInquiryWaitMs);
    ASSERT_EQ(switched.count(), 2);
    EXPECT_EQ(controller->profileIndex(), 1);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 1);
    EXPECT_FALSE(controller->keyboardLoader().isSwitching());

    // A profile that is not in the file is never switched to.
    controller->switchProfile(9);
    EXPECT_EQ(switched.count(), 2);
    EXPECT_EQ(controller->profileIndex(), 1);
}

TEST_F(DeviceControllerTest, KeyboardKeepsItsLightStateAcrossARestart)
{
    // A type the profile has no item for (Snack) is kept all the same.
    QDir().mkpath(folderOf(kSerialA));
    profileConfig(kSerialA)->setValue(QStringLiteral("Profile/lastKeyboardLightType"), LedSnack);
    const int keyboard = addKeyboard(kSerialA);
    start({keyboard});
    EXPECT_EQ(controller->lighting().lastKeyboardLightType(), LedSnack);
    EXPECT_EQ(controller->lighting().keyboardEffect(), LedSnack);
    EXPECT_TRUE(controller->lighting().lightOn());
    // Without a stored item the switch has nothing to send.
    EXPECT_FALSE(controller->lighting().toggleLight());

    controller->lighting().keepKeyboardLightType(kDefaultKeyboardLedType);
    const std::optional<LightingController::LightSwitch> off = controller->lighting().toggleLight();
    ASSERT_TRUE(off);
    EXPECT_TRUE(off->turnedOff);
    EXPECT_TRUE(off->done);
    EXPECT_EQ(off->item.ledType, kDefaultKeyboardLedType);
    EXPECT_FALSE(controller->lighting().lightOn());
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lightOpenOrClose")).toInt(), 0);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(),
              kDefaultKeyboardLedType);

    controller.reset();
    start({keyboard});
    EXPECT_EQ(controller->lighting().lastKeyboardLightType(), kDefaultKeyboardLedType);
    EXPECT_FALSE(controller->lighting().lightOn());
    const std::optional<LightingController::LightSwitch> on = controller->lighting().toggleLight();
    ASSERT_TRUE(on);
    EXPECT_FALSE(on->turnedOff);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lightOpenOrClose")).toInt(), 1);
}

// A profile key to a custom-lit profile sends that profile's custom light as
// its file holds it: the grid's chunks, the effect once the keyboard had time
// to take them, the side light, and only then the key's own answer; a static
// light sends effect, side light and answer.
TEST_F(DeviceControllerTest, AProfileKeyIsAnsweredAfterTheLightsOfItsSwitch)
{
    const int keyboard = addKeyboard(kSerialA);
    start({keyboard});
    int added = 0;
    ASSERT_EQ(controller->profileStore().addProfile(108, &added), ProfileStore::Outcome::Done);
    ASSERT_TRUE(controller->profileStore().storeLightItem("2", 0, LedCustom, defaultLightRecord(0, LedCustom)));
    // Light 0 of profile 2, the one the list shows first: only Q, red.
    const QByteArray file = controller->profileXmlPath();
    ASSERT_TRUE(storeRedQCustomLight(xml, file, "2", "0"));
    // F1 and F2 switch to profile 2 and back to 1; 1 keeps a static light.
    ASSERT_TRUE(xml.InsertKeyItem(file, "1", "58", "-1", "7", "1", "0", "2"));
    ASSERT_TRUE(xml.InsertKeyItem(file, "2", "59", "-1", "7", "1", "0", "1"));
    controller->switchProfile(1);
    controller->lighting().keepKeyboardLightType(LedCustom);
    // What the switch and the key wrote: neither colour frames nor the
    // hand-shakes that come every 700 ms.
    const auto commands = [&] {
        std::vector<hidsim::Written> w = hidsim::written(keyboard);
        w.erase(std::remove_if(w.begin(), w.end(),
                               [](const hidsim::Written& r) { return r.data[1] == 0x0F || r.data[1] == 0x01; }),
                w.end());
        return w;
    };
    const auto order = [&] {
        std::string said;
        for (const hidsim::Written& w : commands())
            said += (said.empty() ? "" : " ") + std::to_string(w.data[1]);
        return said;
    };
    const struct {
        const char* what;
        uint8_t key;
        int profile;
        std::string expected;
    } presses[] = {
        {"to the custom light", 58, 2, "9 9 9 9 9 9 9 9 7 8 4"},
        {"to a static light", 59, 1, "7 8 4"},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.what);
        if (press.profile == 1)
            controller->lighting().keepKeyboardLightType(kDefaultKeyboardLedType);
        forgetWritesSoFar(keyboard);
        hidsim::injectKeys(keyboard, 0, {press.key});
        // The switch runs on the GUI thread, whose events the wait runs.
        EXPECT_TRUE(waitUntil([&] { return order() == press.expected; }, 5000)) << order();
        EXPECT_EQ(controller->profileIndex(), press.profile);
        // Let go, and answered, before the next press is looked at.
        hidsim::injectKeys(keyboard, 0, {});
        ASSERT_TRUE(waitUntil([&] { return order() == press.expected + " 4"; })) << order();
    }
    // The keyboard had its time to take the chunks before the effect.
    controller->lighting().keepKeyboardLightType(LedCustom);
    forgetWritesSoFar(keyboard);
    hidsim::injectKeys(keyboard, 0, {58});
    ASSERT_TRUE(waitUntil([&] { return commands().size() >= 11; }));
    const std::vector<hidsim::Written> writes = commands();
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(writes[size_t(k)].data[4], k);
    EXPECT_GE(writes[8].timeNs - writes[7].timeNs,
              uint64_t(std::chrono::nanoseconds(LightingCommands::kGridDigestPause).count()));
    EXPECT_EQ(writes[8].data[6], LedCustom);
    // Q (cell 45) red, chunk 2, ninth cell; W beside it dark.
    EXPECT_EQ(writes[2].data[6 + 27], 255);
    EXPECT_EQ(writes[2].data[6 + 28], 0);
    EXPECT_EQ(writes[2].data[6 + 30], 0);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), LedCustom);
}

// A keyboard made current right after the other one's custom light was sent
// gets none of it: the grid and the effect go to the keyboard they were for.
TEST_F(DeviceControllerTest, KeyboardMadeCurrentAfterACustomLightGetsNoneOfIt)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    start({first, second});
    ASSERT_TRUE(controller->profileStore().storeLightItem("1", 0, LedCustom, defaultLightRecord(0, LedCustom)));
    controller->lighting().keepKeyboardLightType(LedCustom);
    const auto count = [](int id, uint8_t command, int ledType = -1) {
        const std::vector<hidsim::Written> w = hidsim::written(id);
        return std::count_if(w.begin(), w.end(), [&](const hidsim::Written& r) {
            return r.data[0] == 0x01 && r.data[1] == command && (ledType < 0 || r.data[6] == ledType);
        });
    };
    ASSERT_TRUE(waitUntil([&] { return count(first, 0x08) > 0; }));
    forgetWritesSoFar(first);
    forgetWritesSoFar(second);

    controller->switchProfile(1);
    controller->switchToDevice(pathOf(second));
    ASSERT_EQ(currentPath(), pathOf(second));
    ASSERT_TRUE(waitForLoad());
    // The second keyboard's own lights (its profile names Wave) go out.
    ASSERT_TRUE(waitUntil([&] { return count(second, 0x08) > 0; }));
    ASSERT_TRUE(waitUntil([&] { return count(first, 0x07, LedCustom) == 1; }));
    EXPECT_EQ(count(second, 0x09), 0);
    EXPECT_EQ(count(second, 0x07, LedCustom), 0);
    EXPECT_EQ(count(first, 0x09), 8);
}

// Which of the keyboard's two slots a custom light takes, as the profile
// file keeps it: a new profile has lights 0 and 1 in slots 0 and 1.
TEST_F(DeviceControllerTest, CustomLightTakesAFreeSlotAndTheLightOfSlotOneMakesRoom)
{
    const int keyboard = addKeyboard(kSerialA);
    start({keyboard});
    const auto uses = [&] {
        QStringList use;
        for (const customLedInfo& light : controller->profileStore().customLights())
            use << QString::fromUtf8(recordText(light.isUsing)) + QString::number(light.usingFlagIndex);
        return use;
    };
    ASSERT_EQ(uses().mid(0, 3), (QStringList{"Using0", "Using1", "UnUsing-1"}));
    const struct {
        const char* what;
        const char* light;
        bool use;
        int slot;
        QStringList after;
    } steps[] = {
        {"both taken: light 1 leaves slot 1", "2", true, 1, {"Using0", "UnUsing-1", "Using1", "UnUsing-1", "UnUsing-1"}},
        {"taken out: its slot is said", "0", false, 0, {"UnUsing-1", "UnUsing-1", "Using1", "UnUsing-1", "UnUsing-1"}},
        {"slot 0 free: taken first", "3", true, 0, {"UnUsing-1", "UnUsing-1", "Using1", "Using0", "UnUsing-1"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The editor's record as the profile holds it, kept and sent unchanged.
        const colorInfoData stored = controller->lighting().storedLight(0).value_or(colorInfoData());
        const LightingController::slotChange change =
            controller->lighting().useCustomLight(step.light, step.use, stored, stored);
        EXPECT_FALSE(change.ignored);
        EXPECT_TRUE(change.stored);
        EXPECT_EQ(change.slot, step.slot);
        EXPECT_EQ(uses(), step.after);
    }
}

TEST_F(DeviceControllerTest, NothingReachesTheControllerOnceItsKeyPathIsShutDown)
{
    const int keyboard = addKeyboard(kSerialA);
    start({keyboard});
    int added = 0;
    ASSERT_EQ(controller->profileStore().addProfile(108, &added), ProfileStore::Outcome::Done);
    QSignalSpy switched(controller.get(), &deviceController::profileSwitched);
    QSignalSpy offered(controller.get(), &deviceController::keyReportOffered);

    controller->shutDownKeyPath();
    controller->switchProfile(2);
    EXPECT_EQ(switched.count(), 0);
    EXPECT_EQ(controller->profileIndex(), 1);
    // A key report read now, and the GUI thread's turns after it, reach no
    // capture page through the controller.
    hidsim::inject(keyboard, transporttest::keyReport(0x08));
    EXPECT_TRUE(waitUntil([&] { return hidsim::unreadReports(keyboard) == 0; }));
    int turns = 0;
    EXPECT_TRUE(waitUntil([&] { return ++turns > 5; }));
    EXPECT_EQ(offered.count(), 0);
}

// The quit shuts the key path down before the keyboards close, and inputs
// still come in after it: a late plug, an enumeration, a queued switch, a
// page's save. Each one, sent after the shutdown, finds no engine: none
// reaches the destroyed one, switches a profile or offers a key report.
TEST_F(DeviceControllerTest, EveryInputAfterTheKeyPathIsShutDownFindsNoEngine)
{
    struct Case {
        const char* input;
        std::function<void()> before;  // while the key path still runs
        std::function<void()> after;
    };
    int first = 0;
    int second = 0;
    const auto nothing = [] {};
    const Case cases[] = {
        {"enumeration result", nothing, [&] { controller->buildDeviceList(found({first, second})); }},
        {"late plug", nothing,
         [&] {
             const int late = addKeyboard(QStringLiteral("SerialNumberOfKeyboardC000000003"));
             hotPlug(true, {late});
         }},
        {"unplug of the current keyboard", nothing,
         [&] {
             hidsim::unplug(first);
             hotPlug(false, {second});
         }},
        {"unplug of the last keyboard", nothing,
         [&] {
             hidsim::unplug(first);
             hidsim::unplug(second);
             hotPlug(false, {});
         }},
        {"close all keyboards", nothing, [&] { controller->closeAllKeyboards(); }},
        {"switch to device", nothing, [&] { controller->switchToDevice(pathOf(second)); }},
        {"profile switch", nothing, [&] { controller->switchProfile(2); }},
        {"switch queued behind one waiting for its lights",
         [&] {
             // Profile 2's music rhythm holds its light step until the
             // keyboard, which does not answer, was asked for its modes.
             hidsim::setReplyBehaviour(first, 0x0A, hidsim::ReplyBehaviour{0, true, -1, {}});
             ASSERT_TRUE(controller->profileStore().storeLightItem("2", 0, LedMusicalRhythm,
                                                                   defaultLightRecord(0, LedMusicalRhythm)));
             controller->lighting().keepKeyboardLightType(LedMusicalRhythm);
             controller->switchProfile(2);
             controller->switchProfile(1);
             ASSERT_TRUE(controller->keyboardLoader().isInquiring());
         },
         [&] {
             for (int i = 0; i < KeyboardLoader::lightInquiryAttempts; ++i)
                 clock->advanceBy(KeyboardLoader::lightInquiryWaitMs);
         }},
        {"key saved and reset", nothing,
         [&] {
             (void)controller->keys().saveKey("1", {"4", "A", "5", "1", "1", "-1"});
             (void)controller->keys().resetKey("1", 4);
         }},
        {"macro list change",
         nothing, [&] { controller->onMacroListChanged(QStringLiteral("1"), QStringLiteral("First")); }},
        {"serial reply", nothing,
         [&] {
             hidReport::Frame reply{};
             controller->onHidSNDataArrived(hid(pathOf(first)), reply, QString::fromLatin1(kModel));
         }},
        {"key report read", nothing,
         [&] {
             hidsim::inject(first, transporttest::keyReport(0x08));
             EXPECT_TRUE(waitUntil([&] { return hidsim::unreadReports(first) == 0; }));
             int turns = 0;
             EXPECT_TRUE(waitUntil([&] { return ++turns > 5; }));
         }},
        {"light calls", nothing,
         [&] {
             LightingController& lighting = controller->lighting();
             lighting.showKeyboardLight(defaultLightRecord(0, kDefaultKeyboardLedType));
             lighting.showSideLight(defaultLightRecord(1, kDefaultSideLedType));
             lighting.toggleLight();
             lighting.enterLightSync();
             lighting.keepLightSyncAlive();
             lighting.endLightSyncStreaming();
             lighting.flushLightQueue();
             controller->lighting().inquireLightModes();
             lighting.afterInquiry([](bool) {});
         }},
        {"reset", nothing,
         [&] {
             controller->resetProfile();
         }},
        {"stores handed in again", nothing,
         [&] {
             controller->setStores(library->path(), ProgramStore{&xml}, library.get());
         }},
        {"shutdown again", nothing, [&] { controller->shutDownKeyPath(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        hidsim::reset();
        first = addKeyboard(kSerialA);
        second = addKeyboard(kSerialB);
        start({first, second});
        int added = 0;
        ASSERT_EQ(controller->profileStore().addProfile(108, &added), ProfileStore::Outcome::Done);
        lightSteps = 0;
        c.before();
        QSignalSpy switched(controller.get(), &deviceController::profileSwitched);
        QSignalSpy offered(controller.get(), &deviceController::keyReportOffered);
        const int stepsBefore = lightSteps;

        controller->shutDownKeyPath();
        c.after();
        EXPECT_EQ(switched.count(), 0);
        EXPECT_EQ(offered.count(), 0);
        EXPECT_EQ(lightSteps, stepsBefore);
        controller.reset();
    }
}

// The keyboard's light-mode list, asked for, is answered with the side
// light's inquiry once, after the list came back, and the side list follows.
TEST_F(DeviceControllerTest, KeyboardLightModeListIsAnsweredWithTheSideInquiry)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    QSignalSpy keyboardModes(&controller->lighting(), &LightingController::keyboardLightModes);
    QSignalSpy sideModes(&controller->lighting(), &LightingController::sideLightModes);
    const size_t before = hidsim::written(id).size();
    QLoggingCategory::setFilterRules(QStringLiteral("quorix.reports.debug=true"));
    const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    transporttest::DebugCapture debug;

    controller->lighting().inquireLightModes();
    ASSERT_TRUE(waitUntil([&] { return sideModes.count() == 1; }));
    EXPECT_TRUE(debug.contains(QStringLiteral("---------- *** Inquire [Side Light Mode] Successful *** ---------- ")));

    EXPECT_EQ(1, keyboardModes.count());
    std::vector<int> inquiries;
    const std::vector<hidsim::Written> written = hidsim::written(id);
    for (size_t i = before; i < written.size(); ++i) {
        const int command = written[i].data[1];
        if (command == hidReport::CmdLightModeList || command == hidReport::CmdSideLightModeList)
            inquiries.push_back(command);
        if (command == hidReport::CmdSideLightModeList) {
            EXPECT_EQ(hidReport::sideLightModeInquiry(), written[i].data);
        }
    }
    const std::vector<int> expected{hidReport::CmdLightModeList, hidReport::CmdSideLightModeList};
    EXPECT_EQ(expected, inquiries);
}

// The program's teardown shuts the controller down before the view goes: its
// keyboards are closed and their list entries no longer held, and an
// enumeration or a plug that comes after it makes no entry in the view.
TEST_F(DeviceControllerTest, AfterItsShutdownNoKeyboardIsOpenAndNoEntryIsMade)
{
    const int first = addKeyboard(kSerialA);
    create();
    int entriesMade = 0;
    controller->setEntryFactory([&](const hidStructInfo&) {
        ++entriesMade;
        return new QObject(controller.get());
    });
    controller->buildDeviceList(found({first}));
    ASSERT_TRUE(waitForLoad());
    ASSERT_EQ(entriesMade, 1);

    controller->shutDown();
    EXPECT_TRUE(controller->openKeyboards().openPaths().isEmpty());
    EXPECT_TRUE(controller->entries().isEmpty());
    EXPECT_EQ(controller->currentEntry(), nullptr);

    const int second = addKeyboard(kSerialB);
    controller->buildDeviceList(found({first, second}));
    hotPlug(true, {first, second});
    EXPECT_EQ(entriesMade, 1);
    EXPECT_TRUE(controller->openKeyboards().openPaths().isEmpty());
}

// The quit shuts the controller down while a key is still being typed: every
// key report the keyboard's reading side takes until its reading stops is
// answered, none is left to a GUI thread that no longer looks at it. Light
// sync streams, so the shutdown waits for the stream's pacing thread to end
// its sleep, as a quit with a moving light does.
TEST_F(DeviceControllerTest, EveryKeyReportReadDuringItsShutdownIsAnswered)
{
    const int keyboard = addKeyboard(kSerialA);
    start({keyboard});
    ASSERT_TRUE(controller->lighting().enterLightSync());
    const auto keyAnswers = [&](uint64_t sinceNs) {
        std::vector<hidsim::Written> answers;
        for (const hidsim::Written& w : hidsim::written(keyboard)) {
            if (w.timeNs >= sinceNs && w.data[1] == 0x04)
                answers.push_back(w);
        }
        return answers;
    };
    // The reading side answers on a handle of its own: the one reads are
    // counted on.
    hidsim::injectKeys(keyboard, 0, {0x04});
    ASSERT_TRUE(waitUntil([&] { return !keyAnswers(0).empty(); }));
    const int readHandle = keyAnswers(0).back().handle;

    // A, then nothing, over and over, as fast as the keyboard reports.
    std::atomic<bool> typing{true};
    std::mutex injectedMutex;
    std::set<uint64_t> injected;
    std::thread typist([&] {
        for (int i = 1; typing; ++i) {
            const uint64_t readable
                = hidsim::injectKeys(keyboard, 0, i % 2 ? std::vector<uint8_t>{} : std::vector<uint8_t>{0x04});
            {
                std::lock_guard<std::mutex> lock(injectedMutex);
                injected.insert(readable);
            }
            // The pace of a typist's reports is the point: faster than a
            // quit takes, so reports are read while the keyboards close.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const auto stopTyping = qScopeGuard([&] {
        typing = false;
        typist.join();
    });
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> lock(injectedMutex);
        return injected.size() > 10;
    }));
    hidsim::collectReads(true);
    const auto stopCollecting = qScopeGuard([] { hidsim::collectReads(false); });
    const uint64_t shutDownAt = hidsim::nowNs();
    controller->shutDown();

    size_t keyReportsRead = 0;
    {
        std::lock_guard<std::mutex> lock(injectedMutex);
        for (const hidsim::ReadOf& read : hidsim::takeReads()) {
            if (read.keyboard == keyboard && read.handle == readHandle && read.readNs >= shutDownAt
                && injected.count(read.readableNs))
                ++keyReportsRead;
        }
    }
    // The stream's pacing thread may end its sleep at once: a shutdown that
    // short may read nothing, and then there is nothing to check.
    if (keyReportsRead == 0)
        GTEST_SKIP() << "nothing was read during the shutdown";
    // Each report read changes the key state, so each has an answer of its
    // own; the close may add the release of the last.
    EXPECT_GE(keyAnswers(shutDownAt).size(), keyReportsRead);
    const std::vector<hidsim::Written> answers = keyAnswers(shutDownAt);
    ASSERT_FALSE(answers.empty());
    EXPECT_TRUE(std::all_of(answers.back().data.begin() + 6, answers.back().data.end(), [](uint8_t b) { return b == 0; }))
        << "a key was left held";
}

// An edited library macro whose new copy the profile file did not take: its
// keys keep playing the old copy, and the daily log says so.
TEST_F(DeviceControllerTest, ABoundCopyTheFileDidNotTakeIsSaid)
{
    start({addKeyboard(kSerialA)});
    const QByteArray library = QFile::encodeName(configDir() + QStringLiteral("/quorixMacro.xml"));
    const QByteArray profile = QFile::encodeName(folderOf(kSerialA) + QStringLiteral("/quorixProFile.xml"));
    macroEventInfo event;
    copyRecordText(event.keyCode, "30");
    ASSERT_TRUE(xml.CreateXmlFile(library));
    ASSERT_TRUE(xml.InsertMacroNode(library, "7", "Macro7"));
    ASSERT_TRUE(xml.InsertItems(library, {event, event}, "7"));
    ASSERT_TRUE(xml.InsertKeyItem(profile, "1", "4", "A", "1", "1", "1", "7"));
    ASSERT_TRUE(xml.InsertBindMacro(profile, "1", {event}, "7", "Macro7"));
    const auto boundEvents = [&] {
        QList<macroEventInfo> events;
        xml.SelectBindMacroItems(profile, "1", "7", events);
        return events.size();
    };
    const auto said = [](const dailyLogTest::Mark& offset) {
        return dailyLogTest::textsSince(offset).filter(QStringLiteral("Macro keys keep the old copy of macro 7"));
    };

    dailyLogTest::Mark logged = dailyLogTest::mark();
    xmlSetBeforeReplaceHook([](const QString&) { return false; });
    controller->onMacroListChanged(QStringLiteral("7"), QStringLiteral("Macro7"));
    xmlSetBeforeReplaceHook(nullptr);
    EXPECT_EQ(boundEvents(), 1);
    EXPECT_EQ(said(logged).size(), 1);

    logged = dailyLogTest::mark();
    controller->onMacroListChanged(QStringLiteral("7"), QStringLiteral("Macro7"));
    EXPECT_EQ(boundEvents(), 2);
    EXPECT_TRUE(said(logged).isEmpty());
}

} // namespace
