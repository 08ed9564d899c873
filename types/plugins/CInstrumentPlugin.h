// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/TypesExport.h"
#include "types/plugins/CPlugin.h"

class CInstrumentListProvider;

/// What "CreateInstrumentPlugin" returns: one instrument driver.
///
/// At start-up the program calls `Start`, then `GetInstrumentListProvider`, and hands the
/// provider to the instrument supervisor. The provider belongs to the plug-in object and must
/// live as long as it; the supervisor guards its pointer, so a provider deleted with its
/// plug-in at shutdown is simply no longer asked.
class QUVEXAL_TYPES_EXPORT CInstrumentPlugin : public CPlugin
{
    Q_OBJECT
public:
    explicit CInstrumentPlugin(QObject* parent = nullptr);
    ~CInstrumentPlugin() override;

    virtual CInstrumentListProvider* GetInstrumentListProvider() = 0;
};

/// Entry point of an instrument driver library: no arguments, a new plug-in object or null.
/// Libraries export it with C linkage under exactly this name and never let an exception out.
using CreateInstrumentPluginFunction = CInstrumentPlugin* (*)();
