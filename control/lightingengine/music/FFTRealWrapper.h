#pragma once
// The 4096-point real FFT the spectrum analysis runs, over kissfft. Its output
// keeps the packed layout the analysis reads: the real parts of bins 0 to 2048
// at positions 0 to 2048, the imaginary part of bin i (1 <= i < 2048) at
// position 2048 + i. Unnormalised, like the transform the scaling was made for.

#include <memory>

class FFTRealWrapper
{
public:
    static constexpr int kPoints = 4096;

    FFTRealWrapper();
    ~FFTRealWrapper();
    FFTRealWrapper(const FFTRealWrapper&) = delete;
    FFTRealWrapper& operator=(const FFTRealWrapper&) = delete;

    // `input` and `output` hold kPoints floats each.
    void calculateFFT(float output[], const float input[]);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
