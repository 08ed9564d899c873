// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/CExposureLimits.h"

#include <QtGlobal>

#include "engine/limits/LimitsXmlFile.h"
#include "engine/numeric/UnitConversion.h"

// Reads bands from the limits file and converts each limit to the page's unit when asked, keeping
// nothing but the file pointer and that unit. Every lookup goes through Count, which is 0 for a
// null or unconverted file, so the range checks also guard the pointer.
CExposureLimits::CExposureLimits(const LimitsXmlFile* file, CUnits::UnitType pageUnit)
    : m_File(file), m_PageUnit(pageUnit)
{
}

int CExposureLimits::Count() const { return (m_File && m_File->GetConverted()) ? m_File->GetCount() : 0; }

double CExposureLimits::UpperFrequency(int index) const
{
    if (index < 0 || index >= Count()) {
        return 0.0;
    }
    return m_File->GetFrequencyRanges().at(index)->GetUpperFrequencyLimitValue();
}

double CExposureLimits::Limit(int index) const
{
    if (index < 0 || index >= Count()) {
        return 0.0;
    }
    const double value = m_File->GetFrequencyRanges().at(index)->GetExposureLimitValue();
    const CUnits::UnitType fileUnit = m_File->GetAppliedDisplayUnit();
    // A NaN limit passes through as it is, and equal units skip the narrowing to float below.
    if (fileUnit == m_PageUnit || qIsNaN(value)) {
        return value;
    }
    if (!CUnits::IsFieldOrAdcUnit(fileUnit) || !CUnits::IsFieldOrAdcUnit(m_PageUnit)) {
        return qQNaN();
    }
    float converted = 0.0f;
    if (!Numeric::ConvertUnitValue(fileUnit, m_PageUnit, &converted, static_cast<float>(value))) {
        return qQNaN();
    }
    return converted;
}

int CExposureLimits::BandOf(double frequency) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        // With upper frequencies 100 and 400, 100 gives band 0 and 101 gives band 1.
        if (UpperFrequency(i) >= frequency) {
            return i;
        }
    }
    return -1;
}
