// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "engine/operations/COperationMapping.h"
#include "engine/operations/COperationMeasure.h"

class CInstrumentSupervisor;
class CPluginsManager;
class CSettings;

/// Owns the measure and the mapping operation for the whole run and knows which one is
/// active. It asks before an operation holding unsaved data or a run in progress is left, and
/// switches in a fixed order: stop, reset and deactivate the old operation (which saves its
/// parameter file), hand the new one's acquisition settings to the active instrument, then
/// activate it (which reads its parameter file). GUI thread only.
class COperationsManager : public QObject
{
    Q_OBJECT
public:
    /// None of the three is owned; all outlive the manager.
    COperationsManager(CSettings* settings, CPluginsManager* pluginsManager, CInstrumentSupervisor* supervisor,
                       QObject* parent = nullptr);
    ~COperationsManager() override;

    COperationMeasure* GetOperationMeasure() { return &m_OperationMeasure; }
    COperationMapping* GetOperationMapping() { return &m_OperationMapping; }

    /// The active operation, or null.
    COperation* GetActiveOperation() const { return m_ActiveOperation; }
    bool HasActiveOperation() const { return m_ActiveOperation != nullptr; }

    /// Whether the caller may leave the active operation for `target` (null for a page that is
    /// no operation, or for closing the main window). Asks the user only when data or a run
    /// would be lost.
    bool ConfirmOperationChange(COperation* target);
    /// Makes `operation` the active one; nothing when it already is. Null is the same as
    /// `ClearActiveOperation`.
    void SetActiveOperation(COperation* operation);
    /// Stops, resets and deactivates the active operation; none is active afterwards.
    void ClearActiveOperation();

private:
    void LeaveActiveOperation();

    // Declaration order is construction order.
    COperationMeasure m_OperationMeasure;
    COperationMapping m_OperationMapping;
    COperation* m_ActiveOperation = nullptr;
    CInstrumentSupervisor* m_Supervisor = nullptr;
};
