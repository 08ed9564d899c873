// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/core/CMeasureBlock.h"

/// The page layer's one rule for a block that holds a null sample (a place the driver left
/// empty): every page, chart and table skips it, as if the block did not hold it. Blocks are
/// shared with the recording and the other pages, so they are never changed here.
namespace BlockSamples {

/// The newest sample the block holds, or null when it holds none.
const CFieldIntensityResult* Last(const CMeasureBlock& block);

/// The oldest sample the block holds, or null when it holds none.
const CFieldIntensityResult* First(const CMeasureBlock& block);

}  // namespace BlockSamples
