// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the view-model tests share: a real measure operation with its recording manager and
// dataset, an active fake instrument that logs its calls, trigger plug-ins of the test's
// choosing, and a counter of every signal an object emits.

#include <QMetaMethod>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationMeasure.h"
#include "tests/operations/OperationFakes.h"

/// The fake instrument that also logs its zero-offset calls.
class CViewModelInstrument : public CFakeInstrument
{
    Q_OBJECT
public:
    using CFakeInstrument::CFakeInstrument;
    void CalibrateZeroOffset(bool forceCalibration) override
    {
        EventLog().append(QStringLiteral("instrument.zeroOffset %1").arg(forceCalibration ? "forced" : "checked"));
        if (onZeroOffset) {
            onZeroOffset();
        }
    }
    void RestoreZeroOffsetToFactory() override
    {
        EventLog().append(QStringLiteral("instrument.factoryZeroOffset"));
        if (onZeroOffset) {
            onZeroOffset();
        }
    }
    /// Run inside either zero-offset call, while it blocks the caller.
    std::function<void()> onZeroOffset;
};

/// The measure operation with trigger plug-ins set by the test instead of loaded ones.
class CTestMeasureOperation : public COperationMeasure
{
    Q_OBJECT
public:
    using COperationMeasure::COperationMeasure;
    QList<CTriggerPlugin*> triggers;
    const QList<CTriggerPlugin*>* GetTriggerPlugins() override { return &triggers; }
};

struct ViewModelBench
{
    explicit ViewModelBench(bool withInstrument = true)
    {
        instrument->eventLog = &EventLog();
        instrument->SetModel(QStringLiteral("QMT-3A"));
        instrument->SetSerialNumber(QStringLiteral("QX-0417"));
        if (withInstrument) {
            supervisor.SetActiveInstrument(instrument);
        }
        EventLog().clear();
    }
    CSettings settings{QStringLiteral("/nonexistent")};
    CPluginsManager plugins{&settings};
    CInstrumentSupervisor supervisor{&settings};
    QSharedPointer<CViewModelInstrument> instrument = QSharedPointer<CViewModelInstrument>::create();
    CTestMeasureOperation measure{&settings, &plugins, &supervisor};

    CRecordingManagerMeasure& manager() { return *measure.GetRecordingManager(); }
    CDataSetMeasurement& dataSet() { return *measure.GetRecordingManager()->GetDataSet(); }
    CMeasurementParameters& parameters() { return *measure.MeasurementParameters(); }
};

/// Counts every signal `object` emits from its construction on (QObject's own left out).
class CSignalCounter
{
public:
    explicit CSignalCounter(QObject* object)
    {
        const QMetaObject* meta = object->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal) {
                m_names << QString::fromLatin1(method.name());
                m_spies.push_back(std::make_unique<QSignalSpy>(object, method));
            }
        }
    }
    /// The names of the signals emitted, once per emission, in signal order.
    QStringList Emitted() const
    {
        QStringList emitted;
        for (std::size_t i = 0; i < m_spies.size(); ++i) {
            for (int n = 0; n < m_spies[i]->count(); ++n) {
                emitted << m_names.at(static_cast<int>(i));
            }
        }
        return emitted;
    }
    void Clear()
    {
        for (auto& spy : m_spies) {
            spy->clear();
        }
    }

private:
    QStringList m_names;
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

#include "presentation/operations/CMeasurementOperationViewModel.h"

/// The measurement pages' base as a page of its own (no help page).
class CTestMeasurementPage : public CMeasurementOperationViewModel
{
    Q_OBJECT
public:
    using CMeasurementOperationViewModel::CMeasurementOperationViewModel;
    QString GetHelpPageName() override { return QString(); }
};
