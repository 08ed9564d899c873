// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtDataVisualization/Q3DCamera>

class QXmlStreamReader;

/// Every application-wide setting, each a Qt property with a change signal that carries the
/// new value, so QML binds to them directly (context property "Settings").
///
/// The stored settings live in "QuvexalApplicationSettings.xml" in the application-data
/// folder. Every setter compares first and emits only on a change; applying the defaults and
/// reading the file go through the same setters, so listeners see a signal exactly when a
/// value changes. The three plug-in folders are computed from the program's folder and never
/// stored. GUI thread only.
class CSettings : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString    InstrumentParameterPath         READ InstrumentParameterPath         WRITE setInstrumentParameterPath         NOTIFY InstrumentParameterPathChanged)
    Q_PROPERTY(QString    InstrumentDriverPluginsPath     READ InstrumentDriverPluginsPath     WRITE setInstrumentDriverPluginsPath     NOTIFY InstrumentDriverPluginsPathChanged)
    Q_PROPERTY(QString    MapperPluginsPath               READ MapperPluginsPath               WRITE setMapperPluginsPath               NOTIFY MapperPluginsPathChanged)
    Q_PROPERTY(QString    TriggerPluginsPath              READ TriggerPluginsPath              WRITE setTriggerPluginsPath              NOTIFY TriggerPluginsPathChanged)
    Q_PROPERTY(QString    DefaultStoragePath              READ DefaultStoragePath              WRITE setDefaultStoragePath              NOTIFY DefaultStoragePathChanged)
    Q_PROPERTY(bool       SaveRecordingsAsCsv             READ SaveRecordingsAsCsv             WRITE setSaveRecordingsAsCsv             NOTIFY SaveRecordingsAsCsvChanged)
    Q_PROPERTY(bool       CheckForNewVersion              READ CheckForNewVersion              WRITE setCheckForNewVersion              NOTIFY CheckForNewVersionChanged)
    Q_PROPERTY(QString    IgnoreSpecificVersion           READ IgnoreSpecificVersion           WRITE setIgnoreSpecificVersion           NOTIFY IgnoreSpecificVersionChanged)
    Q_PROPERTY(qulonglong MeasurementMaxMeasurementCount  READ MeasurementMaxMeasurementCount  WRITE setMeasurementMaxMeasurementCount  NOTIFY MeasurementMaxMeasurementCountChanged)
    Q_PROPERTY(qulonglong MappingMaxMeasurementCount      READ MappingMaxMeasurementCount      WRITE setMappingMaxMeasurementCount      NOTIFY MappingMaxMeasurementCountChanged)
    Q_PROPERTY(uint       LogMaxHistoryCount              READ LogMaxHistoryCount              WRITE setLogMaxHistoryCount              NOTIFY LogMaxHistoryCountChanged)
    Q_PROPERTY(uint       AveragingCount                  READ AveragingCount                  WRITE setAveragingCount                  NOTIFY AveragingCountChanged)
    Q_PROPERTY(int        AveragingMode                   READ AveragingMode                   WRITE setAveragingMode                   NOTIFY AveragingModeChanged)
    Q_PROPERTY(bool       EnableMeterMode                 READ EnableMeterMode                 WRITE setEnableMeterMode                 NOTIFY EnableMeterModeChanged)
    Q_PROPERTY(bool       EnableSpectrumMode              READ EnableSpectrumMode              WRITE setEnableSpectrumMode              NOTIFY EnableSpectrumModeChanged)
    Q_PROPERTY(bool       EnableAcAnalysisMode            READ EnableAcAnalysisMode            WRITE setEnableAcAnalysisMode            NOTIFY EnableAcAnalysisModeChanged)
    Q_PROPERTY(bool       EnableMappingMode               READ EnableMappingMode               WRITE setEnableMappingMode               NOTIFY EnableMappingModeChanged)
    Q_PROPERTY(QtDataVisualization::Q3DCamera::CameraPreset Meter3DCameraPreset READ Meter3DCameraPreset WRITE setMeter3DCameraPreset NOTIFY Meter3DCameraPresetChanged)
    Q_PROPERTY(double     Meter3DZoomLevel                READ Meter3DZoomLevel                WRITE setMeter3DZoomLevel                NOTIFY Meter3DZoomLevelChanged)
    Q_PROPERTY(bool       Meter3DOrthoProjection          READ Meter3DOrthoProjection          WRITE setMeter3DOrthoProjection          NOTIFY Meter3DOrthoProjectionChanged)
    Q_PROPERTY(QtDataVisualization::Q3DCamera::CameraPreset Mapping3DCameraPreset READ Mapping3DCameraPreset WRITE setMapping3DCameraPreset NOTIFY Mapping3DCameraPresetChanged)
    Q_PROPERTY(double     Mapping3DZoomLevel              READ Mapping3DZoomLevel              WRITE setMapping3DZoomLevel              NOTIFY Mapping3DZoomLevelChanged)
    Q_PROPERTY(bool       Mapping3DOrthoProjection        READ Mapping3DOrthoProjection        WRITE setMapping3DOrthoProjection        NOTIFY Mapping3DOrthoProjectionChanged)
    Q_PROPERTY(t_Mapping2DPlotHorizontalAxisType Mapping2DPlotHorizontalAxisType READ Mapping2DPlotHorizontalAxisType WRITE setMapping2DPlotHorizontalAxisType NOTIFY Mapping2DPlotHorizontalAxisTypeChanged)
    Q_PROPERTY(QStringList CameraPresetNames              READ CameraPresetNames               CONSTANT)
    Q_PROPERTY(QStringList XAxisTypeNames                 READ XAxisTypeNames                  CONSTANT)
    // clang-format on

public:
    using CameraPreset = QtDataVisualization::Q3DCamera::CameraPreset;

    /// What the horizontal axis of the Mapping page's 2-D chart shows.
    enum t_Mapping2DPlotHorizontalAxisType
    {
        e_HorizAxisIsTime = 0,
        e_HorizAxisIsXPosition = 1,
        e_HorizAxisIsYPosition = 2,
        e_HorizAxisIsZPosition = 3
    };
    Q_ENUM(t_Mapping2DPlotHorizontalAxisType)

    /// `applicationDirPath` is the folder of the executable, the base of the plug-in folders.
    /// Applies the defaults, then reads the settings file.
    explicit CSettings(const QString& applicationDirPath, QObject* parent = nullptr);

    /// Applies every default (except SaveRecordingsAsCsv, which keeps its value); with `save`
    /// also writes the settings file.
    void RestoreDefaults(bool save);
    /// Reads the settings file into the properties. A missing file changes nothing; a damaged
    /// one puts every default in force and is renamed to "<name>.damaged"; ReadProblem() then
    /// says so, for the application to report once the log is in place.
    void ReadSettingsFile();
    /// What went wrong with the last ReadSettingsFile, for the user; empty when nothing did.
    const QString& ReadProblem() const { return m_readProblem; }
    /// Writes the stored settings atomically: a failed write leaves the previous file whole
    /// and logs a warning. Returns whether the file was written.
    bool WriteSettingsFile();

    /// The full path of the settings file.
    static QString SettingsFilePath();

    QString InstrumentParameterPath() const { return m_instrumentParameterPath; }
    QString InstrumentDriverPluginsPath() const { return m_instrumentDriverPluginsPath; }
    QString MapperPluginsPath() const { return m_mapperPluginsPath; }
    QString TriggerPluginsPath() const { return m_triggerPluginsPath; }
    QString DefaultStoragePath() const { return m_defaultStoragePath; }
    bool SaveRecordingsAsCsv() const { return m_saveRecordingsAsCsv; }
    bool CheckForNewVersion() const { return m_checkForNewVersion; }
    QString IgnoreSpecificVersion() const { return m_ignoreSpecificVersion; }
    qulonglong MeasurementMaxMeasurementCount() const { return m_measurementMaxMeasurementCount; }
    qulonglong MappingMaxMeasurementCount() const { return m_mappingMaxMeasurementCount; }
    uint LogMaxHistoryCount() const { return m_logMaxHistoryCount; }
    uint AveragingCount() const { return m_averagingCount; }
    int AveragingMode() const { return m_averagingMode; }
    bool EnableMeterMode() const { return m_enableMeterMode; }
    bool EnableSpectrumMode() const { return m_enableSpectrumMode; }
    bool EnableAcAnalysisMode() const { return m_enableAcAnalysisMode; }
    bool EnableMappingMode() const { return m_enableMappingMode; }
    CameraPreset Meter3DCameraPreset() const { return m_meter3DCameraPreset; }
    double Meter3DZoomLevel() const { return m_meter3DZoomLevel; }
    bool Meter3DOrthoProjection() const { return m_meter3DOrthoProjection; }
    CameraPreset Mapping3DCameraPreset() const { return m_mapping3DCameraPreset; }
    double Mapping3DZoomLevel() const { return m_mapping3DZoomLevel; }
    bool Mapping3DOrthoProjection() const { return m_mapping3DOrthoProjection; }
    t_Mapping2DPlotHorizontalAxisType Mapping2DPlotHorizontalAxisType() const
    {
        return m_mapping2DPlotHorizontalAxisType;
    }
    QStringList CameraPresetNames() const { return m_cameraPresetNames; }
    QStringList XAxisTypeNames() const { return m_xAxisTypeNames; }

    void setInstrumentParameterPath(const QString& value);
    void setInstrumentDriverPluginsPath(const QString& value);
    void setMapperPluginsPath(const QString& value);
    void setTriggerPluginsPath(const QString& value);
    void setDefaultStoragePath(const QString& value);
    void setSaveRecordingsAsCsv(bool value);
    void setCheckForNewVersion(bool value);
    void setIgnoreSpecificVersion(const QString& value);
    void setMeasurementMaxMeasurementCount(qulonglong value);
    void setMappingMaxMeasurementCount(qulonglong value);
    void setLogMaxHistoryCount(uint value);
    void setAveragingCount(uint value);
    void setAveragingMode(int value);
    void setEnableMeterMode(bool value);
    void setEnableSpectrumMode(bool value);
    void setEnableAcAnalysisMode(bool value);
    void setEnableMappingMode(bool value);
    void setMeter3DCameraPreset(CameraPreset value);
    void setMeter3DZoomLevel(double value);
    void setMeter3DOrthoProjection(bool value);
    void setMapping3DCameraPreset(CameraPreset value);
    void setMapping3DZoomLevel(double value);
    void setMapping3DOrthoProjection(bool value);
    void setMapping2DPlotHorizontalAxisType(t_Mapping2DPlotHorizontalAxisType value);

signals:
    void InstrumentParameterPathChanged(QString value);
    void InstrumentDriverPluginsPathChanged(QString value);
    void MapperPluginsPathChanged(QString value);
    void TriggerPluginsPathChanged(QString value);
    void DefaultStoragePathChanged(QString value);
    void SaveRecordingsAsCsvChanged(bool value);
    void CheckForNewVersionChanged(bool value);
    void IgnoreSpecificVersionChanged(QString value);
    void MeasurementMaxMeasurementCountChanged(qulonglong value);
    void MappingMaxMeasurementCountChanged(qulonglong value);
    void LogMaxHistoryCountChanged(uint value);
    void AveragingCountChanged(uint value);
    void AveragingModeChanged(int value);
    void EnableMeterModeChanged(bool value);
    void EnableSpectrumModeChanged(bool value);
    void EnableAcAnalysisModeChanged(bool value);
    void EnableMappingModeChanged(bool value);
    void Meter3DCameraPresetChanged(QtDataVisualization::Q3DCamera::CameraPreset value);
    void Meter3DZoomLevelChanged(double value);
    void Meter3DOrthoProjectionChanged(bool value);
    void Mapping3DCameraPresetChanged(QtDataVisualization::Q3DCamera::CameraPreset value);
    void Mapping3DZoomLevelChanged(double value);
    void Mapping3DOrthoProjectionChanged(bool value);
    void Mapping2DPlotHorizontalAxisTypeChanged(CSettings::t_Mapping2DPlotHorizontalAxisType value);

private:
    void ReadElement(QXmlStreamReader& reader);
    QString PluginsFolder(const QString& kind) const;

    QString m_readProblem;
    QString m_instrumentParameterPath;
    QString m_instrumentDriverPluginsPath;
    QString m_mapperPluginsPath;
    QString m_triggerPluginsPath;
    QString m_defaultStoragePath;
    bool m_saveRecordingsAsCsv = false;
    bool m_checkForNewVersion = true;
    QString m_ignoreSpecificVersion;
    qulonglong m_measurementMaxMeasurementCount = 120000;  ///< results kept by the measure dataset
    qulonglong m_mappingMaxMeasurementCount = 1000000;     ///< results kept by the mapping dataset
    uint m_logMaxHistoryCount = 200;                       ///< entries kept by the log list
    uint m_averagingCount = 1;                             ///< length of the chart smoothing filter
    int m_averagingMode = 0;                               ///< 0 off, 1 exponential, 2 moving
    bool m_enableMeterMode = true;
    bool m_enableSpectrumMode = true;
    bool m_enableAcAnalysisMode = true;
    bool m_enableMappingMode = true;
    CameraPreset m_meter3DCameraPreset = QtDataVisualization::Q3DCamera::CameraPresetIsometricRight;
    double m_meter3DZoomLevel = 90.0;  ///< per cent
    bool m_meter3DOrthoProjection = false;
    CameraPreset m_mapping3DCameraPreset = QtDataVisualization::Q3DCamera::CameraPresetIsometricRight;
    double m_mapping3DZoomLevel = 90.0;  ///< per cent
    bool m_mapping3DOrthoProjection = false;
    t_Mapping2DPlotHorizontalAxisType m_mapping2DPlotHorizontalAxisType = e_HorizAxisIsZPosition;
    QStringList m_cameraPresetNames;
    QStringList m_xAxisTypeNames;

    QString m_applicationDirPath;  ///< folder of the executable, fixed at construction
};
