// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <complex>
#include <memory>
#include <vector>

namespace Numeric {

/// The first K bins of the DFT of real signals of length N, when K is small beside N: a table of
/// exposure bands up to a few hundred hertz over a block sampled at hundreds of kilohertz needs a
/// few dozen of its tens of thousands of bins.
///
/// With N = P * Q, the signal splits into Q interleaved parts of P samples (part q holds samples
/// q, q + Q, q + 2Q, ...); bin k is the sum over the parts of the bin k mod P of the part's own
/// DFT turned by exp(-2 pi i k q / N). Two signals share the short transforms of all parts at
/// once (CInterleavedPartsTransform, each signal scaled by a power of two first, so the smaller
/// keeps its precision), the sums run in double precision, so the bins are as exact as a full
/// transform's. P is a divisor of N whose prime factors are small, chosen to make the whole as
/// cheap as can be; Pays() tells whether that beats one full transform.
class CLowBinsTransform
{
public:
    /// Signals of `length` (>= 1) samples, bins 0 .. `bins` - 1 (1 <= bins <= length / 2 + 1).
    CLowBinsTransform(int length, int bins);
    ~CLowBinsTransform();
    CLowBinsTransform(const CLowBinsTransform&) = delete;
    CLowBinsTransform& operator=(const CLowBinsTransform&) = delete;

    /// Whether a length and a bin count are worth doing this way rather than by a full transform.
    static bool Pays(int length, int bins);

    int Length() const;
    int BinCount() const;

    /// The bins of each of the signals (none null, Length() samples each) into the matching
    /// `bins` (BinCount() values each, none null), two signals at a time.
    void Forward(const std::vector<const float*>& inputs, const std::vector<std::complex<float>*>& bins);

private:
    /// The bins of `x` and of `y` (null: `x` alone, `binsY` unused).
    void ForwardPair(const float* x, const float* y, std::complex<float>* binsX, std::complex<float>* binsY);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Numeric
