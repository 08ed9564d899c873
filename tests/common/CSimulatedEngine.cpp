// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/CSimulatedEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QtTest>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationsManager.h"
#include "types/plugins/CInstrument.h"
#include "types/plugins/CInstrumentListProvider.h"
#include "types/plugins/CInstrumentPlugin.h"

// Builds settings, plug-ins, supervisor and operations manager in that order, because each later
// object takes raw pointers to earlier ones, and takes them down from the manager backwards. The
// checks in Start leave only Start itself when they fail, so a caller has to test for failure
// before it uses the accessors. The manager is created last, which lets Stop use it as the sign of
// a complete start. The settings stay alive after Stop.
CSimulatedEngine::CSimulatedEngine() = default;

CSimulatedEngine::~CSimulatedEngine() = default;

void CSimulatedEngine::Start(const Options& options)
{
    if (!options.keepApplicationData) {
        // Has to happen before CSettings is built, because the settings files of an earlier start
        // lie in this folder.
        QDir(ApplicationConstants::AppDataFolder).removeRecursively();
    }
    m_settings = std::make_unique<CSettings>(QStringLiteral(QUVEXAL_BIN_DIR));
    m_settings->setSaveRecordingsAsCsv(true);
    if (!options.storagePath.isEmpty()) {
        m_settings->setDefaultStoragePath(options.storagePath);
    }
    m_plugins = std::make_unique<CPluginsManager>(m_settings.get());
    m_plugins->LoadPlugins();
    QVERIFY2(!m_plugins->GetInstrumentPlugins().isEmpty(), "the simulated instrument was not built");
    m_supervisor = std::make_unique<CInstrumentSupervisor>(m_settings.get());
    for (CInstrumentPlugin* plugin : m_plugins->GetInstrumentPlugins()) {
        plugin->Start();
        m_supervisor->AddInstrumentListProvider(plugin->GetInstrumentListProvider());
    }
    // Keeps the event loop running while it polls, so a plug-in can list its instrument some time
    // after its Start.
    QTRY_VERIFY_WITH_TIMEOUT(!m_supervisor->GetAvailableInstruments().isEmpty(), 3000);
    m_instrument = m_supervisor->GetAvailableInstruments().first();
    if (options.connectInstrument) {
        QVERIFY(m_instrument->Connect());
        m_connected = true;
    }
    m_supervisor->SetActiveInstrument(m_instrument);
    QVERIFY(m_supervisor->GetHasActiveInstrument());
    m_manager = std::make_unique<COperationsManager>(m_settings.get(), m_plugins.get(), m_supervisor.get());
}

void CSimulatedEngine::Stop()
{
    if (!m_manager) {
        return;
    }
    m_manager->ClearActiveOperation();
    m_manager.reset();
    m_supervisor->ClearActiveInstrument();
    if (m_connected) {
        m_instrument->Disconnect();
        m_connected = false;
    }
    // An instrument's code can belong to a plug-in, so this reference goes before the plug-ins are
    // unloaded.
    m_instrument.reset();
    m_supervisor.reset();
    m_plugins->UnloadPlugins();
    // Objects given to deleteLater would otherwise wait for an event loop; here they go while the
    // plug-ins manager still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_plugins.reset();
}
