// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"
#include "types/core/CAlarm.h"
#include "types/core/CAxis.h"

// Alarm settings of the AC-analysis page; the bands are compared with the exposure limits.
class QUVEXAL_TYPES_EXPORT CAlarmParametersAcAnalysis : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CAlarm::AlarmState State READ GetState WRITE SetState NOTIFY StateChanged)
    Q_PROPERTY(CAxis::AxisType    Axis  READ GetAxis  WRITE SetAxis  NOTIFY AxisChanged)
    // clang-format on
public:
    explicit CAlarmParametersAcAnalysis(QObject* parent = nullptr);
    ~CAlarmParametersAcAnalysis() override;

    CAlarm::AlarmState GetState() const { return m_State; }
    CAxis::AxisType GetAxis() const { return m_Axis; }

    void SetState(CAlarm::AlarmState value);
    void SetAxis(CAxis::AxisType value);

signals:
    void StateChanged(CAlarm::AlarmState State);
    void AxisChanged(CAxis::AxisType Axis);

private:
    CAlarm::AlarmState m_State = CAlarm::Off;
    CAxis::AxisType m_Axis = CAxis::B;
};
