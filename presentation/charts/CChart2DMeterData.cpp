// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CChart2DMeterData.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/shell/settings/CSettings.h"
#include "engine/data/CBackgroundRelease.h"
#include "engine/operations/COperationMeasure.h"
#include "presentation/charts/SamplePrefetch.h"
#include "types/core/CMeasureBlock.h"
#include "types/parameters/CMeasurementParameters.h"

// Turns measurement blocks into the points of a smoothed chart. A live block is read at once or,
// while the chart is hidden and a sample budget exists, parked in m_Waiting until CatchUp reads
// the parked blocks in arrival order. Reading appends the raw samples to the received queue, runs
// m_Filter over the new ones to extend the displayed queue, then drops the oldest beyond the
// budget. Loading and scrolling call CatchUp first, so that parked samples come before those the
// call adds.
CChart2DMeterData::CChart2DMeterData(COperationMeasure* operation, QObject* parent)
    : CChart2DSmoothedFieldsData(operation ? operation->GetOperationParameters() : nullptr, parent),
      m_OwnerOperation(operation)
{
    // ReadAveragingSettings reaches AveragingChanged only for values that differ from the base's
    // defaults, so the filter is configured with those defaults first.
    m_Filter.Configure(GetAveragingMode(), GetAveragingCount());
    // Has to wait for this constructor: Settings() is pure virtual in the base and reads
    // m_OwnerOperation.
    ReadAveragingSettings();
}

namespace {

// An exponential filter of length N forgets a sample's weight by e after N samples: after this
// many lengths what came before the first drawn sample no longer shows in a float.
constexpr std::size_t kExponentialSettleLengths = 20;

// Hands the blocks to the background release, leaving `blocks` empty.
void ReleaseAll(std::deque<QSharedPointer<CMeasureBlock>>& blocks)
{
    // Moving leaves null pointers in the deque, so the references pass to the vector; the clear
    // below then only removes empty slots.
    CBackgroundRelease::Release(std::vector<QSharedPointer<CMeasureBlock>>(std::make_move_iterator(blocks.begin()),
                                                                           std::make_move_iterator(blocks.end())));
    blocks.clear();
}

}  // namespace

CChart2DMeterData::~CChart2DMeterData() { ReleaseAll(m_Waiting); }

CSettings* CChart2DMeterData::Settings() const
{
    if (!m_OwnerOperation) {
        return nullptr;
    }
    return m_OwnerOperation->GetRecordingManager()->GetDataSet()->GetSettings();
}

// Runs before the change is signalled, so the filter already has its new mode and length when the
// connected RecomputeFullFilter starts.
void CChart2DMeterData::AveragingChanged() { m_Filter.Configure(GetAveragingMode(), GetAveragingCount()); }

void CChart2DMeterData::ResetFilterState() { m_Filter.Reset(); }

// The length of the displayed queue marks where filtering stopped, so only the tail of the
// received queue is worked on. Both queues must stay aligned: displayed[i] is the filtered
// received[i].
void CChart2DMeterData::AppendNewResults()
{
    const ValueQueue& received = GetReceivedValues();
    const ValueQueue& displayed = GetDisplayedValues();
    const std::size_t count = static_cast<std::size_t>(GetAveragingCount());
    const bool passThrough = m_Filter.IsPassThrough();
    for (std::size_t i = displayed.size(); i < received.size(); ++i) {
        const FieldValues& input = received[i];
        if (passThrough) {
            AppendDisplayed(input);
            continue;
        }
        // The value displayed just before this one, appended by the previous turn of the loop; the
        // very first sample has none.
        const FieldValues* previous = i > 0 ? &displayed[i - 1] : nullptr;
        const FieldValues* leaving = nullptr;
        // With a length of 4, sample 5 makes the window cover samples 2 to 5, so received[1]
        // leaves it. Samples 0 to 3 only fill the window and nothing leaves.
        if (GetAveragingMode() == Moving && i >= count) {
            leaving = &received[i - count];
        }
        AppendDisplayed(m_Filter.Next(i, input, previous, leaving));
    }
}

void CChart2DMeterData::ProcessMeasureBlock(const QSharedPointer<CMeasureBlock>& block)
{
    if (block.isNull()) {
        return;
    }
    const CMeasureBlock::Results& samples = block->GetResults();
    const int count = samples.size();
    for (int i = 0; i < count; ++i) {
        // The last kAhead turns prefetch nothing, as the index would pass the end.
        if (i + SamplePrefetch::kAhead < count) {
            SamplePrefetch::Ahead(samples[i + SamplePrefetch::kAhead].data());
        }
        if (const CFieldIntensityResult* sample = samples[i].data()) {
            AppendReceived(*sample);
        }
    }
    // Filtering comes before the drop below: a moving filter still reads received[i - count],
    // which may be among the samples about to go.
    AppendNewResults();
    const quint64 budget = m_OwnerOperation ? m_OwnerOperation->GetMaxMeasurementCount() : 0;
    const std::size_t kept = GetReceivedValues().size();
    // A budget of zero means no limit. With a budget of 1000 and 1200 samples kept, the 200 oldest
    // go.
    if (budget > 0 && kept > budget) {
        DropOldest(kept - static_cast<std::size_t>(budget));
    }
    const TimeQueue& times = GetResultTimes();
    // The origin is the oldest sample still kept, so it is set after the drop.
    SetTimeOrigin(times.empty() ? 0.0 : times.front());
    SetHasNewData(true);
    SetMeasureResultCount(times.size());
    if (m_OwnerOperation) {
        const CMeasurementParameters* parameters =
            m_OwnerOperation->GetRecordingManager()->GetDataSet()->GetMeasurementParameters();
        // Must precede the span below, which adds the GetMinDeltaAxisX() that this call may
        // change.
        FollowAcquisitionRate(parameters ? *parameters : *m_OwnerOperation->MeasurementParameters());
    }
    double maxX = GetMeasureResultMaxX();
    if (!times.empty()) {
        // The span ends one sample period after the newest sample, plus half a unit once past 0.5:
        // a sample at 9.9 with a period of 0.1 gives 10.5.
        const double end = SampleX(static_cast<int>(times.size()) - 1) + GetMinDeltaAxisX();
        maxX = end > 0.5 ? end + 0.5 : end;
    }
    SetSpanAtNextRebuild(0.0, maxX);
}

void CChart2DMeterData::AddMeasureBlock(const QSharedPointer<CMeasureBlock>& block)
{
    const quint64 budget = m_OwnerOperation ? m_OwnerOperation->GetMaxMeasurementCount() : 0;
    // Wait needs a budget above zero, which also proves that there is an operation: it
    // dereferences m_OwnerOperation, and with zero it would keep just the newest block.
    if (!IsShown() && budget > 0) {
        Wait(block);
        return;
    }
    // SetShown has already caught up for a visible chart; blocks can still wait here if the budget
    // became zero while the chart was hidden.
    CatchUp();
    TakeMeasureBlock(block);
}

void CChart2DMeterData::TakeMeasureBlock(const QSharedPointer<CMeasureBlock>& block)
{
    // Tested before the block is processed, because ProcessMeasureBlock updates this count.
    if (GetMeasureResultCount() == 0) {
        resetAxisXDelta(false);
        resetAxisYDelta();
    }
    ProcessMeasureBlock(block);
}

std::size_t CChart2DMeterData::FilterHistory() const
{
    switch (GetAveragingMode()) {
        case Moving:
            return GetAveragingCount();
        case Exponential:
            // A length of 100 asks for 2000 samples; the weight left after them is e^-20, about
            // 2e-9.
            return kExponentialSettleLengths * GetAveragingCount();
        default:
            return 0;
    }
}

void CChart2DMeterData::Wait(const QSharedPointer<CMeasureBlock>& block)
{
    if (block.isNull()) {
        return;
    }
    m_Waiting.push_back(block);
    m_WaitingSamples += static_cast<std::size_t>(block->GetResults().size());
    // The history is held to the budget: beyond it what the oldest drawn sample misses of its
    // filter's past is far below what a pixel shows, and a long filter would keep many blocks.
    const std::size_t budget = static_cast<std::size_t>(m_OwnerOperation->GetMaxMeasurementCount());
    // With a budget of 1000, a moving filter of length 100 needs 1100 samples; an exponential one
    // of the same length asks for 2000 and is held to 1000, which makes 2000 in all.
    const std::size_t needed = budget + std::min(FilterHistory(), budget);
    std::vector<QSharedPointer<CMeasureBlock>> unneeded;
    while (m_Waiting.size() > 1) {
        const std::size_t oldest = static_cast<std::size_t>(m_Waiting.front()->GetResults().size());
        // Blocks go whole, and only while the rest still covers the need: with 1100 needed and
        // blocks of 400, three blocks all stay, and a fourth lets the oldest go.
        if (m_WaitingSamples - oldest < needed) {
            break;
        }
        m_WaitingSamples -= oldest;
        unneeded.push_back(std::move(m_Waiting.front()));
        m_Waiting.pop_front();
        // The drawn samples and the first waiting block no longer adjoin, so CatchUp has to start
        // over.
        m_WaitingReplacesDrawn = true;
    }
    CBackgroundRelease::Release(std::move(unneeded));
}

void CChart2DMeterData::CatchUp()
{
    if (m_Waiting.empty()) {
        return;
    }
    std::deque<QSharedPointer<CMeasureBlock>> waiting;
    // The queue and its counters are emptied before any block is processed, so a nested call finds
    // nothing to do.
    waiting.swap(m_Waiting);
    m_WaitingSamples = 0;
    if (m_WaitingReplacesDrawn) {
        // The waiting blocks hold every sample still to be drawn and the filter's history
        // before them: they start from an empty filter, as after a change of filter.
        m_WaitingReplacesDrawn = false;
        DropOldest(GetReceivedValues().size());
        ResetFilterState();
    }
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (i > 0 && i + 1 == waiting.size()) {
            // The window of a chart on show follows each block from where the block before left
            // it: it is placed there before the last block, so that it ends where theirs does.
            ScrollAxisX(GetMeasureResultCount());
        }
        TakeMeasureBlock(waiting[i]);
    }
    ReleaseAll(waiting);
}

void CChart2DMeterData::SetShown(bool shown)
{
    // CatchUp hands blocks to TakeMeasureBlock and not to AddMeasureBlock, which would park them
    // again while the base still counts the chart as hidden.
    if (shown) {
        CatchUp();
    }
    CChart2DSmoothedFieldsData::SetShown(shown);
}

void CChart2DMeterData::ClearChartData()
{
    m_WaitingSamples = 0;
    // Left set, the flag would make a later CatchUp drop samples taken after the clear.
    m_WaitingReplacesDrawn = false;
    ReleaseAll(m_Waiting);
    CChart2DSmoothedFieldsData::ClearChartData();
}

void CChart2DMeterData::LoadDataset(const CDataSetMeasurement::BlockQueue& blocks)
{
    CatchUp();
    if (blocks.empty()) {
        return;
    }
    // Plotting pauses until the axis is placed. The early return comes before this, so it leaves
    // the timer running.
    StopPlotTimer();
    SetVisible(false);
    for (const QSharedPointer<CMeasureBlock>& block : blocks) {
        ProcessMeasureBlock(block);
    }
    const std::size_t kept = GetResultTimes().size();
    SetXmax(kept == 0 ? 0.0 : SampleX(static_cast<int>(kept) - 1));
    resetAxisXDelta(true);
    SetVisible(true);
    StartPlotTimer();
}

double CChart2DMeterData::WindowEnd(const CDataSetMeasurement::BlockQueue& blocks, int index, bool placeAtIndex)
{
    const std::size_t kept = GetResultTimes().size();
    if (kept == 0) {
        return 0.0;
    }
    const double newest = SampleX(static_cast<int>(kept) - 1);
    if (!placeAtIndex || index < 0 || static_cast<std::size_t>(index) >= blocks.size()) {
        return newest;
    }
    // The window ends on the last kept sample of block `index`, found by its time, so blocks
    // of any size and samples already dropped are handled alike.
    const QSharedPointer<CMeasureBlock>& block = blocks[static_cast<std::size_t>(index)];
    if (block.isNull() || block->GetResults().isEmpty() || block->GetResults().last().isNull()) {
        return newest;
    }
    double end = 0.0;
    // A block whose time gets no place from WindowEndAt falls back to the newest sample, like an
    // index out of range.
    if (!WindowEndAt(TimeOf(*block->GetResults().last()), end)) {
        return newest;
    }
    SetHasNewData(false);
    return end;
}

// Ends what LoadDatasetUntil and ScrollToBlock begin: it shows the chart and starts the timer they
// stopped.
void CChart2DMeterData::SetXmaxAndWindow(double end)
{
    SetXmax(end);
    resetAxisXDelta(false);
    SetVisible(true);
    StartPlotTimer();
}

void CChart2DMeterData::LoadDatasetUntil(const CDataSetMeasurement::BlockQueue& blocks, int index, bool placeAtIndex)
{
    CatchUp();
    if (blocks.empty() || index < 0) {
        return;
    }
    StopPlotTimer();
    SetVisible(false);
    // Of 10 blocks, index 3 loads 0 to 3; index 12, or placeAtIndex, loads all up to 9. The check
    // for an empty queue above keeps size() - 1 from wrapping.
    const std::size_t last = placeAtIndex || static_cast<std::size_t>(index) >= blocks.size()
                                 ? blocks.size() - 1
                                 : static_cast<std::size_t>(index);
    for (std::size_t i = 0; i <= last; ++i) {
        ProcessMeasureBlock(blocks[i]);
    }
    SetXmaxAndWindow(WindowEnd(blocks, index, placeAtIndex));
}

void CChart2DMeterData::ScrollToBlock(const CDataSetMeasurement::BlockQueue& blocks, int index, bool placeAtIndex)
{
    CatchUp();
    if (blocks.empty() || index < 0) {
        return;
    }
    StopPlotTimer();
    SetVisible(false);
    SetXmaxAndWindow(WindowEnd(blocks, index, placeAtIndex));
}
