#pragma once
// Where the music-rhythm effect hears what the computer is playing: a source
// of interleaved 16-bit PCM read from the monitor of the default playback
// device, never a microphone. The capture thread of the lighting engine reads
// fixed-size fragments from it; tests hand the capture a source of their own.

#include <QString>

#include <memory>

// The one format the analysis is built for. The stream asks the sound server
// for exactly this, so a server running at 48 kHz resamples for us instead
// of shifting every band.
namespace audioLoopbackFormat {
constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;               // s16le
constexpr int kFragmentMs = 10;
constexpr int kFragmentBytes = kSampleRate * kFragmentMs / 1000 * kBytesPerFrame;   // 1764
} // namespace audioLoopbackFormat

class audioPcmSource
{
public:
    virtual ~audioPcmSource() = default;
    // Connects to the source; on failure returns false and says why.
    virtual bool open(QString& reason) = 0;
    // After a failed open: whether it failed because no sound server
    // answered at all, which the user can mend, rather than on the way.
    virtual bool serverMissing() const { return false; }
    // Blocks until `bytes` bytes have been read into `data`; on failure
    // (server gone) returns false and says why.
    virtual bool read(void* data, int bytes, QString& reason) = 0;
    // Releases the stream; harmless when never opened.
    virtual void close() = 0;
    // From another thread: makes a blocked or later open or read fail at once
    // ("stopped"), so a sound server that stopped answering holds no one.
    virtual void interrupt() {}
};

// A record stream on the default sink's monitor ("@DEFAULT_MONITOR@") of the
// PulseAudio server, or of PipeWire through its Pulse server, in the format
// above with 10 ms fragments. It is never moved to another source: when the
// monitored device goes away the read fails.
std::unique_ptr<audioPcmSource> makePulseMonitorSource();
