// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/limits/FrequencyRange.h"

// Stores the values of one frequency band and announces each change. Every setter stores first and
// emits afterwards, so a slot that reads the band back sees the new value. Writing the value
// already held emits nothing.
FrequencyRange::FrequencyRange(QObject* parent) : QObject(parent) {}

FrequencyRange::~FrequencyRange() = default;

void FrequencyRange::SetUpperFrequencyLimitValue(double value)
{
    if (value == m_UpperFrequencyLimitValue) {
        return;
    }
    m_UpperFrequencyLimitValue = value;
    emit UpperFrequencyLimitValueChanged(m_UpperFrequencyLimitValue);
}

void FrequencyRange::SetUpperFrequencyLimitUnit(CUnits::UnitType unit)
{
    if (unit == m_UpperFrequencyLimitUnit) {
        return;
    }
    m_UpperFrequencyLimitUnit = unit;
    emit UpperFrequencyLimitUnitChanged(m_UpperFrequencyLimitUnit);
}

void FrequencyRange::SetExposureLimitValue(double value)
{
    // NaN equals nothing, not even itself, so writing it passes this check and emits each time.
    if (value == m_ExposureLimitValue) {
        return;
    }
    m_ExposureLimitValue = value;
    emit ExposureLimitValueChanged(m_ExposureLimitValue);
}

void FrequencyRange::SetExposureLimitUnit(CUnits::UnitType unit)
{
    if (unit == m_ExposureLimitUnit) {
        return;
    }
    m_ExposureLimitUnit = unit;
    emit ExposureLimitUnitChanged(m_ExposureLimitUnit);
}
