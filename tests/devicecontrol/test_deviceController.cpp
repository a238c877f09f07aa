// The device controller without a widget, on the simulated keyboard and a
// loader clock moved by hand: which keyboards it opens and makes current, what
// a replug leaves, what the keyboard enumeration hands it (a failed handle
// looked for again, a user switch on the seat), a profile switch and the
// switch asked for while it waits, the light state a keyboard keeps across a
// restart, and that nothing reaches it once its key path is shut down.

#include "deviceController.h"
#include "manualLoaderClock.h"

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
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>

#include <algorithm>

#include <functional>
#include <memory>

namespace {

using quorixtest::waitUntil;

constexpr char kModel[] = "Board26";
const QString kSerialA = QStringLiteral("SerialNumberOfKeyboardA000000001");
const QString kSerialB = QStringLiteral("SerialNumberOfKeyboardB000000002");

using quorixtest::storeRedQCustomLight;

class DeviceControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<QList<hidStructInfo>>("QList<hidStructInfo>");
        hidsim::reset();
        DDataManager* data = DDataManager::instance();
        QDir(data->userConfigDir()).removeRecursively();
        QDir().mkpath(data->userConfigDir());
        data->setHidNameList({QString::fromLatin1(kModel)});
        data->setKeyNumMap({{QString::fromLatin1(kModel), 108}});
    }

    void TearDown() override
    {
        controller.reset();
        hidsim::reset();
    }

    int addKeyboard(const QString& serial)
    {
        hidsim::KeyboardConfig config;
        config.serialNumber = serial.toStdString();
        config.firmwareText = std::string("x,y,") + kModel + ",z";
        return hidsim::addKeyboard(config);
    }

    QList<hidStructInfo> found(const QList<int>& ids) const
    {
        QList<hidStructInfo> list;
        for (int id : ids)
            list.append(transporttest::enumerated(id, kModel));
        return list;
    }

    void create()
    {
        auto ownClock = std::make_unique<ManualLoaderClock>();
        clock = ownClock.get();
        controller = std::make_unique<deviceController>(std::move(ownClock));
        controller->setStores(QFile::encodeName(configDir() + QStringLiteral("/quorixMacro.xml")),
                              ProgramStore{&xml});
        // A switch's light step ends with the stored lights sent.
        QObject::connect(&controller->lighting(), &LightingController::profileLightsSent, controller.get(),
                         [this](bool switched) { lightSteps += switched ? 1 : 0; });
    }

    // The first enumeration, and its load with the start-up serial wait run
    // out once the open keyboards' serial numbers are in.
    void start(const QList<int>& ids)
    {
        create();
        controller->buildDeviceList(found(ids));
        ASSERT_TRUE(waitForLoad());
    }

    bool waitForLoad()
    {
        return waitUntil([this] {
            const KeyboardLoader& loader = controller->keyboardLoader();
            if (loader.isWaitingForSerial() && serialsIn())
                clock->advanceBy(KeyboardLoader::serialWaitMs);
            // A stored custom light's effect follows its grid on the clock.
            if (controller->lighting().isWaitingForKeyboard())
                clock->advanceBy(LightingController::kCustomGridWaitMs);
            return !loader.isLoading();
        });
    }

    bool serialsIn() const
    {
        const OpenKeyboardRegistry& keyboards = controller->openKeyboards();
        for (const QString& path : keyboards.openPaths()) {
            if (keyboards.hid(path) && keyboards.hid(path)->serialNumber().isEmpty())
                return false;
        }
        return true;
    }

    void hotPlug(bool arrival, const QList<int>& ids)
    {
        controller->buildDeviceList(found(ids));
        controller->onDeviceArrivalOrRemoval(arrival);
    }

    QString configDir() const { return DDataManager::instance()->userConfigDir(); }
    QString folderOf(const QString& serial) const
    {
        return configDir() + QLatin1Char('/') + QLatin1String(kModel) + QLatin1Char('/') + serial;
    }
    std::unique_ptr<QSettings> profileConfig(const QString& serial) const
    {
        return std::make_unique<QSettings>(folderOf(serial) + QStringLiteral("/ProfileConfig.ini"),
                                           QSettings::IniFormat);
    }
    QString currentPath() const { return controller->openKeyboards().currentPath(); }
    MainHidInterFace* hid(const QString& path) const { return controller->openKeyboards().hid(path); }
    static QString pathOf(int id) { return QString::fromStdString(hidsim::path(id)); }

    xmlInterface xml;
    ManualLoaderClock* clock = nullptr;
    std::unique_ptr<deviceController> controller;
    int lightSteps = 0;
};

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

    // Its custom light holds the light step: the effect follows the grid
    // once the keyboard had time to take it.
    colorInfoData custom = defaultLightRecord(0, LedCustom);
    ASSERT_TRUE(controller->profileStore().storeLightItem("2", 0, LedCustom, custom));
    controller->keepKeyboardLightType(LedCustom);
    controller->switchProfile(2);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.first().at(0).toInt(), 2);
    EXPECT_EQ(controller->profileIndex(), 2);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);
    ASSERT_TRUE(controller->lighting().isWaitingForKeyboard());

    // A profile key pressed meanwhile: the switch waits for the one under way.
    controller->switchProfile(1);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(controller->profileIndex(), 2);

    clock->advanceBy(LightingController::kCustomGridWaitMs);
    // Profile 1 sends its own custom light the same way, when it has one.
    if (controller->lighting().isWaitingForKeyboard())
        clock->advanceBy(LightingController::kCustomGridWaitMs);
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
    EXPECT_EQ(controller->lastKeyboardLightType(), LedSnack);
    EXPECT_EQ(controller->keyboardLightModeId(), lightButtonIdOf(LightZoneKeyboard, LedSnack));
    EXPECT_TRUE(controller->lightOn());
    // Without a stored item the switch has nothing to send.
    EXPECT_FALSE(controller->toggleLight());

    controller->keepKeyboardLightType(kDefaultKeyboardLedType);
    const std::optional<deviceController::LightSwitch> off = controller->toggleLight();
    ASSERT_TRUE(off);
    EXPECT_TRUE(off->turnedOff);
    EXPECT_TRUE(off->done);
    EXPECT_EQ(off->item.ledType, kDefaultKeyboardLedType);
    EXPECT_FALSE(controller->lightOn());
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lightOpenOrClose")).toInt(), 0);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(),
              kDefaultKeyboardLedType);

    controller.reset();
    start({keyboard});
    EXPECT_EQ(controller->lastKeyboardLightType(), kDefaultKeyboardLedType);
    EXPECT_FALSE(controller->lightOn());
    const std::optional<deviceController::LightSwitch> on = controller->toggleLight();
    ASSERT_TRUE(on);
    EXPECT_FALSE(on->turnedOff);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lightOpenOrClose")).toInt(), 1);
}

// A switch to a custom-lit profile sends that profile's custom light as its
// file holds it: the grid's chunks at once, the effect only once the loader's
// clock gave the keyboard time to take them, then the side light.
TEST_F(DeviceControllerTest, CustomLightOfASwitchComesFromTheStoreAndItsEffectWaitsForTheClock)
{
    const int keyboard = addKeyboard(kSerialA);
    start({keyboard});
    int added = 0;
    ASSERT_EQ(controller->profileStore().addProfile(108, &added), ProfileStore::Outcome::Done);
    ASSERT_TRUE(controller->profileStore().storeLightItem("2", 0, LedCustom, defaultLightRecord(0, LedCustom)));
    controller->keepKeyboardLightType(LedCustom);
    // Light 0 of profile 2, the one the list shows first: only Q, red.
    const QByteArray file = controller->profileXmlPath();
    ASSERT_TRUE(storeRedQCustomLight(xml, file, "2", "0"));
    const auto isCommand = [](const hidsim::Written& w, uint8_t command) {
        return w.data[0] == 0x01 && w.data[1] == command;
    };
    const auto count = [&](const std::vector<hidsim::Written>& w, uint8_t command) {
        return std::count_if(w.begin(), w.end(), [&](const hidsim::Written& r) { return isCommand(r, command); });
    };
    ASSERT_TRUE(waitUntil([&] { return count(hidsim::written(keyboard), 0x08) > 0; }));
    hidsim::clearWritten(keyboard);

    controller->switchProfile(2);
    ASSERT_TRUE(hidsim::waitWritten(
        keyboard, [&](const std::vector<hidsim::Written>& w) { return count(w, 0x09) == 8; }, 5000));
    // The effect is not even queued before the clock moves on.
    EXPECT_TRUE(controller->lighting().isWaitingForKeyboard());
    EXPECT_EQ(count(hidsim::written(keyboard), 0x07), 0);
    EXPECT_TRUE(controller->keyboardLoader().isSwitching());

    clock->advanceBy(LightingController::kCustomGridWaitMs);
    EXPECT_FALSE(controller->keyboardLoader().isSwitching());
    ASSERT_TRUE(hidsim::waitWritten(
        keyboard, [&](const std::vector<hidsim::Written>& w) { return count(w, 0x08) == 1; }, 5000));
    const std::vector<hidsim::Written> writes = hidsim::written(keyboard);
    ASSERT_EQ(writes.size(), 10u);
    for (int k = 0; k < 8; ++k) {
        ASSERT_TRUE(isCommand(writes[size_t(k)], 0x09)) << k;
        EXPECT_EQ(writes[size_t(k)].data[4], k);
    }
    ASSERT_TRUE(isCommand(writes[8], 0x07));
    EXPECT_EQ(writes[8].data[6], LedCustom);
    EXPECT_TRUE(isCommand(writes[9], 0x08));
    // Q (cell 45) red, chunk 2, ninth cell; W beside it dark.
    EXPECT_EQ(writes[2].data[6 + 27], 255);
    EXPECT_EQ(writes[2].data[6 + 28], 0);
    EXPECT_EQ(writes[2].data[6 + 30], 0);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), LedCustom);
}

// A keyboard made current while a custom light's effect waits for the clock
// gets none of the other keyboard's light: the effect that waited is dropped.
TEST_F(DeviceControllerTest, KeyboardMadeCurrentDuringACustomLightsWaitGetsNoneOfIt)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    start({first, second});
    ASSERT_TRUE(controller->profileStore().storeLightItem("1", 0, LedCustom, defaultLightRecord(0, LedCustom)));
    controller->keepKeyboardLightType(LedCustom);
    const auto count = [](int id, uint8_t command, int ledType = -1) {
        const std::vector<hidsim::Written> w = hidsim::written(id);
        return std::count_if(w.begin(), w.end(), [&](const hidsim::Written& r) {
            return r.data[0] == 0x01 && r.data[1] == command && (ledType < 0 || r.data[6] == ledType);
        });
    };
    ASSERT_TRUE(waitUntil([&] { return count(first, 0x08) > 0; }));
    hidsim::clearWritten(first);
    hidsim::clearWritten(second);

    controller->switchProfile(1);
    ASSERT_TRUE(controller->lighting().isWaitingForKeyboard());
    controller->switchToDevice(pathOf(second));
    ASSERT_EQ(currentPath(), pathOf(second));
    for (int i = 0; i < 4 && controller->lighting().isWaitingForKeyboard(); ++i)
        clock->advanceBy(LightingController::kCustomGridWaitMs);
    ASSERT_TRUE(waitForLoad());
    // The second keyboard's own lights (its profile names Wave) go out.
    ASSERT_TRUE(waitUntil([&] { return count(second, 0x08) > 0; }));
    EXPECT_EQ(count(second, 0x09), 0);
    EXPECT_EQ(count(second, 0x07, LedCustom), 0);
    EXPECT_EQ(count(first, 0x09), 8);
    EXPECT_EQ(count(first, 0x07), 0);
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
        const LightingController::slotChange change = controller->lighting().useCustomLight(step.light, step.use);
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
             // Profile 2's custom light holds its light step on the clock.
             ASSERT_TRUE(controller->profileStore().storeLightItem("2", 0, LedCustom, defaultLightRecord(0, LedCustom)));
             controller->lighting().keepKeyboardLightType(LedCustom);
             controller->switchProfile(2);
             controller->switchProfile(1);
             ASSERT_TRUE(controller->lighting().isWaitingForKeyboard());
         },
         [&] {
             clock->advanceBy(LightingController::kCustomGridWaitMs);
             clock->advanceBy(LightingController::kCustomGridWaitMs);
         }},
        {"key refresh and clear", nothing,
         [&] {
             controller->refreshKey(4);
             controller->clearKey(4);
             controller->keyHasRecord(4);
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
             controller->inquireLightModes();
             controller->lightModesAnswered();
             lighting.afterInquiry([](bool) {});
         }},
        {"reset", nothing,
         [&] {
             controller->resetProfileInStore();
             controller->resetProfileOnKeyboard();
         }},
        {"stores handed in again", nothing,
         [&] {
             controller->setStores(QFile::encodeName(configDir() + QStringLiteral("/quorixMacro.xml")),
                                   ProgramStore{&xml});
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
    const auto said = [](qint64 offset) {
        return dailyLogTest::textsSince(offset).filter(QStringLiteral("Macro keys keep the old copy of macro 7"));
    };

    qint64 logged = dailyLogTest::size();
    xmlSetBeforeReplaceHook([](const QString&) { return false; });
    controller->onMacroListChanged(QStringLiteral("7"), QStringLiteral("Macro7"));
    xmlSetBeforeReplaceHook(nullptr);
    EXPECT_EQ(boundEvents(), 1);
    EXPECT_EQ(said(logged).size(), 1);

    logged = dailyLogTest::size();
    controller->onMacroListChanged(QStringLiteral("7"), QStringLiteral("Macro7"));
    EXPECT_EQ(boundEvents(), 2);
    EXPECT_TRUE(said(logged).isEmpty());
}

} // namespace
