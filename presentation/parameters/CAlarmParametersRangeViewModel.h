// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

#include "presentation/parameters/CAlarmParametersAxisViewModel.h"
#include "types/core/CUnits.h"
#include "types/parameters/CAlarmParametersRange.h"

/// The alarm view models that compare a component with limits (Meter and Mapping pages): the
/// limits and the unit they are shown and compared in.
///
/// The limits keep their meaning across unit changes: when `DisplayAlarmUnits` moves from one
/// field unit to another (the page shows another unit), `Minimum` and `Maximum` are converted,
/// so a 1 mT maximum becomes 1000 µT and not 1 µT. The unit is written back with the limits,
/// so the stored limits are always meant in the stored unit.
class CAlarmParametersRangeViewModel : public CAlarmParametersAxisViewModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CUnits::UnitType DisplayAlarmUnits READ DisplayAlarmUnits WRITE setDisplayAlarmUnits NOTIFY DisplayAlarmUnitsChanged)
    Q_PROPERTY(double           Minimum           READ Minimum           WRITE setMinimum           NOTIFY MinimumChanged)
    Q_PROPERTY(double           Maximum           READ Maximum           WRITE setMaximum           NOTIFY MaximumChanged)
    // clang-format on

public:
    ~CAlarmParametersRangeViewModel() override;

    CUnits::UnitType DisplayAlarmUnits() const { return m_DisplayAlarmUnits; }
    double Minimum() const { return m_Minimum; }
    double Maximum() const { return m_Maximum; }
    /// Assigns and emits on every write; converts the limits between two field units.
    void setDisplayAlarmUnits(CUnits::UnitType value);
    // Compare first.
    void setMinimum(double value);
    void setMaximum(double value);

signals:
    void DisplayAlarmUnitsChanged(CUnits::UnitType value);
    void MinimumChanged(double value);
    void MaximumChanged(double value);

public slots:
    void OnMinimumChanged(double value);
    void OnMaximumChanged(double value);
    void OnDisplayAlarmUnitsChanged(CUnits::UnitType value);

protected:
    CAlarmParametersRangeViewModel(COperation* operation, CAlarmParametersRange* stored, QObject* parent);

private:
    CAlarmParametersRange* Stored() const { return m_Stored.data(); }

    CUnits::UnitType m_DisplayAlarmUnits = CUnits::UNKNOWN;  // nothing to convert from yet
    double m_Minimum = 0.0;
    double m_Maximum = 0.0;
    QPointer<CAlarmParametersRange> m_Stored;
};
