// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <complex>
#include <memory>

namespace Numeric {

/// Discrete Fourier transform of a real signal of any length N >= 1, in single precision:
///   X[k] = sum over n of x[n] * exp(-2*pi*i*k*n/N).
///
/// Block sizes are whatever the acquisition rate divided by the display rate happens to be, so N
/// is often a prime or holds a large prime factor. A mixed-radix transform is quadratic in such a
/// factor (a prime near 65521 would take tens of seconds on the GUI thread), so those lengths are
/// computed as the same DFT through Bluestein's chirp-z method, a convolution evaluated with fast
/// transforms whose lengths have only the factors 2, 3 and 5. Either way the result is the DFT of
/// length N; only the cost differs. The object keeps its tables and work buffers, so reuse one
/// for several transforms of the same length. Not thread-safe; cheap to move.
class CRealFourierTransform
{
public:
    enum class Method
    {
        Automatic,   ///< the cheaper of the two for this length
        MixedRadix,  ///< the library's mixed-radix transform of length N
        ChirpZ       ///< Bluestein's chirp-z method
    };

    explicit CRealFourierTransform(int length, Method method = Method::Automatic);
    ~CRealFourierTransform();
    CRealFourierTransform(CRealFourierTransform&&) noexcept;
    CRealFourierTransform& operator=(CRealFourierTransform&&) noexcept;

    int Length() const;
    /// Number of bins of the half spectrum: N / 2 + 1 (integer division).
    int BinCount() const;
    /// The method chosen at construction (never Automatic).
    Method UsedMethod() const;

    /// Bins 0 .. N/2 of the DFT of the N samples at `signal` into `bins` (BinCount() values).
    void Forward(const float* signal, std::complex<float>* bins);

    /// The N real samples whose spectrum is the Hermitian extension of the BinCount() bins at
    /// `bins`, scaled by 1/N (the inverse of Forward). Only the real parts of bin 0 and, for even
    /// N, of bin N/2 are used, as a real signal has no other.
    void Inverse(const std::complex<float>* bins, float* signal);

    /// Two inverse transforms at once; with the chirp-z method this costs about as much as one.
    void InversePair(const std::complex<float>* bins1, const std::complex<float>* bins2, float* signal1,
                     float* signal2);

    /// The method Automatic picks for a length.
    static Method PreferredMethod(int length);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Numeric
