// The pacing threads: interval limits, stopping, and a start that follows a
// stop at once.

#include "lightPacingThreads.h"
#include "testSupport.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

using quorixtest::waitUntil;

TEST(PacingThreads, EffectIntervalsAreClampedTo8To28)
{
    updateLightMainThread keyThread;
    updateLightMainThreadSide sideThread;
    EXPECT_EQ(keyThread.interval(), 15);
    EXPECT_EQ(sideThread.interval(), 15);
    const int cases[][2] = {{5, 8}, {40, 28}, {10, 10}, {8, 8}, {28, 28}, {7, 8}, {29, 28}, {-3, 8}};
    for (const auto& c : cases) {
        keyThread.setInterval(c[0]);
        sideThread.setInterval(c[0]);
        EXPECT_EQ(keyThread.interval(), c[1]) << c[0];
        EXPECT_EQ(sideThread.interval(), c[1]) << c[0];
    }
    EXPECT_EQ(updateLightMainThreadUI().interval(), 30);
    EXPECT_EQ(sendLightUpdataThread().interval(), 30);
}

// Counts emissions on the emitting thread, so nothing depends on when the
// GUI thread gets round to queued signals.
template <typename Thread, typename Signal>
void countDirectly(Thread& thread, Signal signal, std::atomic<int>& count)
{
    QObject::connect(&thread, signal, &thread, [&count] { ++count; }, Qt::DirectConnection);
}

template <typename Thread, typename Signal>
void expectStopThenStartKeepsRunning(Signal signal)
{
    std::atomic<int> ticks{0};   // outlives the thread that counts into it
    Thread thread;
    countDirectly(thread, signal, ticks);
    for (int i = 0; i < 20; ++i) {
        thread.startPacing();
        thread.stopPacing();
        thread.startPacing();
        ASSERT_TRUE(thread.isRunning()) << "round " << i;
        ASSERT_TRUE(thread.isPacing()) << "round " << i;
    }
    const int before = ticks.load();
    EXPECT_TRUE(waitUntil([&] { return ticks.load() >= before + 3; }));
    EXPECT_TRUE(thread.isRunning());
}

TEST(PacingThreads, StopThenStartAtOnceLeavesEveryThreadRunning)
{
    expectStopThenStartKeepsRunning<updateLightMainThread>(&updateLightMainThread::sigDviceUpdateAllKeyColor);
    expectStopThenStartKeepsRunning<updateLightMainThreadSide>(&updateLightMainThreadSide::sigDviceUpdateAllKeyColorSide);
    expectStopThenStartKeepsRunning<updateLightMainThreadUI>(&updateLightMainThreadUI::sigDviceUpdateAllKeyColorUI);
    expectStopThenStartKeepsRunning<sendLightUpdataThread>(&sendLightUpdataThread::sigDviceUpdateAllKeyColorSendKeyboardHid);
}

// A stopped thread emits at most the signal after the sleep in progress, and
// then ends.
TEST(PacingThreads, StopEndsTheLoopAfterItsSleep)
{
    std::atomic<int> ticks{0};
    updateLightMainThread thread;
    thread.setInterval(8);
    countDirectly(thread, &updateLightMainThread::sigDviceUpdateAllKeyColor, ticks);
    thread.startPacing();
    ASSERT_TRUE(waitUntil([&] { return ticks.load() >= 2; }));
    thread.stopPacing();
    const int atStop = ticks.load();
    ASSERT_TRUE(thread.wait(10000));
    EXPECT_FALSE(thread.isRunning());
    EXPECT_LE(ticks.load(), atStop + 1);
    EXPECT_FALSE(thread.isPacing());
}

// Signals reach a receiver on the GUI thread queued, as the engine gets them.
TEST(PacingThreads, TicksArriveQueuedOnTheReceiversThread)
{
    int onGuiThread = 0;
    int elsewhere = 0;
    sendLightUpdataThread thread;
    QObject receiver;
    QObject::connect(&thread, &sendLightUpdataThread::sigDviceUpdateAllKeyColorSendKeyboardHid, &receiver,
                     [&] { (QThread::currentThread() == receiver.thread() ? onGuiThread : elsewhere)++; });
    thread.startPacing();
    EXPECT_TRUE(waitUntil([&] { return onGuiThread >= 2; }));
    thread.stopPacing();
    EXPECT_EQ(elsewhere, 0);
}

} // namespace
