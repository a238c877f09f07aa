// The registry of open keyboards against the simulated keyboard: one record
// per keyboard with its real transport, which keyboard's reports are delivered,
// retiring an unplugged keyboard's transport, and the last enumeration.

#include "openKeyboardRegistry.h"

#include "MainHidInterFace.h"
#include "hidsim.h"
#include "keyboardIdentity.h"
#include "transportTestSupport.h"

#include <gtest/gtest.h>

#include <QObject>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using transporttest::keyReport;
using transporttest::simPath;
using transporttest::waitUntil;

hidStructInfo infoOf(int keyboard, const char* model = "Board26")
{
    hidStructInfo info;
    info.vendorId = keyboardIdentity::vendorId;
    info.productId = keyboardIdentity::productId;
    copyHidField(info.path, hidsim::path(keyboard).c_str());
    copyHidField(info.hidName, model);
    return info;
}

class OpenKeyboardRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { hidsim::reset(); }
    void TearDown() override
    {
        registry.reset();
        hidsim::reset();
    }

    int addKeyboard()
    {
        hidsim::KeyboardConfig config;
        return hidsim::addKeyboard(config);
    }

    // Opens the keyboard with a fresh entry and counts the key reports it
    // delivers (the transport's own inquiries bring other replies too).
    MainHidInterFace* open(int keyboard, QObject* entry, bool deliverReports = true)
    {
        auto count = std::make_shared<std::atomic<int>>(0);
        MainHidInterFace* hid = registry->open(infoOf(keyboard), entry, deliverReports, [&](MainHidInterFace* h) {
            ++wired;
            // Wired before the thread starts, so no report can be missed.
            EXPECT_FALSE(h->isRunning());
            QObject::connect(
                h, &MainHidInterFace::sigHidDataArrived, h,
                [count](const hidReport::Frame& data, int, int) {
                    if (data[1] == 0x04)
                        ++*count;
                },
                Qt::DirectConnection);
        });
        deliveries[hid] = count;
        return hid;
    }

    std::unique_ptr<OpenKeyboardRegistry> registry = std::make_unique<OpenKeyboardRegistry>();
    std::map<MainHidInterFace*, std::shared_ptr<std::atomic<int>>> deliveries;
    int wired = 0;
    QObject entryA;
    QObject entryB;
};

TEST_F(OpenKeyboardRegistryTest, OpensOneRecordPerKeyboardInOrderWithItsOwnRunningTransport)
{
    const int a = addKeyboard();
    const int b = addKeyboard();
    MainHidInterFace* hidA = open(a, &entryA);
    MainHidInterFace* hidB = open(b, &entryB);

    EXPECT_EQ(wired, 2);
    ASSERT_NE(hidA, hidB);
    EXPECT_TRUE(hidA->isOpen());
    EXPECT_TRUE(hidB->isRunning());
    EXPECT_NE(hidA->getThreadIndex(), hidB->getThreadIndex());
    EXPECT_EQ(registry->openPaths(), QStringList({simPath(a), simPath(b)}));
    EXPECT_EQ(registry->entries(), QList<QObject*>({&entryA, &entryB}));
    EXPECT_EQ(registry->hid(simPath(b)), hidB);
    EXPECT_EQ(registry->entry(simPath(a)), &entryA);
    EXPECT_EQ(registry->find(simPath(a))->info.hidName, std::string("Board26"));
    EXPECT_TRUE(registry->ownsOpenTransport(hidA));
    EXPECT_EQ(registry->hid(QStringLiteral("/no/such/path")), nullptr);
    // A transport reads and writes through handles of its own, and each of
    // its two reading threads waits on one more.
    EXPECT_EQ(hidsim::openHandleCount(a), 4);
}

TEST_F(OpenKeyboardRegistryTest, AKeyboardThatCannotBeOpenedKeepsItsRecordWithAClosedTransport)
{
    hidsim::KeyboardConfig config;
    config.openError = "Permission denied";
    const int broken = hidsim::addKeyboard(config);
    MainHidInterFace* hid = open(broken, &entryA);

    ASSERT_NE(hid, nullptr);
    EXPECT_FALSE(hid->isOpen());
    EXPECT_FALSE(hid->isRunning());
    EXPECT_EQ(registry->count(), 1);
    registry->setCurrentTransport(simPath(broken));
    EXPECT_EQ(registry->currentHid(), hid);
    EXPECT_FALSE(registry->currentHidIsOpen());
}

// Opens refused at first (the node busy or not ready yet) are tried again
// while the keyboard is listed; once open, the transport runs and delivers.
TEST_F(OpenKeyboardRegistryTest, AKeyboardWhoseOpensAreRefusedIsOpenedByALaterTry)
{
    OpenKeyboardRegistry::reopenFirstMs = 20;
    const int k = addKeyboard();
    hidsim::refuseOpens(k, 3);
    registry->setEnumeration({infoOf(k)});
    MainHidInterFace* hid = open(k, &entryA);
    ASSERT_FALSE(hid->isOpen());
    registry->setCurrentEntry(&entryA);
    registry->setCurrentTransport(simPath(k));

    EXPECT_TRUE(waitUntil([&] { return hid->isOpen() && hid->isRunning(); }));
    EXPECT_EQ(registry->hid(simPath(k)), hid);
    EXPECT_EQ(hidsim::openAttempts(k).size(), 7u);   // three refused, then all four handles
    hidsim::inject(k, keyReport(0x04));
    EXPECT_TRUE(waitUntil([&] { return *deliveries[hid] > 0; }));
    OpenKeyboardRegistry::reopenFirstMs = 500;
}

// An open that never succeeds is tried less and less often, never in a loop.
TEST_F(OpenKeyboardRegistryTest, AnOpenThatKeepsFailingIsTriedWithGrowingPauses)
{
    OpenKeyboardRegistry::reopenFirstMs = 20;
    OpenKeyboardRegistry::reopenMaxMs = 80;
    hidsim::KeyboardConfig config;
    config.openError = "Permission denied";
    const int k = hidsim::addKeyboard(config);
    registry->setEnumeration({infoOf(k)});
    open(k, &entryA);

    ASSERT_TRUE(waitUntil([&] { return hidsim::openAttempts(k).size() >= 6; }));
    const std::vector<uint64_t> at = hidsim::openAttempts(k);
    for (size_t i = 1; i < 6; ++i) {
        const uint64_t pauseMs = (at[i] - at[i - 1]) / 1000000;
        // Timers may be late, never early: each pause is at least its step.
        EXPECT_GE(pauseMs + 1, uint64_t(OpenKeyboardRegistry::reopenDelayMs(int(i)))) << "pause " << i;
    }
    EXPECT_EQ(OpenKeyboardRegistry::reopenDelayMs(1), 20);
    EXPECT_EQ(OpenKeyboardRegistry::reopenDelayMs(3), 80);
    EXPECT_EQ(OpenKeyboardRegistry::reopenDelayMs(50), 80);

    OpenKeyboardRegistry::reopenFirstMs = 500;
    OpenKeyboardRegistry::reopenMaxMs = 30000;
}

TEST_F(OpenKeyboardRegistryTest, OnlyTheCurrentKeyboardDeliversItsReportsTheOthersPassThemBack)
{
    const int a = addKeyboard();
    const int b = addKeyboard();
    MainHidInterFace* hidA = open(a, &entryA, false);
    MainHidInterFace* hidB = open(b, &entryB, false);
    registry->setCurrentEntry(&entryB);
    registry->setCurrentTransport(simPath(b));
    EXPECT_EQ(registry->currentHid(), hidB);
    EXPECT_EQ(registry->currentPath(), simPath(b));
    EXPECT_TRUE(registry->currentHidIsOpen());

    hidsim::inject(a, keyReport(0x04));
    hidsim::inject(b, keyReport(0x05));
    EXPECT_TRUE(waitUntil([&] { return *deliveries[hidB] == 1; }));
    EXPECT_TRUE(transporttest::waitForReport(a, keyReport(0x04)));
    EXPECT_EQ(*deliveries[hidA], 0);

    // Switching over turns both around.
    registry->setCurrentTransport(simPath(a));
    hidsim::inject(a, keyReport(0x06));
    hidsim::inject(b, keyReport(0x07));
    EXPECT_TRUE(waitUntil([&] { return *deliveries[hidA] == 1; }));
    EXPECT_TRUE(transporttest::waitForReport(b, keyReport(0x07)));
    EXPECT_EQ(*deliveries[hidB], 1);
}

// Records which transports asked it; answers nothing.
class AskedAnswerer : public inputAnswerer
{
public:
    bool answerOnReadingThread(const keyReportSink* source, const unsigned char* report, int, keyReportSink&) override
    {
        if (report[1] == 0x04) {
            std::lock_guard<std::mutex> lock(mutex);
            asked.push_back(source);
        }
        return false;
    }
    int askedBy(const MainHidInterFace* hid)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(std::count(asked.begin(), asked.end(), static_cast<const keyReportSink*>(hid)));
    }
    std::mutex mutex;
    std::vector<const keyReportSink*> asked;
};

// The answerer goes with the current keyboard and with nothing else.
TEST_F(OpenKeyboardRegistryTest, OnlyTheCurrentTransportAsksTheAnswerer)
{
    const int a = addKeyboard();
    const int b = addKeyboard();
    MainHidInterFace* hidA = open(a, &entryA, true);
    MainHidInterFace* hidB = open(b, &entryB, true);
    AskedAnswerer answerer;
    registry->setAnswerer(&answerer);
    // Both deliver until one is made current; neither asks yet.
    hidsim::inject(a, keyReport(0x04));
    EXPECT_TRUE(waitUntil([&] { return *deliveries[hidA] == 1; }));
    EXPECT_EQ(0, answerer.askedBy(hidA));

    registry->setCurrentTransport(simPath(b));
    // What b read before it had the answerer (its serial and hand-shake
    // replies) keeps the answerer out until the GUI thread has handled it.
    EXPECT_TRUE(waitUntil([&] { return hidsim::unreadReports(b) == 0 && hidB->unseenReportsWaiting() == 0; }));
    hidsim::inject(a, keyReport(0x05));
    hidsim::inject(b, keyReport(0x05));
    EXPECT_TRUE(waitUntil([&] { return *deliveries[hidB] == 1; }));
    EXPECT_TRUE(transporttest::waitForReport(a, keyReport(0x05)));
    EXPECT_EQ(0, answerer.askedBy(hidA));
    EXPECT_EQ(1, answerer.askedBy(hidB));

    registry->adoptTransport(hidA);
    hidA->setEmitData(true);
    hidsim::inject(a, keyReport(0x06));
    hidsim::inject(b, keyReport(0x06));
    EXPECT_TRUE(waitUntil([&] { return *deliveries[hidA] == 2 && *deliveries[hidB] == 2; }));
    EXPECT_EQ(1, answerer.askedBy(hidA));
    EXPECT_EQ(1, answerer.askedBy(hidB));

    registry->setAnswerer(nullptr);
    hidsim::inject(a, keyReport(0x07));
    EXPECT_TRUE(waitUntil([&] { return *deliveries[hidA] == 3; }));
    EXPECT_EQ(1, answerer.askedBy(hidA));
}

TEST_F(OpenKeyboardRegistryTest, AnUnpluggedKeyboardIsForgottenButItsTransportStaysValidUntilTheRegistryGoes)
{
    const int a = addKeyboard();
    const int b = addKeyboard();
    MainHidInterFace* hidA = open(a, &entryA);
    open(b, &entryB);
    registry->setListBuilt(true);
    registry->setActivated(true);
    registry->setCurrentEntry(&entryA);
    registry->setCurrentTransport(simPath(a));

    hidsim::unplug(a);
    EXPECT_EQ(registry->stopTransport(simPath(a)), hidA);
    EXPECT_FALSE(hidA->isOpen());
    EXPECT_EQ(registry->forget(simPath(a)), &entryA);

    EXPECT_EQ(registry->openPaths(), QStringList({simPath(b)}));
    EXPECT_EQ(registry->currentEntry(), nullptr);
    EXPECT_EQ(registry->currentPath(), QString());
    // Queued replies of the closed transport may still name it; it is no
    // longer an open keyboard, but the pointer the page holds still works.
    EXPECT_EQ(registry->currentHid(), hidA);
    EXPECT_FALSE(registry->ownsOpenTransport(hidA));
    EXPECT_FALSE(registry->currentHidIsOpen());
    EXPECT_EQ(registry->retiredCount(), 1);
    EXPECT_TRUE(registry->listBuilt());

    // Nothing to forget twice; forgetting the last keyboard starts afresh.
    EXPECT_EQ(registry->forget(simPath(a)), nullptr);
    EXPECT_EQ(registry->stopTransport(simPath(a)), nullptr);
    registry->stopTransport(simPath(b));
    EXPECT_EQ(registry->forget(simPath(b)), &entryB);
    EXPECT_TRUE(registry->isEmpty());
    EXPECT_FALSE(registry->listBuilt());
    EXPECT_FALSE(registry->activated());
    EXPECT_EQ(registry->retiredCount(), 2);
}

TEST_F(OpenKeyboardRegistryTest, GoingAwayClosesEveryKeyboardOpenOrRetired)
{
    const int a = addKeyboard();
    const int b = addKeyboard();
    open(a, &entryA);
    open(b, &entryB);
    registry->stopTransport(simPath(b));
    registry->forget(simPath(b));
    ASSERT_EQ(hidsim::openHandleCount(a), 4);

    registry.reset();
    EXPECT_EQ(hidsim::openHandleCount(a), 0);
    EXPECT_EQ(hidsim::openHandleCount(b), 0);
}

TEST_F(OpenKeyboardRegistryTest, TheEnumerationIsKeptInItsOrderAndLookedUpByPath)
{
    const int a = addKeyboard();
    const int b = addKeyboard();
    registry->setEnumeration({infoOf(b, "Board25"), infoOf(a)});

    EXPECT_EQ(registry->enumeratedPaths(), QStringList({simPath(b), simPath(a)}));
    EXPECT_EQ(std::string(registry->enumerated(simPath(b)).hidName), "Board25");
    EXPECT_EQ(std::string(registry->enumerated(QStringLiteral("/gone")).path), "");
    // The enumeration is what was found, not what is open.
    EXPECT_TRUE(registry->isEmpty());

    registry->clearEnumeration();
    EXPECT_TRUE(registry->enumeratedPaths().isEmpty());
}

} // namespace

namespace {

struct SerialCase {
    const char* name;
    QString serial;
    bool usable;
};

class UsableSerial : public ::testing::TestWithParam<SerialCase>
{
};

TEST_P(UsableSerial, OnlyWhatMakesOneSafeFolderNameIsKept)
{
    EXPECT_EQ(GetParam().usable, OpenKeyboardRegistry::isUsableSerial(GetParam().serial))
        << GetParam().serial.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Serials, UsableSerial,
    ::testing::Values(
        SerialCase{"LettersAndDigits", QStringLiteral("0123456789abcdefABCDEF0123456789"), true},
        SerialCase{"DashesAndUnderscores", QStringLiteral("0123-4567_89ab-cdef_0123-4567_89"), true},
        SerialCase{"BlankAndDots", QStringLiteral("abc def.ghi..jkl+mno=pqr@stu(vw)"), true},
        SerialCase{"OnlyDots", QString(32, QLatin1Char('.')), true},
        SerialCase{"Slash", QStringLiteral("aaaaaaaaaaaaaaaa/../../../../evi"), false},
        SerialCase{"Backslash", QStringLiteral("aaaaaaaaaaaaaaaa\\..\\..\\..\\..\\evi"), false},
        SerialCase{"ControlCharacter", QStringLiteral("aaaaaaaaaaaaaaa\naaaaaaaaaaaaaaaa"), false},
        SerialCase{"Delete", QStringLiteral("aaaaaaaaaaaaaaa\x7f" "aaaaaaaaaaaaaaaa"), false},
        SerialCase{"Short", QStringLiteral("0123456789abcdef0123456789abcde"), false},
        SerialCase{"Long", QStringLiteral("0123456789abcdef0123456789abcdef0"), false},
        SerialCase{"Empty", QString(), false}),
    [](const ::testing::TestParamInfo<SerialCase>& info) { return std::string(info.param.name); });

} // namespace
