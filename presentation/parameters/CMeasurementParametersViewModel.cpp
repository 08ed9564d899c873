// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/parameters/CMeasurementParametersViewModel.h"

#include <QSignalBlocker>
#include <QVariantMap>

#include "app/shell/utils/CUtils.h"
#include "app/shell/utils/PropertySetters.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperation.h"
#include "types/parameters/CMeasurementParameters.h"
#include "types/plugins/CInstrument.h"
#include "types/plugins/CTriggerPlugin.h"

namespace {

// Keeps the boxes for unit, uncertainty unit, range, trigger mode and trigger plug-in in step with
// the measurement settings of an operation and the lists of its active instrument. A changed index
// emits a signal whose slot writes the settings; a changed setting emits a signal whose slot moves
// the index, and the comparing setters end the loop. Indexes count rows as shown, with ADC perhaps
// left out and "Auto" first among the ranges, so builders and slots must count alike. A unit
// change can discard measured data, so m_PreviousUnitIndex tells a user's choice from a
// programmatic one.
const QString kNoEntry = QStringLiteral("--");

// The trigger mode a text of the list stands for; "Immediate" and anything unknown give
// IMMEDIATE.
CTrigger::TriggerMode TriggerModeFromText(const QString& text)
{
    // The texts come from the same GetTriggerText that fills the rows in BuildTriggers. Going by
    // text is needed because the row of a mode varies: TIMER is row 1 on the mapping page and may
    // stand elsewhere on other pages.
    if (text == CTrigger::GetTriggerText(CTrigger::CONTINUOUS)) {
        return CTrigger::CONTINUOUS;
    }
    if (text == CTrigger::GetTriggerText(CTrigger::TIMER)) {
        return CTrigger::TIMER;
    }
    if (text == CTrigger::GetTriggerText(CTrigger::EXTERNAL)) {
        return CTrigger::EXTERNAL;
    }
    return CTrigger::IMMEDIATE;
}

// One row of the range box as a pair of value and unit, for example "0.1" with "[T]". The keys
// "first" and "second" are what a reader of the Ranges property has to ask for.
QVariantMap RangeEntry(const QString& text, const QString& unit)
{
    QVariantMap entry;
    entry.insert(QStringLiteral("first"), text);
    entry.insert(QStringLiteral("second"), unit);
    return entry;
}

}  // namespace

// Connects first, then fills the lists, then selects from the settings. The change slots are thus
// live during the selections, and building may write into the settings, such as a first plug-in
// when none of the list is chosen. Without parameters the lists stay empty and nothing is
// connected; without an instrument the plug-ins are still offered, and the other boxes show the
// "--" row.
CMeasurementParametersViewModel::CMeasurementParametersViewModel(COperation* operation, bool isMappingPage,
                                                                 QObject* parent)
    : QObject(parent), m_Operation(operation), m_IsMappingPage(isMappingPage)
{
    CMeasurementParameters* parameters = Parameters();
    const bool continuous = parameters != nullptr && parameters->GetTriggerMode() == CTrigger::CONTINUOUS;
    m_IsDisplayEnable = continuous;
    m_IsDisplayRateVisible = continuous;
    if (parameters == nullptr) {
        return;
    }
    // Must be known before the unit lists are built, because ShownUnits filters ADC by it.
    m_HasAdc = parameters->GetEnableAdcUnit();

    using Self = CMeasurementParametersViewModel;
    m_Connections << connect(this, &Self::SelectedUnitIndexChanged, this, &Self::OnSelectedUnitIndexChanged);
    m_Connections << connect(this, &Self::SelectedUncertaintyUnitIndexChanged, this,
                             &Self::OnSelectedUncertaintyUnitIndexChanged);
    m_Connections << connect(this, &Self::SelectedRangeIndexChanged, this, &Self::OnSelectedRangeIndexChanged);
    m_Connections << connect(this, &Self::SelectedTriggerIndexChanged, this, &Self::OnSelectedTriggerModeIndexChanged);
    m_Connections << connect(this, &Self::SelectedTriggerPluginIndexChanged, this,
                             &Self::OnSelectedTriggerPluginIndexChanged);
    m_Connections << connect(parameters, &CMeasurementParameters::UnitsChanged, this, &Self::OnParametersUnitsChange);
    m_Connections << connect(parameters, &CMeasurementParameters::UncertaintyUnitsChanged, this,
                             &Self::OnParametersUncertaintyUnitsChange);
    m_Connections << connect(parameters, &CMeasurementParameters::AutoRangeChanged, this,
                             &Self::OnParametersRangeChange);
    m_Connections << connect(parameters, &CMeasurementParameters::RangeChanged, this, &Self::OnParametersRangeChange);
    m_Connections << connect(parameters, &CMeasurementParameters::TriggerModeChanged, this,
                             &Self::OnTriggerModeChanged);
    m_Connections << connect(parameters, &CMeasurementParameters::TriggerPluginChanged, this,
                             &Self::OnParametersTriggerPluginsChanged);
    m_Connections << connect(parameters, &CMeasurementParameters::EnableAdcUnitChanged, this,
                             &Self::OnParametersEnableAdcUnitChanged);

    // The lists are assigned directly, without change signals. BuildUncertaintyUnitsList is more
    // than a getter: it also sets the uncertainty units of the settings.
    m_UnitsList = BuildUnitsList();
    m_UncertaintyUnitsList = BuildUncertaintyUnitsList();
    m_Ranges = BuildRanges();
    m_Triggers = BuildTriggers();

    // The plug-in chosen on an earlier page stays chosen; the first one when none of the list
    // is. The names are in place before the selection, so that the answer of the settings to
    // a new plug-in finds it in the list.
    const QList<CTriggerPlugin*>* plugins = m_Operation->GetTriggerPlugins();
    if (plugins != nullptr && !plugins->isEmpty()) {
        for (const CTriggerPlugin* plugin : *plugins) {
            // A null plug-in still takes a row, with an empty name, so that row numbers stay equal
            // to positions in the operation's list.
            m_TriggerPlugins << (plugin != nullptr ? plugin->Name : QString());
        }
        const int stored = plugins->indexOf(parameters->GetTriggerPlugin());
        setSelectedTriggerPluginIndex(stored >= 0 ? stored : 0);
    }

    const QSharedPointer<CInstrument> instrument = Instrument();
    if (!instrument) {
        return;
    }
    m_Connections << connect(instrument.data(), &CInstrument::OnUnitListUpdated, this,
                             &Self::OnInstrumentMeasurementParametersUpdated);
    m_Connections << connect(instrument.data(), &CInstrument::OnRangeListUpdated, this,
                             &Self::OnInstrumentMeasurementParametersUpdated);
    m_Connections << connect(instrument.data(), &CInstrument::OnTriggerListUpdated, this,
                             &Self::OnInstrumentMeasurementParametersUpdated);
    m_Connections << connect(m_Operation.data(), &COperation::OnLoadMeasParametersDone, this,
                             &Self::OnParametersLoadChangedUnit);
    // The unit is selected before the uncertainty list is built again, since that list depends on
    // m_SelectedUnitIndex; the uncertainty selection then looks for its row in the finished list.
    OnParametersRangeChange();
    OnParametersUnitsChange();
    setUncertaintyUnitsList(BuildUncertaintyUnitsList());
    OnParametersUncertaintyUnitsChange();
    OnTriggerModeChanged();
}

CMeasurementParametersViewModel::~CMeasurementParametersViewModel()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections)) {
        disconnect(connection);
    }
}

// The instrument is held weakly by the supervisor, so callers keep the returned reference for as
// long as they use the instrument and test it for null each time.
QSharedPointer<CInstrument> CMeasurementParametersViewModel::Instrument() const
{
    if (!m_Operation || m_Operation->GetInstrumentSupervisor() == nullptr) {
        return {};
    }
    return m_Operation->GetInstrumentSupervisor()->GetInstrument().toStrongRef();
}

CMeasurementParameters* CMeasurementParametersViewModel::Parameters() const
{
    return m_Operation ? m_Operation->MeasurementParameters() : nullptr;
}

// The units in the order of the rows. Every unit index of this class is a position in this list,
// not in the instrument's own: with T, ADC, mT from the instrument and ADC hidden, mT is row 1 and
// not 2. Empty without an instrument.
QList<CUnits::UnitType> CMeasurementParametersViewModel::ShownUnits() const
{
    QList<CUnits::UnitType> units;
    const QSharedPointer<CInstrument> instrument = Instrument();
    if (!instrument) {
        return units;
    }
    for (const CUnits::UnitType unit : instrument->GetUnitList()) {
        if (unit != CUnits::ADC || m_HasAdc) {
            units << unit;
        }
    }
    return units;
}

// ---- list builders ----

QStringList CMeasurementParametersViewModel::BuildUnitsList() const
{
    // Only a missing instrument gives the "--" row; an instrument without units to show gives an
    // empty list.
    if (!Instrument()) {
        return {kNoEntry};
    }
    QStringList texts;
    for (const CUnits::UnitType unit : ShownUnits()) {
        texts << CUnits::GetUnitText(unit);
    }
    return texts;
}

// Derives the uncertainty choices from the selected unit and stores them in the settings before
// returning their texts. Row 0 is the uncertainty unit that belongs to the unit, row 1 is percent.
// Callers must have moved m_SelectedUnitIndex first, otherwise the choices belong to the former
// unit.
QStringList CMeasurementParametersViewModel::BuildUncertaintyUnitsList()
{
    const QSharedPointer<CInstrument> instrument = Instrument();
    CMeasurementParameters* parameters = Parameters();
    if (!instrument || parameters == nullptr || instrument->GetUnitList().isEmpty()) {
        return {kNoEntry};
    }
    QList<CUnits::UnitType> units = ShownUnits();
    if (units.isEmpty()) {
        units = instrument->GetUnitList();  // only ADC, and it is hidden
    }
    // Before a unit is selected (while the view model is built) the settings' own unit counts,
    // so the settings never pass through the uncertainty unit of another unit.
    int selected = m_SelectedUnitIndex;
    if (selected < 0 || selected >= units.size()) {
        // A unit of the settings that is not among the rows gives -1, which is raised to 0 so that
        // the first unit counts and the access below stays in range.
        selected = qMax(0, units.indexOf(parameters->GetUnits()));
    }
    const CUnits::UnitType uncertainty = CUnits::GetUncertaintyUnit(units.at(selected));
    // The list goes in before the unit, so that the slot answering UncertaintyUnitsChanged finds
    // the new unit in it. Percent fits every unit and is kept; any other choice is replaced by the
    // uncertainty unit of the selected unit.
    parameters->SetUncertaintyUnitList({uncertainty, CUnits::PERCENT});
    if (parameters->GetUncertaintyUnits() != CUnits::PERCENT) {
        parameters->SetUncertaintyUnits(uncertainty);
    }
    QStringList texts;
    for (const CUnits::UnitType unit : parameters->GetUncertaintyUnitList()) {
        texts << CUnits::GetUnitText(unit);
    }
    return texts;
}

QVariantList CMeasurementParametersViewModel::BuildRanges() const
{
    const QSharedPointer<CInstrument> instrument = Instrument();
    if (!instrument) {
        return {RangeEntry(kNoEntry, QString())};
    }
    // "Auto" takes row 0, so range i of the instrument stands in row i + 1; the range slots on
    // both sides rely on this shift. Six significant digits write 0.1 as "0.1" and 3.0 as "3".
    QVariantList ranges{RangeEntry(QStringLiteral("Auto"), QString())};
    for (const tFlux range : instrument->GetRangeList()) {
        ranges << RangeEntry(QString::number(static_cast<double>(range), 'g', 6), QStringLiteral("[T]"));
    }
    return ranges;
}

QStringList CMeasurementParametersViewModel::BuildTriggers() const
{
    const QSharedPointer<CInstrument> instrument = Instrument();
    if (!instrument) {
        return {kNoEntry};
    }
    // The mapping page offers these three whatever the instrument lists, and CONTINUOUS is not
    // among them.
    if (m_IsMappingPage) {
        return {CTrigger::GetTriggerText(CTrigger::IMMEDIATE), CTrigger::GetTriggerText(CTrigger::TIMER),
                CTrigger::GetTriggerText(CTrigger::EXTERNAL)};
    }
    QStringList texts;
    for (const CTrigger::TriggerMode mode : instrument->GetTriggerList()) {
        // Modes outside CONTINUOUS to EXTERNAL are dropped, which depends on the order of the
        // enumeration. A dropped mode moves the later rows up, another reason to find modes by
        // their text.
        if (mode >= CTrigger::CONTINUOUS && mode <= CTrigger::EXTERNAL) {
            texts << CTrigger::GetTriggerText(mode);
        }
    }
    return texts;
}

// ---- user selections ----

void CMeasurementParametersViewModel::OnSelectedUnitIndexChanged(int selectedUnitIndex)
{
    // Applies a unit picked by the user. Equal indexes mean that the selection was moved by
    // OnParametersUnitsChange or put back after a refusal, and then there is nothing to ask or to
    // store.
    CMeasurementParameters* parameters = Parameters();
    if (!Instrument() || parameters == nullptr || m_SelectedUnitIndex == m_PreviousUnitIndex) {
        return;
    }
    const QList<CUnits::UnitType> units = ShownUnits();
    if (selectedUnitIndex < 0 || selectedUnitIndex >= units.size()) {
        return;
    }
    // The question comes up only when there are data to lose. On a refusal, say of row 2 after row
    // 0, the index goes back to 0; this calls the slot again, which finds 0 equal to the previous
    // index and returns at once.
    if (!m_Operation->IsDataSetEmpty() && !CUtils::ShowQuestionBox(tr("Are you sure you want to change units?"),
                                                                   tr("All the measured data will be lost"))) {
        setSelectedUnitIndex(m_PreviousUnitIndex);
        setPreviousUnitIndex(m_SelectedUnitIndex);
        return;
    }
    // Read before the unit and the uncertainty list change, so that the test for percent below
    // judges the choice the user had.
    const CUnits::UnitType previousUncertainty = parameters->GetUncertaintyUnits();
    const CUnits::UnitType unit = units.at(selectedUnitIndex);
    // The display unit goes first, so it is already set when UnitsChanged is answered. That answer
    // runs OnParametersUnitsChange, which moves the previous index to the new row while the
    // selected one already is there.
    parameters->SetDisplayUnits(unit);
    parameters->SetUnits(unit);
    setUncertaintyUnitsList(BuildUncertaintyUnitsList());
    // The row of percent is looked up again in the rebuilt list, and the box goes back to it if
    // the change of lists moved the selection.
    const int percent = parameters->GetUncertaintyUnitList().indexOf(CUnits::PERCENT);
    if (previousUncertainty == CUnits::PERCENT && percent >= 0) {
        setSelectedUncertaintyUnitIndex(percent);
    }
    // The session is reset after the settings hold the new unit, also when the data set was empty
    // and no question was asked.
    m_Operation->ResetSession();
    setPreviousUnitIndex(m_SelectedUnitIndex);
}

void CMeasurementParametersViewModel::OnSelectedUncertaintyUnitIndexChanged(int selectedUnitIndex)
{
    CMeasurementParameters* parameters = Parameters();
    // The index counts in the list kept by the settings, which BuildUncertaintyUnitsList fills in
    // the order of the rows; -1 from an unknown unit writes nothing.
    if (!Instrument() || parameters == nullptr || selectedUnitIndex < 0 ||
        selectedUnitIndex >= parameters->GetUncertaintyUnitList().size()) {
        return;
    }
    parameters->SetUncertaintyUnits(parameters->GetUncertaintyUnitList().at(selectedUnitIndex));
}

void CMeasurementParametersViewModel::OnSelectedRangeIndexChanged(int selectedRangeIndex)
{
    // The two writes below are answered by OnParametersRangeChange, which moves the index of this
    // object. Picking row 3 while "Auto" is on and range 0 is stored first switches auto off, and
    // the answer sets row 1; unblocked, that would start this slot again and store the wrong
    // range. With the signals held back, SetRange then brings the index to 3.
    const QSignalBlocker blocker(this);
    const QSharedPointer<CInstrument> instrument = Instrument();
    CMeasurementParameters* parameters = Parameters();
    if (!instrument || parameters == nullptr) {
        return;
    }
    parameters->SetAutoRange(selectedRangeIndex == 0);
    const QList<tFlux> ranges = instrument->GetRangeList();
    // Row 1 is range 0. Row 0 leaves the stored range alone, so it is still there when auto is
    // switched off.
    if (selectedRangeIndex >= 1 && selectedRangeIndex <= ranges.size()) {
        parameters->SetRange(ranges.at(selectedRangeIndex - 1));
    }
}

void CMeasurementParametersViewModel::OnSelectedTriggerModeIndexChanged(int selectedTriggerModeIndex)
{
    CMeasurementParameters* parameters = Parameters();
    if (!Instrument() || parameters == nullptr || selectedTriggerModeIndex < 0 ||
        selectedTriggerModeIndex >= m_Triggers.size()) {
        return;
    }
    // The rate flags follow the mode read back from the settings. OnTriggerModeChanged reaches
    // this place by moving the index, so a mode set elsewhere updates the flags too when its row
    // differs from the selected one.
    parameters->SetTriggerMode(TriggerModeFromText(m_Triggers.at(selectedTriggerModeIndex)));
    SetRateFlags(parameters->GetTriggerMode());
}

// CONTINUOUS shows and enables the display rate and enables the acquisition rate. TIMER enables
// the acquisition rate only. IMMEDIATE and EXTERNAL leave the acquisition rate visible but
// disabled, and IMMEDIATE also shows its own rate field. The setters used here emit on each call,
// even for an unchanged flag.
void CMeasurementParametersViewModel::SetRateFlags(CTrigger::TriggerMode mode)
{
    const bool continuous = mode == CTrigger::CONTINUOUS;
    setIsDisplayEnable(continuous);
    setIsDisplayRateVisible(continuous);
    setIsAcquisitionRateEnable(continuous || mode == CTrigger::TIMER);
    setIsAcquisitionRateVisible(true);
    setIsImmediateAcquisitionRateVisible(mode == CTrigger::IMMEDIATE);
}

void CMeasurementParametersViewModel::OnSelectedTriggerPluginIndexChanged(int selectedTriggerPluginIndex)
{
    CMeasurementParameters* parameters = Parameters();
    const QList<CTriggerPlugin*>* plugins = m_Operation ? m_Operation->GetTriggerPlugins() : nullptr;
    // Needs no instrument, since the plug-ins belong to the operation. Index -1, set when the
    // settings hold no plug-in, must not write, or clearing the plug-in would be undone.
    if (parameters == nullptr || plugins == nullptr || selectedTriggerPluginIndex < 0 ||
        selectedTriggerPluginIndex >= plugins->size()) {
        return;
    }
    parameters->SetTriggerPlugin(plugins->at(selectedTriggerPluginIndex));
}

// ---- reactions to the settings, the operation and the instrument ----

void CMeasurementParametersViewModel::OnInstrumentMeasurementParametersUpdated()
{
    // One slot serves the unit, range and trigger signals of the instrument and rebuilds
    // everything; only the lists that really differ are announced, because the setters compare.
    setUnitsList(BuildUnitsList());
    setUncertaintyUnitsList(BuildUncertaintyUnitsList());
    setRanges(BuildRanges());
    setTriggers(BuildTriggers());
}

void CMeasurementParametersViewModel::OnTriggerModeChanged()
{
    CMeasurementParameters* parameters = Parameters();
    if (parameters == nullptr) {
        return;
    }
    if (Instrument()) {
        const int shown = m_Triggers.indexOf(CTrigger::GetTriggerText(parameters->GetTriggerMode()));
        // A mode without a row, such as CONTINUOUS on the mapping page, falls back to row 0,
        // Immediate; if that moves the index, the change slot stores IMMEDIATE in the settings.
        // Other pages keep their selection and leave the settings alone.
        if (m_IsMappingPage) {
            setSelectedTriggerIndex(shown >= 0 ? shown : 0);
        } else if (shown >= 0) {
            setSelectedTriggerIndex(shown);
        }
    }
    // Outside the instrument test, so the plug-in box appears for EXTERNAL even when no instrument
    // is active.
    setTriggerPluginVisible(parameters->GetTriggerMode() == CTrigger::EXTERNAL);
}

void CMeasurementParametersViewModel::OnParametersTriggerPluginsChanged()
{
    CMeasurementParameters* parameters = Parameters();
    const CTriggerPlugin* plugin = parameters != nullptr ? parameters->GetTriggerPlugin() : nullptr;
    // Found by name in the rows already filled, which is why the constructor adds the names before
    // it selects. No plug-in clears the selection with -1.
    setSelectedTriggerPluginIndex(plugin == nullptr ? -1 : m_TriggerPlugins.indexOf(plugin->Name));
}

void CMeasurementParametersViewModel::OnParametersUnitsChange()
{
    CMeasurementParameters* parameters = Parameters();
    const int position = Instrument() && parameters != nullptr ? ShownUnits().indexOf(parameters->GetUnits()) : -1;
    // The previous index must move first. When the settings go from row 0 to row 2, both indexes
    // are 2 by the time the change slot compares them, and it returns. In the reverse order it
    // would take this for a user's choice, ask about the measured data and reset the session.
    setPreviousUnitIndex(position);
    setSelectedUnitIndex(position);
}

void CMeasurementParametersViewModel::OnParametersUncertaintyUnitsChange()
{
    CMeasurementParameters* parameters = Parameters();
    if (parameters == nullptr) {
        return;
    }
    // Searched in the settings' list, not in the shown texts; a unit missing there gives -1, which
    // the change slot ignores.
    setSelectedUncertaintyUnitIndex(parameters->GetUncertaintyUnitList().indexOf(parameters->GetUncertaintyUnits()));
}

void CMeasurementParametersViewModel::OnParametersLoadChangedUnit()
{
    CMeasurementParameters* parameters = Parameters();
    if (parameters == nullptr) {
        return;
    }
    QStringList texts;
    for (const CUnits::UnitType unit : parameters->GetUncertaintyUnitList()) {
        texts << CUnits::GetUnitText(unit);
    }
    // Takes the uncertainty texts from the loaded settings without building the list anew, which
    // would write into those settings. A list of another length is left out: the single "--" row
    // is not replaced by two units.
    if (texts.size() == m_UncertaintyUnitsList.size()) {
        setUncertaintyUnitsList(texts);
    }
}

void CMeasurementParametersViewModel::OnParametersRangeChange()
{
    CMeasurementParameters* parameters = Parameters();
    if (parameters == nullptr) {
        return;
    }
    // Holds back the signals of the settings for the whole call. SetRange below, and the writes
    // that a moved index starts in OnSelectedRangeIndexChanged, would otherwise lead back into
    // this slot.
    const QSignalBlocker blocker(parameters);
    const QSharedPointer<CInstrument> instrument = Instrument();
    int index = 0;
    if (instrument && !parameters->GetAutoRange()) {
        const QList<tFlux> ranges = instrument->GetRangeList();
        // The range is compared for equality, so it must be exactly one of the listed values.
        // Position 2 gives row 3, as row 0 is "Auto".
        const int position = ranges.indexOf(parameters->GetRange());
        if (position >= 0) {
            index = position + 1;
        } else if (!ranges.isEmpty()) {
            // A range the instrument does not have is replaced in the settings by the last one it
            // lists, without a RangeChanged signal because of the blocker.
            parameters->SetRange(ranges.last());
        }
    }
    setSelectedRangeIndex(index);
}

void CMeasurementParametersViewModel::OnParametersEnableAdcUnitChanged()
{
    CMeasurementParameters* parameters = Parameters();
    if (parameters == nullptr) {
        return;
    }
    // The flag comes first, as both calls below go through ShownUnits, which reads it. With T,
    // ADC, mT and mT selected, hiding ADC moves the selection from row 2 to 1 without a question
    // to the user; if ADC itself was the unit, the selection becomes -1.
    setHasAdc(parameters->GetEnableAdcUnit());
    // The shown list gains or loses ADC: the selection follows the unit, not its position.
    if (Instrument()) {
        setUnitsList(BuildUnitsList());
        OnParametersUnitsChange();
    }
}

// ---- property setters ----

// clang-format off
void CMeasurementParametersViewModel::setUnitsList(const QStringList& value) { AssignOnChange(this, m_UnitsList, value, &CMeasurementParametersViewModel::UnitsListChanged); }
// The list and index setters emit only on a real change. This ends the exchange between a box and
// the settings: the index signal writes the setting, whose signal sets the same index again and
// stops there.
void CMeasurementParametersViewModel::setUncertaintyUnitsList(const QStringList& value) { AssignOnChange(this, m_UncertaintyUnitsList, value, &CMeasurementParametersViewModel::UncertaintyUnitsListChanged); }
void CMeasurementParametersViewModel::setHasAdc(bool value) { AssignOnChange(this, m_HasAdc, value, &CMeasurementParametersViewModel::HasAdcChanged); }
void CMeasurementParametersViewModel::setSelectedUnitIndex(int value) { AssignOnChange(this, m_SelectedUnitIndex, value, &CMeasurementParametersViewModel::SelectedUnitIndexChanged); }
// Moves the comparison value of OnSelectedUnitIndexChanged; set it before the selected index
// whenever the change does not come from the user.
void CMeasurementParametersViewModel::setPreviousUnitIndex(int value) { AssignOnChange(this, m_PreviousUnitIndex, value, &CMeasurementParametersViewModel::PreviousUnitIndexChanged); }
void CMeasurementParametersViewModel::setSelectedUncertaintyUnitIndex(int value) { AssignOnChange(this, m_SelectedUncertaintyUnitIndex, value, &CMeasurementParametersViewModel::SelectedUncertaintyUnitIndexChanged); }
void CMeasurementParametersViewModel::setRanges(const QVariantList& value) { AssignOnChange(this, m_Ranges, value, &CMeasurementParametersViewModel::RangesChanged); }
void CMeasurementParametersViewModel::setSelectedRangeIndex(int value) { AssignOnChange(this, m_SelectedRangeIndex, value, &CMeasurementParametersViewModel::SelectedRangeIndexChanged); }
void CMeasurementParametersViewModel::setTriggers(const QStringList& value) { AssignOnChange(this, m_Triggers, value, &CMeasurementParametersViewModel::TriggersChanged); }
void CMeasurementParametersViewModel::setSelectedTriggerIndex(int value) { AssignOnChange(this, m_SelectedTriggerIndex, value, &CMeasurementParametersViewModel::SelectedTriggerIndexChanged); }
void CMeasurementParametersViewModel::setTriggerPlugins(const QStringList& value) { AssignOnChange(this, m_TriggerPlugins, value, &CMeasurementParametersViewModel::TriggerPluginsChanged); }
void CMeasurementParametersViewModel::setSelectedTriggerPluginIndex(int value) { AssignOnChange(this, m_SelectedTriggerPluginIndex, value, &CMeasurementParametersViewModel::SelectedTriggerPluginIndexChanged); }
void CMeasurementParametersViewModel::setTriggerPluginVisible(bool value) { AssignOnChange(this, m_TriggerPluginVisible, value, &CMeasurementParametersViewModel::TriggerPluginVisibleChanged); }
// From here on the flags are announced on every write, changed or not, so a listener must not take
// the signal as proof of a new value.
void CMeasurementParametersViewModel::setIsDisplayEnable(bool value) { AssignAndEmit(this, m_IsDisplayEnable, value, &CMeasurementParametersViewModel::IsDisplayEnableChanged); }
void CMeasurementParametersViewModel::setIsDisplayRateVisible(bool value) { AssignAndEmit(this, m_IsDisplayRateVisible, value, &CMeasurementParametersViewModel::IsDisplayRateVisibleChanged); }
void CMeasurementParametersViewModel::setIsAcquisitionRateEnable(bool value) { AssignAndEmit(this, m_IsAcquisitionRateEnable, value, &CMeasurementParametersViewModel::IsAcquisitionRateEnableChanged); }
void CMeasurementParametersViewModel::setIsAcquisitionRateVisible(bool value) { AssignAndEmit(this, m_IsAcquisitionRateVisible, value, &CMeasurementParametersViewModel::IsAcquisitionRateVisibleChanged); }
void CMeasurementParametersViewModel::setIsImmediateAcquisitionRateVisible(bool value) { AssignAndEmit(this, m_IsImmediateAcquisitionRateVisible, value, &CMeasurementParametersViewModel::IsImmediateAcquisitionRateVisibleChanged); }
// clang-format on
