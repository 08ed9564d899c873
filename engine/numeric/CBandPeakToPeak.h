// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <complex>
#include <memory>

namespace Numeric {

/// Half-open range [begin, end) of half-spectrum bins.
struct BinRange
{
    long begin = 0;
    long end = 0;
    bool IsEmpty() const { return begin >= end; }
};

/// The half-spectrum bins of one band: two ranges, either of which may be empty, that may overlap.
using BandRanges = std::array<BinRange, 2>;

/// The same bins as two ranges that do not overlap (the first one empty only if both are).
BandRanges Disjoint(const BandRanges& ranges);

/// Peak-to-peak values (largest minus smallest sample) of band-limited parts of real signals of
/// one length N, two bands per complex inverse transform of length N.
///
/// A band keeps a few of the N / 2 + 1 bins of a half spectrum and sets the others to zero; its
/// signal is the inverse transform of that. Only the kept bins are written into the transform's
/// input (which is all zero between calls) and the extremes are read straight from its output,
/// so a band costs the transform and one pass over its result. The plan is measured once, when
/// the object is made (about a second at lengths near 65536, once per length in the program's
/// life as FFTW remembers it), because a table of bands runs it many times for every block.
class CBandPeakToPeak
{
public:
    explicit CBandPeakToPeak(int length);
    ~CBandPeakToPeak();
    CBandPeakToPeak(const CBandPeakToPeak&) = delete;
    CBandPeakToPeak& operator=(const CBandPeakToPeak&) = delete;

    /// Bins 0 .. N/2 of the DFT of the N samples of `signal`: the spectrum the bands are cut from,
    /// through the same complex plan (the DFT of a real signal is the conjugate of its inverse
    /// transform before scaling). Faster than FFTW's real transform at lengths with a large prime
    /// factor; a real one is about as fast where FFTW's real transforms are the quick ones.
    void Forward(const float* signal, std::complex<float>* bins);

    /// The peak-to-peak value of the signal of the half spectrum `bins` (N / 2 + 1 bins) kept to
    /// `first`, and unless `second` is null the same for `second` (value2 is then left alone).
    /// The bands need not be disjoint. False, with no value set, when a wanted signal holds a
    /// sample that is not a finite number (a spectrum that overflowed).
    bool Pair(const std::complex<float>* bins, const BandRanges& first, const BandRanges* second, float& value1,
              float& value2);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Numeric
