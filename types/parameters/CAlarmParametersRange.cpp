// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/parameters/CAlarmParametersRange.h"

// Holds the alarm settings and signals their changes; comparing a measured value with the limits
// is not done here. Each limit is stored on its own, so Minimum may exceed Maximum for a moment
// while both are being moved.
CAlarmParametersRange::CAlarmParametersRange(QObject* parent) : QObject(parent) {}

CAlarmParametersRange::~CAlarmParametersRange() = default;

void CAlarmParametersRange::SetState(CAlarm::AlarmState value)
{
    if (value == m_State) {
        return;
    }
    m_State = value;
    emit StateChanged(m_State);
}

void CAlarmParametersRange::SetAxis(CAxis::AxisType value)
{
    if (value == m_Axis) {
        return;
    }
    m_Axis = value;
    emit AxisChanged(m_Axis);
}

void CAlarmParametersRange::SetMinimum(double value)
{
    // Exact comparison: 0.1 + 0.2 differs from 0.3 in double, so it counts as a change.
    if (value == m_Minimum) {
        return;
    }
    m_Minimum = value;
    emit MinimumChanged(m_Minimum);
}

void CAlarmParametersRange::SetMaximum(double value)
{
    if (value == m_Maximum) {
        return;
    }
    m_Maximum = value;
    emit MaximumChanged(m_Maximum);
}

void CAlarmParametersRange::SetDisplayAlarmUnits(CUnits::UnitType value)
{
    // Changes the unit alone: a Minimum of 5 stays 5 when TESLA becomes GAUSS, so converting the
    // limits is up to the caller.
    m_DisplayAlarmUnits = value;
    emit DisplayAlarmUnitsChanged(m_DisplayAlarmUnits);
}
