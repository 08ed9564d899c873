// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/plugins/CPluginsManager.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <algorithm>
#include <exception>

#include "app/shell/settings/CSettings.h"
#include "types/plugins/CInstrumentPlugin.h"
#include "types/plugins/CMapperPlugin.h"
#include "types/plugins/CMapperPluginOnTheFly.h"
#include "types/plugins/CMapperPluginStopAndGo.h"
#include "types/plugins/CTriggerPlugin.h"

namespace {

/// What differs between the three loaders.
struct LoaderTraits
{
    const char* entryPoint;
    const char* noEntryPointMessage;
    bool isInstrumentLoader;  ///< info-level messages, one load attempt, warnings on failure
};

const LoaderTraits kInstrumentLoader{"CreateInstrumentPlugin",
                                     "Could not create instrument plugin from the loaded library", true};
const LoaderTraits kMapperLoader{"CreateMapperPlugin", "Could not create mapper plugin from the loaded library", false};
const LoaderTraits kTriggerLoader{"CreateTriggerPlugin", "Could not create trigger plugin from the loaded library",
                                  false};

/// Loads one library; the mapper and trigger loaders give a library a second chance.
bool LoadLibrary(QLibrary& library, const LoaderTraits& traits)
{
    if (library.load()) {
        return true;
    }
    if (traits.isInstrumentLoader) {
        qInfo().noquote() << library.errorString();
        return false;
    }
    qDebug().noquote() << library.errorString();
    if (library.load()) {
        return true;
    }
    qDebug().noquote() << library.errorString();
    return false;
}

/// Loads every file of `folder` and appends what each entry point returns to `plugins`.
/// Returns how many libraries could be loaded (whether or not they yielded an object).
template <typename Plugin>
int LoadFolder(const QString& folder, const LoaderTraits& traits, QList<Plugin*>& plugins)
{
    int loadedLibraries = 0;
    for (const QString& fileName : CPluginsManager::PluginFilesInLoadOrder(folder)) {
        // The handle goes out of scope after each file, but QLibrary never unloads on
        // destruction: the code of every plug-in object stays mapped until the process ends.
        QLibrary library(folder + QLatin1Char('/') + fileName);
        if (!LoadLibrary(library, traits)) {
            continue;
        }
        ++loadedLibraries;
        if (traits.isInstrumentLoader) {
            qInfo().noquote() << "library" << fileName << "loaded";
        } else {
            qDebug().noquote() << "library" << fileName << "loaded";
        }

        using EntryPoint = Plugin* (*)();
        const auto create = reinterpret_cast<EntryPoint>(library.resolve(traits.entryPoint));
        if (!create) {
            qDebug().noquote() << traits.noEntryPointMessage;
            continue;
        }

        // A foreign library may break the no-exception rule of its entry point; one bad
        // plug-in must not stop the others or the program.
        Plugin* plugin = nullptr;
        try {
            plugin = create();
        } catch (const std::exception& error) {
            qWarning().noquote() << "Plugin" << fileName << "failed in" << traits.entryPoint << ":" << error.what();
        } catch (...) {
            qWarning().noquote() << "Plugin" << fileName << "failed in" << traits.entryPoint;
        }
        if (plugin) {
            plugins.append(plugin);
        }
    }
    return loadedLibraries;
}

template <typename Plugin>
void StopAndDelete(QList<Plugin*>& plugins)
{
    for (Plugin* plugin : qAsConst(plugins)) {
        try {
            plugin->Stop();
        } catch (const std::exception& error) {
            qWarning().noquote() << "Error occured when stopping the plugin" << plugin->metaObject()->className() << ":"
                                 << error.what();
        } catch (...) {
            qWarning().noquote() << "Error occured when stopping the plugin" << plugin->metaObject()->className();
        }
        plugin->deleteLater();
    }
    plugins.clear();
}

}  // namespace

CPluginsManager::CPluginsManager(CSettings* settings, QObject* parent) : QObject(parent), m_Settings(settings) {}

CPluginsManager::~CPluginsManager()
{
    // Objects that were never handed to `UnloadPlugins` would otherwise outlive the manager
    // with nobody left to delete them. No event loop is guaranteed to run after this point,
    // so they go at once rather than through deferred deletion.
    qDeleteAll(m_InstrumentPlugins);
    qDeleteAll(m_MapperPlugins);
    qDeleteAll(m_TriggerPlugins);
}

QStringList CPluginsManager::PluginFilesInLoadOrder(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        return {};
    }
    QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Unsorted);
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const int bySuffix = QString::compare(a.suffix(), b.suffix(), Qt::CaseSensitive);
        if (bySuffix != 0) {
            return bySuffix < 0;
        }
        return QString::compare(a.fileName(), b.fileName(), Qt::CaseSensitive) < 0;
    });
    QStringList names;
    names.reserve(files.size());
    for (const QFileInfo& file : qAsConst(files)) {
        names.append(file.fileName());
    }
    return names;
}

void CPluginsManager::LoadPlugins()
{
    LoadInstrumentPlugins();
    LoadMapperPlugins();
    LoadTriggerPlugins();
}

void CPluginsManager::LoadInstrumentPlugins()
{
    const QString folder = m_Settings ? m_Settings->InstrumentDriverPluginsPath() : QString();
    qInfo().noquote().nospace() << "Loading Instrument plugin in " << folder;
    if (folder.isEmpty() || !QDir(folder).exists()) {
        qWarning() << "Unable to load any instrument plugins";
        return;
    }
    if (LoadFolder(folder, kInstrumentLoader, m_InstrumentPlugins) == 0) {
        qWarning() << "Unable to load any instrument plugins";
    }
}

void CPluginsManager::LoadMapperPlugins()
{
    const QString folder = m_Settings ? m_Settings->MapperPluginsPath() : QString();
    QList<CMapperPlugin*> loaded;
    LoadFolder(folder, kMapperLoader, loaded);
    // The mapping operation picks the interface by `Mode` and casts; a mapper whose `Mode`
    // names the other class would leave it holding null, so it is refused here, once.
    for (CMapperPlugin* mapper : qAsConst(loaded)) {
        if (IsMapperModeConsistent(*mapper)) {
            m_MapperPlugins.append(mapper);
        } else {
            qWarning().noquote() << "Mapper plugin" << mapper->Name << "refused: its mode" << mapper->Mode
                                 << "does not match its interface";
            mapper->deleteLater();
        }
    }
}

bool CPluginsManager::IsMapperModeConsistent(CMapperPlugin& mapper)
{
    if (mapper.Mode == CMapperPlugin::kModeStopAndGo) {
        return dynamic_cast<CMapperPluginStopAndGo*>(&mapper) != nullptr;
    }
    return dynamic_cast<CMapperPluginOnTheFly*>(&mapper) != nullptr;
}

void CPluginsManager::LoadTriggerPlugins()
{
    const QString folder = m_Settings ? m_Settings->TriggerPluginsPath() : QString();
    LoadFolder(folder, kTriggerLoader, m_TriggerPlugins);
}

void CPluginsManager::UnloadPlugins()
{
    StopAndDelete(m_InstrumentPlugins);
    StopAndDelete(m_MapperPlugins);
    StopAndDelete(m_TriggerPlugins);
}
