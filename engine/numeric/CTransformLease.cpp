// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/CTransformLease.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Numeric {
namespace {

// Most recently used last.
std::vector<CRealFourierTransform>& Cache()
{
    thread_local std::vector<CRealFourierTransform> cache;
    return cache;
}

CRealFourierTransform Take(int length)
{
    std::vector<CRealFourierTransform>& cache = Cache();
    const auto found = std::find_if(cache.begin(), cache.end(), [length](const CRealFourierTransform& transform) {
        return transform.Length() == length;
    });
    if (found == cache.end()) {
        return CRealFourierTransform(length);
    }
    CRealFourierTransform transform = std::move(*found);
    cache.erase(found);
    return transform;
}

}  // namespace

CTransformLease::CTransformLease(int length) : m_transform(Take(length)) {}

CTransformLease::~CTransformLease()
{
    try {
        std::vector<CRealFourierTransform>& cache = Cache();
        if (int(cache.size()) >= kCachedLengths) {
            cache.erase(cache.begin());
        }
        cache.push_back(std::move(m_transform));
    } catch (...) {
        // Out of memory while keeping it: the transform is simply not kept.
    }
}

void CTransformLease::ClearCache() { Cache().clear(); }

}  // namespace Numeric
