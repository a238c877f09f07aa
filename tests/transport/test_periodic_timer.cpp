// The periodic timer thread and the 1 ms `Timer` built on it: ticks come from
// their own thread, and none comes once stop() has returned.

#include "Timer.h"
#include "periodicTimer.h"
#include "transportTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <thread>

using namespace transporttest;

namespace {

// A stop is synchronous: no tick may come after it returned. The time is
// room for a tick that must not come; a slow machine can only hide it.
void expectNoTickAfterStop(const std::atomic<int>& ticks)
{
    const int atStop = ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(atStop, ticks);
}

TEST(PeriodicTimer, TicksUntilStoppedAndNeverAfterStopReturns)
{
    std::atomic<int> ticks{0};
    PeriodicTimer timer;
    ASSERT_TRUE(timer.start(1, [&] { ++ticks; }));
    EXPECT_TRUE(timer.isRunning());
    EXPECT_TRUE(waitUntil([&] { return ticks >= 20; }));

    timer.stop();
    EXPECT_FALSE(timer.isRunning());
    expectNoTickAfterStop(ticks);
}

TEST(PeriodicTimer, RestartReplacesTheRunningTimer)
{
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    PeriodicTimer timer;
    ASSERT_TRUE(timer.start(1, [&] { ++first; }));
    ASSERT_TRUE(waitUntil([&] { return first > 0; }));
    ASSERT_TRUE(timer.start(1, [&] { ++second; }));
    const int firstAtRestart = first;
    EXPECT_TRUE(waitUntil([&] { return second >= 5; }));
    EXPECT_EQ(firstAtRestart, first);
}

TEST(PeriodicTimer, RefusesANonPositiveInterval)
{
    PeriodicTimer timer;
    EXPECT_FALSE(timer.start(0, [] {}));
    EXPECT_FALSE(timer.start(-5, [] {}));
    EXPECT_FALSE(timer.isRunning());
    timer.stop();   // stopping a timer that never ran is harmless
}

TEST(Timer, EmitsFromItsOwnThreadUntilStopped)
{
    std::atomic<int> ticks{0};
    std::atomic<bool> onGuiThread{false};
    Timer timer;   // declared last, so it stops before the counters go
    QObject::connect(&timer, &Timer::sigTimeout, &timer, [&] {
        if (QThread::currentThread() == qApp->thread())
            onGuiThread = true;
        ++ticks;
    }, Qt::DirectConnection);

    EXPECT_FALSE(timer.GetIsCreateFlag());
    timer.start(1);
    EXPECT_TRUE(timer.GetIsCreateFlag());
    EXPECT_TRUE(waitUntil([&] { return ticks >= 10; }));
    EXPECT_FALSE(onGuiThread);

    timer.stop();
    EXPECT_FALSE(timer.GetIsCreateFlag());
    expectNoTickAfterStop(ticks);
}

TEST(Timer, ReceiverOnTheGuiThreadGetsTicksQueued)
{
    int ticks = 0;
    bool onGuiThread = true;
    QObject receiver;
    // Declared last, so its thread has stopped before the receiver goes: a
    // tick queued while a receiver is destroyed on another thread can keep
    // Qt's slot object alive for good.
    Timer timer;
    QObject::connect(&timer, &Timer::sigTimeout, &receiver, [&] {
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
        ++ticks;
    });
    timer.start(1);
    EXPECT_TRUE(waitUntil([&] { return ticks >= 10; }));
    EXPECT_TRUE(onGuiThread);
}

} // namespace
