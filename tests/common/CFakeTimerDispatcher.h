// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <map>

class CFixedClock;

/// An event dispatcher whose timers run on simulated time: nothing fires by itself; `RunUntil`
/// and `RunNext` move the simulated time to the next due timer, set the clock to it and deliver
/// the timeout. Installed with QCoreApplication::setEventDispatcher before the application is
/// built, so that every QTimer of the test's thread runs on it. Posted events are delivered by
/// processEvents as usual; there are no socket notifiers.
class CFakeTimerDispatcher : public QAbstractEventDispatcher
{
    Q_OBJECT
public:
    /// `clock` (not owned) follows the simulated time: origin + elapsed milliseconds.
    explicit CFakeTimerDispatcher(CFixedClock* clock, QDateTime origin);

    /// Simulated milliseconds since construction.
    qint64 Elapsed() const { return m_now; }
    /// Fires the earliest due timer (the earliest registered first among equals), after moving
    /// the time to it; false when no timer is registered.
    bool RunNext();
    /// Fires every timer due up to `elapsed`, in order, then moves the time there.
    void RunUntil(qint64 elapsed);
    /// Moves the time without firing anything (work that takes time).
    void Spend(qint64 milliseconds);

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    bool hasPendingEvents() override;
    void registerSocketNotifier(QSocketNotifier*) override {}
    void unregisterSocketNotifier(QSocketNotifier*) override {}
    void registerTimer(int timerId, int interval, Qt::TimerType timerType, QObject* object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject* object) override;
    QList<TimerInfo> registeredTimers(QObject* object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override {}
    void interrupt() override {}
    void flush() override {}

private:
    struct Timer
    {
        QObject* object = nullptr;
        int interval = 0;
        Qt::TimerType type = Qt::CoarseTimer;
        qint64 due = 0;
        quint64 order = 0;  // registration order, for timers due at the same time
    };
    void SetTime(qint64 elapsed);

    std::map<int, Timer> m_timers;
    qint64 m_now = 0;
    quint64 m_order = 0;
    CFixedClock* m_clock;
    QDateTime m_origin;
};
