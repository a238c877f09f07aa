#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QWidget>

namespace trayHost {
enum class Answer;
}

class DDevicePage;
class QTimer;
class DHomePage;
class DLinkagePage;
class DMacroPage;
class deviceSideView;
class QAction;
class QButtonGroup;
class QMenu;
class QSettings;

namespace Ui {
class DMainWidget;
}

// The program's one top-level window: a frameless window with its own title
// bar, four pages and the tray icon. It is handed the device side, which the
// program builds before it and tears down after it, through its view: the
// window tells it when, in the window's start, it reads the supported models,
// starts following plugs, sleep and the user's session, and enumerates; what
// it finds goes to the device controller, which the pages show.
class DMainWidget : public QWidget
{
    Q_OBJECT
public:
    enum PageId { PageHome = 10, PageDevice = 11, PageMacro = 12, PageLinkage = 13 };
    // Resize regions of the 2-pixel border.
    enum Region { Top = 0, Bottom = 1, Left = 2, Right = 3, TopLeft = 4, BottomLeft = 5, BottomRight = 6,
                  TopRight = 7, NoRegion = 8 };

    // The device side outlives the window, and is shut down before the window
    // goes: its keyboards' list entries and the keyboard view it lights are
    // the device page's widgets.
    explicit DMainWidget(deviceSideView& device, QWidget* parent = nullptr);
    ~DMainWidget() override;

    // The window's minimum size for the screen's available area.
    static QSize minimumSizeFor(const QSize& available);
    // The resize region under the cursor g for a window whose top-left and
    // bottom-right pixels are at topLeft and bottomRight (screen coordinates).
    static int regionAt(const QPoint& topLeft, const QPoint& bottomRight, const QPoint& g);
    // The window rectangle after dragging the border of `region` to g.
    static QRect resizedRect(int region, const QPoint& topLeft, const QPoint& bottomRight, const QPoint& g,
                             const QSize& minimum);
    // Writes true for each tray and autostart key that the user settings file
    // lacks, through `kept`; the autostart entry is written whenever
    // AutoStart/isAutoStart is. Returns whether it was.
    static bool writeFirstRunDefaults(QSettings& kept, const QString& settingsPath);

    int currentPageId() const { return m_curPageId; }
    int resizeRegion() const { return m_resizeRegion; }
    QString companyName() const { return m_companyName; }
    QString userSettingsPath() const { return m_userSettingsPath; }
    DDevicePage* devicePage() const { return m_devicePage; }
    DHomePage* homePage() const { return m_homePage; }
    DMacroPage* macroPage() const { return m_macroPage; }
    DLinkagePage* linkagePage() const { return m_linkagePage; }
    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }
    // Whether the desktop shows tray icons; tests replace it. Without a tray,
    // hiding the window would leave nothing to bring it back, so the tray
    // settings then minimise and quit as if they were off.
    static bool (*systemTrayAvailable)();
    // How often a missing tray is looked for again.
    static int trayRetryMs;
    // How long a later look waits for the desktop's D-Bus tray host to answer
    // before Qt is let ask it; it runs while the window goes on.
    static int trayHostWaitMs;
    QMenu* trayMenu() const { return m_trayMenu; }
    QWidget* settingsCover() const { return m_settingsCover; }
    // True once a quit path has run. A quit that comes while the constructor
    // still runs (the enumeration's exchange) comes before the event loop
    // runs, so there is no loop yet for it to end; the application object
    // looks here once the window is built.
    bool quitRequested() const { return m_quitRequested; }

public slots:
    void onCurIndexChanged(int selIndex);
    void onHomePageDeviceItemClick(QString hidPath);
    void on_pushButton_Setting_clicked();
    void on_pushButton_Min_clicked();
    void on_pushButton_Max_clicked();
    void on_pushButton_Close_clicked();
    void onQuitApp();
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void onSettingsWindowClose();
    void omUpdataAllUI();
    void onUpdateApp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createTrayMenu();
    void createTrayIcon();
    void showTrayIconWhenAvailable();
    void showTrayIconIfHostAnswers(trayHost::Answer answer);
    void startTrayRetry();
    void createPages();
    void updateResizeRegion(const QPoint& globalPos);
    void stopMacroRecordingIfActive();
    void retranslateTrayActions();
    bool readUserFlag(const QString& key) const;

    Ui::DMainWidget* ui;

    QPoint m_dragOffset;
    bool m_dragging = false;
    bool m_leftButtonDown = false;
    int m_resizeRegion = NoRegion;
    int m_curPageId = PageHome;
    bool m_quitRequested = false;

    QWidget* m_settingsCover = nullptr;
    deviceSideView& m_device;

    QSystemTrayIcon* m_trayIcon = nullptr;
    QTimer* m_trayRetryTimer = nullptr;
    bool m_trayHostAsked = false;          // a look at the tray host is under way
    bool m_trayHostSilenceLogged = false;  // its silence is in the daily log
    QMenu* m_trayMenu = nullptr;
    QAction* m_minimizeAction = nullptr;
    QAction* m_maximizeAction = nullptr;
    QAction* m_restoreAction = nullptr;
    QAction* m_quitAction = nullptr;

    QString m_companyName = QStringLiteral("CompanyName");
    QString m_userSettingsPath;
    QSettings* m_settings = nullptr;
    QButtonGroup* m_pageButtons = nullptr;

    DHomePage* m_homePage = nullptr;
    DDevicePage* m_devicePage = nullptr;
    DMacroPage* m_macroPage = nullptr;
    DLinkagePage* m_linkagePage = nullptr;
};
