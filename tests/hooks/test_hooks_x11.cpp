// The hooks on a real X server (run under Xvfb): key and mouse input injected
// with xdotool comes out with the codes the macro editor stores, keys are kept
// from other windows while the hooks are in place, and the keyboard grab goes
// with the hooks.

#include "WindowsHookInterface.h"
#include "inputHook.h"
#include "keyTables.h"
#include "x11InputSession.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int waitLimitMs = 10000;

// The window of "another program": a line edit that has the keyboard focus,
// noting what reaches it.
class TargetWindow : public QWidget
{
public:
    TargetWindow()
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        edit->installEventFilter(this);
        setGeometry(100, 100, 300, 80);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            ++focusLosses;
        if (event->type() == QEvent::MouseButtonPress)
            clickModifiers.push_back(static_cast<QMouseEvent*>(event)->modifiers());
        return QWidget::eventFilter(watched, event);
    }

    QLineEdit* edit = nullptr;
    int focusLosses = 0;
    std::vector<Qt::KeyboardModifiers> clickModifiers;
};

struct MouseEvent
{
    WPARAM message;
    MouseHookRecord record;
};

class DummySink final : public InputHookSink
{
public:
    bool keyboardEvent(int, bool) override { return true; }
    void mouseEvent(WPARAM, const MouseHookRecord&) override {}
};

} // namespace

class HooksX11Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keysComeWithTheirVirtualKeyCodes_data();
    void keysComeWithTheirVirtualKeyCodes();
    void heldKeyIsOnePressWhileItRepeats();
    void mouseButtonsAndWheelComeWithTheirMessages();
    void keysAreKeptFromOtherWindowsUntilUninstall();
    void lockKeysAndCtrlStillAct();
    void grabGoesWithTheBackend();
    void keymapAgreesWithKeyPositions();

private:
    void xdotool(const QStringList& arguments);
    bool sawKey(int keyCode, int flag) const;
    int countKey(int keyCode, int flag) const;
    int countMessage(WPARAM message) const;
    static long probeGrab();

    std::unique_ptr<TargetWindow> m_window;
    std::unique_ptr<WindowsHookInterface> m_hook;
    std::vector<std::pair<int, int>> m_keys;
    std::vector<MouseEvent> m_mouse;
    bool m_offGuiThread = false;
};

void HooksX11Test::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "these tests run under an X server (xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed to inject input");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void HooksX11Test::init()
{
    WindowsHookInterface::setBackend(createInputHookBackend());
    m_keys.clear();
    m_mouse.clear();
    m_offGuiThread = false;

    m_window = std::make_unique<TargetWindow>();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get(), waitLimitMs));
    m_window->edit->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->edit->hasFocus(), waitLimitMs);
    m_window->focusLosses = 0;

    m_hook = std::make_unique<WindowsHookInterface>();
    connect(m_hook.get(), &WindowsHookInterface::sigKeyboardRecviveStreamEX, this, [this](int keyCode, int flag) {
        m_offGuiThread |= QThread::currentThread() != qApp->thread();
        m_keys.emplace_back(keyCode, flag);
    });
    connect(m_hook.get(), &WindowsHookInterface::sigMouseRecviveStream, this,
            [this](int, WPARAM wParam, LPARAM lParam) {
                m_offGuiThread |= QThread::currentThread() != qApp->thread();
                m_mouse.push_back({wParam, *reinterpret_cast<const MouseHookRecord*>(lParam)});
            });
}

void HooksX11Test::cleanup()
{
    m_hook->uninstallHooks();
    QVERIFY(!m_offGuiThread);
    m_hook.reset();
    m_window.reset();
    WindowsHookInterface::setBackend(nullptr);
}

void HooksX11Test::xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    QVERIFY2(process.waitForFinished(waitLimitMs), qPrintable(arguments.join(' ')));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             qPrintable(arguments.join(' ') + ": " + process.readAllStandardError()));
}

bool HooksX11Test::sawKey(int keyCode, int flag) const
{
    return countKey(keyCode, flag) > 0;
}

int HooksX11Test::countKey(int keyCode, int flag) const
{
    return int(std::count(m_keys.begin(), m_keys.end(), std::make_pair(keyCode, flag)));
}

int HooksX11Test::countMessage(WPARAM message) const
{
    return int(std::count_if(m_mouse.begin(), m_mouse.end(),
                             [message](const MouseEvent& event) { return event.message == message; }));
}

// Tries to take the keyboard from a connection of its own: 0 when that works
// (and lets go at once), otherwise the failure.
long HooksX11Test::probeGrab()
{
    X11InputSession probe([](const X11InputEvent&) {});
    const long opened = probe.open();
    if (opened != InputHookNoError)
        return opened;
    return probe.grabKeyboard();
}

void HooksX11Test::keysComeWithTheirVirtualKeyCodes_data()
{
    QTest::addColumn<QString>("keysym");
    QTest::addColumn<int>("keyCode");
    QTest::newRow("a") << "a" << 0x41;
    QTest::newRow("z") << "z" << 0x5A;
    QTest::newRow("1") << "1" << 0x31;
    QTest::newRow("Esc") << "Escape" << 27;
    QTest::newRow("F1") << "F1" << 112;
    QTest::newRow("F12") << "F12" << 123;
    QTest::newRow("Enter") << "Return" << 13;
    QTest::newRow("Num Enter") << "KP_Enter" << 0x10D;
    QTest::newRow("Num 7") << "KP_Home" << 103;
    QTest::newRow("Num 0") << "KP_Insert" << 96;
    QTest::newRow("Num /") << "KP_Divide" << 111;
    QTest::newRow("left Shift") << "Shift_L" << 160;
    QTest::newRow("right Shift") << "Shift_R" << 161;
    QTest::newRow("left Ctrl") << "Control_L" << 162;
    QTest::newRow("right Ctrl") << "Control_R" << 163;
    QTest::newRow("left Alt") << "Alt_L" << 164;
    QTest::newRow("right Alt") << "Alt_R" << 165;
    QTest::newRow("left Win") << "Super_L" << 91;
    QTest::newRow("Context Menu") << "Menu" << 93;
    QTest::newRow("; :") << "semicolon" << 186;
    QTest::newRow("backslash") << "backslash" << 220;
    QTest::newRow("PrtSc") << "Print" << 44;
    QTest::newRow("Page Down") << "Next" << 34;
    QTest::newRow("Mute") << "XF86AudioMute" << 173;
    QTest::newRow("Volume+") << "XF86AudioRaiseVolume" << 175;
    QTest::newRow("Calculator") << "XF86Calculator" << 183;
}

void HooksX11Test::keysComeWithTheirVirtualKeyCodes()
{
    QFETCH(QString, keysym);
    QFETCH(int, keyCode);
    QCOMPARE(m_hook->installHooks(), 1);
    xdotool({"keydown", keysym});
    QTRY_VERIFY_WITH_TIMEOUT(sawKey(keyCode, 1), waitLimitMs);
    xdotool({"keyup", keysym});
    QTRY_VERIFY_WITH_TIMEOUT(sawKey(keyCode, 0), waitLimitMs);
    // xdotool holds a left modifier along with a right one; the key itself
    // comes once each way.
    QCOMPARE(countKey(keyCode, 1), 1);
    QCOMPARE(countKey(keyCode, 0), 1);
}

void HooksX11Test::heldKeyIsOnePressWhileItRepeats()
{
    QCOMPARE(m_hook->installHooks(), 1);
    xdotool({"keydown", "a"});
    // The time is the point: longer than the server's delay before it repeats
    // a held key. A slow machine can only bring fewer repeats, and so hide a
    // fault, never fail the test.
    QTest::qWait(1500);
    xdotool({"keyup", "a"});
    QTRY_VERIFY_WITH_TIMEOUT(sawKey(0x41, 0), waitLimitMs);
    QCOMPARE(countKey(0x41, 1), 1);
    QCOMPARE(countKey(0x41, 0), 1);
}

void HooksX11Test::mouseButtonsAndWheelComeWithTheirMessages()
{
    QCOMPARE(m_hook->installHooks(), 1);
    xdotool({"mousemove", "200", "150"});
    QTRY_VERIFY_WITH_TIMEOUT(countMessage(WmMouseMove) > 0, waitLimitMs);
    QCOMPARE(m_mouse.back().record.x, 200);
    QCOMPARE(m_mouse.back().record.y, 150);
    QCOMPARE(m_mouse.back().message, WPARAM(512));

    // Each click is followed by a key, whose arrival tells that everything
    // the click gave has arrived too. A wheel notch is one message with its
    // delta in the high word; the button release X adds to it is none.
    const struct
    {
        const char* button;
        std::vector<WPARAM> messages;
        qint16 highWord;
    } clicks[] = {
        {"1", {513, 514}, 0},   {"3", {516, 517}, 0},  {"2", {519, 520}, 0},
        {"4", {522}, 120},      {"5", {522}, -120},    {"6", {526}, -120},
        {"7", {526}, 120},      {"8", {523, 524}, 1},  {"9", {523, 524}, 2},
    };
    for (const auto& click : clicks) {
        m_mouse.clear();
        m_keys.clear();
        xdotool({"click", click.button});
        xdotool({"key", "Shift_L"});
        QTRY_VERIFY_WITH_TIMEOUT(sawKey(0xA0, 0), waitLimitMs);
        std::vector<WPARAM> messages;
        for (const MouseEvent& event : m_mouse) {
            messages.push_back(event.message);
            QCOMPARE(qint16(event.record.mouseData >> 16), click.highWord);
            QCOMPARE(event.record.x, 200);
            QCOMPARE(event.record.y, 150);
        }
        QVERIFY2(messages == click.messages, click.button);
    }
}

void HooksX11Test::keysAreKeptFromOtherWindowsUntilUninstall()
{
    QCOMPARE(m_hook->installHooks(), 1);
    QCOMPARE(probeGrab(), long(InputHookErrorGrabFailed + 1)); // already grabbed
    xdotool({"key", "a"});
    QTRY_VERIFY_WITH_TIMEOUT(sawKey(0x41, 0), waitLimitMs);
    // Room for the key to reach the window, which it must not: a slow machine
    // can only hide that fault, never fail the test.
    QTest::qWait(300);
    QCOMPARE(m_window->edit->text(), QString());
    // The window kept its focus, so a key field of ours would not have taken the hooks away.
    QCOMPARE(m_window->focusLosses, 0);
    QVERIFY(m_window->edit->hasFocus());

    QCOMPARE(m_hook->uninstallHooks(), 1);
    QCOMPARE(probeGrab(), long(InputHookNoError));
    xdotool({"key", "b"});
    QTRY_COMPARE_WITH_TIMEOUT(m_window->edit->text(), QStringLiteral("b"), waitLimitMs);
    QVERIFY(!sawKey(0x42, 1));
    QVERIFY(!sawKey(0x42, 0));
}

void HooksX11Test::lockKeysAndCtrlStillAct()
{
    // Caps Lock pressed under the hooks still switches the lock on.
    QCOMPARE(m_hook->installHooks(), 1);
    xdotool({"key", "Caps_Lock"});
    QTRY_VERIFY_WITH_TIMEOUT(sawKey(0x14, 0), waitLimitMs);
    QCOMPARE(m_hook->uninstallHooks(), 1);
    xdotool({"key", "a"});
    xdotool({"key", "Caps_Lock"});
    QTRY_COMPARE_WITH_TIMEOUT(m_window->edit->text(), QStringLiteral("A"), waitLimitMs);

    // Ctrl held under the hooks acts on the clicks of other windows, and the
    // click reaches its window while the hook reports it.
    QCOMPARE(m_hook->installHooks(), 1);
    xdotool({"keydown", "Control_L"});
    QTRY_VERIFY_WITH_TIMEOUT(sawKey(0xA2, 1), waitLimitMs);
    const QPoint target = m_window->edit->mapToGlobal(m_window->edit->rect().center());
    xdotool({"mousemove", QString::number(target.x()), QString::number(target.y()), "click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(countMessage(514) == 1, waitLimitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->clickModifiers.size(), size_t(1), waitLimitMs);
    QVERIFY(m_window->clickModifiers[0].testFlag(Qt::ControlModifier));
    xdotool({"keyup", "Control_L"});
    QTRY_VERIFY_WITH_TIMEOUT(sawKey(0xA2, 0), waitLimitMs);
}

void HooksX11Test::grabGoesWithTheBackend()
{
    DummySink sink;
    long error = InputHookNoError;
    auto backend = createInputHookBackend();
    QVERIFY(backend->installKeyboardHook(&sink, &error));
    QVERIFY(backend->installMouseHook(&sink, &error));
    QCOMPARE(probeGrab(), long(InputHookErrorGrabFailed + 1));
    backend.reset();
    QCOMPARE(probeGrab(), long(InputHookNoError));

    // A failed keyboard install leaves no grab behind either.
    X11InputSession holder([](const X11InputEvent&) {});
    QCOMPARE(holder.open(), long(InputHookNoError));
    QCOMPARE(holder.grabKeyboard(), long(InputHookNoError));
    backend = createInputHookBackend();
    QVERIFY(!backend->installKeyboardHook(&sink, &error));
    QCOMPARE(error, long(InputHookErrorGrabFailed + 1));
    holder.ungrabKeyboard();
    QCOMPARE(probeGrab(), long(InputHookNoError));
}

void HooksX11Test::keymapAgreesWithKeyPositions()
{
    // On the server's US layout, naming a key by its keysym and by its place
    // must give the same code: a slip in either table shows here.
    X11InputSession session([](const X11InputEvent&) {});
    QCOMPARE(session.open(), long(InputHookNoError));
    int placed = 0;
    for (int keycode = 8; keycode < 256; ++keycode) {
        const int byPlace = virtualKeyForEvdevKeycode(keycode);
        if (byPlace == 0)
            continue;
        ++placed;
        QVERIFY2(session.virtualKeyForKeycode(keycode) == byPlace, qPrintable(QString::number(keycode)));
    }
    QVERIFY(placed > 100);
}

int main(int argc, char** argv)
{
    // These tests need the X server they run under, not the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    HooksX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hooks_x11.moc"
