// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <complex>
#include <memory>

namespace Numeric {

/// Discrete Fourier transform of a real signal of any length N >= 1, in single precision:
///   X[k] = sum over n of x[n] * exp(-2*pi*i*k*n/N),
/// computed by FFTW, which handles every length (primes included) in O(N log N).
///
/// The object owns FFTW plans for its length and the aligned work buffers they run on; each plan
/// is made on first use, with FFTW_ESTIMATE so that the first block at a new size costs
/// milliseconds rather than the seconds a measured plan takes. Reuse one object for the
/// transforms of one length (CTransformLease keeps a few). Making and destroying plans is
/// serialised across threads, as FFTW's planner is not reentrant, so objects used on different
/// threads stay safe; one object is not for two threads at once.
class CRealFourierTransform
{
public:
    explicit CRealFourierTransform(int length);
    ~CRealFourierTransform();
    CRealFourierTransform(CRealFourierTransform&&) noexcept;
    CRealFourierTransform& operator=(CRealFourierTransform&&) noexcept;

    int Length() const;
    /// Number of bins of the half spectrum: N / 2 + 1 (integer division).
    int BinCount() const;

    /// Whether Forward() runs a complex transform with a zero imaginary part: at lengths with a
    /// large prime factor, where FFTW's real transforms are the slower ones.
    bool ForwardIsComplex() const;

    /// Whether ForwardPair() beats two calls of Forward(): where FFTW's real transform of the
    /// length is no quicker than its complex one, that is at odd lengths (an even length halves
    /// into a complex transform of N / 2) and where Forward() runs a complex transform anyway.
    bool ForwardPairPays() const;

    /// The N samples Forward() reads and Inverse() writes.
    float* Signal();
    /// The BinCount() bins Forward() writes and Inverse() reads.
    std::complex<float>* Bins();

    /// Bins 0 .. N/2 of the DFT of Signal() into Bins(). Signal() is kept.
    void Forward();
    /// The N real samples whose spectrum is the Hermitian extension of Bins(), scaled by 1/N (the
    /// inverse of Forward), into Signal(). Only the real parts of bin 0 and, for even N, of bin
    /// N/2 are used, as a real signal has no other. Bins() is overwritten.
    void Inverse();

    /// The same through the caller's arrays (copied in and out of the work buffers).
    void Forward(const float* signal, std::complex<float>* bins);
    void Inverse(const std::complex<float>* bins, float* signal);

    /// Bins 0 .. N/2 of the DFTs of two real signals of N samples through one complex transform of
    /// length N (the signals as its real and imaginary parts), into `bins1` and `bins2` (BinCount()
    /// bins each). Each signal is first scaled by a power of two to about the same size as the
    /// other (undone in its bins), so that neither loses precision to a much larger partner. Not finite samples in one
    /// signal spoil the bins of both.
    void ForwardPair(const float* signal1, const float* signal2, std::complex<float>* bins1,
                     std::complex<float>* bins2);

    /// Two inverse transforms as one complex transform of length N (the two real results are its
    /// real and imaginary parts); a null bins pointer stands for an all-zero spectrum, a null
    /// signal pointer for a result not wanted.
    void InversePair(const std::complex<float>* bins1, const std::complex<float>* bins2, float* signal1,
                     float* signal2);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Numeric
