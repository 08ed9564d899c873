// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/CTransformLease.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Numeric {

// What is made for one length travels as a unit. The transform exists from the start, while the
// other three stay null until their accessor is first called, then stay with the entry through
// later leases.
struct CTransformLease::Entry
{
    explicit Entry(int length) : transform(length) {}

    CRealFourierTransform transform;
    std::unique_ptr<CHannWindow> window;
    std::unique_ptr<CBandPeakToPeak> bandPeakToPeak;
    std::unique_ptr<CLowBinsTransform> lowBins;
};

namespace {

using Entries = std::vector<std::unique_ptr<CTransformLease::Entry>>;

// Most recently used last.
Entries& Cache()
{
    thread_local Entries cache;
    return cache;
}

// Moves the entry out and erases its emptied slot, so a later search never dereferences a null
// pointer.
std::unique_ptr<CTransformLease::Entry> Take(int length)
{
    Entries& cache = Cache();
    const auto found = std::find_if(cache.begin(), cache.end(),
                                    [length](const auto& entry) { return entry->transform.Length() == length; });
    if (found == cache.end()) {
        return std::make_unique<CTransformLease::Entry>(length);
    }
    std::unique_ptr<CTransformLease::Entry> entry = std::move(*found);
    cache.erase(found);
    return entry;
}

}  // namespace

CTransformLease::CTransformLease(int length) : m_entry(Take(length)) {}

CTransformLease::~CTransformLease()
{
    try {
        Entries& cache = Cache();
        // With lengths 256, 512 and 1024 returned in that order, giving back 2048 drops 256. Two
        // leases of one length held together return two entries, which take two slots.
        if (int(cache.size()) >= kCachedLengths) {
            cache.erase(cache.begin());
        }
        // If push_back throws, m_entry still owns the entry and frees it with the lease.
        cache.push_back(std::move(m_entry));
    } catch (...) {
        // Out of memory while keeping it: the entry is simply not kept.
    }
}

CRealFourierTransform& CTransformLease::operator*() { return m_entry->transform; }

CRealFourierTransform* CTransformLease::operator->() { return &m_entry->transform; }

const CHannWindow& CTransformLease::Window()
{
    if (!m_entry->window) {
        m_entry->window = std::make_unique<CHannWindow>(m_entry->transform.Length());
    }
    return *m_entry->window;
}

CBandPeakToPeak& CTransformLease::BandPeakToPeak()
{
    if (!m_entry->bandPeakToPeak) {
        m_entry->bandPeakToPeak = std::make_unique<CBandPeakToPeak>(m_entry->transform.Length());
    }
    return *m_entry->bandPeakToPeak;
}

CLowBinsTransform& CTransformLease::LowBins(int bins)
{
    if (!m_entry->lowBins || m_entry->lowBins->BinCount() != bins) {
        // References from an earlier call dangle from here on. If construction then throws, the
        // pointer stays null and the next call builds again.
        m_entry->lowBins.reset();
        m_entry->lowBins = std::make_unique<CLowBinsTransform>(m_entry->transform.Length(), bins);
    }
    return *m_entry->lowBins;
}

// Entries still lent are untouched and enter the cache when their leases end.
void CTransformLease::ClearCache() { Cache().clear(); }

}  // namespace Numeric
