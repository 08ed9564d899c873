// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CMeasureBlock;
class CMeasurementParameters;

namespace BlockSampleRate {

/// The rate, in samples per second, the samples of `block` were taken at: what the instrument
/// says it applied to the block, or, for a block that does not say (a loaded record), the
/// acquisition rate of `parameters` (0 without parameters). The frequencies a page computes
/// from a block come from here, never from a rate the instrument may have refused.
double Of(const CMeasureBlock& block, const CMeasurementParameters* parameters);

/// The width in Hz of one bin of the spectrum of `block`: its rate over its sample count when
/// the instrument says the rate; otherwise the block rate of `parameters` (0 without them).
double BinWidth(const CMeasureBlock& block, const CMeasurementParameters* parameters);

}  // namespace BlockSampleRate
