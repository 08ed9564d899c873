// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/simulated-instrument/CSimulatedInstrumentPlugin.h"

#include <QDebug>

#include "types/plugins/PluginMetaTypes.h"

namespace {
// Ties the provider to the driver's life cycle: Start begins a delayed discovery, Stop ends it
// together with running acquisitions, and the exported factory creates the plug-in.
constexpr int kDiscoveryDelayMs = 150;
}

CSimulatedInstrumentPlugin::CSimulatedInstrumentPlugin(QObject* parent) : CInstrumentPlugin(parent) {}

CSimulatedInstrumentPlugin::~CSimulatedInstrumentPlugin() = default;

void CSimulatedInstrumentPlugin::Start()
{
    qInfo() << "Simulated instrument driver started";
    m_provider.Discover(kDiscoveryDelayMs);
}

void CSimulatedInstrumentPlugin::Stop()
{
    m_provider.StopAll();
    qInfo() << "Simulated instrument driver stopped";
}

CInstrumentListProvider* CSimulatedInstrumentPlugin::GetInstrumentListProvider() { return &m_provider; }

extern "C" Q_DECL_EXPORT CInstrumentPlugin* CreateInstrumentPlugin()
{
    // Exceptions must not escape through the C interface, so a failed registration or construction
    // is reported as a null pointer.
    try {
        RegisterPluginMetaTypes();
        return new CSimulatedInstrumentPlugin;
    } catch (...) {
        return nullptr;
    }
}
