// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/settings/CSettings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CInputFile.h"
#include "app/shell/utils/FlatXmlFile.h"
#include "app/shell/utils/PropertySetters.h"

namespace {

// A camera preset from the file is taken as it is, named or not, as long as the enumeration can
// hold it: without a fixed type it holds the values of the smallest bit-field that fits all its
// enumerators (-1 to 24, so -32 to 31); any other value stored in it would be undefined.
constexpr int kLowestCameraPreset = -32;
// The highest enumerator needs five value bits and the negative one a sign bit, six bits in all,
// which gives -32 to 31.
constexpr int kHighestCameraPreset = 31;
static_assert(QtDataVisualization::Q3DCamera::CameraPresetNone >= kLowestCameraPreset &&
                  QtDataVisualization::Q3DCamera::CameraPresetDirectlyBelow <= kHighestCameraPreset,
              "the camera presets no longer fit the range read from the settings file");

// Guards the casts in ReadElement: 30 passes although no preset has that number, while 32 and -33
// are refused and the earlier preset stays.
bool FitsCameraPreset(int value) { return value >= kLowestCameraPreset && value <= kHighestCameraPreset; }

// Reading and writing share these names. A changed text makes the element in existing files
// unknown, so its saved value is skipped and the default applies.
const QString kRootElement = QStringLiteral("SETTINGS");
const QString kInstrumentParameterPath = QStringLiteral("InstrumentParameterPath");
const QString kDefaultStoragePath = QStringLiteral("DefaultStoragePath");
const QString kIgnoreSpecificVersion = QStringLiteral("IgnoreSpecificVersion");
const QString kSaveRecordingsAsCsv = QStringLiteral("SaveRecordingsAsCsv");
const QString kCheckForNewVersion = QStringLiteral("CheckForNewVersion");
const QString kMappingMaxMeasurementCount = QStringLiteral("MappingMaxMeasurementCount");
const QString kMeasurementMaxMeasurementCount = QStringLiteral("MeasurementMaxMeasurementCount");
const QString kLogMaxHistoryCount = QStringLiteral("LogMaxHistoryCount");
const QString kAveragingMode = QStringLiteral("AveragingMode");
const QString kAveragingCount = QStringLiteral("AveragingCount");
const QString kEnableMeterMode = QStringLiteral("EnableMeterMode");
const QString kEnableSpectrumMode = QStringLiteral("EnableSpectrumMode");
const QString kEnableAcAnalysisMode = QStringLiteral("EnableAcAnalysisMode");
const QString kEnableMappingMode = QStringLiteral("EnableMappingMode");
const QString kMeter3DCameraPreset = QStringLiteral("Meter3DCameraPreset");
const QString kMeter3DZoomLevel = QStringLiteral("Meter3DZoomLevel");
const QString kMeter3DOrthoProjection = QStringLiteral("Meter3DOrthoProjection");
const QString kMapping3DCameraPreset = QStringLiteral("Mapping3DCameraPreset");
const QString kMapping3DZoomLevel = QStringLiteral("Mapping3DZoomLevel");
const QString kMapping3DOrthoProjection = QStringLiteral("Mapping3DOrthoProjection");
const QString kMapping2DPlotHorizontalAxisType = QStringLiteral("Mapping2DPlotHorizontalAxisType");

const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

// Counterpart of readBool in ReadElement, which takes exactly "1" as true.
QString BoolText(bool value) { return value ? kOne : kZero; }

QString DoubleText(double value) { return QString::number(value, 'g', 6); }

// Inserting or sorting entries would shift later names onto the wrong preset; the default,
// Isometric Right, is index 14. The list ends at index 18, while the file may give -1 or a number
// above 18, so a lookup by preset needs a range check.
QStringList DefaultCameraPresetNames()
{
    // Index = Q3DCamera::CameraPreset value, so a combo box shows the preset's name.
    return {QStringLiteral("Front Low"),
            QStringLiteral("Front"),
            QStringLiteral("Front High"),
            QStringLiteral("Left Low"),
            QStringLiteral("Left"),
            QStringLiteral("Left High"),
            QStringLiteral("Right Low"),
            QStringLiteral("Right"),
            QStringLiteral("Right High"),
            QStringLiteral("Behind Low"),
            QStringLiteral("Behind"),
            QStringLiteral("Behind High"),
            QStringLiteral("Isometric Left"),
            QStringLiteral("Isometric Left High"),
            QStringLiteral("Isometric Right"),
            QStringLiteral("Isometric Right High"),
            QStringLiteral("Directly Above"),
            QStringLiteral("Directly Above CW 45"),
            QStringLiteral("Directly Above CCW 45")};
}

QStringList DefaultXAxisTypeNames()
{
    // A further axis type needs its name here as well as a higher upper bound in ReadElement.
    return {QStringLiteral("Time"), QStringLiteral("X Position"), QStringLiteral("Y Position"),
            QStringLiteral("Z Position")};
}

}  // namespace

// Puts every default in place first and then lets the file override them one by one, so an element
// that the file lacks keeps its default. Change signals sent from here have no listener yet; users
// read the values after construction.
CSettings::CSettings(const QString& applicationDirPath, QObject* parent)
    : QObject(parent), m_applicationDirPath(applicationDirPath)
{
    setSaveRecordingsAsCsv(false);
    setCheckForNewVersion(true);
    // Must not save: writing the defaults now would replace the user's file just before it is
    // read.
    RestoreDefaults(false);
    ReadSettingsFile();
}

// Shared by reading and writing, so a save replaces the very file that the next start reads.
QString CSettings::SettingsFilePath()
{
    return ApplicationConstants::AppDataFolder + QLatin1Char('/') + ApplicationConstants::ApplicationSettingsFileName;
}

// Depends on the application directory, which the constructor stores before it calls
// RestoreDefaults. With "/opt/app" and "mapper" the result is "/opt/app/quvexal/mapper"; on macOS
// the binary lies in Contents/MacOS of the bundle, so the path steps up one level to
// Contents/Plugins. The ".." stays in the text.
QString CSettings::PluginsFolder(const QString& kind) const
{
    const QString base = QSysInfo::kernelType() == QLatin1String("darwin") ? QStringLiteral("/../Plugins/quvexal/")
                                                                           : QStringLiteral("/quvexal/");
    return m_applicationDirPath + base + kind;
}

// Assigns through the setters, so change signals are handled as for any other assignment. With
// `save` false the file on disk is left alone, which both the constructor and the handling of a
// damaged file depend on.
void CSettings::RestoreDefaults(bool save)
{
    // SaveRecordingsAsCsv deliberately keeps its value: the constructor alone sets it false.
    setInstrumentParameterPath(ApplicationConstants::AppDataFolder);
    // The three plug-in folders have no element in the settings file. They are derived from the
    // application directory at each start, so an installation that was moved still looks beside
    // itself.
    setInstrumentDriverPluginsPath(PluginsFolder(QStringLiteral("instrument")));
    setMapperPluginsPath(PluginsFolder(QStringLiteral("mapper")));
    setTriggerPluginsPath(PluginsFolder(QStringLiteral("trigger")));
    // Qt returns an empty string when it cannot determine the documents folder, so this default
    // can be empty.
    setDefaultStoragePath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    setCheckForNewVersion(true);
    setIgnoreSpecificVersion(QString());
    setMeasurementMaxMeasurementCount(120000);
    setMappingMaxMeasurementCount(1000000);
    setLogMaxHistoryCount(200);
    setAveragingMode(0);
    setAveragingCount(1);
    setEnableMeterMode(true);
    setEnableSpectrumMode(true);
    setEnableAcAnalysisMode(true);
    setEnableMappingMode(true);
    setMeter3DCameraPreset(QtDataVisualization::Q3DCamera::CameraPresetIsometricRight);
    setMeter3DZoomLevel(90.0);
    setMeter3DOrthoProjection(false);
    setMapping3DCameraPreset(QtDataVisualization::Q3DCamera::CameraPresetIsometricRight);
    setMapping3DZoomLevel(90.0);
    setMapping3DOrthoProjection(false);
    setMapping2DPlotHorizontalAxisType(e_HorizAxisIsZPosition);
    // The two name lists are display texts, not user settings: they are neither read from the file
    // nor written to it.
    m_cameraPresetNames = DefaultCameraPresetNames();
    m_xAxisTypeNames = DefaultXAxisTypeNames();
    // WriteSettingsFile logs its own failures, so the result is not passed on; a caller that needs
    // it saves separately.
    if (save) {
        WriteSettingsFile();
    }
}

// Leaves a text for the user in m_readProblem when the file exists but cannot be used. A missing
// file leaves it empty and the values untouched, while an XML error brings back the defaults and
// moves the file aside.
void CSettings::ReadSettingsFile()
{
    // Cleared first, so that a later successful read does not keep the message of an earlier
    // failure.
    m_readProblem.clear();
    const QString path = SettingsFilePath();
    // Never waits on a named pipe or a device in place of the file.
    CInputFile input(path);
    if (!input.Open(true)) {
        // No file is the normal state before the first save, so it is not reported.
        if (!input.Missing()) {
            qDebug().nospace().noquote() << "Error: Cannot read file " << path << ": " << input.Reason();
            m_readProblem = tr("The settings file cannot be read, the default settings are in force: %1 (%2)")
                                .arg(path, input.Reason());
        }
        return;
    }

    // `input` provides the file and the XML reader only borrows it, so `input` has to stay in
    // scope until parsing has ended.
    QFile& file = input.File();
    QXmlStreamReader reader;
    reader.setDevice(&file);
    // Each element takes effect as soon as it is read. When an error shows up later in the file,
    // the settings before it have already been applied, which is why the error branch has to reset
    // them.
    FlatXmlFile::ReadElements(reader, kRootElement, [this](QXmlStreamReader& element) { ReadElement(element); });
    // Closed before the rename below, because Windows refuses to rename a file that is still open.
    file.close();

    if (reader.hasError()) {
        qDebug().nospace().noquote() << "Error: Failed to parse file : " << path << " : " << reader.errorString();
        // Half a file would give settings that the next start, which no longer finds the file,
        // does not have: the defaults are in force instead, and the file is kept aside for
        // the user to mend.
        RestoreDefaults(false);
        // RestoreDefaults skips this setting, so without this line a value from the damaged file
        // would stay in force.
        setSaveRecordingsAsCsv(false);
        const QString aside = path + QStringLiteral(".damaged");
        // QFile::rename does not overwrite an existing target, so an older copy has to go first.
        // Only the latest damaged file is kept; if the removal fails, the rename fails too and the
        // other message is used.
        QFile::remove(aside);
        // The first words say it all: the status bar shows no more of a long line.
        if (QFile::rename(path, aside)) {
            m_readProblem = tr("The settings file is damaged, the default settings are in force; the damaged file is "
                               "kept as %1 (%2)")
                                .arg(aside, reader.errorString());
        } else {
            // The file is still in its old place, so the message names the original path; the next
            // start meets the same error unless the file is mended or saved over.
            m_readProblem = tr("The settings file is damaged, the default settings are in force: %1 (%2)")
                                .arg(path, reader.errorString());
        }
    } else if (file.error() != QFileDevice::NoError) {
        qDebug().nospace().noquote() << "Error: Cannot read file " << path << ": " << file.errorString();
        m_readProblem = tr("The settings file cannot be read: %1 (%2)").arg(path, file.errorString());
    }
}

// Applies one element and leaves the reader at its end tag, either by skipping the element or by
// reading its text. A value that does not convert or is out of range is dropped silently and the
// earlier value stays. If an element occurs twice, the last usable one wins.
void CSettings::ReadElement(QXmlStreamReader& reader)
{
    // Built once, on the first call. A new setting needs an entry here, a branch below and a pair
    // in WriteSettingsFile; without the entry here its branch is never reached.
    static const QStringList kKnownElements = {kInstrumentParameterPath,
                                               kDefaultStoragePath,
                                               kIgnoreSpecificVersion,
                                               kSaveRecordingsAsCsv,
                                               kCheckForNewVersion,
                                               kMappingMaxMeasurementCount,
                                               kMeasurementMaxMeasurementCount,
                                               kLogMaxHistoryCount,
                                               kAveragingMode,
                                               kAveragingCount,
                                               kEnableMeterMode,
                                               kEnableSpectrumMode,
                                               kEnableAcAnalysisMode,
                                               kEnableMappingMode,
                                               kMeter3DCameraPreset,
                                               kMeter3DZoomLevel,
                                               kMeter3DOrthoProjection,
                                               kMapping3DCameraPreset,
                                               kMapping3DZoomLevel,
                                               kMapping3DOrthoProjection,
                                               kMapping2DPlotHorizontalAxisType};

    const QString name = reader.name().toString();
    // Unknown elements are skipped with all their children and are no error. They are not
    // remembered either, so the next save drops them from the file.
    if (!kKnownElements.contains(name)) {
        reader.skipCurrentElement();
        return;
    }
    // Accepts plain text only: a child element inside a known setting raises a reader error, and
    // ReadSettingsFile then treats the whole file as damaged.
    const QString value = reader.readElementText();
    if (reader.hasError()) {
        // A value cut short by an XML error is not applied: reading stops at the first error.
        return;
    }
    // Several branches declare a number that is also called `value` and hides the string; the
    // lambda still reaches the string.
    const auto text = [&value]() { return value; };
    // An exact comparison: "true", " 1" and an empty element all read as false, and unlike a bad
    // number they replace the default.
    const auto readBool = [&value]() { return value == kOne; };
    bool ok = false;

    // Text settings are taken as they stand, so an empty element replaces the default with an
    // empty string.
    if (name == kInstrumentParameterPath) {
        setInstrumentParameterPath(text());
    } else if (name == kDefaultStoragePath) {
        setDefaultStoragePath(text());
    } else if (name == kIgnoreSpecificVersion) {
        setIgnoreSpecificVersion(text());
    } else if (name == kSaveRecordingsAsCsv) {
        setSaveRecordingsAsCsv(readBool());
    } else if (name == kCheckForNewVersion) {
        setCheckForNewVersion(readBool());
    } else if (name == kMappingMaxMeasurementCount) {
        // Base 10 refuses "0x10" and reads "010" as ten. A negative number, an empty text or a
        // value beyond 64 bits clears `ok`, and the limit keeps its default.
        const qulonglong value = text().toULongLong(&ok, 10);
        if (ok) {
            setMappingMaxMeasurementCount(value);
        }
    } else if (name == kMeasurementMaxMeasurementCount) {
        const qulonglong value = text().toULongLong(&ok, 10);
        if (ok) {
            setMeasurementMaxMeasurementCount(value);
        }
    } else if (name == kLogMaxHistoryCount) {
        // Narrower than the two limits above: 4294967295 is the highest value accepted, and
        // 4294967296 fails the conversion instead of wrapping to 0.
        const uint value = text().toUInt(&ok, 10);
        if (ok) {
            setLogMaxHistoryCount(value);
        }
    } else if (name == kAveragingMode) {
        // Read as unsigned, so "-1" is refused; a value beyond int would turn negative, so
        // it is refused too.
        const uint value = text().toUInt(&ok, 10);
        // For example, 3000000000 fits uint but would become -1294967296 as an int; 2147483647 is
        // the largest value that passes.
        if (ok && value <= static_cast<uint>(std::numeric_limits<int>::max())) {
            setAveragingMode(static_cast<int>(value));
        }
    } else if (name == kAveragingCount) {
        const uint value = text().toUInt(&ok, 10);
        if (ok) {
            setAveragingCount(value);
        }
    } else if (name == kEnableMeterMode) {
        setEnableMeterMode(readBool());
    } else if (name == kEnableSpectrumMode) {
        setEnableSpectrumMode(readBool());
    } else if (name == kEnableAcAnalysisMode) {
        setEnableAcAnalysisMode(readBool());
    } else if (name == kEnableMappingMode) {
        setEnableMappingMode(readBool());
    } else if (name == kMeter3DCameraPreset) {
        // Read as signed, because the enumeration has a negative value, -1, that has to survive a
        // save and a restart.
        const int value = text().toInt(&ok, 10);
        if (ok && FitsCameraPreset(value)) {
            setMeter3DCameraPreset(static_cast<CameraPreset>(value));
        }
    } else if (name == kMeter3DZoomLevel) {
        // "nan" and "inf" convert, but would leave the 3-D view unusable.
        const double value = text().toDouble(&ok);
        if (ok && std::isfinite(value)) {
            setMeter3DZoomLevel(value);
        }
    } else if (name == kMeter3DOrthoProjection) {
        setMeter3DOrthoProjection(readBool());
    } else if (name == kMapping3DCameraPreset) {
        const int value = text().toInt(&ok, 10);
        // Tested before the cast, because converting a number that the enumeration cannot hold is
        // undefined behaviour.
        if (ok && FitsCameraPreset(value)) {
            setMapping3DCameraPreset(static_cast<CameraPreset>(value));
        }
    } else if (name == kMapping3DZoomLevel) {
        const double value = text().toDouble(&ok);
        if (ok && std::isfinite(value)) {
            setMapping3DZoomLevel(value);
        }
    } else if (name == kMapping3DOrthoProjection) {
        setMapping3DOrthoProjection(readBool());
    } else if (name == kMapping2DPlotHorizontalAxisType) {
        const uint value = text().toUInt(&ok, 10);
        // Being unsigned, the number needs only an upper bound to keep the cast within the axis
        // types; "-1" already fails the conversion.
        if (ok && value <= static_cast<uint>(e_HorizAxisIsZPosition)) {
            setMapping2DPlotHorizontalAxisType(static_cast<t_Mapping2DPlotHorizontalAxisType>(value));
        }
    }
}

// Writes the current members, not what was read, and returns false when the file cannot be opened
// or written. In both cases the file from the last successful save remains.
bool CSettings::WriteSettingsFile()
{
    // The whole path: on a fresh account even the per-user data root may not exist yet.
    QDir().mkpath(ApplicationConstants::AppDataFolder);

    const QString path = SettingsFilePath();
    // Written beside the old file and renamed over it only when complete, so a full disk or
    // a crash never leaves a truncated settings file behind.
    QSaveFile file(path);
    // The result of mkpath is not tested above, because a folder that could not be created makes
    // this open fail.
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().nospace().noquote() << "Error: Cannot create file : " << path << " (" << file.errorString() << ")";
        return false;
    }

    // Reading goes by element name, so the order of the pairs is free. Their texts must be ones
    // that ReadElement parses back: enumerations as their integer value, counts in base 10,
    // booleans as "1" or "0".
    const bool written = FlatXmlFile::WriteElements(
        file, kRootElement,
        {{kInstrumentParameterPath, m_instrumentParameterPath},
         {kDefaultStoragePath, m_defaultStoragePath},
         {kIgnoreSpecificVersion, m_ignoreSpecificVersion},
         {kSaveRecordingsAsCsv, BoolText(m_saveRecordingsAsCsv)},
         {kCheckForNewVersion, BoolText(m_checkForNewVersion)},
         {kMappingMaxMeasurementCount, QString::number(m_mappingMaxMeasurementCount)},
         {kMeasurementMaxMeasurementCount, QString::number(m_measurementMaxMeasurementCount)},
         {kLogMaxHistoryCount, QString::number(m_logMaxHistoryCount)},
         {kAveragingMode, QString::number(m_averagingMode)},
         {kAveragingCount, QString::number(m_averagingCount)},
         {kEnableMeterMode, BoolText(m_enableMeterMode)},
         {kEnableSpectrumMode, BoolText(m_enableSpectrumMode)},
         {kEnableAcAnalysisMode, BoolText(m_enableAcAnalysisMode)},
         {kEnableMappingMode, BoolText(m_enableMappingMode)},
         {kMeter3DCameraPreset, QString::number(static_cast<int>(m_meter3DCameraPreset))},
         {kMeter3DZoomLevel, DoubleText(m_meter3DZoomLevel)},
         {kMeter3DOrthoProjection, BoolText(m_meter3DOrthoProjection)},
         {kMapping3DCameraPreset, QString::number(static_cast<int>(m_mapping3DCameraPreset))},
         {kMapping3DZoomLevel, DoubleText(m_mapping3DZoomLevel)},
         {kMapping3DOrthoProjection, BoolText(m_mapping3DOrthoProjection)},
         {kMapping2DPlotHorizontalAxisType, QString::number(static_cast<int>(m_mapping2DPlotHorizontalAxisType))}});
    // An uncommitted QSaveFile discards its temporary file when it is destroyed, so returning here
    // needs no clean-up.
    if (!written) {
        qWarning().nospace().noquote() << "Error: Cannot write file : " << path << " (" << file.errorString()
                                       << "); the previous settings file is kept";
        return false;
    }
    return true;
}

// The pattern of all setters: the member, the new value and the matching signal go to
// AssignOnChange. None of them writes the file, so a change outlasts the run only after
// WriteSettingsFile. None checks its value either; the range tests are in ReadElement and cover
// the file alone.
void CSettings::setInstrumentParameterPath(const QString& value)
{
    AssignOnChange(this, m_instrumentParameterPath, value, &CSettings::InstrumentParameterPathChanged);
}

// This folder and the two below are not saved, so a value set here lasts until the next start or
// RestoreDefaults. Plug-ins are loaded once, so it has to be set before that to have an effect.
void CSettings::setInstrumentDriverPluginsPath(const QString& value)
{
    AssignOnChange(this, m_instrumentDriverPluginsPath, value, &CSettings::InstrumentDriverPluginsPathChanged);
}

void CSettings::setMapperPluginsPath(const QString& value)
{
    AssignOnChange(this, m_mapperPluginsPath, value, &CSettings::MapperPluginsPathChanged);
}

void CSettings::setTriggerPluginsPath(const QString& value)
{
    AssignOnChange(this, m_triggerPluginsPath, value, &CSettings::TriggerPluginsPathChanged);
}

void CSettings::setDefaultStoragePath(const QString& value)
{
    AssignOnChange(this, m_defaultStoragePath, value, &CSettings::DefaultStoragePathChanged);
}

// The one saved setting that RestoreDefaults does not reset; only the constructor and the
// damaged-file branch set it to false themselves.
void CSettings::setSaveRecordingsAsCsv(bool value)
{
    AssignOnChange(this, m_saveRecordingsAsCsv, value, &CSettings::SaveRecordingsAsCsvChanged);
}

void CSettings::setCheckForNewVersion(bool value)
{
    AssignOnChange(this, m_checkForNewVersion, value, &CSettings::CheckForNewVersionChanged);
}

void CSettings::setIgnoreSpecificVersion(const QString& value)
{
    AssignOnChange(this, m_ignoreSpecificVersion, value, &CSettings::IgnoreSpecificVersionChanged);
}

// Independent of the mapping limit below: the defaults are 120000 here and 1000000 there.
void CSettings::setMeasurementMaxMeasurementCount(qulonglong value)
{
    AssignOnChange(this, m_measurementMaxMeasurementCount, value, &CSettings::MeasurementMaxMeasurementCountChanged);
}

void CSettings::setMappingMaxMeasurementCount(qulonglong value)
{
    AssignOnChange(this, m_mappingMaxMeasurementCount, value, &CSettings::MappingMaxMeasurementCountChanged);
}

// The type matches the toUInt call in ReadElement, so every value that can be set here can also be
// read back.
void CSettings::setLogMaxHistoryCount(uint value)
{
    AssignOnChange(this, m_logMaxHistoryCount, value, &CSettings::LogMaxHistoryCountChanged);
}

void CSettings::setAveragingCount(uint value)
{
    AssignOnChange(this, m_averagingCount, value, &CSettings::AveragingCountChanged);
}

// Must not be negative if it is to last: -1 would be written as "-1", refused by the unsigned
// conversion at the next start, and mode 0 would return.
void CSettings::setAveragingMode(int value)
{
    AssignOnChange(this, m_averagingMode, value, &CSettings::AveragingModeChanged);
}

// The four mode switches do not affect one another; each starts as true and is saved on its own.
void CSettings::setEnableMeterMode(bool value)
{
    AssignOnChange(this, m_enableMeterMode, value, &CSettings::EnableMeterModeChanged);
}

void CSettings::setEnableSpectrumMode(bool value)
{
    AssignOnChange(this, m_enableSpectrumMode, value, &CSettings::EnableSpectrumModeChanged);
}

void CSettings::setEnableAcAnalysisMode(bool value)
{
    AssignOnChange(this, m_enableAcAnalysisMode, value, &CSettings::EnableAcAnalysisModeChanged);
}

void CSettings::setEnableMappingMode(bool value)
{
    AssignOnChange(this, m_enableMappingMode, value, &CSettings::EnableMappingModeChanged);
}

// Saved as a plain integer, so a change in the numbering of the presets would give existing files
// another view.
void CSettings::setMeter3DCameraPreset(CameraPreset value)
{
    AssignOnChange(this, m_meter3DCameraPreset, value, &CSettings::Meter3DCameraPresetChanged);
}

// Callers have to pass a finite number, since the test for "nan" and "inf" is made only when the
// file is read.
void CSettings::setMeter3DZoomLevel(double value)
{
    AssignOnChange(this, m_meter3DZoomLevel, value, &CSettings::Meter3DZoomLevelChanged);
}

void CSettings::setMeter3DOrthoProjection(bool value)
{
    AssignOnChange(this, m_meter3DOrthoProjection, value, &CSettings::Meter3DOrthoProjectionChanged);
}

// Kept apart from the meter's preset, although both start as Isometric Right.
void CSettings::setMapping3DCameraPreset(CameraPreset value)
{
    AssignOnChange(this, m_mapping3DCameraPreset, value, &CSettings::Mapping3DCameraPresetChanged);
}

void CSettings::setMapping3DZoomLevel(double value)
{
    AssignOnChange(this, m_mapping3DZoomLevel, value, &CSettings::Mapping3DZoomLevelChanged);
}

void CSettings::setMapping3DOrthoProjection(bool value)
{
    AssignOnChange(this, m_mapping3DOrthoProjection, value, &CSettings::Mapping3DOrthoProjectionChanged);
}

// A type above e_HorizAxisIsZPosition could be set and saved, but ReadElement would refuse it at
// the next start and the default axis would return.
void CSettings::setMapping2DPlotHorizontalAxisType(t_Mapping2DPlotHorizontalAxisType value)
{
    AssignOnChange(this, m_mapping2DPlotHorizontalAxisType, value, &CSettings::Mapping2DPlotHorizontalAxisTypeChanged);
}
