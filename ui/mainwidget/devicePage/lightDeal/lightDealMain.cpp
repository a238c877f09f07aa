/*
 * Computes keyboard and side LED lighting effects and feeds the results to the on-screen buttons
 * and, as colour packets, to the device. Four pacing threads only count ticks. countTick queues a
 * single runCountedTicks call, which runs the counted effect, view and frame ticks in that order
 * on this object's thread. A configuration is decoded into per-zone fields, the effect's set-up
 * runs once, and each key or side tick advances it into keyDisplayColors and sideDisplayColors.
 * View ticks copy those colours to the buttons while a view is visible, and frame ticks split them
 * into 18-LED packets for the HID interface.
 */
#include "lightDealMain.h"

#include "MainHidInterFace.h"
#include "hidReport.h"
#include "keyLightLayer.h"
#include "keyboardButCustom.h"
#include "lightColorTables.h"
#include "lightEffects.h"
#include "sideLightButtonCustom.h"

#include <QDebug>
#include <QEvent>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// Musical rhythm runs its key ticks every 10 ms, whatever the speed.
constexpr int kMusicIntervalMs = 10;
constexpr int kKeyAlpha = 180;          // key display colours and blanked keys
// Colours published for the device keep full alpha for keys and 128 for the side, while the
// buttons get the translucent alphas. Only the RGB bytes are ever sent, so alpha matters only on
// screen.
constexpr int kPublishedKeyAlpha = 255;
constexpr int kSideAlpha = 250;         // side display step
constexpr int kPublishedSideAlpha = 128;
constexpr int kBlankAlpha = 180;
// This span is split into equal darkening steps over the brightness levels; see darkenFactor.
constexpr int kDarkenSpan = 160;

// Key packets carry 18 LEDs, the last one the 6 left over; side packets carry
// 18 and then 15.
constexpr int kLedsPerPacket = 18;
// Key packet indices run from 0 to 7, and packet 7 is closed after only 6 LEDs.
constexpr int kLastKeyPacket = 7;
constexpr int kLastKeyPacketLeds = 6;
constexpr int kLastSidePacketLeds = 15;

// Interval in ms per speed: keyboards with 5 speeds, and all others.
constexpr std::array<int, 5> kFiveSpeedIntervals{{28, 25, 19, 14, 8}};
// Faster speeds have shorter intervals: speed 0 ticks every 28 ms and the top speed every 8 ms.
constexpr std::array<int, 10> kTenSpeedIntervals{{28, 26, 24, 22, 20, 17, 14, 12, 10, 8}};

// A speed outside the table takes the nearest entry, so a record from another
// keyboard never indexes past it.
int intervalForSpeed(int speed, int speedMax)
{
    // A speedMax of 4 means five speeds, 0 to 4. Any other maximum uses the ten-step table; for
    // example, speed 12 clamps to 9 and gives 8 ms.
    if (speedMax == 4)
        return kFiveSpeedIntervals[std::clamp(speed, 0, 4)];
    return kTenSpeedIntervals[std::clamp(speed, 0, 9)];
}

// Without a level count (no light-mode reply yet) there is one level.
int darkenStepFor(int levelCount)
{
    return kDarkenSpan / std::max(levelCount, 1);
}

// A level outside the map takes the nearest level; an empty map leaves the
// colour undarkened.
int darkenFactor(const QMap<int, int>& levelMap, int level, int step)
{
    if (levelMap.isEmpty())
        return 100;
    // Example with 4 levels, step 40: level 1 maps to 4 and gives (4 - 1) x 40 + 100 = 220, so
    // darker() divides the brightness by 2.2. Level 4 maps to 1 and gives 100, the undarkened
    // colour. Level 9 clamps to 4.
    const int clamped = std::clamp(level, levelMap.firstKey(), levelMap.lastKey());
    return (levelMap.value(clamped) - 1) * step + 100;
}

void fillLevelMap(QMap<int, int>& levelMap, int levelCount)
{
    levelMap.clear();
    // Levels are numbered from 1 and map in reverse, so the highest level gets the smallest factor
    // and the brightest colour.
    for (int level = 1; level <= levelCount; ++level)
        levelMap.insert(level, levelCount - level + 1);
}

QColor displayColor(const lightRgb& c, int alpha, int factor)
{
    // Each channel is clamped first, so an effect value outside 0 to 255 becomes 0 or 255 instead
    // of making an invalid QColor.
    QColor color(std::clamp(c.red, 0, 255), std::clamp(c.green, 0, 255), std::clamp(c.blue, 0, 255), alpha);
    if (factor == 100)
        return color;
    // Darkening goes through HSV; most effects show runs of equal colours, so
    // the last result is kept (GUI thread only).
    static QColor lastIn;
    static int lastFactor = 0;
    static QColor lastOut;
    // Alpha is part of the compared colour, so key and side calls with different alphas never
    // share a cached result.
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
    // Factor 100 skips both the darkening and the cache.
    return displayColor(c, alpha, 100);
}

// Steps 1-4 of a configuration, shared by both zones.
void takeZoneConfig(const colorInfoData& d, int& type, int& level, int& speed, lightRgb& color1,
                    lightRgb& color2, int& direction, bool& fullColor)
{
    // Any non-zero mode type means full colour.
    fullColor = d.ledModeType != 0;
    type = d.ledType;
    // The device counts brightness from 0, while the level map starts at 1.
    level = d.ledBrightness + 1;
    speed = d.ledSpeed;
    color1 = {d.ledModeR, d.ledModeG, d.ledModeB};
    color2 = {d.ledBgR, d.ledBgG, d.ledBgB};
    // The two rotations run like right and left on the key grid.
    direction = d.ledDirection == 6 ? 0 : d.ledDirection == 7 ? 1 : d.ledDirection;
}

bool insideGrid(int row, int column)
{
    // Used to keep every button or press position from indexing past the cell arrays.
    return row >= 0 && row < lightDealMain::kRows && column >= 0 && column < lightDealMain::kColumns;
}

} // namespace

lightDealMain::lightDealMain(QObject* parent)
    : QObject(parent)
    , keyTimer(std::make_unique<updateLightMainThread>())
    , sideTimer(std::make_unique<updateLightMainThreadSide>())
    , uiTimer(std::make_unique<updateLightMainThreadUI>())
    , streamTimer(std::make_unique<sendLightUpdataThread>())
{
    // Side colours start black at the published side alpha. The origin slots start empty, and
    // onDeviceKeyPressed checks that before taking a press.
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
    setUpMusicRhythm();
}

lightDealMain::~lightDealMain()
{
    // Pacing stops first, so no new tick is counted while the threads are being joined.
    stopLightThreads();
    // Each thread joins in its destructor; all four are gone before any state
    // their signals could reach.
    streamTimer.reset();
    uiTimer.reset();
    sideTimer.reset();
    keyTimer.reset();
}

// --- Configuration -------------------------------------------------------------

void lightDealMain::takeKeyboardConfig(const colorInfoData& data)
{
    keyConfig = data;
    takeZoneConfig(data, keyType, keyLevel, keySpeed, keyColor1, keyColor2, keyDirection, keyFullColor);
    // The step and interval come from the maxima set by setSpeedAndBrightnessMax at the time of
    // this call; later maxima take effect only with the next configuration.
    keyDarkenStep = darkenStepFor(keyLevelCount);
    keyTimer->setInterval(intervalForSpeed(keySpeed, keySpeedMax));
    if (keyType == LedMusicalRhythm) {
        // Musical rhythm overrides the speed interval. Direction 2 turns the music display on,
        // direction 3 turns it off, and any other direction leaves it as it was.
        keyTimer->setInterval(kMusicIntervalMs);
        if (keyDirection == 2)
            musicDisplayOn = true;
        else if (keyDirection == 3)
            musicDisplayOn = false;
    }
}

void lightDealMain::takeSideConfig(const colorInfoData& data)
{
    sideConfig = data;
    takeZoneConfig(data, sideType, sideLevel, sideSpeed, sideColor1, sideColor2, sideDirection, sideFullColor);
    sideDarkenStep = darkenStepFor(sideLevelCount);
    sideTimer->setInterval(intervalForSpeed(sideSpeed, sideSpeedMax));
}

void lightDealMain::setKeyboardLightConfig(const colorInfoData& data)
{
    takeKeyboardConfig(data);
    // Custom keeps its current key colours; every other effect starts from black keys.
    if (keyType != LedCustom)
        blankKeys();
    // Set-up runs before the threads start, so the first tick already sees an initialised effect.
    initKeyboardEffect();
    startEffectThreads();
    startUiThread();
}

void lightDealMain::updateKeyboardLightConfig(const colorInfoData& data)
{
    // Only the fields change. No set-up runs and keyEffectId is untouched, so a new speed or
    // colour applies from the next tick, but a new type does not switch the running effect.
    takeKeyboardConfig(data);
}

void lightDealMain::setSideLightConfig(const colorInfoData& data)
{
    takeSideConfig(data);
    blankSideLeds();
    // Unlike the keyboard path, no thread is started here; side ticks run only once
    // startEffectThreads has run.
    initSideEffect();
}

void lightDealMain::updateSideLightConfig(const colorInfoData& data)
{
    takeSideConfig(data);
}

void lightDealMain::setSpeedAndBrightnessMax(int keyboardSpeedMax, int keyboardBrightnessMax,
                                             int sideSpeedMaxValue, int sideBrightnessMax)
{
    keySpeedMax = keyboardSpeedMax;
    // Device maxima count from 0, so a brightness maximum of 3 gives 4 levels.
    keyLevelCount = keyboardBrightnessMax + 1;
    sideSpeedMax = sideSpeedMaxValue;
    sideLevelCount = sideBrightnessMax + 1;
    fillLevelMap(keyLevelMap, keyLevelCount);
    fillLevelMap(sideLevelMap, sideLevelCount);
}

void lightDealMain::setKeyboardKeyCount(int count)
{
    keyCount = count;
    // Only these key counts set the LED count; any other count leaves the previous ledCount.
    switch (count) {
    case 61: ledCount = 74; break;
    case 84: ledCount = 95; break;
    case 87: ledCount = 107; break;
    case 104:
    case 108: ledCount = 131; break;
    default: break;
    }
}

void lightDealMain::setSideLightPresent(bool present)
{
    sideLightPresent = present;
}

void lightDealMain::setHidInterface(MainHidInterFace* hid)
{
    hidInterface = hid;
}

void lightDealMain::setSideLightButtons(const QList<sideLightButtonCustom*>& buttons)
{
    sideLightButtons = buttons;
}

void lightDealMain::setKeyboardModelName(const QString& name)
{
    keyboardModelName = name;
}

void lightDealMain::blankKeys()
{
    const QColor blank(0, 0, 0, kBlankAlpha);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Cells without a button still get a display colour, so the device frame blanks them
            // too.
            if (keyButtons[r][c])
                keyButtons[r][c]->setColor(blank);
            keyDisplayColors[r][c] = blank;
        }
    }
}

// Side cells exist for the first 33 side LEDs only.
int lightDealMain::sideSlotCount() const
{
    // If there are fewer buttons than cells, the loops are limited to the buttons present.
    return std::min(static_cast<int>(sideLightButtons.size()), kSideCells);
}

void lightDealMain::blankSideLeds()
{
    const QColor blank(0, 0, 0, kBlankAlpha);
    for (sideLightButtonCustom* led : qAsConst(sideLightButtons))
        if (led)
            led->setColor(blank);
    for (int n = 0; n < sideSlotCount(); ++n)
        sideDisplayColors[n] = blank;
}

void lightDealMain::clearLed_WaveFullColor_TabSaveUpdateAll()
{
    for (auto& row : keyDisplayColors)
        row.fill(QColor(0, 0, 0, 255));
    qDebug() << "--------------------------------------- ************ lightDealMain::clearLed_WaveFullColor_TabSaveUpdateAll [End] ************ ---------------------------------------";
}

// --- Effect dispatch -----------------------------------------------------------

void lightDealMain::initKeyboardEffect()
{
    // Copying the type here is what switches the running effect; updateKeyboardLightConfig skips
    // this step.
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
void lightDealMain::initSideEffect()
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

void lightDealMain::onDviceUpdateAllKeyColor()
{
    // keyTicking is false between stopEffectThreads and the next start, so ticks counted in that
    // time are dropped.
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

void lightDealMain::onDviceUpdateAllSideLightColor()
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

void lightDealMain::setKeyEffect(int id)
{
    keyEffectId = id;
    // For Custom the buttons already show the chosen colours, so nothing is pushed to them.
    if (id == LedCustom)
        return;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const lightRgb color = keyCells[r][c].color();
            // The device copy keeps full alpha, and the button copy gets the translucent key
            // alpha.
            keyDisplayColors[r][c] = withAlpha(color, kPublishedKeyAlpha);
            if (keyButtons[r][c])
                keyButtons[r][c]->setColor(withAlpha(color, kKeyAlpha));
        }
    }
}

void lightDealMain::setSideEffect(int id)
{
    sideEffectId = id;
    for (int n = 0; n < sideSlotCount(); ++n) {
        const QColor color = withAlpha(sideCells[n].color(), kPublishedSideAlpha);
        if (sideLightButtons[n])
            sideLightButtons[n]->setColor(color);
        sideDisplayColors[n] = color;
    }
}

int lightDealMain::keyDarkenFactor() const
{
    return darkenFactor(keyLevelMap, keyLevel, keyDarkenStep);
}

void lightDealMain::showKeyColor(int row, int column, const lightRgb& color, int factor)
{
    // Only the display copy is written here; the buttons take it at the next view tick.
    keyDisplayColors[row][column] = displayColor(color, kKeyAlpha, factor);
}

int lightDealMain::sideDarkenFactor() const
{
    return darkenFactor(sideLevelMap, sideLevel, sideDarkenStep);
}

void lightDealMain::showSideColor(int n, const lightRgb& color, int factor)
{
    sideDisplayColors[n] = displayColor(color, kSideAlpha, factor);
}

void lightDealMain::countPauseTicks()
{
    if (!pauseSet())
        return;
    // After seven counted ticks the pause ends: bit 0 of effectFlags is cleared and the count
    // starts again.
    if (++pauseCount >= 7) {
        pauseCount = 0;
        effectFlags &= static_cast<uint8_t>(~1u);
    }
}

void lightDealMain::blendCellColor(lightCell cell, const lightRgb& background, lightRgb& out)
{
    out = blend(cell.color(), background, cell.level);
}

// --- Custom colours and key presses -----------------------------------------------

void lightDealMain::takeCustomColorsFromKeys()
{
    initKeyEffect_Custom();
}

void lightDealMain::applyCustomLightColors(const QList<keyboardButCustom*>& buttons)
{
    for (keyboardButCustom* button : buttons) {
        // Null buttons and positions outside the grid are skipped, so a button from another layout
        // cannot index past keyCells.
        if (!button || !insideGrid(button->row(), button->column()))
            continue;
        lightCell& cell = keyCells[button->row()][button->column()];
        cell.setColor(rgbOf(button->color()));
        // Full level, a still ramp and zeroed counters leave the cell holding the chosen colour
        // with no animation state.
        cell.level = 255;
        cell.ramp = RampStill;
        cell.counter = 0;
        cell.spare = 0;
    }
    setKeyEffect(LedCustom);
}

void lightDealMain::lightPressedCell(lightCell& cell, bool setCounterInSingle)
{
    if (keyFullColor) {
        // Full colour starts from palette entry 9 with a rising ramp and counter 9. Single colour
        // starts from colour 1 with a falling ramp and sets the counter only when asked to, which
        // Reactive does and Cross does not.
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

void lightDealMain::onDeviceKeyPressed(int row, int column)
{
    // A press lands after the ticks that fell due before it.
    runCountedEffectTicks();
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
    case LedCross:   // the column, then the row
        // The pressed cell lies on both lines and is lit twice, with the same result both times.
        for (int r = 0; r < kRows; ++r)
            lightPressedCell(keyCells[r][column], false);
        for (int c = 0; c < kColumns; ++c)
            lightPressedCell(keyCells[row][c], false);
        break;
    case LedAurora:
    case LedRipple: {
        // Origins fill from the back: originNext counts down to 0 and stays there. With originNext
        // at 2, presses fill slots 2, 1 and 0, and a fourth press is dropped while slot 0 is
        // taken.
        if (originNext == 0 && originColumns[0] != kEmptyOrigin)
            return;   // all twenty origins move; the press is dropped
        originRows[originNext] = static_cast<uint8_t>(row);
        originColumns[originNext] = static_cast<uint8_t>(column);
        // With odd directions the radius starts at the distance to the farther side. For example,
        // with 22 columns, column 3 gives max(3, 18) = 18. Even directions start at 0.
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

void lightDealMain::startEffectThreads()
{
    // The ticking flag is set before pacing starts, so the first tick is not dropped.
    keyTicking = true;
    keyTimer->startPacing();
    sideTicking = true;
    sideTimer->startPacing();
}

void lightDealMain::stopEffectThreads()
{
    keyTicking = false;
    sideTicking = false;
    keyTimer->stopPacing();
    sideTimer->stopPacing();
}

void lightDealMain::startUiThread()
{
    // The buttons may be another view's by now: refresh until the next
    // refresh has found and watched their parents.
    viewVisible.store(true);
    uiTimer->startPacing();
}

void lightDealMain::stopUiThread()
{
    uiTimer->stopPacing();
}

void lightDealMain::stopLightThreads()
{
    stopUiThread();
    stopEffectThreads();
    setLightSyncStreaming(false);
}

void lightDealMain::setLightSyncStreaming(bool on)
{
    if (on)
        streamTimer->startPacing();
    else
        streamTimer->stopPacing();
}

// --- Tick mailbox ----------------------------------------------------------------

void lightDealMain::countTick(tickSource source)
{
    if (source == ViewTick && !viewVisible.load())
        return;
    // fetch_add returns the old count, so waiting includes this tick.
    const int waiting = countedTicks[source].fetch_add(1) + 1;
    // Key and side ticks wait until kDeferredTicks have piled up, unless a view or frame tick, or
    // a key press, runs them first. The exchange keeps at most one runCountedTicks call queued at
    // a time.
    const bool deferred = (source == KeyTick || source == SideTick) && waiting < kDeferredTicks;
    if (!deferred && !ticksQueued.exchange(true))
        QMetaObject::invokeMethod(this, &lightDealMain::runCountedTicks, Qt::QueuedConnection);
}

void lightDealMain::runCountedEffectTicks()
{
    // exchange(0) takes the whole count at once, so a tick counted meanwhile waits for the next
    // run instead of being lost. This also runs directly from onDeviceKeyPressed.
    for (int n = countedTicks[KeyTick].exchange(0); n > 0; --n)
        onDviceUpdateAllKeyColor();
    for (int n = countedTicks[SideTick].exchange(0); n > 0; --n)
        onDviceUpdateAllSideLightColor();
}

void lightDealMain::runCountedTicks()
{
    // Cleared before the counts are taken: a tick counted after this queues
    // a call of its own, one counted before is taken below.
    ticksQueued.store(false);
    runCountedEffectTicks();
    // Effect ticks run first, so the buttons and the device receive the newest colours.
    for (int n = countedTicks[ViewTick].exchange(0); n > 0; --n) {
        onDviceUpdateAllKeyColorUI();
        onDviceUpdateAllSideLightColorUI();
    }
    for (int n = countedTicks[FrameTick].exchange(0); n > 0; --n)
        onDviceUpdateAllKeyColorSendKeyboardHid();
}

void lightDealMain::watchView()
{
    // Runs with every refresh: cheap, and without allocation, while the views
    // stay the same (one or two parents).
    QVarLengthArray<QWidget*, 4> parents;
    const auto add = [&parents](QWidget* child) {
        QWidget* parent = child ? child->parentWidget() : nullptr;
        if (parent && !parents.contains(parent))
            parents.append(parent);
    };
    for (const auto& row : keyButtons)
        for (keyboardButCustom* button : row)
            add(button);
    for (sideLightButtonCustom* led : qAsConst(sideLightButtons))
        add(led);
    // The parents are compared in order, so the same parents found in a different order also
    // reinstall the filters.
    bool same = parents.size() == watchedViews.size();
    for (int i = 0; same && i < parents.size(); ++i)
        same = watchedViews[i] == parents[i];
    if (!same) {
        // QPointer makes views that were already destroyed read as null, and they are skipped.
        for (const QPointer<QWidget>& view : qAsConst(watchedViews))
            if (view)
                view->removeEventFilter(this);
        watchedViews.clear();
        for (QWidget* parent : parents) {
            parent->installEventFilter(this);
            watchedViews.append(parent);
        }
    }
    updateViewVisible();
}

void lightDealMain::updateViewVisible()
{
    bool visible = false;
    for (const QPointer<QWidget>& view : qAsConst(watchedViews))
        visible = visible || (view && view->isVisible());
    // Nothing to watch (no view attached yet): keep refreshing, so a view
    // attached later is found by the next refresh.
    viewVisible.store(visible || watchedViews.isEmpty());
}

bool lightDealMain::eventFilter(QObject* watched, QEvent* event)
{
    // Show and hide reach a view's children too when a window or page above
    // it is shown or hidden.
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        updateViewVisible();
    // The event is never consumed; the filter only observes.
    return QObject::eventFilter(watched, event);
}

// --- View refresh ----------------------------------------------------------------

void lightDealMain::onDviceUpdateAllKeyColorUI()
{
    if (!keyTicking)
        return;
    // The view is checked before the buttons are refreshed, so a hidden view stops further view
    // ticks from being counted.
    watchView();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            keyboardButCustom* button = keyButtons[r][c];
            if (!button)
                continue;
            // The live view repaints every key 33 times a second: one shared
            // paint for all of them instead of one per key.
            if (!button->lightLayer())
                keyLightLayer::adopt(button);
            button->setColor(keyDisplayColors[r][c]);
        }
    }
}

void lightDealMain::onDviceUpdateAllSideLightColorUI()
{
    if (!sideTicking || !sideLightPresent)
        return;
    for (int n = 0; n < sideSlotCount(); ++n)
        if (sideLightButtons[n])
            sideLightButtons[n]->setColor(sideDisplayColors[n]);
}

// --- Colour stream -----------------------------------------------------------------

void lightDealMain::onDviceUpdateAllKeyColorSendKeyboardHid()
{
    sendColorFrame();
}

void lightDealMain::sendColorFrame()
{
    // A nested call made while a frame is being built returns at once.
    if (frameSending)
        return;
    frameSending = true;

    std::array<unsigned char, kLedsPerPacket * 3> bytes{};
    int count = 0;
    const auto append = [&](const QColor& c) {
        bytes[count++] = static_cast<unsigned char>(c.red());
        bytes[count++] = static_cast<unsigned char>(c.green());
        bytes[count++] = static_cast<unsigned char>(c.blue());
    };

    int index = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            append(keyDisplayColors[r][c]);
            // n is the 1-based cell number. Every 18th cell closes a packet, and packet 7 is
            // closed at cell 7 x 18 + 6 = 132 rather than waiting for 18 more.
            const int n = r * kColumns + c + 1;
            if (n % kLedsPerPacket == 0) {
                sendColorPacket(0, index++, bytes.data(), count);
                count = 0;
            } else if (n % kLedsPerPacket == kLastKeyPacketLeds && index == kLastKeyPacket) {
                sendColorPacket(0, index, bytes.data(), count);
                count = 0;
            }
        }
    }

    index = 0;
    count = 0;
    for (int l = 0; l < kSideCells; ++l) {
        append(sideDisplayColors[l]);
        const int n = l + 1;
        // The first side packet closes at LED 18. index then becomes 1, so the second packet
        // closes at LED 33 (33 mod 18 = 15).
        if (n == kLedsPerPacket) {
            sendColorPacket(1, 0, bytes.data(), count);
            count = 0;
            index = 1;
        } else if (n % kLedsPerPacket == kLastSidePacketLeds && index == 1) {
            sendColorPacket(1, 1, bytes.data(), count);
            count = 0;
        }
    }

    frameSending = false;
}

void lightDealMain::sendColorPacket(int zone, int packetIndex, const unsigned char* colorBytes, int byteCount)
{
    // The same guard applies to a single packet. Without a HID interface, nothing is queued, but
    // the frame is still built.
    if (packetSending)
        return;
    packetSending = true;
    // The report is queued as a fixed kReportSize bytes, whatever byteCount was.
    const hidReport::Frame report = hidReport::colourPacket(zone, packetIndex, colorBytes, byteCount);
    if (hidInterface)
        hidInterface->queueLightReport(report.data(), hidReport::kReportSize);
    packetSending = false;
}
