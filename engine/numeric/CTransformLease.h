// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/numeric/CRealFourierTransform.h"

namespace Numeric {

/// A transform of one length, lent from a small cache of the calling thread for the lifetime of
/// the lease and given back when it ends.
///
/// The pages call the routines for every shown block, nearly always with the same block size;
/// building the tables of a length anew each time (twiddles, chirp, the chirp's spectrum) costs
/// as much as the transforms themselves. The cache is per thread, so the routines stay reentrant,
/// and it holds only a few lengths, the least recently used going first. While lent, a transform
/// is out of the cache: two leases never share one.
class CTransformLease
{
public:
    explicit CTransformLease(int length);
    ~CTransformLease();
    CTransformLease(const CTransformLease&) = delete;
    CTransformLease& operator=(const CTransformLease&) = delete;

    CRealFourierTransform& operator*() { return m_transform; }
    CRealFourierTransform* operator->() { return &m_transform; }

    /// Empties the calling thread's cache (for measurements of the first call at a new length).
    static void ClearCache();

    /// Number of lengths a thread keeps.
    static constexpr int kCachedLengths = 3;

private:
    CRealFourierTransform m_transform;
};

}  // namespace Numeric
