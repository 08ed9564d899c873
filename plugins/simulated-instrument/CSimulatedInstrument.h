// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "plugins/simulated-instrument/CFieldSimulator.h"
#include "types/plugins/CInstrument.h"

/// What distinguishes one simulated instrument from another.
struct SSimulatedInstrumentInfo
{
    QString name;
    QString serialNumber;
    QString model;
    CInstrumentInterface::Interface interface = CInstrumentInterface::USB;
    QString ressourceName;
    QDateTime calibrationDate;
    QDateTime manufacturingDate;
    QString electronicsVersion;
    QString probeVersion;
    QString firmwareVersion;
    double maxAcquisitionRate = 10000.0;  ///< Hz
};

/// A three-axis teslameter on the simulated bench.
///
/// `StartMeasurement` starts an acquisition thread of the instrument's own, which emits one
/// block per acquisition from there: CONTINUOUS and TIMER at the display rate, EXTERNAL at the
/// display rate as if an external source triggered it, IMMEDIATE one block after which
/// `IsRunning` turns false. The acquisition reads `MeasurementParameters` on the GUI thread
/// (at the start and whenever a consistent set is signalled) and hands the thread a copy.
class CSimulatedInstrument : public CInstrument
{
    Q_OBJECT
public:
    CSimulatedInstrument(const SSimulatedInstrumentInfo& info, std::uint64_t seed, QObject* parent = nullptr);
    ~CSimulatedInstrument() override;

    /// How `Connect` behaves; test builds choose it from the environment.
    enum class ConnectBehaviour
    {
        Succeed,
        Fail,
        Throw
    };
    void SetConnectBehaviour(ConnectBehaviour behaviour) { m_connectBehaviour = behaviour; }

    /// The settings the next (or the running) acquisition uses.
    SAcquisitionSettings CurrentSettings() const;

public slots:
    void SendTrigger() override;
    bool Connect() override;
    void Disconnect() override;
    void StartMeasurement() override;
    void StopMeasurement() override;
    void CalibrateZeroOffset(bool forceCalibration = false) override;
    void RestoreZeroOffsetToFactory() override;

private:
    void AddMessage(const QString& message);
    void OnMeasurementParametersChanged(CMeasurementParameters* parameters);
    void OnParameterChanged();
    SAcquisitionSettings ReadSettings() const;
    void StartThread();
    void StopThread();
    void Acquire();
    void OnAcquisitionFinished(std::uint64_t generation);

    SSimulatedInstrumentInfo m_info;
    ConnectBehaviour m_connectBehaviour = ConnectBehaviour::Succeed;
    QPointer<CMeasurementParameters> m_watchedParameters;
    std::uint64_t m_runGeneration = 0;  ///< tells a finished run from the one that replaced it

    // Shared with the acquisition thread.
    mutable std::mutex m_mutex;  ///< protects everything down to m_simulator
    std::condition_variable m_wake;
    SAcquisitionSettings m_settings;
    bool m_stopRequested = false;
    int m_pendingImmediateBlocks = 0;
    int m_pendingTriggers = 0;
    bool m_threadDone = true;         ///< the acquisition thread has left its loop (or never ran)
    double m_simulatedSeconds = 0.0;  ///< acquisition time since construction
    CFieldSimulator m_simulator;      ///< used by the acquisition thread only

    std::thread m_thread;
};
