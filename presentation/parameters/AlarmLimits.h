// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/core/CUnits.h"

class CAlarmParametersRange;

namespace AlarmLimits {

struct Range
{
    double minimum = 0.0;
    double maximum = 0.0;
};

/// `value` meant in `from`, expressed in `to`. Between two field units it is converted (a 1 mT
/// limit is 1000 µT); any other pair (percent, ADC counts, an unknown unit) has no fixed
/// relation, and the number is kept as it is.
double Converted(double value, CUnits::UnitType from, CUnits::UnitType to);

/// The limits in force of a Meter or Mapping alarm, expressed in `unit`: the stored limits are
/// meant in the stored `DisplayAlarmUnits` and keep that meaning whatever unit a page shows.
Range In(const CAlarmParametersRange& alarm, CUnits::UnitType unit);

}  // namespace AlarmLimits
