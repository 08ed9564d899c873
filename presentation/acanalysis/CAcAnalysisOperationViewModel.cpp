// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/acanalysis/CAcAnalysisOperationViewModel.h"

#include "app/shell/utils/PropertySetters.h"
#include "presentation/charts/CBlockFieldColumns.h"
#include "presentation/operations/MeasurePageRules.h"
#include "types/core/CMeasureBlock.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {
// The page's "Freq. Table" tab (its "2D Plot" tab is section 0).
constexpr int kTableSection = 1;

// Keeps the AC-analysis page's chart and band table in step with live recording, replay and stored
// data. The constructor connects the signals of the operation, the dataset, the recording manager
// and this object to the slots, then draws what is already there. Later blocks enter through
// OnNewMeasure, which adds one point to the chart or reloads it from the dataset's queue, then
// refreshes the table or marks it as behind. The selected figure index goes with each chart load
// and table update, so changing it redraws both.
QStringList FigureTexts()
{
    return {QStringLiteral("RMS Amplitude"), QStringLiteral("Peak-to-Peak Amplitude"),
            QStringLiteral("Standard Deviation")};
}
}  // namespace

CAcAnalysisOperationViewModel::CAcAnalysisOperationViewModel(COperation* operation, QQmlContext* context,
                                                             QObject* parent)
    : CMeasurementOperationViewModel(operation, context, parent),
      m_MeasurementParametersViewModel(operation, false, this),
      m_AlarmParametersViewModel(Operation(), this),
      m_DatasetViewModel(Operation(), this),
      m_FigureOfMeritNames(FigureTexts())
{
    SetName(QStringLiteral("AcAnalysisOperation"));
    COperationMeasure* op = Operation();
    // Without a measure operation nothing is connected or drawn, and DisconnectAll later finds an
    // empty list.
    if (!op) {
        return;
    }
    CRecordingManagerMeasure* rm = RecordingManager();
    m_Connections << connect(op, &COperationMeasure::NewMeasure, this, &CAcAnalysisOperationViewModel::OnNewMeasure);
    m_Connections << connect(op->MeasurementParameters(), &CMeasurementParameters::UnitsChanged, this,
                             &CAcAnalysisOperationViewModel::OnOperationParameterUnitChanged);
    m_Connections << connect(DataSet(), &CDataset::ClearedChanged, this,
                             &CAcAnalysisOperationViewModel::OnDataSetCleared);
    m_Connections << connect(rm, &CRecordingManager::IsPlayingBackChanged, this,
                             &CAcAnalysisOperationViewModel::OnPlayingBackChanged);
    m_Connections << connect(this, &CAcAnalysisOperationViewModel::SelectedFigureOfMeritIndexChanged, this,
                             &CAcAnalysisOperationViewModel::OnSelectedFigureOfMeritIndexChanged);
    m_Connections << connect(op, &COperationMeasure::LimitsFileLoadedChanged, this,
                             &CAcAnalysisOperationViewModel::OnLimitFileLoaded);
    m_Connections << connect(op->GetLimitsFile(), &LimitsXmlFile::ConvertedChanged, this,
                             &CAcAnalysisOperationViewModel::OnLimitsFileConverted);
    m_Connections << connect(this, &COperationViewModel::DatasetLoaded, this,
                             &CAcAnalysisOperationViewModel::OnDatasetLoaded);
    m_Connections << connect(this, &COperationViewModel::SectionIndexChanged, this,
                             &CAcAnalysisOperationViewModel::OnSectionIndexChanged);
    CFrequencyTableData* table = m_DatasetViewModel.TableData();
    // Set before the table's update at the end of the constructor, so that its limits are already
    // taken in the page's unit.
    table->SetDisplayUnits(DisplayUnits());
    m_Connections << connect(this, &COperationViewModel::DisplayUnitsChanged, table,
                             &CFrequencyTableData::SetDisplayUnits);
    setCommentOverAll(DataSet()->GetComment());
    MeasurePageRules::BlockDrawn(*rm);

    const CDataSetMeasurement::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    CChart2DAcAnalysisData* chart = m_DatasetViewModel.Chart2DData();
    if (rm->GetIsPlayingBack()) {
        // A replay running by itself is paused while the chart loads up to the replay index, so
        // that the index does not move on meanwhile. A replay that is stepped or held is left
        // alone, because StartReplay afterwards would set it going.
        const bool resumeAfter = !rm->GetReplayStepByStep() && !rm->GetIsHolding();
        if (resumeAfter) {
            rm->PauseReplay();
        }
        chart->LoadDatasetUntil(blocks, m_SelectedFigureOfMeritIndex, rm->GetReplayIndex(), false);
        if (resumeAfter) {
            rm->StartReplay();
        }
    } else if (!rm->GetIsDataLoaded() && (rm->GetIsRecording() || !rm->GetIsIdleWithData())) {
        // Live data: no dataset is loaded and recording runs or the manager is not idle with data,
        // so the whole queue is drawn. In the remaining case the chart ends at the replay index.
        chart->LoadDataset(blocks, m_SelectedFigureOfMeritIndex);
    } else {
        chart->LoadDatasetUntil(blocks, m_SelectedFigureOfMeritIndex, rm->GetReplayIndex(), true);
    }
    table->Update(m_SelectedFigureOfMeritIndex);
}

CAcAnalysisOperationViewModel::~CAcAnalysisOperationViewModel() { DisconnectAll(); }

QString CAcAnalysisOperationViewModel::GetHelpPageName()
{
    return SectionHelpPage({QStringLiteral("ac_analysis_plot"), QStringLiteral("ac_analysis_table")});
}

void CAcAnalysisOperationViewModel::DisconnectAll()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections)) {
        disconnect(connection);
    }
    // Emptying the list makes a second call harmless, as when the destructor runs after an
    // explicit DisconnectAll.
    m_Connections.clear();
}

// Takes one of three ways: browsing stored data reloads the chart up to the replay index, a reload
// asked for by OnDatasetLoaded draws the whole queue, and a live block adds a single point. The
// first two use the block only as the occasion and read the queue instead.
void CAcAnalysisOperationViewModel::OnNewMeasure(QSharedPointer<CMeasureBlock> block)
{
    if (!block || !Operation()) {
        return;
    }
    CRecordingManagerMeasure* rm = RecordingManager();
    CChart2DAcAnalysisData* chart = m_DatasetViewModel.Chart2DData();
    const CDataSetMeasurement::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    if (MeasurePageRules::IsBrowsingStoredData(*rm)) {
        if (chart->GetMeasureResultCount() != 0) {
            chart->ClearChartData();
        }
        chart->LoadDatasetUntil(blocks, m_SelectedFigureOfMeritIndex, rm->GetReplayIndex(), true);
    } else if (m_ChartReload) {
        chart->LoadDataset(blocks, m_SelectedFigureOfMeritIndex);
    } else {
        // The chart's point and the table of a live block come from one reading of its samples,
        // into the columns of the blocks before.
        m_LiveColumns.Read(*block);
        chart->ProcessMeasureBlock(m_LiveColumns, m_SelectedFigureOfMeritIndex);
        // The table of a live block is worth its transforms only where it is seen or checked.
        if (SectionIndex() == kTableSection || m_DatasetViewModel.TableData()->AlarmWatches()) {
            UpdateTable(&m_LiveColumns);
        } else {
            // The table now shows an older block; OnSectionIndexChanged brings it up to date when
            // its tab is opened.
            m_TableBehind = true;
        }
        // Only after the chart and the table have both read the columns.
        m_LiveColumns.Forget();
        // This way returns early, so it makes the BlockDrawn call that the other two reach at the
        // end.
        MeasurePageRules::BlockDrawn(*rm);
        return;
    }
    UpdateTable();
    MeasurePageRules::BlockDrawn(*rm);
}

void CAcAnalysisOperationViewModel::UpdateTable(const CBlockFieldColumns* columns)
{
    // Every table refresh of this class after construction passes here, so the mark cannot outlive
    // the update that settles it. With null columns the table reads the block's samples itself.
    m_TableBehind = false;
    m_DatasetViewModel.TableData()->Update(m_SelectedFigureOfMeritIndex, columns);
}

void CAcAnalysisOperationViewModel::OnSectionIndexChanged(int section)
{
    if (section == kTableSection && m_TableBehind) {
        UpdateTable();
    }
}

void CAcAnalysisOperationViewModel::OnSelectedFigureOfMeritIndexChanged()
{
    CRecordingManagerMeasure* rm = RecordingManager();
    CChart2DAcAnalysisData* chart = m_DatasetViewModel.Chart2DData();
    // The points on the chart belong to the former figure and must go before the new one is
    // loaded.
    chart->ClearChartData();
    setCommentOverAll(DataSet()->GetComment());
    const CDataSetMeasurement::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    if (!rm->GetIsPlayingBack() && !rm->GetIsDataLoaded() && (rm->GetIsRecording() || !rm->GetIsIdleWithData())) {
        chart->LoadDataset(blocks, m_SelectedFigureOfMeritIndex);
    } else {
        chart->LoadDatasetUntil(blocks, m_SelectedFigureOfMeritIndex, rm->GetReplayIndex(), true);
    }
    UpdateTable();
}

void CAcAnalysisOperationViewModel::OnLimitFileLoaded(bool isFileLoaded)
{
    if (!isFileLoaded) {
        // Back to one band up to half the acquisition rate.
        UpdateTable();
    }
}

void CAcAnalysisOperationViewModel::OnLimitsFileConverted(bool isConverted)
{
    // While the conversion is not done the limits are not yet in the page's unit, so the table
    // waits for true.
    if (isConverted) {
        UpdateTable();
    }
}

// The page itself is emptied by OnDataSetCleared, which is connected to the dataset's
// ClearedChanged.
void CAcAnalysisOperationViewModel::OnOperationParameterUnitChanged() { DataSet()->Clear(); }

void CAcAnalysisOperationViewModel::OnDataSetCleared()
{
    m_DatasetViewModel.Chart2DData()->ClearChartData();
    m_DatasetViewModel.TableData()->Clear();
    // The warning speaks of the data shown: it goes with it.
    if (m_DatasetViewModel.TableData()->FlagNotification()) {
        m_DatasetViewModel.TableData()->setFlagNotification(false);
    }
    setCommentOverAll(QString());
}

void CAcAnalysisOperationViewModel::OnPlayingBackChanged(bool isPlayingBack)
{
    // Only the beginning of a replay empties the page; when it ends, the last picture stays.
    if (!isPlayingBack) {
        return;
    }
    m_DatasetViewModel.Chart2DData()->ClearChartData();
    m_DatasetViewModel.TableData()->Clear();
    setCommentOverAll(DataSet()->GetComment());
}

void CAcAnalysisOperationViewModel::OnDatasetLoaded()
{
    MeasurePageRules::ShowWholeLoadedRange(*ReplayParametersViewModel(), *RecordingManager());
    const CDataSetMeasurement::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    // Keeps OnNewMeasure off its live way, which would add only the last block's point. The flag
    // is dropped right after the call, so that the next live block is again added singly. An empty
    // dataset draws nothing.
    m_ChartReload = true;
    if (!blocks.empty()) {
        OnNewMeasure(blocks.back());
    }
    m_ChartReload = false;
    setCommentOverAll(DataSet()->GetComment());
}

void CAcAnalysisOperationViewModel::setDefaultParameters()
{
    COperationMeasure* op = Operation();
    if (!op || op->GetInstrument() == nullptr) {
        return;
    }
    CMeasurementParameters* parameters = op->MeasurementParameters();
    // ApplyConfiguration is off while the individual settings change and is switched on again
    // after the last one.
    parameters->SetApplyConfiguration(false);
    parameters->SetTriggerMode(CTrigger::CONTINUOUS);
    parameters->SetAveraging(1);
    // With no limits file and no block yet, this rate gives the table a single band, 0-100.
    parameters->SetAcquisitionRate(200.0);
    parameters->SetDisplayRate(2.0);
    parameters->SetApplyConfiguration(true);
    MeasurePageRules::ResetSelections(m_MeasurementParametersViewModel);
}

void CAcAnalysisOperationViewModel::setFigureOfMeritNames(const QStringList& value)
{
    AssignOnChange(this, m_FigureOfMeritNames, value, &CAcAnalysisOperationViewModel::FigureOfMeritNamesChanged);
}

void CAcAnalysisOperationViewModel::setSelectedFigureOfMeritIndex(int value)
{
    // The change signal leads to OnSelectedFigureOfMeritIndexChanged, which redraws the page. The
    // value is not checked here; the table treats anything outside 0 to 2 as 0.
    AssignOnChange(this, m_SelectedFigureOfMeritIndex, value,
                   &CAcAnalysisOperationViewModel::SelectedFigureOfMeritIndexChanged);
}
