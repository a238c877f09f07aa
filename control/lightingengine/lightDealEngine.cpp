/*
 * Turns the keyboard's light configuration records into per-effect set-up and per-tick
 * computations whose results land in the key and side display colours; the view shows those
 * colours and the colour stream sends them. Four pacing threads only count ticks through
 * countTick, and the first tick since the last delivery queues one runCountedTicks call on the GUI
 * thread, which runs key, side, view and frame ticks in that order. The set calls take the record
 * into members, pick the timer interval from the speed tables, then blank, set up and start; the
 * update calls only retake the parameters. setSpeedAndBrightnessMax must come first, because the
 * darken step and level map are built from its level counts. A key press first runs the effect
 * ticks already counted.
 */
#include "lightDealEngine.h"

#include "hidReport.h"
#include "diagnostics.h"
#include "lightColorTables.h"
#include "lightEffects.h"
#include "lightGeometry.h"

#include <QDebug>

#include <algorithm>

namespace {

// Key timer interval for the music rhythm; it replaces the speed-table interval whenever the key
// type is the music rhythm.
constexpr int kMusicIntervalMs = 10;
constexpr int kKeyAlpha = 180;          // key display colours and blanked keys
// Alpha that setKeyEffect gives the stored key display colours; the view gets kKeyAlpha instead.
constexpr int kPublishedKeyAlpha = 255;
constexpr int kSideAlpha = 250;         // side display step
// Alpha of the side display colours at construction and in setSideEffect.
constexpr int kPublishedSideAlpha = 128;
constexpr int kBlankAlpha = 180;
// Divided by the level count to give the darken step; with 5 levels the step is 32, so factors run
// from 100 to 228.
constexpr int kDarkenSpan = 160;

// Interval in ms per speed: keyboards with 5 speeds, and all others.
constexpr std::array<int, 5> kFiveSpeedIntervals{{28, 25, 19, 14, 8}};
constexpr std::array<int, 10> kTenSpeedIntervals{{28, 26, 24, 22, 20, 17, 14, 12, 10, 8}};

// A speed outside the table takes the nearest entry, so a record from another
// keyboard never indexes past it.
int intervalForSpeed(int speed, int speedMax)
{
    // A maximum of 4 means speeds 0-4, which is five entries; any other maximum uses ten. For
    // example, speed 12 on the ten-speed table clamps to 9 and gives 8 ms.
    if (speedMax == 4)
        return kFiveSpeedIntervals[std::clamp(speed, 0, 4)];
    return kTenSpeedIntervals[std::clamp(speed, 0, 9)];
}

// Without a level count (no light-mode reply yet) there is one level.
int darkenStepFor(int levelCount)
{
    // For example, 5 levels give 160 / 5 = 32, and a level count of 0 gives 160.
    return kDarkenSpan / std::max(levelCount, 1);
}

// A level outside the map takes the nearest level; an empty map leaves the
// colour undarkened.
int darkenFactor(const QMap<int, int>& levelMap, int level, int step)
{
    if (levelMap.isEmpty())
        return 100;
    // With 5 levels the map is {1:5, 2:4, 3:3, 4:2, 5:1}. Level 1 (brightness 0) gives
    // (5-1)*32+100 = 228, the darkest, and level 5 gives 100, unchanged. A level 0 clamps to 1.
    const int clamped = std::clamp(level, levelMap.firstKey(), levelMap.lastKey());
    return (levelMap.value(clamped) - 1) * step + 100;
}

void fillLevelMap(QMap<int, int>& levelMap, int levelCount)
{
    levelMap.clear();
    // Inverted so that the top level maps to 1 and so to factor 100. A count of 0 or less leaves
    // the map empty.
    for (int level = 1; level <= levelCount; ++level)
        levelMap.insert(level, levelCount - level + 1);
}

QColor displayColor(const lightRgb& c, int alpha, int factor)
{
    // Each channel is clamped into 0-255 before it reaches QColor.
    QColor color(std::clamp(c.red, 0, 255), std::clamp(c.green, 0, 255), std::clamp(c.blue, 0, 255), alpha);
    if (factor == 100)
        return color;
    // Darkening goes through HSV; most effects show runs of equal colours, so
    // the last result is kept (GUI thread only).
    static QColor lastIn;
    static int lastFactor = 0;
    static QColor lastOut;
    // A one-entry cache: any change of colour (alpha included) or factor recomputes the result.
    if (color != lastIn || factor != lastFactor) {
        lastIn = color;
        lastFactor = factor;
        lastOut = color.darker(factor);
    }
    return lastOut;
}

lightRgb rgbOf(const QColor& c)
{
    return {c.red(), c.green(), c.blue()};
}

QColor withAlpha(const lightRgb& c, int alpha)
{
    // Factor 100 returns the clamped colour directly, without the darkening and without touching
    // the cache.
    return displayColor(c, alpha, 100);
}

// Steps 1-4 of a configuration, shared by both zones.
void takeZoneConfig(const colorInfoData& d, int& type, int& level, int& speed, lightRgb& color1,
                    lightRgb& color2, int& direction, bool& fullColor)
{
    // Any nonzero mode type selects the effect's palette.
    fullColor = d.ledModeType != 0;
    type = d.ledType;
    // Brightness 0 becomes level 1, matching the level map, whose keys start at 1.
    level = d.ledBrightness + 1;
    speed = d.ledSpeed;
    color1 = {d.ledModeR, d.ledModeG, d.ledModeB};
    color2 = {d.ledBgR, d.ledBgG, d.ledBgB};
    // The two rotations run like right and left on the key grid.
    direction = d.ledDirection == 6 ? 0 : d.ledDirection == 7 ? 1 : d.ledDirection;
}

bool insideGrid(int row, int column)
{
    // Guards every keyCells index that comes from outside the engine.
    return row >= 0 && row < lightDealEngine::kRows && column >= 0 && column < lightDealEngine::kColumns;
}

} // namespace

lightDealEngine::lightDealEngine(QObject* parent)
    : QObject(parent)
    , keyTimer(std::make_unique<updateLightMainThread>())
    , sideTimer(std::make_unique<updateLightMainThreadSide>())
    , uiTimer(std::make_unique<updateLightMainThreadUI>())
    , streamTimer(std::make_unique<sendLightUpdataThread>())
{
    // Side colours start black at the published alpha. All origin rows and columns start at
    // kEmptyOrigin, so the origin ring starts empty.
    sideDisplayColors.fill(QColor(0, 0, 0, kPublishedSideAlpha));
    originColumns.fill(kEmptyOrigin);
    originRows.fill(kEmptyOrigin);

    // Direct: the emitting pacing thread only counts its tick (atomics), and
    // the mailbox queues the one call that runs it on the GUI thread.
    connect(
        keyTimer.get(), &updateLightMainThread::sigDviceUpdateAllKeyColor, this, [this] { countTick(KeyTick); },
        Qt::DirectConnection);
    connect(
        sideTimer.get(), &updateLightMainThreadSide::sigDviceUpdateAllKeyColorSide, this,
        [this] { countTick(SideTick); }, Qt::DirectConnection);
    connect(
        uiTimer.get(), &updateLightMainThreadUI::sigDviceUpdateAllKeyColorUI, this, [this] { countTick(ViewTick); },
        Qt::DirectConnection);
    connect(
        streamTimer.get(), &sendLightUpdataThread::sigDviceUpdateAllKeyColorSendKeyboardHid, this,
        [this] { countTick(FrameTick); }, Qt::DirectConnection);
    // Sets the music rhythm up once, at construction.
    setUpMusicRhythm();
}

lightDealEngine::~lightDealEngine()
{
    // Pacing is stopped first; the threads are then destroyed in the reverse of their construction
    // order.
    stopLightThreads();
    // Each thread joins in its destructor; all four are gone before any state
    // their signals could reach.
    streamTimer.reset();
    uiTimer.reset();
    sideTimer.reset();
    keyTimer.reset();
}

// --- Configuration -------------------------------------------------------------

void lightDealEngine::takeKeyboardConfig(const colorInfoData& data)
{
    // The whole record is kept as well as the fields that takeZoneConfig splits out.
    keyConfig = data;
    takeZoneConfig(data, keyType, keyLevel, keySpeed, keyColor1, keyColor2, keyDirection, keyFullColor);
    // Uses the level count set by setSpeedAndBrightnessMax. Before that call the count is 0, which
    // gives a step of 160.
    keyDarkenStep = darkenStepFor(keyLevelCount);
    keyTimer->setInterval(intervalForSpeed(keySpeed, keySpeedMax));
    if (keyType == LedMusicalRhythm) {
        // Overrides the speed interval just set.
        keyTimer->setInterval(kMusicIntervalMs);
        // Direction 2 turns the music display on and 3 turns it off; any other direction leaves it
        // as it was.
        if (keyDirection == 2)
            musicDisplayOn = true;
        else if (keyDirection == 3)
            musicDisplayOn = false;
    }
}

void lightDealEngine::takeSideConfig(const colorInfoData& data)
{
    sideConfig = data;
    takeZoneConfig(data, sideType, sideLevel, sideSpeed, sideColor1, sideColor2, sideDirection, sideFullColor);
    sideDarkenStep = darkenStepFor(sideLevelCount);
    sideTimer->setInterval(intervalForSpeed(sideSpeed, sideSpeedMax));
}

void lightDealEngine::setKeyboardLightConfig(const colorInfoData& data)
{
    takeKeyboardConfig(data);
    // Custom keeps the key colours that are shown, so painted colours survive the set-up.
    if (keyType != LedCustom)
        blankKeys();
    // Set-up comes before the ticks start, so the first tick sees the effect's start state.
    initKeyboardEffect();
    startEffectThreads();
    startUiThread();
}

void lightDealEngine::updateKeyboardLightConfig(const colorInfoData& data)
{
    takeKeyboardConfig(data);
}

void lightDealEngine::setSideLightConfig(const colorInfoData& data)
{
    takeSideConfig(data);
    blankSideLeds();
    // Nothing is started here; the side ticks run only once startEffectThreads has run.
    initSideEffect();
}

void lightDealEngine::updateSideLightConfig(const colorInfoData& data)
{
    takeSideConfig(data);
}

void lightDealEngine::setSpeedAndBrightnessMax(int keyboardSpeedMax, int keyboardBrightnessMax,
                                             int sideSpeedMaxValue, int sideBrightnessMax)
{
    keySpeedMax = keyboardSpeedMax;
    // Brightness counts from 0, so the level count is the maximum + 1. The darken steps pick this
    // up at the next configuration.
    keyLevelCount = keyboardBrightnessMax + 1;
    sideSpeedMax = sideSpeedMaxValue;
    sideLevelCount = sideBrightnessMax + 1;
    fillLevelMap(keyLevelMap, keyLevelCount);
    fillLevelMap(sideLevelMap, sideLevelCount);
}

void lightDealEngine::setKeyboardKeyCount(int count)
{
    keyCount = count;
    // A key count the manifest does not know keeps the LED count it had and
    // draws from the 104-key tables, which reach no cell outside the grid.
    if (!lightGeometry::ledCountFor(count, &ledCount))
        diagnostics::debug(QStringLiteral("Lighting: no geometry for %1 keys in the model manifest, "
                                          "the 104-key light tables are used").arg(count));
}

void lightDealEngine::setSideLightPresent(bool present)
{
    sideLightPresent = present;
}

void lightDealEngine::setFrameSink(colourFrameSink* sink)
{
    frameSink = sink;
}

void lightDealEngine::setView(lightView* newView)
{
    // Detaches the old view so it stops writing this engine's visibility flag.
    if (view)
        view->setVisibilityListener(nullptr);
    view = newView;
    if (view)
        view->setVisibilityListener([this](bool visible) { viewVisible.store(visible); });
}

void lightDealEngine::setAudioCapture(audioCaptureControl* capture)
{
    audioCaptureLink = capture;
}

void lightDealEngine::setKeyboardModelName(const QString& name)
{
    keyboardModelName = name;
}

void lightDealEngine::blankKeys()
{
    const QColor blank(0, 0, 0, kBlankAlpha);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // The view may be null; the stored display colour is set either way.
            if (view)
                view->setKeyColor(r, c, blank);
            keyDisplayColors[r][c] = blank;
        }
    }
}

// Side cells exist for the first 33 side LEDs only.
int lightDealEngine::sideSlotCount() const
{
    // Without a view this is 0, so every side loop bounded by it does nothing.
    return view ? std::min(view->sideLedCount(), kSideCells) : 0;
}

void lightDealEngine::blankSideLeds()
{
    const QColor blank(0, 0, 0, kBlankAlpha);
    // The view gets all of its side LEDs, but only the first 33 have stored colours.
    for (int n = 0; view && n < view->sideLedCount(); ++n)
        view->setSideColor(n, blank);
    for (int n = 0; n < sideSlotCount(); ++n)
        sideDisplayColors[n] = blank;
}

void lightDealEngine::clearLed_WaveFullColor_TabSaveUpdateAll()
{
    // Opaque black here, unlike the alpha 180 that blankKeys uses.
    for (auto& row : keyDisplayColors)
        row.fill(QColor(0, 0, 0, 255));
    qDebug() << "--------------------------------------- ************ lightDealMain::clearLed_WaveFullColor_TabSaveUpdateAll [End] ************ ---------------------------------------";
}

// --- Effect dispatch -----------------------------------------------------------

void lightDealEngine::initKeyboardEffect()
{
    // A type without a case still becomes the effect id, so the ticks run nothing for it either.
    keyEffectId = keyType;
    switch (keyEffectId) {
    case LedStatic: initKeyEffect_Static(); break;
    case LedBreath: initKeyEffect_Breath(); break;
    case LedWave: initKeyEffect_Wave(); break;
    case LedNeon: initKeyEffect_Neon(); break;
    case LedRadar: initKeyEffect_Radar(); break;
    case LedSnack: initKeyEffect_Snack(); break;
    case LedReactive: initKeyEffect_Reactive(); break;
    case LedAurora: initKeyEffect_Aurora(); break;
    case LedRipple: initKeyEffect_Ripple(); break;
    case LedTwinkle: initKeyEffect_Twinkle(); break;
    case LedCustom: initKeyEffect_Custom(); break;
    case LedCross: initKeyEffect_Cross(); break;
    case LedSpeedRespond: initKeyEffect_SpeedRespond(); break;
    case LedMusicalRhythm: initKeyEffect_MusicalRhythm(); break;
    default: break;   // effects without a computation here run nothing
    }
}

// Collision has neither set-up nor tick: the keyboard runs it alone and the
// side LEDs keep the blank colour of the configuration.
void lightDealEngine::initSideEffect()
{
    sideEffectId = sideType;
    switch (sideEffectId) {
    case SideLedStatic: initSideEffect_Static(); break;
    case SideLedBreath: initSideEffect_Breath(); break;
    case SideLedWave: initSideEffect_Wave(); break;
    case SideLedNeon: initSideEffect_Neon(); break;
    default: break;
    }
}

void lightDealEngine::onDviceUpdateAllKeyColor()
{
    // Ticks counted while the effect is stopped are discarded here.
    if (!keyTicking)
        return;
    switch (keyEffectId) {
    case LedStatic: updateKeyColor_Static(); break;
    case LedBreath: updateKeyColor_Breath(); break;
    case LedWave: updateKeyColor_Wave(); break;
    case LedNeon: updateKeyColor_Neon(); break;
    case LedRadar: updateKeyColor_Radar(); break;
    case LedSnack: updateKeyColor_Snack(); break;
    case LedReactive: updateKeyColor_Reactive(); break;
    case LedAurora: updateKeyColor_Aurora(); break;
    case LedRipple: updateKeyColor_Ripple(); break;
    case LedTwinkle: updateKeyColor_Twinkle(); break;
    case LedCustom: updateKeyColor_Custom(); break;
    case LedCross: updateKeyColor_Cross(); break;
    case LedSpeedRespond: updateKeyColor_SpeedRespond(); break;
    case LedMusicalRhythm: updateKeyColor_MusicalRhythm(); break;
    default: break;
    }
}

void lightDealEngine::onDviceUpdateAllSideLightColor()
{
    if (!sideTicking || !sideLightPresent)
        return;
    switch (sideEffectId) {
    case SideLedStatic: updateSideColor_Static(); break;
    case SideLedBreath: updateSideColor_Breath(); break;
    case SideLedWave: updateSideColor_Wave(); break;
    case SideLedNeon: updateSideColor_Neon(); break;
    default: break;
    }
}

void lightDealEngine::setKeyEffect(int id)
{
    keyEffectId = id;
    // Custom leaves the display colours as they are. Any other id republishes every cell colour,
    // at alpha 255 for the stream and kKeyAlpha for the view.
    if (id == LedCustom)
        return;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const lightRgb color = keyCells[r][c].color();
            keyDisplayColors[r][c] = withAlpha(color, kPublishedKeyAlpha);
            if (view)
                view->setKeyColor(r, c, withAlpha(color, kKeyAlpha));
        }
    }
}

void lightDealEngine::setSideEffect(int id)
{
    sideEffectId = id;
    for (int n = 0; n < sideSlotCount(); ++n) {
        const QColor color = withAlpha(sideCells[n].color(), kPublishedSideAlpha);
        // sideSlotCount is 0 without a view, so view is non-null inside this loop.
        view->setSideColor(n, color);
        sideDisplayColors[n] = color;
    }
}

int lightDealEngine::keyDarkenFactor() const
{
    return darkenFactor(keyLevelMap, keyLevel, keyDarkenStep);
}

void lightDealEngine::showKeyColor(int row, int column, const lightRgb& color, int factor)
{
    // The key display step; the cached darkening in displayColor applies.
    keyDisplayColors[row][column] = displayColor(color, kKeyAlpha, factor);
}

int lightDealEngine::sideDarkenFactor() const
{
    return darkenFactor(sideLevelMap, sideLevel, sideDarkenStep);
}

void lightDealEngine::showSideColor(int n, const lightRgb& color, int factor)
{
    sideDisplayColors[n] = displayColor(color, kSideAlpha, factor);
}

void lightDealEngine::countPauseTicks()
{
    if (!pauseSet())
        return;
    // While the pause bit is set, each call counts one; the 7th call clears bit 0 and restarts the
    // count at 0.
    if (++pauseCount >= 7) {
        pauseCount = 0;
        effectFlags &= static_cast<uint8_t>(~1u);
    }
}

void lightDealEngine::blendCellColor(lightCell cell, const lightRgb& background, lightRgb& out)
{
    // The cell is taken by value; its level weights its colour against the background.
    out = blend(cell.color(), background, cell.level);
}

// --- Custom colours and key presses -----------------------------------------------

void lightDealEngine::takeCustomColorsFromKeys()
{
    initKeyEffect_Custom();
}

void lightDealEngine::applyCustomCellColors(const QVector<customCellColor>& cells)
{
    for (const customCellColor& colored : cells) {
        // Entries outside the grid are skipped without notice.
        if (!insideGrid(colored.row, colored.column))
            continue;
        lightCell& cell = keyCells[colored.row][colored.column];
        cell.setColor(rgbOf(colored.color));
        // Full level, still ramp and zeroed counters, so the Custom tick holds the colour as
        // painted.
        cell.level = 255;
        cell.ramp = RampStill;
        cell.counter = 0;
        cell.spare = 0;
    }
    // Only the id changes for Custom; setKeyEffect does not republish the colours.
    setKeyEffect(LedCustom);
}

void lightDealEngine::lightPressedCell(lightCell& cell, bool setCounterInSingle)
{
    if (keyFullColor) {
        // Full colour starts at palette entry 9, rising, with counter 9. Single colour uses colour
        // 1, falling, and sets the counter only when the caller asks, which Reactive does and
        // Cross does not.
        cell.setColor(lightTables::keyPressPalette[9]);
        cell.ramp = RampRising;
        cell.counter = 9;
    } else {
        cell.setColor(keyColor1);
        cell.ramp = RampFalling;
        if (setCounterInSingle)
            cell.counter = 9;
    }
    cell.level = 255;
}

void lightDealEngine::onDeviceKeyPressed(int row, int column)
{
    // A press lands after the ticks that fell due before it.
    runCountedEffectTicks();
    // The flag is checked after the counted ticks run, since they too depend on it.
    if (!keyTicking)
        return;
    // Speed Respond does not use the position; every other effect needs a
    // cell of the grid.
    if (keyEffectId == LedSpeedRespond) {
        speedRespondKeyPressed();
        return;
    }
    if (!insideGrid(row, column))
        return;

    switch (keyEffectId) {
    case LedReactive:
        lightPressedCell(keyCells[row][column], true);
        break;
    // The cell where the row and column cross is lit twice.
    case LedCross:   // the column, then the row
        for (int r = 0; r < kRows; ++r)
            lightPressedCell(keyCells[r][column], false);
        for (int c = 0; c < kColumns; ++c)
            lightPressedCell(keyCells[row][c], false);
        break;
    case LedAurora:
    case LedRipple: {
        // Slots fill from 19 down to 0 and originNext stays at 0 once slot 0 is taken, so a taken
        // slot 0 means the ring is full.
        if (originNext == 0 && originColumns[0] != kEmptyOrigin)
            return;   // all twenty origins move; the press is dropped
        originRows[originNext] = static_cast<uint8_t>(row);
        originColumns[originNext] = static_cast<uint8_t>(column);
        // An odd direction starts the radius at the farther edge; for example, column 3 gives
        // max(3, 18) = 18. An even direction starts at 0.
        originRadii[originNext] = (keyDirection & 1)
            ? static_cast<uint8_t>(std::max(column, kColumns - 1 - column)) : 0;
        if (originNext > 0)
            --originNext;
        break;
    }
    default:
        break;
    }
}

// --- Pacing --------------------------------------------------------------------

void lightDealEngine::startEffectThreads()
{
    // Each flag is set before its pacing starts, so the first tick is not dropped.
    keyTicking = true;
    keyTimer->startPacing();
    sideTicking = true;
    sideTimer->startPacing();
}

void lightDealEngine::stopEffectThreads()
{
    // The flags are cleared before pacing stops, so ticks counted in between are discarded by the
    // slots.
    keyTicking = false;
    sideTicking = false;
    keyTimer->stopPacing();
    sideTimer->stopPacing();
}

void lightDealEngine::startUiThread()
{
    // The buttons may be another view's by now: refresh until the next
    // refresh has found and watched their parents.
    viewVisible.store(true);
    uiTimer->startPacing();
}

void lightDealEngine::stopUiThread()
{
    uiTimer->stopPacing();
}

void lightDealEngine::stopLightThreads()
{
    stopUiThread();
    stopEffectThreads();
    // Light-sync streaming is stopped as well.
    setLightSyncStreaming(false);
}

void lightDealEngine::retire()
{
    setMusicCaptureRunning(false);
    setAudioCapture(nullptr);
    keyTicking = false;
    sideTicking = false;
    // Capture and ticking stop first; then each of the four pacing threads retires.
    for (lightPacingThread* pacing : {static_cast<lightPacingThread*>(keyTimer.get()),
                                      static_cast<lightPacingThread*>(sideTimer.get()),
                                      static_cast<lightPacingThread*>(uiTimer.get()),
                                      static_cast<lightPacingThread*>(streamTimer.get())})
        pacing->retire();
}

void lightDealEngine::setLightSyncStreaming(bool on)
{
    if (on)
        streamTimer->startPacing();
    else
        streamTimer->stopPacing();
}

// --- Tick mailbox ----------------------------------------------------------------

void lightDealEngine::countTick(tickSource source)
{
    // While the view is hidden, view ticks are not even counted.
    if (source == ViewTick && !viewVisible.load())
        return;
    // The count after this tick. For example, the 4th waiting key tick gives 4, which is no longer
    // deferred.
    const int waiting = countedTicks[source].fetch_add(1) + 1;
    const bool deferred = (source == KeyTick || source == SideTick) && waiting < kDeferredTicks;
    // The exchange lets only the first tick since runCountedTicks cleared the flag queue a call;
    // at most one call is pending.
    if (!deferred && !ticksQueued.exchange(true))
        QMetaObject::invokeMethod(this, &lightDealEngine::runCountedTicks, Qt::QueuedConnection);
}

void lightDealEngine::runCountedEffectTicks()
{
    // The exchange takes the count and zeroes it in one step, so a tick counted during the loop
    // waits for the next run.
    for (int n = countedTicks[KeyTick].exchange(0); n > 0; --n)
        onDviceUpdateAllKeyColor();
    for (int n = countedTicks[SideTick].exchange(0); n > 0; --n)
        onDviceUpdateAllSideLightColor();
}

void lightDealEngine::runCountedTicks()
{
    // Cleared before the counts are taken: a tick counted after this queues
    // a call of its own, one counted before is taken below.
    ticksQueued.store(false);
    runCountedEffectTicks();
    // Each view tick refreshes both the keys and the side LEDs.
    for (int n = countedTicks[ViewTick].exchange(0); n > 0; --n) {
        onDviceUpdateAllKeyColorUI();
        onDviceUpdateAllSideLightColorUI();
    }
    for (int n = countedTicks[FrameTick].exchange(0); n > 0; --n)
        onDviceUpdateAllKeyColorSendKeyboardHid();
}

// --- View refresh ----------------------------------------------------------------

void lightDealEngine::onDviceUpdateAllKeyColorUI()
{
    if (!keyTicking || !view)
        return;
    view->showKeyColors(keyDisplayColors);
}

void lightDealEngine::onDviceUpdateAllSideLightColorUI()
{
    // No view check is needed here: sideSlotCount returns 0 without a view.
    if (!sideTicking || !sideLightPresent)
        return;
    for (int n = 0; n < sideSlotCount(); ++n)
        view->setSideColor(n, sideDisplayColors[n]);
}

// --- Colour stream -----------------------------------------------------------------

void lightDealEngine::onDviceUpdateAllKeyColorSendKeyboardHid()
{
    sendColorFrame();
}

hidReport::ColourFrame lightDealEngine::colorFrame() const
{
    // Alpha is not sent: brightness is already in the colour.
    std::array<unsigned char, hidReport::kGridBytes> grid{};
    std::array<unsigned char, hidReport::kSideBytes> side{};
    const auto put = [](unsigned char* out, const QColor& c) {
        out[0] = static_cast<unsigned char>(c.red());
        out[1] = static_cast<unsigned char>(c.green());
        out[2] = static_cast<unsigned char>(c.blue());
    };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            put(grid.data() + (r * kColumns + c) * 3, keyDisplayColors[r][c]);
    // All 33 side colours are sent, whatever the view's side LED count.
    for (int l = 0; l < kSideCells; ++l)
        put(side.data() + l * 3, sideDisplayColors[l]);
    return hidReport::colourFrame(grid.data(), side.data());
}

void lightDealEngine::sendColorFrame()
{
    // The flag is set and cleared around the queuing, so a call made while a frame is being queued
    // is dropped.
    if (frameSending)
        return;
    frameSending = true;
    // Without a sink the frame is dropped; the next one carries the colours again.
    if (frameSink)
        frameSink->queueColourFrame(colorFrame());
    frameSending = false;
}
