// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QSharedPointer>
#include <cstdint>
#include <random>

#include "types/core/CMeasureBlock.h"
#include "types/core/CTrigger.h"
#include "types/core/CUnits.h"

/// What one acquisition run reads from the instrument's measurement parameters, sanitised.
struct SAcquisitionSettings
{
    CTrigger::TriggerMode triggerMode = CTrigger::IMMEDIATE;
    double sampleRate = 1000.0;  ///< Hz, the rate of the samples in a block
    int blockSize = 100;         ///< samples per block, 1 .. 65535
    double displayRate = 10.0;   ///< blocks per second in the CONTINUOUS, TIMER and EXTERNAL modes
    int averaging = 1;           ///< raw readings averaged into one sample
    CUnits::UnitType units = CUnits::TESLA;
    bool autoRange = true;
    double range = 0.0;  ///< tesla, full scale when not auto-ranging

    /// Seconds between two blocks.
    double BlockPeriod() const;
    /// Seconds one block takes to acquire.
    double BlockDuration() const { return blockSize / sampleRate; }
};

/// The field a probe on the simulated bench measures: the bench's static field (Earth and
/// magnet), the mains field at 50 Hz with its third and fifth harmonics, white noise, and a
/// slowly drifting temperature. Deterministic: the same seed and the same sequence of blocks
/// give the same values, whatever the wall clock says.
///
/// Not thread-safe; the instrument uses it on its acquisition thread only.
class CFieldSimulator
{
public:
    explicit CFieldSimulator(std::uint64_t seed);

    /// Builds one block of `settings.blockSize` samples starting at simulated time
    /// `startSeconds` (seconds since the instrument was connected), stamped with
    /// `wallStartNs` (nanoseconds since the epoch) plus 1/rate per sample.
    QSharedPointer<CMeasureBlock> MakeBlock(const SAcquisitionSettings& settings, double startSeconds,
                                            std::int64_t wallStartNs);

    /// Factor from tesla to `unit`; 0 for ADC and the units that are no field units.
    static double TeslaToUnit(CUnits::UnitType unit);
    /// The ranges the simulated probes offer, tesla, smallest first.
    static QList<float> Ranges();

private:
    std::mt19937_64 m_random;
    std::normal_distribution<double> m_normal{0.0, 1.0};
    QDateTime m_lastStamp;  // the local date-time of the second stamped last
    std::int64_t m_lastStampSeconds = 0;
};
