// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/parameters/AlarmLimits.h"

#include <cmath>

#include "engine/numeric/UnitConversion.h"
#include "types/parameters/CAlarmParametersRange.h"

namespace AlarmLimits {

double Converted(double value, CUnits::UnitType from, CUnits::UnitType to)
{
    if (from == to || !CUnits::IsPhysicalFieldUnit(from) || !CUnits::IsPhysicalFieldUnit(to)) {
        return value;
    }
    const int fromIndex = CUnits::GetUnitIndex(from);
    const int toIndex = CUnits::GetUnitIndex(to);
    // The table holds single-precision factors: a factor of 1000 is exact, 0.001 is not. Going
    // down by dividing through the exact factor keeps 0.04 mT at 0.00004 T and back again.
    const double factor = Numeric::UnitConversionFactor(fromIndex, toIndex);
    if (std::isfinite(factor) && factor >= 1.0) {
        return value * factor;
    }
    const double reverse = Numeric::UnitConversionFactor(toIndex, fromIndex);
    if (std::isfinite(reverse) && reverse > 0.0) {
        return value / reverse;
    }
    return value;
}

Range In(const CAlarmParametersRange& alarm, CUnits::UnitType unit)
{
    const CUnits::UnitType stored = alarm.GetDisplayAlarmUnits();
    return {Converted(alarm.GetMinimum(), stored, unit), Converted(alarm.GetMaximum(), stored, unit)};
}

}  // namespace AlarmLimits
