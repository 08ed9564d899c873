// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

#include "presentation/parameters/CAlarmParametersAxisViewModel.h"
#include "types/core/CUnits.h"
#include "types/parameters/CAlarmParametersRange.h"

/// The alarm view models that compare a component with limits (Meter and Mapping pages): the
/// limits and the unit they are shown and compared in.
///
/// The stored limits are meant in the stored `DisplayAlarmUnits` and keep that meaning: the box
/// shows them converted into the page's unit (`DisplayAlarmUnits` here), so a 1 mT maximum is
/// shown as 1000 µT, and showing them in another unit writes nothing. Only a limit the user
/// enters is written back, with the unit it was entered in (the other limit re-expressed in
/// that unit). The box follows every change of the stored limits and their unit.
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
    /// Assigns and emits on every write; the limits shown are those stored, in this unit.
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

protected:
    CAlarmParametersRangeViewModel(COperation* operation, CAlarmParametersRange* stored, QObject* parent);

private slots:
    void FollowStoredLimits();

private:
    CAlarmParametersRange* Stored() const { return m_Stored.data(); }
    /// Stores the limits shown (after an edit), with the unit they are shown in.
    void WriteLimits();

    CUnits::UnitType m_DisplayAlarmUnits = CUnits::UNKNOWN;
    double m_Minimum = 0.0;
    double m_Maximum = 0.0;
    QPointer<CAlarmParametersRange> m_Stored;
    bool m_Syncing = false;  ///< shown and stored limits are being brought together
};
