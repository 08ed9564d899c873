// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/AlarmAxisValue.h"

#include <limits>

#include "engine/numeric/Numeric.h"
#include "engine/numeric/UnitConversion.h"
#include "types/core/CFieldIntensityResult.h"

namespace AlarmAxisValue {
namespace {
constexpr double kPercentFieldFloor = 0.0001;  ///< |B| at or below this gives no percent uncertainty
}

double Of(const CFieldIntensityResult& sample, CAxis::AxisType axis, CUnits::UnitType displayUnits,
          CUnits::UnitType uncertaintyUnits, double unconvertible)
{
    // The five field axes return the sample's own value without any unit conversion. Every other
    // axis value leaves the switch and is handled as dB below.
    switch (axis) {
        case CAxis::B:
            return sample.GetB();
        case CAxis::BBprime:
            return sample.GetBBprime();
        case CAxis::Bx:
            return sample.GetBx();
        case CAxis::By:
            return sample.GetBy();
        case CAxis::Bz:
            return sample.GetBz();
        default:
            break;
    }
    // A percentage is a ratio, so displayUnits plays no part here: a dB of 0.02 with a B of 0.5
    // gives 0.02 * 100 / 0.5 = 4. The floor test comes first because a B near zero would blow the
    // quotient up; the NaN returned instead makes every < or > comparison with a limit false.
    if (uncertaintyUnits == CUnits::PERCENT) {
        const double b = sample.GetB();
        return Numeric::IsAlmostEqual(b, 0.0, kPercentFieldFloor) ? std::numeric_limits<double>::quiet_NaN()
                                                                  : static_cast<double>(sample.GetdB()) * 100.0 / b;
    }
    float converted = 0.0F;
    if (!Numeric::ConvertUnitValue(displayUnits, uncertaintyUnits, &converted, sample.GetdB())) {
        return unconvertible;
    }
    return converted;
}

}  // namespace AlarmAxisValue
