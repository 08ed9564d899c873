// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/simulated-instrument/CFieldSimulator.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cmath>

#include "plugins/simulated-bench/CSimulatedBench.h"

namespace {

// Synthesises blocks of field samples for the simulated instrument. MakeBlock reads the bench's
// field once, fixes range and unit scale for the whole block, then builds each sample in tesla
// from the static field, the mains wave and noise, and converts it only when storing it. The
// random generator and the cached date-time live on between blocks, so the order of the calls
// decides the noise values.
constexpr double kPi = 3.14159265358979323846;
constexpr double kMainsFrequency = 50.0;  // Hz
constexpr double kThirdHarmonic = 0.28;   // relative amplitudes of the mains harmonics
constexpr double kFifthHarmonic = 0.11;
constexpr double kNoiseDensity = 12e-9;  // T, standard deviation of one raw reading per axis
constexpr double kUncertaintyRelative = 1.5e-3;
constexpr double kUncertaintyFloor = 25e-9;  // T
constexpr double kAdcFullScale = 30000.0;    // counts at the full scale of the range
constexpr double kNsPerSecond = 1e9;

// Temperature in hundredths of a degree Celsius: 23.5 °C with a slow swing of a third of a
// degree over half an hour and a slower warm-up of the electronics.
std::uint16_t TemperatureAt(double seconds)
{
    // The warm-up adds at most 0.6 °C and the swing 0.33 °C either way, so the result stays near
    // 2350 and fits the 16-bit type.
    const double warmUp = 60.0 * (1.0 - std::exp(-seconds / 900.0));
    const double swing = 33.0 * std::sin(2.0 * kPi * seconds / 1800.0);
    return static_cast<std::uint16_t>(std::lround(2350.0 + warmUp + swing));
}

double AutoRangeFor(double magnitude)
{
    const QList<float> ranges = CFieldSimulator::Ranges();
    for (float range : ranges) {
        // Leaves 20 % headroom for mains and noise: 50 µT needs 60 µT and takes the 100 µT range,
        // while 90 µT needs 108 µT and moves up to 1 mT. This relies on Ranges() being sorted
        // smallest first.
        if (magnitude * 1.2 <= range) {
            return range;
        }
    }
    // A field too large for every range gets the widest one, and its samples are then clipped.
    return ranges.last();
}

}  // namespace

double SAcquisitionSettings::BlockPeriod() const
{
    // A display rate of 10 gives 0.1 s between blocks; without a positive rate the blocks follow
    // one another directly.
    if (displayRate > 0.0) {
        return 1.0 / displayRate;
    }
    return BlockDuration();
}

CFieldSimulator::CFieldSimulator(std::uint64_t seed) : m_random(seed) {}

double CFieldSimulator::TeslaToUnit(CUnits::UnitType unit)
{
    constexpr double kMu0 = 4.0 * kPi * 1e-7;
    switch (unit) {
        case CUnits::TESLA:
            return 1.0;
        case CUnits::MILLI_TESLA:
            return 1e3;
        case CUnits::MICRO_TESLA:
            return 1e6;
        case CUnits::NANO_TESLA:
            return 1e9;
        case CUnits::GAUSS:
            return 1e4;
        case CUnits::KILO_GAUSS:
            return 10.0;
        case CUnits::MILLI_GAUSS:
            return 1e7;
        case CUnits::MEGA_HERTZ_PROTON:
            return 42.576385;
        case CUnits::AMPERE_PER_METER:
            return 1.0 / kMu0;
        case CUnits::KILO_AMPERE_PER_METER:
            return 1e-3 / kMu0;
        case CUnits::MILLI_AMPERE_PER_METER:
            return 1e3 / kMu0;
        default:
            // A scale of 0 turns every value into 0. MakeBlock therefore handles ADC itself, where
            // the factor depends on the range.
            return 0.0;
    }
}

QList<float> CFieldSimulator::Ranges() { return {100e-6f, 1e-3f, 10e-3f, 100e-3f}; }

QSharedPointer<CMeasureBlock> CFieldSimulator::MakeBlock(const SAcquisitionSettings& settings, double startSeconds,
                                                         std::int64_t wallStartNs)
{
    using Vector = CSimulatedBench::Vector;
    // The probe does not move during one block: the mappers stand still while measuring.
    const CSimulatedBench::Field field = CSimulatedBench::Instance().FieldAtProbe();
    // Averaging n readings lowers the noise by the square root of n: 4 readings bring 12 nT down
    // to 6 nT. The lower limit of 1 prevents a division by zero.
    const double noise = kNoiseDensity / std::sqrt(static_cast<double>(std::max(1, settings.averaging)));

    double staticMagnitude = 0.0;
    for (double component : field.staticField) {
        staticMagnitude += component * component;
    }
    staticMagnitude = std::sqrt(staticMagnitude);
    // The range follows the static field only and is chosen once, so it cannot switch within a
    // block.
    const double range = (settings.autoRange || settings.range <= 0.0) ? AutoRangeFor(staticMagnitude) : settings.range;

    const bool adc = settings.units == CUnits::ADC;
    // In ADC units full scale is 30000 counts, so 50 µT on the 100 µT range reads 15000.
    const double scale = adc ? kAdcFullScale / range : TeslaToUnit(settings.units);

    auto block = QSharedPointer<CMeasureBlock>::create();
    block->SetUnits(settings.units);
    block->SetSampleRate(settings.sampleRate);
    block->GetResults().reserve(settings.blockSize);
    std::array<double, 3> acSquares{0.0, 0.0, 0.0};

    for (int i = 0; i < settings.blockSize; ++i) {
        // Simulated time drives the wave, so its phase runs on from block to block as long as the
        // caller advances startSeconds without a gap.
        const double t = startSeconds + i / settings.sampleRate;
        const double phase = 2.0 * kPi * kMainsFrequency * t;
        const double mains = std::sin(phase) + kThirdHarmonic * std::sin(3.0 * phase + 0.4) +
                             kFifthHarmonic * std::sin(5.0 * phase + 1.1);

        Vector total{};
        Vector ac{};
        for (int axis = 0; axis < 3; ++axis) {
            ac[axis] = field.mainsField[axis] * mains;
            // One random draw per axis and sample; an added, dropped or reordered draw changes all
            // later values for a given seed.
            double value = field.staticField[axis] + ac[axis] + noise * m_normal(m_random);
            // A channel saturates at the full scale of the selected range.
            value = std::clamp(value, -range, range);
            total[axis] = value;
            // Sums the pure mains part, before noise and clipping, for the RMS below.
            acSquares[axis] += ac[axis] * ac[axis];
        }
        const double magnitude = std::sqrt(total[0] * total[0] + total[1] * total[1] + total[2] * total[2]);
        // The mains part along the direction of the total field, signed; a zero field has no
        // direction and gives 0.
        const double bDotBprime =
            magnitude > 0.0 ? (total[0] * ac[0] + total[1] * ac[1] + total[2] * ac[2]) / magnitude : 0.0;
        const double uncertainty = kUncertaintyFloor + kUncertaintyRelative * magnitude;

        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        const auto convert = [&](double tesla) {
            // Only ADC counts are rounded to whole numbers; the physical units keep their
            // fraction.
            const double value = tesla * scale;
            return static_cast<tFlux>(adc ? std::round(value) : value);
        };
        sample->SetBx(convert(total[0]));
        sample->SetBy(convert(total[1]));
        sample->SetBz(convert(total[2]));
        sample->SetB(convert(magnitude));
        sample->SetdB(convert(uncertainty));
        sample->SetBBprime(convert(bDotBprime));
        sample->SetTemperature(TemperatureAt(t));

        const std::int64_t stampNs =
            wallStartNs + static_cast<std::int64_t>(std::llround(i * kNsPerSecond / settings.sampleRate));
        const std::int64_t seconds = stampNs / 1000000000LL;
        // Each new local date-time asks the C library for the zone (without TZ set, a stat() of
        // the zone file); the samples of one second share theirs.
        if (!m_lastStamp.isValid() || seconds != m_lastStampSeconds) {
            m_lastStampSeconds = seconds;
            m_lastStamp = QDateTime::fromSecsSinceEpoch(seconds);
        }
        sample->SetTimestamp(m_lastStamp);
        // The date-time holds whole seconds only, so the entire fraction of the second goes here.
        sample->SetNanoseconds(static_cast<quint64>(stampNs - seconds * 1000000000LL));
        block->AppendResult(sample);
    }

    // An empty block divides by 1 and reports an RMS of 0 instead of NaN.
    const double count = std::max(1, settings.blockSize);
    block->GetBprime().SetX(std::sqrt(acSquares[0] / count) * scale);
    block->GetBprime().SetY(std::sqrt(acSquares[1] / count) * scale);
    block->GetBprime().SetZ(std::sqrt(acSquares[2] / count) * scale);
    return block;
}
