// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/BlockSamples.h"

namespace BlockSamples {

// Walks the block from its newest end and returns a plain pointer to the first non-null sample;
// First walks from the other end. The block keeps ownership, so the pointer must not outlive it.
const CFieldIntensityResult* Last(const CMeasureBlock& block)
{
    const CMeasureBlock::Results& samples = block.GetResults();
    for (auto it = samples.crbegin(); it != samples.crend(); ++it) {
        if (*it) {
            return it->data();
        }
    }
    return nullptr;
}

const CFieldIntensityResult* First(const CMeasureBlock& block)
{
    for (const QSharedPointer<CFieldIntensityResult>& sample : block.GetResults()) {
        if (sample) {
            return sample.data();
        }
    }
    return nullptr;
}

}  // namespace BlockSamples
