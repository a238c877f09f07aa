// The analyser and its worker. The amplitude scale, 0.15 x ln(magnitude),
// makes a magnitude of about 786 read 1.0; the analysis fills bins 2 to 2048
// and leaves the others as they were.

#include "SpectrumAnalyser.h"

#include <QtGlobal>

#include <cmath>

namespace {

constexpr double kAmplitudeScale = 0.15;
// Dividing a signed 16-bit sample by this maps -32768..32767 into [-1, 1).
constexpr double kSampleScale = 32768.0;

} // namespace

SpectrumAnalyserThread::SpectrumAnalyserThread(QObject* parent)
    : QObject(parent)
    , fft(std::make_unique<FFTRealWrapper>())
    , window(static_cast<size_t>(numSamples))
    , input(static_cast<size_t>(numSamples))
    , output(static_cast<size_t>(numSamples))
    , spectrum(numSamples)
{
    // The window has to be filled before any calculateSpectrum, because every input sample is
    // multiplied by it.
    calculateWindow();
}

SpectrumAnalyserThread::~SpectrumAnalyserThread() = default;

void SpectrumAnalyserThread::setWindowFunction(WindowFunction type)
{
    windowFunction = type;
    calculateWindow();
}

void SpectrumAnalyserThread::calculateWindow()
{
    for (int i = 0; i < numSamples; ++i) {
        // Any window type other than the two handled keeps weight 0, which zeroes the whole input.
        float weight = 0.0f;
        if (windowFunction == NoWindow)
            weight = 1.0f;
        else if (windowFunction == HannWindow)
            weight = static_cast<float>(0.5 * (1 - std::cos(2 * M_PI * i / (numSamples - 1))));
        window[static_cast<size_t>(i)] = weight;
    }
}

void SpectrumAnalyserThread::calculateSpectrum(QByteArray buffer, int inputFrequency, int bytesPerSample)
{
    const int size = buffer.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.constData());
    for (int i = 0; i < numSamples; ++i) {
        const qint64 offset = qint64(i) * bytesPerSample;
        qint16 sample = 0;
        // Both bytes must lie inside the buffer. With 4-byte frames, a 400-byte buffer fills
        // samples 0..99 and leaves the rest as 0.
        if (bytesPerSample > 0 && offset + 1 < size)
            sample = static_cast<qint16>(bytes[offset] | (bytes[offset + 1] << 8));
        input[static_cast<size_t>(i)] = static_cast<float>(sample / kSampleScale) * window[static_cast<size_t>(i)];
    }

    fft->calculateFFT(output.data(), input.data());

    const int half = numSamples / 2;
    // Bins 0 and 1 are skipped, along with every element above half, so they keep whatever values
    // they held before.
    for (int i = 2; i <= half; ++i) {
        FrequencySpectrum::Element& e = spectrum[i];
        // Bin i sits at rate*i/4096 Hz, for example 44100*2/4096 ≈ 21.5 Hz, with the product taken
        // in 64 bits.
        e.frequency = double(qint64(inputFrequency) * i) / numSamples;
        const double real = output[static_cast<size_t>(i)];
        // Bin half has no stored imaginary part, so its magnitude is just its real part.
        const double imaginary = (i > 0 && i < half) ? output[static_cast<size_t>(half + i)] : 0.0;
        const double magnitude = std::sqrt(real * real + imaginary * imaginary);
        // ln(0) is minus infinity, which clamps to 0 like any quiet bin.
        const double a = kAmplitudeScale * std::log(magnitude);
        // The clip flag is taken from the unclamped value, before it is limited to 0..1.
        e.clipped = a > 1.0;
        e.amplitude = a > 1.0 ? 1.0 : (a > 0.0 ? a : 0.0);
    }
    emit calculationComplete(spectrum);
}

SpectrumAnalyser::SpectrumAnalyser(QObject* parent)
    : QObject(parent)
    , worker(new SpectrumAnalyserThread(this))
{
    // Listeners may take the result through a queued connection.
    qRegisterMetaType<FrequencySpectrum>("FrequencySpectrum");
    // Worker and analyser share a thread, so this connection is direct and the completion handler
    // runs inside calculateSpectrum.
    connect(worker, &SpectrumAnalyserThread::calculationComplete, this, &SpectrumAnalyser::calculationComplete);
}

SpectrumAnalyser::~SpectrumAnalyser() = default;

void SpectrumAnalyser::setWindowFunction(WindowFunction type)
{
    worker->setWindowFunction(type);
}

void SpectrumAnalyser::calculate(const QByteArray& buffer, int sampleRate, int bytesPerSample)
{
    // A request that arrives while Busy or Cancelled is dropped, not queued.
    if (state != Idle)
        return;
    // State has to be Busy before the worker runs, because the completion handler runs
    // synchronously and emits only when it sees Busy.
    state = Busy;
    worker->calculateSpectrum(buffer, sampleRate, bytesPerSample);
}

void SpectrumAnalyser::cancelCalculation()
{
    // Only a running calculation can be cancelled; when Idle, nothing changes.
    if (state == Busy)
        state = Cancelled;
}

void SpectrumAnalyser::calculationComplete(FrequencySpectrum result)
{
    // A cancelled result is discarded, and in either case state goes back to Idle so the next
    // calculate proceeds.
    if (state == Busy)
        emit spectrumChanged(result);
    state = Idle;
}
