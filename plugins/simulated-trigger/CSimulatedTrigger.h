// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>

#include "types/plugins/CTriggerPlugin.h"

/// A simulated external trigger source. It counts and logs `Start`, `Stop` and
/// `OnCloseRequested`, and while started pulses `Trigger` once a second (a signal the program
/// does not connect; a bench script may). GUI thread only.
class CSimulatedTrigger : public CTriggerPlugin
{
    Q_OBJECT
    Q_PROPERTY(int StartCount READ StartCount CONSTANT)
    Q_PROPERTY(int StopCount READ StopCount CONSTANT)
    Q_PROPERTY(int CloseRequestCount READ CloseRequestCount CONSTANT)
public:
    static constexpr int kPulsePeriodMs = 1000;

    explicit CSimulatedTrigger(QObject* parent = nullptr);
    ~CSimulatedTrigger() override;

    void Start() override;
    void Stop() override;
    void OnCloseRequested() override;

    int StartCount() const { return m_startCount; }
    int StopCount() const { return m_stopCount; }
    int CloseRequestCount() const { return m_closeRequestCount; }

private:
    int m_startCount = 0;
    int m_stopCount = 0;
    int m_closeRequestCount = 0;
    QTimer m_pulses;
};
