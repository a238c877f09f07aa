// The tray icon when the desktop's D-Bus tray host is there but does not
// answer, as a desktop that is still starting under heavy load: the main
// window is built without waiting for it, the daily log says so once, and the
// icon comes as soon as the host answers or goes. Runs on a private session
// bus under a real X server with an X tray (dbus-run-session, with_tray.sh):
// offscreen, Qt never asks the bus for a tray.
//
// The host is this program run again: with --stalled-tray-host it owns the
// host's name and stops itself, so every call to it stays unanswered; with
// --property-only-tray-host it answers the property Qt reads but never the
// introspection Qt asks for first. Qt keeps its first answer about the bus's
// tray for the whole process, so each host is tried in a process of its own
// (the data tag on the command line).

#include "DMainWidget.h"
#include "programWindow.h"
#include "dailyLogTestSupport.h"
#include "deviceChangeManual.h"
#include "frameTestSupport.h"
#include "hidsim.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

const char kTrayHostName[] = "org.kde.StatusNotifierWatcher";
const char kStalledHostArgument[] = "--stalled-tray-host";
const char kPropertyOnlyHostArgument[] = "--property-only-tray-host";
const char kSilentLine[] = "tray icon: the desktop's tray host does not answer; no tray icon until it does";

// The process is stopped ('T' in /proc/<pid>/stat).
bool stopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const int end = text.lastIndexOf(')');
    return end > 0 && text.mid(end + 2, 1) == "T";
}

int runStalledTrayHost(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!QDBusConnection::sessionBus().registerService(QLatin1String(kTrayHostName)))
        return 1;
    std::printf("owned\n");
    std::fflush(stdout);
    raise(SIGSTOP);
    return 0;
}

// Answers the property that says a host is registered, and nothing else:
// every other call to its object, the introspection first, is taken and left
// unanswered.
class PropertyOnlyTrayHost : public QDBusVirtualObject
{
public:
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")
            && message.member() == QLatin1String("Get"))
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(true))));
        return true;
    }
};

int runPropertyOnlyTrayHost(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PropertyOnlyTrayHost host;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"), &host)
        || !bus.registerService(QLatin1String(kTrayHostName)))
        return 1;
    std::printf("owned\n");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class TestFrameTrayHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "runs on a private session bus (dbus-run-session)");
        qApp->setQuitOnLastWindowClosed(false);
        hidsim::reset();
        hidsim::addKeyboard();
        // Not Qt's own tray look here: Qt keeps its first answer about the
        // bus's tray for good, and that must come with the host tried.
    }

    void aHostThatDoesNotAnswerHoldsNothing_data()
    {
        QTest::addColumn<QString>("hostArgument");
        QTest::newRow("stopped") << QString::fromLatin1(kStalledHostArgument);
        QTest::newRow("propertyOnly") << QString::fromLatin1(kPropertyOnlyHostArgument);
    }

    void aHostThatDoesNotAnswerHoldsNothing()
    {
        QFETCH(QString, hostArgument);
        QProcess host;
        host.start(QCoreApplication::applicationFilePath(), {hostArgument});
        QVERIFY(host.waitForReadyRead(30000));
        QCOMPARE(host.readAll(), QByteArray("owned\n"));
        if (hostArgument == QLatin1String(kStalledHostArgument))
            QTRY_VERIFY_WITH_TIMEOUT(stopped(host.processId()), 10000);
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(kTrayHostName)));

        writeUserSettings({{"AutoStart/isAutoStart", false},
                           {"MinimizeToTray/isMinimizeToTray", true},
                           {"CloseToTray/isCloseToTray", true}});
        const dailyLogTest::Mark logStart = dailyLogTest::mark();
        const auto silenceLines = [&] { return dailyLogTest::textsSince(logStart).count(QLatin1String(kSilentLine)); };
        const int retry = DMainWidget::trayRetryMs;
        const int wait = DMainWidget::trayHostWaitMs;
        DMainWidget::trayRetryMs = 50;
        DMainWidget::trayHostWaitMs = 300;
        QElapsedTimer held;
        held.start();
        auto program = std::make_unique<quorixtest::ProgramWindow>(new ManualDeviceChangeSource);
        DMainWidget* w = program->get();
        const qint64 heldMs = held.elapsed();
        qInfo("the window's build took %lld ms with the tray host stalled", heldMs);
        // D-Bus's own timeout is 25 s; what is left is the build itself.
        QVERIFY2(heldMs < 10000, qPrintable(QStringLiteral("the build was held %1 ms").arg(heldMs)));
        QVERIFY(!w->trayIcon());

        // Asked again and again while it stays silent; said once.
        QTRY_COMPARE_WITH_TIMEOUT(silenceLines(), 1, 20000);
        // The time is the point here: several more retries pass while the
        // host stays silent, and none of them may say it again.
        QTest::qWait(3 * DMainWidget::trayHostWaitMs);
        QCOMPARE(silenceLines(), 1);
        QVERIFY(!w->trayIcon());

        // The host gone, the X tray is used.
        ::kill(pid_t(host.processId()), SIGKILL);
        QVERIFY(host.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(w->trayIcon(), 30000);
        QVERIFY(w->trayIcon()->isVisible());
        program.reset();
        DMainWidget::trayRetryMs = retry;
        DMainWidget::trayHostWaitMs = wait;
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], kStalledHostArgument) == 0)
        return runStalledTrayHost(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kPropertyOnlyHostArgument) == 0)
        return runPropertyOnlyTrayHost(argc, argv);
    QApplication app(argc, argv);
    TestFrameTrayHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_frame_tray_host.moc"
