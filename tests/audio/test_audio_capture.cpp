// The music-rhythm effect on a real sound server: a private PulseAudio daemon
// with a null sink, a tone played into it with paplay, the capture recording
// the sink's monitor, and the tone's band lit on the keyboard view. Without a
// server, or without a monitor, the capture fails at start with a line in the
// daily log and the effect stays dark.

#include "pulseDaemon.h"

#include "audioTestSupport.h"

#include "DDataManager.h"
#include "LogCollectClass.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace {

using audiotest::waitFor;
using audiotest::PulseDaemon;

constexpr int kBottom = lightDealMain::kRows - 1;

QString dailyLog()
{
    DDataManager::instance();
    QFile f(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/LogCollect/")
            + LogCollectClass::fileNameFor(QDate::currentDate()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Sighted {
    lightingtest::KeyGrid keys;
    lightDealMain engine;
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
    };
    for (const Case c : {Case{"no server", false}, Case{"server without a sink", true}}) {
        SCOPED_TRACE(c.name);
        PulseDaemon daemon;
        QString error;
        if (c.daemon)
            ASSERT_TRUE(daemon.start(false, &error)) << qPrintable(error);
        else
            qputenv("PULSE_SERVER", QStringLiteral("unix:%1").arg(daemon.path(QStringLiteral("absent"))).toUtf8());

        const int linesBefore = dailyLog().count(QStringLiteral("Sound card capture cannot start"));
        DSoundCardAudioCapture capture;
        EXPECT_EQ(capture.start(), -1);
        EXPECT_FALSE(capture.isRunning());
        EXPECT_EQ(capture.stop(), 0);
        EXPECT_EQ(dailyLog().count(QStringLiteral("Sound card capture cannot start")), linesBefore + 1);

        // Through the engine: nothing runs and the keys show colour 2.
        Sighted s;
        s.engine.setMusicCaptureRunning(true);
        EXPECT_FALSE(s.engine.audioCapture->isRunning());
        s.engine.onDviceUpdateAllKeyColor();
        s.engine.onDviceUpdateAllKeyColorUI();
        for (int column = 0; column < lightDealMain::kColumns; ++column)
            EXPECT_FALSE(s.viewLit(column)) << "column " << column;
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
    ASSERT_EQ(capture.start(), 0);
    ASSERT_TRUE(waitFor([&] { return packets > 3; }, 5000));
    daemon.stop();
    EXPECT_TRUE(waitFor([] { return dailyLog().contains(QStringLiteral("Sound card capture stopped")); }, 5000));
    EXPECT_EQ(capture.stop(), 0);
    EXPECT_EQ(capture.start(), -1);
}

} // namespace
