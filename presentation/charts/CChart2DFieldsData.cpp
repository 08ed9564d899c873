// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CChart2DFieldsData.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QTimer>
#include <QtCharts/QChart>
#include <QtCharts/QXYSeries>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/operations/COperationParameters.h"
#include "engine/recording/CSampleTime.h"
#include "presentation/charts/ChartScaling.h"
#include "types/core/CFieldIntensityResult.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

// Keeps a time-ordered history of field samples and condenses the part inside the X window into a
// limited number of table rows, which it also copies into the attached chart series. Samples enter
// through AppendReceived, and derived classes supply the displayed values. The plot timer calls
// UpdatePlot, which scrolls the window, rebuilds the rows, fits the Y range and ends the model
// reset that feeds the series. Received values, times and displayed values are parallel queues
// trimmed together, while date-times are stored once per run of equal stamps. X positions are
// seconds from m_TimeOrigin.
constexpr float kFloatMax = std::numeric_limits<float>::max();

// The seven series of a sample in two vectors of four lanes (the last lane idle): the row
// rebuild compares all of them at once. Each lane computes what the plain float expressions
// do (IEEE compares, where a NaN never wins, and a cleared sign bit for the magnitude).
using Quad = float __attribute__((vector_size(16)));
using QuadMask = int __attribute__((vector_size(16)));

struct SeriesLanes
{
    Quad low;   // B, B·B', Bx, By
    Quad high;  // Bz, B - dB, B + dB, idle
};

inline SeriesLanes LanesOf(const CChart2DFieldsData::FieldValues& v)
{
    // With B 5 and dB 0.5 the high half holds Bz, 4.5, 5.5 and 0. SeriesValue has to give the same
    // results for columns 5 and 6, since the rescan for infinite values uses it on the same
    // samples.
    return {Quad{v[0], v[1], v[2], v[3]}, Quad{v[4], v[0] - v[5], v[0] + v[5], 0.0f}};
}

/// `mask ? a : b` lane by lane.
inline Quad Select(QuadMask mask, Quad a, Quad b)
{
    // A vector compare yields all ones or all zeros in a lane, so the masks pass whole floats. The
    // casts reinterpret the bits and convert no number.
    return reinterpret_cast<Quad>((reinterpret_cast<QuadMask>(a) & mask) | (reinterpret_cast<QuadMask>(b) & ~mask));
}

inline Quad Magnitude(Quad x)
{
    constexpr int kNoSign = 0x7fffffff;
    return reinterpret_cast<Quad>(reinterpret_cast<QuadMask>(x) & QuadMask{kNoSign, kNoSign, kNoSign, kNoSign});
}

/// The running extremes of the values seen: a value replaces one only when it compares below
/// (above) it.
struct SeriesExtremes
{
    SeriesLanes min;
    SeriesLanes max;

    // A NaN fails both compares and changes nothing. A series of NaNs alone therefore keeps its
    // starting pair, with the minimum above the maximum, which UpdateDownsampling takes as no
    // data. Infinities do get in and are dealt with there.
    void Take(const SeriesLanes& v)
    {
        min.low = Select(v.low < min.low, v.low, min.low);
        min.high = Select(v.high < min.high, v.high, min.high);
        max.low = Select(v.low > max.low, v.low, max.low);
        max.high = Select(v.high > max.high, v.high, max.high);
    }
};

/// The bucket's value of each series farthest from the previous row, the earliest on ties.
struct FarthestValues
{
    SeriesLanes best;
    SeriesLanes bestDelta;

    // The first sample of a bucket is taken without a compare, so a bucket of one sample has a
    // winner too. When the previous row holds a NaN, no distance compares greater and this first
    // sample stays the choice.
    FarthestValues(const SeriesLanes& previous, const SeriesLanes& first)
        : best(first), bestDelta{Magnitude(previous.low - first.low), Magnitude(previous.high - first.high)}
    {
    }

    // Each series picks its own winner, so one row can combine values from different samples. With
    // a previous value of 1 and bucket values 2, 0 and 4 the distances are 1, 1 and 3, and 4 is
    // kept.
    void Take(const SeriesLanes& previous, const SeriesLanes& v)
    {
        const Quad deltaLow = Magnitude(previous.low - v.low);
        const Quad deltaHigh = Magnitude(previous.high - v.high);
        const QuadMask fartherLow = bestDelta.low < deltaLow;
        const QuadMask fartherHigh = bestDelta.high < deltaHigh;
        bestDelta.low = Select(fartherLow, deltaLow, bestDelta.low);
        bestDelta.high = Select(fartherHigh, deltaHigh, bestDelta.high);
        best.low = Select(fartherLow, v.low, best.low);
        best.high = Select(fartherHigh, v.high, best.high);
    }
};

// Series 0 to 3 lie in the low half and 4 to 6 in the first three lanes of the high half; the idle
// lane is not a series.
float Lane(const SeriesLanes& lanes, std::size_t series)
{
    return series < 4 ? lanes.low[series] : lanes.high[series - 4];
}

/// Equality that takes two NaNs as equal, so a NaN range does not look new at every tick.
bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

/// True when `b` is a copy of `a`: a date-time is one word, its value or a pointer to a value it
/// shares with its copies. Samples of one second carry copies of one date-time, so this spares
/// the full comparison for nearly every sample.
bool IsCopyOf(const QDateTime& a, const QDateTime& b)
{
    // The word compare below would read only part of a larger date-time, so another size has to
    // stop the build. A false result is harmless: AppendReceived then falls back on the full
    // comparison.
    static_assert(sizeof(QDateTime) == sizeof(quintptr), "a date-time is one word");
    quintptr x = 0;
    quintptr y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

}  // namespace

CChart2DFieldsData::CChart2DFieldsData(COperationParameters* parameters, QObject* parent)
    : CChart2D(parent), m_OperationParameters(parameters)
{
    ResizeRowStorage();
    if (m_OperationParameters) {
        CMeasurementParameters* measurement = m_OperationParameters->GetMeasurementParameters();
        // A change of either rate only derives X min again from the current X max; samples and
        // rows stay.
        connect(measurement, &CMeasurementParameters::DisplayRateChanged, this,
                &CChart2DFieldsData::OnMeasurementParametersRateChanged);
        connect(measurement, &CMeasurementParameters::AcquisitionRateChanged, this,
                &CChart2DFieldsData::OnMeasurementParametersRateChanged);
    }
    m_PlotTimer = new QTimer(this);
    m_PlotTimer->setInterval(kPlotIntervalMs);
    connect(m_PlotTimer, &QTimer::timeout, this, &CChart2DFieldsData::UpdatePlot);
    m_PlotTimer->start();
    // Deferred to the event loop, so the derived class's constructor has finished before the
    // window is first derived and the slider signal goes out.
    QTimer::singleShot(0, this, &CChart2DFieldsData::OnMeasurementParametersRateChanged);
}

CChart2DFieldsData::~CChart2DFieldsData()
{
    m_PlotTimer->stop();
    disconnect(m_PlotTimer, nullptr, this, nullptr);
    if (m_OperationParameters) {
        disconnect(m_OperationParameters->GetMeasurementParameters(), nullptr, this, nullptr);
    }
}

int CChart2DFieldsData::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_DownsampledSignalLength;
}

int CChart2DFieldsData::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kSeriesCount + 1; }

QVariant CChart2DFieldsData::data(const QModelIndex& index, int role) const
{
    // The row storage is as long as m_NbPointsAxeX and usually holds more entries than there are
    // rows in use, so the row is checked against both lengths. Column 0 is X, and series c sits in
    // column c + 1.
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= kSeriesCount + 1 ||
        index.row() >= m_DownsampledSignalLength || index.row() >= m_RowX.size()) {
        return QVariant();
    }
    if (index.column() == 0) {
        return m_RowX[index.row()];
    }
    return m_RowValues[index.column() - 1][index.row()];
}

void CChart2DFieldsData::SetMeasureResultCount(qulonglong value)
{
    if (value == m_MeasureResultCount) {
        return;
    }
    m_MeasureResultCount = value;
    emit MeasureResultCountChanged(m_MeasureResultCount);
}

void CChart2DFieldsData::SetMeasureResultMinX(double value)
{
    m_SpanUnheard = false;
    m_MeasureResultMinX = value;
    emit MeasureResultMinXChanged(m_MeasureResultMinX);
}

void CChart2DFieldsData::SetMeasureResultMaxX(double value)
{
    m_SpanUnheard = false;
    m_MeasureResultMaxX = value;
    emit MeasureResultMaxXChanged(m_MeasureResultMaxX);
}

// Stores the span silently. UpdatePlot emits both signals at its next run that is not on hold, and
// a write through either bound's own setter cancels that pending notice.
void CChart2DFieldsData::SetSpanAtNextRebuild(double minX, double maxX)
{
    m_MeasureResultMinX = minX;
    m_MeasureResultMaxX = maxX;
    m_SpanUnheard = true;
}

void CChart2DFieldsData::SetMinDeltaAxisX(double value)
{
    m_MinDeltaAxisX = value;
    emit MinDeltaAxisXChanged(m_MinDeltaAxisX);
}

void CChart2DFieldsData::SetXmaxDate(const QString& value)
{
    if (value == m_XmaxDate) {
        return;
    }
    m_XmaxDate = value;
    emit XmaxDateChanged(m_XmaxDate);
}

void CChart2DFieldsData::SetXminDate(const QString& value)
{
    if (value == m_XminDate) {
        return;
    }
    m_XminDate = value;
    emit XminDateChanged(m_XminDate);
}

void CChart2DFieldsData::SetXmaxTime(const QString& value)
{
    if (value == m_XmaxTime) {
        return;
    }
    m_XmaxTime = value;
    emit XmaxTimeChanged(m_XmaxTime);
}

void CChart2DFieldsData::SetXminTime(const QString& value)
{
    if (value == m_XminTime) {
        return;
    }
    m_XminTime = value;
    emit XminTimeChanged(m_XminTime);
}

void CChart2DFieldsData::SetNbPointsAxeX(int value)
{
    // At least two rows are needed, since a single sample is drawn as a line between two.
    value = std::max(value, 2);
    if (value == m_NbPointsAxeX) {
        return;
    }
    // Inside a reset already open, this call may neither open another nor close the outer one;
    // m_InReset tells whether it owns the reset.
    const bool ownReset = !m_InReset;
    if (ownReset) {
        BeginRowsReset();
    }
    m_NbPointsAxeX = value;
    // The storage has to have its new length before the rebuild writes rows up to the new limit.
    ResizeRowStorage();
    UpdateDownsampling();
    if (ownReset) {
        EndRowsReset();
    }
    emit NbPointsAxeXChanged(m_NbPointsAxeX);
}

void CChart2DFieldsData::SetDownsampledSignalLength(int value)
{
    // The row count changes only inside a model reset, also when written from outside.
    const bool ownReset = !m_InReset;
    if (ownReset) {
        BeginRowsReset();
    }
    // Rows beyond m_NbPointsAxeX have no storage: with a limit of 500, a value of 800 becomes 500
    // and -3 becomes 0.
    m_DownsampledSignalLength = std::max(0, std::min(value, m_NbPointsAxeX));
    if (ownReset) {
        EndRowsReset();
    }
    emit DownsampledSignalLengthChanged(m_DownsampledSignalLength);
}

void CChart2DFieldsData::SetXTickCount(int value)
{
    if (value == m_XTickCount) {
        return;
    }
    m_XTickCount = value;
    emit XTickCountChanged(m_XTickCount);
}

void CChart2DFieldsData::SetYTickCount(int value)
{
    if (value == m_YTickCount) {
        return;
    }
    m_YTickCount = value;
    emit YTickCountChanged(m_YTickCount);
}

void CChart2DFieldsData::SetNumberValidPoints(int value)
{
    if (value == m_NumberValidPoints) {
        return;
    }
    m_NumberValidPoints = value;
    emit NumberValidPointsChanged(m_NumberValidPoints);
}

bool CChart2DFieldsData::IsComponentVisible(int index) const
{
    return index >= 0 && index < kSeriesCount && m_ComponentVisible[static_cast<std::size_t>(index)];
}

bool CChart2DFieldsData::IsPlotTimerActive() const { return m_PlotTimer->isActive(); }

// The index is not checked and has to lie within m_ResultTimes. With an origin of 100 a sample at
// 102.5 is drawn at 2.5.
double CChart2DFieldsData::SampleX(int index) const
{
    return m_ResultTimes[static_cast<std::size_t>(index)] - m_TimeOrigin;
}

float CChart2DFieldsData::SeriesValue(const FieldValues& values, int column)
{
    switch (column) {
        case 5:
            return values[0] - values[5];
        case 6:
            return values[0] + values[5];
        default:
            return values[static_cast<std::size_t>(column)];
    }
}

CChart2DFieldsData::FieldValues CChart2DFieldsData::FieldValuesOf(const CFieldIntensityResult& sample)
{
    return {{sample.GetB(), sample.GetBBprime(), sample.GetBx(), sample.GetBy(), sample.GetBz(), sample.GetdB()}};
}

// A binary search, possible because AppendReceived keeps the times from going backwards. The first
// sample is left out of the search since it is the answer when no later one qualifies. For
// positions 0, 1, 2 and 3, x = 2.5 gives index 2 and x = -1 gives 0.
int CChart2DFieldsData::FindLastIndexAtOrBelow(double x) const
{
    const int n = static_cast<int>(m_ResultTimes.size());
    if (n < 2) {
        return 0;
    }
    const double origin = m_TimeOrigin;
    const auto it = std::upper_bound(m_ResultTimes.begin() + 1, m_ResultTimes.end(), x,
                                     [origin](double value, double time) { return value < time - origin; });
    const int index = static_cast<int>(it - m_ResultTimes.begin()) - 1;
    return index >= 1 ? index : 0;
}

// For positions 0, 1, 2 and 3, x = 1.2 gives index 2 and x = 7 gives 3. The early return also
// matters when several samples share the newest time: the search would stop at the first of them.
// With no samples the result is 0, which is then not a valid index.
int CChart2DFieldsData::FindFirstIndexAtOrAbove(double x) const
{
    const int n = static_cast<int>(m_ResultTimes.size());
    if (n == 0) {
        return 0;
    }
    if (x >= SampleX(n - 1)) {
        return n - 1;
    }
    const double origin = m_TimeOrigin;
    const auto it = std::lower_bound(m_ResultTimes.begin(), m_ResultTimes.end(), x,
                                     [origin](double time, double value) { return time - origin < value; });
    return std::min(static_cast<int>(it - m_ResultTimes.begin()), n - 1);
}

double CChart2DFieldsData::NiceNumber(bool ceiling, double x) { return ChartScaling::NiceNumber(ceiling, x); }

void CChart2DFieldsData::OnMeasurementParametersRateChanged() { resetAxisXDelta(false); }

void CChart2DFieldsData::UpdatePlot()
{
    // Held samples are drawn with the rows of a zoom or a scroll, but the window follows them,
    // and the view hears of their span, only when they are let go.
    const bool fresh = (m_HasNewData || m_SpanUnheard) && !m_HoldNewData;
    // With an unchanged window, no fresh samples and no request for new rows, the tick ends here
    // without resetting the model.
    if (!m_RowsStale && SameValue(m_LastXmin, GetXmin()) && SameValue(m_LastXmax, GetXmax()) && !fresh) {
        return;
    }
    if (fresh && m_SpanUnheard) {
        // Cleared before the signals go out, and both go out before the scroll, so listeners have
        // the new span when the window moves.
        m_SpanUnheard = false;
        emit MeasureResultMinXChanged(m_MeasureResultMinX);
        emit MeasureResultMaxXChanged(m_MeasureResultMaxX);
    }
    BeginRowsReset();
    // The scroll comes before the rebuild, which picks its samples from the X range set here.
    if (fresh && m_HasNewData) {
        ScrollAxisX(m_MeasureResultCount);
    }
    UpdateDownsampling();
    EndRowsReset();
    // While samples are held the flag survives, so that letting them go still scrolls the window.
    if (!m_HoldNewData) {
        m_HasNewData = false;
    }
    m_RowsStale = false;
    // Recorded after the scroll; otherwise the range this call set itself would count as a change
    // at the next tick.
    m_LastXmin = GetXmin();
    m_LastXmax = GetXmax();
    // The slider re-reads the Y range, which is fitted only during the rebuild above.
    if (m_PendingSliderY) {
        m_PendingSliderY = false;
        emit refreshLimitSliderY();
    }
}

void CChart2DFieldsData::ScrollAxisX(unsigned long long count)
{
    if (m_DisplayedValues.size() < 2) {
        SetXmin(0.0);
        SetXmax(1.0);
        return;
    }
    // The start comes from X max as it stood before this call. With a window of 10 seconds, an X
    // max of 12 starts it at 2, while an X max of 8 starts it at the beginning of the span.
    const double windowStart = GetXmax() - kWindowSeconds;
    if (m_ResultTimes.empty()) {
        return;
    }
    SetXmin(windowStart <= 0.0 ? m_MeasureResultMinX : windowStart);
    // The count may be larger than the number of times held, so the index is capped at the newest;
    // a count of 0 uses the first.
    const std::size_t last = count == 0 ? 0 : std::min<std::size_t>(count - 1, m_ResultTimes.size() - 1);
    const double end = SampleX(static_cast<int>(last)) + m_MinDeltaAxisX;
    // Once both ends lie beyond half a second the window ends where the span does, including any
    // room added there. Shorter data end m_MinDeltaAxisX after the last sample.
    SetXmax(end > 0.5 && m_MeasureResultMaxX > 0.5 ? m_MeasureResultMaxX : end);
    UpdateAxisXLabels();
}

// The full axis shows the whole span; otherwise X max stays and X min is placed kWindowSeconds
// before it, or at the start of the span if that would be zero or less. Without samples the range
// is left alone, but the slider is still told to re-read it.
void CChart2DFieldsData::resetAxisXDelta(bool resetFullAxis)
{
    if (!m_ResultTimes.empty()) {
        if (resetFullAxis) {
            SetXmin(m_MeasureResultMinX);
            const double end = SampleX(static_cast<int>(m_ResultTimes.size()) - 1) + m_MinDeltaAxisX;
            SetXmax(end > 0.5 && m_MeasureResultMaxX > 0.5 ? m_MeasureResultMaxX : end);
        } else {
            const double start = GetXmax() - kWindowSeconds;
            SetXmin(start <= 0.0 ? m_MeasureResultMinX : start);
        }
    }
    emit refreshLimitSliderX();
}

// The flag set first lets ApplyYRange fit the Y range once more even with auto-scaling off. Inside
// a reset the rebuild happens at once; outside one it waits for the next UpdatePlot, so repeated
// requests cost a single rebuild.
void CChart2DFieldsData::resetAxisYDelta()
{
    SetYminMaxReseted(true);
    if (m_InReset) {
        UpdateDownsampling();
        emit refreshLimitSliderY();
    } else {
        m_RowsStale = true;
        m_PendingSliderY = true;
    }
}

// Clips the requested window to the span: -2 to 15 on a span of 0 to 12 gives 0 to 12. No rows are
// rebuilt here; UpdatePlot notices the changed range and does that.
void CChart2DFieldsData::refreshLegendData(double axeXMin, double axeXMax)
{
    if (!std::isfinite(axeXMin) || !std::isfinite(axeXMax)) {
        return;
    }
    if (m_DisplayedValues.size() < 2) {
        SetXmin(0.0);
        SetXmax(1.0);
        return;
    }
    SetXmax(std::min(axeXMax, m_MeasureResultMaxX));
    SetXmin(std::max(axeXMin, m_MeasureResultMinX));
    UpdateAxisXLabels();
}

void CChart2DFieldsData::refreshYmin(double sliderValue)
{
    // Without results there is nothing to scale. Otherwise the slider can move the lower limit no
    // further down than the all-signal minimum.
    if (m_MeasureResultCount != 0 && std::isfinite(sliderValue)) {
        SetYmin(std::max(GetYminAllSignal(), sliderValue));
    }
}

void CChart2DFieldsData::refreshYmax(double sliderValue)
{
    if (m_MeasureResultCount != 0 && std::isfinite(sliderValue)) {
        SetYmax(std::min(GetYmaxAllSignal(), sliderValue));
    }
}

void CChart2DFieldsData::refreshYminYmax(double yMin, double yMax)
{
    // The unset markers are assigned as they are, so an exact compare recognises them; scaling to
    // one would give a meaningless axis.
    if (yMin == kYminUnset || yMin == kYmaxUnset || yMax == kYminUnset || yMax == kYmaxUnset) {
        return;
    }
    bool valid = false;
    const ChartScaling::NiceRange range = ChartScaling::NiceRangeFor(yMin, yMax, &valid);
    // A range that cannot be rounded leaves the ticks and both limits as they were.
    if (!valid) {
        return;
    }
    SetYTickCount(range.ticks);
    SetYmin(range.min);
    SetYmax(range.max);
}

void CChart2DFieldsData::UpdateAxisXLabels()
{
    const int hi = FindFirstIndexAtOrAbove(GetXmax());
    const int lo = FindLastIndexAtOrBelow(GetXmin());
    // The old labels stay when the window does not span two different samples, or when its end has
    // no received sample to take a stamp from.
    if (lo >= hi || hi >= static_cast<int>(m_ReceivedValues.size())) {
        return;
    }
    SetAxisLabelsFrom(StampOf(lo), StampOf(hi));
}

QDateTime CChart2DFieldsData::StampOf(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_ReceivedValues.size() || m_StampRuns.empty()) {
        return QDateTime();
    }
    // Runs are numbered by samples received since the last clear, so the index is shifted by those
    // dropped. With runs starting at 0, 50 and 100 and 30 samples dropped, index 25 is sample 55:
    // the search stops at the run of 100 and the one before it, 50, holds the stamp.
    const qulonglong wanted = m_DroppedCount + static_cast<qulonglong>(index);
    const auto it = std::upper_bound(m_StampRuns.begin(), m_StampRuns.end(), wanted,
                                     [](qulonglong value, const StampRun& run) { return value < run.first; });
    return it == m_StampRuns.begin() ? QDateTime() : std::prev(it)->stamp;
}

void CChart2DFieldsData::SetAxisLabelsFrom(const QDateTime& first, const QDateTime& last)
{
    // Within less than a second both ends could show the same time, so milliseconds are added.
    const QString timeFormat = first.msecsTo(last) < 1000 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss");
    const QString dateFormat = QStringLiteral("yyyy.MM.dd");
    SetXminDate(first.toString(dateFormat));
    SetXminTime(first.toString(timeFormat));
    SetXmaxDate(last.toString(dateFormat));
    SetXmaxTime(last.toString(timeFormat));
}

void CChart2DFieldsData::setComponantVisibility(int index, bool visible, bool updateDownsample)
{
    if (index < 0 || index >= kSeriesCount) {
        return;
    }
    // The rows hold all series whether visible or not; this flag decides which of them count when
    // the Y range is fitted.
    m_ComponentVisible[static_cast<std::size_t>(index)] = visible;
    if (updateDownsample) {
        m_RowsStale = true;
    }
}

// The displayed values and the filter state are emptied together, so that AppendNewResults starts
// again from the first received sample. One reset encloses it all, and views read the model only
// once the rows match.
void CChart2DFieldsData::RecomputeFullFilter()
{
    BeginRowsReset();
    m_DisplayedValues.clear();
    ResetFilterState();
    AppendNewResults();
    UpdateDownsampling();
    EndRowsReset();
}

// Empties the queues and restores the starting ranges with the timer stopped and one model reset
// open, so no tick draws a half-cleared chart. The setters called in between see the open reset
// and do not start their own.
void CChart2DFieldsData::ClearChartData()
{
    m_HoldNewData = false;
    StopPlotTimer();
    SetVisible(false);
    BeginRowsReset();
    m_NumberValidPoints = 0;
    m_ReceivedValues.clear();
    m_ResultTimes.clear();
    m_StampRuns.clear();
    m_DroppedCount = 0;
    m_DisplayedValues.clear();
    m_TimeOrigin = 0.0;
    m_HasNewData = false;
    SetDownsampledSignalLength(0);
    ResetFilterState();
    AppendNewResults();
    SetMeasureResultMinX(0.0);
    SetMeasureResultMaxX(1.0);
    SetMeasureResultCount(0);
    SetMinDeltaAxisX(kDefaultMinDeltaAxisX);
    SetXTickCount(10);
    SetXminDate(QString());
    SetXmaxDate(QString());
    SetXminTime(QString());
    SetXmaxTime(QString());
    SetYmin(kStartYmin);
    SetYmax(kStartYmax);
    SetYminAllSignal(kYminUnset);
    SetYmaxAllSignal(kYmaxUnset);
    SetFirstDataInit(false);
    SetYminMaxReseted(true);
    SetXmin(0.0);
    SetXmax(1.0);
    // This differs from the X max of 1 set above, so the next UpdatePlot does a full pass even
    // though m_RowsStale is cleared below.
    m_LastXmin = 0.0;
    m_LastXmax = 0.0;
    // With empty queues this call and the next leave the X and Y ranges as set above and chiefly
    // send the slider signals. They have to come before EndRowsReset, or the second would be put
    // off to a later tick.
    resetAxisXDelta(true);
    resetAxisYDelta();
    EndRowsReset();
    m_RowsStale = false;
    emit clearCharts();
    SetVisible(true);
    StartPlotTimer();
}

// Hook through which derived classes move received samples into the displayed values. Empty here,
// so this class alone displays nothing.
void CChart2DFieldsData::AppendNewResults() {}

// Hook called once the displayed values are emptied and before AppendNewResults refills them.
void CChart2DFieldsData::ResetFilterState() {}

void CChart2DFieldsData::AppendReceived(const CFieldIntensityResult& sample)
{
    const QDateTime& stamp = sample.GetTimestamp();
    // The cheap word compare comes first and the full one runs only if it fails. The time spec is
    // compared as well because equal instants in different specs are written differently on the
    // axis.
    if (m_StampRuns.empty() ||
        (!IsCopyOf(m_StampRuns.back().stamp, stamp) &&
         (!(m_StampRuns.back().stamp == stamp) || m_StampRuns.back().stamp.timeSpec() != stamp.timeSpec()))) {
        // Taken before the sample is queued, so the sum is this sample's own number since the last
        // clear.
        m_StampRuns.push_back({m_DroppedCount + m_ReceivedValues.size(), stamp, WholeSeconds(stamp)});
    }
    double time = CSampleTime::Seconds(m_StampRuns.back().seconds, sample.GetNanoseconds());
    // The binary searches need times that never decrease, so a sample at 4.8 after one at 5.0 is
    // stored at 5.0. The negated compare also catches a NaN time.
    if (!m_ResultTimes.empty() && !(time >= m_ResultTimes.back())) {
        time = m_ResultTimes.back();
    }
    m_ReceivedValues.push_back(FieldValuesOf(sample));
    m_ResultTimes.push_back(time);
}

// The three parallel queues have to lose the same number of entries, or values and times would no
// longer belong together. m_DroppedCount grows by that number so that the run numbers stay valid.
void CChart2DFieldsData::DropOldest(std::size_t count)
{
    count = std::min(count, m_ReceivedValues.size());
    m_ReceivedValues.pop_front(count);
    m_DroppedCount += count;
    // The run of the oldest kept sample stays.
    while (m_StampRuns.size() >= 2 && m_StampRuns[1].first <= m_DroppedCount) {
        // With runs starting at 0, 50 and 100 and 60 samples dropped in all, the run of 0 goes and
        // the run of 50 stays, as it holds sample 60.
        m_StampRuns.pop_front();
    }
    m_ResultTimes.pop_front(count);
    m_DisplayedValues.pop_front(count);
}

double CChart2DFieldsData::TimeOf(const CFieldIntensityResult& sample)
{
    const QDateTime& stamp = sample.GetTimestamp();
    // Samples with the same stamp differ only in their nanoseconds, so the conversion to seconds
    // is kept from call to call. An invalid stamp is converted anew. The sum is formed as in
    // AppendReceived, which lets WindowEndAt compare the result with m_ResultTimes.
    if (!(stamp == m_LastStamp) || !m_LastStamp.isValid()) {
        m_LastStamp = stamp;
        m_LastStampSeconds = WholeSeconds(stamp);
    }
    return CSampleTime::Seconds(m_LastStampSeconds, sample.GetNanoseconds());
}

double CChart2DFieldsData::WholeSeconds(const QDateTime& stamp)
{
    return static_cast<double>(CSampleTime::WholeSeconds(stamp));
}

void CChart2DFieldsData::StopPlotTimer() { m_PlotTimer->stop(); }

// Does nothing while the chart is not shown, so clearing or loading it then does not start the
// ticks; SetShown starts them later.
void CChart2DFieldsData::StartPlotTimer()
{
    if (m_Shown) {
        m_PlotTimer->start(kPlotIntervalMs);
    }
}

void CChart2DFieldsData::SetShown(bool shown)
{
    if (m_Shown == shown) {
        return;
    }
    // Set before StartPlotTimer is called below, which tests it.
    m_Shown = shown;
    if (!shown) {
        m_PlotTimer->stop();
        return;
    }
    // Shown again, it draws everything at once, also what was held.
    m_HoldNewData = false;
    UpdatePlot();
    StartPlotTimer();
}

// While the chart is not shown only the hold ends; SetShown draws the samples later.
void CChart2DFieldsData::DrawHeldData()
{
    m_HoldNewData = false;
    if (m_Shown) {
        UpdatePlot();
    }
}

void CChart2DFieldsData::BeginRowsReset()
{
    if (!m_InReset) {
        m_InReset = true;
        beginResetModel();
    }
}

void CChart2DFieldsData::EndRowsReset()
{
    if (m_InReset) {
        // Cleared before endResetModel, whose signal runs connected slots directly; a slot that
        // changes the rows can then open a reset of its own.
        m_InReset = false;
        endResetModel();
        SettleView(FeedSeries());
    }
}

// A list entry's position selects its series, so an entry that is no object is kept as null to
// leave the others in place. The weak pointers turn null when the view destroys a series.
void CChart2DFieldsData::drawInto(const QVariantList& series)
{
    m_Series.clear();
    for (const QVariant& item : series) {
        m_Series.append(QPointer<QObject>(item.value<QObject*>()));
    }
    FeedSeries();
}

QtCharts::QChart* CChart2DFieldsData::FeedSeries()
{
    const int rows = std::max(0, std::min(m_DownsampledSignalLength, m_RowX.size()));
    QVector<QPointF> points;
    QtCharts::QChart* chart = nullptr;
    for (int column = 0; column < m_Series.size() && column < kSeriesCount; ++column) {
        auto* xy = qobject_cast<QtCharts::QXYSeries*>(m_Series[column].data());
        if (!xy) {
            // A missing series is skipped without shifting the columns of those after it.
            continue;
        }
        const QVector<float>& values = m_RowValues[static_cast<std::size_t>(column)];
        const int count = std::min(rows, values.size());
        points.resize(count);
        for (int row = 0; row < count; ++row) {
            points[row] = QPointF(m_RowX[row], static_cast<double>(values[row]));
        }
        // The points are replaced in one call, so the chart is notified once per series and not
        // once per point.
        xy->replace(points);
        chart = chart ? chart : xy->chart();
    }
    return chart;
}

void CChart2DFieldsData::SettleView(QtCharts::QChart* chart)
{
    // The axes moved and the series changed. Left to itself, the chart lays itself out, marks
    // its scene changed and repaints the scene's image each in a later pass of the event loop,
    // and the window draws a frame in between, with the values and the curve but the old axes,
    // then another for the image. Done now, in order, they come in the one frame.
    if (chart && chart->layout()) {
        chart->layout()->activate();
    }
    if (QGraphicsScene* scene = chart ? chart->scene() : nullptr) {
        QCoreApplication::sendPostedEvents(scene, QEvent::MetaCall);  // the items it marked dirty
        QCoreApplication::sendPostedEvents(scene, QEvent::MetaCall);  // its change signal
        if (QObject* view = scene->parent()) {
            QCoreApplication::sendPostedEvents(view, QEvent::MetaCall);  // the view's image repaint
        }
    }
}

void CChart2DFieldsData::ResizeRowStorage()
{
    for (QVector<float>& column : m_RowValues) {
        column.resize(m_NbPointsAxeX);
    }
    m_RowX.resize(m_NbPointsAxeX);
    // A shorter storage takes the row count down with it, so that rowCount never promises rows
    // that no longer exist.
    if (m_DownsampledSignalLength > m_NbPointsAxeX) {
        m_DownsampledSignalLength = m_NbPointsAxeX;
    }
}

void CChart2DFieldsData::SetRow(int row, double x, const std::array<float, kSeriesCount>& values)
{
    m_RowX[row] = x;
    for (int c = 0; c < kSeriesCount; ++c) {
        m_RowValues[static_cast<std::size_t>(c)][row] = values[static_cast<std::size_t>(c)];
    }
}

// Condenses the window to rows and fits the Y range to the extremes of all samples examined, not
// just those that became rows. The callers here hold a model reset open, as the rows are
// overwritten in place.
void CChart2DFieldsData::UpdateDownsampling()
{
    // A derived class may have displayed fewer samples than were received; only those with both a
    // value and a time are used.
    const int n = static_cast<int>(std::min(m_DisplayedValues.size(), m_ResultTimes.size()));
    const Quad lowest{-kFloatMax, -kFloatMax, -kFloatMax, -kFloatMax};
    const Quad highest{kFloatMax, kFloatMax, kFloatMax, kFloatMax};
    // The pair starts inverted, so the first ordinary value replaces both ends.
    SeriesExtremes extremes{{highest, highest}, {lowest, lowest}};
    const auto take = [this, &extremes](int index) {
        const SeriesLanes lanes = LanesOf(m_DisplayedValues[static_cast<std::size_t>(index)]);
        extremes.Take(lanes);
        return lanes;
    };
    const auto setRow = [this](int r, double x, const SeriesLanes& lanes) {
        std::array<float, kSeriesCount> values;
        for (std::size_t c = 0; c < kSeriesCount; ++c) {
            values[c] = Lane(lanes, c);
        }
        SetRow(r, x, values);
    };

    if (n == 0) {
        SetDownsampledSignalLength(0);
        return;  // no row: the Y range stays as it is
    }
    int lo = 0;
    int hi = 0;
    if (n == 1) {
        const SeriesLanes row = take(0);
        setRow(0, 0.0, row);
        setRow(1, 0.1, row);
        SetDownsampledSignalLength(2);
        SetYminMaxReseted(true);
        SetFirstDataInit(true);
    } else {
        // The range reaches out to the samples on or just outside both edges of the window, so the
        // curve runs to the borders and does not stop short of them.
        hi = FindFirstIndexAtOrAbove(GetXmax());
        lo = FindLastIndexAtOrBelow(GetXmin());
        const int span = hi - lo;
        if (span < 0 || lo >= n) {
            m_DownsamplingStep = 1.0;
            SetDownsampledSignalLength(0);
            return;
        }
        // The span counts intervals, so 5 samples have a span of 4 and get 5 rows, one each. With
        // a limit of 500 rows, a span of 1000 gets 500 rows and a step of 1000 / 499, about 2.004.
        const int rows = span >= m_NbPointsAxeX ? m_NbPointsAxeX : span + 1;
        // The buckets spread the whole range over every row, so the last row ends on the
        // newest sample of the range.
        m_DownsamplingStep = rows > 1 ? static_cast<double>(span) / (rows - 1) : 1.0;

        SeriesLanes previous = take(lo);
        setRow(0, SampleX(lo), previous);
        int previousEnd = lo;
        for (int r = 1; r < rows; ++r) {
            int end = lo + static_cast<int>(std::llround(r * m_DownsamplingStep));
            // Each bucket takes at least one new sample and none ends past hi. A span of 10 in 5
            // rows has a step of 2.5, so from lo = 0 the ends are 3, 5, 8 and 10 and the buckets
            // 1-3, 4-5, 6-8 and 9-10.
            end = std::max(previousEnd + 1, std::min(end, hi));
            // Every sample of the bucket (previousEnd, end] is examined; the one farthest from
            // the previous row wins, the earliest on ties.
            FarthestValues farthest(previous, take(previousEnd + 1));
            for (int i = previousEnd + 2; i <= end; ++i) {
                farthest.Take(previous, take(i));
            }
            // X is the end of the bucket even when the value comes from an earlier sample in it.
            // Taking the farthest value keeps a peak of one sample visible, where an average would
            // flatten it.
            setRow(r, SampleX(end), farthest.best);
            previous = farthest.best;
            previousEnd = end;
        }
        SetDownsampledSignalLength(rows);
        SetFirstDataInit(true);
    }

    std::array<float, kSeriesCount> localMin;
    std::array<float, kSeriesCount> localMax;
    for (std::size_t c = 0; c < kSeriesCount; ++c) {
        localMin[c] = Lane(extremes.min, c);
        localMax[c] = Lane(extremes.max, c);
    }
    float runningMin = kFloatMax;
    float runningMax = -kFloatMax;
    for (std::size_t c = 0; c < kSeriesCount; ++c) {
        if (!m_ComponentVisible[c]) {
            continue;
        }
        if (!std::isfinite(localMin[c]) || !std::isfinite(localMax[c])) {
            // An infinite value took the extreme: look again at the finite ones only.
            localMin[c] = kFloatMax;
            localMax[c] = -kFloatMax;
            const int first = n == 1 ? 0 : lo;
            const int last = n == 1 ? 0 : hi;
            for (int i = first; i <= last; ++i) {
                const float v = SeriesValue(m_DisplayedValues[static_cast<std::size_t>(i)], static_cast<int>(c));
                if (std::isfinite(v)) {
                    localMin[c] = std::min(localMin[c], v);
                    localMax[c] = std::max(localMax[c], v);
                }
            }
        }
        // False for a series without a finite value, whose pair is still inverted; it then has no
        // say in the Y range.
        if (localMin[c] <= localMax[c]) {
            UpdateRunningMin(runningMin, localMin[c]);
            UpdateRunningMax(runningMax, localMax[c]);
        }
    }
    ApplyYRange(runningMin, runningMax);
}

void CChart2DFieldsData::ApplyYRange(float runningMin, float runningMax)
{
    // No visible series gave a value: the starting range returns, and the flag lets the next data
    // fit it again.
    if (runningMin == kFloatMax || runningMax == -kFloatMax) {
        SetYmin(kStartYmin);
        SetYmax(kStartYmax);
        SetYTickCount(ChartScaling::kMaxTicks);
        SetYminMaxReseted(true);
        return;
    }
    // The rounded limits can reach past the data, and refreshYmin and refreshYmax clamp to the
    // all-signal extremes, so these are widened to match. If a maximum of 9.3 is rounded up to 10,
    // the all-signal maximum becomes at least 10.
    const auto widen = [this] {
        if (GetYmaxAllSignal() < GetYmax() || IsYmaxAllSignalUnset()) {
            SetYmaxAllSignal(GetYmax());
        }
        if (GetYmin() < GetYminAllSignal() || IsYminAllSignalUnset()) {
            SetYminAllSignal(GetYmin());
        }
    };
    if (GetAutoScaling()) {
        refreshYminYmax(runningMin, runningMax);
        widen();
        SetYminMaxReseted(true);
    } else if (GetYminMaxReseted()) {
        // With auto-scaling off the range is fitted once, to everything seen since the last clear.
        // The flag is then dropped, so limits set by the sliders last until another reset is asked
        // for.
        refreshYminYmax(runningMin, runningMax);
        widen();
        SetYmin(GetYminAllSignal());
        SetYmax(GetYmaxAllSignal());
        if (m_DownsampledSignalLength > 1) {
            SetYminMaxReseted(false);
        }
    }
}

bool CChart2DFieldsData::WindowEndAt(double time, double& end) const
{
    // A time before the oldest sample has no window, and the negated compare turns a NaN away as
    // well. The caller's end is then left unwritten.
    if (m_ResultTimes.empty() || !(time >= m_ResultTimes.front())) {
        return false;
    }
    // The given time and the stored ones are both absolute, so the origin comes in only with
    // SampleX below.
    const auto it = std::upper_bound(m_ResultTimes.begin(), m_ResultTimes.end(), time);
    const int index = static_cast<int>(it - m_ResultTimes.begin()) - 1;
    if (index < 0) {
        return false;
    }
    end = SampleX(index) + m_MinDeltaAxisX;
    if (end > 0.5) {
        // Up to the next half second; an end within a microsecond of a half second (the
        // resolution of times since the epoch) stays there.
        end = std::ceil(2.0 * end - 1e-6) / 2.0;
    }
    return true;
}
