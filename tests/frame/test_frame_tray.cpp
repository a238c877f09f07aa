// The tray icon under a real X server with a tray host: the icon, its menu,
// a click that brings the window back, and the close that hides the icon.
// Also saves a screenshot of the main window for review.

#include "DMainWidget.h"
#include "programWindow.h"
#include "deviceChangeManual.h"
#include "frameTestSupport.h"
#include "hidsim.h"
#include "shownOnScreen.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

// The window Qt's X11 tray icon embeds in the tray host; none where Qt
// shows the icon another way.
QWidget* trayIconWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QSystemTrayIconSys"))
            return top;
    }
    return nullptr;
}

class TestFrameTray : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qApp->setQuitOnLastWindowClosed(false);
        hidsim::reset();
        hidsim::addKeyboard();
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 30000);
    }

    void trayIconMenuAndScreenshot()
    {
        writeUserSettings({{"AutoStart/isAutoStart", false},
                           {"MinimizeToTray/isMinimizeToTray", true},
                           {"CloseToTray/isCloseToTray", true}});
        quorixtest::ProgramWindow program(new ManualDeviceChangeSource);
        DMainWidget& w = *program;
        w.move(40, 60);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QSystemTrayIcon* tray = w.trayIcon();
        QVERIFY(tray);
        QVERIFY(tray->isVisible());
        QCOMPARE(tray->toolTip(), w.companyName());
        QCOMPARE(tray->contextMenu(), w.trayMenu());
        QVERIFY(!tray->icon().isNull());

        // The look, for review: the window as the X server shows it, once it
        // shows what the window painted.
        int notShown = 0;
        QVERIFY2(quorixtest::waitUntilShownAsPainted(w, &notShown),
                 qPrintable(QStringLiteral("%1 pixels not shown as painted").arg(notShown)));
        const QPixmap shot = w.screen()->grabWindow(w.winId());
        QVERIFY(!shot.isNull());
        QVERIFY(QDir().mkpath(QStringLiteral(QUORIX_ARTIFACT_DIR)));
        QVERIFY(shot.save(QStringLiteral(QUORIX_ARTIFACT_DIR "/main-window.png")));

        // Minimise to the tray, then a click on the icon shows the window.
        QTest::mouseClick(w.findChild<QPushButton*>("pushButton_Min"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(tray->geometry().isValid() && !tray->geometry().isEmpty(), 20000);
        // The tray host gives the icon its place before it maps it there: a
        // click in between lands on the host, not the icon, and nothing
        // shows. The icon's own window is exposed once it is mapped.
        if (QWidget* icon = trayIconWindow())
            QVERIFY(QTest::qWaitForWindowExposed(icon, 20000));
        const QPoint centre = tray->geometry().center();
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                                    QStringLiteral("click"), QStringLiteral("1")}),
                 0);
        QTRY_VERIFY_WITH_TIMEOUT(w.isVisible(), 20000);

        // The tray's maximise and restore.
        w.trayMenu()->actions().at(1)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w.isMaximized(), 20000);
        w.trayMenu()->actions().at(2)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isMaximized(), 20000);

        // A close that is not a quit hides the icon and lets the window close.
        w.close();
        QVERIFY(!tray->isVisible());
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestFrameTray)
#include "test_frame_tray.moc"
