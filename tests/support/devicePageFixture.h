#pragma once
// The device page on the simulated keyboard, for the tests of the page and of
// what it hosts: the page on the program's device side (built and torn down as
// the program does), the enumeration results it is handed, and a probe into
// its state.

#include "DDataManager.h"
#include "DDeviceListItem.h"
#include "DDevicePage.h"
#include "CbNotice.h"
#include "MainHidInterFace.h"
#include "deviceSide.h"
#include "hidsim.h"
#include "keyboardIdentity.h"
#include "keyboardPage.h"
#include "manualLoaderClock.h"
#include "pageController.h"
#include "profileListItem.h"
#include "settingsOnDisk.h"
#include "testSupport.h"
#include "transportTestSupport.h"
#include "xmlInterface.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>

// The page's state as the tests read it, through the page's public accessors.
class DDevicePageProbe
{
public:
    explicit DDevicePageProbe(DDevicePage& page)
        : page(page)
    {
    }
    int currentMainPage() const { return page.currentMainPage(); }
    keyboardPage* keyboardView() const { return page.keyboardView(); }
    CbNotice* notice() const { return page.notice(); }
    keyFunctionItem record(int code) const { return *quorixtest::controllerOf(page).keyFunctions()->keyTable().key(code); }
    bool lightInfoLoaded() const { return page.isLightInfoLoading(); }
    bool lightSyncTimerActive() const { return page.isLightSyncRunning(); }
    int keyFunctionId() const { return page.keyFunctionId(); }
    int capturePageCode() const { return page.capturePageCode(); }
    QList<profileListItem*> profileItems() const { return page.profileItems(); }

    DDevicePage& page;
};

namespace devicePageTest {

inline constexpr char kModel[] = "Board26";
inline constexpr char kOtherModel[] = "Board25";
inline const QString kSerialA = QStringLiteral("SerialNumberOfKeyboardA000000001");
inline const QString kSerialB = QStringLiteral("SerialNumberOfKeyboardB000000002");

using quorixtest::controllerOf;
using quorixtest::waitUntil;

bool isCommand(const hidsim::Written& w, uint8_t command);
std::vector<hidsim::Report> writtenWith(int id, uint8_t command);
// Waits until the keyboard has been sent `count` effect reports (0x07, 0x08).
bool waitForEffects(int id, int count);
QString text(const char (&field)[16]);

class DevicePageTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    int addKeyboard(const QString& serial, const char* model = kModel);
    // What an enumeration hands the page: one entry per plugged keyboard.
    QList<hidStructInfo> found(const QList<int>& ids);
    void start(const QList<int>& ids);
    // What the main window's constructor does: the page is built and handed
    // the keyboards found; their load is still to come.
    void open(const QList<int>& ids);
    // Until the load in progress, with its waits, is over. The serial wait
    // ends once every open keyboard has given its serial number.
    bool waitForLoad() const;
    // Ends the start-up serial wait of the fixture's page once the open
    // keyboards' serial numbers are in (the wait is there only for them), and
    // the wait of a custom light's effect for its grid.
    void moveLoaderClock() const;
    // The one keyboard report (0x07) and the one side report (0x08) that a load
    // or a profile switch sends.
    std::pair<hidsim::Report, hidsim::Report> sentLights(int id);
    // Forgets what the keyboard was sent so far, once every report queued for
    // it has gone out (the transport's thread writes them), so none of an
    // earlier step lands after the clear.
    void forgetWritesSoFar(int id);
    // The same, once the two light reports of the load have gone out too.
    void forgetWrites(int id);
    // The program ends and starts again with the same keyboards plugged in.
    void restart(const QList<int>& ids);
    // The page and its device side go as the program's teardown has them:
    // the device side stopped, the page, then the device side.
    void closePage();
    // What the keyboard enumerator does after the enumeration of a plug or unplug.
    void hotPlug(bool arrival, const QList<int>& ids);

    QString configDir() const { return DDataManager::instance()->userConfigDir(); }
    QString folderOf(const QString& serial, const char* model = kModel) const
    {
        return configDir() + QLatin1Char('/') + QLatin1String(model) + QLatin1Char('/') + serial;
    }
    QByteArray profileFile(const QString& serial) const
    {
        return QFile::encodeName(folderOf(serial) + QStringLiteral("/quorixProFile.xml"));
    }
    // The keyboard's ProfileConfig.ini as it is on disk, while the program's
    // session keeps its own settings object on it.
    std::unique_ptr<quorixtest::SettingsOnDisk> profileConfig(const QString& serial) const
    {
        return std::make_unique<quorixtest::SettingsOnDisk>(folderOf(serial) + QStringLiteral("/ProfileConfig.ini"));
    }

    template <typename T>
    T* widget(const char* name) const
    {
        // The effect editor's form reuses some of the page's names (frame_9,
        // label); the page's own widget is the one outside the editor.
        for (T* found : page->findChildren<T*>(QLatin1String(name))) {
            bool inEditor = false;
            for (QObject* p = found->parent(); p && p != page.get(); p = p->parent())
                inEditor = inEditor || p->inherits("ColorWheelTool");
            if (!inEditor)
                return found;
        }
        return nullptr;
    }
    // The page's own device name; every device entry has a label of that name too.
    QLabel* deviceNameLabel() const
    {
        return widget<QFrame>("frame_9")->findChild<QLabel*>(QStringLiteral("label_DeviceName"),
                                                             Qt::FindDirectChildrenOnly);
    }
    QString currentPageOf(const char* stacked) const
    {
        return widget<QStackedWidget>(stacked)->currentWidget()->objectName();
    }
    // The page the probe reads: the fixture's own, or the main window's.
    const DDevicePage& probedPage() const { return probe->page; }
    const OpenKeyboardRegistry& keyboards() const { return quorixtest::controllerOf(probedPage()).openKeyboards(); }
    QString currentPath() const { return keyboards().currentPath(); }
    MainHidInterFace* currentHid() const { return keyboards().currentHid(); }
    MainHidInterFace* hid(const QString& path) const { return keyboards().hid(path); }
    DDeviceListItem* currentItem() const { return static_cast<DDeviceListItem*>(keyboards().currentEntry()); }
    // The list entries of the open keyboards, in the order they were opened.
    QList<DDeviceListItem*> items() const
    {
        QList<DDeviceListItem*> list;
        for (QObject* entry : keyboards().entries())
            list.append(static_cast<DDeviceListItem*>(entry));
        return list;
    }
    QString deviceConfigDir() const { return quorixtest::controllerOf(probedPage()).profileSession().folder(); }

    // Counts the reports a transport delivers to the page.
    std::shared_ptr<std::atomic<int>> countDeliveries(MainHidInterFace* hid);

    bool echoed(int id, const hidsim::Report& report) { return transporttest::waitForReport(id, report); }

    static hidsim::Report keyReport(uint8_t usage) { return transporttest::keyReport(usage); }

    // For the tests' own reads and writes of the files.
    xmlInterface xml;
    QMap<int, QString> models;
    std::unique_ptr<DeviceSide> deviceSide;
    std::unique_ptr<DDevicePage> page;
    // The fixture's device side's loader clock (the device side owns it);
    // tests move it on by hand where a wait must run out.
    ManualLoaderClock* loaderClock = nullptr;
    std::unique_ptr<DDevicePageProbe> probe;
    std::unique_ptr<QSignalSpy> listUpdates;
    // The messages the page gave the user, in order.
    QStringList informations;
};

} // namespace devicePageTest
