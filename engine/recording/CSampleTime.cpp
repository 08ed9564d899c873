// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recording/CSampleTime.h"

#include "types/core/CFieldIntensityResult.h"

bool CSampleTime::Ns(const CFieldIntensityResult* sample, qint64& ns)
{
    if (!sample) {
        return false;
    }
    const QDateTime& stamp = sample->GetTimestamp();
    if (!stamp.isValid()) {
        return false;
    }
    if (!m_lastStamp.isValid() || !(stamp == m_lastStamp)) {
        const qint64 msecs = stamp.toMSecsSinceEpoch();
        // Whole seconds, rounded toward the past also before 1970.
        m_lastStampSeconds = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
        m_lastStamp = stamp;
    }
    ns = m_lastStampSeconds * 1000000000LL + static_cast<qint64>(sample->GetNanoseconds());
    return true;
}
