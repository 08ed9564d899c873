// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/core/CUnits.h"

/// One band of an exposure-limits file: from the previous band's upper frequency (0 for the
/// first) up to `UpperFrequencyLimitValue`, the field may reach `ExposureLimitValue`.
///
/// `ExposureLimitValue` is shown in the page's display unit once the limits are converted;
/// `ExposureLimitUnit` stays the unit of the file. The value as read is kept apart
/// (`GetFileExposureLimitValue`) and every conversion starts from it, so converting again
/// never multiplies a factor onto an already converted value.
class FrequencyRange : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(double           UpperFrequencyLimitValue READ GetUpperFrequencyLimitValue WRITE SetUpperFrequencyLimitValue NOTIFY UpperFrequencyLimitValueChanged)
    Q_PROPERTY(CUnits::UnitType UpperFrequencyLimitUnit  READ GetUpperFrequencyLimitUnit  WRITE SetUpperFrequencyLimitUnit  NOTIFY UpperFrequencyLimitUnitChanged)
    Q_PROPERTY(double           ExposureLimitValue       READ GetExposureLimitValue       WRITE SetExposureLimitValue       NOTIFY ExposureLimitValueChanged)
    Q_PROPERTY(CUnits::UnitType ExposureLimitUnit        READ GetExposureLimitUnit        WRITE SetExposureLimitUnit        NOTIFY ExposureLimitUnitChanged)
    // clang-format on

public:
    explicit FrequencyRange(QObject* parent = nullptr);
    ~FrequencyRange() override;

    double GetUpperFrequencyLimitValue() const { return m_UpperFrequencyLimitValue; }  ///< in UpperFrequencyLimitUnit
    CUnits::UnitType GetUpperFrequencyLimitUnit() const { return m_UpperFrequencyLimitUnit; }
    double GetExposureLimitValue() const { return m_ExposureLimitValue; }
    CUnits::UnitType GetExposureLimitUnit() const { return m_ExposureLimitUnit; }
    /// The limit as the file states it, in `ExposureLimitUnit`.
    double GetFileExposureLimitValue() const { return m_FileExposureLimitValue; }

    void SetUpperFrequencyLimitValue(double value);
    void SetUpperFrequencyLimitUnit(CUnits::UnitType unit);
    void SetExposureLimitValue(double value);
    void SetExposureLimitUnit(CUnits::UnitType unit);
    void SetFileExposureLimitValue(double value) { m_FileExposureLimitValue = value; }

signals:
    void UpperFrequencyLimitValueChanged(double value);
    void UpperFrequencyLimitUnitChanged(CUnits::UnitType unit);
    void ExposureLimitValueChanged(double value);
    void ExposureLimitUnitChanged(CUnits::UnitType unit);

private:
    double m_UpperFrequencyLimitValue = 0.0;
    CUnits::UnitType m_UpperFrequencyLimitUnit = CUnits::UNKNOWN;
    double m_ExposureLimitValue = 0.0;
    CUnits::UnitType m_ExposureLimitUnit = CUnits::UNKNOWN;
    double m_FileExposureLimitValue = 0.0;
};
