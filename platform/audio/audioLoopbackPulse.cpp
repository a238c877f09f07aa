// The PulseAudio record stream behind makePulseMonitorSource, on the
// asynchronous API with a mainloop thread of its own. The stream may never be
// moved: when the monitored playback device goes away the server would move
// it to the default source, a microphone, so it is connected with
// PA_STREAM_DONT_MOVE (the server then ends it, and the read says so) and a
// move that happens all the same ends it too. Every wait also wakes on
// interrupt(), so a server that stopped answering never holds the caller.

#include "audioLoopback.h"

#include <pulse/error.h>
#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// Keeps one fragment peeked from the stream across reads, so a read may end inside a fragment and
// the next one goes on from m_peekOffset. The context, the stream and the peek state are touched
// only under the loop's lock; m_loop itself is also guarded by m_handleMutex for interrupt() on
// another thread.
class pulseMonitorSource final : public audioPcmSource
{
public:
    // A source dropped while open still stops its loop thread and releases the stream.
    ~pulseMonitorSource() override { close(); }

    bool open(QString& reason) override
    {
        // Reopening starts from nothing: the old stream, context and loop are released first.
        close();
        m_serverMissing = false;
        {
            // Assigned under the handle lock because interrupt() reads m_loop under it from
            // another thread.
            std::lock_guard<std::mutex> handles(m_handleMutex);
            m_loop = pa_threaded_mainloop_new();
        }
        if (!m_loop) {
            reason = QStringLiteral("no sound server main loop");
            return false;
        }
        // The whole connection runs under the loop's lock, so the loop thread's callbacks only run
        // while a wait releases it.
        pa_threaded_mainloop_lock(m_loop);
        const bool ok = connectLocked(reason);
        pa_threaded_mainloop_unlock(m_loop);
        // Frees the half-built context or stream and the loop, so a failed open leaves the source
        // as if it were never opened.
        if (!ok)
            close();
        return ok;
    }

    bool read(void* data, int bytes, QString& reason) override
    {
        // A read of zero bytes succeeds at once without touching the stream.
        if (!m_loop || !m_stream || bytes < 0) {
            reason = QStringLiteral("stream not open");
            return false;
        }
        auto* out = static_cast<char*>(data);
        size_t filled = 0;
        bool ok = true;
        pa_threaded_mainloop_lock(m_loop);
        // Each pass checks the stream first, then serves what is left of the peeked fragment, else
        // waits for data, else peeks the next fragment.
        while (filled < size_t(bytes)) {
            if (!streamUsable(reason)) {
                ok = false;
                break;
            }
            if (m_peekOffset < m_peekSize) {
                // With 1764-byte fragments and reads of 1000 bytes, the first read copies 1000 and
                // leaves the offset at 1000; the next copies the other 764, drops the fragment and
                // takes 236 from the next one.
                const size_t n = std::min(m_peekSize - m_peekOffset, size_t(bytes) - filled);
                // A hole in the stream reads as silence.
                if (m_peekData)
                    std::memcpy(out + filled, static_cast<const char*>(m_peekData) + m_peekOffset, n);
                else
                    std::memset(out + filled, 0, n);
                filled += n;
                m_peekOffset += n;
                // A fragment is handed back to the server only once every byte of it has been
                // copied.
                if (m_peekOffset == m_peekSize)
                    dropPeekedLocked();
                continue;
            }
            if (pa_stream_readable_size(m_stream) == 0) {
                // Releases the lock until a read, state or move callback or interrupt() signals;
                // the next pass then checks the stream again before peeking.
                pa_threaded_mainloop_wait(m_loop);
                continue;
            }
            if (pa_stream_peek(m_stream, &m_peekData, &m_peekSize) < 0) {
                reason = errorText();
                ok = false;
                break;
            }
            m_peekOffset = 0;
            // An empty buffer peeks as size 0, and that peek must not be followed by
            // pa_stream_drop; m_peeked records whether a drop is owed.
            m_peeked = m_peekSize > 0;
        }
        pa_threaded_mainloop_unlock(m_loop);
        return ok;
    }

    bool serverMissing() const override { return m_serverMissing; }

    void interrupt() override
    {
        // The flag is set before the signal, so a woken waiter sees it when it checks.
        m_interrupted = true;
        std::lock_guard<std::mutex> handles(m_handleMutex);
        if (m_loop) {
            pa_threaded_mainloop_lock(m_loop);
            // Under the loop's lock, so a waiter cannot miss the signal between its check and its
            // wait.
            pa_threaded_mainloop_signal(m_loop, 0);
            pa_threaded_mainloop_unlock(m_loop);
        }
    }

    void close() override
    {
        // Nothing is open: close() before any open, or called twice, is harmless.
        if (!m_loop)
            return;
        pa_threaded_mainloop_lock(m_loop);
        if (m_stream) {
            dropPeekedLocked();
            // Callbacks are cleared before the handles go, so the loop thread never calls into a
            // stream that is being torn down.
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_set_read_callback(m_stream, nullptr, nullptr);
            pa_stream_set_moved_callback(m_stream, nullptr, nullptr);
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
            m_stream = nullptr;
        }
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
        pa_threaded_mainloop_unlock(m_loop);
        // Outside the handle lock: stopping joins the loop's thread, and
        // interrupt() must not wait for that under the loop's lock.
        pa_threaded_mainloop_stop(m_loop);
        std::lock_guard<std::mutex> handles(m_handleMutex);
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
        // Cleared for the next open, which would otherwise see the old stream's move or monitor
        // answer.
        m_moved = false;
        m_isMonitor = false;
    }

private:
    // Runs on the loop's thread with its lock held; it only wakes the waiter, which then checks
    // its own condition.
    static void wake(void* self) { pa_threaded_mainloop_signal(static_cast<pulseMonitorSource*>(self)->m_loop, 0); }
    static void contextState(pa_context*, void* self) { wake(self); }
    static void streamState(pa_stream*, void* self) { wake(self); }
    static void streamReadable(pa_stream*, size_t, void* self) { wake(self); }
    static void streamMoved(pa_stream*, void* self)
    {
        // Set before the wake, so the reader's next streamUsable ends the read.
        static_cast<pulseMonitorSource*>(self)->m_moved = true;
        wake(self);
    }
    static void sourceInfo(pa_context*, const pa_source_info* info, int eol, void* self)
    {
        auto* source = static_cast<pulseMonitorSource*>(self);
        // The end-of-list call carries no info, so it only wakes the waiter; a source that never
        // reported leaves m_isMonitor false.
        if (!eol && info)
            source->m_isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
        wake(self);
    }

    QString errorText() const
    {
        // The context's last error, or a generic one when there is no context yet.
        return QString::fromUtf8(pa_strerror(m_context ? pa_context_errno(m_context) : PA_ERR_UNKNOWN));
    }

    // Waits on the loop (its lock held) until `done`; false when the server
    // failed or the wait was interrupted, with the reason.
    template <typename Done, typename Failed>
    bool waitLocked(Done done, Failed failed, QString& reason)
    {
        // A condition already met wins over an interrupt or a failure.
        while (!done()) {
            if (m_interrupted) {
                reason = QStringLiteral("stopped");
                return false;
            }
            if (failed()) {
                reason = errorText();
                return false;
            }
            pa_threaded_mainloop_wait(m_loop);
        }
        return true;
    }

    bool connectLocked(QString& reason)
    {
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Quorix");
        if (!m_context) {
            reason = QStringLiteral("no sound server context");
            return false;
        }
        pa_context_set_state_callback(m_context, &contextState, this);
        // No autospawn: when no server is running, this fails rather than starting one, and counts
        // as no server.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            noServer(reason);
            return false;
        }
        // Started while its lock is held, so the loop thread cannot run a callback before the
        // first wait.
        if (pa_threaded_mainloop_start(m_loop) < 0) {
            reason = errorText();
            return false;
        }
        if (!waitLocked([this] { return pa_context_get_state(m_context) == PA_CONTEXT_READY; },
                        [this] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)); }, reason)) {
            // A context that failed while not interrupted never reached a server.
            if (!m_interrupted)
                noServer(reason);
            return false;
        }

        pa_sample_spec sampleFormat{};
        sampleFormat.format = PA_SAMPLE_S16LE;
        sampleFormat.rate = audioLoopbackFormat::kSampleRate;
        sampleFormat.channels = audioLoopbackFormat::kChannels;
        pa_buffer_attr attr{};
        // (uint32_t)-1 leaves each of these to the server; only the fragment size is asked for, 10
        // ms of audio.
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(-1);
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = audioLoopbackFormat::kFragmentBytes;
        m_stream = pa_stream_new(m_context, "Musical Rhythm", &sampleFormat, nullptr);
        if (!m_stream) {
            reason = errorText();
            return false;
        }
        pa_stream_set_state_callback(m_stream, &streamState, this);
        pa_stream_set_read_callback(m_stream, &streamReadable, this);
        pa_stream_set_moved_callback(m_stream, &streamMoved, this);
        const auto flags = pa_stream_flags_t(PA_STREAM_DONT_MOVE | PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_record(m_stream, "@DEFAULT_MONITOR@", &attr, flags) < 0) {
            reason = errorText();
            return false;
        }
        if (!waitLocked([this] { return pa_stream_get_state(m_stream) == PA_STREAM_READY; },
                        [this] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)); }, reason))
            return false;

        // Only ever a playback monitor: a server that resolved the name to
        // anything else would hand us a microphone.
        pa_operation* op = pa_context_get_source_info_by_index(m_context, pa_stream_get_device_index(m_stream),
                                                                &sourceInfo, this);
        // Asks about the source the stream actually landed on; sourceInfo records whether it
        // monitors a sink.
        if (!op) {
            reason = errorText();
            return false;
        }
        const bool answered = waitLocked([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; },
                                         [this] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)); },
                                         reason);
        // Released whether or not the answer came.
        pa_operation_unref(op);
        if (!answered)
            return false;
        if (!m_isMonitor) {
            reason = QStringLiteral("%1 is not a playback monitor")
                         .arg(QString::fromUtf8(pa_stream_get_device_name(m_stream)));
            return false;
        }
        return true;
    }

    // The context never reached the server.
    void noServer(QString& reason)
    {
        // Lets serverMissing() tell this apart from failures on the way.
        m_serverMissing = true;
        reason = QStringLiteral("no sound server was found (%1)").arg(errorText());
    }

    // Under the loop's lock: whether reading may go on, else why not.
    bool streamUsable(QString& reason)
    {
        if (m_interrupted) {
            reason = QStringLiteral("stopped");
            return false;
        }
        if (m_moved) {
            reason = QStringLiteral("the sound server moved the stream away from the playback monitor");
            return false;
        }
        if (pa_stream_get_state(m_stream) != PA_STREAM_READY) {
            // Killed: the monitored playback device went away.
            reason = QStringLiteral("the playback monitor went away (%1)").arg(errorText());
            return false;
        }
        return true;
    }

    void dropPeekedLocked()
    {
        if (m_peeked)
            pa_stream_drop(m_stream);
        m_peeked = false;
        m_peekData = nullptr;
        m_peekSize = m_peekOffset = 0;
    }

    std::mutex m_handleMutex;          // m_loop against interrupt() from another thread
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    // Atomic because interrupt() sets it from another thread without the loop's lock.
    std::atomic<bool> m_interrupted{false};
    bool m_moved = false;
    bool m_isMonitor = false;
    bool m_serverMissing = false;
    const void* m_peekData = nullptr;
    size_t m_peekSize = 0;
    size_t m_peekOffset = 0;
    bool m_peeked = false;
};

} // namespace

// The source is returned unopened; the caller opens it.
std::unique_ptr<audioPcmSource> makePulseMonitorSource()
{
    return std::make_unique<pulseMonitorSource>();
}
