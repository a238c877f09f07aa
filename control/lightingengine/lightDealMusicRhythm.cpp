// The music-rhythm effect (keyboard effect 20): captured sound is cut into
// chunks, each analysed chunk is folded into frequency bands, and each band
// lights its columns from the bottom row up; between spectra the top of each
// bar falls back row by row. Capture and analysis run only while the device
// page keeps the capture on; the effect's set-up and tick run like any other
// effect's, from the engine's dispatch.

#include "lightDealEngine.h"

#include "lightColorTables.h"
#include "lightGeometry.h"

#include <QDebug>

#include <algorithm>

namespace {

constexpr int kMusicalRhythm = 20;
constexpr int kBarStep = 25;
constexpr int kFullLevel = 255;
constexpr int kBarRows = 6;

// Columns the bands share out: the manifest's for the key count, else the
// whole grid width.
int usedColumns(int keyCount)
{
    int columns = lightDealEngine::kColumns;
    lightGeometry::musicColumnsFor(keyCount, &columns);
    return columns;
}

// A band without a palette entry (more than eleven bands) takes the last one.
lightRgb bandColor(int band)
{
    const int last = static_cast<int>(lightTables::musicBandColors.size()) - 1;
    return lightTables::musicBandColors[static_cast<size_t>(std::clamp(band, 0, last))];
}

} // namespace

void lightDealEngine::setUpMusicRhythm()
{
    // The analyser registers the spectrum's type for queued delivery itself.
    connect(&spectrumAnalyser, &SpectrumAnalyser::spectrumChanged, this, &lightDealEngine::onSpectrumChanged);
}

void lightDealEngine::initMusicalRhythm(int count, int bandCount, double lowHz, double highHz)
{
    keyCount = count;
    // No bands (a band count of 0 or less) leaves every column dark instead of
    // dividing by zero.
    const int bands = std::max(bandCount, 0);
    bandLevels.fill(musicBandLevel(), bands);
    lowFrequency = lowHz;
    highFrequency = highHz;
    bandColumnCounts.clear();
    columnBand.clear();

    if (bands > 0) {
        const int used = usedColumns(count);
        const int base = used / bands;
        const int rest = used % bands;
        // The extra columns go to consecutive bands in the middle.
        const int firstWide = bands / 2 - rest / 2;
        for (int m = 0; m < bands; ++m)
            bandColumnCounts << base + (m >= firstWide && m < firstWide + rest ? 1 : 0);
    }
    while (bandColumnCounts.size() < kColumns)
        bandColumnCounts << 0;

    int column = 0;
    for (int m = 0; m < bandColumnCounts.size() && column < kColumns; ++m)
        for (int j = 0; j < bandColumnCounts[m] && column < kColumns; ++j)
            columnBand.insert(column++, m);
    while (column < kColumns)
        columnBand.insert(column++, 0);

    qDebug() << "------------- Init [Musical Rhythm] Over ---------------";
}

void lightDealEngine::setMusicCaptureRunning(bool on)
{
    // Without a capture there is nothing to start or stop.
    audioCaptureControl* audioCapture = audioCaptureLink;
    if (!audioCapture)
        return;
    if (on) {
        if (audioCapture->isRunning())
            return;
        clearLed_WaveFullColor_TabSaveUpdateAll();
        spectrumAnalyser.cancelCalculation();
        // A capture that cannot start says so in the log; the bars stay down,
        // so the keys show colour 2.
        audioCapture->start();
        return;
    }
    if (!audioCapture->isRunning())
        return;
    clearLed_WaveFullColor_TabSaveUpdateAll();
    audioCapture->stop();
    spectrumAnalyser.cancelCalculation();
}

void lightDealEngine::onSendCaptureAudioData(BYTE* pData, int dataSize)
{
    if (!pData)
        return;
    if (dataSize > 0)
        audioBuffer.append(reinterpret_cast<const char*>(pData), dataSize);
    delete[] pData;

    if (audioBuffer.size() <= kMusicChunkBytes)
        return;
    if (musicChunkCounter == 0) {
        spectrumAnalyser.calculate(audioBuffer.left(kMusicChunkBytes), audioFormat);
        audioBuffer.clear();
    }
    if (++musicChunkCounter >= kMusicChunkCycle)
        musicChunkCounter = 0;
}

void lightDealEngine::onSpectrumChanged(FrequencySpectrum spectrum)
{
    lastSpectrum = spectrum;
    for (musicBandLevel& band : bandLevels)
        band = musicBandLevel();

    const int bands = bandLevels.size();
    if (bands > 0 && highFrequency > lowFrequency) {
        const double bandWidth = (highFrequency - lowFrequency) / bands;
        for (const FrequencySpectrum::Element& e : lastSpectrum) {
            if (e.frequency < lowFrequency || e.frequency >= highFrequency)
                continue;
            const int band = static_cast<int>((e.frequency - lowFrequency) / bandWidth);
            // Rounding can put a frequency just below the top into one band too many.
            if (band < 0 || band >= bands)
                continue;
            musicBandLevel& level = bandLevels[band];
            level.amplitude = std::max(level.amplitude, e.amplitude);
            level.clipped = level.clipped || e.clipped;
        }
    }
    setMusicBandLevels();
}

int lightDealEngine::musicBandHeight(double amplitude)
{
    if (amplitude < 0.1)
        return 0;
    if (amplitude < 0.25)
        return 1;
    if (amplitude < 0.4)
        return 2;
    if (amplitude < 0.55)
        return 3;
    if (amplitude < 0.7)
        return 4;
    return 5;
}

void lightDealEngine::setMusicBandLevels()
{
    // The bars of this moment go up after the ticks that fell due before it.
    runCountedEffectTicks();
    int start = 0;
    for (int i = 0; i < bandLevels.size(); ++i) {
        const int columns = bandColumnCounts.value(i);
        if (musicDisplayOn)
            lightMusicBandColumns(start, columns, musicBandHeight(bandLevels[i].amplitude));
        start += columns;
    }
}

void lightDealEngine::lightMusicBandColumns(int firstColumn, int columns, int height)
{
    const int end = std::min(firstColumn + columns, static_cast<int>(kColumns));
    for (int c = std::max(firstColumn, 0); c < end; ++c) {
        for (int k = 0; k < kBarRows; ++k) {
            lightCell& cell = keyCells[kRows - 1 - k][c];
            if (k <= height) {
                cell.level = kFullLevel;
                cell.ramp = k == height ? RampFalling : RampStill;
                cell.spare = height;
            } else {
                cell.level = 0;
                cell.ramp = RampStill;
                cell.spare = 0;
            }
        }
    }
}

void lightDealEngine::initKeyEffect_MusicalRhythm()
{
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            lightCell& cell = keyCells[r][c];
            cell.setColor(keyFullColor ? bandColor(columnBand.value(c)) : keyColor1);
            cell.level = 0;
            cell.ramp = RampStill;
            cell.counter = 0;
            cell.spare = 0;
        }
    }
    setKeyEffect(kMusicalRhythm);
}

void lightDealEngine::updateKeyColor_MusicalRhythm()
{
    const int factor = keyDarkenFactor();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            lightCell& cell = keyCells[r][c];
            if (rampLevel(cell.level, kBarStep, static_cast<uint8_t>(cell.ramp)) != 0) {
                // The falling top hands over to the row below it.
                cell.ramp = RampStill;
                if (r < kRows - 1)
                    keyCells[r + 1][c].ramp = RampFalling;
            }
            const int shown = cell.spare == 0 ? 0 : cell.level;
            showKeyColor(r, c, blend(cell.color(), keyColor2, shown), factor);
        }
    }
}
