/*
 * Builds and runs the frameless main window. The constructor sizes the window to the screen, reads
 * the bundled defaults and the user's settings, sets up the tray, the page buttons and the four
 * pages, and then starts the device side. Moving and resizing are handled in the mouse handlers:
 * moves with no button held pick a border region and cursor, a press on the title starts a drag,
 * and moves with the left button held either drag or resize through resizedRect. The tray icon may
 * appear late, because a timer keeps asking until a tray exists. Every quit ends in onQuitApp,
 * which m_quitRequested makes run once.
 */
#include "DMainWidget.h"
#include "ui_DMainWidget.h"

#include "DDataManager.h"
#include "DDevicePage.h"
#include "DHomePage.h"
#include "DLinkagePage.h"
#include "DMacroPage.h"
#include "DSettingsDia.h"
#include "appPlatformAutostart.h"
#include "appPlatformSystem.h"
#include "diagnostics.h"
#include "deviceSideView.h"
#include "macroLibraryView.h"
#include "trayHost.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QThread>
#include <QTimer>

namespace {

const char kLogTimeFormat[] = "yyyy/MM/dd hh:mm:ss ddd";
const QString kLogoPath = QStringLiteral(":/images/quorixLogo.png");
// A point within 2 pixels of an edge, both ends included, counts as on that edge, so each resize
// band is 3 pixels wide.
const int kMargin = 2;  // the resize border, in pixels
// The look at the tray host while the window is built holds the GUI thread
// (for the bus daemon and for the host, each at most this long).
constexpr int kTrayHostFirstWaitMs = 1000;

QString now()
{
    return QDateTime::currentDateTime().toString(QLatin1String(kLogTimeFormat));
}

// picture is the image stem: "maxWindow" gives maxWindowDef.png when idle and maxWindowSel.png on
// hover and press.
QString maxButtonStyle(const char* picture)
{
    return QStringLiteral("QPushButton{border-image: url(:/images/mainpage/%1Def.png);}\n"
                          "QPushButton:hover{border-image: url(:/images/mainpage/%1Sel.png);}\n"
                          "QPushButton:pressed{border-image: url(:/images/mainpage/%1Sel.png);}")
        .arg(QLatin1String(picture));
}

} // namespace

DMainWidget::DMainWidget(deviceSideView& device, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DMainWidget)
    , m_device(device)
{
    ui->setupUi(this);
    // With no system frame, the mouse handlers below do the moving and resizing.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 1920x1080 is assumed, which gives the smaller minimum size.
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1920, 1080);
    diagnostics::debug(QStringLiteral("------------------------ screenWidth:%1 screenHeight:%2")
                           .arg(available.width())
                           .arg(available.height()));
    diagnostics::debug(QStringLiteral("--------------------------- ***-*** dpiScale:%1").arg(double(getDpiScale())));
    setMinimumSize(minimumSizeFor(available));
    resize(minimumSize());

    // Tracking on the window and its large children lets mouseMoveEvent see moves with no button
    // held, and that is where the border cursor is chosen.
    ui->frame_Bg->setMouseTracking(true);
    ui->stackedWidget_Main->setMouseTracking(true);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    // Entering the title or main frame resets the cursor to an arrow (see eventFilter), so a
    // border cursor does not linger as the pointer moves inward.
    ui->frame_Title->installEventFilter(this);
    ui->frame_Main->installEventFilter(this);

    diagnostics::log(QStringLiteral("********************--------------------Into DMainWidget INIT:") + now());

    ui->pushButton_Linkage->hide();

    // The bundled read-only defaults decide the font choice and the displayed name; when the name
    // key is absent, m_companyName keeps its current value.
    QSettings defaults(QStringLiteral(":/images/configDir/QuorixDefaultConfig.ini"), QSettings::IniFormat);
    defaults.setIniCodec("UTF-8");
    DDataManager::instance()->setUseLocalFont(
        defaults.value(QStringLiteral("UseLocalFont/useFontStatus"), false).toBool());
    m_companyName = defaults.value(QStringLiteral("CompanyName/ComName"), m_companyName).toString();
    setWindowTitle(m_companyName);

    QFont titleFont = DDataManager::instance()->font();
    titleFont.setPointSize(16);
    ui->label_AppName->setFont(titleFont);
    ui->label_AppName->setText(m_companyName);

    ui->appLogo->setStyleSheet(QStringLiteral("QPushButton{border-image: url(%1);}").arg(kLogoPath));
    setWindowIcon(QIcon(kLogoPath));
    ui->appLogo->hide();

    // User settings and their first-run defaults.
    m_userSettingsPath = DDataManager::instance()->userConfigDir() + QStringLiteral("/QuorixConfig.ini");
    // What is not a regular file is neither opened nor written (the start
    // said so): a FIFO there would hold the window for good.
    if (diagnostics::settingsFileRefusal(m_userSettingsPath).isNull()) {
        // Only a path accepted by settingsFileRefusal gets a kept QSettings and the first-run
        // defaults; otherwise neither is made.
        m_settings = new QSettings(m_userSettingsPath, QSettings::IniFormat, this);
        writeFirstRunDefaults(*m_settings, m_userSettingsPath);
    }

    // The tray is set up before the pages; its menu must exist before any icon can show it.
    createTrayIcon();

    m_pageButtons = new QButtonGroup(this);
    // Button ids are the page ids that onCurIndexChanged switches on.
    m_pageButtons->setExclusive(true);
    m_pageButtons->addButton(ui->pushButton_Home, PageHome);
    m_pageButtons->addButton(ui->pushButton_Device, PageDevice);
    m_pageButtons->addButton(ui->pushButton_Macro, PageMacro);
    m_pageButtons->addButton(ui->pushButton_Linkage, PageLinkage);
    ui->pushButton_Home->setChecked(true);
    // idClicked fires only for user clicks, not for setChecked, so the line above switches no
    // page.
    connect(m_pageButtons, &QButtonGroup::idClicked, this, &DMainWidget::onCurIndexChanged);

    createPages();

    // Once the pages show the controller: the device side starts here, on
    // the GUI thread, and hands the keyboards it finds to the controller
    // before the call returns.
    m_device.start();

    diagnostics::log(QStringLiteral("********************--------------------END DMainWidget INIT:") + now());
}

// The device side was shut down before: no keyboard is open and nothing calls
// into the pages any more. The stores and the controller outlive the window.
DMainWidget::~DMainWidget()
{
    // The pages are deleted here, in the body, before the QWidget base destroys the remaining
    // children.
    delete m_homePage;
    delete m_macroPage;
    delete m_devicePage;
    delete m_linkagePage;
    delete m_trayIcon;  // before the menu it shows
    delete m_trayMenu;
    delete ui;
}

// A screen larger than 1920x1080 in either direction gets 1550x850. For example, 2560x1440 gives
// 1550x850, and 1920x1080 gives 1280x715.
QSize DMainWidget::minimumSizeFor(const QSize& available)
{
    if (available.width() > 1920 || available.height() > 1080)
        return QSize(1550, 850);
    return QSize(1280, 715);
}

// Reads through its own QSettings, collects each absent flag with the value true, writes them all
// in one writeSettings call, then syncs kept so it reloads what was written. It returns whether
// the autostart flag was absent.
bool DMainWidget::writeFirstRunDefaults(QSettings& kept, const QString& settingsPath)
{
    QSettings probe(settingsPath, QSettings::IniFormat);
    bool autostartWritten = false;
    QList<QPair<QString, QVariant>> absent;
    // This does not write; it only queues the key for the single write below, and it returns
    // whether the key was queued.
    auto writeIfAbsent = [&](const QString& group, const QString& key) {
        if (probe.contains(group + QLatin1Char('/') + key))
            return false;
        absent.append({group + QLatin1Char('/') + key, true});
        return true;
    };
    // The autostart entry is made only when the flag is absent, as on a first run. A failure is
    // only logged, and the flag is still written as true.
    if (writeIfAbsent(QStringLiteral("AutoStart"), QStringLiteral("isAutoStart"))) {
        autostartWritten = true;
        if (!appPlatform::writeAutostartEntry(QCoreApplication::applicationName(),
                                              QCoreApplication::applicationFilePath(),
                                              {QStringLiteral("--AutoUp")})) {
            diagnostics::log(QStringLiteral("------------------------ autostart entry not written: %1")
                                 .arg(appPlatform::autostartEntryPath(QCoreApplication::applicationName())));
        }
    }
    writeIfAbsent(QStringLiteral("MinimizeToTray"), QStringLiteral("isMinimizeToTray"));
    writeIfAbsent(QStringLiteral("CloseToTray"), QStringLiteral("isCloseToTray"));
    if (!absent.isEmpty())
        diagnostics::writeSettings(settingsPath, absent, QStringLiteral("User settings"));
    // Runs even when nothing was written, so kept matches the file either way.
    kept.sync();
    return autostartWritten;
}

void DMainWidget::createTrayMenu()
{
    m_minimizeAction = new QAction(this);
    m_maximizeAction = new QAction(this);
    m_restoreAction = new QAction(this);
    m_quitAction = new QAction(this);
    m_quitAction->setIcon(QIcon(QStringLiteral(":/images/mainpage/closeWindowSel.png")));
    // Texts are set here and again from omUpdataAllUI after a language change.
    retranslateTrayActions();
    connect(m_minimizeAction, &QAction::triggered, this, &QWidget::hide);
    connect(m_maximizeAction, &QAction::triggered, this, &QWidget::showMaximized);
    connect(m_restoreAction, &QAction::triggered, this, &QWidget::showNormal);
    connect(m_quitAction, &QAction::triggered, this, &DMainWidget::onQuitApp);

    // The menu has no parent, so the destructor deletes it after the tray icon that shows it.
    m_trayMenu = new QMenu;
    m_trayMenu->addAction(m_minimizeAction);
    m_trayMenu->addAction(m_maximizeAction);
    m_trayMenu->addAction(m_restoreAction);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_quitAction);
}

void DMainWidget::retranslateTrayActions()
{
    m_minimizeAction->setText(tr("Minimize(&N)"));
    m_maximizeAction->setText(tr("Maximize(&X)"));
    m_restoreAction->setText(tr("Revert(&R)"));
    m_quitAction->setText(tr("Quit(&Q)"));
}

// Every tray-availability check goes through this pointer, and the retry and wait intervals are
// plain statics, so all three can be set before a window is built.
bool (*DMainWidget::systemTrayAvailable)() = &QSystemTrayIcon::isSystemTrayAvailable;
int DMainWidget::trayRetryMs = 2000;
int DMainWidget::trayHostWaitMs = 5000;

void DMainWidget::createTrayIcon()
{
    // The menu comes first because showTrayIconIfHostAnswers attaches it to the icon.
    createTrayMenu();
    // The one look that may hold the build, and only briefly: an icon there
    // at once is there before the window is shown or hidden.
    showTrayIconIfHostAnswers(trayHost::ask(kTrayHostFirstWaitMs));
}

void DMainWidget::showTrayIconWhenAvailable()
{
    // Only one question to the tray host is out at a time, and none is asked once the icon exists.
    if (m_trayIcon || m_trayHostAsked)
        return;
    m_trayHostAsked = true;
    // The flag is cleared before the answer is handled, so the next timer tick may ask again.
    trayHost::askLater(this, trayHostWaitMs, [this](trayHost::Answer answer) {
        m_trayHostAsked = false;
        showTrayIconIfHostAnswers(answer);
    });
}

void DMainWidget::showTrayIconIfHostAnswers(trayHost::Answer answer)
{
    // An answer that arrives after the icon exists changes nothing.
    if (m_trayIcon)
        return;
    if (answer == trayHost::Answer::Silent) {
        // Qt would wait for it on this thread, and then keep "no tray" for
        // good; the window goes on without the icon until the host answers.
        if (!m_trayHostSilenceLogged)
            diagnostics::log(QStringLiteral("tray icon: the desktop's tray host does not answer; "
                                            "no tray icon until it does"));
        // The silence is logged once per silent stretch; a non-silent answer clears the flag so a
        // later silence is logged again.
        m_trayHostSilenceLogged = true;
        startTrayRetry();
        return;
    }
    m_trayHostSilenceLogged = false;
    if (!systemTrayAvailable()) {
        // Started at login before the panel's tray exists: look again until
        // it does, so hide-to-tray works from then on.
        startTrayRetry();
        return;
    }
    // The retry timer is stopped and removed once the icon is made, so showTrayIconWhenAvailable
    // is no longer called.
    if (m_trayRetryTimer) {
        m_trayRetryTimer->deleteLater();
        m_trayRetryTimer = nullptr;
    }
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setIcon(QIcon(QStringLiteral(":/images/trayLogo.ico")));
    m_trayIcon->setToolTip(m_companyName);
    m_trayIcon->setContextMenu(m_trayMenu);
    m_trayIcon->show();
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &DMainWidget::iconActivated);
}

void DMainWidget::startTrayRetry()
{
    // There is at most one retry timer. It repeats every trayRetryMs until
    // showTrayIconIfHostAnswers removes it.
    if (m_trayRetryTimer)
        return;
    m_trayRetryTimer = new QTimer(this);
    m_trayRetryTimer->setInterval(trayRetryMs);
    connect(m_trayRetryTimer, &QTimer::timeout, this, &DMainWidget::showTrayIconWhenAvailable);
    m_trayRetryTimer->start();
}

void DMainWidget::createPages()
{
    // The device page works on the device side's controller and macro library and fills the
    // stacked widget's device page.
    m_devicePage = new DDevicePage(m_device.controller(), &m_device.macroLibrary(), ui->page_Device);
    ui->page_Device->layout()->addWidget(m_devicePage);

    m_homePage = new DHomePage(ui->page_Home);
    // Home shows each model's display name as the controller gives it, looked up when needed
    // through this.
    m_homePage->setModelNames([this](const QString& model) { return m_device.controller().modelDisplayName(model); });
    ui->page_Home->layout()->addWidget(m_homePage);
    // Device list updates flow from the device page to home. A click on a home item both switches
    // to the device page here and tells the device page which item was clicked.
    connect(m_devicePage, &DDevicePage::sigHidDeviceListUpdate, m_homePage, &DHomePage::sigHidDeviceListUpdateHome);
    connect(m_homePage, &DHomePage::sigHomePage, this, &DMainWidget::onHomePageDeviceItemClick);
    connect(m_homePage, &DHomePage::sigHomePage, m_devicePage, &DDevicePage::sigHomePageDeviceItemClicked);
    // Home starts with the list the device page already holds.
    m_homePage->updateDeviceList(m_devicePage->hidStructInfoList());

    m_macroPage = new DMacroPage(ui->page_Macro);
    ui->page_Macro->layout()->addWidget(m_macroPage);
    m_macroPage->setMacroFile(&m_device.macroLibrary());

    m_linkagePage = new DLinkagePage(ui->page_Linkage);
    ui->page_Linkage->layout()->addWidget(m_linkagePage);
}

// ---- Title bar, moving and resizing ----

int DMainWidget::regionAt(const QPoint& topLeft, const QPoint& bottomRight, const QPoint& g)
{
    // Corners are tested before single edges. With the window at (100,100)–(900,700), the point
    // (101,699) is both left and bottom, so it gives BottomLeft.
    const int L = topLeft.x(), T = topLeft.y(), R = bottomRight.x(), B = bottomRight.y();
    const bool left = g.x() >= L && g.x() <= L + kMargin;
    const bool right = g.x() >= R - kMargin && g.x() <= R;
    const bool top = g.y() >= T && g.y() <= T + kMargin;
    const bool bottom = g.y() >= B - kMargin && g.y() <= B;
    if (left && top)
        return TopLeft;
    if (right && bottom)
        return BottomRight;
    if (left && bottom)
        return BottomLeft;
    if (right && top)
        return TopRight;
    if (left)
        return Left;
    if (right)
        return Right;
    if (top)
        return Top;
    if (bottom)
        return Bottom;
    return NoRegion;
}

// Builds the new geometry from the current corners and the pointer g. A left or top edge follows
// the pointer only while the far edge stays more than the minimum away. With R = 1500 and a
// minimum width of 1280, g.x = 150 moves the left edge (1350 > 1280), while g.x = 300 leaves it
// where it was.
QRect DMainWidget::resizedRect(int region, const QPoint& topLeft, const QPoint& bottomRight, const QPoint& g,
                               const QSize& minimum)
{
    QRect r(topLeft, bottomRight);
    const int L = topLeft.x(), T = topLeft.y(), R = bottomRight.x(), B = bottomRight.y();
    auto leftRule = [&] {
        if (R - g.x() > minimum.width())
            r.setX(g.x());
    };
    auto topRule = [&] {
        if (B - g.y() > minimum.height())
            r.setY(g.y());
    };
    // The right and bottom edges set the width or height straight from the fixed left or top edge
    // to the pointer, with no minimum check here.
    auto rightRule = [&] { r.setWidth(g.x() - L); };
    auto bottomRule = [&] { r.setHeight(g.y() - T); };
    switch (region) {
    case Top: topRule(); break;
    case Bottom: bottomRule(); break;
    case Left: leftRule(); break;
    case Right: rightRule(); break;
    case TopLeft: leftRule(); topRule(); break;
    case BottomLeft: bottomRule(); leftRule(); break;
    case BottomRight: rightRule(); bottomRule(); break;
    case TopRight: rightRule(); topRule(); break;
    default: break;
    }
    return r;
}

void DMainWidget::updateResizeRegion(const QPoint& globalPos)
{
    // The corners are mapped to global coordinates so they compare with the pointer's global
    // position.
    m_resizeRegion = regionAt(mapToGlobal(rect().topLeft()), mapToGlobal(rect().bottomRight()), globalPos);
    switch (m_resizeRegion) {
    case TopLeft:
    case BottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case BottomLeft:
    case TopRight: setCursor(Qt::SizeBDiagCursor); break;
    case Left:
    case Right: setCursor(Qt::SizeHorCursor); break;
    case Top:
    case Bottom: setCursor(Qt::SizeVerCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void DMainWidget::mousePressEvent(QMouseEvent* event)
{
    m_dragging = false;
    if (event->button() == Qt::LeftButton) {
        m_leftButtonDown = true;
        // A press inside a border band starts a resize; mouseMoveEvent then uses the region kept
        // from the last move without a button.
        if (m_resizeRegion != NoRegion)
            return;
        if (ui->frame_Title->geometry().contains(event->pos())) {
            // The pointer's offset from the window's corner is kept, so the window moves with the
            // pointer without jumping.
            m_dragOffset = event->globalPos() - frameGeometry().topLeft();
            event->accept();
            m_dragging = true;
        }
    } else if (event->button() == Qt::RightButton) {
        return;
    } else {
        QWidget::mousePressEvent(event);
    }
}

void DMainWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint g = event->globalPos();
    const bool maximisedOrFull = isMaximized() || isFullScreen();
    // With no button held, a move only updates the region and the cursor.
    if (!m_leftButtonDown) {
        updateResizeRegion(g);
    } else if (m_resizeRegion == NoRegion || maximisedOrFull) {
        if (m_dragging && !maximisedOrFull) {
            move(g - m_dragOffset);
            event->accept();
        }
    } else {
        setGeometry(resizedRect(m_resizeRegion, mapToGlobal(rect().topLeft()), mapToGlobal(rect().bottomRight()),
                                g, minimumSize()));
    }
    QWidget::mouseMoveEvent(event);
}

void DMainWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the left button ends a drag or resize.
    if (event->button() != Qt::LeftButton)
        return;
    m_leftButtonDown = false;
    m_dragging = false;
    if (m_resizeRegion != NoRegion) {
        setCursor(Qt::ArrowCursor);
        m_resizeRegion = NoRegion;
    }
}

bool DMainWidget::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == ui->frame_Title || watched == ui->frame_Main) && event->type() == QEvent::Enter)
        setCursor(Qt::ArrowCursor);
    return QWidget::eventFilter(watched, event);
}

// ---- Pages ----

void DMainWidget::stopMacroRecordingIfActive()
{
    // Stops a recording the same way the page's own toggle does.
    if (m_macroPage && m_macroPage->isRecording())
        m_macroPage->toggleRecording();
}

void DMainWidget::onCurIndexChanged(int selIndex)
{
    // Clicking the current page again does nothing, so the pages are not reloaded.
    if (selIndex == m_curPageId)
        return;
    m_curPageId = selIndex;
    // A recording is stopped before any page change.
    stopMacroRecordingIfActive();
    switch (selIndex) {
    case PageHome:
        ui->stackedWidget_Main->setCurrentWidget(ui->page_Home);
        break;
    case PageDevice:
        ui->stackedWidget_Main->setCurrentWidget(ui->page_Device);
        m_devicePage->activateFirstDevice();
        break;
    case PageMacro:
        // The macro page reloads its keyboard data and list on every visit, before it is shown.
        m_macroPage->loadKeyboardInfo();
        m_macroPage->reloadMacroList();
        ui->stackedWidget_Main->setCurrentWidget(ui->page_Macro);
        break;
    case PageLinkage:
        ui->stackedWidget_Main->setCurrentWidget(ui->page_Linkage);
        break;
    default:
        break;
    }
}

void DMainWidget::onHomePageDeviceItemClick(QString hidPath)
{
    // The device page receives the path through its own connection. m_curPageId is set so a later
    // click on Device is treated as no change. Unlike onCurIndexChanged, this stops no recording
    // and activates no device.
    Q_UNUSED(hidPath);
    m_curPageId = PageDevice;
    ui->pushButton_Device->setChecked(true);
    ui->stackedWidget_Main->setCurrentWidget(ui->page_Device);
}

// ---- Title-bar buttons, settings, tray, quitting ----

bool DMainWidget::readUserFlag(const QString& key) const
{
    // A refused path or a missing key reads as false.
    if (!diagnostics::settingsFileRefusal(m_userSettingsPath).isNull())
        return false;
    // A fresh QSettings is made on each call, so values changed since start are seen.
    const QSettings settings(m_userSettingsPath, QSettings::IniFormat);
    return settings.contains(key) && settings.value(key, false).toBool();
}

void DMainWidget::on_pushButton_Setting_clicked()
{
    stopMacroRecordingIfActive();

    // A translucent child widget dims the window while the dialog runs.
    auto* cover = new QWidget(this);
    cover->setWindowFlags(Qt::FramelessWindowHint);
    cover->resize(size());
    cover->setObjectName(QStringLiteral("widget"));
    cover->setStyleSheet(QStringLiteral("#widget {background-color:rgba(10, 10, 10, 120);}"));
    cover->show();
    m_settingsCover = cover;

    auto* dialog = new DSettingsDia(this);
    dialog->setFirmwareInfoMap(m_device.deviceInfoMap());
    connect(dialog, &DSettingsDia::sigSettingsWindowClose, this, &DMainWidget::onSettingsWindowClose);
    connect(dialog, &DSettingsDia::sigUpdataAllUI, this, &DMainWidget::omUpdataAllUI);
    connect(dialog, &DSettingsDia::sigUpdateApp, this, &DMainWidget::onUpdateApp);
    // The dialog is centred on the window: a window at x = 100 that is 1280 wide, with a dialog
    // 600 wide, puts the dialog at x = 440.
    dialog->move(x() + (width() - dialog->width()) / 2, y() + (height() - dialog->height()) / 2);
    dialog->setWindowModality(Qt::WindowModal);
    // exec runs a nested event loop and returns when the dialog ends.
    dialog->exec();

    // However the dialog ended, its cover goes with it; neither is kept.
    cover->hide();
    // m_settingsCover is cleared only while it still points at this cover.
    if (m_settingsCover == cover)
        m_settingsCover = nullptr;
    cover->deleteLater();
    dialog->deleteLater();
}

void DMainWidget::onSettingsWindowClose()
{
    // The cover is hidden as soon as the dialog reports its close, before exec returns.
    if (m_settingsCover)
        m_settingsCover->hide();
}

void DMainWidget::on_pushButton_Min_clicked()
{
    stopMacroRecordingIfActive();
    // The window hides to the tray only when an icon exists to bring it back; otherwise it
    // minimises.
    if (m_trayIcon && readUserFlag(QStringLiteral("MinimizeToTray/isMinimizeToTray")))
        hide();
    else
        showMinimized();
}

void DMainWidget::on_pushButton_Max_clicked()
{
    // The button's picture is swapped along with the window state.
    if (isMaximized() || isFullScreen()) {
        ui->pushButton_Max->setStyleSheet(maxButtonStyle("maxWindow"));
        showNormal();
        setCursor(Qt::ArrowCursor);
    } else {
        ui->pushButton_Max->setStyleSheet(maxButtonStyle("intoMaxWindow"));
        showMaximized();
    }
}

void DMainWidget::on_pushButton_Close_clicked()
{
    stopMacroRecordingIfActive();
    // Closing to the tray needs both an icon and the flag; otherwise the program quits.
    if (m_trayIcon && readUserFlag(QStringLiteral("CloseToTray/isCloseToTray")))
        hide();
    else
        onQuitApp();
}

void DMainWidget::onQuitApp()
{
    // Every quit comes here (the close button, the tray's Quit, a close from
    // the window manager, a quit signal): a recording is saved as Stop saves
    // it, while the page and its library are still whole. A quit asked for
    // again (a second signal, the tray's Quit meanwhile) is the same quit.
    if (m_quitRequested)
        return;
    m_quitRequested = true;
    stopMacroRecordingIfActive();
    diagnostics::logStopLine();
    // close() runs closeEvent, which sees m_quitRequested and does not come back here.
    close();
    // The event loop ends; the application object shuts the device side down
    // (every key released, the keyboards closed), then destroys this window.
    QCoreApplication::exit(0);
}

void DMainWidget::closeEvent(QCloseEvent* event)
{
    // The tray icon is hidden on every close.
    if (m_trayIcon)
        m_trayIcon->hide();
    event->accept();
    // Closed from outside (the window manager): the program does not quit on
    // its last window, so this is its quit.
    if (!m_quitRequested)
        onQuitApp();
}

void DMainWidget::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only a click or a double click restores the window; the other activation reasons are
    // ignored.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
        showNormal();
}

void DMainWidget::omUpdataAllUI()
{
    // The title and name label are set again after retranslateUi, so they show m_companyName.
    ui->retranslateUi(this);
    setWindowTitle(m_companyName);
    ui->label_AppName->setText(m_companyName);
    retranslateTrayActions();
    m_devicePage->updateAllUi();
    m_macroPage->retranslate();
    m_homePage->retranslate();
}

void DMainWidget::onUpdateApp()
{
}
