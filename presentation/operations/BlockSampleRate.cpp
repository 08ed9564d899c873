// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/BlockSampleRate.h"

#include <cmath>

#include "types/core/CMeasureBlock.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

// Zero, negative, infinite and NaN rates all count as unknown, which sends both functions below to
// their fallback on the parameters.
bool IsKnown(double rate) { return std::isfinite(rate) && rate > 0.0; }

}  // namespace

namespace BlockSampleRate {

double Of(const CMeasureBlock& block, const CMeasurementParameters* parameters)
{
    if (IsKnown(block.GetSampleRate())) {
        return block.GetSampleRate();
    }
    return parameters ? parameters->GetAcquisitionRate() : 0.0;
}

double BinWidth(const CMeasureBlock& block, const CMeasurementParameters* parameters)
{
    const int samples = block.GetResults().size();
    // The sample count is checked so that an empty block never divides by zero. For example, 1000
    // samples per second over 200 samples gives bins of 5 Hz.
    if (IsKnown(block.GetSampleRate()) && samples > 0) {
        return block.GetSampleRate() / samples;
    }
    return parameters ? parameters->GetBlockRate() : 0.0;
}

}  // namespace BlockSampleRate
