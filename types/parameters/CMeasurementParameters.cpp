// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/parameters/CMeasurementParameters.h"

#include <QStringList>
#include <limits>

// The trigger plug-in must be a complete type where the meta-object code registers the
// property's pointer type, so that QML and the meta-object system see it as a QObject.
#include "types/plugins/CTriggerPlugin.h"

namespace {

// With format 'g', 48000 is written as "48000" but 1234567 as "1.23457e+06", so a number taken
// back from the text can be a rounded one.
constexpr int kSignificantDigits = 6;
// Upper limit for a block size worked out from the rates only; SetBlockSize itself accepts any
// int.
constexpr double kMaxDerivedBlockSize = std::numeric_limits<quint16>::max();

QString GeneralText(double value) { return QString::number(value, 'g', kSignificantDigits); }

}  // namespace

// The connected slots take no arguments and read the members, so each setter must store its value
// before it emits. Nothing is derived at construction: BlockSize is 1, DisplayRate is 1.0 and the
// mode is IMMEDIATE until a write changes something.
CMeasurementParameters::CMeasurementParameters(QObject* parent) : QObject(parent)
{
    // Connected before anybody else can connect, so the coupling of a change always runs
    // before any other receiver of the same signal sees it.
    connect(this, &CMeasurementParameters::AcquisitionRateChanged, this,
            &CMeasurementParameters::OnAcquisitionRateChanged);
    connect(this, &CMeasurementParameters::DisplayRateChanged, this, &CMeasurementParameters::OnDisplayRateChanged);
    connect(this, &CMeasurementParameters::FrequencyMaxChanged, this, &CMeasurementParameters::OnFrequencyMaxChanged);
    connect(this, &CMeasurementParameters::FrequencyMinChanged, this, &CMeasurementParameters::OnFrequencyMinChanged);
    connect(this, &CMeasurementParameters::BlockSizeChanged, this, &CMeasurementParameters::OnBlockSizeChanged);
    connect(this, &CMeasurementParameters::NumberOfBinsChanged, this, &CMeasurementParameters::OnNumberOfBinsChanged);
    connect(this, &CMeasurementParameters::ImmediateAcquisitionRateChanged, this,
            &CMeasurementParameters::OnImmediateAcquisitionRateChanged);
    connect(this, &CMeasurementParameters::TriggerModeChanged, this, &CMeasurementParameters::OnTriggerModeChanged);
}

CMeasurementParameters::~CMeasurementParameters() = default;

// --- setters -----------------------------------------------------------------------------

void CMeasurementParameters::SetAveraging(int averaging)
{
    // Averaging takes part in no coupling, so this write opens no ApplyConfiguration bracket of
    // its own.
    if (averaging == m_Averaging) {
        return;
    }
    m_Averaging = averaging;
    emit AveragingChanged(m_Averaging);
}

// The emit runs the whole cascade before the setter returns. In CONTINUOUS mode with DisplayRate
// 1, writing 1000 gives FrequencyMax 500, then NumberOfBins 500, then BlockSize 1000, while
// DisplayRate stays 1.
void CMeasurementParameters::SetAcquisitionRate(double rate)
{
    if (rate == m_AcquisitionRate) {
        return;
    }
    m_AcquisitionRate = rate;
    emit AcquisitionRateChanged(m_AcquisitionRate);
}

void CMeasurementParameters::SetImmediateAcquisitionRate(double rate)
{
    if (rate == m_ImmediateAcquisitionRate) {
        return;
    }
    m_ImmediateAcquisitionRate = rate;
    emit ImmediateAcquisitionRateChanged(m_ImmediateAcquisitionRate);
}

void CMeasurementParameters::SetBlockSize(int blockSize)
{
    if (blockSize == m_BlockSize) {
        return;
    }
    m_BlockSize = blockSize;
    emit BlockSizeChanged(m_BlockSize);
}

void CMeasurementParameters::SetDisplayRate(double rate)
{
    if (rate == m_DisplayRate) {
        return;
    }
    m_DisplayRate = rate;
    emit DisplayRateChanged(m_DisplayRate);
}

void CMeasurementParameters::SetFrequencyMin(double frequency)
{
    if (frequency == m_FrequencyMin) {
        return;
    }
    m_FrequencyMin = frequency;
    emit FrequencyMinChanged(m_FrequencyMin);
}

void CMeasurementParameters::SetFrequencyMax(double frequency)
{
    if (frequency == m_FrequencyMax) {
        return;
    }
    m_FrequencyMax = frequency;
    emit FrequencyMaxChanged(m_FrequencyMax);
}

void CMeasurementParameters::SetNumberOfBins(double bins)
{
    if (bins == m_NumberOfBins) {
        return;
    }
    m_NumberOfBins = bins;
    emit NumberOfBinsChanged(m_NumberOfBins);
}

void CMeasurementParameters::SetUnits(CUnits::UnitType units)
{
    m_Units = units;
    emit UnitsChanged(m_Units);
}

void CMeasurementParameters::SetDisplayUnits(CUnits::UnitType units)
{
    m_DisplayUnits = units;
    emit DisplayUnitsChanged(m_DisplayUnits);
}

void CMeasurementParameters::SetUncertaintyUnitList(const QList<CUnits::UnitType>& units)
{
    // Lists that share their data already have equal contents, so the assignment can be skipped;
    // the signal is still sent.
    if (!m_UncertaintyUnitList.isSharedWith(units)) {
        m_UncertaintyUnitList = units;
    }
    emit UncertaintyUnitListChanged(m_UncertaintyUnitList);
}

void CMeasurementParameters::SetUncertaintyUnits(CUnits::UnitType units)
{
    m_UncertaintyUnits = units;
    emit UncertaintyUnitsChanged(m_UncertaintyUnits);
}

void CMeasurementParameters::SetEnableAdcUnit(bool enable)
{
    if (enable == m_EnableAdcUnit) {
        return;
    }
    m_EnableAdcUnit = enable;
    emit EnableAdcUnitChanged(m_EnableAdcUnit);
}

void CMeasurementParameters::SetAutoRange(bool autoRange)
{
    if (autoRange == m_AutoRange) {
        return;
    }
    m_AutoRange = autoRange;
    emit AutoRangeChanged(m_AutoRange);
}

void CMeasurementParameters::SetRange(tFlux range)
{
    if (range == m_Range) {
        return;
    }
    m_Range = range;
    emit RangeChanged(m_Range);
}

void CMeasurementParameters::SetTriggerMode(CTrigger::TriggerMode mode)
{
    if (mode == m_TriggerMode) {
        return;
    }
    m_TriggerMode = mode;
    // OnTriggerModeChanged runs inside this emit, so switching to IMMEDIATE may already have
    // changed the rates when outside receivers learn of the new mode.
    emit TriggerModeChanged(m_TriggerMode);
}

void CMeasurementParameters::SetTriggerPlugin(CTriggerPlugin* plugin)
{
    if (plugin == m_TriggerPlugin) {
        return;
    }
    // A plain pointer that is not cleared when the plug-in is destroyed, so the owner has to write
    // null or another plug-in here first.
    m_TriggerPlugin = plugin;
    emit TriggerPluginChanged(m_TriggerPlugin);
}

// A caller changing several settings writes false, then the settings, then true. The cascades in
// between find the flag already false and leave it alone, so receivers see one false/true pair for
// the whole group.
void CMeasurementParameters::SetApplyConfiguration(bool apply)
{
    if (apply == m_ApplyConfiguration) {
        return;
    }
    m_ApplyConfiguration = apply;
    emit ApplyConfigurationChanged(m_ApplyConfiguration);
}

// --- derived values and text form ----------------------------------------------------------

double CMeasurementParameters::GetBlockRate() const
{
    // Keeps the division defined. The result can differ from DisplayRate because block sizes are
    // whole: 1000 / 333 gives about 3.003 where the display rate may be 3.
    if (m_BlockSize == 0) {
        return 0.0;
    }
    return m_AcquisitionRate / m_BlockSize;
}

QString CMeasurementParameters::ToString(const QString& separator) const
{
    // Range is a float widened to double; six digits hide the widening error, so 0.1f is written
    // as 0.1. QString::number ignores the user's locale, so the decimal separator is always a
    // point.
    const QStringList fields = {
        QStringLiteral("Units=") + CUnits::GetUnitText(m_Units),
        QStringLiteral("Range=") + GeneralText(static_cast<double>(m_Range)),
        QStringLiteral("AutoRange=") + (m_AutoRange ? QStringLiteral("1") : QStringLiteral("0")),
        QStringLiteral("TriggerMode=") + CTrigger::GetTriggerText(m_TriggerMode),
        QStringLiteral("AcqRate=") + GeneralText(m_AcquisitionRate),
        QStringLiteral("DispRate=") + GeneralText(m_DisplayRate),
        QStringLiteral("Avg=") + QString::number(m_Averaging),
        QStringLiteral("FreqMin=") + GeneralText(m_FrequencyMin),
        QStringLiteral("FreqMax=") + GeneralText(m_FrequencyMax),
        QStringLiteral("Bins=") + GeneralText(m_NumberOfBins),
        QStringLiteral("BlockSize=") + QString::number(m_BlockSize),
    };
    return fields.join(separator);
}

// --- coupling --------------------------------------------------------------------------------
//
// Every ordered comparison below is written so that it is false when either side is NaN, and
// every division is preceded by a test that its divisor is positive.

template <typename Work>
void CMeasurementParameters::RunCoupling(bool* guard, Work work)
{
    // Remembers whether this is the outermost step. That one finds true, announces false and later
    // announces true; steps nested in its work find false and stay silent, so one write yields one
    // pair of signals however long the cascade is.
    const bool applyBefore = m_ApplyConfiguration;
    if (applyBefore) {
        m_ApplyConfiguration = false;
        emit ApplyConfigurationChanged(false);
    }
    // Null is passed for FrequencyMin and ImmediateAcquisitionRate: no derivation writes them, so
    // they need no protection against being written back.
    if (guard != nullptr) {
        *guard = true;
    }
    work();
    // Compares with the current flag rather than restoring blindly: a nested step or a receiver
    // may have changed it, and a signal is due only if it differs from the state found on entry.
    if (m_ApplyConfiguration != applyBefore) {
        m_ApplyConfiguration = applyBefore;
        emit ApplyConfigurationChanged(applyBefore);
    }
    if (guard != nullptr) {
        *guard = false;
    }
}

void CMeasurementParameters::DeriveNumberOfBins()
{
    // Requiring FrequencyMax to be at least DisplayRate keeps the result at one bin or more. The
    // guard is set when the bins themselves started the change, so a value the user wrote is not
    // replaced. Otherwise 500 / 10 gives 50 bins.
    if (!m_GuardNumberOfBins && m_FrequencyMax >= m_DisplayRate && m_DisplayRate > 0.0) {
        SetNumberOfBins(m_FrequencyMax / m_DisplayRate);
    }
}

void CMeasurementParameters::DeriveBlockSizeFromRates()
{
    // An acquisition rate below the display rate would give less than one sample per block, so the
    // old block size is kept.
    if (!(m_AcquisitionRate >= m_DisplayRate && m_DisplayRate > 0.0)) {
        return;
    }
    const double quotient = m_AcquisitionRate / m_DisplayRate;
    if (!(quotient >= 1.0)) {
        return;  // infinity over infinity: nothing sensible to derive
    }
    // A block holds at most 65535 samples; a larger quotient is clamped rather than wrapped.
    const double clamped = quotient < kMaxDerivedBlockSize ? quotient : kMaxDerivedBlockSize;
    // The cast drops the fraction: 1000 / 3 becomes 333. The checks above keep the value between 1
    // and 65535, so it fits a quint16 and is never 0; a quotient of 96000 ends as 65535.
    SetBlockSize(static_cast<int>(static_cast<quint16>(clamped)));
}

void CMeasurementParameters::DeriveDisplayRateFromBlockSize()
{
    // Leaves DisplayRate untouched for a zero or negative block size.
    if (m_BlockSize > 0) {
        SetDisplayRate(m_AcquisitionRate / m_BlockSize);
    }
}

void CMeasurementParameters::OnAcquisitionRateChanged()
{
    RunCoupling(&m_GuardAcquisitionRate, [this]() {
        // Half the sampling rate is the highest frequency the samples can represent. This runs
        // first so that a later display rate change computes the bins from the new FrequencyMax.
        // It is skipped when FrequencyMax started the cascade.
        if (!m_GuardFrequencyMax) {
            SetFrequencyMax(m_AcquisitionRate * 0.5);
        }
        // In these two modes the block size is kept and the display rate follows: 1000 with blocks
        // of 100 gives 10. In the others the block size follows the rates.
        const bool paced = m_TriggerMode == CTrigger::IMMEDIATE || m_TriggerMode == CTrigger::EXTERNAL;
        if (!m_GuardBlockSize && !paced) {
            DeriveBlockSizeFromRates();
        }
        if (!m_GuardDisplayRate && paced) {
            DeriveDisplayRateFromBlockSize();
        }
    });
}

void CMeasurementParameters::OnBlockSizeChanged()
{
    RunCoupling(&m_GuardBlockSize, [this]() {
        // Here the display rate is held and the acquisition rate follows: 2000 samples at 1 block
        // per second need 2000. Both guards are tested because a block size derived from either
        // rate must not alter that rate again.
        if (m_TriggerMode == CTrigger::CONTINUOUS) {
            if (!m_GuardAcquisitionRate && !m_GuardDisplayRate) {
                SetAcquisitionRate(m_BlockSize * m_DisplayRate);
            }
        } else if (!m_GuardDisplayRate) {
            // Outside CONTINUOUS the acquisition rate is held instead. If a mode other than
            // IMMEDIATE or EXTERNAL had its acquisition rate changed, this also fits the display
            // rate to the truncated block size: 1000 and 3 give 333, then about 3.003.
            DeriveDisplayRateFromBlockSize();
        }
    });
}

void CMeasurementParameters::OnDisplayRateChanged()
{
    RunCoupling(&m_GuardDisplayRate, [this]() {
        // Skipped when the display rate was itself computed from the block size or during an
        // acquisition rate change; deriving back would overwrite the starting value.
        if (!m_GuardBlockSize && !m_GuardAcquisitionRate) {
            DeriveBlockSizeFromRates();
        }
        DeriveNumberOfBins();
    });
}

void CMeasurementParameters::OnFrequencyMaxChanged()
{
    RunCoupling(&m_GuardFrequencyMax, [this]() {
        // Inverse of the halving in OnAcquisitionRateChanged. It comes before the bins because the
        // new acquisition rate can move DisplayRate, which the bin count divides by.
        if (!m_GuardAcquisitionRate) {
            SetAcquisitionRate(m_FrequencyMax + m_FrequencyMax);
        }
        DeriveNumberOfBins();
    });
}

void CMeasurementParameters::OnFrequencyMinChanged()
{
    // FrequencyMin enters no formula; the step brackets the change with ApplyConfiguration and
    // computes the bins from FrequencyMax and DisplayRate.
    RunCoupling(nullptr, [this]() { DeriveNumberOfBins(); });
}

void CMeasurementParameters::OnNumberOfBinsChanged()
{
    RunCoupling(&m_GuardNumberOfBins, [this]() {
        // With FrequencyMax 500, 50 bins give a display rate of 10, from which the block size then
        // follows. More bins than FrequencyMax would mean a rate below 1; the bin count is then
        // stored and the display rate kept.
        if (!m_GuardDisplayRate && m_FrequencyMax >= m_NumberOfBins && m_NumberOfBins > 0.0) {
            SetDisplayRate(m_FrequencyMax / m_NumberOfBins);
        }
    });
}

void CMeasurementParameters::OnImmediateAcquisitionRateChanged()
{
    // Outside the IMMEDIATE mode this rate is only stored: no bracket, no derivation.
    if (m_TriggerMode != CTrigger::IMMEDIATE) {
        return;
    }
    // Writing FrequencyMax is enough, since its own coupling doubles it into AcquisitionRate: 2000
    // gives 1000 and then 2000 again, and with blocks of 100 a display rate of 20.
    RunCoupling(nullptr, [this]() {
        if (!m_GuardFrequencyMax) {
            SetFrequencyMax(m_ImmediateAcquisitionRate * 0.5);
        }
    });
}

void CMeasurementParameters::OnTriggerModeChanged()
{
    // Applies the immediate rate that was only stored while another mode was active. Changing to
    // any other mode derives nothing and keeps the current values.
    if (m_TriggerMode == CTrigger::IMMEDIATE) {
        OnImmediateAcquisitionRateChanged();
    }
}

#include "moc_CMeasurementParameters.cpp"
