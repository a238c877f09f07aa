// The music-rhythm path on a real sound server: a private PulseAudio daemon
// with a null sink (the one the audio tests use), music played into it, and
// the capture, analysis and effect running as in the program.
//
// 1. CPU over a run with music playing: GUI thread and whole process, with
//    the keyboard view shown and hidden (offscreen), and the effect alone
//    without the capture as the baseline.
// 2. Latency from tone start to its band lit on the view, split into the
//    part before the capture (player start-up, server buffering: the first
//    packet carrying the tone reaches the GUI thread) and the capture's own
//    added part (that packet -> band lit: chunking, analysis, tick, refresh).
//
// Usage: bench_music_rhythm [seconds per CPU run, default 10] [latency rounds, default 8]

#include "lightingTestSupport.h"
#include "musicEffectSupport.h"
#include "benchSupport.h"
#include "pulseDaemon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using benchSupport::processCpuSeconds;
using benchSupport::threadCpuSeconds;

constexpr int kBottom = viewedLightEngine::kRows - 1;

// Notes of an arpeggio across the bands, 150 ms each, with a beat under it.
double music(int frame)
{
    static const double notes[] = {110, 165, 220, 330, 440, 550, 660, 880, 660, 440, 330, 220};
    const double t = double(frame) / audiotest::kRate;
    const double note = notes[int(t / 0.15) % 12];
    const double beat = std::fmod(t, 0.5) < 0.08 ? 0.4 * std::sin(2 * M_PI * 60 * t) : 0.0;
    return 0.35 * std::sin(2 * M_PI * note * t) + beat;
}

enum class Run { EffectOnly, ViewShown, ViewHidden };

void measureCpu(audiotest::PulseDaemon& daemon, Run run, int seconds)
{
    lightingtest::KeyGrid keys;
    viewedLightEngine engine;
    keys.attach(engine);
    audiotest::startMusicEffect(engine);
    if (run == Run::ViewShown)
        keys.view->show();
    if (run != Run::EffectOnly)
        engine.setMusicCaptureRunning(true);
    QProcess player;
    daemon.playSamples(player, seconds + 2, music);
    benchSupport::runEvents(500);

    // Counted on the capture thread, before the engine's slot frees the packet.
    std::atomic<int> packets{0};
    QObject::connect(engine.audioCapture.get(), &DSoundCardAudioCapture::sigSendCaptureAudioData, &engine,
                     [&](BYTE*, int) { ++packets; }, Qt::DirectConnection);
    int spectra = 0;
    QObject::connect(&engine.musicSpectrumAnalyser(), &SpectrumAnalyser::spectrumChanged, [&] { ++spectra; });

    const double process0 = processCpuSeconds();
    const double gui0 = threadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    benchSupport::runEvents(seconds * 1000);
    const double elapsed = wall.elapsed() / 1000.0;
    const double gui = threadCpuSeconds() - gui0;
    const double process = processCpuSeconds() - process0;
    engine.setMusicCaptureRunning(false);
    engine.stopLightThreads();
    player.kill();
    player.waitForFinished(5000);

    const char* name = run == Run::EffectOnly ? "effect only, no capture"
                     : run == Run::ViewShown  ? "capture+analysis+effect, view shown"
                                              : "capture+analysis+effect, view hidden";
    std::printf("%-40s wall %5.2f s  GUI thread %5.2f%% CPU  process %5.2f%% CPU  packets %d  spectra %d\n", name,
                elapsed, 100.0 * gui / elapsed, 100.0 * process / elapsed, packets.load(), spectra);
    std::fflush(stdout);
}

void measureLatency(audiotest::PulseDaemon& daemon, int rounds)
{
    lightingtest::KeyGrid keys;
    viewedLightEngine engine;
    keys.attach(engine);
    audiotest::startMusicEffect(engine);
    QElapsedTimer switching;
    switching.start();
    engine.setMusicCaptureRunning(true);
    const double startMs = switching.nsecsElapsed() / 1e6;
    if (!engine.audioCapture->isRunning()) {
        std::printf("capture did not start\n");
        return;
    }

    QElapsedTimer clock;
    clock.start();
    // Looked at on the capture thread, before the engine's slot frees the packet.
    std::atomic<qint64> firstLoud{-1};
    QObject::connect(engine.audioCapture.get(), &DSoundCardAudioCapture::sigSendCaptureAudioData, &engine,
                     [&](BYTE* data, int size) {
                         if (firstLoud >= 0)
                             return;
                         for (int i = 0; i + 1 < size; i += 2)
                             if (std::abs(qint16(data[i] | (data[i + 1] << 8))) > 300) {
                                 firstLoud = clock.elapsed();
                                 return;
                             }
                     }, Qt::DirectConnection);
    const auto bandLit = [&] {
        return audiotest::lit(keys.buttons[kBottom][audiotest::kToneBandFirstColumn]->color());
    };

    std::vector<double> before, added, total;
    for (int round = 0; round < rounds; ++round) {
        benchSupport::runEvents(1500);   // bars down, buffer full of silence
        firstLoud = -1;
        QProcess player;
        const qint64 start = clock.elapsed();
        daemon.play(player, audiotest::kToneHz, 0.3, 2.0);
        qint64 lit = -1;
        while (clock.elapsed() - start < 4000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (bandLit()) {
                lit = clock.elapsed();
                break;
            }
        }
        player.kill();
        player.waitForFinished(5000);
        if (lit < 0 || firstLoud < 0) {
            std::printf("round %d: band not lit\n", round);
            continue;
        }
        std::printf("round %d: first tone packet %lld ms, band lit %lld ms\n", round,
                    static_cast<long long>(firstLoud - start), static_cast<long long>(lit - start));
        before.push_back(double(firstLoud - start));
        added.push_back(double(lit - firstLoud));
        total.push_back(double(lit - start));
    }
    switching.restart();
    engine.setMusicCaptureRunning(false);
    const double stopMs = switching.nsecsElapsed() / 1e6;
    engine.stopLightThreads();
    std::printf("capture switched on in %.1f ms and off in %.1f ms on the GUI thread\n", startMs, stopMs);

    const auto show = [](const char* name, const std::vector<double>& v) {
        if (v.empty())
            return;
        const benchSupport::Percentiles p = benchSupport::percentiles(v);
        std::printf("%-46s p50 %6.1f ms  max %6.1f ms  (%zu rounds)\n", name, p.p50, p.max, v.size());
    };
    show("play request -> first tone packet (server)", before);
    show("first tone packet -> band lit (capture adds)", added);
    show("play request -> band lit (total)", total);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(benchSupport::dropDebugOutput);
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;

    audiotest::PulseDaemon daemon;
    QString error;
    if (!daemon.start(true, &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    measureCpu(daemon, Run::EffectOnly, seconds);
    measureCpu(daemon, Run::ViewShown, seconds);
    measureCpu(daemon, Run::ViewHidden, seconds);
    measureLatency(daemon, rounds);
    return 0;
}
