// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The objects the operations live among, built as the program builds them, with the shared fake
// instrument writing its calls to the event log.

#include <QSharedPointer>
#include <QString>

#include "OperationFakes.h"
#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationsManager.h"

/// Settings of the program in `programFolder` (its plug-in folders below it), plug-in manager,
/// supervisor, the fake instrument (not yet active) and the operations manager.
struct OperationsBench
{
    explicit OperationsBench(const QString& programFolder = QStringLiteral("/nonexistent")) : settings(programFolder)
    {
        instrument->eventLog = &EventLog();
    }
    CSettings settings;
    CPluginsManager plugins{&settings};
    CInstrumentSupervisor supervisor{&settings};
    QSharedPointer<CFakeInstrument> instrument = QSharedPointer<CFakeInstrument>::create();
    COperationsManager manager{&settings, &plugins, &supervisor};

    COperationMeasure& measure() { return *manager.GetOperationMeasure(); }
    COperationMapping& mapping() { return *manager.GetOperationMapping(); }
};
