// The hooks' own logic, over a fake desktop: registration, held keys, which
// keys are kept from other programs, installing and removing, diagnostics.

#include "WindowsHookInterface.h"
#include "fakeInputHookBackend.h"
#include "inputHook.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    capturedMessages << message;
}

using KeyEvent = std::pair<int, int>;

// Everything one hook object emits.
struct Received
{
    explicit Received(WindowsHookInterface& hook)
    {
        QObject::connect(&hook, &WindowsHookInterface::sigKeyboardRecviveStreamEX,
                         [this](int keyCode, int flag) { keys.emplace_back(keyCode, flag); });
        QObject::connect(&hook, &WindowsHookInterface::sigMouseRecviveStream,
                         [this](int nCode, WPARAM wParam, LPARAM lParam) {
                             codes.push_back(nCode);
                             messages.push_back(wParam);
                             // The record lives only during the emission: read it now.
                             records.push_back(*reinterpret_cast<const MouseHookRecord*>(lParam));
                         });
        QObject::connect(&hook, &WindowsHookInterface::sigKeyboardRecviveStream,
                         [this](int, WPARAM, LPARAM) { ++unreportedKeys; });
    }
    std::vector<KeyEvent> keys;
    // The keyboard signal the key capture pages connect to, which no key emits.
    int unreportedKeys = 0;
    std::vector<int> codes;
    std::vector<WPARAM> messages;
    std::vector<MouseHookRecord> records;
};

class HooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<FakeInputHookBackend>(log);
        desktop = backend.get();
        WindowsHookInterface::setBackend(std::move(backend));
        capturedMessages.clear();
        previousHandler = qInstallMessageHandler(captureMessage);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        WindowsHookInterface::setBackend(std::make_unique<FakeInputHookBackend>());
    }

    std::shared_ptr<FakeInputHookBackend::Log> log = std::make_shared<FakeInputHookBackend::Log>();
    FakeInputHookBackend* desktop = nullptr;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(HooksTest, EventsGoToTheObjectConstructedLast)
{
    auto first = std::make_unique<WindowsHookInterface>();
    Received toFirst(*first);
    auto second = std::make_unique<WindowsHookInterface>();
    Received toSecond(*second);

    ASSERT_EQ(first->installHooks(), 1);
    desktop->key(0x41, true);
    EXPECT_TRUE(toFirst.keys.empty());
    EXPECT_EQ(toSecond.keys, (std::vector<KeyEvent>{{0x41, 1}}));

    // Without a registered object the hooks run on and emit nothing; the
    // first object does not take the registration back.
    second.reset();
    EXPECT_EQ(desktop->key(0x41, false), FakeInputHookBackend::Kept);
    EXPECT_TRUE(toFirst.keys.empty());

    WindowsHookInterface third;
    Received toThird(third);
    first.reset(); // no longer registered: the third one stays the receiver
    desktop->key(0x42, true);
    EXPECT_EQ(toThird.keys, (std::vector<KeyEvent>{{0x42, 1}}));
    third.uninstallHooks();
}

// The capture pages' keyboard slot hangs on a signal no key or mouse event
// emits; a key reaches a page only through its EX twin, on the object
// constructed last.
TEST_F(HooksTest, KeysAndMouseEventsNeverEmitTheCapturePagesKeyboardSignal)
{
    WindowsHookInterface hook;
    Received received(hook);
    ASSERT_EQ(hook.installHooks(), 1);

    desktop->key(0x41, true);
    desktop->key(0x41, false);
    desktop->key(0xA2, true);
    desktop->key(0xA2, false);
    ASSERT_TRUE(desktop->mouse(WmLButtonDown, MouseHookRecord()));
    EXPECT_EQ(received.keys.size(), 4u);
    EXPECT_EQ(received.codes.size(), 1u);
    EXPECT_EQ(received.unreportedKeys, 0);
    hook.uninstallHooks();
}

TEST_F(HooksTest, HeldKeyRepeatsGiveNoSignal)
{
    WindowsHookInterface hook;
    Received received(hook);
    ASSERT_EQ(hook.installHooks(), 1);

    desktop->key(0x41, true);
    desktop->key(0x41, true);
    desktop->key(0x41, true);
    desktop->key(0x41, false);
    desktop->key(0x41, true);
    EXPECT_EQ(received.keys, (std::vector<KeyEvent>{{0x41, 1}, {0x41, 0}, {0x41, 1}}));
    hook.uninstallHooks();
}

// The hooks see every key typed while a capture or a recording runs: their
// codes reach the debug output (and so the journal) only when the report
// category asks for them.
TEST_F(HooksTest, KeyCodesReachTheDebugOutputOnlyWithTheReportCategory)
{
    for (bool traced : {false, true}) {
        SCOPED_TRACE(traced);
        QLoggingCategory::setFilterRules(QStringLiteral("quorix.reports.debug=%1").arg(traced ? "true" : "false"));
        capturedMessages.clear();
        WindowsHookInterface hook;
        ASSERT_EQ(hook.installHooks(), 1);
        desktop->key(0x41, true);
        desktop->key(0x41, false);
        hook.uninstallHooks();
        const std::string expected = traced ? "------------------------------- 1 keyIS press: 65\n"
                                              "------------------------------- 2 keyIS release: 65"
                                            : "";
        EXPECT_EQ(capturedMessages.join('\n').toStdString(), expected);
    }
    QLoggingCategory::setFilterRules(QString());
}

TEST_F(HooksTest, ReleaseOfAKeyNotHeldIsReported)
{
    WindowsHookInterface hook;
    Received received(hook);
    ASSERT_EQ(hook.installHooks(), 1);
    desktop->key(0x46, false);
    EXPECT_EQ(received.keys, (std::vector<KeyEvent>{{0x46, 0}}));
    hook.uninstallHooks();
}

TEST_F(HooksTest, InstallingTwiceInstallsOnceAndForgetsHeldKeys)
{
    WindowsHookInterface hook;
    Received received(hook);
    ASSERT_EQ(hook.installHooks(), 1);
    desktop->key(0x41, true);

    EXPECT_EQ(hook.installHooks(), 1);
    EXPECT_EQ(log->keyboardInstalls, 1);
    EXPECT_EQ(log->mouseInstalls, 1);
    // The held key's next repeat now counts as a new press.
    desktop->key(0x41, true);
    EXPECT_EQ(received.keys, (std::vector<KeyEvent>{{0x41, 1}, {0x41, 1}}));
    hook.uninstallHooks();
}

TEST_F(HooksTest, HeldKeyTableKeeps128Keys)
{
    WindowsHookInterface hook;
    Received received(hook);
    ASSERT_EQ(hook.installHooks(), 1);
    for (int keyCode = 1; keyCode <= 128; ++keyCode)
        desktop->key(keyCode, true);
    ASSERT_EQ(received.keys.size(), 128u);

    // All 128 are held: repeating the last one gives nothing.
    desktop->key(128, true);
    EXPECT_EQ(received.keys.size(), 128u);

    // A full table reports a press it cannot keep, and so reports it again.
    desktop->key(200, true);
    desktop->key(200, true);
    EXPECT_EQ(received.keys.size(), 130u);

    // A release makes room; the key is held from its next press on.
    desktop->key(1, false);
    desktop->key(200, true);
    desktop->key(200, true);
    EXPECT_EQ(received.keys.size(), 132u);
    EXPECT_EQ(received.keys.back(), KeyEvent(200, 1));

    // Releasing a key from the middle keeps the later ones held.
    desktop->key(64, false);
    desktop->key(65, true);
    desktop->key(128, true);
    EXPECT_EQ(received.keys.size(), 133u);
    hook.uninstallHooks();
}

TEST_F(HooksTest, OnlyLockKeysAndCtrlGoOnToOtherPrograms)
{
    struct Case
    {
        int keyCode;
        FakeInputHookBackend::KeyOutcome outcome;
    };
    const Case cases[] = {
        {0x14, FakeInputHookBackend::PassedOn}, // Caps Lock
        {0x90, FakeInputHookBackend::PassedOn}, // Num Lock
        {0x91, FakeInputHookBackend::PassedOn}, // Scroll Lock
        {0xA2, FakeInputHookBackend::PassedOn}, // left Ctrl
        {0xA3, FakeInputHookBackend::PassedOn}, // right Ctrl
        {0x11, FakeInputHookBackend::Kept},     // Ctrl without a side
        {0xA0, FakeInputHookBackend::Kept},     // left Shift
        {0xA1, FakeInputHookBackend::Kept},     // right Shift
        {0xA4, FakeInputHookBackend::Kept},     // left Alt
        {0xA5, FakeInputHookBackend::Kept},     // right Alt
        {0x5B, FakeInputHookBackend::Kept},     // left Windows key
        {0x41, FakeInputHookBackend::Kept},     // A
        {0x0D, FakeInputHookBackend::Kept},     // Enter
        {0x1B, FakeInputHookBackend::Kept},     // Esc
        {0x13, FakeInputHookBackend::Kept},     // Pause
    };
    WindowsHookInterface hook;
    ASSERT_EQ(hook.installHooks(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyCode);
        EXPECT_EQ(desktop->key(c.keyCode, true), c.outcome);
        EXPECT_EQ(desktop->key(c.keyCode, false), c.outcome);
    }
    // A repeat of a held key is not taken by the hook.
    desktop->key(0x41, true);
    EXPECT_EQ(desktop->key(0x41, true), FakeInputHookBackend::PassedOn);
    hook.uninstallHooks();
}

TEST_F(HooksTest, FailedKeyboardHookInstallsNothingAndIsTriedAgain)
{
    WindowsHookInterface hook;
    desktop->keyboardFailure = 11;
    EXPECT_EQ(hook.installHooks(), 0);
    EXPECT_TRUE(capturedMessages.contains("Set keyboard Hook error, error code=11"));
    EXPECT_EQ(log->mouseInstalls, 0);
    EXPECT_EQ(desktop->key(0x41, true), FakeInputHookBackend::NotHooked);

    desktop->keyboardFailure = 0;
    EXPECT_EQ(hook.installHooks(), 1);
    EXPECT_EQ(log->keyboardInstalls, 2);
    EXPECT_EQ(log->mouseInstalls, 1);
    hook.uninstallHooks();
}

TEST_F(HooksTest, FailedMouseHookTakesTheKeyboardHookAway)
{
    WindowsHookInterface hook;
    desktop->mouseFailure = 3;
    EXPECT_EQ(hook.installHooks(), 0);
    EXPECT_TRUE(capturedMessages.contains("Set mouse Hook error, error code=3"));
    // No key stays swallowed behind a failed install.
    EXPECT_EQ(log->keyboardRemovals, 1);
    EXPECT_EQ(desktop->key(0x41, true), FakeInputHookBackend::NotHooked);

    // The next install tries both hooks again.
    desktop->mouseFailure = 0;
    EXPECT_EQ(hook.installHooks(), 1);
    EXPECT_EQ(log->keyboardInstalls, 2);
    EXPECT_EQ(log->mouseInstalls, 2);
    EXPECT_EQ(desktop->key(0x41, true), FakeInputHookBackend::Kept);
    hook.uninstallHooks();
}

TEST_F(HooksTest, AnyObjectRemovesTheOnePairOfHooks)
{
    WindowsHookInterface installer;
    WindowsHookInterface remover;
    ASSERT_EQ(installer.installHooks(), 1);
    EXPECT_EQ(remover.installHooks(), 1);
    EXPECT_EQ(log->keyboardInstalls, 1);

    EXPECT_EQ(remover.uninstallHooks(), 1);
    EXPECT_EQ(log->keyboardRemovals, 1);
    EXPECT_EQ(log->mouseRemovals, 1);
    EXPECT_EQ(desktop->key(0x41, true), FakeInputHookBackend::NotHooked);
    EXPECT_FALSE(desktop->mouse(WmMouseMove, MouseHookRecord()));

    // Removing again, or removing what was never installed, does nothing.
    EXPECT_EQ(installer.uninstallHooks(), 1);
    EXPECT_EQ(log->keyboardRemovals, 1);
    EXPECT_EQ(log->mouseRemovals, 1);
}

TEST_F(HooksTest, MouseEventsCarryTheirMessageAndRecord)
{
    WindowsHookInterface hook;
    Received received(hook);
    ASSERT_EQ(hook.installHooks(), 1);

    MouseHookRecord wheel;
    wheel.x = 640;
    wheel.y = -20;
    wheel.mouseData = 0xFF880000u; // one notch towards the user
    wheel.time = 1234;
    ASSERT_TRUE(desktop->mouse(WmMouseWheel, wheel));
    ASSERT_TRUE(desktop->mouse(WmLButtonDown, MouseHookRecord()));

    EXPECT_EQ(received.codes, (std::vector<int>{0, 0}));
    EXPECT_EQ(received.messages, (std::vector<WPARAM>{522, 513}));
    ASSERT_EQ(received.records.size(), 2u);
    EXPECT_EQ(received.records[0].x, 640);
    EXPECT_EQ(received.records[0].y, -20);
    EXPECT_EQ(received.records[0].mouseData, 0xFF880000u);
    EXPECT_EQ(received.records[0].time, 1234u);
    hook.uninstallHooks();
}

TEST_F(HooksTest, ReplacingTheBackendRemovesItsHooks)
{
    WindowsHookInterface hook;
    ASSERT_EQ(hook.installHooks(), 1);

    auto nextLog = std::make_shared<FakeInputHookBackend::Log>();
    WindowsHookInterface::setBackend(std::make_unique<FakeInputHookBackend>(nextLog));
    EXPECT_EQ(log->keyboardRemovals, 1);
    EXPECT_EQ(log->mouseRemovals, 1);
    EXPECT_TRUE(log->destroyed);

    EXPECT_EQ(hook.installHooks(), 1);
    EXPECT_EQ(nextLog->keyboardInstalls, 1);
    EXPECT_EQ(nextLog->mouseInstalls, 1);
    hook.uninstallHooks();
}

TEST_F(HooksTest, WithoutAnX11DisplayInstallingFailsAndNothingElseBreaks)
{
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    WindowsHookInterface::setBackend(createInputHookBackend());

    WindowsHookInterface hook;
    EXPECT_EQ(hook.installHooks(), 0);
    EXPECT_EQ(capturedMessages, QStringList{"Set keyboard Hook error, error code=1"});
    EXPECT_EQ(hook.uninstallHooks(), 1);
    EXPECT_EQ(hook.installHooks(), 0);
    EXPECT_EQ(capturedMessages.size(), 2);

    if (!display.isNull())
        qputenv("DISPLAY", display);
}

} // namespace
