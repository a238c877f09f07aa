#include "lightPacingThreads.h"
#include "appPlatformCrash.h"
#include "appPlatformQuitSignals.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
constexpr int kEffectIntervalMs = 15;
constexpr int kFrameIntervalMs = 30;
constexpr int kShortestEffectMs = 8;
constexpr int kLongestEffectMs = 28;

int clampEffectInterval(int ms) { return std::clamp(ms, kShortestEffectMs, kLongestEffectMs); }
} // namespace

lightPacingThread::lightPacingThread(int ms)
    : intervalMs(ms)
{
}

lightPacingThread::~lightPacingThread()
{
    stopAndWait();
}

void lightPacingThread::setRunning(bool on)
{
    running.store(on);
}

void lightPacingThread::startPacing()
{
    if (retired)
        return;
    if (running.load() && isRunning())
        return;
    // The flag is only written on this thread, so a loop found running with
    // its flag clear is certain to end after its sleep.
    if (isRunning())
        wait();
    setRunning(true);
    start();
}

void lightPacingThread::stopPacing()
{
    setRunning(false);
    quit();   // no event loop runs here; kept for a thread that would have one
}

void lightPacingThread::stopAndWait()
{
    stopPacing();
    wait();
    std::lock_guard<std::mutex> seen(runEnded);
}

void lightPacingThread::retire()
{
    retired = true;
    stopAndWait();
}

void lightPacingThread::run()
{
    appPlatform::ThreadCrashStack crashStack;   // a stack overflow here still gets its report
    appPlatform::blockAsyncSignals();           // they go to the main thread
    // Ticks fall on a grid of deadlines that every pacing thread shares, so
    // the time spent emitting does not add to each interval (a 30 ms frame
    // pace stays at 33.3 frames a second), and threads with the same interval
    // (key and side ticks, view refresh and stream frames) wake together and
    // wake the GUI thread once. A thread that fell behind (a loaded machine)
    // goes on at the next deadline instead of emitting the missed ticks in a
    // burst.
    using clock = std::chrono::steady_clock;
    static const clock::time_point epoch = clock::now();
    while (running.load()) {
        const auto interval = std::chrono::milliseconds(intervalMs.load());
        const auto sinceEpoch = clock::now() - epoch;
        std::this_thread::sleep_until(epoch + (sinceEpoch / interval + 1) * interval);
        emitTick();
    }
    std::lock_guard<std::mutex> ended(runEnded);
}

updateLightMainThread::updateLightMainThread()
    : lightPacingThread(kEffectIntervalMs)
{
}

updateLightMainThread::~updateLightMainThread()
{
    stopAndWait();
}

void updateLightMainThread::setInterval(int ms)
{
    storeInterval(clampEffectInterval(ms));
}

updateLightMainThreadSide::updateLightMainThreadSide()
    : lightPacingThread(kEffectIntervalMs)
{
}

updateLightMainThreadSide::~updateLightMainThreadSide()
{
    stopAndWait();
}

void updateLightMainThreadSide::setInterval(int ms)
{
    storeInterval(clampEffectInterval(ms));
}

updateLightMainThreadUI::updateLightMainThreadUI()
    : lightPacingThread(kFrameIntervalMs)
{
}

updateLightMainThreadUI::~updateLightMainThreadUI()
{
    stopAndWait();
}

sendLightUpdataThread::sendLightUpdataThread()
    : lightPacingThread(kFrameIntervalMs)
{
}

sendLightUpdataThread::~sendLightUpdataThread()
{
    stopAndWait();
}
