// Quitting from the tray menu, and at the end of the session, while the user
// holds a plain key, a key set to the left mouse button and a media key, and
// a toggle macro holds Shift+A: once the window is gone, every key, mouse and
// media report the keyboard was sent last is empty. The end of the event
// loop is final for a process, hence a program of its own, one case a run.

#include "DDevicePage.h"
#include "pageController.h"
#include "DMainWidget.h"
#include "programWindow.h"
#include "deviceChangeManual.h"
#include "frameTestSupport.h"
#include "hidsim.h"
#include "xmlInterface.h"

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

constexpr uint8_t kA = 0x04, kB = 0x05, kD = 0x07, kF2 = 0x3B, kLeftShift = 0xE1;

bool isCommand(const hidsim::Written& w, uint8_t command)
{
    return w.data[0] == 0x01 && w.data[1] == command;
}

const hidsim::Written* lastOf(const std::vector<hidsim::Written>& all, uint8_t command)
{
    const auto last = std::find_if(all.rbegin(), all.rend(), [command](const hidsim::Written& w) {
        return isCommand(w, command);
    });
    return last == all.rend() ? nullptr : &*last;
}

bool holds(const hidsim::Written* key, uint8_t usage)
{
    return key && std::find(key->data.begin() + 8, key->data.begin() + 14, usage) != key->data.begin() + 14;
}

macroEventInfo keyEvent(int usage, const char* step, const char* delay)
{
    macroEventInfo event;
    copyRecordText(event.delay, delay);
    copyRecordText(event.type, "key");
    copyRecordText(event.keyCode, QByteArray::number(usage));
    copyRecordText(event.operateExplain, step);
    return event;
}

} // namespace

class TestFrameQuitRelease : public QObject
{
    Q_OBJECT

private slots:
    void quitReleasesWhatIsHeld_data()
    {
        QTest::addColumn<bool>("fromTray");
        QTest::newRow("tray quit") << true;
        // The session manager's end: a quit event to the application, which
        // closes its windows first.
        QTest::newRow("session end") << false;
    }

    void quitReleasesWhatIsHeld()
    {
        QFETCH(bool, fromTray);
        qApp->setQuitOnLastWindowClosed(false);
        hidsim::reset();
        hidsim::KeyboardConfig config;
        config.serialNumber = "SerialNumberOfKeyboardA000000001";
        const int id = hidsim::addKeyboard(config);
        writeUserSettings({{"AutoStart/isAutoStart", false},
                           {"MinimizeToTray/isMinimizeToTray", true},
                           {"CloseToTray/isCloseToTray", true}});
        auto program = std::make_unique<quorixtest::ProgramWindow>(new ManualDeviceChangeSource);
        DMainWidget* w = program->get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        DDevicePage* page = w->devicePage();
        QTRY_VERIFY_WITH_TIMEOUT(quorixtest::controllerOf(*page).openKeyboards().currentHid() && !quorixtest::controllerOf(*page).keyboardLoader().isLoading(), 30000);

        // B presses the left mouse button; F2 starts a toggle macro that
        // holds Shift+A for a minute.
        const QByteArray file = quorixtest::controllerOf(*page).profileXmlPath();
        const QByteArray profile = QByteArray::number(page->controller().profileIndex());
        xmlInterface xml;
        QVERIFY(xml.InsertBindMacro(file, profile,
                                    {keyEvent(kLeftShift, "down", "0"), keyEvent(kA, "down", "0"),
                                     keyEvent(kA, "up", "60000"), keyEvent(kLeftShift, "up", "0")},
                                    "7", "Macro7"));
        QVERIFY(xml.InsertKeyItem(file, profile, QByteArray::number(kB), "Key", "4", "1", "1", "0"));
        QVERIFY(xml.InsertKeyItem(file, profile, QByteArray::number(kF2), "Key", "1", "1", "3", "7"));
        quorixtest::controllerOf(*page).switchProfile(page->controller().profileIndex());

        hidsim::injectKeys(id, 0, {kF2});
        hidsim::injectKeys(id, 0, {});
        hidsim::injectKeys(id, 0, {kB, kD});
        hidsim::Report media{};
        media[0] = 0x01;
        media[1] = 0x06;
        media[5] = 3;
        media[6] = 0x01;
        hidsim::inject(id, media);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const std::vector<hidsim::Written> all = hidsim::written(id);
                const hidsim::Written* key = lastOf(all, 0x04);
                const hidsim::Written* mouse = lastOf(all, 0x13);
                const hidsim::Written* consumer = lastOf(all, 0x06);
                return holds(key, kA) && holds(key, kD) && (key->data[6] & 0x02) && mouse && mouse->data[6] == 0x01
                    && consumer && consumer->data[6] == 0x01;
            }(),
            30000);

        QEventLoop loop;
        QTimer::singleShot(0, w, [&] {
            if (fromTray) {
                w->trayMenu()->actions().last()->trigger();
            } else {
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(qApp, &quit);
            }
        });
        QTimer::singleShot(60000, &loop, [&] { loop.exit(99); });
        QCOMPARE(loop.exec(), 0);
        // As the application object does once its event loop has ended.
        program.reset();

        const std::vector<hidsim::Written> all = hidsim::written(id);
        for (uint8_t command : {0x04, 0x06, 0x13}) {
            const hidsim::Written* last = lastOf(all, command);
            QVERIFY(last);
            QVERIFY2(std::all_of(last->data.begin() + 6, last->data.end(), [](uint8_t b) { return b == 0; }),
                     qPrintable(QStringLiteral("report 0x%1 left held").arg(command, 0, 16)));
        }
    }
};

QTEST_MAIN(TestFrameQuitRelease)
#include "test_frame_quit_release.moc"
