// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"
#include "types/core/CAlarm.h"
#include "types/core/CAxis.h"
#include "types/core/CUnits.h"

// Alarm settings of a page that watches one component against limits: an alarm is raised when
// the component leaves [Minimum, Maximum] (both inclusive), which are meant in
// DisplayAlarmUnits. The Meter and the Mapping page each have their own subclass.
class QUVEXAL_TYPES_EXPORT CAlarmParametersRange : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CAlarm::AlarmState State             READ GetState             WRITE SetState             NOTIFY StateChanged)
    Q_PROPERTY(CAxis::AxisType    Axis              READ GetAxis              WRITE SetAxis              NOTIFY AxisChanged)
    Q_PROPERTY(double             Minimum           READ GetMinimum           WRITE SetMinimum           NOTIFY MinimumChanged)
    Q_PROPERTY(double             Maximum           READ GetMaximum           WRITE SetMaximum           NOTIFY MaximumChanged)
    Q_PROPERTY(CUnits::UnitType   DisplayAlarmUnits READ GetDisplayAlarmUnits WRITE SetDisplayAlarmUnits NOTIFY DisplayAlarmUnitsChanged)
    // clang-format on
public:
    explicit CAlarmParametersRange(QObject* parent = nullptr);
    ~CAlarmParametersRange() override;

    CAlarm::AlarmState GetState() const { return m_State; }
    CAxis::AxisType GetAxis() const { return m_Axis; }
    double GetMinimum() const { return m_Minimum; }
    double GetMaximum() const { return m_Maximum; }
    CUnits::UnitType GetDisplayAlarmUnits() const { return m_DisplayAlarmUnits; }

    void SetState(CAlarm::AlarmState value);
    void SetAxis(CAxis::AxisType value);
    void SetMinimum(double value);
    void SetMaximum(double value);
    void SetDisplayAlarmUnits(CUnits::UnitType value);  // emits on every write

signals:
    void StateChanged(CAlarm::AlarmState State);
    void AxisChanged(CAxis::AxisType Axis);
    void MinimumChanged(double Minimum);
    void MaximumChanged(double Maximum);
    void DisplayAlarmUnitsChanged(CUnits::UnitType DisplayAlarmUnits);

private:
    CAlarm::AlarmState m_State = CAlarm::Off;
    CAxis::AxisType m_Axis = CAxis::B;
    double m_Minimum = 0.0;
    double m_Maximum = 0.0;
    CUnits::UnitType m_DisplayAlarmUnits = CUnits::TESLA;
};
