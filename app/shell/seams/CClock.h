// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <utility>

/// "Now" for the whole program, so that tests can fix the date (proposed file names,
/// calibration-date checks, time stamps of log entries).
class CClock
{
public:
    virtual ~CClock();

    virtual QDateTime Now() const = 0;
    /// Now() in ms since the epoch. The system clock reads it without converting a local time
    /// (which asks the C library for the zone each time), for callers that ask many times a
    /// second.
    virtual qint64 NowMSecsSinceEpoch() const { return Now().toMSecsSinceEpoch(); }

    /// The clock in force; never null. The default reads the system clock.
    static const CClock& Instance();
    /// Installs `clock` (not owned) and returns the previous one; null restores the default.
    static const CClock* SetInstance(const CClock* clock);

    /// Shorthand for Instance().Now().
    static QDateTime CurrentDateTime() { return Instance().Now(); }
    /// Shorthand for Instance().NowMSecsSinceEpoch().
    static qint64 CurrentMSecsSinceEpoch() { return Instance().NowMSecsSinceEpoch(); }
};

/// A clock that shows a fixed time until it is set again; for tests.
class CFixedClock final : public CClock
{
public:
    explicit CFixedClock(QDateTime now) : m_now(std::move(now)) {}
    QDateTime Now() const override { return m_now; }
    void Set(QDateTime now) { m_now = std::move(now); }

private:
    QDateTime m_now;
};
