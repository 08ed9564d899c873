// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugins/simulated-instrument/CSimulatedInstrumentListProvider.h"
#include "types/plugins/CInstrumentPlugin.h"

/// The simulated instrument driver: one provider listing two simulated teslameters.
class CSimulatedInstrumentPlugin : public CInstrumentPlugin
{
    Q_OBJECT
public:
    explicit CSimulatedInstrumentPlugin(QObject* parent = nullptr);
    ~CSimulatedInstrumentPlugin() override;

    void Start() override;
    void Stop() override;
    CInstrumentListProvider* GetInstrumentListProvider() override;

private:
    CSimulatedInstrumentListProvider m_provider;
};
