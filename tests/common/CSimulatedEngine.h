// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <QString>
#include <memory>

class CInstrument;
class CInstrumentSupervisor;
class COperationsManager;
class CPluginsManager;
class CSettings;

/// The engine as the program builds it over the simulated plug-ins: settings of the build
/// folder, the plug-ins loaded from the build's plug-in folders as the program loads them, the
/// first instrument they list made active, and the operations manager. For tests that run
/// whole sessions; the test chooses and drives the operation.
class CSimulatedEngine
{
public:
    struct Options
    {
        /// Connects the instrument before it is made active.
        bool connectInstrument = false;
        /// Folder of the recordings, the settings' default when empty.
        QString storagePath;
        /// Starts over the application-data folder an earlier start left (its settings and
        /// parameter files), as the next start of the program does.
        bool keepApplicationData = false;
    };

    CSimulatedEngine();
    ~CSimulatedEngine();
    CSimulatedEngine(const CSimulatedEngine&) = delete;
    CSimulatedEngine& operator=(const CSimulatedEngine&) = delete;

    /// Empties the application-data folder (unless asked to keep it) and builds everything (recordings also written as
    /// CSV); fails the running test when no instrument plug-in was built or none lists an
    /// instrument within 3 s.
    void Start(const Options& options);
    /// Lets go of the operation, the instrument and the plug-ins in that order; nothing when
    /// `Start` did not get as far as the manager.
    void Stop();

    CSettings& Settings() const { return *m_settings; }
    CPluginsManager& Plugins() const { return *m_plugins; }
    CInstrumentSupervisor& Supervisor() const { return *m_supervisor; }
    COperationsManager& Manager() const { return *m_manager; }
    const QSharedPointer<CInstrument>& Instrument() const { return m_instrument; }

private:
    std::unique_ptr<CSettings> m_settings;
    std::unique_ptr<CPluginsManager> m_plugins;
    std::unique_ptr<CInstrumentSupervisor> m_supervisor;
    std::unique_ptr<COperationsManager> m_manager;
    QSharedPointer<CInstrument> m_instrument;
    bool m_connected = false;
};
