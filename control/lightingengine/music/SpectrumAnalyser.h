#pragma once
// Frequency analysis for the music-rhythm effect: 4096 samples of the first
// channel of a 16-bit PCM chunk, Hann-windowed, through a 4096-point real FFT,
// into amplitudes on a logarithmic 0-1 scale. The worker is a plain child
// object on the caller's thread, so a request completes inside `calculate`.

#include "FFTRealWrapper.h"
#include "FrequencySpectrum.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>

#include <memory>
#include <vector>

// The PCM format the engine hands the analyser: interleaved signed 16-bit
// little-endian samples.
struct pcmFormat {
    int rate = 44100;
    int channels = 2;
    int bits = 16;
    int sampleRate() const { return rate; }
    int channelCount() const { return channels; }
    int sampleSize() const { return bits; }
};

enum WindowFunction {
    NoWindow = 0,
    HannWindow = 1,
};
Q_DECLARE_METATYPE(WindowFunction)

class SpectrumAnalyserThread : public QObject
{
    Q_OBJECT
public:
    explicit SpectrumAnalyserThread(QObject* parent = nullptr);
    ~SpectrumAnalyserThread() override;

public slots:
    void setWindowFunction(WindowFunction type);
    // Reads sample i at byte offset i x bytesPerSample (the first channel of
    // frame i); samples the buffer does not hold count as silence.
    void calculateSpectrum(QByteArray buffer, int inputFrequency, int bytesPerSample);

signals:
    void calculationComplete(FrequencySpectrum spectrum);

private:
    void calculateWindow();

    std::unique_ptr<FFTRealWrapper> fft;
    int numSamples = FFTRealWrapper::kPoints;
    WindowFunction windowFunction = HannWindow;
    std::vector<float> window;
    std::vector<float> input;
    std::vector<float> output;
    FrequencySpectrum spectrum;
};

class SpectrumAnalyser : public QObject
{
    Q_OBJECT
public:
    enum State { Idle = 0, Busy = 1, Cancelled = 2 };

    explicit SpectrumAnalyser(QObject* parent = nullptr);
    ~SpectrumAnalyser() override;

    void setWindowFunction(WindowFunction type);
    // Ignored unless idle. bytesPerSample is the size of one frame (all
    // channels); the first channel of each frame is analysed.
    void calculate(const QByteArray& buffer, int sampleRate, int bytesPerSample);
    // The same for any format that describes itself as QAudioFormat does; a
    // template, so the analysis itself needs no multimedia library.
    template <typename Format>
    void calculate(const QByteArray& buffer, const Format& format)
    {
        calculate(buffer, format.sampleRate(), format.sampleSize() * format.channelCount() / 8);
    }
    bool isReady() const { return state == Idle; }
    void cancelCalculation();

signals:
    void spectrumChanged(FrequencySpectrum spectrum);

private slots:
    void calculationComplete(FrequencySpectrum spectrum);

private:
    SpectrumAnalyserThread* worker = nullptr;
    int state = Idle;
};
