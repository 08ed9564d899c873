// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"
#include "types/core/CAlarm.h"

// Alarm settings of the Spectrum page; the spectrum is compared with the exposure limits, so
// only the way the alarm is raised is kept here.
class QUVEXAL_TYPES_EXPORT CAlarmParametersSpectrum : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CAlarm::AlarmState State READ GetState WRITE SetState NOTIFY StateChanged)
    // clang-format on
public:
    explicit CAlarmParametersSpectrum(QObject* parent = nullptr);
    ~CAlarmParametersSpectrum() override;

    CAlarm::AlarmState GetState() const { return m_State; }

    void SetState(CAlarm::AlarmState value);

signals:
    void StateChanged(CAlarm::AlarmState State);

private:
    CAlarm::AlarmState m_State = CAlarm::Off;
};
