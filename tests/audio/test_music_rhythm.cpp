// The music-rhythm effect in the lighting engine: the band layout per model,
// amplitudes to bar heights, the falling bars, the chunking of captured
// packets, and the capture switched on and off through a PCM source of the
// test's own (the real sound server is the audio-labelled test's).

#include "musicEffectSupport.h"

#include "lightColorTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

using audiotest::waitFor;
using audiotest::FakeToneSource;

constexpr int kRows = lightDealEngine::kRows;
constexpr int kColumns = lightDealEngine::kColumns;
constexpr int kBottom = kRows - 1;

// A spectrum with one element per given frequency.
FrequencySpectrum spectrumOf(std::initializer_list<std::pair<double, double>> bins)
{
    FrequencySpectrum s(int(bins.size()));
    int i = 0;
    for (const auto& b : bins) {
        s[i].frequency = b.first;
        s[i].amplitude = b.second;
        s[i].clipped = b.second >= 1.0;
        ++i;
    }
    return s;
}

class Music : public ::testing::Test
{
protected:
    void SetUp() override { audiotest::startMusicEffect(engine); }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            engine.onDviceUpdateAllKeyColor();
    }
    const lightCell& cell(int r, int c) const { return engine.keyCellGrid()[r][c]; }
    // Rows lit in a column: cells whose bar height is set and level is up.
    int litRows(int column) const
    {
        int n = 0;
        for (int r = 0; r < kRows; ++r)
            n += (cell(r, column).spare != 0 && cell(r, column).level > 0) ? 1 : 0;
        return n;
    }

    audiotest::MusicEngine music;
    lightDealEngine& engine = music.engine;
    DSoundCardAudioCapture& capture = music.capture;
};

TEST(MusicLayout, BandsShareTheColumnsOfEachModel)
{
    struct Case {
        int keys;
        std::vector<int> counts;   // bands 0-10
        int used;
    };
    const Case cases[] = {
        {61, {1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1}, 15},
        {84, {1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1}, 16},
        {87, {1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 1}, 18},
        {104, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 22},
        {108, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 22},
        {96, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 22},   // any other count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        lightDealEngine engine;
        engine.initMusicalRhythm(c.keys, 11, 30.0, 930.0);
        EXPECT_EQ(engine.modelKeyCount(), c.keys);
        ASSERT_EQ(engine.musicBandColumnCounts().size(), kColumns);
        ASSERT_EQ(engine.musicBandLevels().size(), 11);
        int column = 0;
        for (int m = 0; m < kColumns; ++m) {
            const int expected = m < 11 ? c.counts[size_t(m)] : 0;
            ASSERT_EQ(engine.musicBandColumnCounts()[m], expected) << "band " << m;
            for (int j = 0; j < expected; ++j, ++column)
                EXPECT_EQ(engine.musicColumnBands().value(column, -1), m) << "column " << column;
        }
        EXPECT_EQ(column, c.used);
        for (; column < kColumns; ++column)
            EXPECT_EQ(engine.musicColumnBands().value(column, -1), 0) << "unused column " << column;
    }
}

// No bands, and more bands than palette colours, neither divide by zero nor
// index past the palette or the grid.
TEST(MusicLayout, OddBandCountsAreSafe)
{
    for (int bands : {0, -3, 30}) {
        SCOPED_TRACE(bands);
        audiotest::MusicEngine music;
        lightDealEngine& engine = music.engine;
        engine.setSpeedAndBrightnessMax(4, 4, 4, 4);
        engine.initMusicalRhythm(104, bands, 30.0, 930.0);
        lightingtest::Light l;
        l.type = 20;
        l.fullColor = true;
        engine.setKeyboardLightConfig(lightingtest::record(l));
        EXPECT_EQ(engine.musicColumnBands().size(), kColumns);
        engine.onSpectrumChanged(spectrumOf({{30.0, 1.0}, {480.0, 1.0}, {929.9, 1.0}}));
        engine.onDviceUpdateAllKeyColor();
        int lit = 0;
        for (int c = 0; c < kColumns; ++c)
            lit += engine.keyCellGrid()[kBottom][c].spare != 0 ? 1 : 0;
        // Thirty bands: bands 4-25 own one column each, so of the three
        // frequencies only 480 Hz (band 15, column 11) has a column.
        EXPECT_EQ(lit, bands == 30 ? 1 : 0);
    }
}

TEST_F(Music, AmplitudeGivesTheBarHeight)
{
    struct Case {
        double amplitude;
        int height;
        int rows;   // rows lit: none for height 0, else height + 1
    };
    const Case cases[] = {
        {0.0, 0, 0}, {0.0999, 0, 0}, {0.1, 1, 2}, {0.2499, 1, 2}, {0.25, 2, 3}, {0.3999, 2, 3},
        {0.4, 3, 4}, {0.55, 4, 5}, {0.6999, 4, 5}, {0.7, 5, 6}, {1.0, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amplitude);
        EXPECT_EQ(lightDealEngine::musicBandHeight(c.amplitude), c.height);
        engine.onSpectrumChanged(spectrumOf({{480.0, c.amplitude}}));
        for (int column : {10, 11}) {
            EXPECT_EQ(litRows(column), c.rows) << "column " << column;
            EXPECT_EQ(cell(kBottom, column).spare, c.height);
        }
        EXPECT_EQ(litRows(9), 0);
        EXPECT_EQ(litRows(12), 0);
    }
}

// Ticks that fell due before a spectrum run before its bars go up, so the
// new top of a bar starts its fall from full level.
TEST_F(Music, BarsGoUpAfterTheTicksDueBeforeThem)
{
    lightingtest::stopPacingKeepTicking(engine);
    QCoreApplication::processEvents();
    engine.runCountedTicks();
    engine.countTick(lightDealEngine::KeyTick);
    engine.countTick(lightDealEngine::KeyTick);
    engine.onSpectrumChanged(spectrumOf({{480.0, 1.0}}));
    engine.runCountedTicks();
    EXPECT_EQ(litRows(10), kRows);
    EXPECT_EQ(cell(0, 10).level, 255);
    EXPECT_EQ(cell(0, 10).ramp, RampFalling);
}

// Each band takes the largest amplitude of the bins between its edges; the
// range includes 30 Hz and excludes 930 Hz.
TEST_F(Music, BinsFallIntoTheirBands)
{
    engine.onSpectrumChanged(spectrumOf({
        {29.9, 1.0},     // below the range
        {30.0, 0.3},     // band 0
        {111.0, 0.8},    // band 0 (edge at 111.8)
        {112.0, 0.12},   // band 1
        {925.9, 0.45},   // band 10
        {930.0, 1.0},    // above the range
    }));
    EXPECT_EQ(engine.musicBandLevels()[0].amplitude, 0.8);
    EXPECT_EQ(engine.musicBandLevels()[1].amplitude, 0.12);
    EXPECT_EQ(engine.musicBandLevels()[10].amplitude, 0.45);
    EXPECT_FALSE(engine.musicBandLevels()[10].clipped);
    EXPECT_EQ(litRows(0), 6);
    EXPECT_EQ(litRows(2), 2);
    EXPECT_EQ(litRows(21), 4);
    EXPECT_EQ(litRows(5), 0);
    // A new spectrum replaces the bars.
    engine.onSpectrumChanged(spectrumOf({{480.0, 0.3}}));
    EXPECT_EQ(engine.musicBandLevels()[0].amplitude, 0.0);
    EXPECT_EQ(litRows(0), 0);
}

// Height 3 lights rows 5 to 2; row 2 falls 25 a tick, and when it is out
// after 11 ticks row 3 starts falling.
TEST_F(Music, BarTopFallsRowByRow)
{
    engine.onSpectrumChanged(spectrumOf({{480.0, 0.45}}));
    const int col = 10;
    EXPECT_EQ(litRows(col), 4);
    EXPECT_EQ(cell(2, col).ramp, RampFalling);
    EXPECT_EQ(cell(3, col).ramp, RampStill);

    tick(10);
    EXPECT_EQ(cell(2, col).level, 5);
    EXPECT_EQ(cell(3, col).level, 255);
    tick();
    EXPECT_EQ(cell(2, col).level, 0);
    EXPECT_EQ(cell(2, col).ramp, RampStill);
    EXPECT_EQ(cell(3, col).ramp, RampFalling);
    EXPECT_EQ(cell(3, col).level, 230);
    EXPECT_EQ(cell(4, col).level, 255);

    // The display: the band colour over colour 2 by the level, alpha 180.
    const lightRgb band = lightTables::musicBandColors[5];
    const lightRgb shown = blend(band, {0, 0, 255}, 230);
    EXPECT_EQ(engine.keyDisplayGrid()[3][col], QColor(shown.red, shown.green, shown.blue, 180));
    EXPECT_EQ(engine.keyDisplayGrid()[2][col], QColor(0, 0, 254, 180));   // colour 2 alone

    // All four rows are out after 4 x 11 ticks.
    tick(33);
    EXPECT_EQ(litRows(col), 0);
}

TEST_F(Music, SetUpColoursColumnsByBand)
{
    for (int c = 0; c < kColumns; ++c)
        EXPECT_EQ(cell(0, c).color(), lightTables::musicBandColors[size_t(c / 2)]) << "column " << c;
    // In single colour every cell takes colour 1.
    lightingtest::Light l;
    l.type = 20;
    engine.setKeyboardLightConfig(lightingtest::record(l));
    EXPECT_EQ(cell(3, 17).color(), (lightRgb{255, 0, 0}));
    // Without any spectrum the keys show colour 2.
    tick();
    EXPECT_EQ(engine.keyDisplayGrid()[kBottom][4], QColor(0, 0, 254, 180));
}

// Direction 3 turns the bars off: spectra still arrive but set nothing.
TEST_F(Music, DisplayOffLetsTheBarsFade)
{
    engine.onSpectrumChanged(spectrumOf({{480.0, 0.8}}));
    lightingtest::Light l;
    l.type = 20;
    l.fullColor = true;
    l.direction = 3;
    engine.updateKeyboardLightConfig(lightingtest::record(l));
    EXPECT_FALSE(engine.musicDisplayShown());
    tick(5);
    engine.onSpectrumChanged(spectrumOf({{480.0, 0.8}}));
    EXPECT_EQ(cell(0, 10).level, 255 - 5 * 25) << "the top keeps falling, not refilled";
    l.direction = 2;
    engine.updateKeyboardLightConfig(lightingtest::record(l));
    engine.onSpectrumChanged(spectrumOf({{480.0, 0.8}}));
    EXPECT_EQ(cell(0, 10).level, 255);
}

// With 1764-byte packets the first analysis comes with packet 10; after each
// one the buffer refills past 16384 bytes in nine packets and nine more only
// advance the counter, so the next analysis comes 19 packets later, on the
// oldest 16384 bytes.
TEST_F(Music, ChunksAreAnalysedOnTheCounterCycle)
{
    QSignalSpy spy(&engine.musicSpectrumAnalyser(), &SpectrumAnalyser::spectrumChanged);
    std::vector<int> analysedAt;
    for (int packet = 1; packet <= 70; ++packet) {
        // Loud tone in packet 11 onwards: the second analysis must see it only
        // from its own oldest bytes, packets 11 to 20.
        const double amplitude = packet >= 11 ? 0.5 : 0.0;
        const QByteArray bytes = audiotest::tone(audiotest::kToneHz, amplitude, audiotest::kPacket / 4);
        auto* copy = new BYTE[size_t(bytes.size())];
        std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
        const int before = spy.count();
        engine.onSendCaptureAudioData(copy, bytes.size());
        if (spy.count() != before)
            analysedAt.push_back(packet);
    }
    EXPECT_EQ(analysedAt, (std::vector<int>{10, 29, 48, 67}));
    ASSERT_GE(spy.count(), 2);
    const auto first = spy.at(0).first().value<FrequencySpectrum>();
    const auto second = spy.at(1).first().value<FrequencySpectrum>();
    EXPECT_EQ(first[45].amplitude, 0.0);
    EXPECT_GT(second[45].amplitude, 0.5);
}

// The capture runs only while switched on: on opens one source, off closes it;
// the packets it delivers reach the bars of the tone's band.
TEST_F(Music, CaptureRunsOnlyWhileSwitchedOn)
{
    auto record = std::make_shared<FakeToneSource::Record>();
    capture.setSourceFactory([record] {
        return std::make_unique<FakeToneSource>(record, audiotest::kToneHz, 0.3, false);
    });
    engine.setMusicCaptureRunning(true);
    engine.setMusicCaptureRunning(true);   // already running: no second stream
    EXPECT_TRUE(capture.isRunning());
    EXPECT_EQ(record->opens, 1);

    EXPECT_TRUE(waitFor([&] { return litRows(audiotest::kToneBandFirstColumn) == 6; }, 5000));
    EXPECT_EQ(litRows(0), 0);
    EXPECT_EQ(litRows(21), 0);

    engine.setMusicCaptureRunning(false);
    EXPECT_FALSE(capture.isRunning());
    EXPECT_EQ(record->closes, 1);
    const int reads = record->reads;
    waitFor([] { return false; }, 50);
    EXPECT_EQ(record->reads, reads) << "no reading after stop";
    engine.setMusicCaptureRunning(false);   // already stopped: harmless
    EXPECT_EQ(record->closes, 1);
}

// A capture that cannot start leaves the effect dark: keys show colour 2.
TEST_F(Music, FailedStartLeavesColourTwo)
{
    auto record = std::make_shared<FakeToneSource::Record>();
    capture.setSourceFactory([record] {
        return std::make_unique<FakeToneSource>(record, audiotest::kToneHz, 0.3, true);
    });
    EXPECT_EQ(capture.start(), -1);
    engine.setMusicCaptureRunning(true);
    EXPECT_FALSE(capture.isRunning());
    tick();
    for (int c = 0; c < kColumns; ++c)
        EXPECT_FALSE(audiotest::lit(engine.keyDisplayGrid()[kBottom][c])) << "column " << c;
    EXPECT_EQ(capture.stop(), 0);
}

} // namespace
