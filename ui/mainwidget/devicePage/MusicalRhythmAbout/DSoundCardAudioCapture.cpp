// The capture thread of the music-rhythm effect. A read failure (the server
// went away) ends the thread with a line in the daily log; the effect then
// simply goes dark until the next start. The stream is opened on the calling
// thread: a local server answers at once, and no server fails at once.

#include "DSoundCardAudioCapture.h"
#include "appPlatformCrash.h"

#include "DDataManager.h"

#include <QMetaType>

#include <vector>

namespace {

void logLine(const QString& text)
{
    DDataManager::instance()->writeLog(text);
}

} // namespace

DSoundCardAudioCapture::DSoundCardAudioCapture(SourceFactory makeSource)
    : sourceFactory(std::move(makeSource))
{
    qRegisterMetaType<BYTE*>("BYTE*");
}

DSoundCardAudioCapture::~DSoundCardAudioCapture()
{
    stop();
}

void DSoundCardAudioCapture::setSourceFactory(SourceFactory makeSource)
{
    sourceFactory = std::move(makeSource);
}

int DSoundCardAudioCapture::start()
{
    if (running)
        return 0;
    source = sourceFactory ? sourceFactory() : nullptr;
    QString reason = QStringLiteral("no sound source");
    if (!source || !source->open(reason)) {
        source.reset();
        logLine(QStringLiteral("Sound card capture cannot start: %1").arg(reason));
        return -1;
    }
    stopRequested = false;
    captureThread = std::thread(&DSoundCardAudioCapture::captureLoop, this);
    running = true;
    return 0;
}

int DSoundCardAudioCapture::stop()
{
    running = false;
    stopRequested = true;
    if (captureThread.joinable())
        captureThread.join();
    if (source)
        source->close();
    source.reset();
    return 0;
}

void DSoundCardAudioCapture::captureLoop()
{
    appPlatform::ThreadCrashStack crashStack;   // a stack overflow here still gets its report
    const int size = audioLoopbackFormat::kFragmentBytes;
    std::vector<BYTE> fragment(static_cast<size_t>(size));
    QString reason;
    while (!stopRequested) {
        if (!source->read(fragment.data(), size, reason)) {
            // The log belongs to the GUI thread.
            const QString line = QStringLiteral("Sound card capture stopped: %1").arg(reason);
            QMetaObject::invokeMethod(this, [line] { logLine(line); }, Qt::QueuedConnection);
            return;
        }
        if (stopRequested)
            return;
        BYTE* copy = new BYTE[static_cast<size_t>(size)];
        std::copy(fragment.begin(), fragment.end(), copy);
        emit sigSendCaptureAudioData(copy, size);
    }
}
