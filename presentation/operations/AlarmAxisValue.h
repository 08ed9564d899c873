// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/core/CAxis.h"
#include "types/core/CUnits.h"

class CFieldIntensityResult;

namespace AlarmAxisValue {

/// The value of `axis` in `sample` as the Meter and Mapping alarms compare it with their limits:
/// B, B·B′, Bx, By and Bz as they are; dB in `uncertaintyUnits` converted from `displayUnits`, or,
/// in PERCENT, as a share of B (NaN when |B| is about zero). A dB that cannot be converted gives
/// `unconvertible`, which each page chooses.
double Of(const CFieldIntensityResult& sample, CAxis::AxisType axis, CUnits::UnitType displayUnits,
          CUnits::UnitType uncertaintyUnits, double unconvertible);

}  // namespace AlarmAxisValue
