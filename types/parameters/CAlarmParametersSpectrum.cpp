// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/parameters/CAlarmParametersSpectrum.h"

// Holds a single alarm state that starts at Off and signals a write only when it differs from the
// stored value.
CAlarmParametersSpectrum::CAlarmParametersSpectrum(QObject* parent) : QObject(parent) {}

CAlarmParametersSpectrum::~CAlarmParametersSpectrum() = default;

void CAlarmParametersSpectrum::SetState(CAlarm::AlarmState value)
{
    if (value == m_State) {
        return;
    }
    m_State = value;
    emit StateChanged(m_State);
}
