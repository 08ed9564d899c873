// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/operations/COperationsManager.h"

#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CUtils.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "types/plugins/CInstrument.h"

// Keeps at most one operation active and moves between operations on request. No operation is
// active after construction. A switch does not ask the user: a caller that wants the question
// calls ConfirmOperationChange first and SetActiveOperation after a yes. Leaving goes through
// LeaveActiveOperation, whether another operation follows or not.
COperationsManager::COperationsManager(CSettings* settings, CPluginsManager* pluginsManager,
                                       CInstrumentSupervisor* supervisor, QObject* parent)
    : QObject(parent),
      m_OperationMeasure(settings, pluginsManager, supervisor, this),
      m_OperationMapping(settings, pluginsManager, supervisor, this),
      m_Supervisor(supervisor)
{
}

COperationsManager::~COperationsManager() = default;

bool COperationsManager::ConfirmOperationChange(COperation* target)
{
    // Also covers null for null, when no operation is active and none is wanted.
    if (target == m_ActiveOperation) {
        return true;
    }
    if (m_ActiveOperation == nullptr) {
        return true;
    }
    if (!m_ActiveOperation->HasUnsavedData() && !m_ActiveOperation->GetSessionInProgress()) {
        return true;
    }
    // Only the answer is returned; the run and its data stay untouched until the switch itself.
    return CUtils::ShowQuestionBox(ApplicationConstants::QuitOperationQuestion,
                                   ApplicationConstants::QuitOperationInformative);
}

void COperationsManager::SetActiveOperation(COperation* operation)
{
    if (operation == nullptr) {
        ClearActiveOperation();
        return;
    }
    // Without this return, selecting the active operation again would stop its run and reset its
    // data.
    if (operation == m_ActiveOperation) {
        return;
    }
    LeaveActiveOperation();

    // The instrument acquires with what the new operation's settings hold from now on, and
    // every edit on a parameter panel reaches it at once.
    CInstrumentSupervisor* supervisor = operation->GetInstrumentSupervisor();
    // Null without a supervisor or an instrument; the switch then goes on without handing over
    // settings.
    const QSharedPointer<CInstrument> instrument =
        supervisor != nullptr ? supervisor->GetInstrument().toStrongRef() : QSharedPointer<CInstrument>();
    if (instrument) {
        instrument->SetMeasurementParameters(operation->MeasurementParameters());
    }

    // Set before Activate, so code that runs during activation and asks for the active operation
    // gets the new one.
    m_ActiveOperation = operation;
    operation->Activate();
}

void COperationsManager::ClearActiveOperation() { LeaveActiveOperation(); }

void COperationsManager::LeaveActiveOperation()
{
    COperation* operation = m_ActiveOperation;
    if (operation == nullptr) {
        return;
    }
    // Stop before reset: a run still going would add blocks to the dataset being cleared.
    operation->StopSession();
    operation->ResetSession();
    operation->Deactivate();
    // Cleared last: code called during the three steps above still sees the old operation as
    // active.
    m_ActiveOperation = nullptr;
}
