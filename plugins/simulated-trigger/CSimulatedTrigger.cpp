// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/simulated-trigger/CSimulatedTrigger.h"

#include <QDebug>

#include "types/plugins/PluginMetaTypes.h"

// Relays a repeating timer to the Trigger signal between Start and Stop, and counts each Start,
// Stop and close request for reading through the properties. The counters only go up.
CSimulatedTrigger::CSimulatedTrigger(QObject* parent) : CTriggerPlugin(parent)
{
    Name = QStringLiteral("Simulated trigger");
    m_pulses.setInterval(kPulsePeriodMs);
    connect(&m_pulses, &QTimer::timeout, this, &CTriggerPlugin::Trigger);
}

CSimulatedTrigger::~CSimulatedTrigger() = default;

void CSimulatedTrigger::Start()
{
    ++m_startCount;
    // The first pulse comes one full period later; a repeated Start restarts that period and still
    // counts.
    m_pulses.start();
    qInfo().noquote() << Name << "start, count" << m_startCount;
}

void CSimulatedTrigger::Stop()
{
    ++m_stopCount;
    m_pulses.stop();
    qInfo().noquote() << Name << "stop, count" << m_stopCount;
}

void CSimulatedTrigger::OnCloseRequested()
{
    ++m_closeRequestCount;
    qInfo().noquote() << Name << "close requested, count" << m_closeRequestCount;
}

extern "C" Q_DECL_EXPORT CTriggerPlugin* CreateTriggerPlugin()
{
    try {
        RegisterPluginMetaTypes();
        return new CSimulatedTrigger;
    } catch (...) {
        // A failed creation is reported as null, since no exception may cross the C interface.
        return nullptr;
    }
}
