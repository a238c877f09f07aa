#include "lightPacingThreads.h"
#include "appPlatformCrash.h"

#include <algorithm>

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
    if (running.load() && isRunning())
        return;
    // The flag is only written on this thread, so a loop found running with
    // its flag clear is certain to end after its sleep.
    if (isRunning())
        wait();
    running.store(true);
    start();
}

void lightPacingThread::stopPacing()
{
    running.store(false);
    quit();   // no event loop runs here; kept for a thread that would have one
}

void lightPacingThread::stopAndWait()
{
    stopPacing();
    wait();
}

void lightPacingThread::run()
{
    appPlatform::ThreadCrashStack crashStack;   // a stack overflow here still gets its report
    while (running.load()) {
        msleep(static_cast<unsigned long>(intervalMs.load()));
        emitTick();
    }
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
