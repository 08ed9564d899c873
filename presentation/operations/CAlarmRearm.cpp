// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/CAlarmRearm.h"

// Runs one timer that each out-of-limit block restarts and whose timeout makes a notice due again:
// blocks arriving every 500 ms therefore give one notice, not one each.
CAlarmRearm::CAlarmRearm(QObject* parent) : QObject(parent), m_Timer(this)
{
    m_Timer.setObjectName(QStringLiteral("RangeTimer"));
    m_Timer.setInterval(kRearmMs);
    connect(&m_Timer, &QTimer::timeout, this, &CAlarmRearm::OnRangeTimerTimedOut);
    m_Timer.start();
}

CAlarmRearm::~CAlarmRearm() = default;

bool CAlarmRearm::OutOfLimit(bool mayNotify)
{
    m_Timer.start();
    if (!mayNotify) {
        return false;
    }
    const bool due = m_NotifyDue;
    m_NotifyDue = false;
    return due;
}
