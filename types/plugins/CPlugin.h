// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"

/// Common base of every object a plug-in library hands to the program.
///
/// Threading: the program creates, starts, stops and deletes plug-in objects on the GUI thread.
/// A plug-in may run threads of its own, but everything it emits towards the program must be
/// a signal (the program's connections are automatic or queued).
///
/// Lifetime: the object returned by an entry point belongs to the program from then on. At
/// shutdown the program calls `Stop` and then deletes the object with `deleteLater`; the
/// library itself is never unloaded, so code and vtables outlive every object.
class QUVEXAL_TYPES_EXPORT CPlugin : public QObject
{
    Q_OBJECT
public:
    explicit CPlugin(QObject* parent = nullptr);
    ~CPlugin() override;

    virtual void Start() = 0;
    virtual void Stop() = 0;
};
