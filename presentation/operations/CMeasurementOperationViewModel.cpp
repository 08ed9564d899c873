// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/CMeasurementOperationViewModel.h"

#include <QDebug>

#include "app/shell/seams/CDialogProvider.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/CUtils.h"
#include "app/shell/utils/PropertySetters.h"
#include "engine/operations/COperationMeasure.h"
#include "presentation/operations/RecordingCommands.h"

// Turns the page's commands into calls on the measure operation and its recording manager, and
// keeps the units shown in step with them. Most work is passed on to RecordingCommands; what stays
// here is the order of steps, the question before data is lost, and the choice between live
// settings and a loaded file. The dataset's parameters are the shared state: whenever they are
// pointed back at the operation, the dataset signals and the units shown follow. Commands check
// the operation first, since it may be null.
CMeasurementOperationViewModel::CMeasurementOperationViewModel(COperation* operation, QQmlContext* context,
                                                               QObject* parent)
    : COperationViewModel(context, parent),
      m_ReplayParametersViewModel(qobject_cast<COperationMeasure*>(operation)),
      m_Operation(qobject_cast<COperationMeasure*>(operation))
{
    // A null or foreign operation leaves nothing to connect to. The cast is done twice in the
    // initializer list because the replay view model is declared, and so built, before
    // m_Operation.
    if (!m_Operation) {
        return;
    }
    CMeasurementParameters* parameters = m_Operation->MeasurementParameters();
    CDataSetMeasurement* dataSet = DataSet();
    m_Connections << connect(parameters, &CMeasurementParameters::UnitsChanged, this,
                             &CMeasurementOperationViewModel::OnMeasureParametersUnitChanged);
    m_Connections << connect(parameters, &CMeasurementParameters::UncertaintyUnitsChanged, this,
                             &CMeasurementOperationViewModel::OnMeasureParametersUncertaintyUnitChanged);
    // The dataset's signal leads to the same slot as a unit change, so pointing the dataset at
    // other parameters also updates the units shown.
    m_Connections << connect(dataSet, &CDataset::MeasurementParametersUpdated, this,
                             &CMeasurementOperationViewModel::OnMeasureParametersUnitChanged);

    const CMeasurementParameters* loaded = dataSet->GetMeasurementParameters();
    // A page built while a file is loaded shows the file's units; otherwise the dataset is first
    // pointed at the live settings, and those units are shown.
    if (RecordingManager()->GetIsDataLoaded() && loaded != nullptr) {
        setDisplayUncertaintyUnits(loaded->GetUncertaintyUnits());
        setDisplayUnits(loaded->GetUnits());
    } else {
        PointDataSetAtOperation();
        setDisplayUncertaintyUnits(parameters->GetUncertaintyUnits());
        setDisplayUnits(parameters->GetUnits());
    }
    // Runs last because it derives the uncertainty unit from the display unit set above. Only
    // percent survives as chosen; any other unit is replaced by the one that belongs to the
    // display unit.
    ApplyUncertaintyUnitRule();
}

CMeasurementOperationViewModel::~CMeasurementOperationViewModel()
{
    // The operation outlives the page, so its signals are cut here, while the members the slots
    // use still exist. The QObject destructor would do it only after they are gone.
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections)) {
        disconnect(connection);
    }
}

CRecordingManagerMeasure* CMeasurementOperationViewModel::RecordingManager() const
{
    // The QPointer turns null if the operation is destroyed, so callers get null then too.
    return m_Operation ? m_Operation->GetRecordingManager() : nullptr;
}

CDataSetMeasurement* CMeasurementOperationViewModel::DataSet() const
{
    return m_Operation ? m_Operation->GetRecordingManager()->GetDataSet() : nullptr;
}

QString CMeasurementOperationViewModel::StorageFolder() const
{
    const CDataSetMeasurement* dataSet = DataSet();
    // Each link of the chain may be null; the result is then an empty folder.
    const CSettings* settings = dataSet != nullptr ? dataSet->GetSettings() : nullptr;
    return settings != nullptr ? settings->DefaultStoragePath() : QString();
}

void CMeasurementOperationViewModel::setCommentOverAll(const QString& value)
{
    AssignOnChange(this, m_CommentOverAll, value, &CMeasurementOperationViewModel::CommentOverAllChanged);
}

void CMeasurementOperationViewModel::OnMeasureParametersUnitChanged(CUnits::UnitType units)
{
    SetDisplayUnitsFromMeasurement(units);
}

void CMeasurementOperationViewModel::OnMeasureParametersUncertaintyUnitChanged(CUnits::UnitType units)
{
    const CDataSetMeasurement* dataSet = DataSet();
    const CMeasurementParameters* loaded = dataSet != nullptr ? dataSet->GetMeasurementParameters() : nullptr;
    // While a file is loaded its own uncertainty unit wins, and the unit sent with the signal is
    // ignored. Without a file the signal's unit is taken.
    if (RecordingManager() != nullptr && RecordingManager()->GetIsDataLoaded() && loaded != nullptr) {
        setDisplayUncertaintyUnits(loaded->GetUncertaintyUnits());
    } else {
        setDisplayUncertaintyUnits(units);
    }
}

bool CMeasurementOperationViewModel::AskDataLoss() const
{
    return CUtils::ShowQuestionBox(tr("Are you sure you want to quit the current operation?"),
                                   tr("All the measured data will be lost"));
}

void CMeasurementOperationViewModel::PointDataSetAtOperation()
{
    CDataSetMeasurement* dataSet = DataSet();
    dataSet->SetMeasurementParameters(m_Operation->MeasurementParameters());  // always signals
}

void CMeasurementOperationViewModel::ShowUnitsOfOperation()
{
    const CMeasurementParameters* parameters = m_Operation->MeasurementParameters();
    setDisplayUnits(parameters->GetUnits());
    setDisplayUncertaintyUnits(parameters->GetUncertaintyUnits());
}

void CMeasurementOperationViewModel::StopRecording()
{
    CRecordingManagerMeasure* manager = RecordingManager();
    // The hold comes first, so the replay is paused or the session stopped before the record is
    // closed.
    RecordingCommands::Hold(*m_Operation, *manager);
    manager->StopRecord();
    // Read after the record was stopped, so the page shows the comment the dataset holds at that
    // point.
    setCommentOverAll(DataSet()->GetComment());
}

void CMeasurementOperationViewModel::hold()
{
    if (m_Operation) {
        RecordingCommands::Hold(*m_Operation, *RecordingManager());
    }
}

void CMeasurementOperationViewModel::resume()
{
    if (!m_Operation) {
        return;
    }
    CRecordingManagerMeasure* manager = RecordingManager();
    // A replay is continued and the live session is left alone.
    if (manager->GetIsPlayingBack()) {
        manager->StartReplay();
        return;
    }
    // No stopped data is waiting in memory, so the session goes on without a question and without
    // a reset.
    if (!manager->GetIsIdleWithData()) {
        m_Operation->StartSession();
        manager->SetIsHolding(false);
        manager->SetIsIdle(false);
        return;
    }
    // Starting again discards the data in memory. A refusal returns before any state has changed.
    if (!AskDataLoss()) {
        return;
    }
    // The reset must come before the start, or it would hit the new session. The units come last,
    // because the page may still show those of a loaded file.
    m_Operation->ResetSession();
    m_Operation->StartSession();
    manager->SetIsHolding(false);
    manager->SetIsIdle(false);
    ShowUnitsOfOperation();
}

void CMeasurementOperationViewModel::record()
{
    if (!m_Operation) {
        return;
    }
    RecordingManager()->ResetRecord();
    // The name and date are stamped after the reset and after the dataset was pointed at the
    // operation's settings, so neither step can overwrite them.
    PointDataSetAtOperation();
    RecordingCommands::StampRecord(m_Operation, *DataSet());
}

void CMeasurementOperationViewModel::stop()
{
    if (!m_Operation) {
        return;
    }
    // The callback is run before this call returns, and only if a recording is in progress, so
    // capturing this is enough.
    RecordingCommands::StopReplayAndRecording(*RecordingManager(), [this] { StopRecording(); });
}

void CMeasurementOperationViewModel::end()
{
    // The question is asked only when there is an operation, and before anything is stopped.
    if (!m_Operation || !AskDataLoss()) {
        return;
    }
    m_Operation->StopSession();
    m_Operation->ResetSession();
    // Pointing the dataset back signals the display unit; the next call also sets the uncertainty
    // unit from the operation's settings.
    PointDataSetAtOperation();
    ShowUnitsOfOperation();
}

void CMeasurementOperationViewModel::start()
{
    if (m_Operation) {
        RecordingManager()->StartReplay();
    }
}

void CMeasurementOperationViewModel::step() { start(); }

void CMeasurementOperationViewModel::playback()
{
    if (m_Operation) {
        RecordingManager()->PlayNextStep();
    }
}

void CMeasurementOperationViewModel::load()
{
    if (!m_Operation) {
        return;
    }
    CRecordingManagerMeasure* manager = RecordingManager();
    // The question appears only for unsaved data; a saved or empty record is replaced without
    // asking.
    if (manager->GetHasUnsavedData() && !AskDataLoss()) {
        return;
    }
    if (m_Operation->GetSessionInProgress()) {
        m_Operation->StopSession();
        m_Operation->ResetSession();
        RecordingCommands::StopReplayAndRecording(*manager, [this] { StopRecording(); });
    }
    const QString path = RecordingCommands::AskRecordToLoad(StorageFolder());
    if (path.isEmpty()) {
        return;
    }
    if (manager->GetIsRecording()) {
        // Armed with nothing running: the loaded file must not stay marked as being recorded.
        StopRecording();
    }
    if (!manager->Load(path)) {
        // After a failed load the dataset describes the live settings again before the message box
        // opens, so the page behind it does not depend on the rejected file.
        m_Operation->ResetSession();
        PointDataSetAtOperation();
        RecordingCommands::ShowLoadFailure(*manager, path, tr("The file is not a valid Quorvane XML measurement file"));
        return;
    }
    CDataSetMeasurement* dataSet = DataSet();
    if (dataSet->BlockCount() == 0) {
        // Nothing to show or replay: the page goes back to the live settings instead of a
        // loaded state with no data.
        qWarning().noquote() << "The file holds no measure block:" << path;
        m_Operation->ResetSession();
        PointDataSetAtOperation();
        ShowUnitsOfOperation();
        return;
    }
    const CMeasurementParameters* loaded = dataSet->GetMeasurementParameters();
    if (manager->GetIsDataLoaded() && loaded != nullptr) {
        // Clearing the unit silently makes the setter below see a change. If the page shows
        // percent and the file uses percent too, the setter would otherwise emit nothing.
        SetDisplayUncertaintyUnitsQuietly(CUnits::UNKNOWN);
        setDisplayUncertaintyUnits(loaded->GetUncertaintyUnits());
        // Called last, as the slot sets the display unit and then applies the uncertainty rule: a
        // file's percent stays, another unit is derived from the display unit.
        OnMeasureParametersUnitChanged(loaded->GetUnits());
    }
    // Sent only once a file with at least one block is in place and the units are set, so
    // listeners can read both. Cancelled, failed and empty loads return earlier.
    emit DatasetLoaded();
}

QString CMeasurementOperationViewModel::ProposedRecordPath() const
{
    // Works with a null operation as well: the name then has "0000" for the model and no serial
    // number.
    return RecordingCommands::ProposedRecordPath(m_Operation, StorageFolder(), QStringLiteral("measurement"));
}

QString CMeasurementOperationViewModel::ProposedParametersPath() const
{
    return RecordingCommands::ProposedParametersPath(StorageFolder(), QStringLiteral("MeasurementParameters"));
}

void CMeasurementOperationViewModel::save()
{
    if (!m_Operation) {
        return;
    }
    RecordingCommands::SaveRecord(*RecordingManager(), ProposedRecordPath());
}

void CMeasurementOperationViewModel::loadParameters()
{
    if (!m_Operation) {
        return;
    }
    if (RecordingManager()->GetIsRecording()) {
        // A file with another unit would clear the recording, any other one would make the
        // saved header misdescribe the blocks already recorded.
        qWarning().noquote() << "Parameters are not loaded while recording";
        return;
    }
    const QString path =
        CDialogProvider::Instance().OpenFileName(tr("Open parameters to file"), StorageFolder(), tr("XML (*.xml)"));
    // An empty path means the dialog was cancelled, which ends the command without a message.
    if (!path.isEmpty() && !m_Operation->LoadParameters(path)) {
        RecordingCommands::ShowFileError(tr("Could not load file"), path, m_Operation->LastParametersFileError());
    }
}

void CMeasurementOperationViewModel::saveParameters()
{
    if (!m_Operation) {
        return;
    }
    RecordingCommands::SaveParameters(*m_Operation, ProposedParametersPath());
}

void CMeasurementOperationViewModel::zeroOffset(bool forceCalibration)
{
    // No check is needed here, because the helper accepts a null operation and then does nothing.
    RecordingCommands::CalibrateZeroOffset(m_Operation, forceCalibration);
}

void CMeasurementOperationViewModel::zeroOffset() { zeroOffset(false); }

void CMeasurementOperationViewModel::restoreZeroOffsetToFactory()
{
    RecordingCommands::RestoreZeroOffsetToFactory(m_Operation);
}
