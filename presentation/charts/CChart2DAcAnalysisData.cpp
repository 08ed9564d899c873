// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CChart2DAcAnalysisData.h"

#include <QDebug>
#include <cmath>
#include <vector>

#include "engine/numeric/Numeric.h"
#include "engine/operations/COperationMeasure.h"
#include "presentation/charts/CBlockFieldColumns.h"
#include "types/core/CMeasureBlock.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

// Reduces each measured block to a single chart point and keeps a bounded history of such points.
// The block's columns go through one numeric routine per series, and the results, packed into a
// temporary sample, are stored as both received and displayed values for the base class to draw.
// Loading a dataset stops the plot timer and hides the chart, sends the blocks down the same path,
// then places the X window before the chart is made visible again.
const char* const kSignalNames[CChart2DFieldsData::kSeriesCount] = {"B", "B.B'", "Bx", "By", "Bz", "B-dB", "B+dB"};

}  // namespace

// A null operation is accepted: the base then gets no parameters and PointBudget returns 1.
CChart2DAcAnalysisData::CChart2DAcAnalysisData(COperationMeasure* operation, QObject* parent)
    : CChart2DFieldsData(operation ? operation->GetOperationParameters() : nullptr, parent), m_OwnerOperation(operation)
{
    SetMinDeltaAxisX(kDefaultMinDeltaAxisX);
}

CChart2DAcAnalysisData::~CChart2DAcAnalysisData() = default;

// The block size comes from the data set's own parameters, or from the operation's when the data
// set has none. The division rounds down: 1,000,000 samples in blocks of 3000 give 333 points, and
// a block larger than the whole budget still leaves 1.
std::size_t CChart2DAcAnalysisData::PointBudget() const
{
    if (!m_OwnerOperation) {
        return 1;
    }
    const CMeasurementParameters* parameters =
        m_OwnerOperation->GetRecordingManager()->GetDataSet()->GetMeasurementParameters();
    if (!parameters) {
        parameters = m_OwnerOperation->MeasurementParameters();
    }
    // A block size of 0 or less counts as 1, which keeps the division below defined.
    const quint64 blockSize = static_cast<quint64>(std::max(1, parameters->GetBlockSize()));
    const quint64 budget = m_OwnerOperation->GetMaxMeasurementCount() / blockSize;
    return static_cast<std::size_t>(std::max<quint64>(1, budget));
}

void CChart2DAcAnalysisData::ProcessMeasureBlock(const QSharedPointer<CMeasureBlock>& block, int figure)
{
    if (block.isNull()) {
        return;
    }
    ProcessMeasureBlock(CBlockFieldColumns(*block), figure);
}

void CChart2DAcAnalysisData::ProcessMeasureBlock(const CBlockFieldColumns& block, int figure)
{
    const CFieldIntensityResult* last = block.Last();
    if (!last) {
        return;  // an empty block has no figure and no time
    }
    // The two bound series, B - dB and B + dB, as the rows show them.
    const std::vector<float>& b = block.Values(CBlockFieldColumns::B);
    const std::vector<float>& db = block.Values(CBlockFieldColumns::dB);
    std::vector<float>& lower = m_Lower;
    std::vector<float>& upper = m_Upper;
    lower.resize(b.size());
    upper.resize(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        lower[i] = b[i] - db[i];
        upper[i] = b[i] + db[i];
    }
    // The order is shared with kSignalNames and with the setters below: 0 to 4 are the measured
    // series, 5 the lower bound and 6 the upper.
    const std::array<const std::vector<float>*, kSeriesCount> series{&b,
                                                                     &block.Values(CBlockFieldColumns::BBprime),
                                                                     &block.Values(CBlockFieldColumns::Bx),
                                                                     &block.Values(CBlockFieldColumns::By),
                                                                     &block.Values(CBlockFieldColumns::Bz),
                                                                     &lower,
                                                                     &upper};

    std::array<float, kSeriesCount> figures{};
    for (int c = 0; c < kSeriesCount; ++c) {
        float& value = figures[static_cast<std::size_t>(c)];
        const std::vector<float>& signal = *series[static_cast<std::size_t>(c)];
        bool ok = false;
        const char* routine = nullptr;
        if (figure == Numeric::kFigurePeakToPeak) {
            routine = "ComputeP2PValue";
            ok = Numeric::ComputeP2PValue(signal, value);
        } else if (figure == Numeric::kFigureStdDev) {
            routine = "ComputeStdDevValue";
            ok = Numeric::ComputeStdDevValue(signal, value);
        } else {
            routine = "ComputeRMSValue";
            ok = Numeric::ComputeRMSValue(signal, value);
        }
        if (!ok) {
            qWarning().noquote()
                << QStringLiteral("Error with %1: %2").arg(QLatin1String(routine), QLatin1String(kSignalNames[c]));
            // A figure that could not be computed is plotted as 0, so the block still gets its
            // point and its place in time.
            value = 0.0f;
        }
    }

    // The chart keeps the point's values, not the point.
    CFieldIntensityResult point;
    point.SetB(figures[0]);
    point.SetBBprime(figures[1]);
    point.SetBx(figures[2]);
    point.SetBy(figures[3]);
    point.SetBz(figures[4]);
    // The rows rebuild the bounds as B minus and plus dB, so the point stores half the distance
    // between the two bound figures: 4 and 6 give a dB of 1.
    point.SetdB(std::fabs(figures[6] - figures[5]) * 0.5f);
    point.SetTimestamp(last->GetTimestamp());
    point.SetNanoseconds(last->GetNanoseconds());

    AppendReceived(point);
    // Displayed values grow in step with the received ones; AppendNewResults takes the displayed
    // size as the index of the first value still to copy.
    AppendDisplayed(FieldValuesOf(point));
    const std::size_t budget = PointBudget();
    if (GetReceivedValues().size() > budget) {
        DropOldest(GetReceivedValues().size() - budget);
    }
    const TimeQueue& times = GetResultTimes();
    // The origin follows the oldest point kept and has to be set before SampleX is used below.
    // Times 100, 101 and 102 with a budget of 2 leave an origin of 101 and X positions 0 and 1.
    SetTimeOrigin(times.front());
    SetHasNewData(true);
    SetMeasureResultCount(times.size());
    SetMeasureResultMinX(0.0);
    const double end = SampleX(static_cast<int>(times.size()) - 1) + GetMinDeltaAxisX();
    // An end beyond half a second gets another half second of room: 4.2 becomes 4.7, while 0.3
    // stays.
    SetMeasureResultMaxX(end > 0.5 ? end + 0.5 : end);
}

// Copies only what is not displayed yet: nothing when both queues have the same length, everything
// after RecomputeFullFilter has emptied the displayed one.
void CChart2DAcAnalysisData::AppendNewResults()
{
    const ValueQueue& received = GetReceivedValues();
    for (std::size_t i = GetDisplayedValues().size(); i < received.size(); ++i) {
        AppendDisplayed(received[i]);
    }
    const std::size_t budget = PointBudget();
    if (received.size() > budget) {
        DropOldest(received.size() - budget);
    }
}

// Points already held are not cleared here; the blocks are added behind them. X max has to be set
// before resetAxisXDelta(false), which derives X min from it.
void CChart2DAcAnalysisData::LoadDataset(const CDataSetMeasurement::BlockQueue& blocks, int figure)
{
    if (blocks.empty()) {
        return;
    }
    StopPlotTimer();
    SetVisible(false);
    for (const QSharedPointer<CMeasureBlock>& block : blocks) {
        ProcessMeasureBlock(block, figure);
    }
    const std::size_t kept = GetResultTimes().size();
    SetXmax(kept == 0 ? 0.0 : SampleX(static_cast<int>(kept) - 1));
    resetAxisXDelta(false);
    SetVisible(true);
    StartPlotTimer();
}

void CChart2DAcAnalysisData::LoadDatasetUntil(const CDataSetMeasurement::BlockQueue& blocks, int figure, int index,
                                              bool placeAtIndex)
{
    if (blocks.empty() || index < 0) {
        return;
    }
    StopPlotTimer();
    SetVisible(false);
    // With 10 blocks, index 3 loads blocks 0 to 3 when placeAtIndex is false; an index of 12, or
    // placeAtIndex true, loads all 10.
    const std::size_t count = blocks.size();
    const std::size_t last =
        placeAtIndex || static_cast<std::size_t>(index) >= count ? count - 1 : static_cast<std::size_t>(index);
    for (std::size_t i = 0; i <= last; ++i) {
        ProcessMeasureBlock(blocks[i], figure);
    }
    const std::size_t kept = GetResultTimes().size();
    double end = kept == 0 ? 0.0 : SampleX(static_cast<int>(kept) - 1);
    if (placeAtIndex && kept > 0 && static_cast<std::size_t>(index) < count) {
        // Block `index` is found by the time of its last sample: its point carries that time,
        // whatever points were dropped or skipped before it.
        const QSharedPointer<CMeasureBlock>& block = blocks[static_cast<std::size_t>(index)];
        if (!block.isNull() && !block->GetResults().isEmpty() && !block->GetResults().last().isNull()) {
            double placed = 0.0;
            if (WindowEndAt(TimeOf(*block->GetResults().last()), placed)) {
                // With the flag left set, the next plot tick would scroll the window to the newest
                // point and undo the placement.
                SetHasNewData(false);
                end = placed;
            }
        }
    }
    SetXmax(end);
    resetAxisXDelta(false);
    SetVisible(true);
    StartPlotTimer();
}
