// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/COperationViewModel.h"

#include <limits>

#include "app/shell/utils/PropertySetters.h"
#include "engine/numeric/Numeric.h"
#include "engine/numeric/UnitConversion.h"
#include "types/core/CMeasureBlock.h"

namespace {

// Uncertainties of at most this many percent are shown; larger ones say nothing useful.
constexpr double kPercentShownUpTo = 10.0;
constexpr double kPercentMargin = 1.0;
// A field this close to zero has no meaningful relative uncertainty.
constexpr double kZeroFieldTolerance = 0.0001;

}  // namespace

COperationViewModel::COperationViewModel(QQmlContext* context, QObject* parent)
    : CPageViewModel(parent), m_Context(context)
{
}

COperationViewModel::~COperationViewModel() = default;

void COperationViewModel::setDisplayUnits(CUnits::UnitType value)
{
    AssignOnChange(this, m_DisplayUnits, value, &COperationViewModel::DisplayUnitsChanged);
}

void COperationViewModel::setDisplayUncertaintyUnits(CUnits::UnitType value)
{
    AssignOnChange(this, m_DisplayUncertaintyUnits, value, &COperationViewModel::DisplayUncertaintyUnitsChanged);
}

void COperationViewModel::setSectionIndex(int value)
{
    AssignOnChange(this, m_SectionIndex, value, &COperationViewModel::SectionIndexChanged);
}

void COperationViewModel::SetDisplayUnitsFromMeasurement(CUnits::UnitType units)
{
    // The display unit must be set first, since the rule reads it. In the other order the
    // uncertainty would follow the previous unit.
    setDisplayUnits(units);
    ApplyUncertaintyUnitRule();
}

void COperationViewModel::ApplyUncertaintyUnitRule()
{
    // Percent is relative and fits every display unit, so it is kept when the unit changes.
    if (m_DisplayUncertaintyUnits != CUnits::PERCENT) {
        setDisplayUncertaintyUnits(CUnits::GetUncertaintyUnit(m_DisplayUnits));
    }
}

void COperationViewModel::ComputeDbDisplayValues(CMeasureBlock* block) const
{
    if (block == nullptr) {
        return;
    }
    // Null samples are skipped; the others are changed in place, so everyone who shares the block
    // sees the new values.
    for (const QSharedPointer<CFieldIntensityResult>& sample : block->GetResults()) {
        if (sample) {
            sample->SetdBConverted(DbDisplayValue(*sample));
        }
    }
}

float COperationViewModel::DbDisplayValue(const CFieldIntensityResult& sample) const
{
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    if (m_DisplayUncertaintyUnits != CUnits::PERCENT) {
        // Starts as not a number, so a conversion that writes no result is not mistaken for a real
        // uncertainty of zero.
        float converted = notANumber;
        Numeric::ConvertUnitValue(m_DisplayUnits, m_DisplayUncertaintyUnits, &converted, sample.GetdB());
        return converted;
    }
    const double b = sample.GetB();
    // Must come before the division below, which would give an infinite or meaningless percentage
    // for a field near zero.
    if (Numeric::IsAlmostEqual(b, 0.0, kZeroFieldTolerance)) {
        return notANumber;
    }
    // Computed in double and narrowed at the end: an uncertainty of 0.05 on a field of 2 gives
    // 0.05 * 100 / 2 = 2.5 percent. The range test then decides whether it is shown.
    const auto percent = static_cast<float>(static_cast<double>(sample.GetdB()) * 100.0 / b);
    return Numeric::IsWithinMargin(percent, kPercentShownUpTo, kPercentMargin) ? percent : notANumber;
}
