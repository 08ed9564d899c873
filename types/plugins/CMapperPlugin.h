// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "types/TypesExport.h"
#include "types/core/COrientation.h"
#include "types/core/CPosition.h"
#include "types/plugins/CPlugin.h"

/// What "CreateMapperPlugin" returns: something that moves the probe or reports where it is.
///
/// `Mode` tells the program which subclass the object is: 2 is a `CMapperPluginStopAndGo`,
/// any other value is treated as a `CMapperPluginOnTheFly` (1). The program checks with a
/// dynamic cast and refuses an object whose `Mode` does not match its class, so the type
/// information of all three classes lives in the types library (out-of-line destructors).
///
/// Threading: every call arrives on the GUI thread; `Ready` and `Acquire` may be emitted from
/// any thread (the program's connections are queued).
class QUVEXAL_TYPES_EXPORT CMapperPlugin : public CPlugin
{
    Q_OBJECT
public:
    static constexpr int kModeOnTheFly = 1;
    static constexpr int kModeStopAndGo = 2;

    explicit CMapperPlugin(QObject* parent = nullptr);
    ~CMapperPlugin() override;

    /// The probe's current position, in the mapper's own unit.
    virtual CPosition GetPosition() = 0;
    /// The probe's current orientation, in degrees.
    virtual COrientation GetOrientation() = 0;
    /// Called when the user closes the main window and the close is allowed.
    virtual void OnCloseRequested() = 0;

    // Plain fields, set by the plug-in when it builds the object.
    int Mode = kModeOnTheFly;
    QString Name;
};

/// Entry point of a mapper library: no arguments, a new plug-in object or null.
using CreateMapperPluginFunction = CMapperPlugin* (*)();
