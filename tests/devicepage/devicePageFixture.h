#pragma once
// What the device page's tests share: a page built on the simulated keyboard,
// the enumeration results it is handed, and a probe into its state.

#include "DDataManager.h"
#include "DDeviceListItem.h"
#include "DDevicePage.h"
#include "CbNotice.h"
#include "MainHidInterFace.h"
#include "hidsim.h"
#include "keyEventClass.h"
#include "keyboardIdentity.h"
#include "keyboardPage.h"
#include "profileListItem.h"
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
    customKeyInfo record(int code) const { return page.keyFunctions().keyEvent(code)->keyInfo(); }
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

using quorixtest::waitUntil;

inline bool isCommand(const hidsim::Written& w, uint8_t command)
{
    return w.data[0] == 0x01 && w.data[1] == command;
}

inline std::vector<hidsim::Report> writtenWith(int id, uint8_t command)
{
    std::vector<hidsim::Report> found;
    for (const hidsim::Written& w : hidsim::written(id)) {
        if (isCommand(w, command))
            found.push_back(w.data);
    }
    return found;
}

// Waits until the keyboard has been sent `count` effect reports (0x07, 0x08).
inline bool waitForEffects(int id, int count)
{
    return hidsim::waitWritten(
        id,
        [count](const std::vector<hidsim::Written>& writes) {
            int effects = 0;
            for (const hidsim::Written& w : writes)
                effects += isCommand(w, 0x07) || isCommand(w, 0x08);
            return effects >= count;
        },
        5000);
}

inline QString text(const char (&field)[16])
{
    return QString::fromUtf8(recordText(field));
}

class DevicePageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<QList<hidStructInfo>>("QList<hidStructInfo>");
        hidsim::reset();
        DDataManager* data = DDataManager::instance();
        QDir(data->userConfigDir()).removeRecursively();
        QDir().mkpath(data->userConfigDir());
        data->setHidNameList({QString::fromLatin1(kModel), QString::fromLatin1(kOtherModel)});
        data->setKeyNumMap({{QString::fromLatin1(kModel), 108}, {QString::fromLatin1(kOtherModel), 87}});
        data->setLikeNameMap({{QString::fromLatin1(kModel), QStringLiteral("ZQ108")},
                              {QString::fromLatin1(kOtherModel), QStringLiteral("ZQ87")}});
    }

    void TearDown() override
    {
        probe.reset();
        page.reset();
        hidsim::reset();
    }

    int addKeyboard(const QString& serial, const char* model = kModel)
    {
        hidsim::KeyboardConfig config;
        config.serialNumber = serial.toStdString();
        config.firmwareText = std::string("x,y,") + model + ",z";
        const int id = hidsim::addKeyboard(config);
        models[id] = QString::fromLatin1(model);
        return id;
    }

    // What an enumeration hands the page: one entry per plugged keyboard.
    QList<hidStructInfo> found(const QList<int>& ids)
    {
        QList<hidStructInfo> list;
        for (int id : ids) {
            hidStructInfo info;
            info.vendorId = keyboardIdentity::vendorId;
            info.productId = keyboardIdentity::productId;
            copyHidField(info.path, hidsim::path(id).c_str());
            copyHidField(info.manufacturer, "Quorix Simulated");
            copyHidField(info.product, "Gaming Keyboard");
            copyHidField(info.hidName, models.value(id).toLatin1().constData());
            list.append(info);
        }
        return list;
    }

    void start(const QList<int>& ids)
    {
        open(ids);
        // The first keyboard's load goes on in the event loop (its serial
        // wait); the tests look at the page once it is over.
        EXPECT_TRUE(waitForLoad());
    }

    // What the main window's constructor does: the page is built and handed
    // the keyboards found; their load is still to come.
    void open(const QList<int>& ids)
    {
        page = std::make_unique<DDevicePage>();
        DDevicePage::Dialogs dialogs = DDevicePage::defaultDialogs();
        dialogs.showInformation = [this](QWidget*, const QString& text) { informations.append(text); };
        page->setDialogs(dialogs);
        probe = std::make_unique<DDevicePageProbe>(*page);
        listUpdates = std::make_unique<QSignalSpy>(page.get(), &DDevicePage::sigHidDeviceListUpdate);
        page->setMacroFileAndXmlInterface(QFile::encodeName(configDir() + QStringLiteral("/quorixMacro.xml")), &xml);
        page->buildDeviceList(found(ids));
    }

    // Until the load in progress, with its waits, is over.
    bool waitForLoad() const
    {
        return waitUntil([this] { return !probedPage().keyboardLoader().isLoading(); });
    }

    // The one keyboard report (0x07) and the one side report (0x08) that a load
    // or a profile switch sends.
    std::pair<hidsim::Report, hidsim::Report> sentLights(int id)
    {
        EXPECT_TRUE(waitForEffects(id, 2));
        const auto keyboard = writtenWith(id, 0x07);
        const auto side = writtenWith(id, 0x08);
        EXPECT_EQ(keyboard.size(), 1u);
        EXPECT_EQ(side.size(), 1u);
        return {keyboard.empty() ? hidsim::Report{} : keyboard.front(), side.empty() ? hidsim::Report{} : side.front()};
    }

    // Forgets what the keyboard was sent so far, once the two light reports of
    // the load have gone out (they are written by the transport's thread).
    void forgetWrites(int id)
    {
        EXPECT_TRUE(waitForEffects(id, 2));
        hidsim::clearWritten(id);
    }

    // The program ends and starts again with the same keyboards plugged in.
    void restart(const QList<int>& ids)
    {
        probe.reset();
        listUpdates.reset();
        page.reset();
        start(ids);
    }

    // What the main window does after the enumeration of a plug or unplug.
    void hotPlug(bool arrival, const QList<int>& ids)
    {
        page->buildDeviceList(found(ids));
        page->onDeviceArrivalOrRemoval(arrival, QString());
    }

    QString configDir() const { return DDataManager::instance()->userConfigDir(); }
    QString folderOf(const QString& serial, const char* model = kModel) const
    {
        return configDir() + QLatin1Char('/') + QLatin1String(model) + QLatin1Char('/') + serial;
    }
    QByteArray profileFile(const QString& serial) const
    {
        return QFile::encodeName(folderOf(serial) + QStringLiteral("/quorixProFile.xml"));
    }
    std::unique_ptr<QSettings> profileConfig(const QString& serial) const
    {
        return std::make_unique<QSettings>(folderOf(serial) + QStringLiteral("/ProfileConfig.ini"),
                                           QSettings::IniFormat);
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
    const OpenKeyboardRegistry& keyboards() const { return probedPage().openKeyboards(); }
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
    QString deviceConfigDir() const { return probedPage().profileSession().folder(); }

    // Counts the reports a transport delivers to the page.
    std::shared_ptr<std::atomic<int>> countDeliveries(MainHidInterFace* hid)
    {
        auto count = std::make_shared<std::atomic<int>>(0);
        QObject::connect(
            hid, &MainHidInterFace::sigHidDataArrived, hid, [count](const hidReport::Frame&, int, int) { ++*count; },
            Qt::DirectConnection);
        return count;
    }

    bool echoed(int id, const hidsim::Report& report) { return transporttest::waitForReport(id, report); }

    static hidsim::Report keyReport(uint8_t usage) { return transporttest::keyReport(usage); }

    xmlInterface xml;
    QMap<int, QString> models;
    std::unique_ptr<DDevicePage> page;
    std::unique_ptr<DDevicePageProbe> probe;
    std::unique_ptr<QSignalSpy> listUpdates;
    // The messages the page gave the user, in order.
    QStringList informations;
};

} // namespace devicePageTest
