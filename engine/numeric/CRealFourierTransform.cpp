// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/CRealFourierTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unsupported/Eigen/FFT>
#include <vector>

namespace Numeric {
namespace {

using Complex = std::complex<float>;
using Fft = Eigen::FFT<float>;

constexpr double kPi = 3.14159265358979323846;

// Rough cost of the library's mixed-radix transform of `length` complex values, in units of one
// radix-2 butterfly step per value. It factors the length as the library does (4s, then 2s, then
// odd factors); radices up to 5 have unrolled butterflies, larger ones a generic quadratic one.
double MixedRadixCost(int length)
{
    int n = length;
    int p = 4;
    double perValue = 0.0;
    do {
        while (n % p) {
            switch (p) {
                case 4:
                    p = 2;
                    break;
                case 2:
                    p = 3;
                    break;
                default:
                    p += 2;
                    break;
            }
            if (p * p > n) {
                p = n;
            }
        }
        n /= p;
        switch (p) {
            case 2:
                perValue += 1.0;
                break;
            case 3:
                perValue += 1.6;
                break;
            case 4:
                perValue += 2.0;
                break;
            case 5:
                perValue += 2.3;
                break;
            default:
                perValue += 2.2 * p;
                break;
        }
    } while (n > 1);
    return double(length) * perValue;
}

// The smallest length >= `minimum` of the form 2^a, 3 * 2^a or 5 * 2^a: the library transforms
// these with its unrolled butterflies only.
int FastLength(int minimum)
{
    int best = 0;
    for (int base : {1, 3, 5}) {
        std::int64_t length = base;
        while (length < minimum) {
            length *= 2;
        }
        if (best == 0 || length < best) {
            best = int(length);
        }
    }
    return best;
}

// Lengths of the fast transforms behind a chirp-z DFT of a real signal of length n.
int ChirpLengthForward(int n) { return (n % 2 == 0) ? FastLength(n - 1) : FastLength(n + n / 2); }

// exp(i * pi * j^2 / n), with j^2 reduced modulo 2n in integers so that the angle stays exact for
// every j below n.
Complex Chirp(std::int64_t j, int n)
{
    const std::int64_t period = 2 * std::int64_t(n);
    const std::int64_t r = (j * j) % period;
    const double angle = kPi * double(r) / double(n);
    return Complex(float(std::cos(angle)), float(std::sin(angle)));
}

// Bluestein's chirp-z evaluation of a DFT of length n:
//   out[k] = sum over j < inputCount of in[j] * exp(-2*pi*i*j*k/n), for k < outputCount.
// With j*k = (j^2 + k^2 - (k-j)^2) / 2 the sum becomes a convolution with the chirp
// w[m] = exp(i*pi*m^2/n), evaluated by fast transforms of a length M >= inputCount + outputCount - 1.
class CChirpZ
{
public:
    CChirpZ(int n, int inputCount, int outputCount) : m_inputCount(inputCount), m_outputCount(outputCount)
    {
        // At least 2: the library has no plan for a transform of one value.
        m_length = FastLength(std::max(2, inputCount + outputCount - 1));
        const int chirpCount = std::max(inputCount, outputCount);
        m_chirp.resize(chirpCount);
        for (int j = 0; j < chirpCount; ++j) {
            m_chirp[j] = Chirp(j, n);
        }

        // The kernel wraps around: w[m] for m = 0 .. outputCount-1 at the start, w[-m] = w[m] for
        // m = 1 .. inputCount-1 at the end. Scaling by 1/M here saves a pass over every result.
        std::vector<Complex> kernel(m_length, Complex(0.0f, 0.0f));
        for (int m = 0; m < outputCount; ++m) {
            kernel[m] = m_chirp[m];
        }
        for (int m = 1; m < inputCount; ++m) {
            kernel[m_length - m] = m_chirp[m];
        }
        m_kernel.resize(m_length);
        m_fft.fwd(m_kernel.data(), kernel.data(), m_length);
        const float scale = 1.0f / float(m_length);
        for (Complex& value : m_kernel) {
            value *= scale;
        }
        m_a.resize(m_length);
        m_b.resize(m_length);
    }

    void Transform(const Complex* in, Complex* out)
    {
        for (int j = 0; j < m_inputCount; ++j) {
            m_a[j] = in[j] * std::conj(m_chirp[j]);
        }
        std::fill(m_a.begin() + m_inputCount, m_a.end(), Complex(0.0f, 0.0f));
        m_fft.fwd(m_b.data(), m_a.data(), m_length);
        // The inverse transform of the product, as the conjugate of a forward transform of its
        // conjugate: one set of tables serves both directions.
        for (int j = 0; j < m_length; ++j) {
            m_b[j] = std::conj(m_b[j] * m_kernel[j]);
        }
        m_fft.fwd(m_a.data(), m_b.data(), m_length);
        for (int k = 0; k < m_outputCount; ++k) {
            out[k] = std::conj(m_chirp[k] * m_a[k]);
        }
    }

private:
    int m_inputCount;
    int m_outputCount;
    int m_length = 0;
    std::vector<Complex> m_chirp;
    std::vector<Complex> m_kernel;
    std::vector<Complex> m_a;
    std::vector<Complex> m_b;
    Fft m_fft;
};

}  // namespace

struct CRealFourierTransform::Impl
{
    int n = 0;
    Method method = Method::MixedRadix;
    Fft fft;

    // Chirp-z state, built on first use: the forward transform (of length n for odd n, of the
    // n/2 packed sample pairs for even n), the full-length complex transform behind the inverse,
    // and the twiddles that unpack the even case.
    std::unique_ptr<CChirpZ> forwardChirp;
    std::unique_ptr<CChirpZ> inverseChirp;
    std::vector<Complex> unpackTwiddles;
    std::vector<Complex> work1;
    std::vector<Complex> work2;

    void ForwardChirpZ(const float* signal, Complex* bins);
    void InversePairChirpZ(const Complex* bins1, const Complex* bins2, float* signal1, float* signal2);
};

void CRealFourierTransform::Impl::ForwardChirpZ(const float* signal, Complex* bins)
{
    if (n % 2 != 0) {
        if (!forwardChirp) {
            forwardChirp = std::make_unique<CChirpZ>(n, n, n / 2 + 1);
        }
        work1.resize(n);
        for (int j = 0; j < n; ++j) {
            work1[j] = Complex(signal[j], 0.0f);
        }
        forwardChirp->Transform(work1.data(), bins);
        return;
    }

    // Even n: the samples as n/2 complex values x[2j] + i x[2j+1], one complex DFT of half the
    // length, then the two interleaved real spectra taken apart again.
    const int half = n / 2;
    if (!forwardChirp) {
        forwardChirp = std::make_unique<CChirpZ>(half, half, half);
        unpackTwiddles.resize(half + 1);
        for (int k = 0; k <= half; ++k) {
            const double angle = -2.0 * kPi * double(k) / double(n);
            unpackTwiddles[k] = Complex(float(std::cos(angle)), float(std::sin(angle)));
        }
    }
    work1.resize(half);
    work2.resize(half);
    for (int j = 0; j < half; ++j) {
        work1[j] = Complex(signal[2 * j], signal[2 * j + 1]);
    }
    forwardChirp->Transform(work1.data(), work2.data());
    for (int k = 0; k <= half; ++k) {
        const Complex zk = work2[k % half];
        const Complex zmk = std::conj(work2[(half - k) % half]);
        const Complex even = 0.5f * (zk + zmk);
        const Complex odd = Complex(0.0f, -0.5f) * (zk - zmk);
        bins[k] = even + unpackTwiddles[k] * odd;
    }
}

void CRealFourierTransform::Impl::InversePairChirpZ(const Complex* bins1, const Complex* bins2, float* signal1,
                                                    float* signal2)
{
    // Both Hermitian spectra at once: v = Y1 + i Y2 has the inverse y1 + i y2, because y1 and y2
    // are real. The inverse comes from the forward transform: idft(v) = conj(dft(conj(v))) / n.
    if (!inverseChirp) {
        inverseChirp = std::make_unique<CChirpZ>(n, n, n);
    }
    work1.resize(n);
    work2.resize(n);
    const auto bin = [](const Complex* bins, int k) { return bins ? bins[k] : Complex(0.0f, 0.0f); };
    const auto put = [this](int k, Complex y1, Complex y2) {
        const Complex v = y1 + Complex(0.0f, 1.0f) * y2;
        work1[k] = std::conj(v);
    };
    put(0, Complex(bin(bins1, 0).real(), 0.0f), Complex(bin(bins2, 0).real(), 0.0f));
    for (int k = 1; 2 * k < n; ++k) {
        const Complex y1 = bin(bins1, k);
        const Complex y2 = bin(bins2, k);
        put(k, y1, y2);
        put(n - k, std::conj(y1), std::conj(y2));
    }
    if (n % 2 == 0) {
        put(n / 2, Complex(bin(bins1, n / 2).real(), 0.0f), Complex(bin(bins2, n / 2).real(), 0.0f));
    }
    inverseChirp->Transform(work1.data(), work2.data());
    const float scale = 1.0f / float(n);
    for (int j = 0; j < n; ++j) {
        const Complex z = std::conj(work2[j]) * scale;
        if (signal1) {
            signal1[j] = z.real();
        }
        if (signal2) {
            signal2[j] = z.imag();
        }
    }
}

CRealFourierTransform::CRealFourierTransform(int length, Method method) : m_impl(std::make_unique<Impl>())
{
    if (length < 1) {
        throw std::invalid_argument("Transform length must be at least 1");
    }
    m_impl->n = length;
    m_impl->method = (method == Method::Automatic) ? PreferredMethod(length) : method;
    if (length < 2) {
        m_impl->method = Method::MixedRadix;
    }
    m_impl->fft.SetFlag(Fft::HalfSpectrum);
}

CRealFourierTransform::~CRealFourierTransform() = default;
CRealFourierTransform::CRealFourierTransform(CRealFourierTransform&&) noexcept = default;
CRealFourierTransform& CRealFourierTransform::operator=(CRealFourierTransform&&) noexcept = default;

int CRealFourierTransform::Length() const { return m_impl->n; }

int CRealFourierTransform::BinCount() const { return m_impl->n / 2 + 1; }

CRealFourierTransform::Method CRealFourierTransform::UsedMethod() const { return m_impl->method; }

void CRealFourierTransform::Forward(const float* signal, std::complex<float>* bins)
{
    if (m_impl->n == 1) {
        bins[0] = Complex(signal[0], 0.0f);
    } else if (m_impl->method == Method::ChirpZ) {
        m_impl->ForwardChirpZ(signal, bins);
    } else {
        m_impl->fft.fwd(bins, signal, m_impl->n);
    }
}

void CRealFourierTransform::Inverse(const std::complex<float>* bins, float* signal)
{
    if (m_impl->n == 1) {
        signal[0] = bins[0].real();
    } else if (m_impl->method == Method::ChirpZ) {
        m_impl->InversePairChirpZ(bins, nullptr, signal, nullptr);
    } else {
        m_impl->fft.inv(signal, bins, m_impl->n);
    }
}

void CRealFourierTransform::InversePair(const std::complex<float>* bins1, const std::complex<float>* bins2,
                                        float* signal1, float* signal2)
{
    if (m_impl->method == Method::ChirpZ && m_impl->n > 1) {
        m_impl->InversePairChirpZ(bins1, bins2, signal1, signal2);
    } else {
        Inverse(bins1, signal1);
        Inverse(bins2, signal2);
    }
}

CRealFourierTransform::Method CRealFourierTransform::PreferredMethod(int length)
{
    if (length < 4) {
        return Method::MixedRadix;
    }
    // The library transforms lengths divisible by 4 as half as many complex values.
    const int complexLength = (length % 4 == 0) ? length / 2 : length;
    const double mixedRadix = MixedRadixCost(complexLength) + 2.0 * length;
    const int chirpLength = ChirpLengthForward(length);
    const double chirpZ = 2.0 * MixedRadixCost(chirpLength) + 8.0 * chirpLength;
    return (chirpZ < mixedRadix) ? Method::ChirpZ : Method::MixedRadix;
}

}  // namespace Numeric
