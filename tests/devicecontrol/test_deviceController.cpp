// The device controller without a widget, on the simulated keyboard and a
// loader clock moved by hand: which keyboards it opens and makes current, what
// a replug leaves, a profile switch and the switch asked for while it waits,
// the light state a keyboard keeps across a restart, and that nothing
// reaches it once its key path is shut down.

#include "deviceController.h"
#include "manualLoaderClock.h"

#include "DDataManager.h"
#include "MainHidInterFace.h"
#include "hidsim.h"
#include "keyFunctionEngine.h"
#include "lightEffects.h"
#include "dailyLogTestSupport.h"
#include "defaultLightRecord.h"
#include "testSupport.h"
#include "transportTestSupport.h"
#include "xmlFileIo.h"
#include "xmlInterface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

using quorixtest::waitUntil;

constexpr char kModel[] = "Board26";
const QString kSerialA = QStringLiteral("SerialNumberOfKeyboardA000000001");
const QString kSerialB = QStringLiteral("SerialNumberOfKeyboardB000000002");

using quorixtest::defaultLight;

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
        controller->profileStore().setDefaultLight(&defaultLight);
        controller->setStores(QFile::encodeName(configDir() + QStringLiteral("/quorixMacro.xml")),
                              ProgramStore{&xml});
        controller->setLightStep([this](KeyboardLoader::Step finished) {
            ++lightSteps;
            if (holdLightStep)
                heldLightStep = std::move(finished);
            else
                finished();
        });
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
    bool holdLightStep = false;
    KeyboardLoader::Step heldLightStep;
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

TEST_F(DeviceControllerTest, SwitchAskedWhileOneWaitsForItsLightsRunsAfterIt)
{
    const int keyboard = addKeyboard(kSerialA);
    start({keyboard});
    // A profile with a key item, so the switch refills the table.
    int added = 0;
    ASSERT_EQ(controller->profileStore().addProfile(108, &added), ProfileStore::Outcome::Done);
    QSignalSpy switched(controller.get(), &deviceController::profileSwitched);

    holdLightStep = true;
    controller->switchProfile(2);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.first().at(0).toInt(), 2);
    EXPECT_EQ(controller->profileIndex(), 2);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);
    ASSERT_TRUE(heldLightStep);

    // A profile key pressed meanwhile: the switch waits for the one under way.
    controller->switchProfile(1);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(controller->profileIndex(), 2);

    holdLightStep = false;
    KeyboardLoader::Step finished = std::move(heldLightStep);
    finished();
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
