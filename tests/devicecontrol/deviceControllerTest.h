#pragma once
// The device controller without a widget, on the simulated keyboard and a
// loader clock moved by hand: the keyboards it is handed, its load run through,
// and where each keyboard keeps its files.

#include "deviceController.h"
#include "manualLoaderClock.h"

#include "DDataManager.h"
#include "MainHidInterFace.h"
#include "defaultLight.h"
#include "hidsim.h"
#include "macroLibraryStore.h"
#include "redQCustomLight.h"
#include "settingsOnDisk.h"
#include "testSupport.h"
#include "transportTestSupport.h"
#include "xmlInterface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <memory>

namespace devicecontroltest {

using quorixtest::waitUntil;

inline constexpr char kModel[] = "Board26";
inline const QString kSerialA = QStringLiteral("SerialNumberOfKeyboardA000000001");
inline const QString kSerialB = QStringLiteral("SerialNumberOfKeyboardB000000002");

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
        library =
            std::make_unique<MacroLibraryStore>(QFile::encodeName(configDir() + QStringLiteral("/quorixMacro.xml")));
        controller->setStores(library->path(), ProgramStore{&xml}, library.get());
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
    // The keyboard's ProfileConfig.ini as it is on disk, while the program's
    // session keeps its own settings object on it.
    std::unique_ptr<quorixtest::SettingsOnDisk> profileConfig(const QString& serial) const
    {
        return std::make_unique<quorixtest::SettingsOnDisk>(folderOf(serial) + QStringLiteral("/ProfileConfig.ini"));
    }
    // Forgets what the keyboard was sent so far once every report queued for
    // it has gone out, so no light of an earlier step lands after the clear.
    void forgetWritesSoFar(int id) { EXPECT_TRUE(transporttest::forgetWrittenOnceOut(id, hid(pathOf(id)))); }
    QString currentPath() const { return controller->openKeyboards().currentPath(); }
    MainHidInterFace* hid(const QString& path) const { return controller->openKeyboards().hid(path); }
    static QString pathOf(int id) { return QString::fromStdString(hidsim::path(id)); }

    xmlInterface xml;
    // The macro library as the device side's store reads it; made with the controller.
    std::unique_ptr<MacroLibraryStore> library;
    ManualLoaderClock* clock = nullptr;
    std::unique_ptr<deviceController> controller;
    int lightSteps = 0;
};

} // namespace devicecontroltest
