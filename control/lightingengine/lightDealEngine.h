#pragma once
// The lighting engine. It simulates on the program's side the effect the
// keyboard runs (a 6 x 22 cell matrix and a 33-cell side strip), publishes the
// result as display colours, and in light-synchronous mode streams them to the
// keyboard as frames of 0x0F colour reports.
//
// It computes and knows no widget, transport or sound server: its colours
// reach the screen through a `lightView` (the keyboard view's adapter), its
// frames a `colourFrameSink` (the current keyboard's transport) and it starts
// and stops the capture through an `audioCaptureControl` (the sound-card
// capture); the device controller's lighting controller owns it and binds
// those. Its state is its own: the effect computations use the members, and
// what others read or set of it goes through the methods below.
//
// Everything here runs on the GUI thread. Four pacing threads only sleep and
// emit; their ticks reach the slots below through one queued call per moment
// (see the tick mailbox), so ticks, view refreshes and stream frames never
// overlap. The effect computations work on the cell arrays and the display
// colours alone.

#include "FrequencySpectrum.h"
#include "SpectrumAnalyser.h"
#include "audioCaptureControl.h"
#include "colorInfoData.h"
#include "colourFrameSink.h"
#include "lightColorMath.h"
#include "lightPacingThreads.h"
#include "lightView.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class lightDealEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRows = 6;
    static constexpr int kColumns = 22;
    static constexpr int kSideCells = 33;
    static constexpr int kOriginSlots = 20;
    static constexpr int kEmptyOrigin = 255;   // column of an unused origin slot

    explicit lightDealEngine(QObject* parent = nullptr);
    ~lightDealEngine() override;

    // --- Entry points (GUI thread; the lighting controller is the only caller) -

    // Takes the record as the keyboard effect: blanks the keys unless the type
    // is Custom, sets the effect up and starts the ticks and the view refresh.
    void setKeyboardLightConfig(const colorInfoData& data);
    // Live change of brightness, speed, colours or direction: no blanking, no
    // set-up, no start.
    void updateKeyboardLightConfig(const colorInfoData& data);
    // Takes the record as the side effect, blanks the side LEDs and sets the
    // side effect up; starts nothing (the keyboard configuration does).
    void setSideLightConfig(const colorInfoData& data);
    void updateSideLightConfig(const colorInfoData& data);
    // From the keyboard's light-mode replies; call before any configuration.
    void setSpeedAndBrightnessMax(int keyboardSpeedMax, int keyboardBrightnessMax,
                                  int sideSpeedMax, int sideBrightnessMax);
    void setKeyboardKeyCount(int keyCount);
    // Splits the columns into frequency bands between the two frequencies.
    void initMusicalRhythm(int keyCount, int bandCount, double lowHz, double highHz);
    // Starts or stops the sound-card capture; no stream is held while off.
    void setMusicCaptureRunning(bool on);
    // Custom set-up: every cell takes the present colour of its key button.
    void takeCustomColorsFromKeys();
    // Each colour goes into the cell at its row and column; then Custom.
    struct customCellColor {
        int row;
        int column;
        QColor color;
    };
    void applyCustomCellColors(const QVector<customCellColor>& cells);
    void onDeviceKeyPressed(int row, int column);
    // The press step of Speed Respond, for every press and release.
    void speedRespondKeyPressed();
    void stopLightThreads();
    // At the quit: stops the capture and the four pacing threads for good
    // and lets go of the capture, so nothing asked afterwards starts one.
    void retire();
    void setLightSyncStreaming(bool on);
    // All 132 key display colours to opaque black; cells, buttons and side
    // colours are left alone, so a running effect repaints at its next tick.
    void clearLed_WaveFullColor_TabSaveUpdateAll();
    void setSideLightPresent(bool present);
    void setKeyboardModelName(const QString& name);
    // Where frames, colours and capture commands go; null for none. Borrowed.
    void setFrameSink(colourFrameSink* sink);
    void setView(lightView* view);
    void setAudioCapture(audioCaptureControl* capture);

    // --- Colour stream -------------------------------------------------------

    // The frame of the present display colours (eight key packets, two side
    // packets), and queuing it on the frame sink.
    hidReport::ColourFrame colorFrame() const;
    void sendColorFrame();

    // --- Colour arithmetic that reads nothing of the engine ---------------------
    static void blendCellColor(lightCell cell, const lightRgb& background, lightRgb& out);

    // --- Origins of the Aurora and Ripple presses ---------------------------------
    void stepAuroraOrigins();
    void stepRippleOrigins();
    // Each returns whether any cell was lit.
    bool lightAuroraCells(uint8_t row, uint8_t column, uint8_t radius);
    bool lightRippleColumns(uint8_t row, uint8_t column, uint8_t radius);
    void lightRippleCell(uint8_t row, uint8_t column, uint8_t radius);
    void removeRippleOrigin(uint8_t slot);
    // The colour a cell of the key-press effects is shown in, before the
    // display step.
    lightRgb reactiveCellColor(uint8_t row, uint8_t column) const;

public slots:
    void onDviceUpdateAllKeyColor();
    void onDviceUpdateAllSideLightColor();
    void onDviceUpdateAllKeyColorUI();
    void onDviceUpdateAllSideLightColorUI();
    void onDviceUpdateAllKeyColorSendKeyboardHid();
    // One captured packet, a heap copy this slot frees.
    void onSendCaptureAudioData(BYTE* pData, int dataSize);
    void onSpectrumChanged(FrequencySpectrum spectrum);

public:
    template <typename T>
    using grid = lightGrid<T>;
    struct musicBandLevel {
        double amplitude = 0.0;
        bool clipped = false;
    };
    // Height 0-5 of a bar for a band amplitude.
    static int musicBandHeight(double amplitude);

    // --- What the engine holds, as its owner and its tests read it ---------
    int keyEffect() const { return keyEffectId; }
    int sideEffect() const { return sideEffectId; }
    int keyEffectDirection() const { return keyDirection; }
    int modelKeyCount() const { return keyCount; }
    int modelLedCount() const { return ledCount; }
    // The present colour of a key's cell (the custom effect's cells hold the
    // colours as painted).
    lightRgb keyCellColor(int row, int column) const { return keyCells[row][column].color(); }
    // The effects' cells and display colours.
    const grid<lightCell>& keyCellGrid() const { return keyCells; }
    const std::array<lightCell, kSideCells>& sideCellStrip() const { return sideCells; }
    const grid<QColor>& keyDisplayGrid() const { return keyDisplayColors; }
    const std::array<QColor, kSideCells>& sideDisplayStrip() const { return sideDisplayColors; }
    // Whether the key and side effects tick.
    bool keyEffectTicking() const { return keyTicking; }
    bool sideEffectTicking() const { return sideTicking; }
    bool musicDisplayShown() const { return musicDisplayOn; }
    // The pause bit, shared by Breath and both Neons.
    uint8_t effectFlagBits() const { return effectFlags; }
    // Origins of the Aurora and Ripple presses.
    const std::array<uint8_t, kOriginSlots>& originRowSlots() const { return originRows; }
    const std::array<uint8_t, kOriginSlots>& originColumnSlots() const { return originColumns; }
    const std::array<uint8_t, kOriginSlots>& originRadiusSlots() const { return originRadii; }
    uint8_t nextOriginSlot() const { return originNext; }
    uint16_t auroraLitThreshold() const { return auroraThreshold; }
    uint16_t auroraSteps() const { return auroraStepCount; }
    uint16_t rippleSteps() const { return rippleStepCount; }
    int snakeHeadPosition() const { return snakePosition; }
    int litRespondRows() const { return respondRows; }
    // The four pacing threads.
    lightPacingThread* keyPacing() const { return keyTimer.get(); }
    lightPacingThread* sidePacing() const { return sideTimer.get(); }
    lightPacingThread* viewPacing() const { return uiTimer.get(); }
    lightPacingThread* streamPacing() const { return streamTimer.get(); }
    // The music rhythm's analysis and band layout.
    const SpectrumAnalyser& musicSpectrumAnalyser() const { return spectrumAnalyser; }
    const QVector<musicBandLevel>& musicBandLevels() const { return bandLevels; }
    const QList<int>& musicBandColumnCounts() const { return bandColumnCounts; }
    const QMap<int, int>& musicColumnBands() const { return columnBand; }

private:
    // The lighting tests' way to cell states and counters no call above
    // produces; defined with those tests, never in the program.
    friend struct lightEngineTestAccess;

    // --- State (GUI thread only) ------------------------------------------------

    // Borrowed outputs; null for none.
    lightView* view = nullptr;
    colourFrameSink* frameSink = nullptr;
    audioCaptureControl* audioCaptureLink = nullptr;
    QString keyboardModelName;
    int keyCount = 104;
    int ledCount = 131;

    // Effect selection and parameters; -1 runs nothing.
    int keyEffectId = -1;
    int sideEffectId = -1;
    colorInfoData keyConfig;
    colorInfoData sideConfig;

    int keyType = 0;
    int keyLevel = 0;           // brightness + 1, the key into keyLevelMap
    int keySpeed = 0;
    lightRgb keyColor1;
    lightRgb keyColor2;
    int keyDirection = 0;       // 6 and 7 arrive as 0 and 1
    bool keyFullColor = false;  // use the effect's palette instead of colour 1

    int sideType = 0;
    int sideLevel = 0;
    int sideSpeed = 0;
    lightRgb sideColor1;
    lightRgb sideColor2;
    int sideDirection = 0;
    bool sideFullColor = false;

    // Brightness and speed ranges from the keyboard.
    int keySpeedMax = 0;
    int sideSpeedMax = 0;
    int keyLevelCount = 0;      // brightness maximum + 1
    int sideLevelCount = 0;
    QMap<int, int> keyLevelMap; // level -> its inverse, level count - level + 1
    QMap<int, int> sideLevelMap;
    int keyDarkenStep = 32;
    int sideDarkenStep = 32;

    // The effects' working state.
    grid<lightCell> keyCells{};
    std::array<lightCell, kSideCells> sideCells{};

    std::array<lightRgb, 7> breathPalette{};   // channels kept as their low 8 bits
    uint8_t breathIndex = 0;
    uint8_t breathSize = 0;
    uint8_t pauseCount = 0;     // shared by Breath and both Neons
    uint8_t effectFlags = 0;    // bit 0: pause

    // Origins of the Aurora and Ripple presses; taken slots form a block at the
    // top end, and the next free slot counts down from 19.
    uint8_t originNext = kOriginSlots - 1;
    std::array<uint8_t, kOriginSlots> originRows{};
    std::array<uint8_t, kOriginSlots> originColumns{};
    std::array<uint8_t, kOriginSlots> originRadii{};
    uint16_t auroraThreshold = 255;
    // The origins' step counters, the engine's own; a set-up keeps them, so
    // the first step after it can come early.
    uint16_t auroraStepCount = 0;
    uint16_t rippleStepCount = 0;

    int twinkleIndex = 0;       // position in the order of the key started last
    int twinkleTickCount = 0;   // ticks since the last start, 0 or 1
    int snakePosition = 0;      // path steps the Snack head has moved, 0..ledCount
    int respondRows = 0;        // lit rows of Speed Respond, 0-6

    // What the view shows and the stream sends.
    grid<QColor> keyDisplayColors{};
    std::array<QColor, kSideCells> sideDisplayColors{};

    bool keyTicking = false;
    bool sideTicking = false;
    bool sideLightPresent = false;
    bool musicDisplayOn = true;

    std::unique_ptr<updateLightMainThread> keyTimer;
    std::unique_ptr<updateLightMainThreadSide> sideTimer;
    std::unique_ptr<updateLightMainThreadUI> uiTimer;
    std::unique_ptr<sendLightUpdataThread> streamTimer;

    bool frameSending = false;

    // Music rhythm: captured sound, its spectrum and the band layout.
    static constexpr int kMusicChunkBytes = 16384;
    static constexpr int kMusicChunkCycle = 10;
    QByteArray audioBuffer;
    pcmFormat audioFormat;   // what the capture delivers, whatever the device's
    SpectrumAnalyser spectrumAnalyser;
    QVector<musicBandLevel> bandLevels;
    double lowFrequency = 0.0;
    double highFrequency = 0.0;
    FrequencySpectrum lastSpectrum;
    QList<int> bandColumnCounts;
    QMap<int, int> columnBand;     // column 0-21 -> band
    int musicChunkCounter = 0;     // cycles 0..9; analysis at 0

public:
    // --- Tick mailbox ---------------------------------------------------------
    // On this machine class a wake-up of the GUI thread costs more than any
    // tick, so the pacing threads do not queue one call each: a tick counts
    // itself here (from its pacing thread, atomics only) and the first one
    // since the last delivery queues the one call that runs all counted ticks.
    // Ticks that fall due together (key and side ticks, view refresh and
    // stream frame share their deadlines) cost one wake-up; a tick that
    // arrives while the GUI thread is busy is still run, not merged away.
    //
    // Key and side ticks change only the engine's own arrays, which nothing
    // reads or writes before the next view refresh, stream frame, key press or
    // music spectrum; those run the counted ticks first. So an effect tick
    // queues no call of its own unless kDeferredTicks of them are waiting (a
    // 30 ms frame holds at most four 8 ms ticks), which also keeps the pace
    // while nothing reads them.
    static constexpr int kDeferredTicks = 4;
    enum tickSource { KeyTick, SideTick, ViewTick, FrameTick, TickSourceCount };
    void countTick(tickSource source);
    // GUI thread: the counted ticks in the order key, side, view, frame, so a
    // frame sends what the ticks of the same moment computed.
    void runCountedTicks();
    // GUI thread: the counted key and side ticks alone.
    void runCountedEffectTicks();
    // Whether the keyboard view or the side LEDs can be seen; while neither
    // can, view refresh ticks wake nothing (the view says when this changes).
    bool viewShown() const { return viewVisible.load(); }

private:
    std::array<std::atomic<int>, TickSourceCount> countedTicks{};
    std::atomic<bool> ticksQueued{false};
    // True until the view has found the buttons' parents and watches them; the
    // view ticks run meanwhile.
    std::atomic<bool> viewVisible{true};

    void takeKeyboardConfig(const colorInfoData& data);
    void takeSideConfig(const colorInfoData& data);
    void blankKeys();
    void blankSideLeds();

    void initKeyboardEffect();
    void initSideEffect();
    void setKeyEffect(int id);
    void setSideEffect(int id);
    void startEffectThreads();
    void stopEffectThreads();
    void startUiThread();
    void stopUiThread();
    void countPauseTicks();
    bool pauseSet() const { return (effectFlags & 1) != 0; }

    // The display step: opaque colour, the zone's alpha, darkened by the
    // brightness factor (100 leaves it, 200 halves its value).
    int keyDarkenFactor() const;
    void showKeyColor(int row, int column, const lightRgb& color, int darkenFactor);
    int sideSlotCount() const;
    // A set-up's start state of one cell, and of all of them.
    static void startCell(lightCell& cell, const lightRgb& color, int level, int ramp);
    void fillKeyCells(const lightRgb& color, int level, int ramp);
    template <typename Step>
    void stepKeyCells(Step step);

    // Ambient keyboard effects.
    void initKeyEffect_Static();
    void updateKeyColor_Static();
    void initKeyEffect_Custom();
    void updateKeyColor_Custom();
    void initKeyEffect_Breath();
    void updateKeyColor_Breath();
    void initKeyEffect_Neon();
    void updateKeyColor_Neon();
    void initKeyEffect_Wave();
    void updateKeyColor_Wave();
    void initKeyEffect_Radar();
    void updateKeyColor_Radar();
    // The single-colour pulse that Wave and Radar share.
    void updateKeyColor_Pulse();
    // One pulse step of a cell (the single-colour Wave and Radar, the side Wave).
    static void pulseStep(lightCell& cell);
    // One fading step of Breath and the Neons: a rising cell that reaches 255
    // turns falling, a falling one that reaches 0 sets the pause bit and turns
    // rising.
    void fadeStep(lightCell& cell, uint8_t step);
    // Single-colour start: cell = colour 1 over colour 2 by `level`.
    void setPulseCell(lightCell& cell, int level, int ramp);

    // Twinkle and Snack.
    void initKeyEffect_Twinkle();
    void updateKeyColor_Twinkle();
    void initKeyEffect_Snack();
    void updateKeyColor_Snack();

    // Key-press effects.
    void initKeyEffect_Reactive();
    void updateKeyColor_Reactive();
    void initKeyEffect_Cross();
    void updateKeyColor_Cross();
    void initKeyEffect_Aurora();
    void updateKeyColor_Aurora();
    void initKeyEffect_Ripple();
    void updateKeyColor_Ripple();
    void initKeyEffect_SpeedRespond();
    void updateKeyColor_SpeedRespond();
    // Reactive and Cross share their set-up and tick.
    void initKeyEffect_PressFade(int id);
    void updateKeyColor_PressFade();
    // The full-colour step of Reactive, Cross and Aurora.
    static void paletteCascade(lightCell& cell, uint8_t step);
    void emptyOriginRing();
    // Steps every taken origin slot once, lighting through `light`.
    template <typename Light>
    void stepOrigins(Light light);
    void showPressCell(int row, int column, int darkenFactor);
    int respondTopRow() const;
    void lightPressedCell(lightCell& cell, bool setCounterInSingle);

    // Side effects.
    int sideDarkenFactor() const;
    void showSideColor(int n, const lightRgb& color, int darkenFactor);
    void initSideEffect_Static();
    void updateSideColor_Static();
    void initSideEffect_Breath();
    void updateSideColor_Breath();
    void initSideEffect_Wave();
    void updateSideColor_Wave();
    void initSideEffect_Neon();
    void updateSideColor_Neon();
    bool sideLedShown(int n) const;

    // Music rhythm.
    void setUpMusicRhythm();
    void initKeyEffect_MusicalRhythm();
    void updateKeyColor_MusicalRhythm();
    void setMusicBandLevels();
    void lightMusicBandColumns(int firstColumn, int columns, int height);
};
