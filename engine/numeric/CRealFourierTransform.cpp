// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/CRealFourierTransform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/numeric/FftwPlans.h"

namespace Numeric {
namespace {

using Complex = std::complex<float>;
using Fftw::Allocate;
using Fftw::AsFftw;
using Fftw::Buffer;
using Fftw::MakePlanGuarded;
using Fftw::Plan;

// FFTW_ESTIMATE picks a plan from operation counts without timing candidates, so planning costs
// about a millisecond at 65536 where FFTW_MEASURE takes seconds; ESTIMATE also leaves the arrays
// alone while planning (the first block at a new size must not wait for seconds).
//
// The complex and complex-to-real plans may overwrite their input, which is scratch; the
// real-to-complex plan keeps Signal(), as Forward() promises.
constexpr unsigned kScratchInput = FFTW_ESTIMATE | FFTW_DESTROY_INPUT;
constexpr unsigned kKeptInput = FFTW_ESTIMATE | FFTW_PRESERVE_INPUT;

// FFTW's real transforms of a length with a large prime factor run up to half again slower than
// its complex ones of the same length, so those lengths go through a complex transform with a
// zero imaginary part.
bool PrefersComplexForward(int length)
{
    constexpr int kLargePrime = 500;
    int rest = length;
    int largest = 1;
    for (int p = 2; p * p <= rest; ++p) {
        while (rest % p == 0) {
            largest = p;
            rest /= p;
        }
    }
    return std::max(largest, rest) > kLargePrime;
}

}  // namespace

struct CRealFourierTransform::Impl
{
    int n = 0;
    bool complexForward = false;
    Buffer<float> signal;
    Buffer<Complex> bins;
    // The full-length complex buffers of the forward transform of lengths with a large prime
    // factor, made on first use.
    Buffer<Complex> complexIn;
    Buffer<Complex> complexOut;
    // The buffers of InversePair, made on first use.
    Buffer<Complex> pairIn;
    Buffer<Complex> pairOut;
    Plan forward;
    Plan inverse;
    Plan inversePair;
    Plan forwardPair;

    void MakePairBuffers()
    {
        if (!pairIn) {
            pairIn = Allocate<Complex>(n);
            pairOut = Allocate<Complex>(n);
        }
    }
};

CRealFourierTransform::CRealFourierTransform(int length) : m_impl(std::make_unique<Impl>())
{
    if (length < 1) {
        throw std::invalid_argument("Transform length must be at least 1");
    }
    m_impl->n = length;
    m_impl->complexForward = PrefersComplexForward(length);
    m_impl->signal = Allocate<float>(length);
    m_impl->bins = Allocate<Complex>(length / 2 + 1);
}

CRealFourierTransform::~CRealFourierTransform() = default;
CRealFourierTransform::CRealFourierTransform(CRealFourierTransform&&) noexcept = default;
CRealFourierTransform& CRealFourierTransform::operator=(CRealFourierTransform&&) noexcept = default;

int CRealFourierTransform::Length() const { return m_impl->n; }

int CRealFourierTransform::BinCount() const { return m_impl->n / 2 + 1; }

bool CRealFourierTransform::ForwardIsComplex() const { return m_impl->complexForward; }

bool CRealFourierTransform::ForwardPairPays() const { return m_impl->complexForward || m_impl->n % 2 != 0; }

float* CRealFourierTransform::Signal() { return m_impl->signal.get(); }

std::complex<float>* CRealFourierTransform::Bins() { return m_impl->bins.get(); }

void CRealFourierTransform::Forward()
{
    Impl& d = *m_impl;
    if (d.complexForward) {
        if (!d.complexIn) {
            d.complexIn = Allocate<Complex>(d.n);
            d.complexOut = Allocate<Complex>(d.n);
        }
        if (!d.forward) {
            d.forward = MakePlanGuarded([&] {
                return fftwf_plan_dft_1d(d.n, AsFftw(d.complexIn.get()), AsFftw(d.complexOut.get()), FFTW_FORWARD,
                                         kScratchInput);
            });
        }
        Complex* in = d.complexIn.get();
        for (int j = 0; j < d.n; ++j) {
            in[j] = Complex(d.signal[j], 0.0f);
        }
        fftwf_execute(d.forward.get());
        std::copy_n(d.complexOut.get(), BinCount(), d.bins.get());
        return;
    }
    if (!d.forward) {
        d.forward = MakePlanGuarded(
            [&] { return fftwf_plan_dft_r2c_1d(d.n, d.signal.get(), AsFftw(d.bins.get()), kKeptInput); });
    }
    fftwf_execute(d.forward.get());
}

void CRealFourierTransform::Inverse()
{
    Impl& d = *m_impl;
    if (!d.inverse) {
        d.inverse = MakePlanGuarded(
            [&] { return fftwf_plan_dft_c2r_1d(d.n, AsFftw(d.bins.get()), d.signal.get(), kScratchInput); });
    }
    // FFTW reads the imaginary parts of DC and Nyquist as zero already; clear them anyway, the
    // result must not depend on what a caller left there.
    d.bins[0].imag(0.0f);
    if (d.n % 2 == 0) {
        d.bins[d.n / 2].imag(0.0f);
    }
    fftwf_execute(d.inverse.get());
    const float scale = 1.0f / float(d.n);
    float* signal = d.signal.get();
    for (int j = 0; j < d.n; ++j) {
        signal[j] *= scale;
    }
}

void CRealFourierTransform::Forward(const float* signal, std::complex<float>* bins)
{
    std::copy_n(signal, m_impl->n, m_impl->signal.get());
    Forward();
    std::copy_n(m_impl->bins.get(), BinCount(), bins);
}

void CRealFourierTransform::Inverse(const std::complex<float>* bins, float* signal)
{
    std::copy_n(bins, BinCount(), m_impl->bins.get());
    Inverse();
    std::copy_n(m_impl->signal.get(), m_impl->n, signal);
}

void CRealFourierTransform::ForwardPair(const float* signal1, const float* signal2, std::complex<float>* bins1,
                                        std::complex<float>* bins2)
{
    Impl& d = *m_impl;
    if (!d.forwardPair) {
        d.MakePairBuffers();
        d.forwardPair = MakePlanGuarded([&] {
            return fftwf_plan_dft_1d(d.n, AsFftw(d.pairIn.get()), AsFftw(d.pairOut.get()), FFTW_FORWARD, kScratchInput);
        });
    }
    const int n = d.n;
    const float scale1 = Fftw::PairScale(signal1, n);
    const float scale2 = signal2 ? Fftw::PairScale(signal2, n) : 1.0f;
    Complex* z = d.pairIn.get();
    for (int j = 0; j < n; ++j) {
        z[j] = Complex(signal1[j] * scale1, signal2 ? signal2[j] * scale2 : 0.0f);
    }
    fftwf_execute(d.forwardPair.get());
    // Z = X1 + i X2 with X1, X2 Hermitian: X1[k] = (Z[k] + conj(Z[n - k])) / 2 and
    // X2[k] = (Z[k] - conj(Z[n - k])) / 2i, the scales undone on the way.
    const Complex* spectrum = d.pairOut.get();
    const float half1 = 0.5f / scale1;
    const float half2 = 0.5f / scale2;
    const int bins = BinCount();
    if (!signal2) {
        const float back = 1.0f / scale1;
        for (int k = 0; k < bins; ++k) {
            bins1[k] = spectrum[k] * back;
        }
        return;
    }
    for (int k = 0; k < bins; ++k) {
        const Complex a = spectrum[k];
        const Complex b = std::conj(spectrum[k == 0 ? 0 : n - k]);
        const Complex sum = a + b;
        const Complex difference = a - b;
        bins1[k] = Complex(sum.real() * half1, sum.imag() * half1);
        bins2[k] = Complex(difference.imag() * half2, -difference.real() * half2);
    }
}

void CRealFourierTransform::InversePair(const std::complex<float>* bins1, const std::complex<float>* bins2,
                                        float* signal1, float* signal2)
{
    Impl& d = *m_impl;
    if (!d.inversePair) {
        d.MakePairBuffers();
        d.inversePair = MakePlanGuarded([&] {
            return fftwf_plan_dft_1d(d.n, AsFftw(d.pairIn.get()), AsFftw(d.pairOut.get()), FFTW_BACKWARD,
                                     kScratchInput);
        });
    }
    // v = Y1 + i Y2 over the whole (Hermitian-extended) spectra; its inverse is y1 + i y2, as y1 and
    // y2 are real.
    const int n = d.n;
    Complex* v = d.pairIn.get();
    const auto bin = [](const Complex* bins, int k) { return bins ? bins[k] : Complex(0.0f, 0.0f); };
    const auto real = [&](int k) { v[k] = Complex(bin(bins1, k).real(), bin(bins2, k).real()); };
    real(0);
    for (int k = 1; 2 * k < n; ++k) {
        const Complex y1 = bin(bins1, k);
        const Complex y2 = bin(bins2, k);
        // y1 + i y2 at k, conj(y1) + i conj(y2) at n - k.
        v[k] = Complex(y1.real() - y2.imag(), y1.imag() + y2.real());
        v[n - k] = Complex(y1.real() + y2.imag(), y2.real() - y1.imag());
    }
    if (n % 2 == 0) {
        real(n / 2);
    }
    fftwf_execute(d.inversePair.get());
    const float scale = 1.0f / float(n);
    const Complex* z = d.pairOut.get();
    for (int j = 0; j < n; ++j) {
        if (signal1) {
            signal1[j] = z[j].real() * scale;
        }
        if (signal2) {
            signal2[j] = z[j].imag() * scale;
        }
    }
}

}  // namespace Numeric
