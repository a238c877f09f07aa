// The capture thread of the music-rhythm effect. One session per start: the
// thread and the GUI thread share it, and the thread keeps it alive when the
// GUI thread stops waiting for it. Packets and log lines go out only while
// the session still has its owner, which stop takes away.

#include "DSoundCardAudioCapture.h"
#include "appPlatformCrash.h"
#include "appPlatformQuitSignals.h"

#include "diagnostics.h"

#include <QMetaType>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Daily log and debug output alike, so a capture that would not start is
// seen by whoever runs the program from a terminal too.
void logLine(const QString& text)
{
    diagnostics::log(text);
}

} // namespace

struct DSoundCardAudioCapture::Session {
    enum class State { Opening, Open, Failed };

    std::unique_ptr<audioPcmSource> source;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> ended{false};
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by mutex.
    State state = State::Opening;
    QString reason;
    bool serverMissing = false;
    bool startReturned = false;        // start no longer reports the open's failure
    DSoundCardAudioCapture* owner = nullptr;

    // A log line for the owner's GUI thread, if it still listens; with the
    // owner's signal when the open found no sound server.
    void postLogLocked(const QString& line, bool noServer = false)
    {
        if (!owner)
            return;
        DSoundCardAudioCapture* to = owner;
        QMetaObject::invokeMethod(
            owner,
            [to, line, noServer] {
                logLine(line);
                if (noServer)
                    emit to->sigNoSoundServer();
            },
            Qt::QueuedConnection);
    }
};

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

bool DSoundCardAudioCapture::isRunning() const
{
    return session && !session->ended;
}

void DSoundCardAudioCapture::reapEnded()
{
    if (!session || !session->ended)
        return;
    if (captureThread.joinable())
        captureThread.join();
    session.reset();
}

int DSoundCardAudioCapture::start()
{
    reapEnded();
    if (session)
        return 0;
    std::unique_ptr<audioPcmSource> source = sourceFactory ? sourceFactory() : nullptr;
    if (!source) {
        logLine(QStringLiteral("Sound card capture cannot start: %1").arg(QStringLiteral("no sound source")));
        return -1;
    }
    session = std::make_shared<Session>();
    session->source = std::move(source);
    session->owner = this;
    captureThread = std::thread(&DSoundCardAudioCapture::captureLoop, session);

    std::unique_lock<std::mutex> lock(session->mutex);
    session->changed.wait_for(lock, std::chrono::milliseconds(kOpenWaitMs),
                              [this] { return session->state != Session::State::Opening; });
    session->startReturned = true;
    if (session->state != Session::State::Failed)
        return 0;
    const QString reason = session->reason;
    const bool noServer = session->serverMissing;
    session->owner = nullptr;
    lock.unlock();
    captureThread.join();
    session.reset();
    logLine(QStringLiteral("Sound card capture cannot start: %1").arg(reason));
    if (noServer)
        emit sigNoSoundServer();
    return -1;
}

int DSoundCardAudioCapture::stop()
{
    if (!session)
        return 0;
    {
        // Once this is done no packet or log line of the session goes out.
        std::lock_guard<std::mutex> lock(session->mutex);
        session->owner = nullptr;
    }
    session->stopRequested = true;
    session->source->interrupt();
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(session->mutex);
        ended = session->changed.wait_for(lock, std::chrono::milliseconds(kStopWaitMs),
                                          [this] { return session->ended.load(); });
    }
    if (ended)
        captureThread.join();
    else
        captureThread.detach();        // it holds the session and closes the stream itself
    session.reset();
    return 0;
}

void DSoundCardAudioCapture::captureLoop(std::shared_ptr<Session> s)
{
    appPlatform::ThreadCrashStack crashStack;   // a stack overflow here still gets its report
    appPlatform::blockAsyncSignals();           // they go to the main thread
    QString reason = QStringLiteral("no sound source");
    const bool opened = s->source->open(reason);
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->state = opened ? Session::State::Open : Session::State::Failed;
        s->reason = reason;
        s->serverMissing = !opened && s->source->serverMissing();
        if (!opened && s->startReturned && !s->stopRequested)
            s->postLogLocked(QStringLiteral("Sound card capture cannot start: %1").arg(reason), s->serverMissing);
    }
    s->changed.notify_all();

    const int size = audioLoopbackFormat::kFragmentBytes;
    std::vector<BYTE> fragment(static_cast<size_t>(size));
    while (opened && !s->stopRequested) {
        if (!s->source->read(fragment.data(), size, reason)) {
            std::lock_guard<std::mutex> lock(s->mutex);
            if (!s->stopRequested)
                s->postLogLocked(QStringLiteral("Sound card capture stopped: %1").arg(reason));
            break;
        }
        std::lock_guard<std::mutex> lock(s->mutex);
        if (!s->owner)
            break;
        BYTE* copy = new BYTE[static_cast<size_t>(size)];
        std::copy(fragment.begin(), fragment.end(), copy);
        emit s->owner->sigSendCaptureAudioData(copy, size);
    }
    s->source->close();
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->ended = true;
    }
    s->changed.notify_all();
}
