// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/simulated-instrument/CSimulatedInstrument.h"

#include <QDebug>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace {

// Turns measurement parameters into a steady stream of simulated sample blocks. The instrument's
// own thread reads the parameters into a settings copy and starts, wakes and joins an acquisition
// thread, which paces itself, builds each block and emits it. The two sides meet in m_settings and
// the pending counters, guarded by m_mutex, while m_wake cuts a wait short. A run needs a
// connected instrument. It ends when StopThread joins it, or by itself once no IMMEDIATE block is
// pending, and then a queued OnAcquisitionFinished tidies up.
constexpr int kMaxHistory = 100;
constexpr int kMaxPendingImmediateBlocks = 2;  // the block being taken and one more
constexpr int kMaxBlockSize = 65535;
constexpr double kMaxBlockRate = 200.0;  // blocks per second the simulation will emit at most

// Uses the system clock because blocks carry calendar time. The pacing in Acquire uses the steady
// clock instead, so a clock adjustment cannot stretch or shorten a wait.
std::int64_t WallClockNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// Rejects NaN, infinities, zero and negative numbers, so std::clamp and the divisions that follow
// never receive them.
bool IsUsable(double value) { return std::isfinite(value) && value > 0.0; }

}  // namespace

CSimulatedInstrument::CSimulatedInstrument(const SSimulatedInstrumentInfo& info, std::uint64_t seed, QObject* parent)
    : CInstrument(parent), m_info(info), m_simulator(seed)
{
    SetName(info.name);
    SetSerialNumber(info.serialNumber);
    SetModel(info.model);
    SetInterface(info.interface);
    SetRessourceName(info.ressourceName);
    SetCalibrationDate(info.calibrationDate);
    SetManufacturingDate(info.manufacturingDate);
    SetManufacturer(QStringLiteral("Quorvane"));
    SetElectronicsVersion(info.electronicsVersion);
    SetProbeVersion(info.probeVersion);
    SetFirmwareVersion(info.firmwareVersion);
    SetStatusString(tr("Disconnected"));

    SetRangeList(CFieldSimulator::Ranges());
    // Millitesla first: the unit a fresh set-up starts in, where the bench's fields read as
    // fractions of a millitesla rather than as 0.0000 T.
    SetUnitList({CUnits::MILLI_TESLA, CUnits::TESLA, CUnits::MICRO_TESLA, CUnits::NANO_TESLA, CUnits::GAUSS,
                 CUnits::KILO_GAUSS, CUnits::MILLI_GAUSS, CUnits::MEGA_HERTZ_PROTON, CUnits::AMPERE_PER_METER,
                 CUnits::KILO_AMPERE_PER_METER, CUnits::MILLI_AMPERE_PER_METER, CUnits::ADC});
    SetTriggerList({CTrigger::CONTINUOUS, CTrigger::IMMEDIATE, CTrigger::TIMER, CTrigger::EXTERNAL});
    SetDivisorList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8")});

    m_AveragingBound.SetMin(1);
    m_AveragingBound.SetMax(1000);
    m_AveragingBound.SetDefault(1);
    m_DisplayRateBound.SetMin(0.1);
    m_DisplayRateBound.SetMax(kMaxBlockRate);
    m_DisplayRateBound.SetDefault(10);
    m_BlockSizeBound.SetMin(1);
    m_BlockSizeBound.SetMax(kMaxBlockSize);
    m_BlockSizeBound.SetDefault(100);
    m_AcquisitionRateBound.SetMin(1);
    m_AcquisitionRateBound.SetMax(info.maxAcquisitionRate);
    m_AcquisitionRateBound.SetDefault(1000);
    // What the program's panels offer: a narrower, comfortable window of the hardware's range.
    m_QuvexalAcquisitionRateBound.SetMin(10);
    m_QuvexalAcquisitionRateBound.SetMax(info.maxAcquisitionRate);
    m_QuvexalAcquisitionRateBound.SetDefault(1000);
    m_QuvexalDisplayRateBound.SetMin(0.5);
#ifdef QUVEXAL_SIMULATED_FAST_PROBE
    m_QuvexalDisplayRateBound.SetMax(kMaxBlockRate);
#else
    m_QuvexalDisplayRateBound.SetMax(50);
#endif
    m_QuvexalDisplayRateBound.SetDefault(10);
    m_FrequencyMinBound.SetMin(0);
    // Half the sampling rate is the highest frequency that samples can represent (Nyquist): 12500
    // Hz gives 6250 Hz.
    m_FrequencyMinBound.SetMax(info.maxAcquisitionRate / 2);
    m_FrequencyMinBound.SetDefault(0);
    m_FrequencyMaxBound.SetMin(0.5);
    m_FrequencyMaxBound.SetMax(info.maxAcquisitionRate / 2);
    m_FrequencyMaxBound.SetDefault(500);

    // Has to come after the bounds and the unit list are filled, because ReadSettings takes its
    // limits and defaults from them. No lock is needed, as no acquisition thread exists yet.
    m_settings = ReadSettings();
    connect(this, &CInstrument::MeasurementParametersChanged, this,
            &CSimulatedInstrument::OnMeasurementParametersChanged);
}

// The thread uses this object's members, and destroying a std::thread that is still joinable
// terminates the program, so it is joined first.
CSimulatedInstrument::~CSimulatedInstrument() { StopThread(); }

void CSimulatedInstrument::AddMessage(const QString& message)
{
    QStringList history = GetMessagesHistory();
    history.append(message);
    // Drops the oldest entries first: with 100 messages stored, one more makes 101 and the first
    // is removed.
    while (history.size() > kMaxHistory) {
        history.removeFirst();
    }
    SetMessagesHistory(history);
    SetLastMessage(message);
}

SAcquisitionSettings CSimulatedInstrument::CurrentSettings() const
{
    // The acquisition settings are replaced under the same lock, so the caller gets one complete
    // set and not a mixture of two.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings;
}

// Builds a complete set from the current parameters, replacing or clamping numbers the simulation
// cannot use. It does not touch m_settings, so callers decide when to publish the result under the
// lock.
SAcquisitionSettings CSimulatedInstrument::ReadSettings() const
{
    SAcquisitionSettings settings;
    const CMeasurementParameters* parameters = GetMeasurementParameters();
    const CBoundedParm& rateBound = m_AcquisitionRateBound;
    if (!parameters) {
        settings.triggerMode = CTrigger::CONTINUOUS;
        settings.sampleRate = rateBound.GetDefault();
        settings.blockSize = static_cast<int>(m_BlockSizeBound.GetDefault());
        // With the defaults set in the constructor this is 1000 Hz / 100 samples = 10 blocks per
        // second, so blocks follow each other without gaps.
        settings.displayRate = settings.sampleRate / settings.blockSize;
        settings.units = GetUnitList().value(0, CUnits::TESLA);
        return settings;
    }

    const CTrigger::TriggerMode mode = parameters->GetTriggerMode();
    settings.triggerMode = (mode >= CTrigger::CONTINUOUS && mode <= CTrigger::EXTERNAL) ? mode : CTrigger::CONTINUOUS;

    double rate = parameters->GetAcquisitionRate();
    // IMMEDIATE has an acquisition rate of its own. If that one is unusable, the general rate
    // stays in force.
    if (settings.triggerMode == CTrigger::IMMEDIATE && IsUsable(parameters->GetImmediateAcquisitionRate())) {
        rate = parameters->GetImmediateAcquisitionRate();
    }
    // An unusable rate becomes the default, while a usable one is moved into range: 50000 Hz on a
    // 12500 Hz instrument becomes 12500 Hz. std::clamp requires maxAcquisitionRate to be at least
    // the minimum of 1.
    settings.sampleRate =
        IsUsable(rate) ? std::clamp(rate, rateBound.GetMin(), rateBound.GetMax()) : rateBound.GetDefault();
    settings.blockSize = std::clamp(parameters->GetBlockSize(), 1, kMaxBlockSize);

    const double displayRate = parameters->GetDisplayRate();
    // Without a usable display rate, the rate at which blocks fill is taken, then capped: 10000 Hz
    // with 10 samples per block gives 1000, which becomes 200 blocks per second.
    settings.displayRate = IsUsable(displayRate) ? displayRate : settings.sampleRate / settings.blockSize;
    settings.displayRate = std::min(settings.displayRate, kMaxBlockRate);

    settings.averaging = std::clamp(parameters->GetAveraging(), 1, static_cast<int>(m_AveragingBound.GetMax()));
    const CUnits::UnitType units = parameters->GetUnits();
    // A unit the instrument does not list is replaced by the first listed one, which is millitesla
    // here.
    settings.units = GetUnitList().contains(units) ? units : GetUnitList().value(0, CUnits::TESLA);
    settings.autoRange = parameters->GetAutoRange();
    settings.range = parameters->GetRange();
    return settings;
}

void CSimulatedInstrument::OnMeasurementParametersChanged(CMeasurementParameters* parameters)
{
    // The previous set may live on after being replaced. Unless it is disconnected, its changes
    // would still trigger re-reads. The QPointer is null if that set has already been deleted.
    if (m_watchedParameters) {
        disconnect(m_watchedParameters, nullptr, this, nullptr);
    }
    m_watchedParameters = parameters;
    if (parameters) {
        // Single writes (units, range) come without an ApplyConfiguration bracket; coupled
        // ones end with ApplyConfiguration turning true. Either way the set is re-read only
        // when it is consistent.
        for (auto signal : {&CMeasurementParameters::ApplyConfigurationChanged,
                            &CMeasurementParameters::AutoRangeChanged, &CMeasurementParameters::EnableAdcUnitChanged}) {
            connect(parameters, signal, this, &CSimulatedInstrument::OnParameterChanged);
        }
        connect(parameters, &CMeasurementParameters::AveragingChanged, this, &CSimulatedInstrument::OnParameterChanged);
        connect(parameters, &CMeasurementParameters::AcquisitionRateChanged, this,
                &CSimulatedInstrument::OnParameterChanged);
        connect(parameters, &CMeasurementParameters::ImmediateAcquisitionRateChanged, this,
                &CSimulatedInstrument::OnParameterChanged);
        connect(parameters, &CMeasurementParameters::BlockSizeChanged, this, &CSimulatedInstrument::OnParameterChanged);
        connect(parameters, &CMeasurementParameters::DisplayRateChanged, this,
                &CSimulatedInstrument::OnParameterChanged);
        connect(parameters, &CMeasurementParameters::UnitsChanged, this, &CSimulatedInstrument::OnParameterChanged);
        connect(parameters, &CMeasurementParameters::RangeChanged, this, &CSimulatedInstrument::OnParameterChanged);
        connect(parameters, &CMeasurementParameters::TriggerModeChanged, this,
                &CSimulatedInstrument::OnParameterChanged);
    }
    // A newly assigned set takes effect at once instead of waiting for its first change. With a
    // null set, ReadSettings supplies the defaults.
    OnParameterChanged();
}

void CSimulatedInstrument::OnParameterChanged()
{
    const CMeasurementParameters* parameters = GetMeasurementParameters();
    // False means a group of coupled writes is still under way. The signal that turns it true
    // leads back here, and the whole group is then read together.
    if (parameters && !parameters->GetApplyConfiguration()) {
        return;
    }
    const SAcquisitionSettings settings = ReadSettings();
    {
        // The parameters are read before locking, so the acquisition thread is held up just for
        // the copy. A running acquisition picks up the new set when it plans its next block.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settings = settings;
    }
    m_wake.notify_all();
}

// Reports failure in two ways, by exception or by an error code with a false result, so that
// callers can be exercised on both. Connecting again while connected returns true without
// repeating the message or the state change.
bool CSimulatedInstrument::Connect()
{
    ConnectBehaviour behaviour = m_connectBehaviour;
#if defined(QUVEXAL_SIMULATION_FAILURE_MODES)
    const QString forced = qEnvironmentVariable("QUVEXAL_SIMULATED_CONNECT");
    if (forced == QLatin1String("fail")) {
        behaviour = ConnectBehaviour::Fail;
    } else if (forced == QLatin1String("throw")) {
        behaviour = ConnectBehaviour::Throw;
    }
#endif
    switch (behaviour) {
        case ConnectBehaviour::Throw:
            throw std::runtime_error("simulated probe does not answer on " + GetRessourceName().toStdString());
        case ConnectBehaviour::Fail:
            SetErrorCode(1);
            AddMessage(tr("Connection refused by %1").arg(GetRessourceName()));
            return false;
        case ConnectBehaviour::Succeed:
            break;
    }
    if (!GetIsConnected()) {
        SetErrorCode(0);
        SetIsConnected(true);
        SetStatusString(tr("Connected"));
        AddMessage(tr("Connected to %1 on %2").arg(GetSerialNumber(), GetRessourceName()));
    }
    return true;
}

void CSimulatedInstrument::Disconnect()
{
    // Joins the acquisition thread before the state changes, so no block is emitted after the
    // instrument reports itself disconnected.
    StopMeasurement();
    if (GetIsConnected()) {
        SetIsConnected(false);
        SetStatusString(tr("Disconnected"));
        AddMessage(tr("Disconnected from %1").arg(GetRessourceName()));
    }
}

// Either feeds the run in progress or begins a new one. The error code is 2 when the instrument is
// not connected, and nothing is started then.
void CSimulatedInstrument::StartMeasurement()
{
    if (!GetIsConnected()) {
        SetErrorCode(2);
        AddMessage(tr("Cannot start a measurement: the instrument is not connected"));
        return;
    }
    const SAcquisitionSettings settings = ReadSettings();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // joinable() stays true after a run has ended by itself, until it is joined, so
        // m_threadDone is needed to tell a live run from a finished one.
        if (m_thread.joinable() && !m_threadDone) {
            // Running already: a new settings set, and in IMMEDIATE mode one more block.
            m_settings = settings;
            // A probe takes one block at a time: starts that arrive while one is being taken
            // make one more block, not a backlog that would lag ever further behind a moving
            // probe.
            if (settings.triggerMode == CTrigger::IMMEDIATE) {
                // The count includes the block being taken: with one in progress, a second start
                // raises it from 1 to 2, and a third leaves it at 2.
                m_pendingImmediateBlocks = std::min(m_pendingImmediateBlocks + 1, kMaxPendingImmediateBlocks);
            }
            m_wake.notify_all();
            return;
        }
    }
    // Joins a thread that has finished by itself. Assigning a new std::thread over a joinable one
    // would terminate the program.
    StopThread();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settings = settings;
        // Counters left from an earlier run must not produce blocks in this one. IMMEDIATE begins
        // with the one block this start asks for.
        m_pendingImmediateBlocks = settings.triggerMode == CTrigger::IMMEDIATE ? 1 : 0;
        m_pendingTriggers = 0;
    }
    StartThread();
    // A very short run cannot overtake this line with its own "finished" state, because
    // OnAcquisitionFinished is queued to the instrument's thread.
    SetIsRunning(true);
}

void CSimulatedInstrument::StopMeasurement()
{
    StopThread();
    SetIsRunning(false);
}

void CSimulatedInstrument::SendTrigger()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Triggers without a live run or outside EXTERNAL mode are dropped, not saved for later.
        if (m_threadDone || m_settings.triggerMode != CTrigger::EXTERNAL) {
            return;
        }
        ++m_pendingTriggers;
    }
    m_wake.notify_all();
}

void CSimulatedInstrument::CalibrateZeroOffset(bool forceCalibration)
{
    // Leaves the simulated field as it is; the flag just selects the wording of the message.
    AddMessage(forceCalibration ? tr("Zero offset calibrated (forced)") : tr("Zero offset calibrated"));
}

void CSimulatedInstrument::RestoreZeroOffsetToFactory() { AddMessage(tr("Zero offset restored to the factory value")); }

void CSimulatedInstrument::StartThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequested = false;
        m_threadDone = false;
    }
    // Raised before the thread exists, so Acquire reads the number of its own run. The previous
    // thread has been joined by then, which makes the access free of races without the lock.
    ++m_runGeneration;
    m_thread = std::thread([this] { Acquire(); });
}

// Can be called with no thread running. It must not be called from the acquisition thread, which
// cannot join itself, nor with m_mutex held, since Acquire needs the lock to leave its loop.
void CSimulatedInstrument::StopThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequested = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CSimulatedInstrument::OnAcquisitionFinished(std::uint64_t generation)
{
    // The notice was queued, so StartMeasurement may already have joined the old thread and begun
    // another. Acting on it would stop that new run.
    if (generation != m_runGeneration) {
        return;  // a newer run has started meanwhile
    }
    StopThread();
    SetIsRunning(false);
}

// The acquisition thread. Blocks are built outside the lock; the GUI thread only ever waits
// for the lock while a few numbers are copied.
void CSimulatedInstrument::Acquire()
{
    using Clock = std::chrono::steady_clock;
    const std::uint64_t generation = m_runGeneration;
    QThread* const ownerThread = thread();

    std::unique_lock<std::mutex> lock(m_mutex);
    const std::int64_t runWallStartNs = WallClockNs();
    const double runSimulatedStart = m_simulatedSeconds;
    Clock::time_point deadline = Clock::now();
    bool first = true;

    while (!m_stopRequested) {
        // Works on a copy, so one block keeps the same settings from its pacing to its samples
        // even if m_settings changes while the lock is released.
        const SAcquisitionSettings settings = m_settings;
        const bool immediate = settings.triggerMode == CTrigger::IMMEDIATE;
        // Also reached when a running acquisition is switched to IMMEDIATE by a parameter change:
        // nothing is pending, so the run ends.
        if (immediate && m_pendingImmediateBlocks <= 0) {
            break;
        }

        // IMMEDIATE: the block is ready once its samples are taken. The paced modes: one
        // block per display period (CONTINUOUS blocks are contiguous in time, so their
        // period equals their duration when the settings are consistent).
        const double period =
            std::max(immediate ? settings.BlockDuration() : settings.BlockPeriod(), 1.0 / kMaxBlockRate);
        const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
        if (first || immediate) {
            deadline = Clock::now() + step;
        } else {
            // Adds to the planned time and not to the current one, so the time spent building
            // blocks does not accumulate as drift.
            deadline += step;
            if (deadline < Clock::now() - step) {
                deadline = Clock::now();  // fell behind: skip ahead rather than burst
            }
        }
        first = false;

        const auto settingsChanged = [&] {
            return m_stopRequested || m_pendingTriggers > 0 || m_settings.triggerMode != settings.triggerMode;
        };
        // Releases the lock while waiting. A trigger ends the wait early: with a 100 ms period,
        // one at 30 ms gives a block at once, while the next deadline is still 200 ms. Changes
        // other than the trigger mode do not interrupt the wait.
        m_wake.wait_until(lock, deadline, settingsChanged);
        if (m_stopRequested) {
            break;
        }
        // No block is made from the outdated mode. Setting first gives the new mode a full wait of
        // its own.
        if (m_settings.triggerMode != settings.triggerMode) {
            first = true;
            continue;
        }
        if (m_pendingTriggers > 0) {
            --m_pendingTriggers;
        }

        const double blockStart = m_simulatedSeconds;
        // Contiguous modes advance by the samples' own duration. The others include the pause
        // between blocks: a 0.1 s block on a 0.5 s period advances 0.5 s.
        m_simulatedSeconds += settings.triggerMode == CTrigger::CONTINUOUS || immediate
                                  ? settings.BlockDuration()
                                  : std::max(period, settings.BlockDuration());
        // Derived from simulated time, so thread scheduling does not disturb the spacing of the
        // stamps. A block starting 0.25 s into the run is stamped 250,000,000 ns after its start.
        const std::int64_t wallNs = runWallStartNs + static_cast<std::int64_t>((blockStart - runSimulatedStart) * 1e9);
        lock.unlock();

        QSharedPointer<CMeasureBlock> block = m_simulator.MakeBlock(settings, blockStart, wallNs);
        // Built on this thread; hand the objects to the instrument's thread, where the
        // program uses and eventually deletes them.
        for (const QSharedPointer<CFieldIntensityResult>& sample : block->GetResults()) {
            // Qt lets an object be moved away just from the thread it lives in, so this happens
            // here, and before the emit makes the block visible to others.
            sample->moveToThread(ownerThread);
        }
        block->GetBprime().moveToThread(ownerThread);
        block->moveToThread(ownerThread);
        emit OnNewMeasureBlock(block);

        lock.lock();
        if (immediate) {
            // Counted down after the block is emitted, so starts arriving meanwhile still see it
            // as the one being taken.
            --m_pendingImmediateBlocks;
        }
    }

    const bool finishedByItself = !m_stopRequested;
    // Set under the same lock hold as the decision to leave the loop. StartMeasurement therefore
    // cannot add a block to a thread that will no longer take it.
    m_threadDone = true;
    lock.unlock();
    if (finishedByItself) {
        // Queued because OnAcquisitionFinished joins this thread and so has to run on another one.
        // After a requested stop, the caller does the joining itself.
        QMetaObject::invokeMethod(
            this, [this, generation] { OnAcquisitionFinished(generation); }, Qt::QueuedConnection);
    }
}
