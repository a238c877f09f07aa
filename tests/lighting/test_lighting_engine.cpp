// The lighting engine's configuration, display step, ambient effects and key
// presses, driven by calling its tick and refresh slots directly.

#include "lightingTestSupport.h"

#include "lightEngineTestAccess.h"

#include "lightColorTables.h"
#include "sideLightButtonCustom.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <utility>

namespace {

using lightingtest::KeyGrid;
using lightingtest::Light;
using lightingtest::record;
using lightingtest::rgbOf;

constexpr int kRows = viewedLightEngine::kRows;
constexpr int kColumns = viewedLightEngine::kColumns;

const lightRgb kRed{255, 0, 0};
const lightRgb kBlue{0, 0, 255};

class Engine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        keys.attach(engine);
        // Retired as at the quit, the pacing threads never start, while a
        // set-up still lets the effects tick: the test runs every tick
        // itself. A tick they counted would be run by the next spectrum or
        // key press, as many as a busy machine let pass before it.
        engine.retire();
        engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    }
    void configure(const Light& l) { engine.setKeyboardLightConfig(record(l)); }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            engine.onDviceUpdateAllKeyColor();
    }
    QColor shown(int r, int c) const { return engine.keyDisplayGrid()[r][c]; }
    const lightCell& cell(int r, int c) const { return engine.keyCellGrid()[r][c]; }
    // Musical Rhythm in colour 1 of `l` on 104 keys, where each of the eleven
    // bands from 30 to 930 Hz owns two columns, raising its bars for one
    // spectrum of (frequency, amplitude) elements.
    void showMusicBars(Light l, std::initializer_list<std::pair<double, double>> bins)
    {
        engine.initMusicalRhythm(104, 11, 30.0, 930.0);
        l.type = 20;
        configure(l);
        FrequencySpectrum spectrum(int(bins.size()));
        int i = 0;
        for (const auto& [frequency, amplitude] : bins) {
            spectrum[i].frequency = frequency;
            spectrum[i].amplitude = amplitude;
            ++i;
        }
        engine.onSpectrumChanged(spectrum);
    }
    // The colour the display step gives at full brightness.
    static QColor display(const lightRgb& c) { return QColor(c.red, c.green, c.blue, 180); }

    KeyGrid keys;
    viewedLightEngine engine;
};

// --- Configuration -----------------------------------------------------------------

// Custom keeps what the buttons show; any other type first blanks buttons and
// display colours, and a type with a set-up then publishes its cells.
TEST_F(Engine, ConfigurationBlanksTheKeysUnlessCustom)
{
    struct Case {
        int type;
        QColor button;    // of slot (2, 5), pattern colour when kept
        QColor display;
    };
    const QColor blank(0, 0, 0, 180);
    const QColor pattern = lightingtest::slotPattern(2 * kColumns + 5);
    const Case cases[] = {
        {10, pattern, QColor()},                         // Custom: untouched
        {20, QColor(255, 0, 0, 180), QColor(255, 0, 0, 255)},   // Musical Rhythm publishes colour 1
        {99, blank, blank},                              // not an effect at all
        {0, QColor(255, 0, 0, 180), QColor(255, 0, 0, 255)},   // Static publishes colour 1
        {5, QColor(0, 0, 255, 180), QColor(0, 0, 255, 255)},   // Snack and Reactive: colour 2
        {6, QColor(0, 0, 255, 180), QColor(0, 0, 255, 255)},
    };
    for (const Case& c : cases) {
        viewedLightEngine fresh;
        keys.attach(fresh);
        fresh.setSpeedAndBrightnessMax(4, 4, 4, 4);
        keys.paintPattern();
        Light l;
        l.type = c.type;
        fresh.setKeyboardLightConfig(record(l));
        EXPECT_EQ(keys.buttons[2][5]->color(), c.button) << "type " << c.type;
        EXPECT_EQ(fresh.keyDisplayGrid()[2][5], c.display) << "type " << c.type;
        EXPECT_EQ(fresh.keyEffect(), c.type);
        EXPECT_TRUE(fresh.keyEffectTicking());
    }
}

TEST_F(Engine, TickIntervalFollowsSpeedAndMaximum)
{
    EXPECT_EQ(engine.keyPacing()->interval(), 15);
    EXPECT_EQ(engine.sidePacing()->interval(), 15);
    struct Case {
        int speedMax;
        int speed;
        int type;
        int interval;
    };
    const Case cases[] = {
        {4, 0, 0, 28}, {4, 1, 0, 25}, {4, 2, 0, 19}, {4, 3, 0, 14}, {4, 4, 0, 8},
        {9, 0, 0, 28}, {9, 1, 0, 26}, {9, 4, 0, 20}, {9, 5, 0, 17}, {9, 8, 0, 10}, {9, 9, 0, 8},
        {0, 3, 0, 22},                      // no light-mode reply yet: the ten-step table
        {4, 7, 0, 8}, {4, -2, 0, 28}, {9, 12, 0, 8},   // off the table: nearest entry
        {4, 0, 20, 10}, {9, 9, 20, 10}, {4, 4, 20, 10}, // Musical Rhythm, any speed
    };
    for (const Case& c : cases) {
        engine.setSpeedAndBrightnessMax(c.speedMax, 4, c.speedMax, 4);
        Light l;
        l.type = c.type;
        l.speed = c.speed;
        configure(l);
        EXPECT_EQ(engine.keyPacing()->interval(), c.interval)
            << "max " << c.speedMax << " speed " << c.speed << " type " << c.type;
        engine.updateKeyboardLightConfig(record(l));
        EXPECT_EQ(engine.keyPacing()->interval(), c.interval) << "update, max " << c.speedMax << " speed " << c.speed;
        if (c.type != 20) {
            engine.setSideLightConfig(record(l, 1));
            EXPECT_EQ(engine.sidePacing()->interval(), c.interval) << "side, max " << c.speedMax << " speed " << c.speed;
        }
    }
}

TEST_F(Engine, MusicDirectionsSwitchTheMusicDisplay)
{
    Light l;
    l.type = 20;
    l.direction = 3;
    configure(l);
    EXPECT_FALSE(engine.musicDisplayShown());
    l.direction = 0;
    configure(l);
    EXPECT_FALSE(engine.musicDisplayShown());
    l.direction = 2;
    engine.updateKeyboardLightConfig(record(l));
    EXPECT_TRUE(engine.musicDisplayShown());
}

// Brightness b of maximum m darkens by (m - b) x (160 / (m + 1)) + 100; values
// off the table take the nearest level, and no level count at all leaves the
// colours as they are.
TEST_F(Engine, BrightnessDarkensTheDisplay)
{
    struct Case {
        int brightnessMax;
        int brightness;
        int factor;
    };
    const Case cases[] = {
        {4, 0, 228}, {4, 1, 196}, {4, 2, 164}, {4, 3, 132}, {4, 4, 100},
        {9, 0, 244}, {9, 9, 100}, {1, 0, 180},
        {4, 7, 100}, {4, -3, 228},
        {-1, 0, 100}, {-1, 3, 100},   // level count 0: no division, undarkened
    };
    const lightRgb colours[] = {{255, 0, 0}, {200, 100, 50}, {1, 2, 3}, {255, 255, 255}};
    for (const Case& c : cases) {
        engine.setSpeedAndBrightnessMax(4, c.brightnessMax, 4, c.brightnessMax);
        for (const lightRgb& colour : colours) {
            Light l;
            l.brightness = c.brightness;
            l.color1 = colour;
            configure(l);
            tick();
            const QColor expected = display(colour).darker(c.factor);
            EXPECT_EQ(shown(3, 7), expected) << "max " << c.brightnessMax << " brightness " << c.brightness
                                             << " colour " << colour;
        }
    }
}

TEST_F(Engine, FullBrightnessShowsTheCellColourUnchanged)
{
    for (const lightRgb& colour : {lightRgb{255, 0, 0}, lightRgb{17, 99, 201}, lightRgb{0, 0, 0}}) {
        Light l;
        l.color1 = colour;
        configure(l);
        tick();
        EXPECT_EQ(shown(0, 0), display(colour)) << colour;
    }
}

// Brightness and speed changes go through an update: the running effect keeps
// its cells.
TEST_F(Engine, UpdateKeepsTheRunningEffect)
{
    Light l;
    l.type = 2;
    configure(l);
    tick(5);
    const auto cells = engine.keyCellGrid();
    l.brightness = 0;
    l.speed = 4;
    engine.updateKeyboardLightConfig(record(l));
    EXPECT_EQ(engine.keyPacing()->interval(), 8);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            ASSERT_EQ(engine.keyCellGrid()[r][c].level, cells[r][c].level);
    tick();
    EXPECT_EQ(shown(0, 0), display(blend(kRed, kBlue, cell(0, 0).level)).darker(228));
}

TEST_F(Engine, RotationDirectionsRunLikeRightAndLeft)
{
    struct Case {
        int type;
        bool fullColor;
    };
    for (const Case& c : {Case{2, true}, Case{2, false}, Case{4, true}, Case{4, false}}) {
        for (int turn : {6, 7}) {
            viewedLightEngine other;
            other.setSpeedAndBrightnessMax(4, 4, 4, 4);
            Light l;
            l.type = c.type;
            l.fullColor = c.fullColor;
            l.direction = turn;
            configure(l);
            l.direction = turn - 6;
            other.setKeyboardLightConfig(record(l));
            EXPECT_EQ(engine.keyEffectDirection(), turn - 6);
            for (int t = 0; t < 40; ++t) {
                tick();
                other.onDviceUpdateAllKeyColor();
            }
            for (int r = 0; r < kRows; ++r)
                for (int col = 0; col < kColumns; ++col)
                    ASSERT_EQ(shown(r, col), other.keyDisplayGrid()[r][col])
                        << "type " << c.type << " full " << c.fullColor << " direction " << turn;
        }
    }
}

TEST_F(Engine, LedCountFollowsTheKeyCount)
{
    EXPECT_EQ(engine.modelKeyCount(), 104);
    EXPECT_EQ(engine.modelLedCount(), 131);
    struct Case {
        int keyCount;
        int ledCount;
    };
    const Case steps[] = {{100, 131}, {61, 74}, {100, 74}, {84, 95}, {87, 107}, {0, 107}, {108, 131}, {61, 74}, {104, 131}};
    for (const Case& s : steps) {
        engine.setKeyboardKeyCount(s.keyCount);
        EXPECT_EQ(engine.modelKeyCount(), s.keyCount);
        EXPECT_EQ(engine.modelLedCount(), s.ledCount) << "after key count " << s.keyCount;
    }
}

// A key count the model manifest has no geometry for is said on the debug
// output, not taken silently; a known one says nothing.
TEST_F(Engine, AnUnknownKeyCountIsSaid)
{
    static QStringList lines;
    for (const int keyCount : {100, 87}) {
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { lines.append(m); });
        engine.setKeyboardKeyCount(keyCount);
        qInstallMessageHandler(previous);
        const QStringList said = lines.filter(QStringLiteral("no geometry for %1 keys").arg(keyCount));
        EXPECT_EQ(said.size(), keyCount == 100 ? 1 : 0) << "key count " << keyCount;
    }
}

// --- Static and Custom ------------------------------------------------------------------

TEST_F(Engine, StaticAndCustomIgnoreTheLevel)
{
    for (int type : {0, 10}) {
        keys.paintPattern();
        Light l;
        l.type = type;
        l.color1 = {10, 200, 30};
        configure(l);
        // No set-up leaves a Static or Custom cell below full level.
        lightEngineTestAccess::keyCell(engine, 1, 1).level = 0;
        tick();
        const lightRgb expected = type == 0 ? l.color1 : rgbOf(lightingtest::slotPattern(kColumns + 1));
        EXPECT_EQ(shown(1, 1), display(expected)) << "type " << type;
    }
}

TEST_F(Engine, CustomTakesTheButtonColours)
{
    // Musical Rhythm runs first and its bars leave cells behind: a full
    // 150 Hz raises columns 2 and 3 to the top (bar height 5) and a half
    // 60 Hz columns 0 and 1 to height 3, which leaves (1, 1) dark.
    Light l;
    l.color1 = {1, 2, 3};
    showMusicBars(l, {{60.0, 0.5}, {150.0, 1.0}});
    const lightCell left = cell(1, 1);
    ASSERT_EQ(left.color(), (lightRgb{1, 2, 3}));
    ASSERT_EQ(left.level, 0);
    ASSERT_EQ(cell(0, 2).spare, 5);
    keys.paintPattern();
    engine.keyButtonGrid[1][1] = nullptr;   // an empty slot keeps its cell
    l.type = 10;
    configure(l);
    EXPECT_EQ(engine.keyEffect(), 10);
    EXPECT_EQ(cell(0, 2).color(), rgbOf(lightingtest::slotPattern(2)));
    EXPECT_EQ(cell(0, 2).level, 255);
    EXPECT_EQ(cell(0, 2).ramp, 0);
    EXPECT_EQ(cell(0, 2).spare, 5);   // travels along untouched
    EXPECT_EQ(cell(1, 1).color(), left.color());
    EXPECT_EQ(cell(1, 1).level, left.level);
    EXPECT_EQ(cell(1, 1).ramp, left.ramp);
    EXPECT_EQ(cell(1, 1).counter, left.counter);
    EXPECT_EQ(cell(1, 1).spare, left.spare);
    // The set-up publishes nothing: the display colours are still Musical
    // Rhythm's.
    EXPECT_EQ(shown(0, 2), QColor(1, 2, 3, 255));
    tick();
    EXPECT_EQ(shown(0, 2), display(rgbOf(lightingtest::slotPattern(2))));
    EXPECT_EQ(keys.buttons[0][2]->color(), lightingtest::slotPattern(2));
}

TEST_F(Engine, AppliedCustomColoursReachTheirCells)
{
    // The cell at (4, 9) holds what two effects left: a full 400 Hz bar of
    // Musical Rhythm (band 4, columns 8 and 9) its height, then Reactive in
    // full colour, whose set-up keeps that, a fresh press.
    Light l;
    showMusicBars(l, {{400.0, 1.0}});
    l.type = 6;
    l.fullColor = true;
    l.color2 = kRed;
    configure(l);
    tick();
    const QColor shownBefore = shown(4, 9);
    ASSERT_NE(shownBefore, display({1, 2, 3}));
    engine.onDeviceKeyPressed(4, 9);
    ASSERT_EQ(cell(4, 9).spare, 5);
    ASSERT_EQ(cell(4, 9).counter, 9);
    ASSERT_EQ(cell(4, 9).ramp, RampRising);
    keys.buttons[4][9]->setColor(QColor(1, 2, 3, 180));
    keys.buttons[0][21]->setColor(QColor(250, 251, 252, 180));
    engine.applyCustomLightColors({keys.buttons[4][9], keys.buttons[0][21], nullptr});
    EXPECT_EQ(engine.keyEffect(), 10);
    const lightCell& c = cell(4, 9);
    EXPECT_EQ(c.color(), (lightRgb{1, 2, 3}));
    EXPECT_EQ(c.level, 255);
    EXPECT_EQ(c.ramp, 0);
    EXPECT_EQ(c.counter, 0);
    EXPECT_EQ(c.spare, 0);
    EXPECT_EQ(cell(0, 21).color(), (lightRgb{250, 251, 252}));
    EXPECT_EQ(cell(0, 20).color(), kRed);   // not listed
    EXPECT_EQ(shown(4, 9), shownBefore);   // until the next tick
    tick();
    EXPECT_EQ(shown(4, 9), display({1, 2, 3}));
}

// --- Breath ----------------------------------------------------------------------------

TEST_F(Engine, BreathSingleColourCycle)
{
    Light l;   // red over blue
    l.type = 1;
    configure(l);
    EXPECT_EQ(cell(3, 3).level, 255);
    EXPECT_EQ(shown(3, 3), QColor(255, 0, 0, 255));

    struct Checkpoint {
        int tick;
        int row, column;
        lightRgb colour;
        int level;
        int ramp;
        lightRgb shown;
    };
    // Fade out over 128 ticks; the cell that reaches 0 sets the pause and the
    // rest of that sweep is left at level 1; six ticks count, the seventh
    // switches to colour 2 without painting; then 128 ticks of fading in.
    const Checkpoint points[] = {
        {1, 2, 3, kRed, 253, 2, {252, 0, 0}},
        {127, 5, 21, kRed, 1, 2, {0, 0, 0}},
        {128, 0, 0, kRed, 0, 1, {0, 0, 0}},
        {128, 0, 1, kRed, 1, 2, {0, 0, 0}},
        {134, 0, 1, kRed, 1, 2, {0, 0, 0}},
        {135, 0, 1, kBlue, 0, 1, {0, 0, 0}},
        {136, 4, 4, kBlue, 2, 1, {0, 0, 1}},
        {262, 4, 4, kBlue, 254, 1, {0, 0, 253}},
        {263, 4, 4, kBlue, 255, 2, {0, 0, 254}},
        {391, 0, 0, kBlue, 0, 1, {0, 0, 0}},
        {398, 0, 0, kRed, 0, 1, {0, 0, 0}},
        {399, 0, 0, kRed, 2, 1, {1, 0, 0}},
    };
    int done = 0;
    for (const Checkpoint& p : points) {
        tick(p.tick - done);
        done = p.tick;
        const lightCell& c = cell(p.row, p.column);
        EXPECT_EQ(c.color(), p.colour) << "tick " << p.tick;
        EXPECT_EQ(c.level, p.level) << "tick " << p.tick;
        EXPECT_EQ(c.ramp, p.ramp) << "tick " << p.tick;
        EXPECT_EQ(shown(p.row, p.column), display(p.shown)) << "tick " << p.tick;
    }
}

TEST_F(Engine, BreathFullColourWalksSevenColours)
{
    Light l;
    l.type = 1;
    l.fullColor = true;
    configure(l);
    EXPECT_EQ(cell(0, 0).color(), kRed);
    struct Switch {
        int tick;
        lightRgb colour;
    };
    const Switch expected[] = {
        {135, {255, 255, 0}}, {398, {0, 255, 0}}, {661, {0, 255, 255}}, {924, {0, 0, 255}},
        {1187, {255, 0, 255}}, {1450, {255, 255, 255}}, {1713, {255, 0, 0}},
    };
    int t = 0;
    for (const Switch& s : expected) {
        const lightRgb before = cell(5, 5).color();
        while (cell(5, 5).color() == before && t < 2000) {
            tick();
            ++t;
        }
        EXPECT_EQ(t, s.tick);
        EXPECT_EQ(cell(5, 5).color(), s.colour) << "switch at tick " << t;
    }
}

// --- Neon ------------------------------------------------------------------------------

TEST_F(Engine, NeonFullColourCyclesTheRing)
{
    Light l;
    l.type = 3;
    l.fullColor = true;
    configure(l);
    tick(6);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            ASSERT_EQ(shown(r, c), display({255, 36, 0}));
    tick(258 - 6);
    EXPECT_EQ(cell(2, 2).color(), kRed);
    EXPECT_EQ(cell(2, 2).level, 255);
}

TEST_F(Engine, NeonSingleColourPauseSkipsSixCells)
{
    Light l;   // red over blue
    l.type = 3;
    configure(l);
    tick(255);
    EXPECT_EQ(cell(1, 1).level, 255);
    EXPECT_EQ(shown(1, 1), display(blend(kRed, kBlue, 255)));
    tick(256);   // the fall lands on 0 without a report
    EXPECT_EQ(cell(1, 1).level, 0);
    EXPECT_EQ(cell(1, 1).ramp, 2);
    tick();      // the report: the pause counts one per cell
    for (int i = 0; i < kRows * kColumns; ++i) {
        const lightCell& c = cell(i / kColumns, i % kColumns);
        EXPECT_EQ(c.ramp, i % 7 == 0 ? 1 : 2) << "cell " << i;
        EXPECT_EQ(c.level, 0) << "cell " << i;
    }
    tick();      // the phases drift apart
    EXPECT_EQ(cell(0, 0).ramp, 1);
    EXPECT_EQ(cell(0, 1).ramp, 1);
    EXPECT_EQ(cell(0, 2).ramp, 2);
}

// --- Wave ------------------------------------------------------------------------------

TEST_F(Engine, WaveFullColourVerticalShowsOneColourARow)
{
    Light l;
    l.type = 2;
    l.fullColor = true;
    l.direction = 2;
    configure(l);
    const int positions[] = {957, 765, 573, 383, 191, 0};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            ASSERT_EQ(cell(r, c).color(), hueRingColor(positions[r])) << "row " << r << " column " << c;
            ASSERT_EQ(shown(r, c), QColor(cell(r, c).red, cell(r, c).green, cell(r, c).blue, 255));
        }
    }
    tick();   // even direction: falling by 9
    for (int r = 0; r < kRows; ++r)
        EXPECT_EQ(cell(r, 4).color(), hueWalkStep(hueRingColor(positions[r]), 0, 9)) << "row " << r;
}

TEST_F(Engine, WaveFullColourStartFrames)
{
    struct Case {
        int keyCount;
        int direction;
        int row, column;
        lightRgb colour;
    };
    const Case cases[] = {
        {104, 0, 0, 7, hueRingColor(417)},
        {104, 1, 5, 18, hueRingColor(1177)},
        {87, 0, 3, 0, hueRingColor(1500)},
        {87, 0, 3, 18, {0, 0, 0}},
        {104, 4, 0, 0, lightTables::waveLadder[10]},
        {104, 5, 0, 1, {0, 0, 0}},
        {61, 4, 2, 6, lightTables::waveLadder[0]},
        {100, 4, 2, 13, lightTables::waveLadder[3]},   // other counts take the 104-key frame
        {108, 4, 2, 13, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        engine.setKeyboardKeyCount(c.keyCount);
        Light l;
        l.type = 2;
        l.fullColor = true;
        l.direction = c.direction;
        configure(l);
        EXPECT_EQ(cell(c.row, c.column).color(), c.colour)
            << c.keyCount << " keys, direction " << c.direction << " at " << c.row << "," << c.column;
    }
}

TEST_F(Engine, WaveSingleColourStartLevels)
{
    struct Case {
        int direction;
        int row, column;
        int level;
        int ramp;
    };
    const Case cases[] = {
        {0, 0, 0, 10, 2}, {0, 3, 10, 240, 1}, {0, 5, 21, 10, 1}, {0, 1, 9, 216, 2},
        {1, 0, 0, 245, 2},
        {2, 3, 17, 144, 1},   // row 3 takes column 6 everywhere
        {3, 5, 0, 15, 1},
        {4, 0, 5, 240, 2}, {4, 1, 3, 208, 1}, {4, 2, 3, 240, 2},
        {5, 2, 3, 15, 2},
    };
    for (const Case& c : cases) {
        Light l;
        l.type = 2;
        l.direction = c.direction;
        configure(l);
        const lightCell& got = cell(c.row, c.column);
        EXPECT_EQ(got.level, c.level) << "direction " << c.direction << " at " << c.row << "," << c.column;
        EXPECT_EQ(got.ramp, c.ramp) << "direction " << c.direction << " at " << c.row << "," << c.column;
        EXPECT_EQ(got.color(), blend(kRed, kBlue, c.level));
    }
}

TEST_F(Engine, WaveSingleColourPulse)
{
    Light l;
    l.type = 2;
    l.direction = 0;
    configure(l);
    // (0, 0) starts falling at 10: one step to 6, then it turns.
    const int levels00[] = {6, 10, 14};
    // (3, 10) starts rising at 240 and reports at 255.
    const int levels310[] = {244, 248, 252, 255, 251};
    for (int t = 0; t < 5; ++t) {
        tick();
        if (t < 3) {
            EXPECT_EQ(cell(0, 0).level, levels00[t]) << "tick " << t + 1;
        }
        EXPECT_EQ(cell(3, 10).level, levels310[t]) << "tick " << t + 1;
        EXPECT_EQ(shown(3, 10), display(blend(kRed, kBlue, levels310[t])));
    }
    // Once running, no key goes below 6, in any direction or model.
    for (int keyCount : {61, 87, 104}) {
        engine.setKeyboardKeyCount(keyCount);
        for (int direction = 0; direction < 6; ++direction) {
            l.direction = direction;
            configure(l);
            tick(2);
            for (int t = 0; t < 200; ++t) {
                tick();
                for (int r = 0; r < kRows; ++r)
                    for (int c = 0; c < kColumns; ++c)
                        ASSERT_GE(cell(r, c).level, 6) << keyCount << " keys, direction " << direction;
            }
        }
    }
}

// --- Radar -----------------------------------------------------------------------------

TEST_F(Engine, RadarFullColour)
{
    struct Case {
        int direction;
        int walk;   // -1 falling, 1 rising, 0 still
    };
    for (const Case& c : {Case{0, -1}, Case{1, 1}, Case{4, 0}, Case{2, 0}}) {
        Light l;
        l.type = 4;
        l.fullColor = true;
        l.direction = c.direction;
        configure(l);
        const auto start = engine.keyCellGrid();
        tick(3);
        for (int r = 0; r < kRows; ++r) {
            for (int col = 0; col < kColumns; ++col) {
                lightRgb expected = start[r][col].color();
                if (c.walk != 0)
                    for (int i = 0; i < 3; ++i)
                        expected = hueWalkStepRadar(expected, c.walk > 0 ? 1 : 0, 12);
                ASSERT_EQ(cell(r, col).color(), expected) << "direction " << c.direction;
                ASSERT_EQ(shown(r, col), display(expected));
            }
        }
        EXPECT_EQ(start[0][0].color(), hueRingColor(457));
    }
}

TEST_F(Engine, RadarSingleColourStartLevels)
{
    struct Case {
        int keyCount;
        int direction;
        int row, column;
        int level;
        int ramp;
    };
    const Case cases[] = {
        {104, 0, 0, 10, 254, 1}, {104, 0, 3, 10, 46, 2}, {104, 0, 5, 0, 112, 2}, {104, 0, 5, 11, 22, 1},
        {104, 1, 5, 0, 143, 2},
        {104, 2, 0, 10, 0, 1}, {104, 3, 5, 0, 0, 1},
        {87, 0, 0, 0, 160, 2}, {87, 0, 0, 9, 214, 1},
        {61, 0, 1, 0, 164, 2}, {61, 0, 2, 0, 156, 2},   // rows 0 and 1 share base row 0
    };
    for (const Case& c : cases) {
        engine.setKeyboardKeyCount(c.keyCount);
        Light l;
        l.type = 4;
        l.direction = c.direction;
        configure(l);
        const lightCell& got = cell(c.row, c.column);
        EXPECT_EQ(got.level, c.level) << c.keyCount << " keys, direction " << c.direction << " at " << c.row << "," << c.column;
        EXPECT_EQ(got.ramp, c.ramp) << c.keyCount << " keys, direction " << c.direction << " at " << c.row << "," << c.column;
        EXPECT_EQ(got.color(), blend(kRed, kBlue, c.level));
    }
}

// --- Key presses -------------------------------------------------------------------------

TEST_F(Engine, KeyPressWithoutTickingChangesNothing)
{
    // Reactive set up, then its ticks stopped as the program stops them.
    viewedLightEngine idle;
    Light l;
    l.type = 6;
    idle.setKeyboardLightConfig(record(l));
    idle.stopLightThreads();
    ASSERT_EQ(idle.keyEffect(), 6);
    const auto before = idle.keyCellGrid();
    idle.onDeviceKeyPressed(2, 3);
    EXPECT_EQ(idle.keyCellGrid()[2][3].level, before[2][3].level);
    EXPECT_EQ(idle.nextOriginSlot(), 19);
}

TEST_F(Engine, ReactiveAndCrossLightThePressedCells)
{
    struct Case {
        int type;
        bool fullColor;
        int litCells;
    };
    for (const Case& c : {Case{6, true, 1}, Case{6, false, 1}, Case{11, true, 27}, Case{11, false, 27}}) {
        Light l;
        l.type = c.type;
        l.fullColor = c.fullColor;
        l.color1 = {10, 20, 30};
        configure(l);
        if (c.type == 11 && !c.fullColor) {
            // Counters a full-colour press left, kept by a live change to
            // single colour.
            Light full = l;
            full.fullColor = true;
            engine.updateKeyboardLightConfig(record(full));
            engine.onDeviceKeyPressed(2, 3);
            tick();
            engine.updateKeyboardLightConfig(record(l));
            ASSERT_EQ(cell(2, 3).counter, 8);
        }
        const auto before = engine.keyCellGrid();
        engine.onDeviceKeyPressed(2, 3);
        int lit = 0;
        for (int r = 0; r < kRows; ++r) {
            for (int col = 0; col < kColumns; ++col) {
                const lightCell& x = cell(r, col);
                if (x.level == 0)
                    continue;
                ++lit;
                EXPECT_TRUE(r == 2 || col == 3);
                EXPECT_EQ(x.level, 255);
                EXPECT_EQ(x.color(), (c.fullColor ? lightTables::keyPressPalette[9] : lightRgb{10, 20, 30}));
                EXPECT_EQ(x.ramp, c.fullColor ? 1 : 2);
                // Cross in single colour leaves the counter as it was.
                EXPECT_EQ(x.counter, c.type == 11 && !c.fullColor ? before[r][col].counter : 9);
            }
        }
        EXPECT_EQ(lit, c.litCells) << "type " << c.type << " full " << c.fullColor;
    }
}

TEST_F(Engine, AuroraAndRippleOriginRing)
{
    for (int type : {7, 8}) {
        for (int direction : {0, 1}) {
            Light l;
            l.type = type;
            l.direction = direction;
            configure(l);   // the set-up empties the ring the last round filled
            ASSERT_EQ(engine.nextOriginSlot(), 19);
            for (int slot = 0; slot < viewedLightEngine::kOriginSlots; ++slot)
                ASSERT_EQ(engine.originColumnSlots()[slot], viewedLightEngine::kEmptyOrigin) << "slot " << slot;
            for (int i = 0; i < 20; ++i)
                engine.onDeviceKeyPressed(i % 6, i);
            EXPECT_EQ(engine.nextOriginSlot(), 0);
            EXPECT_EQ(engine.originRowSlots()[19], 0);
            EXPECT_EQ(engine.originColumnSlots()[19], 0);
            EXPECT_EQ(engine.originColumnSlots()[0], 19);
            // Spreading starts at the key, gathering at the farther edge.
            EXPECT_EQ(engine.originRadiusSlots()[14], direction ? 16 : 0);   // column 5
            EXPECT_EQ(engine.originRadiusSlots()[2], direction ? 17 : 0);    // column 17
            engine.onDeviceKeyPressed(5, 21);   // the ring is full: dropped
            EXPECT_EQ(engine.originColumnSlots()[0], 19);
            EXPECT_EQ(engine.nextOriginSlot(), 0);
        }
    }
}

TEST_F(Engine, KeyPressOutsideTheGridIsIgnored)
{
    Light l;
    l.type = 6;
    configure(l);
    const auto before = engine.keyCellGrid();
    for (auto [r, c] : {std::pair{6, 0}, std::pair{-1, 0}, std::pair{0, 22}, std::pair{0, -1}})
        engine.onDeviceKeyPressed(r, c);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            ASSERT_EQ(engine.keyCellGrid()[r][c].level, before[r][c].level);
}

// --- Side zone, display and threads ---------------------------------------------------------

TEST_F(Engine, SideConfigurationAloneTicksNothing)
{
    viewedLightEngine fresh;
    QWidget view;
    QList<sideLightButtonCustom*> leds;
    for (int i = 0; i < 3; ++i)
        leds.append(new sideLightButtonCustom(&view));
    fresh.setSpeedAndBrightnessMax(4, 4, 4, 4);
    fresh.setSideLightPresent(true);
    fresh.setSideLightButtons(leds);
    Light l;
    l.type = 2;
    fresh.setSideLightConfig(record(l, 1));
    EXPECT_EQ(fresh.sideEffect(), 2);
    // The Wave set-up publishes its start (colour 2, none of the LEDs shown)
    // on the listed LEDs only.
    EXPECT_EQ(fresh.sideDisplayStrip()[0], QColor(0, 0, 254, 128));
    EXPECT_EQ(fresh.sideDisplayStrip()[2], QColor(0, 0, 254, 128));
    EXPECT_EQ(fresh.sideDisplayStrip()[3], QColor(0, 0, 0, 128));
    EXPECT_FALSE(fresh.keyEffectTicking());
    EXPECT_FALSE(fresh.sideEffectTicking());
    EXPECT_FALSE(fresh.keyPacing()->isRunning());
    EXPECT_FALSE(fresh.sidePacing()->isRunning());
    EXPECT_FALSE(fresh.viewPacing()->isRunning());
}

// A strip longer than the 33 side cells: every LED is blanked, only the
// first 33 have display colours, and nothing indexes past them.
TEST_F(Engine, SideLedsBeyondTheCellsAreOnlyBlanked)
{
    QWidget view;
    QList<sideLightButtonCustom*> leds;
    for (int i = 0; i < 40; ++i)
        leds.append(new sideLightButtonCustom(&view));
    leds.insert(5, nullptr);
    engine.setSideLightPresent(true);
    engine.setSideLightButtons(leds);
    Light l;
    l.type = 3;   // Collision: no set-up, the LEDs stay blank
    engine.setSideLightConfig(record(l, 1));
    configure(Light{});
    for (const QColor& c : engine.sideDisplayStrip())
        EXPECT_EQ(c, QColor(0, 0, 0, 180));
    for (int type : {0, 2, 4}) {
        l.type = type;
        engine.setSideLightConfig(record(l, 1));
        engine.onDviceUpdateAllSideLightColor();
        engine.onDviceUpdateAllSideLightColorUI();
    }
}

// The engine's threads are joined when it goes: none of them outlives it or
// reaches it afterwards.
TEST(EngineLifetime, DestroyingARunningEngineJoinsItsThreads)
{
    for (int i = 0; i < 5; ++i) {
        KeyGrid keys;
        auto engine = std::make_unique<viewedLightEngine>();
        keys.attach(*engine);
        engine->setSpeedAndBrightnessMax(4, 4, 4, 4);
        Light l;
        l.speed = 4;
        engine->setKeyboardLightConfig(record(l));
        engine->setLightSyncStreaming(true);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 40)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        engine.reset();
        QCoreApplication::processEvents();
    }
}

TEST_F(Engine, ClearBlanksOnlyTheKeyDisplayColours)
{
    Light l;
    configure(l);
    tick();
    engine.clearLed_WaveFullColor_TabSaveUpdateAll();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            ASSERT_EQ(shown(r, c), QColor(0, 0, 0, 255));
    EXPECT_EQ(cell(1, 1).color(), kRed);
    EXPECT_EQ(keys.buttons[1][1]->color(), QColor(255, 0, 0, 180));
    EXPECT_EQ(engine.sideDisplayStrip()[0], QColor(0, 0, 0, 128));
    tick();
    EXPECT_EQ(shown(1, 1), display(kRed));
}

TEST_F(Engine, ViewRefreshGivesTheButtonsTheirDisplayColours)
{
    Light l;
    l.type = 10;
    keys.paintPattern();
    configure(l);
    tick();
    for (auto& row : keys.buttons)
        for (keyboardButCustom* b : row)
            b->setColor(Qt::white);
    engine.keyButtonGrid[0][0] = nullptr;
    engine.onDviceUpdateAllKeyColorUI();
    EXPECT_EQ(keys.buttons[0][0]->color(), QColor(Qt::white));
    EXPECT_EQ(keys.buttons[5][21]->color(), lightingtest::slotPattern(131));

    engine.stopLightThreads();
    keys.buttons[5][21]->setColor(Qt::white);
    engine.onDviceUpdateAllKeyColorUI();
    EXPECT_EQ(keys.buttons[5][21]->color(), QColor(Qt::white));
}

TEST_F(Engine, StopAndRestartTheThreads)
{
    // An engine whose pacing threads run, unlike the fixture's.
    viewedLightEngine live;
    keys.attach(live);
    live.setSpeedAndBrightnessMax(4, 4, 4, 4);
    Light l;
    live.setKeyboardLightConfig(record(l));
    live.onDviceUpdateAllKeyColor();
    live.setLightSyncStreaming(true);
    EXPECT_TRUE(live.keyPacing()->isRunning());
    EXPECT_TRUE(live.sidePacing()->isRunning());
    EXPECT_TRUE(live.viewPacing()->isRunning());
    EXPECT_TRUE(live.streamPacing()->isRunning());

    live.stopLightThreads();
    EXPECT_FALSE(live.keyEffectTicking());
    EXPECT_FALSE(live.sideEffectTicking());
    for (lightPacingThread* t : {static_cast<lightPacingThread*>(live.keyPacing()),
                                 static_cast<lightPacingThread*>(live.sidePacing()),
                                 static_cast<lightPacingThread*>(live.viewPacing()),
                                 static_cast<lightPacingThread*>(live.streamPacing())})
        EXPECT_FALSE(t->isPacing());
    // Custom colours taken while stopped go into the cells, not on show.
    keys.buttons[0][0]->setColor(QColor(0, 0, 255, 180));
    live.takeCustomColorsFromKeys();
    ASSERT_EQ(live.keyCellGrid()[0][0].color(), kBlue);
    live.onDviceUpdateAllKeyColor();   // a late tick after the stop changes nothing
    EXPECT_EQ(live.keyDisplayGrid()[0][0], display(kRed));

    // Started again at once: the start waits for the old loop to end.
    live.setKeyboardLightConfig(record(l));
    EXPECT_TRUE(live.keyEffectTicking());
    EXPECT_TRUE(live.keyPacing()->isRunning());
    EXPECT_TRUE(live.viewPacing()->isRunning());
    EXPECT_FALSE(live.streamPacing()->isPacing());
}

} // namespace
