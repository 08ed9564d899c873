// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

namespace Numeric {

/// The DFTs of many parts of one short length at once, the parts side by side: sample j of every
/// part in row j (part q at lane q of the row), bin m of every part in row m of the result. Each
/// step of the transform is one short loop over all lanes, which the compiler turns into vector
/// instructions, so a part costs a fraction of a transform of its own. Split into real and
/// imaginary planes, complex values in single precision.
///
/// The length is a product of primes of at most kLargestFactor (or 1), each a step of straight
/// sums that pair bin m with bin p - m: FFTW's general code for such primes (17 and up) runs its
/// parts one by one, without vector instructions, several times slower.
class CInterleavedPartsTransform
{
public:
    static constexpr int kLargestFactor = 17;
    /// Rows hold whole multiples of this many lanes; lanes past the parts hold what they were
    /// given (zero stays zero) and are never mixed with others.
    static constexpr int kLaneGroup = 8;

    /// Parts of `length` (>= 1) samples, `parts` (>= 1) of them.
    CInterleavedPartsTransform(int length, int parts);
    ~CInterleavedPartsTransform();
    CInterleavedPartsTransform(const CInterleavedPartsTransform&) = delete;
    CInterleavedPartsTransform& operator=(const CInterleavedPartsTransform&) = delete;

    /// Whether parts of `length` samples are done here: every prime factor at most kLargestFactor.
    static bool Handles(int length);

    int Length() const;
    /// Floats per row: the parts rounded up to a whole lane group.
    int RowStride() const;

    /// The bins of the parts in (`inRe`, `inIm`) into (`outRe`, `outIm`), Length() rows of
    /// RowStride() floats each; the input is left as it was and must not overlap the output.
    void Forward(const float* inRe, const float* inIm, float* outRe, float* outIm);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Numeric
