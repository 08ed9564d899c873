// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/parameters/CAlarmParametersMeter.h"

CAlarmParametersMeter::CAlarmParametersMeter(QObject* parent) : QObject(parent) {}

CAlarmParametersMeter::~CAlarmParametersMeter() = default;

void CAlarmParametersMeter::SetState(CAlarm::AlarmState value)
{
    if (value == m_State) {
        return;
    }
    m_State = value;
    emit StateChanged(m_State);
}

void CAlarmParametersMeter::SetAxis(CAxis::AxisType value)
{
    if (value == m_Axis) {
        return;
    }
    m_Axis = value;
    emit AxisChanged(m_Axis);
}

void CAlarmParametersMeter::SetMinimum(double value)
{
    if (value == m_Minimum) {
        return;
    }
    m_Minimum = value;
    emit MinimumChanged(m_Minimum);
}

void CAlarmParametersMeter::SetMaximum(double value)
{
    if (value == m_Maximum) {
        return;
    }
    m_Maximum = value;
    emit MaximumChanged(m_Maximum);
}

void CAlarmParametersMeter::SetDisplayAlarmUnits(CUnits::UnitType value)
{
    m_DisplayAlarmUnits = value;
    emit DisplayAlarmUnitsChanged(m_DisplayAlarmUnits);
}
