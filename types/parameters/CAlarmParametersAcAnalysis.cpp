// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/parameters/CAlarmParametersAcAnalysis.h"

// Stores the alarm state and axis and signals only real changes, so a two-way binding that writes
// the same value back ends there.
CAlarmParametersAcAnalysis::CAlarmParametersAcAnalysis(QObject* parent) : QObject(parent) {}

CAlarmParametersAcAnalysis::~CAlarmParametersAcAnalysis() = default;

void CAlarmParametersAcAnalysis::SetState(CAlarm::AlarmState value)
{
    // Writing Off to a new object emits nothing, since Off is the start value.
    if (value == m_State) {
        return;
    }
    m_State = value;
    emit StateChanged(m_State);
}

void CAlarmParametersAcAnalysis::SetAxis(CAxis::AxisType value)
{
    if (value == m_Axis) {
        return;
    }
    m_Axis = value;
    emit AxisChanged(m_Axis);
}
