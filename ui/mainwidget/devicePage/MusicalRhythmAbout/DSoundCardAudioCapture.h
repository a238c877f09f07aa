#pragma once
// Records what the computer is playing, for the music-rhythm effect: a capture
// thread reads 10 ms fragments of 44.1 kHz stereo 16-bit PCM from the monitor
// of the default playback device and hands each one, as a heap copy the
// receiver owns and frees with delete[], to the GUI thread through a queued
// signal. It holds a stream only between a successful start and stop.

#include "audioLoopback.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using BYTE = unsigned char;

class DSoundCardAudioCapture : public QObject
{
    Q_OBJECT
public:
    using SourceFactory = std::function<std::unique_ptr<audioPcmSource>()>;

    // Reads from the sound server's playback monitor unless another source
    // factory is given.
    explicit DSoundCardAudioCapture(SourceFactory makeSource = makePulseMonitorSource);
    ~DSoundCardAudioCapture() override;

    // 0 when the stream is open and the thread runs; -1, with a line in the
    // daily log, when no source can be opened. Call only while stopped.
    int start();
    // Ends and joins the capture thread and releases the stream; returns 0.
    // Harmless when not running.
    int stop();
    bool isRunning() const { return running; }

    void setSourceFactory(SourceFactory makeSource);

signals:
    void sigSendCaptureAudioData(BYTE* pData, int dataSize);

private:
    void captureLoop();

    SourceFactory sourceFactory;
    std::unique_ptr<audioPcmSource> source;
    std::thread captureThread;
    std::atomic<bool> stopRequested{false};
    bool running = false;
};
