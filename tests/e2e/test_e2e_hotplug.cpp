// The real main window with its real device page, in this process, on
// simulated keyboards; plug and unplug notices are injected in place of udev.
// A second keyboard plugged in is opened but not made current; when the
// current one is pulled out the other takes over.
//
// Whether a keyboard is current shows in what it is sent back for a key
// report that carries a mark in bytes the keyboard report does not use: the
// current keyboard gets the engine's answer, a plain frame without the mark;
// any other keyboard gets its report back unchanged, mark and all.

#include "DMainWidget.h"
#include "programWindow.h"
#include "deviceChangeManual.h"
#include "devicePageFixture.h"

#include <algorithm>

namespace {

using namespace devicePageTest;

const QString kNotice = QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-3 usb:v0416pB23C");
constexpr int kUsage = 0x04;
constexpr size_t kMarkAt = 40;
constexpr uint8_t kMark = 0x5A;

hidsim::Report markedKey()
{
    hidsim::Report r{};
    r[0] = 0x01;
    r[1] = 0x04;
    r[5] = 9;
    r[8] = kUsage;
    r[kMarkAt] = kMark;
    return r;
}

hidsim::Report answer()
{
    hidsim::Report r = markedKey();
    r[kMarkAt] = 0;
    return r;
}

int countWritten(int id, const hidsim::Report& data)
{
    const std::vector<hidsim::Written> all = hidsim::written(id);
    return int(std::count_if(all.begin(), all.end(), [&](const hidsim::Written& w) { return w.data == data; }));
}

class HotPlugInTheMainWindow : public DevicePageTest
{
protected:
    void TearDown() override
    {
        probe.reset();
        window.reset();
        DevicePageTest::TearDown();
    }

    void openWindow()
    {
        source = new ManualDeviceChangeSource;
        window = std::make_unique<quorixtest::ProgramWindow>(source);
        probe = std::make_unique<DDevicePageProbe>(*window->window().devicePage());
        // The window is up before the first keyboard's load (its serial
        // wait) is over.
        EXPECT_TRUE(waitForLoad());
    }

    QString pathOf(int id) const { return QString::fromStdString(hidsim::path(id)); }

    bool isCurrent(int id) const
    {
        return currentPath() == pathOf(id) && currentHid() && currentHid() == hid(pathOf(id));
    }

    // A current keyboard's marked key report is answered, not sent back.
    void expectAnswered(int id)
    {
        const int answers = countWritten(id, answer());
        hidsim::inject(id, markedKey());
        EXPECT_TRUE(waitUntil([&] { return countWritten(id, answer()) > answers; }));
        EXPECT_EQ(countWritten(id, markedKey()), 0);
        hidsim::injectKeys(id, 0, {});
    }

    // Any other keyboard gets its report back as it was, and no answer.
    void expectPassedBack(int id)
    {
        hidsim::inject(id, markedKey());
        EXPECT_TRUE(waitUntil([&] { return countWritten(id, markedKey()) == 1; }));
        QTest::qWait(300);             // time for an answer that must not come
        EXPECT_EQ(countWritten(id, answer()), 0);
    }

    ManualDeviceChangeSource* source = nullptr;
    std::unique_ptr<quorixtest::ProgramWindow> window;
};

TEST_F(HotPlugInTheMainWindow, SecondKeyboardIsOpenedButNotMadeCurrent)
{
    const int first = addKeyboard(kSerialA);
    openWindow();
    ASSERT_TRUE(waitUntil([&] { return isCurrent(first); }));
    ASSERT_TRUE(waitForEffects(first, 2));
    expectAnswered(first);

    const int second = addKeyboard(kSerialB);
    source->injectArrival(kNotice);
    ASSERT_TRUE(waitUntil([&] { return items().size() == 2; }));
    ASSERT_NE(hid(pathOf(second)), nullptr);
    EXPECT_TRUE(hid(pathOf(second))->isOpen());
    ASSERT_TRUE(waitUntil([&] { return !writtenWith(second, 0x15).empty(); }));
    const std::vector<hidsim::Written> writes = hidsim::written(second);
    const auto inquiry = std::find_if(writes.begin(), writes.end(),
                                      [](const hidsim::Written& w) { return isCommand(w, 0x15); });
    for (auto w = writes.begin(); w != inquiry; ++w) {
        // Only the enumeration's information exchange came before, elsewhere.
        EXPECT_NE(w->handle, inquiry->handle);
        EXPECT_TRUE(isCommand(*w, 0x01) || isCommand(*w, 0x0D)) << int(w->data[1]);
    }
    EXPECT_TRUE(isCurrent(first));
    expectPassedBack(second);
    EXPECT_TRUE(writtenWith(second, 0x07).empty());
    expectAnswered(first);
}

// The enumeration after the unplug meets the replies that the remaining
// keyboard's transport gets too; it skips them while it waits for its own, so
// the remaining keyboard is named, kept open and made current.
TEST_F(HotPlugInTheMainWindow, RemainingKeyboardTakesOverWhenTheCurrentOneGoes)
{
    const int first = addKeyboard(kSerialA);
    openWindow();
    ASSERT_TRUE(waitUntil([&] { return isCurrent(first); }));
    const int second = addKeyboard(kSerialB);
    source->injectArrival(kNotice);
    ASSERT_TRUE(waitUntil([&] { return !writtenWith(second, 0x15).empty(); }));

    hidsim::unplug(first);
    source->injectRemoval(kNotice);
    ASSERT_TRUE(waitUntil([&] { return items().size() == 1; }));
    EXPECT_EQ(hid(pathOf(first)), nullptr);
    ASSERT_TRUE(waitUntil([&] { return isCurrent(second); }));
    // Loaded as the current keyboard: its own folder and the profile's lights.
    EXPECT_TRUE(waitUntil([&] { return !writtenWith(second, 0x07).empty() && !writtenWith(second, 0x08).empty(); }));
    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialB));
    EXPECT_TRUE(QFile::exists(folderOf(kSerialB) + QStringLiteral("/quorixProFile.xml")));
    forgetWritesSoFar(second);
    expectAnswered(second);
}

// Typing goes on while a keyboard is plugged in: the wait and the
// identification of the new keyboard do not hold up the current keyboard's
// keys, which are answered before the new keyboard is even listed; the new
// keyboard, identified while keys come in, is opened and the current one kept.
TEST_F(HotPlugInTheMainWindow, KeysAreAnsweredWhileAKeyboardIsPluggedIn)
{
    const int first = addKeyboard(kSerialA);
    openWindow();
    ASSERT_TRUE(waitUntil([&] { return isCurrent(first); }));
    ASSERT_TRUE(waitForEffects(first, 2));

    const int second = addKeyboard(kSerialB);
    source->injectArrival(kNotice);
    const int answers = countWritten(first, answer());
    hidsim::inject(first, markedKey());
    ASSERT_TRUE(waitUntil([&] { return countWritten(first, answer()) > answers; }));
    EXPECT_EQ(items().size(), 1) << "the key waited for the enumeration";
    hidsim::injectKeys(first, 0, {});

    // Keys typed on the new keyboard during its identification.
    for (int i = 0; i < 40 && items().size() < 2; ++i) {
        hidsim::injectKeys(second, 0, {0x04});
        hidsim::injectKeys(second, 0, {});
        QTest::qWait(25);
    }
    ASSERT_TRUE(waitUntil([&] { return items().size() == 2; }));
    EXPECT_TRUE(hid(pathOf(second))->isOpen());
    EXPECT_TRUE(isCurrent(first));
    expectAnswered(first);
}

// A keyboard that is listed but refuses to be opened at first (another
// program holds it, its node is not ready) is opened by a later try while it
// stays plugged in, with no plug notice, and is loaded and answered as the
// current keyboard; the second keyboard, refused too, opens as well.
TEST_F(HotPlugInTheMainWindow, AKeyboardWhoseOpenFailedIsOpenedLaterWhileItStaysPluggedIn)
{
    OpenKeyboardRegistry::reopenFirstMs = 50;
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    // Each keyboard's identification opens it once; its transport's opens
    // are refused three times.
    hidsim::refuseOpens(first, 3, 1);
    hidsim::refuseOpens(second, 3, 1);
    openWindow();
    ASSERT_EQ(items().size(), 2);

    EXPECT_TRUE(waitUntil([&] { return isCurrent(first) && hid(pathOf(first))->isOpen(); }, 20000));
    EXPECT_TRUE(waitUntil([&] { return hid(pathOf(second)) && hid(pathOf(second))->isOpen(); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return !writtenWith(first, 0x07).empty(); }, 20000)) << "never loaded";
    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialA));
    expectAnswered(first);
    expectPassedBack(second);
    OpenKeyboardRegistry::reopenFirstMs = 500;
}

// Without any plug or unplug notice (no udev: containers, some sandboxes):
// a keyboard whose handle fails is closed as if it had been pulled out, and
// once it is back it is found by the next enumeration, reopened, loaded and
// answered as the current keyboard again.
TEST_F(HotPlugInTheMainWindow, AKeyboardWhoseHandleFailedIsReopenedWithoutAnyNotice)
{
    OpenKeyboardRegistry::reopenFirstMs = 50;
    const int first = addKeyboard(kSerialA);
    openWindow();
    ASSERT_TRUE(waitUntil([&] { return isCurrent(first); }));
    ASSERT_TRUE(waitForEffects(first, 2));
    MainHidInterFace* const dead = hid(pathOf(first));

    hidsim::unplug(first);
    EXPECT_TRUE(waitUntil([&] { return items().isEmpty(); }, 20000)) << "the dead keyboard stayed";

    forgetWritesSoFar(first);
    hidsim::plug(first);
    ASSERT_TRUE(waitUntil([&] { return isCurrent(first) && currentHid() != dead && currentHid()->isOpen(); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return !writtenWith(first, 0x07).empty(); }, 20000)) << "never loaded";
    expectAnswered(first);
    OpenKeyboardRegistry::reopenFirstMs = 500;
}

} // namespace
