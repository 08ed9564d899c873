// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recording/CSampleTime.h"

#include "types/core/CFieldIntensityResult.h"

// Builds a sample's time from the cached whole seconds of its date-time and its own nanoseconds.
bool CSampleTime::Ns(const CFieldIntensityResult* sample, qint64& ns)
{
    if (!sample) {
        return false;
    }
    const QDateTime& stamp = sample->GetTimestamp();
    if (!stamp.isValid()) {
        return false;
    }
    // The validity test covers the first call, when nothing is cached yet.
    if (!m_lastStamp.isValid() || !(stamp == m_lastStamp)) {
        m_lastStampSeconds = WholeSeconds(stamp);
        m_lastStamp = stamp;
    }
    ns = m_lastStampSeconds * 1000000000LL + static_cast<qint64>(sample->GetNanoseconds());
    return true;
}

qint64 CSampleTime::WholeSeconds(const QDateTime& stamp)
{
    const qint64 msecs = stamp.isValid() ? stamp.toMSecsSinceEpoch() : 0;
    // Division truncates toward zero, so -1500 ms gives -1 and the negative remainder lowers it to
    // -2.
    return msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
}
