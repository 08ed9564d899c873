// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/seams/CClock.h"

#include <atomic>

namespace {

// Selects the clock for the whole process: readers load one atomic pointer and fall back to the
// system clock while it is null.
class CSystemClock final : public CClock
{
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    qint64 NowMSecsSinceEpoch() const override { return QDateTime::currentMSecsSinceEpoch(); }
};

const CSystemClock g_systemClock;
std::atomic<const CClock*> g_clock{nullptr};

}  // namespace

CClock::~CClock() = default;

const CClock& CClock::Instance()
{
    // Loaded once, so a swap between test and use cannot matter.
    const CClock* clock = g_clock.load();
    return clock ? *clock : g_systemClock;
}

const CClock* CClock::SetInstance(const CClock* clock) { return g_clock.exchange(clock); }
