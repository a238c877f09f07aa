#pragma once
// Records what the computer is playing, for the music-rhythm effect: a capture
// thread reads 10 ms fragments of 44.1 kHz stereo 16-bit PCM from the monitor
// of the default playback device and hands each one, as a heap copy the
// receiver owns and frees with delete[], to the GUI thread through a queued
// signal. The stream is opened, read and closed on that thread only, so a
// sound server that stopped answering never holds the GUI thread for longer
// than the short waits of start and stop.

#include "audioCaptureControl.h"
#include "audioLoopback.h"

#include <QObject>

#include <functional>
#include <memory>
#include <thread>


class DSoundCardAudioCapture : public QObject, public audioCaptureControl
{
    Q_OBJECT
public:
    using SourceFactory = std::function<std::unique_ptr<audioPcmSource>()>;

    // How long start waits for the stream to open, and stop for the thread
    // to end, before leaving it to finish on its own.
    static constexpr int kOpenWaitMs = 250;
    static constexpr int kStopWaitMs = 250;

    // Reads from the sound server's playback monitor unless another source
    // factory is given.
    explicit DSoundCardAudioCapture(SourceFactory makeSource = makePulseMonitorSource);
    ~DSoundCardAudioCapture() override;

    // Starts the capture thread, which opens the stream. -1, with a line in
    // the daily log, when the stream failed to open within kOpenWaitMs; 0
    // when it opened, or is still opening (a later failure is logged then
    // and ends the capture). Does nothing while running.
    int start() override;
    // Ends the capture: no packet is delivered after it returns. Joins the
    // thread when it ends within kStopWaitMs; otherwise the thread closes
    // the stream once the server answers. Returns 0; harmless when stopped.
    int stop() override;
    // False once stopped, and once the thread ended by itself (the stream
    // failed to open, the server or the monitored device went away).
    bool isRunning() const override;

    void setSourceFactory(SourceFactory makeSource);

signals:
    void sigSendCaptureAudioData(BYTE* pData, int dataSize);
    // A start failed because no sound server answered (after its log line),
    // whether start said so itself or the stream failed to open later.
    void sigNoSoundServer();

private:
    struct Session;
    static void captureLoop(std::shared_ptr<Session> session);
    // Joins the thread of a session that has ended by itself.
    void reapEnded();

    SourceFactory sourceFactory;
    std::shared_ptr<Session> session;
    std::thread captureThread;
};
