// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/operations/COperation.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <exception>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CInputFile.h"
#include "app/shell/utils/CUtils.h"
#include "app/shell/utils/CXmlDomReader.h"
#include "engine/data/CDataset.h"
#include "engine/files/CRecordText.h"
#include "engine/files/XmlTags.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/PluginCalls.h"
#include "engine/recording/CRecordingManager.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CUnits.h"
#include "types/plugins/CTriggerPlugin.h"

using OperationsDetail::CallPlugin;

namespace {

// Keeps six significant digits, so 1234567 is written as 1.23457e+06 and is read back rounded.
// QString::number ignores the user's locale, so the decimal point stays a dot and TextToDouble
// reads the file on any system.
QString NumberText(double value) { return QString::number(value, 'g', 6); }
// Writes the two texts that TextToBool reads back; a change here has to be made there too.
QString BoolText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// Conversions of the file's texts; a text that does not convert gives 0 (false for booleans).
double TextToDouble(const QString& text) { return text.toDouble(); }
float TextToFloat(const QString& text) { return text.toFloat(); }
// The text must be a plain decimal integer: "16" gives 16, while "16.5" or "1e3" does not convert
// and gives 0.
int TextToInt(const QString& text) { return text.toInt(nullptr, 10); }
// True for the integer 1 only; "2", "true" and other texts count as false, so a damaged switch
// reads as off.
bool TextToBool(const QString& text)
{
    bool ok = false;
    // The conversion has to stand left of the &&: it sets ok before ok is read. With the operands
    // swapped, the initial false would end the test at once and every text would read as false.
    return text.toInt(&ok, 10) == 1 && ok;
}

// Texts (file names, plug-in names) may hold characters XML cannot carry, read from a lenient
// file or typed in; written as they are, they would make the whole file unreadable.
void WriteElement(QXmlStreamWriter& writer, const QString& tag, const QString& text)
{
    writer.writeTextElement(tag, CRecordText::XmlSafe(text));
}

// The alarms of the Meter and the Mapping page have the same four values.
void WriteAlarmWithLimits(QXmlStreamWriter& writer, const QString& section, const CAlarmParametersRange& alarm)
{
    // ReadAlarmWithLimits picks the values by tag, so their order in the section is free, but a
    // tag added here needs its own branch there.
    writer.writeStartElement(section);
    WriteElement(writer, XmlTags::kAxis, CUtils::AxisTypeToString(alarm.GetAxis()));
    WriteElement(writer, XmlTags::kState, CUtils::AlarmStateToString(alarm.GetState()));
    WriteElement(writer, XmlTags::kMinimum, NumberText(alarm.GetMinimum()));
    WriteElement(writer, XmlTags::kMaximum, NumberText(alarm.GetMaximum()));
    // The unit the limits are meant in; without it a page showing another unit would read them
    // in its own.
    WriteElement(writer, XmlTags::kUnits, CUnits::GetUnitText(alarm.GetDisplayAlarmUnits()));
    writer.writeEndElement();
}

}  // namespace

// Both pointers may be null: ActiveInstrument then gives an empty reference and GetTriggerPlugins
// a null list, and the code below tests for both.
COperation::COperation(CInstrumentSupervisor* supervisor, CPluginsManager* pluginsManager, QObject* parent)
    : QObject(parent), m_InstrumentSupervisor(supervisor), m_PluginsManager(pluginsManager)
{
}

COperation::~COperation() = default;

void COperation::SetName(const QString& value)
{
    // The signal goes out on a real change only, so a listener that writes the same name back does
    // not start an endless exchange.
    if (value == m_Name) {
        return;
    }
    m_Name = value;
    emit NameChanged(m_Name);
}

void COperation::SetSessionInProgress(bool value)
{
    // StopSession may run when no session is in progress; this test keeps it from announcing a
    // change that did not happen.
    if (value == m_SessionInProgress) {
        return;
    }
    m_SessionInProgress = value;
    emit SessionInProgressChanged(m_SessionInProgress);
}

// The strong reference behind this pointer ends with the statement, so the result does not keep
// the instrument alive. Code that uses the instrument over several calls should hold
// ActiveInstrument instead.
CInstrument* COperation::GetInstrument() const { return ActiveInstrument().data(); }

// Turns the supervisor's weak reference into a strong one, which keeps the instrument alive while
// the caller holds it. The result is empty without a supervisor or when the instrument is gone, so
// test it before use.
QSharedPointer<CInstrument> COperation::ActiveInstrument() const
{
    if (m_InstrumentSupervisor == nullptr) {
        return {};
    }
    return m_InstrumentSupervisor->GetInstrument().toStrongRef();
}

void COperation::DisconnectInstrumentBlocks()
{
    // The instrument the blocks were taken from may no longer be the active one, so both are
    // disconnected: first the remembered source, then the active instrument below.
    if (m_BlockSource) {
        // The null slot acts as a wildcard: every connection from this signal to this object goes,
        // whichever slot it leads to.
        disconnect(m_BlockSource.data(), &CInstrument::OnNewMeasureBlock, this, nullptr);
    }
    m_BlockSource.clear();
    m_ReceivesBlocks = false;
    const QSharedPointer<CInstrument> instrument = ActiveInstrument();
    if (instrument) {
        // Where this is the instrument already handled above, no connection is left and the call
        // changes nothing.
        disconnect(instrument.data(), &CInstrument::OnNewMeasureBlock, this, nullptr);
    }
}

bool COperation::IsInUnitInForce(const CMeasureBlock& block)
{
    const CUnits::UnitType units = block.GetUnits();
    // A block that names no unit cannot contradict the one in force and is accepted. With mT in
    // force, a block in mT or UNKNOWN passes and a block in G is refused.
    if (units == CUnits::UNKNOWN || units == MeasurementParameters()->GetUnits()) {
        return true;
    }
    qDebug().noquote() << QStringLiteral("Block in ") + CUnits::GetUnitText(units) +
                              QStringLiteral(" dropped: the unit in force is ") +
                              CUnits::GetUnitText(MeasurementParameters()->GetUnits());
    return false;
}

bool COperation::HasUnsavedData() { return Recording()->GetHasUnsavedData(); }

bool COperation::IsDataSetEmpty() { return Recording()->GetIsDataSetEmpty(); }

const QList<CTriggerPlugin*>* COperation::GetTriggerPlugins()
{
    // Points into the manager's own list, so it must not be kept beyond the manager's life; null
    // means there is no manager, not that there are no plug-ins.
    return m_PluginsManager != nullptr ? &m_PluginsManager->GetTriggerPlugins() : nullptr;
}

void COperation::LoadParametersFileOrDefaults(const QString& fileName, const AcquisitionDefaults& defaults)
{
    // The defaults serve for an absent file as well as for one that cannot be read or parsed. A
    // read that fails halfway may already have changed other settings, such as the range, and
    // those are not set back here.
    if (!LoadParametersFile(fileName)) {
        CMeasurementParameters* parameters = MeasurementParameters();
        // The setters run with the flag off and it goes on again after the last of them, the same
        // bracket that LoadParameters puts around its reading.
        parameters->SetApplyConfiguration(false);
        parameters->SetAcquisitionRate(defaults.acquisitionRate);
        parameters->SetDisplayRate(defaults.displayRate);
        parameters->SetAveraging(defaults.averaging);
        // This default can only switch the converter unit off; when adcUnitOff is false the
        // present setting stays.
        if (defaults.adcUnitOff) {
            parameters->SetEnableAdcUnit(false);
        }
        parameters->SetTriggerMode(defaults.triggerMode);
        parameters->SetApplyConfiguration(true);
    }
    // Needed on both paths: the defaults name no unit, and a file may hold one that the instrument
    // does not offer.
    SelectInstrumentUnit();
}

void COperation::SelectInstrumentUnit()
{
    // Without an instrument there is no list to choose from, and the units stay as they were
    // loaded.
    const QSharedPointer<CInstrument> instrument = ActiveInstrument();
    if (!instrument) {
        return;
    }
    // With {ADC, T, mT} offered, the converter unit off and G stored, the list shrinks to {T, mT},
    // G is not in it, and T becomes both the measuring and the display unit.
    QList<CUnits::UnitType> offered = instrument->GetUnitList();
    CMeasurementParameters& parameters = *MeasurementParameters();
    if (!parameters.GetEnableAdcUnit()) {
        // The raw converter unit is not offered on the panels while it is switched off.
        QList<CUnits::UnitType> fieldUnits = offered;
        fieldUnits.removeAll(CUnits::ADC);
        // An instrument that offers nothing but ADC keeps it even while it is switched off;
        // otherwise no unit would be left to choose.
        if (!fieldUnits.isEmpty()) {
            offered = fieldUnits;
        }
    }
    if (offered.isEmpty()) {
        return;
    }
    // A first start (no parameter file) or a file of another instrument leaves a unit that this
    // instrument does not measure in; the pages would show values without a unit.
    CUnits::UnitType unit = parameters.GetUnits();
    // Remembered before the unit is replaced, because afterwards the unit is always in the list
    // and the change could no longer be seen.
    const bool unitChanges = !offered.contains(unit);
    if (unitChanges) {
        unit = offered.first();
    }
    // The display unit follows the measuring unit even when that one stays, for instance when the
    // pages were last set to mT and the measuring unit is T.
    if (parameters.GetDisplayUnits() != unit) {
        parameters.SetDisplayUnits(unit);
    }
    if (!unitChanges) {
        // The uncertainty unit still fits an unchanged measuring unit, so it is left as loaded.
        return;
    }
    parameters.SetUnits(unit);
    const CUnits::UnitType derived = CUnits::GetUncertaintyUnit(unit);
    // Percent is relative and fits any field unit, so that choice survives the change; an absolute
    // uncertainty unit must be derived anew from the new field unit.
    if (parameters.GetUncertaintyUnits() != CUnits::PERCENT) {
        parameters.SetUncertaintyUnits(derived);
    }
    parameters.SetUncertaintyUnitList({derived, CUnits::PERCENT});
}

void COperation::ResetSession()
{
    // Drops the recording state, both comments and the samples without asking or saving, so a
    // caller has to deal with HasUnsavedData before it comes here. Afterwards the recorder is
    // holding with an empty data set.
    CRecordingManager& manager = *Recording();
    manager.SetHasUnsavedData(false);
    manager.SetIsPlayingBack(false);
    manager.SetIsRecording(false);
    manager.SetIsIdleWithData(false);
    manager.SetIsDataLoaded(false);
    manager.SetIsHolding(true);
    manager.SetBodyComment(QString());
    manager.SetMeasComment(QString());
    manager.Dataset()->Clear();
}

// ---- Runs and the trigger plug-in ------------------------------------------------------------

void COperation::StartSession()
{
    const QSharedPointer<CInstrument> instrument = ActiveInstrument();
    if (instrument) {
        // Set before the instrument starts, so that whatever reacts to the start already finds the
        // session in progress. An instrument that is running already gets no second start but
        // still counts as a session.
        SetSessionInProgress(true);
        if (!instrument->GetIsRunning()) {
            CallPlugin("StartMeasurement", [&] { instrument->StartMeasurement(); });
        }
    }
    // Comes after the instrument's start, so the instrument has been told to measure before the
    // external source begins to pace it.
    StartTriggerPlugin();
}

void COperation::StopSession()
{
    const QSharedPointer<CInstrument> instrument = ActiveInstrument();
    if (instrument && instrument->GetIsRunning()) {
        CallPlugin("StopMeasurement", [&] { instrument->StopMeasurement(); });
    }
    StopTriggerPlugin();
    // Falls last and in every case, even when there was no instrument to stop, so the flag cannot
    // stay up after a stop.
    SetSessionInProgress(false);
}

void COperation::StartTriggerPlugin()
{
    CMeasurementParameters* parameters = MeasurementParameters();
    // Only the external mode is paced by a plug-in; in the other modes a selected plug-in stays
    // idle.
    if (parameters->GetTriggerMode() != CTrigger::EXTERNAL) {
        return;
    }
    CTriggerPlugin* plugin = parameters->GetTriggerPlugin();
    if (plugin == nullptr) {
        qWarning().noquote() << QStringLiteral("Trigger plugin is not set");
        return;
    }
    // The selection changed while another source was still running: that one is ours to stop.
    if (m_StartedTriggerPlugin && m_StartedTriggerPlugin != plugin) {
        // Has to come before the assignment below, since StopTriggerPlugin stops whatever
        // m_StartedTriggerPlugin holds and then forgets it.
        StopTriggerPlugin();
    }
    // Remembered before Start is called, so that a source whose start goes wrong halfway is still
    // stopped at the end of the session.
    m_StartedTriggerPlugin = plugin;
    CallPlugin("Start", [plugin] { plugin->Start(); });
}

void COperation::StopTriggerPlugin()
{
    // The plug-in that was started, not the one selected now: the mode or the selection may
    // have changed during the run, and a source left running would keep pacing the instrument.
    CTriggerPlugin* plugin = m_StartedTriggerPlugin.data();
    // Forgotten before Stop is called: a second call, even one made from within Stop, finds
    // nothing to stop.
    m_StartedTriggerPlugin.clear();
    if (plugin != nullptr) {
        CallPlugin("Stop", [plugin] { plugin->Stop(); });
    }
}

// ---- Parameter file: writing -----------------------------------------------------------------

bool COperation::SaveParametersFile(const QString& fileName)
{
    const QString folder = ApplicationConstants::AppDataFolder;
    QDir dir(folder);
    // A folder that cannot be created is only logged here; opening the file in it then fails in
    // SaveParameters, which records the reason and returns false.
    if (!dir.exists() && !QDir().mkpath(folder)) {
        qWarning().noquote() << QStringLiteral("Error: Cannot create folder : ") + folder;
    }
    return SaveParameters(QDir(folder).filePath(fileName));
}

bool COperation::SaveParameters(const QString& path)
{
    // Cleared first, so that after a successful save the text of an earlier failure is not taken
    // for a new one.
    m_LastParametersFileError.clear();
    // Written beside the old file and renamed over it only when complete, so a full disk or a
    // crash never leaves the user without his settings.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        m_LastParametersFileError = file.errorString();
        qWarning().noquote() << QStringLiteral("Error: Cannot create file : ") + path + QStringLiteral(" : ") +
                                    m_LastParametersFileError;
        return false;
    }
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(XmlTags::kOperationParameters);
    // The common sections come first, then those of the operation, all under one root element.
    // LoadParameters hands each section it does not know to ReadOperationParameters, so the
    // operation's tags must differ from the common ones.
    WriteParameters(writer);
    WriteOperationParameters(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    bool written = false;
    // The writer only remembers that a write to the device failed, so it must be asked before the
    // commit; a truncated document would otherwise replace the good file.
    if (writer.hasError()) {
        m_LastParametersFileError = file.errorString();
        CUtils::DiscardSaveFile(file);
    } else {
        // The old file is replaced only here, and this step can fail as well, so its result
        // decides what the caller is told.
        written = CUtils::CommitSaveFile(file, &m_LastParametersFileError);
    }
    if (!written) {
        qWarning().noquote() << QStringLiteral("Error: Cannot write file : ") + path + QStringLiteral(" : ") +
                                    m_LastParametersFileError + QStringLiteral(" (the previous file is kept)");
        return false;
    }
    return true;
}

void COperation::WriteParameters(QXmlStreamWriter& writer)
{
    COperationParameters& holder = m_OperationParameters;
    const CMeasurementParameters& measurement = *holder.GetMeasurementParameters();

    // ReadMeasurementParameters is the counterpart of this section; a value added here comes back
    // only if it gets a branch there.
    writer.writeStartElement(XmlTags::kMeasurementParameters);
    WriteElement(writer, XmlTags::kRange, NumberText(static_cast<double>(measurement.GetRange())));
    WriteElement(writer, XmlTags::kAutoRange, BoolText(measurement.GetAutoRange()));
    WriteElement(writer, XmlTags::kAdcUnit, BoolText(measurement.GetEnableAdcUnit()));
    WriteElement(writer, XmlTags::kUnits, CUnits::GetUnitText(measurement.GetUnits()));
    WriteElement(writer, XmlTags::kUncertaintyUnits, CUnits::GetUnitText(measurement.GetUncertaintyUnits()));
    // Written as a whole number and not through NumberText: 1234567 would become 1.23457e+06,
    // which TextToInt reads as 0.
    WriteElement(writer, XmlTags::kAveraging, QString::number(measurement.GetAveraging()));
    WriteElement(writer, XmlTags::kAcquisitionRate, NumberText(measurement.GetAcquisitionRate()));
    WriteElement(writer, XmlTags::kDisplayRate, NumberText(measurement.GetDisplayRate()));
    WriteElement(writer, XmlTags::kFrequencyMin, NumberText(measurement.GetFrequencyMin()));
    WriteElement(writer, XmlTags::kFrequencyMax, NumberText(measurement.GetFrequencyMax()));
    WriteElement(writer, XmlTags::kTriggerMode, CTrigger::GetTriggerText(measurement.GetTriggerMode()));
    if (const CTriggerPlugin* trigger = measurement.GetTriggerPlugin()) {
        // The plug-in is stored by name and found again by an exact comparison, so renaming a
        // plug-in loses the stored selection.
        WriteElement(writer, XmlTags::kTriggerPlugin, trigger->Name);
    }
    writer.writeEndElement();

    const CLimitsParameters& limits = *holder.GetLimitsParameters();
    writer.writeStartElement(XmlTags::kLimitsParameters);
    WriteElement(writer, XmlTags::kLimitsFilePath, limits.GetLimitsFilePath());
    WriteElement(writer, XmlTags::kLimitsFileName, limits.GetLimitsFileName());
    writer.writeEndElement();

    WriteAlarmWithLimits(writer, XmlTags::kAlarmMeterParameters, *holder.GetAlarmParametersMeter());

    writer.writeStartElement(XmlTags::kAlarmSpectrumParameters);
    WriteElement(writer, XmlTags::kState, CUtils::AlarmStateToString(holder.GetAlarmParametersSpectrum()->GetState()));
    writer.writeEndElement();

    const CAlarmParametersAcAnalysis& ac = *holder.GetAlarmParametersAcAnalysis();
    writer.writeStartElement(XmlTags::kAlarmAcAnalysisParameters);
    WriteElement(writer, XmlTags::kState, CUtils::AlarmStateToString(ac.GetState()));
    WriteElement(writer, XmlTags::kAxis, CUtils::AxisTypeToString(ac.GetAxis()));
    writer.writeEndElement();

    WriteAlarmWithLimits(writer, XmlTags::kAlarmMappingParameters, *holder.GetAlarmParametersMapping());
}

// ---- Parameter file: reading -----------------------------------------------------------------

bool COperation::LoadParametersFile(const QString& fileName)
{
    return LoadParameters(QDir(ApplicationConstants::AppDataFolder).filePath(fileName));
}

namespace {

// Reads the alarm's values; true when the section names the unit of its limits.
bool ReadAlarmWithLimits(const QDomElement& section, CAlarmParametersRange& alarm)
{
    // Stays false when the unit element is absent and also when its text names no known unit; the
    // caller then derives the unit from the file's other settings. Values without an element keep
    // what the alarm held before.
    bool hasUnit = false;
    for (QDomElement child = section.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == XmlTags::kUnits) {
            const CUnits::UnitType unit = CUnits::GetUnitFromText(child.text());
            if (unit != CUnits::UNKNOWN) {
                alarm.SetDisplayAlarmUnits(unit);
                hasUnit = true;
            }
        } else if (tag == XmlTags::kAxis) {
            alarm.SetAxis(CUtils::AxisTypeFromString(child.text()));
        } else if (tag == XmlTags::kState) {
            alarm.SetState(CUtils::AlarmStateFromString(child.text()));
        } else if (tag == XmlTags::kMinimum) {
            alarm.SetMinimum(TextToDouble(child.text()));
        } else if (tag == XmlTags::kMaximum) {
            alarm.SetMaximum(TextToDouble(child.text()));
        }
    }
    return hasUnit;
}

// The units in which the pages show the field and its uncertainty with the settings of a
// parameter file: its own "Units" and "UncertaintyUnits" as they were written, else those in
// force after the read.
struct ShownUnits
{
    CUnits::UnitType field;
    // Applies to the limits of an alarm on the dB axis; the limits on the other axes are in the
    // field unit.
    CUnits::UnitType uncertainty;
};

// Goes back to the file's own text because the read may have replaced its unit. If the file says G
// and the instrument offers only mT, mT is in force, yet a limit of 5 was meant as 5 G and must
// not turn into 5 mT.
ShownUnits ShownUnitsOfFile(const QDomElement& root, const CMeasurementParameters& inForce)
{
    // A file without this section gives a null element, whose children are null too, so the units
    // in force are taken without a separate test.
    const QDomElement section = root.firstChildElement(XmlTags::kMeasurementParameters);
    const QDomElement units = section.firstChildElement(XmlTags::kUnits);
    const CUnits::UnitType field = units.isNull() ? inForce.GetUnits() : CUnits::GetUnitFromText(units.text());
    const QDomElement uncertainty = section.firstChildElement(XmlTags::kUncertaintyUnits);
    if (units.isNull() && uncertainty.isNull()) {
        return {field, inForce.GetUncertaintyUnits()};
    }
    // With G and percent in the file the result is G and percent; with any other uncertainty text
    // it is G and the unit derived from G, never one that belongs to another field unit.
    const bool percent = CUnits::GetUnitFromText(uncertainty.text()) == CUnits::PERCENT;
    return {field, percent ? CUnits::PERCENT : CUnits::GetUncertaintyUnit(field)};
}

// A file of an earlier version holds the limits without their unit: they were entered and
// shown in the unit the page showed for the file's own settings.
void TakeLimitsInShownUnit(CAlarmParametersRange& alarm, const ShownUnits& shown)
{
    // The alarm's axis must have been read by now, as it decides between the two units;
    // LoadParameters therefore calls this after all sections.
    alarm.SetDisplayAlarmUnits(alarm.GetAxis() == CAxis::dB ? shown.uncertainty : shown.field);
}

}  // namespace

bool COperation::LoadParameters(const QString& path)
{
    m_LastParametersFileError.clear();
    CInputFile input(path);
    QByteArray content;
    if (!input.ReadAll(content, CXmlDomReader::kMaxBytes)) {
        m_LastParametersFileError = input.Reason();
        // No file yet is the usual first start; anything else the user should learn about.
        const QString line =
            QStringLiteral("Error: Cannot open file : ") + path + QStringLiteral(" : ") + input.Reason();
        // Both cases return false and leave the reason in m_LastParametersFileError; they differ
        // only in how loudly they are logged.
        if (input.Missing()) {
            qDebug().noquote() << line;
        } else {
            qWarning().noquote() << line;
        }
        return false;
    }
    QDomDocument document;
    CXmlDomReader::Error error;
    // The whole text is parsed before the first setter runs, so a malformed file changes no
    // setting. A failure later on, while the sections are read, leaves the values taken up to then
    // in place.
    if (!CXmlDomReader::Parse(content, document, error)) {
        m_LastParametersFileError = error.message;
        qWarning().noquote() << QStringLiteral("Cannot parse XML file. Error : ") + error.message +
                                    QStringLiteral(" Line ") + QString::number(error.line) +
                                    QStringLiteral(" Column ") + QString::number(error.column) +
                                    QStringLiteral(" File ") + path;
        return false;
    }

    CMeasurementParameters* measurement = MeasurementParameters();
    // From here on every way out must switch the flag on again: the normal end and both handlers
    // do so, and a new return in between would leave it off.
    measurement->SetApplyConfiguration(false);
    // Held until the end of the function, so that the plain pointer passed to
    // ReadMeasurementParameters stays valid.
    const QSharedPointer<CInstrument> instrument = ActiveInstrument();
    COperationParameters& holder = m_OperationParameters;

    try {
        const QDomElement root = document.documentElement();
        // Alarms whose limits came without a unit wait here, because the measurement section that
        // settles the unit may stand after them in the file.
        QList<CAlarmParametersRange*> limitsWithoutUnit;
        for (QDomElement section = root.firstChildElement(); !section.isNull();
             section = section.nextSiblingElement()) {
            const QString tag = section.tagName();
            if (tag == XmlTags::kMeasurementParameters) {
                ReadMeasurementParameters(section, instrument.data());
            } else if (tag == XmlTags::kLimitsParameters) {
                ReadLimitsParameters(section);
            } else if (tag == XmlTags::kAlarmMeterParameters || tag == XmlTags::kAlarmMappingParameters) {
                // The cast gives both arms of the conditional the shared base type, so that one
                // reader serves the two alarms.
                CAlarmParametersRange* alarm =
                    tag == XmlTags::kAlarmMeterParameters
                        ? static_cast<CAlarmParametersRange*>(holder.GetAlarmParametersMeter())
                        : holder.GetAlarmParametersMapping();
                if (!ReadAlarmWithLimits(section, *alarm)) {
                    limitsWithoutUnit << alarm;
                }
            } else if (tag == XmlTags::kAlarmSpectrumParameters) {
                for (QDomElement child = section.firstChildElement(); !child.isNull();
                     child = child.nextSiblingElement()) {
                    if (child.tagName() == XmlTags::kState) {
                        holder.GetAlarmParametersSpectrum()->SetState(CUtils::AlarmStateFromString(child.text()));
                    }
                }
            } else if (tag == XmlTags::kAlarmAcAnalysisParameters) {
                CAlarmParametersAcAnalysis& ac = *holder.GetAlarmParametersAcAnalysis();
                for (QDomElement child = section.firstChildElement(); !child.isNull();
                     child = child.nextSiblingElement()) {
                    if (child.tagName() == XmlTags::kAxis) {
                        ac.SetAxis(CUtils::AxisTypeFromString(child.text()));
                    } else if (child.tagName() == XmlTags::kState) {
                        ac.SetState(CUtils::AlarmStateFromString(child.text()));
                    }
                }
            } else {
                ReadOperationParameters(section);
            }
        }
        // Must follow the loop: where the file names no unit, the one in force counts, and that is
        // settled only once every section has been read.
        const ShownUnits shown = ShownUnitsOfFile(root, *measurement);
        for (CAlarmParametersRange* alarm : qAsConst(limitsWithoutUnit)) {
            TakeLimitsInShownUnit(*alarm, shown);
        }
    } catch (const std::exception& error) {
        m_LastParametersFileError = QString::fromLocal8Bit(error.what()).trimmed();
        qWarning().noquote() << QStringLiteral("Error: Failed to parse file : ") + path + QStringLiteral(" : ") +
                                    m_LastParametersFileError;
        measurement->SetApplyConfiguration(true);
        return false;
    } catch (...) {
        // An exception of another type carries no text that could be read, so a fixed message
        // stands in for the reason.
        m_LastParametersFileError = QStringLiteral("Failed to parse file");
        qWarning().noquote() << QStringLiteral("Error: Failed to parse file : ") + path;
        measurement->SetApplyConfiguration(true);
        return false;
    }

    measurement->SetApplyConfiguration(true);
    return true;
}

void COperation::ReadMeasurementParameters(const QDomElement& section, CInstrument* instrument)
{
    CMeasurementParameters& parameters = *MeasurementParameters();
    // Kept aside until the loop is over, because the uncertainty element may stand before the unit
    // it depends on.
    CUnits::UnitType storedUncertaintyUnit = CUnits::UNKNOWN;

    for (QDomElement child = section.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        const QString text = child.text();
        if (tag == XmlTags::kRange) {
            parameters.SetRange(TextToFloat(text));
        } else if (tag == XmlTags::kAutoRange) {
            parameters.SetAutoRange(TextToBool(text));
        } else if (tag == XmlTags::kAdcUnit) {
            parameters.SetEnableAdcUnit(TextToBool(text));
        } else if (tag == XmlTags::kAveraging) {
            parameters.SetAveraging(TextToInt(text));
        } else if (tag == XmlTags::kAcquisitionRate) {
            parameters.SetAcquisitionRate(TextToDouble(text));
        } else if (tag == XmlTags::kDisplayRate) {
            parameters.SetDisplayRate(TextToDouble(text));
        } else if (tag == XmlTags::kFrequencyMin) {
            parameters.SetFrequencyMin(TextToDouble(text));
        } else if (tag == XmlTags::kTriggerMode) {
            parameters.SetTriggerMode(CTrigger::GetTriggerFromText(text));
        } else if (tag == XmlTags::kUnits) {
            CUnits::UnitType unit = CUnits::GetUnitFromText(text);
            // The instrument in use may not offer the stored unit.
            if (instrument != nullptr) {
                const QList<CUnits::UnitType> offered = instrument->GetUnitList();
                // With {T, mT} offered, a stored G becomes T. An empty list says nothing about the
                // instrument's units, so the stored unit then stays.
                if (!offered.isEmpty() && !offered.contains(unit)) {
                    unit = offered.first();
                }
            }
            parameters.SetUnits(unit);
        } else if (tag == XmlTags::kUncertaintyUnits) {
            storedUncertaintyUnit = CUnits::GetUnitFromText(text);
        } else if (tag == XmlTags::kTriggerPlugin) {
            // Stays null when no plug-in bears the stored name, which clears the selection; a
            // later start in external mode then only logs that no plug-in is set.
            CTriggerPlugin* match = nullptr;
            if (const QList<CTriggerPlugin*>* plugins = GetTriggerPlugins()) {
                for (CTriggerPlugin* plugin : *plugins) {
                    if (plugin != nullptr && plugin->Name == text) {
                        match = plugin;
                        break;
                    }
                }
            }
            parameters.SetTriggerPlugin(match);
        }
        // FrequencyMax follows from AcquisitionRate by the coupling rules; it is not read.
    }

    // An immediate rate of 0 is one nobody set: taking it would leave the operation (and every
    // record it writes) with an acquisition rate of 0 Hz from its second activation on.
    if (instrument != nullptr && parameters.GetTriggerMode() == CTrigger::IMMEDIATE &&
        parameters.GetImmediateAcquisitionRate() > 0.0) {
        // Overrides the rate just read: with 100 in the file and an immediate rate of 10, the
        // operation runs at 10. It has to follow the loop, since the trigger mode may be read
        // after the rate.
        parameters.SetAcquisitionRate(parameters.GetImmediateAcquisitionRate());
    }
    // Derived from the unit now in force, which may differ from the file's; a stored absolute
    // uncertainty unit could belong to the replaced unit, so only percent is taken over from the
    // file.
    const CUnits::UnitType derived = CUnits::GetUncertaintyUnit(parameters.GetUnits());
    parameters.SetUncertaintyUnits(storedUncertaintyUnit == CUnits::PERCENT ? CUnits::PERCENT : derived);
    parameters.SetUncertaintyUnitList({derived, CUnits::PERCENT});
    // Sent while the apply flag is still off and before the sections that follow are read, so a
    // directly connected listener cannot count on this file's limits or alarms yet.
    emit OnLoadMeasParametersDone();
}

void COperation::ReadLimitsParameters(const QDomElement& section)
{
    // An element that is absent leaves its present value, so a section with only a file name does
    // not touch the path.
    CLimitsParameters& limits = *m_OperationParameters.GetLimitsParameters();
    for (QDomElement child = section.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == XmlTags::kLimitsFileName) {
            limits.SetLimitsFileName(child.text());
        } else if (child.tagName() == XmlTags::kLimitsFilePath) {
            // Emits even for the same path, which reloads the measure operation's limits file.
            limits.SetLimitsFilePath(child.text());
        }
    }
}
