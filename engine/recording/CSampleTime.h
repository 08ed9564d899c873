// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QtGlobal>

class CFieldIntensityResult;

/// The full time of samples in ns since the epoch: the whole seconds of a sample's date-time
/// plus its own fraction in nanoseconds (a date-time read from a record also holds the
/// milliseconds, which the fraction already counts). The samples of one second share their
/// date-time, and converting a local one asks the C library for the zone (a stat() of the zone
/// file without TZ): the last date-time converted is kept, so a run of samples costs one
/// conversion per second. One object per reader; GUI thread only.
class CSampleTime
{
public:
    /// False (and `ns` unchanged) for a null sample or one without a valid date-time.
    bool Ns(const CFieldIntensityResult* sample, qint64& ns);
    /// The whole seconds since the epoch of a date-time, rounded toward the past also before
    /// 1970; 0 for an invalid one.
    static qint64 WholeSeconds(const QDateTime& stamp);
    /// A sample's time in s since the epoch, from the whole seconds of its date-time and its own
    /// nanoseconds: every reader computes it this one way, so that times compare exactly.
    static double Seconds(double wholeSeconds, quint64 nanoseconds)
    {
        return wholeSeconds + static_cast<double>(nanoseconds) / 1e9;
    }

private:
    QDateTime m_lastStamp;
    qint64 m_lastStampSeconds = 0;
};
