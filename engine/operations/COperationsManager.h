// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CInstrumentSupervisor;
class CPluginsManager;
class CSettings;

/// Owns the measure and the mapping operation and knows which one is active.
///
/// Start-up form: the operations themselves are not here yet, so no operation is ever
/// active and leaving one never loses data. The constructor and `ClearActiveOperation` are
/// the interface the application object and the main view model already use.
class COperationsManager : public QObject
{
    Q_OBJECT
public:
    /// None of the three is owned; all outlive the manager.
    COperationsManager(CSettings* settings, CPluginsManager* pluginsManager, CInstrumentSupervisor* supervisor,
                       QObject* parent = nullptr);
    ~COperationsManager() override;

    /// Whether an operation is active.
    bool HasActiveOperation() const { return false; }
    /// Stops, resets and deactivates the active operation (saving its parameter file); none is
    /// active afterwards.
    void ClearActiveOperation();

private:
    CSettings* m_settings = nullptr;
    CPluginsManager* m_pluginsManager = nullptr;
    CInstrumentSupervisor* m_supervisor = nullptr;
};
