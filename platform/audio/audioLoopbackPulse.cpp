// The PulseAudio record stream behind makePulseMonitorSource. The simple API
// is enough: one blocking stream read from one thread, and the monitor of a
// sink delivers fragments (zeros when nothing plays) at the stream's pace, so
// a read never waits long and a stop request is seen within one fragment.

#include "audioLoopback.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace {

class pulseMonitorSource final : public audioPcmSource
{
public:
    ~pulseMonitorSource() override { close(); }

    bool open(QString& reason) override
    {
        close();
        pa_sample_spec sampleFormat{};
        sampleFormat.format = PA_SAMPLE_S16LE;
        sampleFormat.rate = audioLoopbackFormat::kSampleRate;
        sampleFormat.channels = audioLoopbackFormat::kChannels;

        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(-1);
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = audioLoopbackFormat::kFragmentBytes;

        int error = 0;
        m_stream = pa_simple_new(nullptr, "Quorix", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
                                 "Musical Rhythm", &sampleFormat, nullptr, &attr, &error);
        if (!m_stream) {
            reason = QString::fromUtf8(pa_strerror(error));
            return false;
        }
        return true;
    }

    bool read(void* data, int bytes, QString& reason) override
    {
        int error = 0;
        if (!m_stream || bytes < 0) {
            reason = QStringLiteral("stream not open");
            return false;
        }
        if (pa_simple_read(m_stream, data, static_cast<size_t>(bytes), &error) < 0) {
            reason = QString::fromUtf8(pa_strerror(error));
            return false;
        }
        return true;
    }

    void close() override
    {
        if (m_stream)
            pa_simple_free(m_stream);
        m_stream = nullptr;
    }

private:
    pa_simple* m_stream = nullptr;
};

} // namespace

std::unique_ptr<audioPcmSource> makePulseMonitorSource()
{
    return std::make_unique<pulseMonitorSource>();
}
