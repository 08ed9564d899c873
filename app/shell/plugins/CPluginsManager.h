// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class CSettings;
class CInstrumentPlugin;
class CMapperPlugin;
class CTriggerPlugin;

/// Loads the instrument, mapper and trigger plug-in libraries once at start-up and keeps the
/// plug-in objects they create for the whole run.
///
/// Every file of the three folders (`CSettings::InstrumentDriverPluginsPath`,
/// `MapperPluginsPath`, `TriggerPluginsPath`) is tried as a library, sorted by suffix and
/// then by name. A file that does not load, lacks the entry point, yields null or throws is
/// logged and skipped; the others still load. Libraries are never unloaded, so the code of
/// every plug-in object stays in the process until it ends.
///
/// The lists hold plain pointers in load order. `UnloadPlugins` stops each one and schedules
/// its deletion at quit, after which the lists are empty; whatever is still listed when the
/// manager is destroyed is deleted there without being stopped. GUI thread only.
class CPluginsManager : public QObject
{
    Q_OBJECT
public:
    /// `settings` is not owned and must outlive the manager.
    explicit CPluginsManager(CSettings* settings, QObject* parent = nullptr);
    ~CPluginsManager() override;

    /// Instrument, then mapper, then trigger plug-ins. Called once.
    void LoadPlugins();
    void LoadInstrumentPlugins();
    void LoadMapperPlugins();
    void LoadTriggerPlugins();

    const QList<CInstrumentPlugin*>& GetInstrumentPlugins() const { return m_InstrumentPlugins; }
    const QList<CMapperPlugin*>& GetMapperPlugins() const { return m_MapperPlugins; }
    const QList<CTriggerPlugin*>& GetTriggerPlugins() const { return m_TriggerPlugins; }

    /// Stops every plug-in object (instruments, mappers, triggers, each in load order),
    /// schedules it for deferred deletion and empties the lists. Called once at quit.
    void UnloadPlugins();

    /// The files of `folder` in the order they are tried: files only, by suffix, then by file
    /// name, both case-sensitive. Empty when the folder does not exist.
    static QStringList PluginFilesInLoadOrder(const QString& folder);

    /// Whether the mapper's `Mode` names the interface it implements: 2 a stop-and-go mapper,
    /// anything else an on-the-fly one. Mappers that fail this are not listed.
    static bool IsMapperModeConsistent(CMapperPlugin& mapper);

private:
    QList<CInstrumentPlugin*> m_InstrumentPlugins;
    QList<CMapperPlugin*> m_MapperPlugins;
    QList<CTriggerPlugin*> m_TriggerPlugins;
    CSettings* m_Settings = nullptr;
};
