// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/settings/CSettingsPageViewModel.h"

#include <QDebug>
#include <QStringList>

#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CUtils.h"

namespace {

// Moves the settings between the file, the live settings object and the page's properties. A
// setter that changes a value emits a signal, and a slot of the same object then writes the value
// to the settings, refreshes the shortened path if there is one and marks the page unsaved.
// Loading runs through the same setters and slots, so code that loads has to settle the unsaved
// flag afterwards. This pointer is shared by the pages and has to be set before one is built,
// because the constructor copies it once.
CSettings* g_settings = nullptr;

// Shared body of the setters. Both value parameters deduce `T`, so a property and its setter
// argument must have exactly the same type, such as `qulonglong` for the measurement counts.
template <typename T, typename Signal>
bool Assign(CSettingsPageViewModel* owner, T& member, const T& value, Signal signal)
{
    // Stopping on an equal value ends the round trip between property, slot and settings, and
    // keeps a repeated value from marking the page unsaved.
    if (member == value) {
        return false;
    }
    // Stored before the signal goes out, because the slots write the member to the settings and
    // not the signal's argument.
    member = value;
    emit(owner->*signal)(member);
    return true;
}

}  // namespace

// The pointer is taken once, so a later `SetSettings` affects only pages built after it.
CSettingsPageViewModel::CSettingsPageViewModel(QObject* parent) : CPageViewModel(parent), m_settings(g_settings)
{
    SetName(QStringLiteral("Settings"));

    using VM = CSettingsPageViewModel;
    // These connections must exist before the first load: the shortened paths are filled only by
    // the slots that the load triggers. A loaded value equal to the member's initial one emits
    // nothing, which is fine for an empty path, as its short form is empty too.
    m_ownConnections = {
        connect(this, &VM::InstrumentParameterPathChanged, this, &VM::OnInstrumentParameterPathChanged),
        connect(this, &VM::InstrumentDriverPluginsPathChanged, this, &VM::OnInstrumentDriversPathChanged),
        connect(this, &VM::MapperPluginsPathChanged, this, &VM::OnMapperPluginsPathChanged),
        connect(this, &VM::TriggerPluginsPathChanged, this, &VM::OnTriggerPluginsPathChanged),
        connect(this, &VM::DefaultStoragePathChanged, this, &VM::OnDefaultStoragePathChanged),
        connect(this, &VM::SaveRecordingsAsCsvChanged, this, &VM::OnSaveRecordingsAsCsvChanged),
        connect(this, &VM::CheckForNewVersionChanged, this, &VM::OnCheckForNewVersionChanged),
        connect(this, &VM::MeasurementMaxMeasurementCountChanged, this,
                [this]() { OnMeasurementMaxMeasurementCountChanged(0); }),
        connect(this, &VM::MappingMaxMeasurementCountChanged, this,
                [this]() { OnMappingMaxMeasurementCountChanged(0); }),
        connect(this, &VM::LogMaxHistoryCountChanged, this, [this]() { OnLogMaxHistoryCountChanged(0); }),
    };

    // The settings' own signals are connected only after the load, so reading the file here does
    // not run the `mark` handlers.
    if (m_settings) {
        ReloadFromFile();
        ConnectSettings();
    } else {
        qWarning() << "Settings page opened without application settings";
    }
}

// Disconnecting here, while the members still exist, keeps the slots and lambdas from running on a
// partly destroyed object; the base class would drop the connections only later.
CSettingsPageViewModel::~CSettingsPageViewModel()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_ownConnections)) {
        disconnect(connection);
    }
    DisconnectSettings();
}

// Pages that already exist keep the pointer they copied. The returned pointer lets a caller put
// the earlier object back.
CSettings* CSettingsPageViewModel::SetSettings(CSettings* settings)
{
    CSettings* previous = g_settings;
    g_settings = settings;
    return previous;
}

CSettings* CSettingsPageViewModel::GetSettings() { return g_settings; }

// Drops leading directories until the rest fits. A 90-character path starting with
// "/measurements/" loses its first "/" (89 left), then "measurements/" (76 left), and comes out as
// ".../" plus 76 characters. The result can reach 84 characters, since the prefix is not counted
// against the limit.
QString CSettingsPageViewModel::ShortenPath(const QString& path)
{
    if (path.size() <= kShortPathLength) {
        return path;
    }
    QString rest = path;
    // Each pass removes at least one character, so the loop ends. A last part longer than the
    // limit leaves an empty rest, and the result is just ".../".
    while (rest.size() > kShortPathLength) {
        const int slash = rest.indexOf(QLatin1Char('/'));
        // Without a "/" nothing of the path can be kept whole.
        rest = slash < 0 ? QString() : rest.mid(slash + 1);
    }
    return QStringLiteral(".../") + rest;
}

QString CSettingsPageViewModel::GetHelpPageName() { return QStringLiteral("settings"); }

// Nothing is reloaded here: the constructor has already read the file, and reading it again would
// replace edits that are not saved yet.
void CSettingsPageViewModel::OnPageActivated() {}

// The page's own signal-to-slot connections stay until destruction, so edits through its setters
// are still written through and marked. The destructor disconnects the settings again, which then
// finds an empty list.
void CSettingsPageViewModel::DisconnectAll()
{
    // A page on its way out must not mark itself unsaved for what the next page writes.
    DisconnectSettings();
}

// Setters: compare, store, emit the new value.

void CSettingsPageViewModel::setInstrumentParameterPath(const QString& value)
{
    Assign(this, m_instrumentParameterPath, value, &CSettingsPageViewModel::InstrumentParameterPathChanged);
}

void CSettingsPageViewModel::setInstrumentDriverPluginsPath(const QString& value)
{
    Assign(this, m_instrumentDriverPluginsPath, value, &CSettingsPageViewModel::InstrumentDriverPluginsPathChanged);
}

void CSettingsPageViewModel::setMapperPluginsPath(const QString& value)
{
    Assign(this, m_mapperPluginsPath, value, &CSettingsPageViewModel::MapperPluginsPathChanged);
}

void CSettingsPageViewModel::setTriggerPluginsPath(const QString& value)
{
    Assign(this, m_triggerPluginsPath, value, &CSettingsPageViewModel::TriggerPluginsPathChanged);
}

void CSettingsPageViewModel::setDefaultStoragePath(const QString& value)
{
    Assign(this, m_defaultStoragePath, value, &CSettingsPageViewModel::DefaultStoragePathChanged);
}

// The short forms are display values: no slot here listens to their signals, so setting one
// neither reaches the settings nor marks the page. The next change of the full path overwrites it.
void CSettingsPageViewModel::setInstrumentParameterPathShort(const QString& value)
{
    Assign(this, m_instrumentParameterPathShort, value, &CSettingsPageViewModel::InstrumentParameterPathShortChanged);
}

void CSettingsPageViewModel::setInstrumentDriverPluginsPathShort(const QString& value)
{
    Assign(this, m_instrumentDriverPluginsPathShort, value,
           &CSettingsPageViewModel::InstrumentDriverPluginsPathShortChanged);
}

void CSettingsPageViewModel::setMapperPluginsPathShort(const QString& value)
{
    Assign(this, m_mapperPluginsPathShort, value, &CSettingsPageViewModel::MapperPluginsPathShortChanged);
}

void CSettingsPageViewModel::setTriggerPluginsPathShort(const QString& value)
{
    Assign(this, m_triggerPluginsPathShort, value, &CSettingsPageViewModel::TriggerPluginsPathShortChanged);
}

void CSettingsPageViewModel::setDefaultStoragePathShort(const QString& value)
{
    Assign(this, m_defaultStoragePathShort, value, &CSettingsPageViewModel::DefaultStoragePathShortChanged);
}

void CSettingsPageViewModel::setSaveRecordingsAsCsv(bool value)
{
    Assign(this, m_saveRecordingsAsCsv, value, &CSettingsPageViewModel::SaveRecordingsAsCsvChanged);
}

void CSettingsPageViewModel::setCheckForNewVersion(bool value)
{
    Assign(this, m_checkForNewVersion, value, &CSettingsPageViewModel::CheckForNewVersionChanged);
}

void CSettingsPageViewModel::setMeasurementMaxMeasurementCount(qulonglong value)
{
    Assign(this, m_measurementMaxMeasurementCount, value,
           &CSettingsPageViewModel::MeasurementMaxMeasurementCountChanged);
}

void CSettingsPageViewModel::setMappingMaxMeasurementCount(qulonglong value)
{
    Assign(this, m_mappingMaxMeasurementCount, value, &CSettingsPageViewModel::MappingMaxMeasurementCountChanged);
}

void CSettingsPageViewModel::setLogMaxHistoryCount(uint value)
{
    Assign(this, m_logMaxHistoryCount, value, &CSettingsPageViewModel::LogMaxHistoryCountChanged);
}

// Every edit is written through to the settings at once; the settings compare first, so only
// a real change reaches their listeners.

void CSettingsPageViewModel::OnInstrumentParameterPathChanged(QString path)
{
    if (m_settings) {
        m_settings->setInstrumentParameterPath(m_instrumentParameterPath);
    }
    setInstrumentParameterPathShort(ShortenPath(path));
    MarkUnsaved();
}

void CSettingsPageViewModel::OnMapperPluginsPathChanged(QString path)
{
    if (m_settings) {
        m_settings->setMapperPluginsPath(m_mapperPluginsPath);
    }
    setMapperPluginsPathShort(ShortenPath(path));
    MarkUnsaved();
}

void CSettingsPageViewModel::OnTriggerPluginsPathChanged(QString path)
{
    if (m_settings) {
        m_settings->setTriggerPluginsPath(m_triggerPluginsPath);
    }
    setTriggerPluginsPathShort(ShortenPath(path));
    MarkUnsaved();
}

void CSettingsPageViewModel::OnInstrumentDriversPathChanged(QString path)
{
    if (m_settings) {
        m_settings->setInstrumentDriverPluginsPath(m_instrumentDriverPluginsPath);
    }
    setInstrumentDriverPluginsPathShort(ShortenPath(path));
    MarkUnsaved();
}

void CSettingsPageViewModel::OnDefaultStoragePathChanged(QString path)
{
    if (m_settings) {
        m_settings->setDefaultStoragePath(m_defaultStoragePath);
    }
    setDefaultStoragePathShort(ShortenPath(path));
    MarkUnsaved();
}

void CSettingsPageViewModel::OnSaveRecordingsAsCsvChanged()
{
    if (m_settings) {
        m_settings->setSaveRecordingsAsCsv(m_saveRecordingsAsCsv);
    }
    // Like every other row: an edit that is not in the file yet must not be dropped unasked
    // when the page is left and the file read again.
    MarkUnsaved();
}

void CSettingsPageViewModel::OnCheckForNewVersionChanged()
{
    if (m_settings) {
        m_settings->setCheckForNewVersion(m_checkForNewVersion);
    }
    MarkUnsaved();
}

// The argument is ignored and the connected lambda passes 0; the value written is the full
// `qulonglong` member.
void CSettingsPageViewModel::OnMeasurementMaxMeasurementCountChanged(int value)
{
    Q_UNUSED(value)  // an int cannot carry every count; the property can
    if (m_settings) {
        m_settings->setMeasurementMaxMeasurementCount(m_measurementMaxMeasurementCount);
    }
    MarkUnsaved();
}

void CSettingsPageViewModel::OnMappingMaxMeasurementCountChanged(int value)
{
    Q_UNUSED(value)
    if (m_settings) {
        m_settings->setMappingMaxMeasurementCount(m_mappingMaxMeasurementCount);
    }
    MarkUnsaved();
}

void CSettingsPageViewModel::OnLogMaxHistoryCountChanged(int value)
{
    Q_UNUSED(value)
    if (m_settings) {
        m_settings->setLogMaxHistoryCount(m_logMaxHistoryCount);
    }
    MarkUnsaved();
}

void CSettingsPageViewModel::save()
{
    if (!m_settings) {
        return;
    }
    // Edits have normally been written through already. Storing everything again makes the page's
    // values win if one of these settings was changed elsewhere since the load, as the page does
    // not listen for such changes.
    StoreToSettings();
    WriteFileAndReport();
}

void CSettingsPageViewModel::restore()
{
    if (m_settings) {
        ReloadFromFile();
    }
    // `ReloadFromFile` has already cleared the flag; this line matters when there is no settings
    // object.
    setHasUnsavedParameter(false);
}

void CSettingsPageViewModel::restoreDefaults()
{
    if (!CUtils::ShowQuestionBox(tr("Are you sure you want to restore the factory settings ?"),
                                 tr("Your current settings will be lost"))) {
        return;
    }
    if (!m_settings) {
        return;
    }
    // Applying and writing in two steps, so that a failed write is known here.
    m_settings->RestoreDefaults(false);
    // The changed values run their slots and mark the page unsaved; the write that follows settles
    // the flag either way.
    LoadFromSettings();
    WriteFileAndReport();
}

// Needs a settings object; the callers check. Each slot triggered here writes back only its own
// value. Storing all members from a slot instead would overwrite settings not loaded yet with the
// page's old values.
void CSettingsPageViewModel::LoadFromSettings()
{
    setInstrumentParameterPath(m_settings->InstrumentParameterPath());
    setInstrumentDriverPluginsPath(m_settings->InstrumentDriverPluginsPath());
    setMapperPluginsPath(m_settings->MapperPluginsPath());
    setTriggerPluginsPath(m_settings->TriggerPluginsPath());
    setDefaultStoragePath(m_settings->DefaultStoragePath());
    setSaveRecordingsAsCsv(m_settings->SaveRecordingsAsCsv());
    setCheckForNewVersion(m_settings->CheckForNewVersion());
    setMeasurementMaxMeasurementCount(m_settings->MeasurementMaxMeasurementCount());
    setMappingMaxMeasurementCount(m_settings->MappingMaxMeasurementCount());
    setLogMaxHistoryCount(m_settings->LogMaxHistoryCount());
}

// Needs a settings object, which `save` checks. The short paths are left out because they are
// derived from the full ones.
void CSettingsPageViewModel::StoreToSettings()
{
    m_settings->setInstrumentParameterPath(m_instrumentParameterPath);
    m_settings->setInstrumentDriverPluginsPath(m_instrumentDriverPluginsPath);
    m_settings->setMapperPluginsPath(m_mapperPluginsPath);
    m_settings->setTriggerPluginsPath(m_triggerPluginsPath);
    m_settings->setDefaultStoragePath(m_defaultStoragePath);
    m_settings->setSaveRecordingsAsCsv(m_saveRecordingsAsCsv);
    m_settings->setCheckForNewVersion(m_checkForNewVersion);
    m_settings->setMeasurementMaxMeasurementCount(m_measurementMaxMeasurementCount);
    m_settings->setMappingMaxMeasurementCount(m_mappingMaxMeasurementCount);
    m_settings->setLogMaxHistoryCount(m_logMaxHistoryCount);
}

void CSettingsPageViewModel::ReloadFromFile()
{
    m_settings->ReadSettingsFile();
    LoadFromSettings();
    // Has to come last, since both the file read and the load can mark the page unsaved through
    // the connected signals.
    setHasUnsavedParameter(false);
}

void CSettingsPageViewModel::MarkUnsaved() { setHasUnsavedParameter(true); }

void CSettingsPageViewModel::WriteFileAndReport()
{
    if (!m_settings->WriteSettingsFile()) {
        // The settings stay in force but the file keeps its old values: the page stays unsaved,
        // so leaving it still asks, and the user is told instead of being asked to restart.
        setHasUnsavedParameter(true);
        CUtils::ShowErrorBox(tr("Cannot save the settings"),
                             tr("The settings file could not be written : ") + CSettings::SettingsFilePath());
        return;
    }
    // Cleared before the box is shown, so anything that runs while it is open already sees the
    // page as saved.
    setHasUnsavedParameter(false);
    CUtils::ShowInformationBox(ApplicationConstants::RestartApplication,
                               ApplicationConstants::RestartApplicationInformative);
}

void CSettingsPageViewModel::ConnectSettings()
{
    // The page's other rows write these settings directly; a change of any of them is an edit
    // that the file does not hold yet.
    const auto mark = [this]() { MarkUnsaved(); };
    // Only settings without a property on this page are listed; the mirrored ones are marked by
    // their own slots. Calling this again without `DisconnectSettings` would overwrite the handles
    // and leave the earlier connections active.
    m_settingsConnections = {
        connect(m_settings, &CSettings::EnableMeterModeChanged, this, mark),
        connect(m_settings, &CSettings::EnableSpectrumModeChanged, this, mark),
        connect(m_settings, &CSettings::EnableAcAnalysisModeChanged, this, mark),
        connect(m_settings, &CSettings::EnableMappingModeChanged, this, mark),
        connect(m_settings, &CSettings::Meter3DCameraPresetChanged, this, mark),
        connect(m_settings, &CSettings::Meter3DZoomLevelChanged, this, mark),
        connect(m_settings, &CSettings::Meter3DOrthoProjectionChanged, this, mark),
        connect(m_settings, &CSettings::Mapping3DCameraPresetChanged, this, mark),
        connect(m_settings, &CSettings::Mapping3DZoomLevelChanged, this, mark),
        connect(m_settings, &CSettings::Mapping3DOrthoProjectionChanged, this, mark),
        connect(m_settings, &CSettings::Mapping2DPlotHorizontalAxisTypeChanged, this, mark),
    };
}

void CSettingsPageViewModel::DisconnectSettings()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_settingsConnections)) {
        disconnect(connection);
    }
    // Emptying the list lets this run more than once, from `DisconnectAll` and then from the
    // destructor.
    m_settingsConnections.clear();
}
