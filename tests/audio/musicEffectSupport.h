#pragma once
// The lighting engine running the music effect, for the music-rhythm tests:
// the engine as the device page wires it to the sound-card capture, with a
// recording view in place of the keyboard view's buttons, so that a test that
// looks at no widget links none.

#include "audioTestSupport.h"

#include "DSoundCardAudioCapture.h"
#include "lightDealEngine.h"
#include "lightingEngineSupport.h"

#include <QColor>
#include <QObject>

namespace audiotest {

// Band 5 of eleven between 30 and 930 Hz holds 480 Hz; on a 104-key grid it
// owns columns 10 and 11.
constexpr double kToneHz = 480.0;
constexpr int kToneBandFirstColumn = 10;

// The music effect in full colour at full brightness (no darkening), colour 2
// blue, on a 104-key layout of eleven bands.
inline void startMusicEffect(lightDealEngine& engine, int keyCount = 104)
{
    engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    engine.initMusicalRhythm(keyCount, 11, 30.0, 930.0);
    lightingtest::Light l;
    l.type = 20;
    l.fullColor = true;
    l.brightness = 4;
    engine.setKeyboardLightConfig(lightingtest::record(l));
}

// A key shows a bar when its colour is not the plain colour 2 (blue).
inline bool lit(const QColor& c)
{
    return c.red() > 40 || c.green() > 40;
}

// The engine, its view and the sound-card capture whose packets it analyses;
// a test may give the capture a source of its own.
struct MusicEngine {
    MusicEngine()
    {
        engine.setView(&view);
        engine.setAudioCapture(&capture);
        QObject::connect(&capture, &DSoundCardAudioCapture::sigSendCaptureAudioData, &engine,
                         &lightDealEngine::onSendCaptureAudioData);
    }
    ~MusicEngine()
    {
        // Nothing of the engine reaches the view or the capture once they go.
        engine.stopLightThreads();
        engine.setView(nullptr);
        engine.setAudioCapture(nullptr);
    }
    MusicEngine(const MusicEngine&) = delete;
    MusicEngine& operator=(const MusicEngine&) = delete;

    lightDealEngine engine;
    lightingtest::RecordingView view;
    DSoundCardAudioCapture capture;
};

} // namespace audiotest
