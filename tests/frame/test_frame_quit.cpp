// Quitting by the close button when close-to-tray is off: the stop line goes
// to the daily log, once, the window closes and the event loop ends with 0.
// The end of the event loop is final for a process, hence this program of its
// own. Only the lines this quit wrote are read: a line an earlier run left
// in the log must not stand for this one's.

#include "DMainWidget.h"
#include "dailyLogTestSupport.h"
#include "programWindow.h"
#include "deviceChangeManual.h"
#include "frameTestSupport.h"
#include "hidsim.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <algorithm>

class TestFrameQuit : public QObject
{
    Q_OBJECT

private slots:
    // One case a process: the end of the event loop cannot be undone. The
    // build runs the program once per case, naming it on the command line.
    void closeQuitsWithZero_data()
    {
        QTest::addColumn<bool>("closeToTray");
        QTest::newRow("close-to-tray off") << false;
        // Offscreen there is no tray: hiding would leave nothing to show the
        // window again, so the close button quits whatever the setting says.
        QTest::newRow("close-to-tray on, no tray") << true;
    }

    void closeQuitsWithZero()
    {
        QFETCH(bool, closeToTray);
        qApp->setQuitOnLastWindowClosed(false);
        hidsim::reset();
        hidsim::addKeyboard();
        writeUserSettings({{"AutoStart/isAutoStart", false},
                           {"MinimizeToTray/isMinimizeToTray", false},
                           {"CloseToTray/isCloseToTray", closeToTray}});
        quorixtest::ProgramWindow program(new ManualDeviceChangeSource);
        DMainWidget& w = *program;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const dailyLogTest::Mark from = dailyLogTest::mark();

        QEventLoop loop;
        QTimer::singleShot(0, &w, [&] { QTest::mouseClick(w.findChild<QWidget*>("pushButton_Close"), Qt::LeftButton); });
        QTimer::singleShot(60000, &loop, [&] { loop.exit(99); });
        QCOMPARE(loop.exec(), 0);
        QVERIFY(!w.isVisible());
        const QStringList said = dailyLogTest::textsSince(from);
        const auto stopLines = std::count_if(said.begin(), said.end(), [](const QString& text) {
            return text.startsWith(QStringLiteral("********************--------------------*** Stop collect log:"));
        });
        QVERIFY2(stopLines == 1, qPrintable(said.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestFrameQuit)
#include "test_frame_quit.moc"
