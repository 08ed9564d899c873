// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/parameters/CAlarmParametersRangeViewModel.h"

#include "engine/numeric/UnitConversion.h"

namespace {

const QList<CAxis::AxisType> kAllAxes{CAxis::B, CAxis::BBprime, CAxis::Bx, CAxis::By, CAxis::Bz, CAxis::dB};

// Units a field value can be converted between (ADC counts have no fixed relation to them).
bool IsFieldUnit(CUnits::UnitType unit) { return unit >= CUnits::TESLA && unit <= CUnits::MILLI_AMPERE_PER_METER; }

double Converted(double value, CUnits::UnitType from, CUnits::UnitType to)
{
    float result = static_cast<float>(value);
    Numeric::ConvertUnitValue(from, to, &result, static_cast<float>(value));
    return static_cast<double>(result);
}

}  // namespace

CAlarmParametersRangeViewModel::CAlarmParametersRangeViewModel(COperation* operation, CAlarmParametersRange* stored,
                                                               QObject* parent)
    : CAlarmParametersAxisViewModel(operation, stored, kAllAxes, parent), m_Stored(stored)
{
    if (m_Stored) {
        setMinimum(m_Stored->GetMinimum());
        setMaximum(m_Stored->GetMaximum());
        setDisplayAlarmUnits(m_Stored->GetDisplayAlarmUnits());
    }
    KeepConnection(connect(this, &CAlarmParametersRangeViewModel::MinimumChanged, this,
                           &CAlarmParametersRangeViewModel::OnMinimumChanged));
    KeepConnection(connect(this, &CAlarmParametersRangeViewModel::MaximumChanged, this,
                           &CAlarmParametersRangeViewModel::OnMaximumChanged));
    KeepConnection(connect(this, &CAlarmParametersRangeViewModel::DisplayAlarmUnitsChanged, this,
                           &CAlarmParametersRangeViewModel::OnDisplayAlarmUnitsChanged));
}

CAlarmParametersRangeViewModel::~CAlarmParametersRangeViewModel() = default;

void CAlarmParametersRangeViewModel::setDisplayAlarmUnits(CUnits::UnitType value)
{
    const CUnits::UnitType previous = m_DisplayAlarmUnits;
    m_DisplayAlarmUnits = value;
    if (previous != value && IsFieldUnit(previous) && IsFieldUnit(value)) {
        setMinimum(Converted(m_Minimum, previous, value));
        setMaximum(Converted(m_Maximum, previous, value));
    }
    emit DisplayAlarmUnitsChanged(m_DisplayAlarmUnits);
}

void CAlarmParametersRangeViewModel::setMinimum(double value)
{
    if (m_Minimum == value) {
        return;
    }
    m_Minimum = value;
    emit MinimumChanged(m_Minimum);
}

void CAlarmParametersRangeViewModel::setMaximum(double value)
{
    if (m_Maximum == value) {
        return;
    }
    m_Maximum = value;
    emit MaximumChanged(m_Maximum);
}

void CAlarmParametersRangeViewModel::OnMinimumChanged(double value)
{
    if (m_Stored) {
        m_Stored->SetMinimum(value);
    }
}

void CAlarmParametersRangeViewModel::OnMaximumChanged(double value)
{
    if (m_Stored) {
        m_Stored->SetMaximum(value);
    }
}

void CAlarmParametersRangeViewModel::OnDisplayAlarmUnitsChanged(CUnits::UnitType value)
{
    if (m_Stored) {
        m_Stored->SetDisplayAlarmUnits(value);
    }
}
