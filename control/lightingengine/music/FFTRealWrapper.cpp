// kissfft behind the packed real-FFT layout of FFTRealWrapper.

#include "FFTRealWrapper.h"

#include <kissfft/kiss_fftr.h>

#include <vector>

// The config is a forward transform (inverse flag 0) of kPoints real samples, and bins holds its
// kPoints/2+1 complex outputs (2049 for 4096 points).
struct FFTRealWrapper::Impl {
    kiss_fftr_cfg config = kiss_fftr_alloc(kPoints, 0, nullptr, nullptr);
    std::vector<kiss_fft_cpx> bins = std::vector<kiss_fft_cpx>(kPoints / 2 + 1);
    ~Impl() { kiss_fftr_free(config); }
};

FFTRealWrapper::FFTRealWrapper()
    : m_impl(std::make_unique<Impl>())
{
}

FFTRealWrapper::~FFTRealWrapper() = default;

void FFTRealWrapper::calculateFFT(float output[], const float input[])
{
    constexpr int half = kPoints / 2;
    kiss_fftr(m_impl->config, input, m_impl->bins.data());
    // Positions 0..half take the real parts of all half+1 bins.
    for (int i = 0; i <= half; ++i)
        output[i] = m_impl->bins[static_cast<size_t>(i)].r;
    // Bins 0 and half of a real input have no imaginary part, so only bins 1..half-1 go in, at
    // half+1..kPoints-1, which fills exactly kPoints floats.
    for (int i = 1; i < half; ++i)
        output[half + i] = m_impl->bins[static_cast<size_t>(i)].i;
}
