// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/CFakeTimerDispatcher.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include "app/shell/seams/CClock.h"

// Timers are kept by id, each with an absolute due time in simulated milliseconds, and fire only
// when the test asks. RunUntil repeats RunNext while something is due; RunNext picks the timer,
// advances the time and sends the timeout to its object. Every change of time goes through
// SetTime, which keeps the clock in step with m_now; with a null clock just m_now moves.
CFakeTimerDispatcher::CFakeTimerDispatcher(CFixedClock* clock, QDateTime origin)
    : m_clock(clock), m_origin(std::move(origin))
{
    SetTime(0);
}

void CFakeTimerDispatcher::SetTime(qint64 elapsed)
{
    m_now = elapsed;
    if (m_clock) {
        m_clock->Set(m_origin.addMSecs(m_now));
    }
}

bool CFakeTimerDispatcher::RunNext()
{
    auto next = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (next == m_timers.end() || it->second.due < next->second.due ||
            (it->second.due == next->second.due && it->second.order < next->second.order)) {
            next = it;
        }
    }
    if (next == m_timers.end()) {
        return false;
    }
    const int id = next->first;
    QObject* object = next->second.object;
    // Time never runs backwards: a timer due at 100 that is overtaken by Spend to 150 fires at
    // 150, and with an interval of 100 is next due at 250.
    if (next->second.due > m_now) {
        SetTime(next->second.due);
    }
    // A repeating timer is due again one interval later; a single-shot QTimer stops itself.
    next->second.due = m_now + next->second.interval;
    // Rescheduling comes before the event because the handler may unregister the timer and erase
    // the entry behind `next`. The new order number puts it behind others due at the same moment.
    next->second.order = ++m_order;
    QTimerEvent event(id);
    QCoreApplication::sendEvent(object, &event);
    QCoreApplication::sendPostedEvents();
    return true;
}

void CFakeTimerDispatcher::RunUntil(qint64 elapsed)
{
    for (;;) {
        // The earliest due time is sought afresh on each pass, since a handler may add or remove
        // timers; -1 means there are none.
        qint64 earliest = -1;
        for (const auto& timer : m_timers) {
            if (earliest < 0 || timer.second.due < earliest) {
                earliest = timer.second.due;
            }
        }
        if (earliest < 0 || earliest > elapsed) {
            break;
        }
        RunNext();
    }
    if (elapsed > m_now) {
        SetTime(elapsed);
    }
}

void CFakeTimerDispatcher::Spend(qint64 milliseconds) { SetTime(m_now + milliseconds); }

bool CFakeTimerDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    emit awake();
    QCoreApplication::sendPostedEvents();
    Q_UNUSED(flags)
    return false;
}

bool CFakeTimerDispatcher::hasPendingEvents() { return false; }

void CFakeTimerDispatcher::registerTimer(int timerId, int interval, Qt::TimerType timerType, QObject* object)
{
    m_timers[timerId] = Timer{object, interval, timerType, m_now + interval, ++m_order};
}

bool CFakeTimerDispatcher::unregisterTimer(int timerId) { return m_timers.erase(timerId) > 0; }

bool CFakeTimerDispatcher::unregisterTimers(QObject* object)
{
    bool any = false;
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->second.object == object) {
            it = m_timers.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

QList<QAbstractEventDispatcher::TimerInfo> CFakeTimerDispatcher::registeredTimers(QObject* object) const
{
    QList<TimerInfo> timers;
    for (const auto& timer : m_timers) {
        if (timer.second.object == object) {
            timers << TimerInfo(timer.first, timer.second.interval, timer.second.type);
        }
    }
    return timers;
}

int CFakeTimerDispatcher::remainingTime(int timerId)
{
    const auto it = m_timers.find(timerId);
    if (it == m_timers.end()) {
        return -1;
    }
    // An overdue timer reports 0, as -1 stands for an unknown id.
    return static_cast<int>(std::max<qint64>(0, it->second.due - m_now));
}
