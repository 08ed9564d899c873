// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/core/CFieldIntensityResult.h"

/// Asks memory for the object of a sample that a loop over a block will read a few samples later.
/// Each sample is an object of its own, made on the instrument's thread: read one after another
/// without this, nearly every one of them waits for memory.
namespace SamplePrefetch {

/// How many samples ahead to ask: far enough for memory to answer in time.
constexpr int kAhead = 16;

inline void Ahead(const CFieldIntensityResult* sample)
{
#if defined(__GNUC__) || defined(__clang__)
    if (sample) {
        // Two lines cover the object wherever it starts.
        const char* start = reinterpret_cast<const char*>(sample);
        __builtin_prefetch(start);
        __builtin_prefetch(start + sizeof(CFieldIntensityResult) - 1);
    }
#else
    (void)sample;
#endif
}

}  // namespace SamplePrefetch
