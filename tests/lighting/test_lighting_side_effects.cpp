// The side-light effects on the side strip of the two side-light models (14
// shown LEDs among 33 positions), driven through the side configuration, the
// side tick and the view refresh.

#include "lightingTestSupport.h"

#include "lightEngineTestAccess.h"

#include "lightColorTables.h"

#include <QImage>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using lightingtest::KeyGrid;
using lightingtest::Light;
using lightingtest::record;
using lightingtest::rgbOf;
using lightingtest::SideStrip;

const lightRgb kBlack{0, 0, 0};
const lightRgb kRed{255, 0, 0};
const lightRgb kBlue{0, 0, 255};

constexpr int kFirstShown = SideStrip::kFirstShown;

bool isShown(int n)
{
    return n >= kFirstShown && n < kFirstShown + SideStrip::kShown;
}

class Side : public ::testing::Test
{
protected:
    void SetUp() override
    {
        keys.attach(engine);
        engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
    }
    void TearDown() override { engine.stopLightThreads(); }
    // A side configuration, then a keyboard one that starts the ticks.
    void configure(const SideStrip& strip, const QString& model, int type, bool fullColor, int direction = 0,
                   int brightness = 4)
    {
        strip.attach(engine, model);
        Light side;
        side.type = type;
        side.fullColor = fullColor;
        side.direction = direction;
        side.brightness = brightness;
        engine.setSideLightConfig(record(side, 1));
        Light key;
        engine.setKeyboardLightConfig(record(key));
    }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            engine.onDviceUpdateAllSideLightColor();
    }
    lightRgb shown(int n) const { return rgbOf(engine.sideDisplayStrip()[n]); }

    KeyGrid keys;
    viewedLightEngine engine;
};

TEST_F(Side, StaticShowsColourOneWhateverTheLevel)
{
    SideStrip strip(QStringLiteral("Board16"));
    struct Case {
        int brightness;
        QColor expected;
    };
    for (const Case& c : {Case{4, QColor(255, 0, 0, 250)}, Case{0, QColor(255, 0, 0, 250).darker(228)}}) {
        configure(strip, QStringLiteral("Board16"), 0, false, 0, c.brightness);
        // Published with alpha 128 on the LEDs and the display colours.
        EXPECT_EQ(strip.leds[10]->color(), QColor(255, 0, 0, 128));
        EXPECT_EQ(engine.sideDisplayStrip()[10], QColor(255, 0, 0, 128));
        // The side Static set-up leaves every cell at full level.
        lightEngineTestAccess::sideCell(engine, 10).level = 0;
        tick();
        for (int n = 0; n < SideStrip::kPositions; ++n)
            EXPECT_EQ(engine.sideDisplayStrip()[n], c.expected) << "LED " << n << " brightness " << c.brightness;
    }
}

TEST_F(Side, WaveFullColourStartsFromTheModelsTable)
{
    struct Case {
        QString model;
        int direction;
        bool coloured;
    };
    const Case cases[] = {
        {QStringLiteral("Board16"), 0, true}, {QStringLiteral("Board15"), 1, true},
        {QStringLiteral("Board16"), 2, false}, {QStringLiteral("Board15"), 5, false},
        {QStringLiteral("Board26"), 0, false},
    };
    for (const Case& c : cases) {
        SideStrip strip(c.model);
        configure(strip, c.model, 2, true, c.direction);
        const auto& table = c.model == QLatin1String("Board16") ? lightTables::sideWaveColorsA
                                                                 : lightTables::sideWaveColorsB;
        for (int n = 0; n < SideStrip::kPositions; ++n) {
            const lightRgb start = c.coloured && isShown(n) ? table[n - kFirstShown] : kBlack;
            EXPECT_EQ(engine.sideCellStrip()[n].color(), start) << c.model.toStdString() << " LED " << n;
            EXPECT_EQ(engine.sideDisplayStrip()[n].alpha(), 128);
        }
        tick(3);
        // Every LED walks the ring falling by 9; black is not on it and stays.
        for (int n = 0; n < SideStrip::kPositions; ++n) {
            lightRgb expected = c.coloured && isShown(n) ? table[n - kFirstShown] : kBlack;
            for (int i = 0; i < 3; ++i)
                expected = hueWalkStep(expected, 0, 9);
            EXPECT_EQ(shown(n), expected) << c.model.toStdString() << " LED " << n;
        }
    }
    // Red falls towards magenta.
    SideStrip strip(QStringLiteral("Board16"));
    configure(strip, QStringLiteral("Board16"), 2, true, 0);
    tick();
    EXPECT_EQ(shown(kFirstShown), (lightRgb{255, 0, 9}));
}

TEST_F(Side, WaveSingleColourStartLevels)
{
    struct Case {
        QString model;
        int direction;
        std::array<int, 14> levels;
    };
    const Case cases[] = {
        {QStringLiteral("Board15"), 1, {245, 210, 175, 135, 90, 50, 10, 10, 50, 90, 135, 175, 210, 245}},
        {QStringLiteral("Board16"), 0, lightTables::sideWaveLevelsA},
        {QStringLiteral("Board16"), 6, lightTables::sideWaveLevelsA},
        {QStringLiteral("Board16"), 3, {}},
        {QStringLiteral("Board26"), 0, {}},
        {QStringLiteral("Board26"), 1, {}},
    };
    for (const Case& c : cases) {
        SideStrip strip(c.model);
        configure(strip, c.model, 2, false, c.direction);
        for (int n = 0; n < SideStrip::kPositions; ++n) {
            const int level = isShown(n) ? c.levels[n - kFirstShown] : 0;
            const lightCell& cell = engine.sideCellStrip()[n];
            EXPECT_EQ(cell.level, level) << c.model.toStdString() << " direction " << c.direction << " LED " << n;
            EXPECT_EQ(cell.color(), blend(kRed, kBlue, level));
            // The first shown LED sits past position 6: every ramp starts rising.
            EXPECT_EQ(cell.ramp, RampRising);
        }
    }
}

TEST_F(Side, WaveSingleColourPulsesBetweenColourTwoAndOne)
{
    SideStrip strip(QStringLiteral("Board26"));
    configure(strip, QStringLiteral("Board26"), 2, false, 0);
    // Every LED starts at level 0 and they pulse together: 64 ticks up by 4,
    // the report, then down.
    tick(63);
    for (int n = 0; n < SideStrip::kPositions; ++n)
        EXPECT_EQ(engine.sideCellStrip()[n].level, 252);
    tick();
    EXPECT_EQ(engine.sideCellStrip()[0].level, 255);
    EXPECT_EQ(engine.sideCellStrip()[0].ramp, RampFalling);
    tick(62);
    EXPECT_EQ(engine.sideCellStrip()[0].level, 7);
    tick();   // below 10 while falling: turns rising first
    EXPECT_EQ(engine.sideCellStrip()[0].level, 11);
    EXPECT_EQ(shown(20), blend(kRed, kBlue, 11));
}

TEST_F(Side, NeonFullColourCyclesTheRing)
{
    SideStrip strip(QStringLiteral("Board15"));
    configure(strip, QStringLiteral("Board15"), 4, true);
    EXPECT_EQ(engine.sideCellStrip()[12].color(), kRed);
    tick(6);
    for (int n = 0; n < SideStrip::kPositions; ++n)
        EXPECT_EQ(shown(n), (lightRgb{255, 36, 0})) << "LED " << n;
}

// The pause bit and counter are the keyboard's: the side Neon holds while the
// keyboard's Breath pauses, and counts the pause down per LED.
TEST_F(Side, NeonSingleColourSharesThePause)
{
    SideStrip strip(QStringLiteral("Board16"));
    configure(strip, QStringLiteral("Board16"), 4, false);
    Light breath;
    breath.type = 1;
    engine.setKeyboardLightConfig(record(breath));
    tick(10);
    EXPECT_EQ(engine.sideCellStrip()[0].level, 10);
    EXPECT_EQ(shown(0), blend(kRed, kBlue, 10));
    // The keyboard's Breath rises and falls until a key reaches the bottom
    // and pauses, its counter at 0.
    for (int i = 0; i < 1000 && (engine.effectFlagBits() & 1) == 0; ++i)
        engine.onDviceUpdateAllKeyColor();
    ASSERT_EQ(engine.effectFlagBits() & 1, 1);
    tick();
    // Seven LEDs pass while the counter runs; the eighth ramps again.
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(engine.sideCellStrip()[n].level, 10) << "LED " << n;
    EXPECT_EQ(engine.sideCellStrip()[7].level, 11);
    EXPECT_EQ(engine.effectFlagBits() & 1, 0);
}

TEST_F(Side, BreathAndCollisionKeepTheBlankColour)
{
    for (int type : {1, 3}) {
        SideStrip strip(QStringLiteral("Board16"));
        configure(strip, QStringLiteral("Board16"), type, false);
        tick(20);
        engine.onDviceUpdateAllSideLightColorUI();
        for (int n = 0; n < SideStrip::kPositions; ++n) {
            EXPECT_EQ(engine.sideDisplayStrip()[n], QColor(0, 0, 0, 180)) << "type " << type << " LED " << n;
            EXPECT_EQ(strip.leds[n]->color(), QColor(0, 0, 0, 180));
        }
    }
}

TEST_F(Side, NothingTicksWithoutSideLeds)
{
    SideStrip strip(QStringLiteral("Board16"));
    configure(strip, QStringLiteral("Board16"), 4, true);
    engine.setSideLightPresent(false);
    const auto before = engine.sideDisplayStrip();
    tick(5);
    engine.onDviceUpdateAllSideLightColorUI();
    EXPECT_EQ(engine.sideDisplayStrip(), before);
    EXPECT_EQ(strip.leds[10]->color(), QColor(255, 0, 0, 128));
}

// The view refresh hands every LED its display colour; a square LED takes it
// but draws nothing.
TEST_F(Side, RefreshColoursTheLedsAndASquareOneStaysEmpty)
{
    const int square = kFirstShown + 3;
    SideStrip strip(QStringLiteral("Board15"), square);
    configure(strip, QStringLiteral("Board15"), 0, false);
    tick();
    engine.onDviceUpdateAllSideLightColorUI();
    for (int n = 0; n < SideStrip::kPositions; ++n)
        EXPECT_EQ(strip.leds[n]->color(), QColor(255, 0, 0, 250)) << "LED " << n;

    const auto painted = [](QWidget* w) {
        QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage bar = painted(strip.leds[square + 1]);
    EXPECT_GT(qAlpha(bar.pixel(bar.width() / 2, bar.height() / 2)), 0);
    const QImage empty = painted(strip.leds[square]);
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            ASSERT_EQ(qAlpha(empty.pixel(x, y)), 0) << x << "," << y;
}

// A layout with more side LEDs than cells, or more shown LEDs than the tables
// have entries: the first 33 are worked on, the extra shown ones start black.
TEST_F(Side, LongStripsStayInsideTheCellsAndTables)
{
    QWidget view;
    QList<sideLightButtonCustom*> leds;
    for (int i = 0; i < 40; ++i) {
        auto* led = new sideLightButtonCustom(&view);
        led->setIndexAndValidStatus(i + 1, 1);
        leds.append(led);
    }
    engine.setKeyboardModelName(QStringLiteral("Board16"));
    engine.setSideLightPresent(true);
    engine.setSideLightButtons(leds);
    for (int type : {0, 2, 4}) {
        for (bool full : {true, false}) {
            Light l;
            l.type = type;
            l.fullColor = full;
            engine.setSideLightConfig(record(l, 1));
            engine.setKeyboardLightConfig(record(Light{}));
            tick(3);
            engine.onDviceUpdateAllSideLightColorUI();
        }
    }
    Light wave;
    wave.type = 2;
    wave.fullColor = true;
    engine.setSideLightConfig(record(wave, 1));
    EXPECT_EQ(engine.sideCellStrip()[13].color(), lightTables::sideWaveColorsA[13]);
    EXPECT_EQ(engine.sideCellStrip()[14].color(), kBlack);
    EXPECT_EQ(engine.sideCellStrip()[32].color(), kBlack);
}

} // namespace
