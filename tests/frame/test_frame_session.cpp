// A user switch on the seat, with logind played by the test on a private bus
// (the test runs under dbus-run-session): while another session is in front
// no handle to any keyboard stays open and plugging opens nothing; back in
// front, every keyboard is enumerated and opened as at start.

#include "DDevicePage.h"
#include "DMainWidget.h"
#include "programWindow.h"
#include "dailyLogTestSupport.h"
#include "deviceChangeManual.h"
#include "fakeLogind.h"
#include "frameTestSupport.h"
#include "hidStructInfo.h"
#include "hidsim.h"
#include "powerStateSource.h"
#include "sessionActivitySource.h"

#include <QScopeGuard>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(QList<hidStructInfo>)

namespace {

int addKeyboard(const char* model, const char* path)
{
    hidsim::KeyboardConfig c;
    c.firmwareText = std::string("x,y,") + model + ",z";
    c.path = path;
    return hidsim::addKeyboard(c);
}

} // namespace

class TestFrameSession : public QObject
{
    Q_OBJECT

    ManualDeviceChangeSource* m_source = nullptr;

    quorixtest::ProgramWindow makeWindow()
    {
        m_source = new ManualDeviceChangeSource;
        return quorixtest::ProgramWindow(
            m_source, new PowerStateSource(nullptr, QStringLiteral("unix:path=/nonexistent/quorix-test/bus")),
            new SessionActivitySource(nullptr, qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "runs under dbus-run-session");
        qRegisterMetaType<QList<hidStructInfo>>();
        qApp->setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        hidsim::reset();
        writeUserSettings({{"AutoStart/isAutoStart", true},
                           {"MinimizeToTray/isMinimizeToTray", true},
                           {"CloseToTray/isCloseToTray", true}});
    }

    void everyHandleClosesWhileAnotherSessionIsInFront()
    {
        FakeLogind logind;
        QVERIFY(logind.serve());
        const int first = addKeyboard("Board26", "sim-first");
        const int second = addKeyboard("Board25", "sim-second");
        auto w = makeWindow();
        QTRY_VERIFY_WITH_TIMEOUT(logind.activeReads() == 1, 10000);
        const int handlesEach = hidsim::openHandleCount(first);
        QVERIFY(handlesEach > 0);
        QCOMPARE(hidsim::openHandleCount(second), handlesEach);

        QVERIFY(logind.setActive(false));
        QTRY_VERIFY_WITH_TIMEOUT(hidsim::openHandleCount(first) + hidsim::openHandleCount(second) == 0, 10000);
        QVERIFY(w->devicePage()->hidStructInfoList().isEmpty());

        // A keyboard plugged in meanwhile is not opened either.
        const int third = addKeyboard("Board26", "sim-third");
        m_source->injectArrival(QStringLiteral("/sys/devices/usb1/1-3 usb:v0416pB23C"));
        // Longer than the 500 ms an arrival waits before it enumerates: an
        // arrival taken in error would have opened the keyboard by now. A
        // slow machine can only hide that fault, never fail the test.
        QTest::qWait(800);
        QCOMPARE(hidsim::openHandleCount(third), 0);
        QCOMPARE(hidsim::openHandleCount(first) + hidsim::openHandleCount(second), 0);

        QVERIFY(logind.setActive(true));
        QTRY_VERIFY_WITH_TIMEOUT(w->devicePage()->hidStructInfoList().size() == 3, 10000);
        QCOMPARE(hidsim::openHandleCount(first), handlesEach);
        QCOMPARE(hidsim::openHandleCount(second), handlesEach);
        QCOMPARE(hidsim::openHandleCount(third), handlesEach);
    }

    void aSessionInactiveAtStartClosesWhatTheStartOpened()
    {
        FakeLogind logind;
        QVERIFY(logind.serve());
        QVERIFY(logind.setActive(false));
        const int first = addKeyboard("Board26", "sim-first");
        auto w = makeWindow();
        QTRY_VERIFY_WITH_TIMEOUT(hidsim::openHandleCount(first) == 0, 10000);
        QVERIFY(logind.setActive(true));
        // The enumeration's own handles come and go first.
        QTRY_VERIFY_WITH_TIMEOUT(w->devicePage()->hidStructInfoList().size() == 1, 10000);
        QVERIFY(hidsim::openHandleCount(first) > 0);
    }

    // The daily log says, once, that user switches are not followed: without
    // logind, and where logind knows neither this process nor the session
    // id the environment gives.
    void withoutASessionTheKeyboardsStayOpenAndTheDailyLogSaysSo_data()
    {
        QTest::addColumn<bool>("serve");
        QTest::addColumn<QByteArray>("sessionId");
        QTest::newRow("no logind") << false << QByteArray();
        QTest::newRow("no session for the process, a wrong session id") << true << QByteArray("c99");
    }
    void withoutASessionTheKeyboardsStayOpenAndTheDailyLogSaysSo()
    {
        QFETCH(bool, serve);
        QFETCH(QByteArray, sessionId);
        FakeLogind logind;
        logind.knowsProcess = false;
        if (serve)
            QVERIFY(logind.serve());
        const QByteArray oldId = qgetenv("XDG_SESSION_ID");
        const auto restore = qScopeGuard([&] { qputenv("XDG_SESSION_ID", oldId); });
        qputenv("XDG_SESSION_ID", sessionId);
        DebugCapture debug;
        const dailyLogTest::Mark logged = dailyLogTest::mark();
        const int first = addKeyboard("Board26", "sim-first");
        auto w = makeWindow();
        QTRY_COMPARE_WITH_TIMEOUT(debug.count(QStringLiteral("user switches not followed: ")), 1, 10000);
        QCOMPARE(dailyLogTest::textsSince(logged).filter(QStringLiteral("user switches not followed: ")).size(), 1);
        QVERIFY(hidsim::openHandleCount(first) > 0);
    }

    // A state that cannot be read is read again, and the daily log says so;
    // an inactive session so found closes the keyboards.
    void anUnreadableStateIsReadAgain()
    {
        FakeLogind logind;
        QVERIFY(logind.serve());
        QVERIFY(logind.setActive(false));
        QVERIFY(logind.setSessionReadable(false));
        const dailyLogTest::Mark logged = dailyLogTest::mark();
        const int first = addKeyboard("Board26", "sim-first");
        auto w = makeWindow();
        const QString said = QStringLiteral("user switches: the session's state could not be read, reading it again");
        QTRY_VERIFY_WITH_TIMEOUT(!dailyLogTest::textsSince(logged).filter(said).isEmpty(), 10000);
        QVERIFY(logind.setSessionReadable(true));
        QTRY_VERIFY_WITH_TIMEOUT(logind.activeReads() == 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(hidsim::openHandleCount(first), 0, 10000);
        QCOMPARE(dailyLogTest::textsSince(logged).filter(said).size(), 1);
    }
};

QTEST_MAIN(TestFrameSession)
#include "test_frame_session.moc"
