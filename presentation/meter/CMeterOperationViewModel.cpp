// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/meter/CMeterOperationViewModel.h"

#include <QDebug>
#include <QQuaternion>
#include <QVector3D>
#include <cmath>
#include <limits>
#include <vector>

#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/CUtils.h"
#include "app/shell/utils/PropertySetters.h"
#include "presentation/operations/AlarmAxisValue.h"
#include "presentation/operations/AlarmNotice.h"
#include "presentation/operations/BlockSamples.h"
#include "presentation/operations/MeasurePageRules.h"
#include "presentation/parameters/AlarmLimits.h"
#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

/// A delay in ms for a timer: rounded, at least 1, at most what an int holds.
int TimerDelay(double milliseconds)
{
    // Half a millisecond rounds up: 2.5 becomes 3, while 0.4 becomes 0 and is lifted to 1 by the
    // next test.
    const double rounded = std::trunc(milliseconds + 0.5);
    // Negated so that NaN, which fails any ordered comparison, ends at 1 ms as well.
    if (!(rounded >= 1.0)) {
        return 1;
    }
    // Tested before the cast, because converting a double outside the range of int is undefined
    // behaviour. Infinity ends here too.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(rounded);
}

// The position in the list is the index UpdateCompass tests: 0 measures along x, 1 along y, and
// any other index along z.
QStringList ProbeAxisTexts()
{
    return {CUtils::AxisTypeToDisplayString(CAxis::Bx), CUtils::AxisTypeToDisplayString(CAxis::By),
            CUtils::AxisTypeToDisplayString(CAxis::Bz)};
}

// Index 0 takes the field of the block's last sample for the compass and the arrow, index 1 takes
// the block's Bprime.
QStringList ModeTexts() { return {QStringLiteral("DC"), QStringLiteral("AC")}; }

/// The viewing axis of a camera preset of the 3-D view ("Front Low" .. "Directly Above CCW 45").
QVector3D ViewingAxis(int preset)
{
    // Each result has exactly one component that is not zero. UpdateOrientation relies on that: it
    // projects the turning of the field onto this axis, and then picks the marker's rotation by
    // testing which component is set.
    if ((preset >= 3 && preset <= 8) || preset == 12 || preset == 13) {
        return {1.0f, 0.0f, 0.0f};
    }
    if (preset >= 16 && preset <= 18) {
        return {0.0f, 1.0f, 0.0f};
    }
    // Presets 0-2, 9-11, 14, 15, and any value outside the table.
    return {0.0f, 0.0f, 1.0f};
}

}  // namespace

// The order is: child view models, connections, reset, then the blocks already held. A page opened
// in the middle of a run or a replay thus starts with its values, compass, arrow and chart filled
// in, without waiting for the next block.
CMeterOperationViewModel::CMeterOperationViewModel(COperation* operation, QQmlContext* context, QObject* parent)
    : CMeasurementOperationViewModel(operation, context, parent),
      m_MeasurementParametersViewModel(operation, false, this),
      m_AlarmParametersViewModel(Operation(), this),
      m_DatasetViewModel(Operation(), this),
      m_ProbeAxisNames(ProbeAxisTexts()),
      m_ModeNames(ModeTexts())
{
    SetName(QStringLiteral("MeterOperation"));
    // The table converts only the rows a view reads, in the units on show when it reads them.
    m_DatasetViewModel.TableData()->SetUncertaintyShown(
        [this](const CFieldIntensityResult& sample) { return DbDisplayValue(sample); });
    // Both timers fire once per start. OnSmallBlockTimer sets a new delay for each gap between
    // sub-blocks, and TakeForNextFrame starts the present timer only when a block is waiting.
    m_SubBlockTimer.setSingleShot(true);
    m_PresentTimer.setSingleShot(true);
    m_PresentTimer.setInterval(kPresentIntervalMs);
    COperationMeasure* op = Operation();
    if (!op) {
        return;
    }
    CRecordingManagerMeasure* rm = Rm();
    CDataSetMeasurement* dataSet = DataSet();
    const CAlarmParametersMeter* alarm = op->GetOperationParameters()->GetAlarmParametersMeter();
    // Starting from the alarm's present state and axis keeps the first CheckAlarm from taking them
    // for a change and rearming the notice.
    m_LastAlarmState = alarm->GetState();
    m_LastAlarmAxis = alarm->GetAxis();
    // The limits are shown in the unit of the component the alarm watches from the start.
    OnAlarmAxisUnitChanged();

    CMeasurementParameters* parameters = op->MeasurementParameters();
    // Each connection is stored so that DisconnectAll can cut it. A connection added here without
    // being stored would outlast that call.
    m_Connections << connect(op, &COperationMeasure::NewMeasure, this, &CMeterOperationViewModel::OnNewMeasure);
    m_Connections << connect(parameters, &CMeasurementParameters::UnitsChanged, this,
                             &CMeterOperationViewModel::OnOperationParameterUnitChanged);
    m_Connections << connect(parameters, &CMeasurementParameters::UncertaintyUnitsChanged, this,
                             &CMeterOperationViewModel::RecomputeNewestBlockValues);
    m_Connections << connect(parameters, &CMeasurementParameters::UncertaintyUnitsChanged, this,
                             &CMeterOperationViewModel::OnAlarmAxisUnitChanged);
    m_Connections << connect(op->GetOperationParameters()->GetAlarmParametersMeter(),
                             &CAlarmParametersRange::AxisChanged, this,
                             &CMeterOperationViewModel::OnAlarmAxisUnitChanged);
    m_Connections << connect(dataSet, &CDataset::ClearedChanged, this, &CMeterOperationViewModel::OnDataSetCleared);
    m_Connections << connect(rm, &CRecordingManager::IsPlayingBackChanged, this,
                             &CMeterOperationViewModel::OnPlayingBackChanged);
    m_Connections << connect(this, &CMeterOperationViewModel::SelectedProbeAxisIndexChanged, this,
                             &CMeterOperationViewModel::OnCompassChoiceChanged);
    m_Connections << connect(this, &CMeterOperationViewModel::SelectedModeIndexChanged, this,
                             &CMeterOperationViewModel::OnCompassChoiceChanged);
    m_Connections << connect(this, &COperationViewModel::DatasetLoaded, this,
                             &CMeterOperationViewModel::OnDatasetLoaded);
    m_Connections << connect(&m_SubBlockTimer, &QTimer::timeout, this, &CMeterOperationViewModel::OnSmallBlockTimer);
    m_Connections << connect(&m_PresentTimer, &QTimer::timeout, this, &CMeterOperationViewModel::PresentPendingBlock);
    m_Connections << connect(rm, &CRecordingManager::IsHoldingChanged, this,
                             &CMeterOperationViewModel::OnIsHoldingChanged);
    // The alarm units follow the page's unit too.
    m_Connections << connect(this, &COperationViewModel::DisplayUnitsChanged, this,
                             &CMeterOperationViewModel::OnAlarmAxisUnitChanged);
    m_Connections << connect(this, &COperationViewModel::DisplayUncertaintyUnitsChanged, this,
                             &CMeterOperationViewModel::OnAlarmAxisUnitChanged);
    // The chart rebuilds its rows only while its tab is on show.
    m_DatasetViewModel.Chart2DData()->SetShown(SectionIndex() == kPlotSection);
    // The line above covers only the tab on show at this moment; later changes of tab reach the
    // chart through this signal.
    m_Connections << connect(this, &COperationViewModel::SectionIndexChanged, this, [this](int section) {
        m_DatasetViewModel.Chart2DData()->SetShown(section == kPlotSection);
    });

    // Must come before the blocks are read below, since it would wipe the values, maxima and
    // comboboxes' effects drawn from them.
    ResetValues();
    MeasurePageRules::BlockDrawn(*rm);

    const CDataSetMeasurement::BlockQueue& blocks = dataSet->GetMeasureBlocks();
    const int n = static_cast<int>(blocks.size());
    if (n >= 1) {
        // The newest block, unless the user is browsing: then the one at the replay index, held to
        // the last block. With 5 blocks, index 7 shows block 4, and a negative index leaves the
        // newest.
        int shown = n - 1;
        if (MeasurePageRules::IsBrowsing(*rm) && rm->GetReplayIndex() >= 0) {
            shown = std::min(rm->GetReplayIndex(), n - 1);
        }
        const QSharedPointer<CMeasureBlock>& block = blocks[static_cast<std::size_t>(shown)];
        // First, because UpdateOrientation reads the last values in mode 0. The maxima start from
        // this one block; the older blocks are not scanned.
        UpdateLastValues(*block);
        UpdateMaxima(*block);
        setCommentBlock(block->GetComment());
        UpdateCompass(block.data());
        UpdateOrientation(*block);
        setNewMeasureReady(true);
    }
    setCommentOverAll(dataSet->GetComment());

    CChart2DMeterData* chart = m_DatasetViewModel.Chart2DData();
    if (rm->GetIsPlayingBack()) {
        // Only a replay that runs by itself is paused while the chart loads and started again
        // afterwards. One that is held or stepped by hand keeps its state.
        const bool resumeAfter = !rm->GetReplayStepByStep() && !rm->GetIsHolding();
        if (resumeAfter) {
            rm->PauseReplay();
        }
        chart->LoadDatasetUntil(blocks, rm->GetReplayIndex(), false);
        if (resumeAfter) {
            rm->StartReplay();
        }
    } else if (!rm->GetIsDataLoaded() && (rm->GetIsRecording() || !rm->GetIsIdleWithData())) {
        // A run in progress draws all the blocks held. Loaded data, or a stopped run with data, is
        // drawn with the replay index as its end instead.
        chart->LoadDataset(blocks);
    } else {
        chart->LoadDatasetUntil(blocks, rm->GetReplayIndex(), true);
    }
}

// Done in the body, while the timers, the table and the chart still exist: the slots use them, and
// members are destroyed only after the body ends.
CMeterOperationViewModel::~CMeterOperationViewModel() { DisconnectAll(); }

QString CMeterOperationViewModel::GetHelpPageName()
{
    return SectionHelpPage(
        {QStringLiteral("meter_component"), QStringLiteral("meter_plot"), QStringLiteral("meter_table")});
}

void CMeterOperationViewModel::DisconnectAll()
{
    // qAsConst keeps the loop from detaching the implicitly shared list, which could copy it.
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections)) {
        disconnect(connection);
    }
    m_Connections.clear();
    // Only the timers stop. m_Queue and m_PendingBlock keep what they hold, but nothing would show
    // it any more.
    m_SubBlockTimer.stop();
    m_PresentTimer.stop();
}

void CMeterOperationViewModel::PointDataSetAtOperationParameters()
{
    // ResetValues calls this only while no data is loaded, because loaded data keeps its own
    // parameters, from which ShowStoredBlock reads the block size. OnDataSetCleared calls it in
    // either case.
    DataSet()->SetMeasurementParameters(Operation()->MeasurementParameters());
}

void CMeterOperationViewModel::ResetValues()
{
    // The reset covers the values, the maxima, the compass choices, the replay queue and the block
    // waiting for a frame. The table, the comments and the count of skipped blocks stay as they
    // are; OnDataSetCleared empties the first two itself.
    setBLastBlock(0.0);
    setdBLastBlock(0.0);
    setBPrimeLastBlock(0.0);
    setBxLastBlock(0.0);
    setByLastBlock(0.0);
    setBzLastBlock(0.0);
    resetAllMaximum();
    // The lists go before the indexes, so that an index is set on a list that already holds its
    // entry.
    setProbeAxisNames(ProbeAxisTexts());
    setModeNames(ModeTexts());
    // With their signals, so that the combo boxes show what the compass uses.
    setSelectedModeIndex(0);
    // The defaults are DC and Bz. A choice that differs from the present one runs
    // OnCompassChoiceChanged from here, which can redraw the compass from the block on display.
    setSelectedProbeAxisIndex(2);
    m_Queue.clear();
    m_SubBlockTimer.stop();
    // Stays at 1 until CutIntoSubBlocks reads the replay's time warp.
    m_Speed = 1.0;
    m_PendingBlock.reset();
    m_PresentTimer.stop();
    // TakeForNextFrame made the chart hold its new data back, and PresentPendingBlock normally
    // releases it. With the timer stopped that will not happen, so the chart is released here.
    m_DatasetViewModel.Chart2DData()->DrawHeldData();
    setBlocksWaiting(0);
    if (Operation() && !Rm()->GetIsDataLoaded()) {
        PointDataSetAtOperationParameters();
    }
}

void CMeterOperationViewModel::resetAllMaximum()
{
    // Zero works as the starting point because UpdateMaxima compares magnitudes: the first field
    // that is not zero replaces it, whatever its sign.
    setBMax(0.0);
    setBPrimeMax(0.0);
    setBxMax(0.0);
    setByMax(0.0);
    setBzMax(0.0);
}

// ---- Blocks ------------------------------------------------------------------------------------

void CMeterOperationViewModel::OnNewMeasure(QSharedPointer<CMeasureBlock> block)
{
    if (!block || !Operation()) {
        return;
    }
    // A block takes one of four ways: browsed stored data is drawn at once, a live block waits for
    // the next frame, a replayed block is drawn whole when stepping, and otherwise it is cut up
    // and paced. The browsing test comes first and so wins over the others.
    CRecordingManagerMeasure* rm = Rm();
    if (MeasurePageRules::IsBrowsingStoredData(*rm)) {
        ShowStoredBlock(block);
        return;
    }
    if (rm->GetReplayIndex() == rm->GetStartReplayIndex() && rm->GetIsPlayingBack()) {
        // First block of a replay pass.
        m_SubBlockTimer.stop();
        // Sub-blocks left over from an earlier pass would otherwise be shown ahead of the new
        // pass.
        m_Queue.clear();
    }
    if (!rm->GetIsPlayingBack()) {
        TakeForNextFrame(block);
        return;
    }
    if (rm->GetReplayStepByStep()) {
        // Nothing is queued when stepping, so the block is drawn and reported as drawn in one go.
        ProcessBlock(block, true, false);
        MeasurePageRules::BlockDrawn(*rm);
        return;
    }
    CutIntoSubBlocks(block);
}

void CMeterOperationViewModel::TakeForNextFrame(const QSharedPointer<CMeasureBlock>& block)
{
    // Every block counts for the maxima, the chart and the alarm; the page shows the newest one
    // at the next frame, the chart's curve with it.
    UpdateMaxima(*block);
    // Must precede UpdateChart, so that the rows it adds are held until PresentPendingBlock draws
    // them together with the page.
    m_DatasetViewModel.Chart2DData()->HoldNewData();
    UpdateChart(block, false);
    CheckAlarm(*block);
    // A block still waiting is replaced by the new one. Three blocks within one frame add 2 to the
    // skipped count and bring the waiting count to 3.
    if (m_PendingBlock) {
        setSkippedBlocks(m_SkippedBlocks + 1);
    }
    if (SectionIndex() != kTableSection) {
        // The table on no tab on show lets go of the block it showed now: the old block is
        // then deleted before the next frame, rather than in the passes in which the page and
        // the chart draw the new one, which it would split into two frames.
        m_DatasetViewModel.TableData()->Clear();
    }
    m_PendingBlock = block;
    setBlocksWaiting(m_BlocksWaiting + 1);
    // The interval runs from the first waiting block. Restarting it for each later one would put
    // the frame off for as long as blocks come faster than the interval.
    if (!m_PresentTimer.isActive()) {
        m_PresentTimer.start();
    }
}

void CMeterOperationViewModel::ShowStoredBlock(const QSharedPointer<CMeasureBlock>& block)
{
    CRecordingManagerMeasure* rm = Rm();
    const CMeasurementParameters* parameters = DataSet()->GetMeasurementParameters();
    // Zero stands for no known block size and keeps the test below from dividing by zero.
    const int blockSize = parameters ? parameters->GetBlockSize() : 0;
    const CChart2DMeterData* chart = m_DatasetViewModel.Chart2DData();
    // Integer division counts whole blocks in the chart. With a block size of 10, 95 results make
    // 9 blocks, so a data set of 10 blocks is reloaded; with 100 results the chart is only
    // scrolled.
    if (blockSize != 0 && chart->GetMeasureResultCount() / static_cast<qulonglong>(blockSize) <
                              static_cast<qulonglong>(rm->GetNumBlocks())) {
        m_ChartReload = true;  // the chart does not hold the whole dataset
    }
    ProcessBlock(block, true, true);
    // UpdateChart reads the flag inside ProcessBlock, so it is set before and lowered after the
    // call. Left up, it would make the chart reload with each block that follows.
    m_ChartReload = false;
    MeasurePageRules::BlockDrawn(*rm);
}

void CMeterOperationViewModel::PresentPendingBlock()
{
    m_PresentTimer.stop();
    // The pointer is copied and the member cleared before anything is drawn, so a block that
    // arrives during the update counts towards the next frame and is not lost.
    const QSharedPointer<CMeasureBlock> block = m_PendingBlock;
    m_PendingBlock.reset();
    setBlocksWaiting(0);
    if (!block) {
        return;
    }
    m_DatasetViewModel.Chart2DData()->DrawHeldData();
    // False from here until the last update is done, so a reader of the property can tell a page
    // in the middle of its update from a finished one.
    setNewMeasureReady(false);
    // The maxima, the chart rows and the alarm are not touched here: TakeForNextFrame has handled
    // them for each block, including those replaced before this frame.
    UpdateCompass(block.data());
    UpdateLastValues(*block);
    CMeasureBlockData* table = m_DatasetViewModel.TableData();
    table->ReplaceMeasureBlock(block);
    setCommentBlock(block->GetComment());
    UpdateOrientation(*block);
    setNewMeasureReady(true);
}

// Splits a replayed block into pieces of about one display step each and queues them.
// OnSmallBlockTimer then shows them one by one, with delays taken from the times of their samples.
void CMeterOperationViewModel::CutIntoSubBlocks(const QSharedPointer<CMeasureBlock>& block)
{
    CRecordingManagerMeasure* rm = Rm();
    const CMeasureBlock::Results& samples = block->GetResults();
    const CFieldIntensityResult* lastSample = BlockSamples::Last(*block);
    if (lastSample == nullptr) {
        // Nothing to pace: the block is shown whole.
        ProcessBlock(block, true, false);
        // If pieces of an earlier block are still queued, the report is left to OnSmallBlockTimer,
        // which makes it once the queue is empty.
        if (m_Queue.empty()) {
            MeasurePageRules::BlockDrawn(*rm);
        }
        return;
    }
    // Read before this block queues anything; the test after the first loop needs to know whether
    // earlier pieces are still waiting.
    const bool nothingQueued = m_Queue.empty();
    m_Speed = rm->GetTimeWarp();
    // The delay is wall-clock time, and the speed turns it into time of data: a minimum delay of
    // 50 ms at speed 4 gives pieces of 200 ms.
    const double spanMs = std::trunc(m_Speed * rm->GetMinReplaySmallBlockDelayMillisecond() + 0.5);
    // The cap of 1e12 ms gives 1e18 ns, which a qint64 can hold. A span that is not finite or not
    // positive gives 0, and then each sample whose time does not step back starts its own piece
    // until the end limit.
    const qint64 w = std::isfinite(spanMs) && spanMs > 0.0 ? static_cast<qint64>(std::min(spanMs, 1.0e12)) * 1000000LL
                                                           : 0;  // ns of data per sub-block
    // No piece starts within half a span of the end, so a short rest joins the piece before it.
    // With 200 ms pieces and samples each 10 ms from 0 to 890 ms, the limit is 790 ms: cuts fall
    // at 200, 400 and 600, and the last piece runs from 600 to 890. The half is taken in whole
    // milliseconds, so 25 ms gives 12.
    const qint64 endLimit = SampleTimeNs(*lastSample) - (w / 1000000LL / 2) * 1000000LL;

    // Where the block is cut: at each sample a sub-block's span after the start of the current
    // one, short of the last half sub-block.
    std::vector<bool> cuts;
    cuts.reserve(static_cast<std::size_t>(samples.size()));
    bool anyCut = false;
    qint64 start = 0;
    bool first = true;
    for (const QSharedPointer<CFieldIntensityResult>& sample : samples) {
        if (!sample) {
            continue;
        }
        const qint64 t = SampleTimeNs(*sample);
        // The first sample cuts in any case, so that each sample after it has a piece to join in
        // the second loop.
        const bool cut = first || (t >= start + w && t < endLimit);
        if (cut) {
            // The next span is counted from the sample that made the cut, not from a fixed grid.
            // With 200 ms pieces and samples each 150 ms from 0, cuts fall at 300 and 600 ms, not
            // at 200 and 400.
            start = t;
            anyCut = anyCut || !first;
        }
        // One entry for each sample that is not null. The second loop skips the same nulls, which
        // keeps `next` in step with this vector.
        cuts.push_back(cut);
        first = false;
    }
    // Both conditions matter. With pieces still queued, taking this block at once would show it
    // ahead of older data, so it is then queued as a single piece.
    if (nothingQueued && !anyCut) {
        // The block is shorter than what the page shows per step of its pacing: nothing to
        // pace, it is taken at once and shown at the next frame, as a live block, and the
        // replay may send the next one.
        TakeForNextFrame(block);
        MeasurePageRules::BlockDrawn(*rm);
        return;
    }

    QSharedPointer<CMeasureBlock> current;
    std::size_t next = 0;
    for (const QSharedPointer<CFieldIntensityResult>& sample : samples) {
        if (!sample) {
            continue;
        }
        if (cuts[next]) {
            // ProcessBlock reads the comment and Bprime from the block it is given, so each piece
            // carries copies of both. Bprime therefore remains that of the whole block and is not
            // worked out again for the piece.
            current = QSharedPointer<CMeasureBlock>::create();
            current->SetComment(block->GetComment());
            current->GetBprime().SetX(block->GetBprime().GetX());
            current->GetBprime().SetY(block->GetBprime().GetY());
            current->GetBprime().SetZ(block->GetBprime().GetZ());
            // Queued before it has samples: the queue shares the object, so the samples appended
            // below reach it. The flag marks the first piece of a block and becomes `clearTable`
            // in ProcessBlock.
            m_Queue.push_back({current, next == 0});
        }
        ++next;
        current->AppendResult(sample);
    }
    // A running timer is waiting out the gap before the next queued piece; starting it again would
    // cut that gap short.
    if (!m_SubBlockTimer.isActive()) {
        m_SubBlockTimer.start(1);
    }
}

qint64 CMeterOperationViewModel::SampleTimeNs(const CFieldIntensityResult& sample)
{
    qint64 ns = 0;
    // Ns reports whether it could give a time in `ns`; if not, the sample's own nanoseconds are
    // used.
    return m_SampleTime.Ns(&sample, ns) ? ns : static_cast<qint64>(sample.GetNanoseconds());
}

void CMeterOperationViewModel::OnSmallBlockTimer()
{
    CRecordingManagerMeasure* rm = Rm();
    // The queue is kept when the replay is held, so that OnIsHoldingChanged can carry on from the
    // same piece.
    if (!rm || !rm->GetIsPlayingBack() || rm->GetIsHolding()) {
        m_SubBlockTimer.stop();
        return;
    }
    if (m_Queue.size() >= 2) {
        // first() needs a piece with samples, and CutIntoSubBlocks provides it: a piece is created
        // only for a sample that is not null, which then becomes its first.
        const qint64 from = SampleTimeNs(*m_Queue[0].block->GetResults().first());
        const qint64 to = SampleTimeNs(*m_Queue[1].block->GetResults().first());
        const double speed = m_Speed > 0.0 ? m_Speed : 1.0;
        // The data time between the two first samples is divided by the speed: 200 ms at speed 4
        // waits 50 ms. Times that step back give a negative gap, which TimerDelay turns into 1 ms.
        // Started before the drawing, so that the time spent drawing is not added to the gap.
        m_SubBlockTimer.start(TimerDelay(static_cast<double>(to - from) / 1.0e6 / speed));
    }
    if (!m_Queue.empty()) {
        // A shown sub-block leaves the queue.
        const SubBlock next = m_Queue.front();
        // The copy above keeps the piece alive after this. ProcessBlock emits signals, and the
        // queue no longer contains the piece while they are handled.
        m_Queue.pop_front();
        ProcessBlock(next.block, next.firstOfBlock, false);
    }
    // With the last piece drawn no delay was set, so the timer rests until CutIntoSubBlocks starts
    // it for the next block.
    if (m_Queue.empty()) {
        MeasurePageRules::BlockDrawn(*rm);
    }
}

void CMeterOperationViewModel::OnIsHoldingChanged(bool isHolding)
{
    if (!isHolding && Rm()->GetIsPlayingBack() && !m_Queue.empty() && !m_SubBlockTimer.isActive()) {
        // What was left of the interrupted gap is not remembered; the next piece follows almost at
        // once.
        m_SubBlockTimer.start(1);
    }
}

// Draws a block or a piece of one completely and at once, for browsed, stepped and paced data.
// Live blocks have the same work split between TakeForNextFrame and PresentPendingBlock.
void CMeterOperationViewModel::ProcessBlock(const QSharedPointer<CMeasureBlock>& block, bool clearTable,
                                            bool fromDataset)
{
    setNewMeasureReady(false);
    UpdateCompass(block.data());
    // Must come before UpdateOrientation, which in mode 0 builds the arrow from the values stored
    // here.
    UpdateLastValues(*block);
    UpdateMaxima(*block);
    CMeasureBlockData* table = m_DatasetViewModel.TableData();
    if (clearTable) {
        table->ReplaceMeasureBlock(block);
    } else {
        table->SetMeasureBlock(block);
    }
    UpdateChart(block, fromDataset);
    CheckAlarm(*block);
    setCommentBlock(block->GetComment());
    UpdateOrientation(*block);
    setNewMeasureReady(true);
}

void CMeterOperationViewModel::UpdateChart(const QSharedPointer<CMeasureBlock>& block, bool fromDataset)
{
    CChart2DMeterData* chart = m_DatasetViewModel.Chart2DData();
    const CDataSetMeasurement::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    // The flag is up only during a call from ShowStoredBlock or OnDatasetLoaded. It chooses a
    // rebuild from the data set; without it stored data is scrolled to and new data is appended.
    if (m_ChartReload) {
        if (chart->GetMeasureResultCount() != 0) {
            chart->ClearChartData();
        }
        if (fromDataset) {
            chart->LoadDatasetUntil(blocks, Rm()->GetReplayIndex(), true);
        } else {
            chart->LoadDataset(blocks);
        }
    } else if (fromDataset) {
        chart->ScrollToBlock(blocks, Rm()->GetReplayIndex(), true);
    } else {
        // Takes the block that was passed, not the data set's newest one, so the pieces of a paced
        // block reach the curve one at a time.
        chart->AddMeasureBlock(block);
    }
}

void CMeterOperationViewModel::UpdateLastValues(const CMeasureBlock& block)
{
    const CFieldIntensityResult* sample = BlockSamples::Last(block);
    // A block without a usable sample leaves the values of the one before on the page.
    if (sample == nullptr) {
        return;
    }
    const CFieldIntensityResult& last = *sample;
    setBLastBlock(last.GetB());
    // The only value here that is converted for display. This is why a change of the uncertainty
    // unit needs RecomputeNewestBlockValues.
    setdBLastBlock(DbDisplayValue(last));
    setBPrimeLastBlock(last.GetBBprime());
    setBxLastBlock(last.GetBx());
    setByLastBlock(last.GetBy());
    setBzLastBlock(last.GetBz());
}

void CMeterOperationViewModel::UpdateMaxima(const CMeasureBlock& block)
{
    const auto raise = [](double last, double max, void (CMeterOperationViewModel::*setter)(double),
                          CMeterOperationViewModel* self) {
        // Magnitudes are compared but the signed value is kept: after 2, a value of -3 becomes the
        // maximum as -3, and a later 3 does not replace it. NaN fails the comparison and is not
        // taken.
        if (std::fabs(last) > std::fabs(max)) {
            (self->*setter)(last);
        }
    };
    // Without a usable sample the values on display are compared instead. Otherwise the last
    // sample alone stands for its block.
    double b = m_BLastBlock, bPrime = m_BPrimeLastBlock, bx = m_BxLastBlock, by = m_ByLastBlock, bz = m_BzLastBlock;
    if (const CFieldIntensityResult* sample = BlockSamples::Last(block)) {
        const CFieldIntensityResult& last = *sample;
        b = last.GetB();
        bPrime = last.GetBBprime();
        bx = last.GetBx();
        by = last.GetBy();
        bz = last.GetBz();
    }
    raise(b, m_BMax, &CMeterOperationViewModel::setBMax, this);
    raise(bPrime, m_BPrimeMax, &CMeterOperationViewModel::setBPrimeMax, this);
    raise(bx, m_BxMax, &CMeterOperationViewModel::setBxMax, this);
    raise(by, m_ByMax, &CMeterOperationViewModel::setByMax, this);
    raise(bz, m_BzMax, &CMeterOperationViewModel::setBzMax, this);
}

// ---- Compass and 3-D arrow -----------------------------------------------------------------------

void CMeterOperationViewModel::UpdateCompass(const CMeasureBlock* block)
{
    const CFieldIntensityResult* sample = block ? BlockSamples::Last(*block) : nullptr;
    if (sample == nullptr) {
        return;
    }
    // A mode other than 0 or 1 leaves the norm at 0 and so clears the compass below.
    double x = 0.0, y = 0.0, z = 0.0, norm = 0.0;
    if (m_SelectedModeIndex == 0) {
        const CFieldIntensityResult& last = *sample;
        x = last.GetBx();
        y = last.GetBy();
        z = last.GetBz();
        norm = last.GetB();
    } else if (m_SelectedModeIndex == 1) {
        x = block->GetBprime().GetX();
        y = block->GetBprime().GetY();
        z = block->GetBprime().GetZ();
        norm = std::sqrt(x * x + y * y + z * z);
    }
    // A zero or non-finite norm would spoil the divisions below. The flag goes up and straight
    // down again, so that it is not left set after the compass was told to clear.
    if (norm == 0.0 || !std::isfinite(norm)) {
        setClearCompas(true);
        setClearCompas(false);
        return;
    }
    // `a` is the component along the chosen axis and `r` the length of the other two together.
    double a = z, r = std::hypot(x, y);
    if (m_SelectedProbeAxisIndex == 0) {
        a = x;
        r = std::hypot(y, z);
    } else if (m_SelectedProbeAxisIndex == 1) {
        a = y;
        r = std::hypot(x, z);
    }
    // For a field of (3, 0, 4) seen along z, a is 4, r is 3 and the norm 5: the width is 0.8 and
    // the height 0.4. A field along the axis gives width 1 and height 1, one across it gives 0 and
    // 0.
    setCompasWidth(a / norm);
    setCompasHeight(1.0 - r / norm);
    // Both sides are lowered first, so that just one is up at the end.
    setUpdateLeftCompas(false);
    setUpdateRightCompas(false);
    if (m_CompasWidth < 0) {
        // The side carries the sign: -0.6 becomes 0.6 on the left. The members are written
        // directly, so that the one signal sent here comes when the flag and the positive width
        // are both in place.
        m_UpdateLeftCompas = true;
        m_CompasWidth = -m_CompasWidth;
        emit UpdateLeftCompasChanged(true);
    } else {
        setUpdateRightCompas(true);
    }
}

void CMeterOperationViewModel::OnCompassChoiceChanged()
{
    // The block on display, so that a browsed block's compass follows the new choice too.
    if (Operation()) {
        // There may be no block on display; UpdateCompass takes a null pointer and then changes
        // nothing.
        const QSharedPointer<CMeasureBlock> block = MeasurePageRules::ShownBlock(*Rm());
        UpdateCompass(block.data());
    }
}

void CMeterOperationViewModel::UpdateOrientation(const CMeasureBlock& block)
{
    QVector3D v;
    if (m_SelectedModeIndex == 0) {
        // These members hold the right block only if UpdateLastValues has already run for it.
        v = QVector3D(static_cast<float>(m_BxLastBlock), static_cast<float>(m_ByLastBlock),
                      static_cast<float>(m_BzLastBlock));
    } else {
        v = QVector3D(static_cast<float>(block.GetBprime().GetX()), static_cast<float>(block.GetBprime().GetY()),
                      static_cast<float>(block.GetBprime().GetZ()));
    }
    const float length = v.length();
    // A zero or non-finite field has no direction: the arrow keeps its last one.
    if (length > 0.0f && std::isfinite(length)) {
        // A field along +y gives no rotation (scalar 1). One along +x gives a quarter turn about
        // -z, about (0, 0, -0.707) with scalar 0.707.
        const QQuaternion q = QQuaternion::rotationTo(QVector3D(0.0f, 1.0f, 0.0f), v / length);
        setQuatX(q.x());
        setQuatY(q.y());
        setQuatZ(q.z());
        setQuatScalar(q.scalar());
    }

    if (!m_RotEnable) {
        setRotVisible(false);
        return;
    }
    const CSettings* settings = DataSet()->GetSettings();
    // Without settings, preset 14 is used, which looks along z.
    const QVector3D r = ViewingAxis(settings ? static_cast<int>(settings->Meter3DCameraPreset()) : 14);
    // Opposite infinities let the first pair set both ends.
    double minD = std::numeric_limits<double>::infinity();
    double maxD = -std::numeric_limits<double>::infinity();
    const CFieldIntensityResult* previous = nullptr;
    int pairs = 0;
    for (const QSharedPointer<CFieldIntensityResult>& sample : block.GetResults()) {
        if (!sample) {
            continue;
        }
        if (previous != nullptr) {
            const QVector3D p0(previous->GetBx(), previous->GetBy(), previous->GetBz());
            const QVector3D p1(sample->GetBx(), sample->GetBy(), sample->GetBz());
            // Positive when the field turns from p0 to p1 in the right-handed sense about the
            // viewing axis: (1, 0, 0) followed by (0, 1, 0) gives 1 about z, and the reverse order
            // gives -1.
            const double d = QVector3D::dotProduct(r, QVector3D::crossProduct(p0, p1));
            minD = std::min(minD, d);
            maxD = std::max(maxD, d);
            ++pairs;
        }
        previous = sample.data();
    }
    int sense = -1;
    // A sense is accepted only if all pairs turn the same way. Values of 0.2 and 0.5 give 0, while
    // 0.2 and -0.1, or a single pair of parallel vectors, leave it undecided. A block with one
    // sample has no pair and is undecided too.
    if (pairs >= 1 && minD > 0 && maxD > 0) {
        sense = 0;
    } else if (pairs >= 1 && minD < 0 && maxD < 0) {
        sense = 1;
    }
    if (sense < 0) {
        setRotVisible(false);
        return;
    }
    setRotVisible(true);
    QQuaternion rotation;
    // The angles are pitch, yaw and roll in degrees. For each axis the two senses differ by half a
    // turn.
    if (r.x() != 0.0f) {
        rotation = sense == 0 ? QQuaternion::fromEulerAngles(0, 0, 0) : QQuaternion::fromEulerAngles(0, 180, 0);
    } else if (r.y() != 0.0f) {
        rotation = sense == 0 ? QQuaternion::fromEulerAngles(180, 0, -90) : QQuaternion::fromEulerAngles(0, 0, -90);
    } else {
        rotation = sense == 0 ? QQuaternion::fromEulerAngles(0, -90, 0) : QQuaternion::fromEulerAngles(0, 90, 0);
    }
    setRotQuatX(rotation.x());
    setRotQuatY(rotation.y());
    setRotQuatZ(rotation.z());
    setRotQuatScalar(rotation.scalar());
}

// ---- Alarm ------------------------------------------------------------------------------------------

void CMeterOperationViewModel::CheckAlarm(const CMeasureBlock& block)
{
    const CAlarmParametersMeter* alarm = Operation()->GetOperationParameters()->GetAlarmParametersMeter();
    const CAlarm::AlarmState state = alarm->GetState();
    const CAxis::AxisType axis = alarm->GetAxis();
    // Another state or axis makes it a different alarm, so a notice may be due again even if the
    // field has stayed outside the limits.
    if (state != m_LastAlarmState || axis != m_LastAlarmAxis) {
        m_LastAlarmState = state;
        m_LastAlarmAxis = axis;
        m_Rearm.Rearm();
    }
    if (state == CAlarm::Off) {
        if (m_AlarmParametersViewModel.FlagNotification()) {
            m_AlarmParametersViewModel.setFlagNotification(false);
        }
        return;
    }
    // Relies on the enum running from B to dB without foreign values between. An axis outside it
    // leaves the warning as it is.
    if (axis < CAxis::B || axis > CAxis::dB) {
        return;
    }
    // The stored limits keep the unit they were entered in; they are compared in the unit the
    // component is shown in.
    const CUnits::UnitType unit = axis == CAxis::dB ? DisplayUncertaintyUnits() : DisplayUnits();
    const AlarmLimits::Range limits = AlarmLimits::In(*alarm, unit);
    const double minimum = limits.minimum;
    const double maximum = limits.maximum;
    for (const QSharedPointer<CFieldIntensityResult>& sample : block.GetResults()) {
        if (!sample) {
            continue;
        }
        // A dB that cannot be shown in the uncertainty unit compares with nothing.
        const double value = AlarmAxisValue::Of(*sample, axis, DisplayUnits(), DisplayUncertaintyUnits(), qQNaN());
        // Both limits belong to the allowed range. With limits 1 and 5 and samples 2, 5, 6 and 3,
        // the first two pass and lower the warning, 6 raises it and ends the check, and 3 is not
        // looked at.
        if (minimum <= value && value <= maximum) {
            if (m_AlarmParametersViewModel.FlagNotification()) {
                m_AlarmParametersViewModel.setFlagNotification(false);
            }
            continue;
        }
        if (!m_AlarmParametersViewModel.FlagNotification()) {
            m_AlarmParametersViewModel.setFlagNotification(true);
        }
        // The warning on the page is already up at this point; this decides only whether a notice
        // goes with it.
        if (!m_Rearm.OutOfLimit(MeasurePageRules::MayNotify(*Rm()))) {
            return;
        }
        AlarmNotice::Give(state, axis, unit, minimum, value, maximum);
        return;
    }
}

void CMeterOperationViewModel::OnAlarmAxisUnitChanged()
{
    if (!Operation()) {
        return;
    }
    const CAlarmParametersMeter* alarm = Operation()->GetOperationParameters()->GetAlarmParametersMeter();
    // The same choice of unit as in CheckAlarm, so the limits are shown in the unit in which they
    // are compared.
    m_AlarmParametersViewModel.setDisplayAlarmUnits(alarm->GetAxis() == CAxis::dB ? DisplayUncertaintyUnits()
                                                                                  : DisplayUnits());
}

// ---- Units, dataset and replay ------------------------------------------------------------------------

void CMeterOperationViewModel::OnOperationParameterUnitChanged()
{
    // The blocks are dropped, not converted, when the unit changes. ResetValues then drops the
    // pieces and the waiting block that still hold values in the old unit.
    DataSet()->Clear();
    ResetValues();
    OnAlarmAxisUnitChanged();
}

void CMeterOperationViewModel::RecomputeNewestBlockValues()
{
    const CDataSetMeasurement::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    if (blocks.empty()) {
        return;
    }
    // The maxima need no update, since none is kept for dB. The table fetches the uncertainty
    // through the function set in the constructor and so reads it in the new unit.
    UpdateLastValues(*blocks.back());
    m_DatasetViewModel.TableData()->RefreshRows();
}

void CMeterOperationViewModel::OnDataSetCleared()
{
    // Emptied before ResetValues, which tells the chart to draw what it has been holding back.
    m_DatasetViewModel.Chart2DData()->ClearChartData();
    m_DatasetViewModel.TableData()->Clear();
    ResetValues();
    // The warning speaks of the data shown: it goes with it.
    if (m_AlarmParametersViewModel.FlagNotification()) {
        m_AlarmParametersViewModel.setFlagNotification(false);
    }
    setCommentBlock(QString());
    setCommentOverAll(QString());
    // Flipped twice, so that the flag passes through its other value and ends where it began.
    setClearCompas(!m_ClearCompas);
    setClearCompas(!m_ClearCompas);
    // ResetValues leaves this out while data counts as loaded; after a clear it is wanted in that
    // case too.
    PointDataSetAtOperationParameters();
}

void CMeterOperationViewModel::OnPlayingBackChanged(bool isPlayingBack)
{
    if (!isPlayingBack) {
        return;
    }
    // A live block still waiting would otherwise appear in the middle of the replay. Old
    // sub-blocks are not removed here; OnNewMeasure does that at the first block of the pass.
    m_PendingBlock.reset();
    m_PresentTimer.stop();
    setBlocksWaiting(0);
    m_DatasetViewModel.Chart2DData()->ClearChartData();
    m_DatasetViewModel.TableData()->Clear();
    setCommentBlock(QString());
    setCommentOverAll(DataSet()->GetComment());
}

void CMeterOperationViewModel::OnDatasetLoaded()
{
    CRecordingManagerMeasure* rm = Rm();
    MeasurePageRules::ShowWholeLoadedRange(*ReplayParametersViewModel(), *rm);
    const CDataSetMeasurement::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    // Raised before OnNewMeasure so that UpdateChart rebuilds the curve from the loaded blocks. It
    // is lowered again below even when the data set is empty and no block was shown.
    m_ChartReload = true;
    if (!blocks.empty()) {
        OnNewMeasure(blocks.back());
    }
    m_ChartReload = false;
    setCommentOverAll(DataSet()->GetComment());
}

void CMeterOperationViewModel::setDefaultParameters()
{
    COperationMeasure* op = Operation();
    if (!op || op->GetInstrument() == nullptr) {
        return;
    }
    CMeasurementParameters* parameters = op->MeasurementParameters();
    // Off during the changes and on again after the last one, so that they are applied together
    // and not one at a time.
    parameters->SetApplyConfiguration(false);
    parameters->SetTriggerMode(CTrigger::CONTINUOUS);
    parameters->SetAveraging(10);
    parameters->SetDisplayRate(10.0);
    parameters->SetAcquisitionRate(20.0);
    parameters->SetApplyConfiguration(true);
    MeasurePageRules::ResetSelections(m_MeasurementParametersViewModel);
}

// ---- Properties ------------------------------------------------------------------------------------------

// clang-format off
void CMeterOperationViewModel::setBLastBlock(double value) { AssignAndEmit(this, m_BLastBlock, value, &CMeterOperationViewModel::BLastBlockChanged); }
void CMeterOperationViewModel::setdBLastBlock(double value) { AssignAndEmit(this, m_dBLastBlock, value, &CMeterOperationViewModel::dBLastBlockChanged); }
void CMeterOperationViewModel::setBPrimeLastBlock(double value) { AssignAndEmit(this, m_BPrimeLastBlock, value, &CMeterOperationViewModel::BPrimeLastBlockChanged); }
void CMeterOperationViewModel::setBxLastBlock(double value) { AssignAndEmit(this, m_BxLastBlock, value, &CMeterOperationViewModel::BxLastBlockChanged); }
void CMeterOperationViewModel::setByLastBlock(double value) { AssignAndEmit(this, m_ByLastBlock, value, &CMeterOperationViewModel::ByLastBlockChanged); }
void CMeterOperationViewModel::setBzLastBlock(double value) { AssignAndEmit(this, m_BzLastBlock, value, &CMeterOperationViewModel::BzLastBlockChanged); }
// Stores what it is given; the comparison of magnitudes is made in UpdateMaxima.
void CMeterOperationViewModel::setBMax(double value) { AssignAndEmit(this, m_BMax, value, &CMeterOperationViewModel::BMaxChanged); }
void CMeterOperationViewModel::setBPrimeMax(double value) { AssignAndEmit(this, m_BPrimeMax, value, &CMeterOperationViewModel::BPrimeMaxChanged); }
void CMeterOperationViewModel::setBxMax(double value) { AssignAndEmit(this, m_BxMax, value, &CMeterOperationViewModel::BxMaxChanged); }
void CMeterOperationViewModel::setByMax(double value) { AssignAndEmit(this, m_ByMax, value, &CMeterOperationViewModel::ByMaxChanged); }
void CMeterOperationViewModel::setBzMax(double value) { AssignAndEmit(this, m_BzMax, value, &CMeterOperationViewModel::BzMaxChanged); }
void CMeterOperationViewModel::setProbeAxisNames(const QStringList& value) { AssignOnChange(this, m_ProbeAxisNames, value, &CMeterOperationViewModel::ProbeAxisNamesChanged); }
// A change also runs OnCompassChoiceChanged, which redraws the compass for the block on display.
void CMeterOperationViewModel::setSelectedProbeAxisIndex(int value) { AssignOnChange(this, m_SelectedProbeAxisIndex, value, &CMeterOperationViewModel::SelectedProbeAxisIndexChanged); }
void CMeterOperationViewModel::setModeNames(const QStringList& value) { AssignOnChange(this, m_ModeNames, value, &CMeterOperationViewModel::ModeNamesChanged); }
void CMeterOperationViewModel::setSelectedModeIndex(int value) { AssignOnChange(this, m_SelectedModeIndex, value, &CMeterOperationViewModel::SelectedModeIndexChanged); }
void CMeterOperationViewModel::setUpdateLeftCompas(bool value) { AssignAndEmit(this, m_UpdateLeftCompas, value, &CMeterOperationViewModel::UpdateLeftCompasChanged); }
void CMeterOperationViewModel::setUpdateRightCompas(bool value) { AssignAndEmit(this, m_UpdateRightCompas, value, &CMeterOperationViewModel::UpdateRightCompasChanged); }
void CMeterOperationViewModel::setClearCompas(bool value) { AssignAndEmit(this, m_ClearCompas, value, &CMeterOperationViewModel::ClearCompasChanged); }
void CMeterOperationViewModel::setCompasHeight(double value) { AssignAndEmit(this, m_CompasHeight, value, &CMeterOperationViewModel::CompasHeightChanged); }
void CMeterOperationViewModel::setCompasWidth(double value) { AssignAndEmit(this, m_CompasWidth, value, &CMeterOperationViewModel::CompasWidthChanged); }
void CMeterOperationViewModel::setLastAlarmState(CAlarm::AlarmState value) { AssignOnChange(this, m_LastAlarmState, value, &CMeterOperationViewModel::LastAlarmStateChanged); }
void CMeterOperationViewModel::setLastAlarmAxis(CAxis::AxisType value) { AssignOnChange(this, m_LastAlarmAxis, value, &CMeterOperationViewModel::LastAlarmAxisChanged); }
void CMeterOperationViewModel::setCommentBlock(const QString& value) { AssignOnChange(this, m_CommentBlock, value, &CMeterOperationViewModel::CommentBlockChanged); }
void CMeterOperationViewModel::setNewMeasureReady(bool value) { AssignAndEmit(this, m_NewMeasureReady, value, &CMeterOperationViewModel::NewMeasureReadyChanged); }
void CMeterOperationViewModel::setQuatX(double value) { AssignAndEmit(this, m_QuatX, value, &CMeterOperationViewModel::QuatXChanged); }
void CMeterOperationViewModel::setQuatY(double value) { AssignAndEmit(this, m_QuatY, value, &CMeterOperationViewModel::QuatYChanged); }
void CMeterOperationViewModel::setQuatZ(double value) { AssignAndEmit(this, m_QuatZ, value, &CMeterOperationViewModel::QuatZChanged); }
// UpdateOrientation sets this part last; until then the four parts can mix the old and the new
// rotation.
void CMeterOperationViewModel::setQuatScalar(double value) { AssignAndEmit(this, m_QuatScalar, value, &CMeterOperationViewModel::QuatScalarChanged); }
// Takes effect at the next UpdateOrientation; switching it off does not by itself lower
// RotVisible.
void CMeterOperationViewModel::setRotEnable(bool value) { AssignAndEmit(this, m_RotEnable, value, &CMeterOperationViewModel::RotEnableChanged); }
void CMeterOperationViewModel::setRotVisible(bool value) { AssignAndEmit(this, m_RotVisible, value, &CMeterOperationViewModel::RotVisibleChanged); }
void CMeterOperationViewModel::setRotQuatX(double value) { AssignAndEmit(this, m_RotQuatX, value, &CMeterOperationViewModel::RotQuatXChanged); }
void CMeterOperationViewModel::setRotQuatY(double value) { AssignAndEmit(this, m_RotQuatY, value, &CMeterOperationViewModel::RotQuatYChanged); }
void CMeterOperationViewModel::setRotQuatZ(double value) { AssignAndEmit(this, m_RotQuatZ, value, &CMeterOperationViewModel::RotQuatZChanged); }
void CMeterOperationViewModel::setRotQuatScalar(double value) { AssignAndEmit(this, m_RotQuatScalar, value, &CMeterOperationViewModel::RotQuatScalarChanged); }
void CMeterOperationViewModel::setBlocksWaiting(int value) { AssignOnChange(this, m_BlocksWaiting, value, &CMeterOperationViewModel::BlocksWaitingChanged); }
// Counts over the life of the object: ResetValues and a new replay set BlocksWaiting back to 0 but
// leave this one alone.
void CMeterOperationViewModel::setSkippedBlocks(qulonglong value) { AssignOnChange(this, m_SkippedBlocks, value, &CMeterOperationViewModel::SkippedBlocksChanged); }
// clang-format on
