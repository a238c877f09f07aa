// The frequency analysis checked against a direct DFT computed here in double
// precision: bin frequencies, the logarithmic amplitude scale, clamping and
// clipping, the first-channel read and the packed FFT layout behind it.

#include "SpectrumAnalyser.h"
#include "audioTestSupport.h"

#include <QAudioFormat>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

constexpr int N = 4096;

QAudioFormat engineFormat()
{
    QAudioFormat f;
    f.setSampleRate(44100);
    f.setChannelCount(2);
    f.setSampleSize(16);
    f.setCodec(QStringLiteral("audio/pcm"));
    f.setByteOrder(QAudioFormat::LittleEndian);
    f.setSampleType(QAudioFormat::SignedInt);
    return f;
}

// Amplitude of bin k of the Hann-windowed left channel, summed straight from
// the DFT formula.
double directAmplitude(const QByteArray& stereo, int k, bool* clipped)
{
    const auto* b = reinterpret_cast<const uchar*>(stereo.constData());
    std::complex<double> sum;
    for (int n = 0; n < N; ++n) {
        const double x = qFromLittleEndian<qint16>(b + 4 * n) / 32768.0;
        const double w = 0.5 * (1 - std::cos(2 * M_PI * n / (N - 1)));
        sum += x * w * std::polar(1.0, -2 * M_PI * double(k) * n / N);
    }
    const double a = 0.15 * std::log(std::abs(sum));
    *clipped = a > 1.0;
    return std::clamp(a, 0.0, 1.0);
}

FrequencySpectrum analyse(const QByteArray& bytes)
{
    SpectrumAnalyser analyser;
    QSignalSpy spy(&analyser, &SpectrumAnalyser::spectrumChanged);
    analyser.calculate(bytes, engineFormat());
    EXPECT_EQ(spy.count(), 1) << "the analysis completes inside calculate";
    return spy.isEmpty() ? FrequencySpectrum() : spy.first().first().value<FrequencySpectrum>();
}

int peakBin(const FrequencySpectrum& s)
{
    int peak = 2;
    for (int i = 2; i <= N / 2; ++i)
        if (s[i].amplitude > s[peak].amplitude)
            peak = i;
    return peak;
}

TEST(Spectrum, MatchesTheDirectTransformBinByBin)
{
    struct Case {
        const char* name;
        double hz;
        double amplitude;
    };
    const Case cases[] = {
        {"quiet 480 Hz", 480.0, 0.05},
        {"mid 97 Hz", 97.0, 0.3},
        {"loud 2 kHz", 2000.0, 0.9},
        {"near Nyquist", 21000.0, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = audiotest::tone(c.hz, c.amplitude, N);
        const FrequencySpectrum s = analyse(bytes);
        ASSERT_EQ(s.count(), N);
        for (int k = 2; k <= N / 2; ++k) {
            bool clipped = false;
            const double expected = directAmplitude(bytes, k, &clipped);
            ASSERT_NEAR(s[k].amplitude, expected, 2e-3) << "bin " << k;
            ASSERT_EQ(s[k].clipped, clipped) << "bin " << k;
            ASSERT_DOUBLE_EQ(s[k].frequency, 44100.0 * k / N) << "bin " << k;
        }
    }
}

TEST(Spectrum, SilenceIsZeroAndNotClipped)
{
    const FrequencySpectrum s = analyse(QByteArray(N * 4, '\0'));
    for (int k = 2; k <= N / 2; ++k) {
        EXPECT_EQ(s[k].amplitude, 0.0) << "bin " << k;
        EXPECT_FALSE(s[k].clipped) << "bin " << k;
    }
}

TEST(Spectrum, QuietToneReadsAboutPointFiveSevenAtItsBin)
{
    const FrequencySpectrum s = analyse(audiotest::tone(480.0, 0.05, N));
    const int peak = peakBin(s);
    // 480 Hz lies between bins 44 (473.7 Hz) and 45 (484.5 Hz).
    EXPECT_GE(peak, 44);
    EXPECT_LE(peak, 46);
    EXPECT_NEAR(s[peak].amplitude, 0.57, 0.02);
    EXPECT_FALSE(s[peak].clipped);
    // Far from the tone the amplitude is near nothing.
    EXPECT_LT(s[200].amplitude, 0.1);
}

TEST(Spectrum, FullScaleToneIsClippedAtOne)
{
    const FrequencySpectrum s = analyse(audiotest::tone(480.0, 1.0, N));
    const int peak = peakBin(s);
    EXPECT_EQ(s[peak].amplitude, 1.0);
    EXPECT_TRUE(s[peak].clipped);
}

// Only the first channel of each frame is read.
TEST(Spectrum, ReadsTheLeftChannelOnly)
{
    const FrequencySpectrum right = analyse(audiotest::tone(480.0, 0.0, N, 0, 0.8));
    EXPECT_EQ(right[45].amplitude, 0.0);
    const FrequencySpectrum left = analyse(audiotest::tone(480.0, 0.8, N, 0, 0.0));
    EXPECT_GT(left[45].amplitude, 0.8);
}

// Bins 0 and 1 and everything above 2048 are never written.
TEST(Spectrum, LeavesTheUnusedElementsZero)
{
    const FrequencySpectrum s = analyse(audiotest::tone(20.0, 0.9, N));
    for (int k : {0, 1, 2049, 3000, 4095}) {
        EXPECT_EQ(s[k].amplitude, 0.0) << "element " << k;
        EXPECT_EQ(s[k].frequency, 0.0) << "element " << k;
    }
}

// A buffer shorter than 4096 frames is read as far as it goes, the rest as
// silence, and the analyser is ready for the next request.
TEST(Spectrum, ShortBufferReadsAsSilenceAndStaysReady)
{
    SpectrumAnalyser analyser;
    QSignalSpy spy(&analyser, &SpectrumAnalyser::spectrumChanged);
    analyser.calculate(audiotest::tone(480.0, 0.5, 100), engineFormat());
    analyser.calculate(QByteArray(), engineFormat());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(analyser.isReady());
}

// The packed layout: the real components of bins 0-2048, then the imaginary
// components of bins 1-2047.
TEST(Spectrum, FftUsesThePackedRealLayout)
{
    std::vector<float> in(N), out(N);
    // A cosine at bin 8 and a sine at bin 16: real at 8, imaginary at 2048 + 16.
    for (int n = 0; n < N; ++n)
        in[size_t(n)] = float(std::cos(2 * M_PI * 8 * n / N) + std::sin(2 * M_PI * 16 * n / N));
    FFTRealWrapper fft;
    fft.calculateFFT(out.data(), in.data());
    EXPECT_NEAR(out[8], N / 2.0, 0.5);
    EXPECT_NEAR(out[N / 2 + 8], 0.0, 0.5);
    EXPECT_NEAR(out[16], 0.0, 0.5);
    EXPECT_NEAR(out[N / 2 + 16], -N / 2.0, 0.5);
    EXPECT_NEAR(out[0], 0.0, 0.5);
}

} // namespace
