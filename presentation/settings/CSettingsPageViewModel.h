// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include "presentation/main/CPageViewModel.h"

class CSettings;

/// The view model of the settings page (context properties "SettingsPageViewModel" and
/// "ActivePageViewModel").
///
/// It mirrors the settings that the page edits through it and writes every edit through to
/// the live settings object at once, so an edit is in force in the running program before it
/// is saved; `HasUnsavedParameter` only says that the settings file is older than the settings
/// in memory. Edits that the page makes on the settings object directly (enabled modes, plot
/// options) mark the page unsaved too, so leaving the page asks before an edit that was never
/// saved can be replaced by the file's values the next time the page is opened.
///
/// The settings object is the application's: the main view model hands it over once with
/// `SetSettings` before the first page is shown, because this class cannot reach the
/// application object. Without one, the view model shows empty values and saves nothing.
/// GUI thread only.
class CSettingsPageViewModel : public CPageViewModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString    InstrumentParameterPath          READ InstrumentParameterPath          WRITE setInstrumentParameterPath          NOTIFY InstrumentParameterPathChanged)
    Q_PROPERTY(QString    InstrumentDriverPluginsPath      READ InstrumentDriverPluginsPath      WRITE setInstrumentDriverPluginsPath      NOTIFY InstrumentDriverPluginsPathChanged)
    Q_PROPERTY(QString    MapperPluginsPath                READ MapperPluginsPath                WRITE setMapperPluginsPath                NOTIFY MapperPluginsPathChanged)
    Q_PROPERTY(QString    TriggerPluginsPath               READ TriggerPluginsPath               WRITE setTriggerPluginsPath               NOTIFY TriggerPluginsPathChanged)
    Q_PROPERTY(QString    DefaultStoragePath               READ DefaultStoragePath               WRITE setDefaultStoragePath               NOTIFY DefaultStoragePathChanged)
    Q_PROPERTY(QString    InstrumentParameterPathShort     READ InstrumentParameterPathShort     WRITE setInstrumentParameterPathShort     NOTIFY InstrumentParameterPathShortChanged)
    Q_PROPERTY(QString    InstrumentDriverPluginsPathShort READ InstrumentDriverPluginsPathShort WRITE setInstrumentDriverPluginsPathShort NOTIFY InstrumentDriverPluginsPathShortChanged)
    Q_PROPERTY(QString    MapperPluginsPathShort           READ MapperPluginsPathShort           WRITE setMapperPluginsPathShort           NOTIFY MapperPluginsPathShortChanged)
    Q_PROPERTY(QString    TriggerPluginsPathShort          READ TriggerPluginsPathShort          WRITE setTriggerPluginsPathShort          NOTIFY TriggerPluginsPathShortChanged)
    Q_PROPERTY(QString    DefaultStoragePathShort          READ DefaultStoragePathShort          WRITE setDefaultStoragePathShort          NOTIFY DefaultStoragePathShortChanged)
    Q_PROPERTY(bool       SaveRecordingsAsCsv              READ SaveRecordingsAsCsv              WRITE setSaveRecordingsAsCsv              NOTIFY SaveRecordingsAsCsvChanged)
    Q_PROPERTY(bool       CheckForNewVersion               READ CheckForNewVersion               WRITE setCheckForNewVersion               NOTIFY CheckForNewVersionChanged)
    Q_PROPERTY(qulonglong MeasurementMaxMeasurementCount   READ MeasurementMaxMeasurementCount   WRITE setMeasurementMaxMeasurementCount   NOTIFY MeasurementMaxMeasurementCountChanged)
    Q_PROPERTY(qulonglong MappingMaxMeasurementCount       READ MappingMaxMeasurementCount       WRITE setMappingMaxMeasurementCount       NOTIFY MappingMaxMeasurementCountChanged)
    Q_PROPERTY(uint       LogMaxHistoryCount               READ LogMaxHistoryCount               WRITE setLogMaxHistoryCount               NOTIFY LogMaxHistoryCountChanged)
    // clang-format on

public:
    /// Paths up to this many characters are shown whole.
    static constexpr int kShortPathLength = 80;

    /// Re-reads the settings file (edits never saved are replaced by the file's values) and
    /// shows what it holds; the page starts without unsaved changes.
    explicit CSettingsPageViewModel(QObject* parent = nullptr);
    ~CSettingsPageViewModel() override;

    /// The settings object every settings page edits (not owned; it outlives the pages).
    /// Returns the previous one.
    static CSettings* SetSettings(CSettings* settings);
    static CSettings* GetSettings();

    /// The display form of a long path: ".../" followed by at most `kShortPathLength`
    /// characters that end with the path's last part.
    static QString ShortenPath(const QString& path);

    QString GetHelpPageName() override;
    void OnPageActivated() override;
    void DisconnectAll() override;

    QString InstrumentParameterPath() const { return m_instrumentParameterPath; }
    QString InstrumentDriverPluginsPath() const { return m_instrumentDriverPluginsPath; }
    QString MapperPluginsPath() const { return m_mapperPluginsPath; }
    QString TriggerPluginsPath() const { return m_triggerPluginsPath; }
    QString DefaultStoragePath() const { return m_defaultStoragePath; }
    QString InstrumentParameterPathShort() const { return m_instrumentParameterPathShort; }
    QString InstrumentDriverPluginsPathShort() const { return m_instrumentDriverPluginsPathShort; }
    QString MapperPluginsPathShort() const { return m_mapperPluginsPathShort; }
    QString TriggerPluginsPathShort() const { return m_triggerPluginsPathShort; }
    QString DefaultStoragePathShort() const { return m_defaultStoragePathShort; }
    bool SaveRecordingsAsCsv() const { return m_saveRecordingsAsCsv; }
    bool CheckForNewVersion() const { return m_checkForNewVersion; }
    qulonglong MeasurementMaxMeasurementCount() const { return m_measurementMaxMeasurementCount; }
    qulonglong MappingMaxMeasurementCount() const { return m_mappingMaxMeasurementCount; }
    uint LogMaxHistoryCount() const { return m_logMaxHistoryCount; }

    void setInstrumentParameterPath(const QString& value);
    void setInstrumentDriverPluginsPath(const QString& value);
    void setMapperPluginsPath(const QString& value);
    void setTriggerPluginsPath(const QString& value);
    void setDefaultStoragePath(const QString& value);
    void setInstrumentParameterPathShort(const QString& value);
    void setInstrumentDriverPluginsPathShort(const QString& value);
    void setMapperPluginsPathShort(const QString& value);
    void setTriggerPluginsPathShort(const QString& value);
    void setDefaultStoragePathShort(const QString& value);
    void setSaveRecordingsAsCsv(bool value);
    void setCheckForNewVersion(bool value);
    void setMeasurementMaxMeasurementCount(qulonglong value);
    void setMappingMaxMeasurementCount(qulonglong value);
    void setLogMaxHistoryCount(uint value);

    /// Writes the settings file, then shows the restart box (an error box when the file
    /// cannot be written; the page then stays unsaved).
    Q_INVOKABLE void save();
    /// Replaces the settings in memory by the file's values.
    Q_INVOKABLE void restore();
    /// After the user's OK: the factory settings, written to the file, then the restart box.
    Q_INVOKABLE void restoreDefaults();

signals:
    void InstrumentParameterPathChanged(QString value);
    void InstrumentDriverPluginsPathChanged(QString value);
    void MapperPluginsPathChanged(QString value);
    void TriggerPluginsPathChanged(QString value);
    void DefaultStoragePathChanged(QString value);
    void InstrumentParameterPathShortChanged(QString value);
    void InstrumentDriverPluginsPathShortChanged(QString value);
    void MapperPluginsPathShortChanged(QString value);
    void TriggerPluginsPathShortChanged(QString value);
    void DefaultStoragePathShortChanged(QString value);
    void SaveRecordingsAsCsvChanged(bool value);
    void CheckForNewVersionChanged(bool value);
    void MeasurementMaxMeasurementCountChanged(qulonglong value);
    void MappingMaxMeasurementCountChanged(qulonglong value);
    void LogMaxHistoryCountChanged(uint value);

public slots:
    void OnInstrumentParameterPathChanged(QString path);
    void OnMapperPluginsPathChanged(QString path);
    void OnTriggerPluginsPathChanged(QString path);
    void OnInstrumentDriversPathChanged(QString path);
    void OnDefaultStoragePathChanged(QString path);
    void OnSaveRecordingsAsCsvChanged();
    void OnCheckForNewVersionChanged();
    void OnMeasurementMaxMeasurementCountChanged(int value);
    void OnMappingMaxMeasurementCountChanged(int value);
    void OnLogMaxHistoryCountChanged(int value);

private:
    /// Settings object → view model, through the setters (each change runs its slot).
    void LoadFromSettings();
    /// View model → settings object.
    void StoreToSettings();
    /// Settings file → settings object → view model, ending without unsaved changes.
    void ReloadFromFile();
    void MarkUnsaved();
    /// Writes the settings file; on success the page is saved and the restart box follows,
    /// on failure the page stays unsaved and an error box says so.
    void WriteFileAndReport();
    void ConnectSettings();
    void DisconnectSettings();

    QString m_instrumentParameterPath;
    QString m_instrumentDriverPluginsPath;
    QString m_mapperPluginsPath;
    QString m_triggerPluginsPath;
    QString m_defaultStoragePath;
    QString m_instrumentParameterPathShort;
    QString m_instrumentDriverPluginsPathShort;
    QString m_mapperPluginsPathShort;
    QString m_triggerPluginsPathShort;
    QString m_defaultStoragePathShort;
    bool m_saveRecordingsAsCsv = false;
    bool m_checkForNewVersion = false;
    qulonglong m_measurementMaxMeasurementCount = 0;
    qulonglong m_mappingMaxMeasurementCount = 0;
    uint m_logMaxHistoryCount = 0;

    CSettings* m_settings = nullptr;                         ///< not owned
    QVector<QMetaObject::Connection> m_ownConnections;       ///< signal → slot within the object
    QVector<QMetaObject::Connection> m_settingsConnections;  ///< settings edited by the page directly
};
