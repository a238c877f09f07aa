// The music-rhythm effect on a real sound server: a private PulseAudio daemon
// with a null sink, a tone played into it with paplay, the capture recording
// the sink's monitor, and the tone's band lit on the keyboard view. Without a
// server, or without a monitor, the capture fails at start with a line in the
// daily log and the effect stays dark.

#include "pulseDaemon.h"

#include "lightingTestSupport.h"
#include "musicEffectSupport.h"

#include "DDataManager.h"
#include "dailyLogTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

#include <QTimer>

namespace {

using audiotest::waitFor;
using audiotest::PulseDaemon;

constexpr int kBottom = viewedLightEngine::kRows - 1;

// The daily log as it stands, with the file the data object opened at its
// start among its files; lines are counted from here on.
dailyLogTest::Mark logMark()
{
    DDataManager::instance();
    return dailyLogTest::mark();
}

// The lines written since `from` that say `text`, in whichever day's file
// they went: the one opened at the start, whatever the date is now.
int linesSaying(const dailyLogTest::Mark& from, const QString& text)
{
    const QStringList texts = dailyLogTest::textsSince(from);
    return int(std::count_if(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(text); }));
}

// What the capture reads from the sound server's monitor, seen on the way.
struct Watched {
    std::atomic<int> packets{0};
    std::atomic<int> sounding{0};      // packets that are not silence
};

struct WatchedSource : audioPcmSource {
    explicit WatchedSource(std::shared_ptr<Watched> w) : watched(std::move(w)) {}
    bool open(QString& reason) override { return inner->open(reason); }
    bool read(void* data, int bytes, QString& reason) override
    {
        if (!inner->read(data, bytes, reason))
            return false;
        const auto* b = static_cast<const unsigned char*>(data);
        if (std::any_of(b, b + bytes, [](unsigned char c) { return c != 0; }))
            ++watched->sounding;
        ++watched->packets;
        return true;
    }
    void close() override { inner->close(); }
    void interrupt() override { inner->interrupt(); }

    std::shared_ptr<Watched> watched;
    std::unique_ptr<audioPcmSource> inner = makePulseMonitorSource();
};

struct Sighted {
    lightingtest::KeyGrid keys;
    viewedLightEngine engine;
    Sighted()
    {
        // Shown: the engine refreshes no view that cannot be seen.
        keys.view->show();
        keys.attach(engine);
        audiotest::startMusicEffect(engine);
    }
    ~Sighted() { engine.stopLightThreads(); }
    // What the keyboard view shows at the bottom of a column.
    bool viewLit(int column) const { return audiotest::lit(keys.buttons[kBottom][column]->color()); }
};

// The stream asks for 44.1 kHz whatever the sink runs at, so on a 48 kHz sink
// a 540 Hz tone stays in band 6 instead of reading as 496 Hz (band 5). The
// tone is quiet (peak 0.05, bars of height 3 or 4) so that only bins within
// about 1.5 of it light and the window's leakage stays out of the next band.
TEST(AudioCapture, ToneOnTheSinkLightsItsBandOnTheView)
{
    struct Case {
        int sinkRate;
        double hz;
        int firstColumn;
    };
    for (const Case c : {Case{44100, audiotest::kToneHz, audiotest::kToneBandFirstColumn}, Case{48000, 540.0, 12}}) {
        SCOPED_TRACE(c.sinkRate);
        PulseDaemon daemon;
        QString error;
        ASSERT_TRUE(daemon.start(true, &error, c.sinkRate)) << qPrintable(error);

        Sighted s;
        s.engine.setMusicCaptureRunning(true);
        ASSERT_TRUE(s.engine.audioCapture->isRunning());

        QProcess player;
        ASSERT_TRUE(daemon.play(player, c.hz, 0.05, 6.0));
        const int band = c.firstColumn;
        const bool seen = waitFor([&] {
            return s.viewLit(band) && s.viewLit(band + 1) && !s.viewLit(band - 1) && !s.viewLit(band + 2)
                && !s.viewLit(0) && !s.viewLit(21);
        }, 8000);
        EXPECT_TRUE(seen) << "the tone's band never lit alone";

        s.engine.setMusicCaptureRunning(false);
        EXPECT_FALSE(s.engine.audioCapture->isRunning());
        player.kill();
        player.waitForFinished(5000);
    }
}

// The monitor delivers 10 ms packets even when nothing plays.
TEST(AudioCapture, SilenceStillArrivesInTenMillisecondPackets)
{
    PulseDaemon daemon;
    QString error;
    ASSERT_TRUE(daemon.start(true, &error)) << qPrintable(error);

    DSoundCardAudioCapture capture;
    int packets = 0;
    bool allSilentAndSized = true;
    QObject::connect(&capture, &DSoundCardAudioCapture::sigSendCaptureAudioData, [&](BYTE* data, int size) {
        ++packets;
        allSilentAndSized = allSilentAndSized && size == audiotest::kPacket
            && std::all_of(data, data + size, [](BYTE b) { return b == 0; });
        delete[] data;
    });
    ASSERT_EQ(capture.start(), 0);
    EXPECT_TRUE(waitFor([&] { return packets >= 20; }, 5000));
    EXPECT_EQ(capture.stop(), 0);
    EXPECT_FALSE(capture.isRunning());
    EXPECT_TRUE(allSilentAndSized);
}

TEST(AudioCapture, StartWithoutServerOrMonitorFailsWithALogLine)
{
    struct Case {
        const char* name;
        bool daemon;
        const char* line;      // what the log line says
    };
    for (const Case c : {Case{"no server", false, "Sound card capture cannot start: no sound server was found ("},
                         Case{"server without a sink", true, "Sound card capture cannot start: "}}) {
        SCOPED_TRACE(c.name);
        PulseDaemon daemon;
        QString error;
        if (c.daemon)
            ASSERT_TRUE(daemon.start(false, &error)) << qPrintable(error);
        else
            qputenv("PULSE_SERVER", QStringLiteral("unix:%1").arg(daemon.path(QStringLiteral("absent"))).toUtf8());

        const dailyLogTest::Mark from = logMark();
        DSoundCardAudioCapture capture;
        QSignalSpy noServer(&capture, &DSoundCardAudioCapture::sigNoSoundServer);
        // Said at once by a server that answers, or soon after on a busy machine.
        const int started = capture.start();
        EXPECT_TRUE(waitFor([&] { return !capture.isRunning(); }, 10000));
        EXPECT_TRUE(waitFor([&] {
            return linesSaying(from, QStringLiteral("Sound card capture cannot start")) == 1;
        }, 10000)) << "start returned " << started;
        EXPECT_EQ(capture.stop(), 0);
        EXPECT_EQ(linesSaying(from, QStringLiteral("Sound card capture cannot start")), 1);
        EXPECT_EQ(linesSaying(from, QLatin1String(c.line)), 1);
        // Only a missing server is the user's to mend, and so said on screen.
        EXPECT_EQ(noServer.count(), c.daemon ? 0 : 1);

        // Through the engine: nothing runs and the keys show colour 2.
        Sighted s;
        s.engine.setMusicCaptureRunning(true);
        EXPECT_FALSE(s.engine.audioCapture->isRunning());
        s.engine.onDviceUpdateAllKeyColor();
        s.engine.onDviceUpdateAllKeyColorUI();
        for (int column = 0; column < viewedLightEngine::kColumns; ++column)
            EXPECT_FALSE(s.viewLit(column)) << "column " << column;
    }
}

// A start that fails says why on the debug output as well as in the daily
// log, whatever the source's reason.
TEST(AudioCapture, FailedStartIsSaidOnTheDebugOutputToo)
{
    struct Case {
        const char* name;
        bool noSource;
        QString line;
    };
    const Case cases[] = {
        {"no source at all", true, QStringLiteral("Sound card capture cannot start: no sound source")},
        {"source refuses to open", false, QStringLiteral("Sound card capture cannot start: Connection refused")},
    };
    static QStringList debugLines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        debugLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            debugLines.append(m);
        });
        auto record = std::make_shared<audiotest::FakeToneSource::Record>();
        DSoundCardAudioCapture capture([&]() -> std::unique_ptr<audioPcmSource> {
            if (c.noSource)
                return nullptr;
            return std::make_unique<audiotest::FakeToneSource>(record, 480.0, 0.5, true);
        });
        const dailyLogTest::Mark from = logMark();
        const int started = capture.start();
        capture.stop();
        qInstallMessageHandler(previous);
        EXPECT_EQ(started, -1);
        EXPECT_TRUE(debugLines.contains(c.line)) << qPrintable(debugLines.join(QLatin1Char('\n')));
        EXPECT_EQ(linesSaying(from, c.line), 1);
    }
}

// The server going away ends the capture thread with a log line; stop still
// returns and a later start fails cleanly.
TEST(AudioCapture, ServerLostWhileCapturing)
{
    PulseDaemon daemon;
    QString error;
    ASSERT_TRUE(daemon.start(true, &error)) << qPrintable(error);
    DSoundCardAudioCapture capture;
    int packets = 0;
    QObject::connect(&capture, &DSoundCardAudioCapture::sigSendCaptureAudioData, [&](BYTE* data, int) {
        ++packets;
        delete[] data;
    });
    const dailyLogTest::Mark from = logMark();
    ASSERT_EQ(capture.start(), 0);
    ASSERT_TRUE(waitFor([&] { return packets > 3; }, 5000));
    daemon.stop();
    EXPECT_TRUE(waitFor([&] { return linesSaying(from, QStringLiteral("Sound card capture stopped")) == 1; }, 5000));
    EXPECT_TRUE(waitFor([&] { return !capture.isRunning(); }, 5000));
    EXPECT_EQ(capture.stop(), 0);
    EXPECT_EQ(capture.start(), -1);
}

// Unloading the monitored sink must not hand the stream to a microphone (here
// a sine source, the default source): the capture stops with a log line and
// nothing but silence is ever read. Choosing the effect again once a sink is
// back starts a new capture.
TEST(AudioCapture, SinkUnloadedStopsTheCaptureAndItStartsAgain)
{
    PulseDaemon daemon;
    QString error;
    ASSERT_TRUE(daemon.start(true, &error)) << qPrintable(error);
    ASSERT_TRUE(daemon.pactl({QStringLiteral("load-module"), QStringLiteral("module-sine-source"),
                              QStringLiteral("source_name=mic"), QStringLiteral("frequency=440")}));
    ASSERT_TRUE(daemon.pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")}));

    Sighted s;
    auto seen = std::make_shared<Watched>();
    s.engine.audioCapture->setSourceFactory([seen] { return std::make_unique<WatchedSource>(seen); });
    std::atomic<int>& packets = seen->packets;
    std::atomic<int>& sounding = seen->sounding;
    const dailyLogTest::Mark from = logMark();
    s.engine.setMusicCaptureRunning(true);
    ASSERT_TRUE(waitFor([&] { return packets > 3; }, 10000));

    ASSERT_TRUE(daemon.pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")}));
    EXPECT_TRUE(waitFor([&] { return !s.engine.audioCapture->isRunning(); }, 10000));
    EXPECT_TRUE(waitFor([&] { return linesSaying(from, QStringLiteral("Sound card capture stopped")) == 1; }, 10000));
    // Time for a moved stream to bring the microphone's tone.
    const int after = packets;
    waitFor([&] { return packets > after + 20; }, 1000);
    EXPECT_EQ(sounding, 0) << "captured a source that is not a playback monitor";

    ASSERT_TRUE(daemon.pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                              QStringLiteral("sink_name=ci_sink2")}));
    ASSERT_TRUE(daemon.pactl({QStringLiteral("set-default-sink"), QStringLiteral("ci_sink2")}));
    const int before = packets;
    s.engine.setMusicCaptureRunning(true);
    EXPECT_TRUE(s.engine.audioCapture->isRunning());
    EXPECT_TRUE(waitFor([&] { return packets > before + 3; }, 10000));
    EXPECT_EQ(sounding, 0);
    s.engine.setMusicCaptureRunning(false);
}

// A sound server that stopped answering (SIGSTOP) does not hold the GUI
// thread while the effect is switched on and off: each switch returns and
// the event loop runs between them. Once the server runs again the effect
// captures as before.
TEST(AudioCapture, AFrozenServerDoesNotFreezeSwitchingTheEffect)
{
    PulseDaemon daemon;
    QString error;
    ASSERT_TRUE(daemon.start(true, &error)) << qPrintable(error);
    Sighted s;
    std::atomic<int> packets{0};
    // Counts only: the engine owns and frees each packet.
    QObject::connect(s.engine.audioCapture.get(), &DSoundCardAudioCapture::sigSendCaptureAudioData,
                     [&](BYTE*, int) { ++packets; });

    // Should the GUI thread hang, the server is woken after a while so the
    // test ends and says so instead of hanging.
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::atomic<bool> rescued{false};
    ASSERT_EQ(::kill(pid_t(daemon.pid()), SIGSTOP), 0);
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            rescued = true;
            ::kill(pid_t(daemon.pid()), SIGCONT);
        }
    });

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    for (int i = 0; i < 3 && !rescued; ++i) {
        s.engine.setMusicCaptureRunning(true);
        int seen = ticks;
        EXPECT_TRUE(waitFor([&] { return ticks > seen; }, 10000));
        s.engine.setMusicCaptureRunning(false);
        seen = ticks;
        EXPECT_TRUE(waitFor([&] { return ticks > seen; }, 10000));
    }
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    watchdog.join();
    EXPECT_FALSE(rescued) << "switching the effect waited for the stopped server";
    ::kill(pid_t(daemon.pid()), SIGCONT);

    s.engine.setMusicCaptureRunning(true);
    EXPECT_TRUE(waitFor([&] { return s.engine.audioCapture->isRunning() && packets > 3; }, 20000));
    s.engine.setMusicCaptureRunning(false);
}

} // namespace
