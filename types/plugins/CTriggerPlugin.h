// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "types/TypesExport.h"
#include "types/plugins/CPlugin.h"

/// What "CreateTriggerPlugin" returns: an external trigger source for the EXTERNAL mode.
///
/// The program starts it at the start of a run (in a mapping run at each acquisition) and
/// stops it at the end (and before each stop-and-go move), always on the GUI thread.
/// `Trigger` is not connected by the program; a trigger source paces the instrument directly.
class QUVEXAL_TYPES_EXPORT CTriggerPlugin : public CPlugin
{
    Q_OBJECT
public:
    explicit CTriggerPlugin(QObject* parent = nullptr);
    ~CTriggerPlugin() override;

    /// Called at every close request of the main window, whatever the answer.
    virtual void OnCloseRequested() = 0;

    /// Plain field, set by the plug-in; shown in the trigger list.
    QString Name;

signals:
    void Trigger();
};

/// Entry point of a trigger library: no arguments, a new plug-in object or null.
using CreateTriggerPluginFunction = CTriggerPlugin* (*)();
