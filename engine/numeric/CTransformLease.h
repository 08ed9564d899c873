// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "engine/numeric/CBandPeakToPeak.h"
#include "engine/numeric/CHannWindow.h"
#include "engine/numeric/CLowBinsTransform.h"
#include "engine/numeric/CRealFourierTransform.h"

namespace Numeric {

/// The transform of one length, and the Hann window of that length, lent from a small cache of
/// the calling thread for the lifetime of the lease and given back when it ends.
///
/// The pages call the routines for every shown block, nearly always with the same block size;
/// making the plans and the window of a length anew each time would cost as much as the
/// transforms themselves. The cache is per thread, so the routines stay reentrant, and it holds
/// only a few lengths, the least recently used going first. While lent, an entry is out of the
/// cache: two leases never share one.
class CTransformLease
{
public:
    explicit CTransformLease(int length);
    ~CTransformLease();
    CTransformLease(const CTransformLease&) = delete;
    CTransformLease& operator=(const CTransformLease&) = delete;

    CRealFourierTransform& operator*();
    CRealFourierTransform* operator->();

    /// The Hann window of the lease's length (N >= 2), made on first use.
    const CHannWindow& Window();

    /// The band peak-to-peak transform of the lease's length, made on first use.
    CBandPeakToPeak& BandPeakToPeak();

    /// The transform of the first `bins` bins at the lease's length, made on first use and again
    /// when the number of bins changes.
    CLowBinsTransform& LowBins(int bins);

    /// Empties the calling thread's cache (for measurements of the first call at a new length).
    static void ClearCache();

    /// Number of lengths a thread keeps.
    static constexpr int kCachedLengths = 3;

    struct Entry;

private:
    std::unique_ptr<Entry> m_entry;
};

}  // namespace Numeric
