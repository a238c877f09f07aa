// The main window, offscreen, against simulated keyboards: construction and
// first-run settings, the title bar (moving and resizing), pages, the
// settings dialog, tray settings and the hot-plug hand-over.

#include "DDataManager.h"
#include "DDevicePage.h"
#include "DHomePage.h"
#include "DLinkagePage.h"
#include "DMacroPage.h"
#include "DMainWidget.h"
#include "programWindow.h"
#include "DSettingsDia.h"
#include "keyboardEnumerator.h"
#include "appPlatformAutostart.h"
#include "deviceChangeManual.h"
#include "fakeInputHookBackend.h"
#include "frameTestSupport.h"
#include "hidsim.h"
#include "powerStateSource.h"
#include "xmlInterface.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// Drives the main window offscreen against simulated keyboards and checks its construction,
// first-run settings, start-up and hot-plug enumeration, sleep and resume lines, page switching,
// title-bar moving and resizing, tray behaviour and the settings dialog. Each test builds its own
// window through makeWindow, which keeps that window's manual device-change source so the test can
// inject arrival and removal notices into it. Before every test, init resets the simulated bus and
// rewrites the user's tray and autostart settings, so each window starts from them unless the test
// writes its own first. Minimum size, hover regions and resize rectangles are checked both as
// DMainWidget's static rules and through mouse events sent to a shown window. The metatype
// declaration lets the device lists that signals carry be read back out of a QSignalSpy's
// QVariants.
Q_DECLARE_METATYPE(QList<hidStructInfo>)

namespace {

// Puts one keyboard on the simulated bus whose firmware text carries the model as its third
// comma-separated field; for example, "Board25" gives "x,y,Board25,z". The returned number is what
// the hot-plug test passes to hidsim::plug and hidsim::unplug to take that one keyboard off the
// bus or put it back.
int addKeyboard(const char* model, const char* path)
{
    hidsim::KeyboardConfig c;
    c.firmwareText = std::string("x,y,") + model + ",z";
    c.path = path;
    return hidsim::addKeyboard(c);
}

// Keeps the list's order, so comparing against a QStringList also checks the order in which the
// enumerator reported the keyboards.
QStringList namesOf(const QList<hidStructInfo>& list)
{
    QStringList names;
    for (const hidStructInfo& i : list)
        names << QString::fromLatin1(i.hidName);
    return names;
}

// Searches all descendants by object name and returns the first match of type T, or null if there
// is none.
template <typename T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QString::fromLatin1(name));
}

// Maps the global point into w's coordinates and delivers the event synchronously, so a geometry
// check on the next line already sees its effect. The button argument is the one that changed;
// buttons is what is held. A drag move therefore passes NoButton with LeftButton held.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The macro library of the user's settings folder, which the device side
// keeps there.
QByteArray macroLibraryPath()
{
    // The path is returned as bytes because xmlInterface takes its file paths as QByteArray.
    return (DDataManager::instance()->userConfigDir() + QStringLiteral("/quorixMacro.xml")).toLocal8Bit();
}

// Global corners of a window: its top-left and bottom-right pixels.
QPoint topLeftOf(QWidget* w) { return w->mapToGlobal(w->rect().topLeft()); }
// QRect::bottomRight is one pixel short of the size. A 1280 x 715 window at (100, 50) therefore
// has its last pixel at (1379, 764), which is the pair hoverRegions uses.
QPoint bottomRightOf(QWidget* w) { return w->mapToGlobal(w->rect().bottomRight()); }

} // namespace

// Offscreen there is no tray; while one of these lives, the window is made
// as on a desktop that has one.
struct TrayDesktop {
    // Replaces the window's tray query with one that answers yes. The destructor puts back Qt's
    // own query, so the override ends with the scope even when a failed check returns early from
    // the test.
    TrayDesktop() { DMainWidget::systemTrayAvailable = [] { return true; }; }
    ~TrayDesktop() { DMainWidget::systemTrayAvailable = &QSystemTrayIcon::isSystemTrayAvailable; }
};

class TestFrameMainWindow : public QObject
{
    Q_OBJECT

    ManualDeviceChangeSource* m_source = nullptr;

    // Each call makes a fresh source and hands it to the new window. m_source then points at the
    // source of the window made last, so injectArrival reaches that window.
    quorixtest::ProgramWindow makeWindow()
    {
        m_source = new ManualDeviceChangeSource;
        return quorixtest::ProgramWindow(m_source);
    }

private slots:
    void initTestCase()
    {
        // Registered so that queued connections and QSignalSpy can carry the device lists that the
        // enumerator and pages send.
        qRegisterMetaType<QList<hidStructInfo>>();
        // Hiding or closing a window in one test must not end the event loop that the later tests
        // run in.
        qApp->setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        hidsim::reset();
        // All three settings are true, so minimise and close go to a tray whenever one exists.
        // Tests that need other values write them after this.
        writeUserSettings({{"AutoStart/isAutoStart", true},
                           {"MinimizeToTray/isMinimizeToTray", true},
                           {"CloseToTray/isCloseToTray", true}});
    }

    // ---- construction ----

    void minimumSizeForScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("minimum");
        // The rows describe the rule. A screen larger than 1920 x 1080 in either dimension gets
        // 1550 x 850; anything up to it gets 1280 x 715. The 1921 and 1081 rows sit just past the
        // bound. 1920 x 1040, with a task bar taking height, still counts as the smaller case.
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1280, 715);
        QTest::newRow("wider") << QSize(1921, 1080) << QSize(1550, 850);
        QTest::newRow("taller") << QSize(1920, 1081) << QSize(1550, 850);
        QTest::newRow("1080p with a task bar") << QSize(1920, 1040) << QSize(1280, 715);
        QTest::newRow("small") << QSize(1366, 728) << QSize(1280, 715);
        QTest::newRow("4k") << QSize(3840, 2160) << QSize(1550, 850);
    }

    void minimumSizeForScreen()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, minimum);
        // The static rule alone, with no window built.
        QCOMPARE(DMainWidget::minimumSizeFor(available), minimum);
    }

    void constructionBuildsWindowPagesAndTables()
    {
        // Removed first so that construction itself has to create the macro library.
        QFile::remove(DDataManager::instance()->userConfigDir() + QStringLiteral("/quorixMacro.xml"));
        auto w = makeWindow();
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The window opens exactly at the minimum computed from the primary screen's available
        // area.
        QCOMPARE(w->minimumSize(), DMainWidget::minimumSizeFor(available));
        QCOMPARE(w->size(), w->minimumSize());
        // Frameless but with a system-menu hint: the window draws and handles its own title bar,
        // whose dragging and resizing are tested further down.
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(w->windowFlags() & Qt::WindowSystemMenuHint);

        // Company name from the built-in settings, in place of the form's texts.
        QCOMPARE(w->companyName(), QStringLiteral("QUORIX"));
        QCOMPARE(w->windowTitle(), w->companyName());
        QCOMPARE(child<QLabel>(w.get(), "label_AppName")->text(), w->companyName());
        QCOMPARE(child<QLabel>(w.get(), "label_AppName")->font().pointSize(), 16);
        QVERIFY(!w->windowIcon().isNull());

        w->show();
        // After show, the linkage button and the logo button stay hidden. Home is checked, and the
        // main stack shows the home page.
        QVERIFY(!child<QPushButton>(w.get(), "pushButton_Linkage")->isVisible());
        QVERIFY(!child<QPushButton>(w.get(), "appLogo")->isVisible());
        QVERIFY(child<QPushButton>(w.get(), "pushButton_Home")->isChecked());
        QCOMPARE(w->currentPageId(), int(DMainWidget::PageHome));
        auto* stack = child<QStackedWidget>(w.get(), "stackedWidget_Main");
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_Home"));

        // Each page inside its container, in that container's layout.
        const QList<QPair<QWidget*, const char*>> pages = {{w->homePage(), "page_Home"},
                                                            {w->devicePage(), "page_Device"},
                                                            {w->macroPage(), "page_Macro"},
                                                            {w->linkagePage(), "page_Linkage"}};
        // Each page's parent is the container named in the form, and that container's layout holds
        // it, since indexOf returns -1 for a widget outside the layout.
        for (const auto& p : pages) {
            QVERIFY(p.first);
            QCOMPARE(p.first->parentWidget()->objectName(), QString::fromLatin1(p.second));
            QVERIFY(p.first->parentWidget()->layout()->indexOf(p.first) >= 0);
        }

        // The supported models, from the built-in device list.
        QCOMPARE(DDataManager::instance()->hidNameList(), (QStringList{"Board25", "Board26", "gameMouse"}));
        // Display names and key counts come from tables loaded with the built-in device list; the
        // test checks one entry of each.
        QCOMPARE(DDataManager::instance()->likeNameMap().value("Board25"), QStringLiteral("ZQ87"));
        QCOMPARE(DDataManager::instance()->keyNumMap().value("Board26"), 108);
        QVERIFY(DDataManager::instance()->useLocalFont());

        // The macro library exists as an empty document.
        QFile library(QString::fromLocal8Bit(macroLibraryPath()));
        // The freshly created library is a document containing a Parameters node rather than an
        // empty file.
        QVERIFY(library.open(QIODevice::ReadOnly));
        QVERIFY(library.readAll().contains("Parameters"));

        // The tray menu exists even without a tray.
        QVERIFY(!w->trayIcon());  // no tray offscreen
        // Separators appear as "-", so the comparison also fixes the menu's order: three window
        // actions, a separator, then quit.
        QStringList entries;
        for (QAction* a : w->trayMenu()->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(entries, (QStringList{"Minimize(&N)", "Maximize(&X)", "Revert(&R)", "-", "Quit(&Q)"}));
        QVERIFY(!w->trayMenu()->actions().last()->icon().isNull());

        // Construction writes an opening and a closing marker line to the day's log.
        const QString log = dailyLogText();
        QVERIFY(log.contains(QStringLiteral("********************--------------------Into DMainWidget INIT:")));
        QVERIFY(log.contains(QStringLiteral("********************--------------------END DMainWidget INIT:")));
    }

    void existingMacroLibraryIsLeftAlone()
    {
        const QString path = DDataManager::instance()->userConfigDir() + QStringLiteral("/quorixMacro.xml");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Not valid XML. Construction must neither repair nor replace an existing library, and
            // the byte-for-byte comparison below proves nothing was written to it.
            f.write("<not><a library/>");
        }
        auto w = makeWindow();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("<not><a library/>"));
    }

    // ---- first-run settings ----

    void firstRunDefaults_data()
    {
        QTest::addColumn<QVariantMap>("before");
        QTest::addColumn<QVariantMap>("after");
        QTest::addColumn<bool>("autostartEntry");
        // Each row gives the keys before the call, the keys expected after it, and whether an
        // autostart entry is expected. Missing keys are filled in as true and present ones are
        // kept. In these rows an entry is expected exactly where AutoStart was missing and so
        // became true.
        QTest::newRow("no file") << QVariantMap{}
            << QVariantMap{{"AutoStart/isAutoStart", true}, {"MinimizeToTray/isMinimizeToTray", true},
                           {"CloseToTray/isCloseToTray", true}}
            << true;
        QTest::newRow("autostart false, tray keys absent")
            << QVariantMap{{"AutoStart/isAutoStart", false}}
            << QVariantMap{{"AutoStart/isAutoStart", false}, {"MinimizeToTray/isMinimizeToTray", true},
                           {"CloseToTray/isCloseToTray", true}}
            << false;
        QTest::newRow("only autostart absent")
            << QVariantMap{{"MinimizeToTray/isMinimizeToTray", false}, {"CloseToTray/isCloseToTray", false}}
            << QVariantMap{{"AutoStart/isAutoStart", true}, {"MinimizeToTray/isMinimizeToTray", false},
                           {"CloseToTray/isCloseToTray", false}}
            << true;
        // A full file with an extra language key: the key count check below proves that nothing is
        // added or dropped.
        QTest::newRow("all present: nothing written")
            << QVariantMap{{"AutoStart/isAutoStart", false}, {"MinimizeToTray/isMinimizeToTray", false},
                           {"CloseToTray/isCloseToTray", false}, {"Language/selectLanguageIndex", 5}}
            << QVariantMap{{"AutoStart/isAutoStart", false}, {"MinimizeToTray/isMinimizeToTray", false},
                           {"CloseToTray/isCloseToTray", false}, {"Language/selectLanguageIndex", 5}}
            << false;
    }

    void firstRunDefaults()
    {
        QFETCH(QVariantMap, before);
        QFETCH(QVariantMap, after);
        QFETCH(bool, autostartEntry);
        QTemporaryDir tmp;
        // A temporary file, so the user's real settings are untouched.
        const QString path = tmp.path() + QStringLiteral("/QuorixConfig.ini");
        {
            QSettings s(path, QSettings::IniFormat);
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                s.setValue(it.key(), it.value());
        }
        // Removed first so that the entry existing afterwards is due to this call alone.
        QVERIFY(appPlatform::removeAutostartEntry(QCoreApplication::applicationName()));

        QSettings kept(path, QSettings::IniFormat);
        // Takes an open QSettings along with its path; the returned bool says whether the
        // autostart entry was written.
        QCOMPARE(DMainWidget::writeFirstRunDefaults(kept, path), autostartEntry);

        // Read back through a second QSettings on the same path.
        QSettings s(path, QSettings::IniFormat);
        QCOMPARE(s.allKeys().size(), after.size());
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            QCOMPARE(s.value(it.key()), it.value());
        QCOMPARE(QFile::exists(autostartEntryPath()), autostartEntry);
        if (autostartEntry) {
            QFile entry(autostartEntryPath());
            QVERIFY(entry.open(QIODevice::ReadOnly));
            const QByteArray text = entry.readAll();
            // The entry's Exec line quotes the program's path and passes "--AutoUp".
            QVERIFY(text.contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" \"--AutoUp\""));
        }
    }

    void firstStartWritesDefaultsOnce()
    {
        // With no settings file, constructing the window is the first run.
        QFile::remove(userSettingsPath());
        QVERIFY(appPlatform::removeAutostartEntry(QCoreApplication::applicationName()));
        // The window is a temporary that is destroyed at the end of the statement, so construction
        // alone must have written the settings and the entry.
        makeWindow();
        QCOMPARE(userSetting("AutoStart/isAutoStart").toBool(), true);
        QCOMPARE(userSetting("MinimizeToTray/isMinimizeToTray").toBool(), true);
        QCOMPARE(userSetting("CloseToTray/isCloseToTray").toBool(), true);
        QVERIFY(QFile::exists(autostartEntryPath()));

        // A user's "false" survives the next start, and the entry is not rewritten.
        writeUserSettings({{"AutoStart/isAutoStart", false},
                           {"MinimizeToTray/isMinimizeToTray", false},
                           {"CloseToTray/isCloseToTray", false}});
        // Removing the entry again shows that the second start does not recreate it when the user
        // has turned autostart off.
        QVERIFY(appPlatform::removeAutostartEntry(QCoreApplication::applicationName()));
        makeWindow();
        QCOMPARE(userSetting("AutoStart/isAutoStart").toBool(), false);
        QCOMPARE(userSetting("CloseToTray/isCloseToTray").toBool(), false);
        QVERIFY(!QFile::exists(autostartEntryPath()));
    }

    // ---- enumeration at start-up and on plug and unplug ----

    void startUpEnumerationHandsKeyboardsToTheDevicePage()
    {
        addKeyboard("Board26", "sim-a");
        // An unknown model is on the bus too; the enumerator leaves it out and keeps the other two
        // in bus order.
        addKeyboard("Unknown", "sim-b");
        addKeyboard("Board25", "sim-c");
        // Records debug lines from here on, so only the start-up enumeration inside makeWindow is
        // counted.
        DebugCapture debug;
        auto w = makeWindow();
        // The line reports a list of two and appears once: one hand-over at start-up.
        QCOMPARE(debug.count(QStringLiteral("mainThread hidStructInfoList.size():2")), 1);
        QCOMPARE(namesOf(w.deviceSide().enumerator().hidStructInfoList()), (QStringList{"Board26", "Board25"}));
        QCOMPARE(namesOf(w->devicePage()->hidStructInfoList()), (QStringList{"Board26", "Board25"}));
    }

    void hotPlugWaitsThenEnumeratesThenHandsOver_data()
    {
        QTest::addColumn<bool>("arrival");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QString>("pageLine");
        // The name carries a device path and a USB modalias with vendor and product ids. The
        // lower-case row shows that the ids match regardless of case. waitMs is the least delay
        // expected between the notice and the hand-over: 500 ms on arrival and 300 ms on removal.
        QTest::newRow("arrival") << true << "/sys/devices/usb1/1-2 usb:v0416pB23C" << 500 << "Keyboard [ Insert ]";
        QTest::newRow("arrival, lower-case ids") << true << "/sys/devices/usb1/1-2 usb:v0416pb23c" << 500
                                                 << "Keyboard [ Insert ]";
        QTest::newRow("removal") << false << "/sys/devices/usb1/1-2 usb:v0416pB23C" << 300 << "Keyboard [ OutPut ]";
    }

    void hotPlugWaitsThenEnumeratesThenHandsOver()
    {
        QFETCH(bool, arrival);
        QFETCH(QString, name);
        QFETCH(int, waitMs);
        QFETCH(QString, pageLine);
        addKeyboard("Board26", "sim-first");
        const int second = addKeyboard("Board25", "sim-second");
        // For an arrival, the window starts with one keyboard; for a removal, it starts with both.
        if (arrival)
            hidsim::unplug(second);
        auto w = makeWindow();
        QCOMPARE(w->devicePage()->hidStructInfoList().size(), arrival ? 1 : 2);
        // The bus changes before the notice, so the enumeration the notice starts sees the new
        // state.
        if (arrival)
            hidsim::plug(second);
        else
            hidsim::unplug(second);

        // Spies are made after construction so the start-up enumeration is not counted.
        QSignalSpy enumerations(&w.deviceSide().enumerator(), &KeyboardEnumerator::enumerated);
        QSignalSpy toDevicePage(w->devicePage(), &DDevicePage::sigHidDeviceListUpdate);
        QSignalSpy toHomePage(w->homePage(), &DHomePage::sigHidDeviceListUpdateHome);
        DebugCapture debug;
        QElapsedTimer clock;
        clock.start();
        if (arrival)
            m_source->injectArrival(name);
        else
            m_source->injectRemoval(name);
        // The wait is a timer and the enumeration runs on its own thread:
        // the notice returns at once, the hand-over comes later.
        QCOMPARE(enumerations.count(), 0);
        // The home page's signal is the last step of the hand-over; it is polled for up to ten
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(toHomePage.count(), 1, 10000);
        const qint64 elapsed = clock.elapsed();

        // The message shows the milliseconds measured.
        QVERIFY2(elapsed >= waitMs, qPrintable(QString::number(elapsed)));
        QCOMPARE(enumerations.count(), 1);
        QCOMPARE(toDevicePage.count(), 1);
        QCOMPARE(toHomePage.count(), 1);
        const QStringList expected = arrival ? QStringList{"Board26", "Board25"} : QStringList{"Board26"};
        QCOMPARE(namesOf(toDevicePage.at(0).at(0).value<QList<hidStructInfo>>()), expected);
        QCOMPARE(namesOf(w->devicePage()->hidStructInfoList()), expected);
        // The three lines must appear in this order: status, enumeration size, then the device
        // page's line. Any -1 in the positions fails the test and prints every captured line.
        const QList<int> order = debug.orderOf({"-----USB Status:",
                                                QString("mainThread hidStructInfoList.size():%1").arg(expected.size()),
                                                pageLine});
        QVERIFY2(!order.contains(-1), qPrintable(debug.lines().join('\n')));
    }

    void otherDevicesAreIgnored_data()
    {
        QTest::addColumn<QString>("name");
        // Only one of the two ids matches, a path that is not USB, and an empty name: none of
        // these may start anything.
        QTest::newRow("vendor id only") << "/sys/devices/usb1/1-3 usb:v0416p1234";
        QTest::newRow("product id only") << "/sys/devices/usb1/1-3 usb:v1234pB23C";
        QTest::newRow("a disk") << "/sys/devices/pci0000:00/ata1/host0/block/sda";
        QTest::newRow("empty") << "";
    }

    void otherDevicesAreIgnored()
    {
        QFETCH(QString, name);
        auto w = makeWindow();
        QSignalSpy enumerations(&w.deviceSide().enumerator(), &KeyboardEnumerator::enumerated);
        DebugCapture debug;
        // Both kinds of notice are injected, so neither the arrival path nor the removal path
        // reacts.
        m_source->injectArrival(name);
        m_source->injectRemoval(name);
        QCOMPARE(enumerations.count(), 0);
        // The status line comes before the wait, so no wait ran either.
        QCOMPARE(debug.count(QStringLiteral("-----USB Status:")), 0);
        QCOMPARE(debug.count(QStringLiteral("Keyboard [")), 0);
    }

    void failedNotificationSourceIsReportedAndTheWindowRunsOn()
    {
        DebugCapture debug;
        auto* source = new ManualDeviceChangeSource;
        // The source's start fails with this message. The message must reach the debug output, and
        // the window must still build its pages.
        source->setStartResult(false, QStringLiteral("udev is not running"));
        quorixtest::ProgramWindow program(source);
        DMainWidget& w = *program;
        QVERIFY(debug.count(QStringLiteral("udev is not running")) >= 1);
        QVERIFY(w.devicePage());
    }

    // ---- sleep and resume ----

    void sleepAndResumeWriteOnlyTheirLines()
    {
        DebugCapture debug;
        // A bus that is not there: the window says so once and runs on.
        auto* power = new PowerStateSource(nullptr, QStringLiteral("unix:path=/nonexistent/quorix-test/bus"));
        quorixtest::ProgramWindow program(new ManualDeviceChangeSource, power);
        DMainWidget& w = *program;
        QCOMPARE(debug.count(QStringLiteral("sleep and resume not followed: ")), 1);
        QVERIFY(w.devicePage());

        const QString sleepLine = QStringLiteral("------------------------ Computer is sleep -------------------------");
        const QString resumeLine =
            QStringLiteral("------------------------ Computer is regain consciousness -------------------------");
        // Cleared before each emit so lines() holds only what that one signal printed.
        debug.clear();
        // The test emits the source's signals itself in place of a real bus message.
        emit power->aboutToSleep();
        QCOMPARE(debug.lines(), QStringList{sleepLine});
        debug.clear();
        emit power->resumed();
        QCOMPARE(debug.lines(), QStringList{resumeLine});
    }

    // ---- pages ----

    void pageButtonsSwitchPagesAndStopRecording()
    {
        const TrayDesktop tray;   // the close button must hide, not quit
        // A recording needs a macro to go into and the hooks of a (fake) desktop.
        WindowsHookInterface::setBackend(std::make_unique<FakeInputHookBackend>());
        const auto restoreHooks = qScopeGuard([] { WindowsHookInterface::setBackend(nullptr); });
        auto w = makeWindow();
        w->show();
        auto* stack = child<QStackedWidget>(w.get(), "stackedWidget_Main");
        xmlInterface store;
        // A library with one macro, reloaded into the page so that a recording has a macro to go
        // into.
        QVERIFY(store.CreateXmlFile(macroLibraryPath()));
        QVERIFY(store.InsertMacroNode(macroLibraryPath(), "1", "Macro1"));
        w->macroPage()->reloadMacroList();

        // The page already shown: nothing happens, a recording runs on.
        w->macroPage()->toggleRecording();
        QVERIFY(w->macroPage()->isRecording());
        QTest::mouseClick(child<QPushButton>(w.get(), "pushButton_Home"), Qt::LeftButton);
        QVERIFY(w->macroPage()->isRecording());
        QCOMPARE(w->currentPageId(), int(DMainWidget::PageHome));

        // Switching to another page stops the recording the macro page was running.
        QTest::mouseClick(child<QPushButton>(w.get(), "pushButton_Device"), Qt::LeftButton);
        QCOMPARE(w->currentPageId(), int(DMainWidget::PageDevice));
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_Device"));
        QVERIFY(!w->macroPage()->isRecording());

        QTest::mouseClick(child<QPushButton>(w.get(), "pushButton_Macro"), Qt::LeftButton);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_Macro"));
        QVERIFY(child<QPushButton>(w.get(), "pushButton_Macro")->isChecked());
        QVERIFY(!child<QPushButton>(w.get(), "pushButton_Device")->isChecked());

        // Leaving the macro page by any button ends a recording first.
        w->macroPage()->toggleRecording();
        // With a tray present and minimise-to-tray on from init, Min hides the window, so it is
        // shown again before the next recording.
        w->on_pushButton_Min_clicked();
        QVERIFY(!w->macroPage()->isRecording());
        w->show();
        w->macroPage()->toggleRecording();
        w->on_pushButton_Close_clicked();
        QVERIFY(!w->macroPage()->isRecording());

        // Switching by page id, with no button involved.
        w->onCurIndexChanged(DMainWidget::PageLinkage);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_Linkage"));
    }

    void deviceCardSwitchesToDevicePageBeforeTheDevicePageHearsOfIt()
    {
        auto w = makeWindow();
        int pageWhenDevicePageHeard = -1;
        QString pathHeard;
        // The lambda records the current page at the moment the device page hears the click. A
        // Device id there shows that the window switched pages before relaying the path.
        connect(w->devicePage(), &DDevicePage::sigHomePageDeviceItemClicked, w.get(), [&](QString path) {
            pageWhenDevicePageHeard = w->currentPageId();
            pathHeard = path;
        });
        // The signal is emitted directly, so the lambda has run when the checks below start.
        emit w->homePage()->sigHomePage(QStringLiteral("sim-card"));
        QCOMPARE(pageWhenDevicePageHeard, int(DMainWidget::PageDevice));
        QCOMPARE(pathHeard, QStringLiteral("sim-card"));
        QVERIFY(child<QPushButton>(w.get(), "pushButton_Device")->isChecked());
        QCOMPARE(child<QStackedWidget>(w.get(), "stackedWidget_Main")->currentWidget()->objectName(),
                 QStringLiteral("page_Device"));
    }

    // The macro page edits the device side's own library, which brings the
    // keys that play a changed macro up to date itself: the window relays
    // nothing between the pages.
    void macroPageEditsTheDeviceSidesLibrary()
    {
        auto w = makeWindow();
        const int before = w.deviceSide().macroLibrary().macros().size();
        QTest::mouseClick(child<QPushButton>(w->macroPage(), "pushButton_Add"), Qt::LeftButton);
        // The count grows by one as soon as Add is clicked, with no relay through the window.
        QCOMPARE(w.deviceSide().macroLibrary().macros().size(), before + 1);
    }

    // ---- moving and resizing ----

    void hoverRegions_data()
    {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<int>("region");
        // Window pixels from (100, 50) to (1379, 764).
        QTest::newRow("top-left corner") << QPoint(100, 50) << int(DMainWidget::TopLeft);
        QTest::newRow("top-left, inner bound") << QPoint(102, 52) << int(DMainWidget::TopLeft);
        QTest::newRow("bottom-right") << QPoint(1379, 764) << int(DMainWidget::BottomRight);
        QTest::newRow("bottom-right, inner bound") << QPoint(1377, 762) << int(DMainWidget::BottomRight);
        QTest::newRow("bottom-left") << QPoint(101, 763) << int(DMainWidget::BottomLeft);
        QTest::newRow("top-right") << QPoint(1378, 51) << int(DMainWidget::TopRight);
        QTest::newRow("left edge") << QPoint(102, 400) << int(DMainWidget::Left);
        QTest::newRow("right edge") << QPoint(1377, 400) << int(DMainWidget::Right);
        QTest::newRow("top edge") << QPoint(700, 52) << int(DMainWidget::Top);
        QTest::newRow("bottom edge") << QPoint(700, 762) << int(DMainWidget::Bottom);
        QTest::newRow("just inside the margin") << QPoint(103, 53) << int(DMainWidget::NoRegion);
        QTest::newRow("middle") << QPoint(700, 400) << int(DMainWidget::NoRegion);
        QTest::newRow("outside") << QPoint(99, 400) << int(DMainWidget::NoRegion);
    }

    void hoverRegions()
    {
        QFETCH(QPoint, cursor);
        QFETCH(int, region);
        // The rule takes the window's two global corner pixels and the cursor, and no window.
        QCOMPARE(DMainWidget::regionAt(QPoint(100, 50), QPoint(1379, 764), cursor), region);
    }

    void resizeRules_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QRect>("result");
        // Window pixels (100, 50) to (1399, 799) (1300 x 750), minimum 1280 x 715.
        QTest::newRow("left grows") << int(DMainWidget::Left) << QPoint(40, 400) << QRect(QPoint(40, 50), QPoint(1399, 799));
        QTest::newRow("left stops at the minimum") << int(DMainWidget::Left) << QPoint(130, 400)
                                                   << QRect(QPoint(100, 50), QPoint(1399, 799));
        QTest::newRow("left shrinks above it") << int(DMainWidget::Left) << QPoint(110, 400)
                                               << QRect(QPoint(110, 50), QPoint(1399, 799));
        QTest::newRow("top stops at the minimum") << int(DMainWidget::Top) << QPoint(700, 90)
                                                  << QRect(QPoint(100, 50), QPoint(1399, 799));
        QTest::newRow("top grows") << int(DMainWidget::Top) << QPoint(700, 10) << QRect(QPoint(100, 10), QPoint(1399, 799));
        QTest::newRow("right follows") << int(DMainWidget::Right) << QPoint(1500, 400) << QRect(100, 50, 1400, 750);
        QTest::newRow("right below the minimum") << int(DMainWidget::Right) << QPoint(1200, 400) << QRect(100, 50, 1100, 750);
        QTest::newRow("bottom follows") << int(DMainWidget::Bottom) << QPoint(700, 900) << QRect(100, 50, 1300, 850);
        QTest::newRow("top-left") << int(DMainWidget::TopLeft) << QPoint(90, 40) << QRect(QPoint(90, 40), QPoint(1399, 799));
        QTest::newRow("bottom-left") << int(DMainWidget::BottomLeft) << QPoint(90, 850)
                                     << QRect(QPoint(90, 50), QPoint(1399, 849));
        QTest::newRow("bottom-right") << int(DMainWidget::BottomRight) << QPoint(1450, 850) << QRect(100, 50, 1350, 800);
        QTest::newRow("top-right") << int(DMainWidget::TopRight) << QPoint(1450, 20) << QRect(QPoint(100, 20), QPoint(1449, 799));
    }

    void resizeRules()
    {
        QFETCH(int, region);
        QFETCH(QPoint, cursor);
        QFETCH(QRect, result);
        // The minimum is passed in rather than read from a window.
        QCOMPARE(DMainWidget::resizedRect(region, QPoint(100, 50), QPoint(1399, 799), cursor, QSize(1280, 715)), result);
    }

    void pressInMarginResizesEvenOnTheTitleBar()
    {
        auto w = makeWindow();
        w->move(100, 50);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QPoint tl = topLeftOf(w.get());
        const QRect before = w->geometry();

        // Hover on the left edge, at the height of the title bar.
        const QPoint edge(tl.x() + 1, tl.y() + 20);
        sendMouse(w.get(), QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton);
        QCOMPARE(w->resizeRegion(), int(DMainWidget::Left));
        QCOMPARE(w->cursor().shape(), Qt::SizeHorCursor);

        sendMouse(w.get(), QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
        // The grab point is one pixel inside the edge. After moving the cursor 60 to the left, the
        // new left edge sits at that cursor position, 59 pixels left of the old one.
        sendMouse(w.get(), QEvent::MouseMove, edge - QPoint(60, 0), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(w->geometry().left(), before.left() - 59);
        QCOMPARE(w->geometry().right(), before.right());
        QCOMPARE(w->geometry().top(), before.top());
        sendMouse(w.get(), QEvent::MouseButtonRelease, edge - QPoint(60, 0), Qt::LeftButton, Qt::NoButton);
        // After release the region is cleared and the cursor goes back to an arrow.
        QCOMPARE(w->resizeRegion(), int(DMainWidget::NoRegion));
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);

        // Shrinking from the right stops at the minimum width.
        const QPoint right(bottomRightOf(w.get()).x() - 1, tl.y() + 300);
        sendMouse(w.get(), QEvent::MouseMove, right, Qt::NoButton, Qt::NoButton);
        QCOMPARE(w->resizeRegion(), int(DMainWidget::Right));
        sendMouse(w.get(), QEvent::MouseButtonPress, right, Qt::LeftButton, Qt::LeftButton);
        sendMouse(w.get(), QEvent::MouseMove, right - QPoint(400, 0), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(w->width(), w->minimumWidth());
        sendMouse(w.get(), QEvent::MouseButtonRelease, right - QPoint(400, 0), Qt::LeftButton, Qt::NoButton);
    }

    void titleBarDragsAndPageAreaDoesNot()
    {
        auto w = makeWindow();
        w->move(100, 50);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QPoint tl = topLeftOf(w.get());

        // 25 pixels down from the top, well inside the margin-free part of the title bar.
        const QPoint onTitle = tl + QPoint(600, 25);
        sendMouse(w.get(), QEvent::MouseMove, onTitle, Qt::NoButton, Qt::NoButton);
        QCOMPARE(w->resizeRegion(), int(DMainWidget::NoRegion));
        sendMouse(w.get(), QEvent::MouseButtonPress, onTitle, Qt::LeftButton, Qt::LeftButton);
        const QPoint start = w->pos();
        sendMouse(w.get(), QEvent::MouseMove, onTitle + QPoint(30, 40), Qt::NoButton, Qt::LeftButton);
        // Dragging moves the window by exactly the cursor's offset.
        QCOMPARE(w->pos(), start + QPoint(30, 40));
        sendMouse(w.get(), QEvent::MouseButtonRelease, onTitle + QPoint(30, 40), Qt::LeftButton, Qt::NoButton);

        // A press on the page area does not start a drag.
        const QPoint onPage = topLeftOf(w.get()) + QPoint(600, 400);
        sendMouse(w.get(), QEvent::MouseMove, onPage, Qt::NoButton, Qt::NoButton);
        sendMouse(w.get(), QEvent::MouseButtonPress, onPage, Qt::LeftButton, Qt::LeftButton);
        const QPoint before = w->pos();
        sendMouse(w.get(), QEvent::MouseMove, onPage + QPoint(30, 40), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(w->pos(), before);
        sendMouse(w.get(), QEvent::MouseButtonRelease, onPage + QPoint(30, 40), Qt::LeftButton, Qt::NoButton);

        // Maximised: neither dragging nor resizing.
        w->showMaximized();
        QTRY_VERIFY(w->isMaximized());
        const QRect maxed = w->geometry();
        const QPoint title2 = topLeftOf(w.get()) + QPoint(600, 25);
        sendMouse(w.get(), QEvent::MouseButtonPress, title2, Qt::LeftButton, Qt::LeftButton);
        sendMouse(w.get(), QEvent::MouseMove, title2 + QPoint(30, 40), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(w->geometry(), maxed);
        sendMouse(w.get(), QEvent::MouseButtonRelease, title2 + QPoint(30, 40), Qt::LeftButton, Qt::NoButton);
    }

    // ---- title-bar buttons and tray settings ----

    void traySettingsDecideMinimise_data()
    {
        QTest::addColumn<bool>("toTray");
        QTest::newRow("to tray") << true;
        QTest::newRow("minimised") << false;
    }

    void traySettingsDecideMinimise()
    {
        QFETCH(bool, toTray);
        writeUserSettings({{"AutoStart/isAutoStart", false},
                           {"MinimizeToTray/isMinimizeToTray", toTray},
                           {"CloseToTray/isCloseToTray", true}});
        // Made after the settings are written and before the window, which reads both at
        // construction.
        const TrayDesktop tray;
        auto w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::mouseClick(child<QPushButton>(w.get(), "pushButton_Min"), Qt::LeftButton);
        if (toTray) {
            // Hidden to the tray rather than minimised.
            QVERIFY(!w->isVisible());
            QVERIFY(!w->isMinimized());
        } else {
            // Polled, because a change of window state can arrive after the click returns.
            QTRY_VERIFY(w->isMinimized());
        }
    }

    // Autostarted before the panel's tray exists: the icon comes once the
    // tray does, and minimising then hides to it.
    void trayAppearingLaterGetsTheIcon()
    {
        // Statics because the tray query lambda captures nothing. They are reset here, since they
        // keep their values across runs.
        static bool trayThere = false;
        static int looks = 0;
        trayThere = false;
        looks = 0;
        DMainWidget::systemTrayAvailable = [] {
            ++looks;
            return trayThere;
        };
        // Shortened to 50 ms so that three retries come quickly; the old value is put back at the
        // end.
        const int retry = DMainWidget::trayRetryMs;
        DMainWidget::trayRetryMs = 50;
        auto w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(!w->trayIcon());
        // Looked again, more than once, while there is no tray: still no icon.
        const int looksAtShow = looks;
        const auto looksSinceShow = [&] { return QStringLiteral("%1 looks since the show").arg(looks - looksAtShow); };
        // At least three more queries after show, waiting up to 20 seconds; the message reports
        // how many came.
        QTRY_VERIFY2_WITH_TIMEOUT(looks >= looksAtShow + 3, qPrintable(looksSinceShow()), 20000);
        QVERIFY(!w->trayIcon());
        // The next retry finds the tray, creates the icon and gives it the window's tray menu.
        trayThere = true;
        QTRY_VERIFY(w->trayIcon() != nullptr);
        QCOMPARE(w->trayIcon()->contextMenu(), w->trayMenu());
        // With a tray now present and minimise-to-tray on from init, Min hides the window.
        QTest::mouseClick(child<QPushButton>(w.get(), "pushButton_Min"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        DMainWidget::trayRetryMs = retry;
        DMainWidget::systemTrayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    }

    void closeToTrayHides()
    {
        const TrayDesktop tray;
        auto w = makeWindow();
        w->show();
        QTest::mouseClick(child<QPushButton>(w.get(), "pushButton_Close"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        // Hidden, not closed: the tray menu brings it back.
        w->trayMenu()->actions().at(2)->trigger();
        QVERIFY(w->isVisible());
    }

    void withoutATrayMinimiseToTrayMinimises()
    {
        writeUserSettings({{"AutoStart/isAutoStart", false},
                           {"MinimizeToTray/isMinimizeToTray", true},
                           {"CloseToTray/isCloseToTray", true}});
        // With minimise-to-tray on but no tray, Min falls back to an ordinary minimise.
        auto w = makeWindow();   // offscreen: no tray
        QVERIFY(!w->trayIcon());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::mouseClick(child<QPushButton>(w.get(), "pushButton_Min"), Qt::LeftButton);
        QTRY_VERIFY(w->isMinimized());
        // The close button quitting without a tray is test_frame_quit's: the
        // end of the event loop would stop this program's later tests.
    }

    void maximiseButtonPictureFollowsOnlyItsOwnClicks()
    {
        auto w = makeWindow();
        w->show();
        auto* max = child<QPushButton>(w.get(), "pushButton_Max");
        // The case-sensitive match skips the "intoMax" pictures, so it checks for the normal
        // picture only.
        QVERIFY(max->styleSheet().contains("maxWindowDef.png"));

        QTest::mouseClick(max, Qt::LeftButton);
        QTRY_VERIFY(w->isMaximized());
        QVERIFY(max->styleSheet().contains("intoMaxWindowDef.png"));
        QVERIFY(max->styleSheet().contains("intoMaxWindowSel.png"));
        QTest::mouseClick(max, Qt::LeftButton);
        QTRY_VERIFY(!w->isMaximized());
        QVERIFY(max->styleSheet().contains(":/images/mainpage/maxWindowDef.png"));

        // The tray's maximise leaves the picture; the next click restores.
        w->trayMenu()->actions().at(1)->trigger();
        QTRY_VERIFY(w->isMaximized());
        QVERIFY(max->styleSheet().contains(":/images/mainpage/maxWindowDef.png"));
        QTest::mouseClick(max, Qt::LeftButton);
        QTRY_VERIFY(!w->isMaximized());
    }

    void settingsDialogOverACover()
    {
        addKeyboard("Board26", "sim-info");
        auto w = makeWindow();
        w->move(200, 100);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Enumeration has read the simulated keyboard's firmware information, so the comparison
        // below has something in it.
        QVERIFY(!w.deviceSide().enumerator().deviceInfoMap().isEmpty());

        bool checked = false;
        // Set before the call below; it fires while that call is still running with the dialog
        // open, which the check right after the call relies on.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = w->findChild<DSettingsDia*>();
            QWidget* cover = w->settingsCover();
            if (!dialog || !cover)
                return;
            // The cover is shown at the window's size, and the dialog is window-modal and holds
            // the enumerator's firmware map. The dialog is centred: its position is the window's
            // position plus half the difference in sizes.
            checked = cover->isVisible() && cover->size() == w->size() && cover->objectName() == "widget"
                      && dialog->isModal() && dialog->windowModality() == Qt::WindowModal
                      && dialog->firmwareInfoMap() == w.deviceSide().enumerator().deviceInfoMap()
                      && dialog->pos() == QPoint(w->x() + (w->width() - dialog->width()) / 2,
                                                 w->y() + (w->height() - dialog->height()) / 2);
            // The dialog's close signal hides the cover before the dialog itself closes.
            emit dialog->sigSettingsWindowClose();
            checked = checked && !cover->isVisible();
            dialog->close();
        });
        w->on_pushButton_Setting_clicked();
        QVERIFY(checked);
        QCOMPARE(w->settingsCover(), nullptr);
        // Polled, because the dialog may be removed only after the call has returned.
        QTRY_COMPARE(w->findChildren<DSettingsDia*>().size(), 0);
    }

    void languageChangeKeepsTheCompanyName()
    {
        auto w = makeWindow();
        // Retranslating keeps the title and the app-name label on the company name rather than the
        // form's texts, while translated texts such as the Home button and the quit action still
        // follow the language.
        w->omUpdataAllUI();
        QCOMPARE(w->windowTitle(), w->companyName());
        QCOMPARE(child<QLabel>(w.get(), "label_AppName")->text(), w->companyName());
        QCOMPARE(child<QPushButton>(w.get(), "pushButton_Home")->text(), QStringLiteral("HOME"));
        QCOMPARE(w->trayMenu()->actions().last()->text(), QStringLiteral("Quit(&Q)"));
    }
};

QTEST_MAIN(TestFrameMainWindow)
#include "test_frame_mainwindow.moc"
