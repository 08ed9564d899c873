// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

/// Limits the alarm notices of a page: once a notice was given, the next one needs
/// `kRearmMs` without an out-of-limit block (every such block restarts the wait), or an
/// explicit `Rearm` (a change of the alarm's settings). GUI thread only.
class CAlarmRearm : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRearmMs = 2000;

    explicit CAlarmRearm(QObject* parent = nullptr);
    ~CAlarmRearm() override;

    /// An out-of-limit block: restarts the wait; true when a notice is due now (the caller gives
    /// it), after which the next one waits again. A block that may not notify (`mayNotify`
    /// false: a file or a replay) restarts the wait and leaves a due notice due.
    bool OutOfLimit(bool mayNotify = true);
    /// The next out-of-limit block gives a notice.
    void Rearm() { m_NotifyDue = true; }
    bool NotifyDue() const { return m_NotifyDue; }

public slots:
    /// The wait ended without an out-of-limit block (the timer's timeout; tests call it).
    void OnRangeTimerTimedOut() { m_NotifyDue = true; }

private:
    QTimer m_Timer;  ///< a child named "RangeTimer", so a test finds it below the page
    bool m_NotifyDue = true;
};
