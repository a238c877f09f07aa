#pragma once
// The four threads that pace the lighting engine. None of them computes
// anything: each sleeps until its next deadline and emits a signal; the engine
// counts the tick there and runs it on the GUI thread (see its tick mailbox),
// so every colour computation, widget update and report stays on the GUI
// thread while the pace stays steady.

#include <QThread>

#include <atomic>
#include <mutex>

class lightPacingThread : public QThread
{
    Q_OBJECT
public:
    ~lightPacingThread() override;

    void setRunning(bool on);
    bool isPacing() const { return running.load(); }
    int interval() const { return intervalMs.load(); }

    // Starts the loop unless it runs. A loop that was stopped but is still in
    // its last sleep is waited for first (at most one interval): starting a
    // thread that has not finished yet would be ignored and leave it stopped.
    void startPacing();
    // Clears the run flag; the loop ends after its current sleep.
    void stopPacing();
    // Stops the loop, joins it, and keeps it from starting again: the quit's
    // last word, after which no call can bring a pacing thread back.
    void retire();

protected:
    explicit lightPacingThread(int intervalMs);
    void run() override;
    // Stops the loop and joins it; every subclass calls it from its own
    // destructor, before its part of the object is gone.
    void stopAndWait();
    void storeInterval(int ms) { intervalMs.store(ms); }
    virtual void emitTick() = 0;

private:
    std::atomic<bool> running{false};
    // Taken by the loop as it ends and by whoever waited for it: QThread's
    // wait() orders them inside Qt, where ThreadSanitizer cannot see it, and
    // this makes the order one it sees before the thread object goes.
    std::mutex runEnded;
    bool retired = false;   // owner's thread only
    std::atomic<int> intervalMs;
};

// Keyboard effect ticks, 8-28 ms from the speed setting.
class updateLightMainThread : public lightPacingThread
{
    Q_OBJECT
public:
    updateLightMainThread();
    ~updateLightMainThread() override;
    // Clamped to 8..28 ms.
    void setInterval(int ms);

signals:
    void sigDviceUpdateAllKeyColor();

protected:
    void emitTick() override { emit sigDviceUpdateAllKeyColor(); }
};

// Side-light effect ticks, 8-28 ms from the side speed setting.
class updateLightMainThreadSide : public lightPacingThread
{
    Q_OBJECT
public:
    updateLightMainThreadSide();
    ~updateLightMainThreadSide() override;
    // Clamped to 8..28 ms.
    void setInterval(int ms);

signals:
    void sigDviceUpdateAllKeyColorSide();

protected:
    void emitTick() override { emit sigDviceUpdateAllKeyColorSide(); }
};

// On-screen repaint, every 30 ms.
class updateLightMainThreadUI : public lightPacingThread
{
    Q_OBJECT
public:
    updateLightMainThreadUI();
    ~updateLightMainThreadUI() override;

signals:
    void sigDviceUpdateAllKeyColorUI();

protected:
    void emitTick() override { emit sigDviceUpdateAllKeyColorUI(); }
};

// Light-synchronous colour frames to the keyboard, every 30 ms.
class sendLightUpdataThread : public lightPacingThread
{
    Q_OBJECT
public:
    sendLightUpdataThread();
    ~sendLightUpdataThread() override;

signals:
    void sigDviceUpdateAllKeyColorSendKeyboardHid();

protected:
    void emitTick() override { emit sigDviceUpdateAllKeyColorSendKeyboardHid(); }
};
