// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CChart2DMappingData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/numeric/Numeric.h"
#include "engine/operations/COperationMapping.h"
#include "engine/recording/CSampleTime.h"
#include "presentation/charts/CSampleFilter.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

// Turns mapping blocks into the rows and X range of a 2-D chart. A block is rotated in place,
// reduced to a keyed record and stored twice: in arrival order, which decides what is evicted, and
// in key order, which decides what is drawn. m_Blocks and m_BlockRecords run in parallel, and
// m_SampleCount is the sum over the kept records. On the time axis X is a time minus the first
// key, so UpdateOrigin has to run after the records change and before an X is computed.
// UpdateDataRange sets the data range, the scroll and reset methods set the shown range, and
// UpdateDownsampling picks rows from the latter.
constexpr float kFloatMax = std::numeric_limits<float>::max();
// Starting minimum delta on a position axis; UpdateDataRange and SetPositionWindow replace it with
// the margin once there are records.
constexpr double kPositionMinDelta = 0.000001;

/// Rounds toward zero the product a * b / c of non-negative integers without overflow.
long long MulDiv(long long a, long long b, long long c) { return c == 0 ? 0 : (a * b) / c; }

}  // namespace

CChart2DMappingData::CChart2DMappingData(COperationMapping* operation, QObject* parent)
    : CChart2DSmoothedFieldsData(operation ? operation->GetOperationParameters() : nullptr, parent),
      m_OwnerOperation(operation)
{
    // Called from here, Settings() reaches this class's override and m_OwnerOperation is already
    // set; neither would hold inside the base constructor.
    ReadAveragingSettings();
    if (CSettings* settings = Settings()) {
        // Must precede the IsTimeAxis() test below. Without an operation or settings the axis
        // stays on time, the member's default.
        m_HorizontalAxisType = settings->Mapping2DPlotHorizontalAxisType();
    }
    SetMeasureResultMinX(0.0);
    SetMeasureResultMaxX(1.0);
    SetMinDeltaAxisX(IsTimeAxis() ? kDefaultMinDeltaAxisX : kPositionMinDelta);
}

CChart2DMappingData::~CChart2DMappingData() = default;

// Returns null when there is no operation, so callers test the result before using it.
CSettings* CChart2DMappingData::Settings() const
{
    if (!m_OwnerOperation) {
        return nullptr;
    }
    return m_OwnerOperation->GetRecordingManager()->GetDataSet()->GetSettings();
}

// BuildRecord calls this for position axes only. The coordinate is returned unchecked; BuildRecord
// rejects a value that is not finite.
double CChart2DMappingData::KeyOf(const CMeasureBlockMapping& block) const
{
    switch (m_HorizontalAxisType) {
        case CSettings::e_HorizAxisIsXPosition:
            return block.GetPosition().GetX();
        case CSettings::e_HorizAxisIsYPosition:
            return block.GetPosition().GetY();
        case CSettings::e_HorizAxisIsZPosition:
            return block.GetPosition().GetZ();
        case CSettings::e_HorizAxisIsTime:
            break;
    }
    return 0.0;  // the time axis keys by the first sample's time, see BuildRecord
}

// Returns a null record when the block has no usable sample or no finite key. The caller still
// queues such a block, so null must be expected wherever m_BlockRecords is read. The scratch
// members are overwritten by each call.
CChart2DMappingData::RecordPointer CChart2DMappingData::BuildRecord(const QSharedPointer<CMeasureBlockMapping>& block)
{
    const CMeasureBlock::Results& results = block->GetResults();
    std::vector<double>& times = m_TimeScratch;
    times.clear();
    for (const QSharedPointer<CFieldIntensityResult>& sample : results) {
        // Null samples are skipped, so from here on n counts usable samples and may be smaller
        // than results.size().
        if (!sample.isNull()) {
            times.push_back(TimeOf(*sample));
        }
    }
    if (times.empty()) {
        return RecordPointer();
    }
    // The first usable sample's time places the whole block on the time axis; on a position axis
    // its samples share one coordinate.
    const double key = IsTimeAxis() ? times.front() : KeyOf(*block);
    if (!std::isfinite(key)) {
        return RecordPointer();  // a pose without a number cannot be placed on the axis
    }
    // A filter of length 0 (only possible through the settings file) leaves the samples as
    // they are, as on the Meter chart. Unfiltered values of a block without gaps are read from
    // its samples; the record keeps its own otherwise.
    const int mode = GetAveragingMode();
    const bool filtered =
        GetAveragingCount() > 0 && (mode == CSampleFilter::kExponential || mode == CSampleFilter::kMoving);
    const std::size_t n = times.size();
    std::vector<float>& values = m_ValueScratch;
    values.clear();
    // An empty values vector tells the record to read from the block's samples. With a gap, sample
    // k of the record is no longer results[k], so the values are copied even when no filter is
    // active.
    if (filtered || n != static_cast<std::size_t>(results.size())) {
        values.resize(static_cast<std::size_t>(CMappingBlockColumns::kColumnCount) * n);
        std::size_t k = 0;
        for (const QSharedPointer<CFieldIntensityResult>& sample : results) {
            if (sample.isNull()) {
                continue;
            }
            const FieldValues fields = FieldValuesOf(*sample);
            for (int c = 0; c < CMappingBlockColumns::kColumnCount; ++c) {
                // Values are stored column after column, each n long: with n = 5, sample 3 of
                // column 2 lands at 2 * 5 + 3 = 13. FilterColumn relies on this, as it is handed
                // one contiguous column at a time.
                values[static_cast<std::size_t>(c) * n + k] = SeriesValue(fields, c);
            }
            ++k;
        }
        for (int c = 0; filtered && c < CMappingBlockColumns::kColumnCount; ++c) {
            CSampleFilter::FilterColumn(mode, GetAveragingCount(), values.data() + static_cast<std::size_t>(c) * n, n,
                                        m_Scratch);
        }
    }
    // Samples of one whole second (all plotted): their times are read back from them.
    double wholeSeconds = std::numeric_limits<double>::quiet_NaN();
    // Only without gaps does index k mean the same sample in results and in times.
    if (n == static_cast<std::size_t>(results.size())) {
        const double whole = LastWholeSeconds();
        std::size_t k = 0;
        // Rebuilds each time from the shared whole second and the sample's nanoseconds, and
        // demands exact equality. One mismatch, as when a block crosses into the next second,
        // leaves wholeSeconds as NaN.
        while (k < n && CSampleTime::Seconds(whole, results[static_cast<int>(k)]->GetNanoseconds()) == times[k]) {
            ++k;
        }
        if (k == n) {
            wholeSeconds = whole;
        }
    }
    return RecordPointer::create(block, key, times, values, wholeSeconds);
}

void CChart2DMappingData::SortAllRecords()
{
    // Latest first among equal keys: the blocks newest first, then a stable sort by key.
    std::vector<RecordPointer> records;
    records.reserve(m_BlockRecords.size());
    // Walking backwards puts later arrivals first, and the stable sort keeps that order among
    // equals. Keys arriving as 2, 1, 2' are collected as 2', 1, 2 and end as 1, 2', 2.
    for (auto it = m_BlockRecords.rbegin(); it != m_BlockRecords.rend(); ++it) {
        if (!it->isNull()) {
            records.push_back(*it);
        }
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const RecordPointer& a, const RecordPointer& b) { return a->GetKey() < b->GetKey(); });
    m_Records.Assign(std::move(records));
}

void CChart2DMappingData::UpdateOrigin()
{
    // The origin is the smallest key, so it moves forward when eviction drops the earliest record,
    // and every X shifts with it. Position axes use their keys directly and need no origin.
    if (IsTimeAxis()) {
        SetTimeOrigin(m_Records.IsEmpty() ? 0.0 : m_Records.Front()->GetKey());
    }
}

double CChart2DMappingData::NewestX() const
{
    if (m_Records.IsEmpty()) {
        return 0.0;
    }
    // The last record in key order, which need not be the last to arrive. Its last index is valid
    // because BuildRecord makes no record without samples.
    const CMappingBlockColumns& last = *m_Records.Back();
    return RecordX(last, last.SampleCount() - 1);
}

// Each step depends on the one before: rotation must precede BuildRecord, which reads the field
// values, and the record must be counted before the budget is checked.
void CChart2DMappingData::ProcessMeasureBlock(const QSharedPointer<CMeasureBlockMapping>& block)
{
    if (block.isNull() || block->GetResults().isEmpty()) {
        return;
    }
    // The rotation overwrites samples that the block shares with its other holders. The flag set
    // afterwards keeps a reloaded or replayed block from being rotated a second time.
    if (!block->GetRotAppliedOnMeasBlock()) {
        std::array<float, 9> m{};
        const COrientation& orientation = block->GetOrientation();
        Numeric::RotationMatrixFromAngles(m, static_cast<float>(orientation.GetRoll()),
                                          static_cast<float>(orientation.GetPitch()),
                                          static_cast<float>(orientation.GetYaw()));
        for (const QSharedPointer<CFieldIntensityResult>& sample : block->GetResults()) {
            if (sample.isNull()) {
                continue;
            }
            // All three components are copied first, because each setter overwrites an input that
            // the next lines still need.
            const float bx = sample->GetBx();
            const float by = sample->GetBy();
            const float bz = sample->GetBz();
            // Entries 0 to 2 of m multiply bx, 3 to 5 by and 6 to 8 bz; swapping rows and columns
            // here would apply the inverse rotation.
            sample->SetBx(m[0] * bx + m[3] * by + m[6] * bz);
            sample->SetBy(m[1] * bx + m[4] * by + m[7] * bz);
            sample->SetBz(m[2] * bx + m[5] * by + m[8] * bz);
        }
        block->SetRotAppliedOnMeasBlock(true);
    }

    const RecordPointer record = BuildRecord(block);
    const int samples = record.isNull() ? 0 : record->SampleCount();
    m_Blocks.push_back(block);
    // Pushed even when null, so that index i names the same block in both queues; AppendNewResults
    // and the eviction below depend on it.
    m_BlockRecords.push_back(record);
    m_SampleCount += static_cast<unsigned long long>(samples);
    if (!record.isNull() && !m_LoadingBlocks) {
        m_Records.Insert(record);
    }

    // The oldest blocks go while the kept samples exceed the budget; the newest block stays.
    const quint64 budget = m_OwnerOperation ? m_OwnerOperation->GetMaxMeasurementCount() : 0;
    // A budget of 0 means no limit. With a budget of 100 and three blocks of 40, the total of 120
    // drops the oldest and leaves 80; a lone block of 150 stays. Blocks with a null record add
    // nothing to the count and leave when they reach the front.
    while (budget > 0 && m_SampleCount > budget && m_Blocks.size() > 1) {
        const RecordPointer& oldest = m_BlockRecords.front();
        if (!oldest.isNull()) {
            m_SampleCount -= static_cast<unsigned long long>(oldest->SampleCount());
            if (!m_LoadingBlocks) {
                // Must come before pop_front, since oldest is a reference into the queue. During a
                // load m_Records is left alone, because SortAllRecords rebuilds it from the
                // surviving records.
                m_Records.Remove(oldest);
            }
        }
        m_Blocks.pop_front();
        m_BlockRecords.pop_front();
    }
    if (!m_LoadingBlocks) {
        UpdateDataRange();
    }
}

void CChart2DMappingData::UpdateDataRange()
{
    // Comes first because NewestX subtracts the origin. With no records the range keeps its
    // values, but the count and the new-data flag are still updated.
    UpdateOrigin();
    if (!m_Records.IsEmpty()) {
        if (IsTimeAxis()) {
            SetMeasureResultMinX(0.0);
            const double end = NewestX() + GetMinDeltaAxisX();
            // Half a second of room is added once the data passes 0.5: an end of 2.0 becomes 2.5,
            // while 0.3 stays 0.3.
            SetMeasureResultMaxX(end > 0.5 ? end + 0.5 : end);
            if (m_OwnerOperation) {
                const CMeasurementParameters* parameters =
                    m_OwnerOperation->GetRecordingManager()->GetDataSet()->GetMeasurementParameters();
                // The dataset's parameters take precedence; the operation's own serve when the
                // dataset has none.
                FollowAcquisitionRate(parameters ? *parameters : *m_OwnerOperation->MeasurementParameters());
            }
        } else {
            // Uses the margin from the last SetPositionWindow call, which corrects the range if
            // the new span calls for another margin.
            SetMeasureResultMaxX(m_Records.Back()->GetKey() + m_PositionMargin);
            SetMeasureResultMinX(m_Records.Front()->GetKey() - m_PositionMargin);
            SetMinDeltaAxisX(m_PositionMargin);
        }
    }
    SetMeasureResultCount(m_SampleCount);
    SetHasNewData(true);
}

void CChart2DMappingData::AppendNewResults()
{
    // Both containers let go of the old records before new ones are built. The filter changes
    // values but neither keys nor sample counts, so no block is evicted here.
    m_Records.Clear();
    for (RecordPointer& record : m_BlockRecords) {
        record.reset();
    }
    m_SampleCount = 0;
    for (std::size_t i = 0; i < m_Blocks.size(); ++i) {
        m_BlockRecords[i] = BuildRecord(m_Blocks[i]);
        if (!m_BlockRecords[i].isNull()) {
            m_SampleCount += static_cast<unsigned long long>(m_BlockRecords[i]->SampleCount());
        }
    }
    SortAllRecords();
    UpdateOrigin();
}

void CChart2DMappingData::AddMeasureBlock(const QSharedPointer<CMeasureBlock>& block)
{
    // The cast yields null for a null block as well as for another block type.
    const QSharedPointer<CMeasureBlockMapping> mapping = qSharedPointerDynamicCast<CMeasureBlockMapping>(block);
    if (!mapping.isNull()) {
        ProcessMeasureBlock(mapping);
    }
}

// Needs at least one record, which both callers check. The callers pass the largest key, so the
// window covers all records plus a margin on either side.
void CChart2DMappingData::SetPositionWindow(double lastKey)
{
    const double firstKey = m_Records.Front()->GetKey();
    double span = lastKey - firstKey;
    // A single record, or several at one coordinate, has span 0; taking 1.0 instead keeps the
    // margin and the axis from collapsing.
    if (!(span > 0.0)) {
        span = 1.0;
    }
    const double margin = NiceNumber(false, NiceNumber(true, span) * 0.5);
    if (margin != m_PositionMargin) {
        // The data range follows the new margin, so the view's slider spans the axis it shows.
        m_PositionMargin = margin;
        SetMeasureResultMaxX(m_Records.Back()->GetKey() + margin);
        SetMeasureResultMinX(firstKey - margin);
        SetMinDeltaAxisX(margin);
    }
    SetXmin(firstKey - margin);
    SetXmax(lastKey + margin);
}

void CChart2DMappingData::ScrollAxisX(unsigned long long /*count*/)
{
    if (m_Records.IsEmpty()) {
        SetXmin(0.0);
        SetXmax(1.0);
        return;
    }
    const CMappingBlockColumns& newest = *m_Records.Back();
    if (newest.SampleCount() <= 0) {
        return;
    }
    if (!IsTimeAxis()) {
        SetPositionWindow(newest.GetKey());
    } else {
        const double end = RecordX(newest, newest.SampleCount() - 1) + GetMinDeltaAxisX();
        // Xmax is read before this call replaces it, so the lower bound is measured from the right
        // edge shown until now.
        const double start = GetXmax() - kWindowSeconds;
        SetXmin(start <= 0.0 ? GetMeasureResultMinX() : start);
        // Shows the padded maximum from UpdateDataRange once past 0.5: with an end of 2.0 the axis
        // runs to 2.5.
        SetXmax(end > 0.5 && GetMeasureResultMaxX() > 0.5 ? GetMeasureResultMaxX() : end);
    }
    UpdateAxisXLabels();
}

// On a position axis the flag has no effect. On the time axis a full reset spans all the data,
// whereas a partial one derives Xmin from the current Xmax, so the caller must have set Xmax
// first.
void CChart2DMappingData::resetAxisXDelta(bool resetFullAxis)
{
    if (m_Records.IsEmpty()) {
        return;
    }
    if (!IsTimeAxis()) {
        SetPositionWindow(m_Records.Back()->GetKey());
    } else if (resetFullAxis) {
        SetXmin(GetMeasureResultMinX());
        const double end = NewestX() + GetMinDeltaAxisX();
        SetXmax(end > 0.5 && GetMeasureResultMaxX() > 0.5 ? GetMeasureResultMaxX() : end);
    } else {
        const double start = std::max(0.0, GetXmax() - kWindowSeconds);
        SetXmin(start <= 0.0 ? GetMeasureResultMinX() : start);
    }
    emit refreshLimitSliderX();
}

void CChart2DMappingData::refreshLegendData(double axeXMin, double axeXMax)
{
    // NaN would pass through std::max and std::min unpredictably, so such a request leaves the
    // axis as it is.
    if (!std::isfinite(axeXMin) || !std::isfinite(axeXMax)) {
        return;
    }
    if (m_Records.IsEmpty()) {
        SetXmin(0.0);
        SetXmax(1.0);
        return;
    }
    double lower = GetMeasureResultMinX();
    double upper = GetMeasureResultMaxX();
    if (!IsTimeAxis()) {
        // Bounds come from the current records and margin. The request can only narrow the range:
        // with keys 2 to 8 and a margin of 1, asking for 0 to 5 shows 1 to 5.
        lower = m_Records.Front()->GetKey() - m_PositionMargin;
        upper = m_Records.Back()->GetKey() + m_PositionMargin;
    }
    SetXmin(std::max(lower, axeXMin));
    SetXmax(std::min(upper, axeXMax));
    UpdateAxisXLabels();
}

int CChart2DMappingData::LastRecordAtOrBelow(double x) const
{
    const double origin = IsTimeAxis() ? GetTimeOrigin() : 0.0;
    // The partition point counts the records at or below x, and one less is the last of them. With
    // keys 0, 2 and 4 after the origin, x = 3 gives 2 - 1 = 1 and x = -1 gives -1. The origin is
    // subtracted from the key, as RecordX does for samples.
    return m_Records.PartitionPoint([x, origin](const RecordPointer& r) { return !(x < r->GetKey() - origin); }) - 1;
}

void CChart2DMappingData::VisibleRecords(int& first, int& last) const
{
    const int count = m_Records.Size();
    if (IsTimeAxis()) {
        // The record holding Xmin starts at or before it; records starting after Xmax are out.
        first = std::max(0, LastRecordAtOrBelow(GetXmin()));
        last = LastRecordAtOrBelow(GetXmax()) + 1;
    } else {
        // On a position axis a record occupies a single X, so one lying left of Xmin is left out
        // entirely.
        first = m_Records.LowerBound(GetXmin());
        last = LastRecordAtOrBelow(GetXmax()) + 1;
    }
    first = std::min(first, count);
    // Keeps first <= last <= count, so a window that holds no record gives an empty range and not
    // a negative one.
    last = std::max(first, std::min(last, count));
}

void CChart2DMappingData::UpdateAxisXLabels()
{
    if (!IsTimeAxis()) {
        const char* axis = m_HorizontalAxisType == CSettings::e_HorizAxisIsXPosition   ? "X"
                           : m_HorizontalAxisType == CSettings::e_HorizAxisIsYPosition ? "Y"
                                                                                       : "Z";
        SetXminTime(QStringLiteral("Min %1 =").arg(QLatin1String(axis)));
        SetXminDate(QString::number(GetXmin(), 'g', 6));
        SetXmaxTime(QStringLiteral("Max %1 =").arg(QLatin1String(axis)));
        SetXmaxDate(QString::number(GetXmax(), 'g', 6));
        return;
    }
    if (m_Records.IsEmpty()) {
        return;
    }
    // The kept sample at or below Xmin and the first at or above Xmax, in key order.
    const int count = m_Records.Size();
    int loRecord = std::max(0, LastRecordAtOrBelow(GetXmin()));
    const CMappingBlockColumns& low = *m_Records.At(loRecord);
    const double origin = GetTimeOrigin();
    const double xmin = GetXmin() + origin;
    // Record times are absolute, hence the origin added back to xmin. When no sample lies at or
    // below it, the count is 0 and the first sample is used.
    const int loSample = std::max(0, low.CountAtOrBelow(xmin) - 1);

    int hiRecord = std::max(0, LastRecordAtOrBelow(GetXmax()));
    const double xmax = GetXmax() + origin;
    const CMappingBlockColumns* high = m_Records.At(hiRecord).data();
    // The number of samples below xmax is also the index of the first at or above it: times 10,
    // 11, 12 with xmax 11.5 give 2. If the record ends before xmax, the next record's first sample
    // is taken, or the last sample when there is no next record.
    int hiSample = high->CountBelow(xmax);
    if (hiSample >= high->SampleCount()) {
        if (hiRecord + 1 < count) {
            ++hiRecord;
            high = m_Records.At(hiRecord).data();
            hiSample = 0;
        } else {
            hiSample = high->SampleCount() - 1;
        }
    }
    // Without two distinct samples in order there is no interval to label, and the previous labels
    // stay.
    if (hiRecord < loRecord || (hiRecord == loRecord && hiSample <= loSample)) {
        return;
    }
    const auto stampOf = [](const CMappingBlockColumns& record, int sample) -> QDateTime {
        const CMeasureBlock::Results& results = record.GetBlock()->GetResults();
        return sample < results.size() && !results[sample].isNull() ? results[sample]->GetTimestamp() : QDateTime();
    };
    SetAxisLabelsFrom(stampOf(low, loSample), stampOf(*high, hiSample));
}

void CChart2DMappingData::UpdateDownsampling()
{
    if (m_Records.IsEmpty() || m_Records.Front()->SampleCount() <= 0) {
        return;
    }
    int first = 0;
    int last = 0;
    VisibleRecords(first, last);
    const long long blocks = last - first;
    if (blocks <= 0) {
        // An empty window blanks the plot, whereas having no records at all returns earlier and
        // leaves the rows untouched.
        SetDownsampledSignalLength(0);
        return;
    }
    const long long rowsMax = GetNbPointsAxeX();
    const long long firstSamples = m_Records.At(first)->SampleCount();
    long long shownBlocks = blocks;
    long long perBlock = firstSamples;
    // With 400 rows, 1000 blocks become 400 blocks of one sample, while 10 blocks of 100 samples
    // keep all blocks at 400 / 10 = 40 samples each. The first visible record's size stands for
    // all; a shorter record simply gives fewer rows.
    if (blocks > rowsMax) {
        shownBlocks = rowsMax;
        perBlock = 1;
    } else if (firstSamples * blocks > rowsMax) {
        perBlock = std::max(1LL, rowsMax / blocks);
    }

    std::array<float, kSeriesCount> localMin;
    std::array<float, kSeriesCount> localMax;
    // Starting with min above max marks a series that has no finite value; the range loop below
    // skips it by that test.
    localMin.fill(kFloatMax);
    localMax.fill(-kFloatMax);
    int row = 0;
    std::array<float, kSeriesCount> values{};
    // Block t of shownBlocks and sample u of each are picked evenly, the last of each being
    // the last block and its last sample; integer arithmetic keeps every pick in range.
    for (long long t = 0; t < shownBlocks && row < rowsMax; ++t) {
        // Counting back from the end guarantees the last block: 4 of 10 gives 2, 4, 7, 9. When all
        // blocks are shown, j equals t.
        const long long j = (blocks - 1) - MulDiv(shownBlocks - 1 - t, blocks, shownBlocks);
        const CMappingBlockColumns& record = *m_Records.At(first + j);
        const long long samples = record.SampleCount();
        const long long picks = std::min(perBlock, samples);
        for (long long u = 0; u < picks && row < rowsMax; ++u) {
            // The same spacing within a record: 3 of 7 samples gives 2, 4, 6, and a single pick
            // gives the last sample.
            const int k = static_cast<int>((samples - 1) - MulDiv(picks - 1 - u, samples, picks));
            for (int c = 0; c < kSeriesCount; ++c) {
                const float v = record.Value(c, k);
                values[static_cast<std::size_t>(c)] = v;
                // A value that is not finite still goes into the row but must not stretch the Y
                // range.
                if (std::isfinite(v)) {
                    localMin[static_cast<std::size_t>(c)] = std::min(localMin[static_cast<std::size_t>(c)], v);
                    localMax[static_cast<std::size_t>(c)] = std::max(localMax[static_cast<std::size_t>(c)], v);
                }
            }
            // On a position axis all picks of a block share one X and stack vertically.
            SetRow(row, IsTimeAxis() ? RecordX(record, k) : record.GetKey(), values);
            ++row;
        }
    }
    if (row == 1) {
        // A single point is drawn as a short flat line.
        SetRow(1, (IsTimeAxis() ? RecordX(*m_Records.At(first), 0) : m_Records.At(first)->GetKey()) + 0.1, values);
        row = 2;
    }
    SetDownsampledSignalLength(row);

    float runningMin = kFloatMax;
    float runningMax = -kFloatMax;
    for (int c = 0; c < kSeriesCount; ++c) {
        // Hidden series are left out, so the Y range fits what is shown.
        if (!IsComponentVisible(c) || localMin[static_cast<std::size_t>(c)] > localMax[static_cast<std::size_t>(c)]) {
            continue;
        }
        UpdateRunningMin(runningMin, localMin[static_cast<std::size_t>(c)]);
        UpdateRunningMax(runningMax, localMax[static_cast<std::size_t>(c)]);
    }
    SetFirstDataInit(true);
    ApplyYRange(runningMin, runningMax);
}

void CChart2DMappingData::ClearChartData()
{
    m_Blocks.clear();
    m_BlockRecords.clear();
    m_Records.Clear();
    m_SampleCount = 0;
    // The axis values below are set after the base class call, so they are the ones that remain.
    CChart2DFieldsData::ClearChartData();
    SetMeasureResultMinX(0.0);
    m_PositionMargin = 1.0;
    SetMeasureResultMaxX(1.0);
    SetMinDeltaAxisX(IsTimeAxis() ? kDefaultMinDeltaAxisX : kPositionMinDelta);
}

// Requires count <= blocks.size(). Adds to the blocks already kept, without clearing them. The
// budget applies during the load, so an oversized dataset ends with its newest blocks.
void CChart2DMappingData::LoadBlocks(const CDataSetMapping::BlockQueue& blocks, std::size_t count)
{
    // While set, ProcessMeasureBlock neither inserts into m_Records nor updates the range, which
    // avoids that work for each block.
    m_LoadingBlocks = true;
    for (std::size_t i = 0; i < count; ++i) {
        ProcessMeasureBlock(blocks[i]);
    }
    m_LoadingBlocks = false;
    // Must precede UpdateDataRange, which reads the first and last records in key order.
    SortAllRecords();
    UpdateDataRange();
}

void CChart2DMappingData::LoadDataset(const CDataSetMapping::BlockQueue& blocks)
{
    if (blocks.empty()) {
        return;
    }
    // The timer stays stopped until records, range and axis agree again, so no timed refresh meets
    // a half-loaded state.
    StopPlotTimer();
    SetVisible(false);
    LoadBlocks(blocks, blocks.size());
    if (!m_Records.IsEmpty()) {
        SetXmax(IsTimeAxis() ? NewestX() : m_Records.Back()->GetKey());
    }
    resetAxisXDelta(true);
    SetVisible(true);
    StartPlotTimer();
}

void CChart2DMappingData::LoadDatasetUntil(const CDataSetMapping::BlockQueue& blocks, int index)
{
    StopPlotTimer();
    SetVisible(false);
    // The sign is tested before the cast to an unsigned type. Index 4 loads five blocks; an
    // invalid index still resets the axis over the blocks already kept.
    if (index >= 0 && static_cast<std::size_t>(index) < blocks.size()) {
        LoadBlocks(blocks, static_cast<std::size_t>(index) + 1);
    }
    if (!m_Records.IsEmpty()) {
        // Needed before the partial reset below, which measures its window back from Xmax.
        SetXmax(IsTimeAxis() ? NewestX() : m_Records.Back()->GetKey());
    }
    resetAxisXDelta(false);
    SetVisible(true);
    StartPlotTimer();
}
