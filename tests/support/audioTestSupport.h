#pragma once
// Sound for the music-rhythm tests: interleaved 16-bit stereo tones, and a PCM
// source that plays them to the capture in place of the sound server.

#include "audioLoopback.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QtEndian>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <cmath>
#include <memory>
#include <thread>

namespace audiotest {

constexpr int kRate = audioLoopbackFormat::kSampleRate;
constexpr int kPacket = audioLoopbackFormat::kFragmentBytes;

// `frames` stereo frames of a sine at `hz` with peak `amplitude` (1.0 = full
// scale) on the left channel and `rightAmplitude` on the right, starting at
// frame `first` so that consecutive calls continue the wave.
inline QByteArray tone(double hz, double amplitude, int frames, long first = 0, double rightAmplitude = -1)
{
    if (rightAmplitude < 0)
        rightAmplitude = amplitude;
    QByteArray bytes(frames * 4, '\0');
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    for (int i = 0; i < frames; ++i) {
        const double s = std::sin(2 * M_PI * hz * double(first + i) / kRate);
        const auto left = static_cast<qint16>(std::lround(std::clamp(s * amplitude, -1.0, 32767.0 / 32768) * 32768));
        const auto right = static_cast<qint16>(std::lround(std::clamp(s * rightAmplitude, -1.0, 32767.0 / 32768) * 32768));
        qToLittleEndian(left, out + 4 * i);
        qToLittleEndian(right, out + 4 * i + 2);
    }
    return bytes;
}

// A source that hands out a tone in real-time-sized fragments, counting its
// opens and closes; `failOpen` makes the open fail like a missing server.
struct FakeToneSource : audioPcmSource {
    struct Record {
        std::atomic<int> opens{0};
        std::atomic<int> closes{0};
        std::atomic<int> reads{0};
    };
    FakeToneSource(std::shared_ptr<Record> r, double hzValue, double amplitudeValue, bool fail)
        : record(std::move(r)), hz(hzValue), amplitude(amplitudeValue), failOpen(fail) {}

    bool open(QString& reason) override
    {
        ++record->opens;
        if (failOpen) {
            reason = QStringLiteral("Connection refused");
            return false;
        }
        return true;
    }
    bool read(void* data, int bytes, QString&) override
    {
        // The pause is the point: a stream that comes in packets, faster
        // than real time but not a busy loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const QByteArray chunk = tone(hz, amplitude, bytes / 4, position);
        position += bytes / 4;
        std::memcpy(data, chunk.constData(), size_t(bytes));
        ++record->reads;
        return true;
    }
    void close() override { ++record->closes; }

    std::shared_ptr<Record> record;
    double hz;
    double amplitude;
    bool failOpen;
    long position = 0;
};

// Runs the event loop until `done` or `ms` have passed; returns `done()`.
inline bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace audiotest
