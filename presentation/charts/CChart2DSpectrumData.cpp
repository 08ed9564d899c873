// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CChart2DSpectrumData.h"

#include <QDebug>
#include <QPen>
#include <QTimer>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QXYSeries>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/limits/LimitsXmlFile.h"
#include "engine/numeric/Numeric.h"
#include "engine/operations/COperationMeasure.h"
#include "presentation/operations/BlockSampleRate.h"
#include "types/core/CMeasureBlock.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

// Draws the spectrum of one field component of a block as at most m_NbPointsAxeX rows. Update
// computes the spectrum and marks the rows stale; at the next timer tick UpdatePlot rebuilds the
// rows and the Y axis inside one model reset, whose modelReset signal makes FeedSeries copy the
// rows to the view's series. Through m_RowsStale, several blocks or range changes between two
// ticks cost one rebuild. m_InReset tells SetDownsampledSignalLength that a reset is already open.
constexpr double kStartSpectrumYmin = 0.01;
/// Lowest Y of the logarithmic axis relative to its top when the data has no positive minimum.
constexpr double kFallbackDecades = 1e-3;

/// `pen` drawn one pixel wide whatever the scale: the pixels a one-unit pen gives at the view's
/// own scale, without the outline a wide pen's item works out each time its line moves.
QPen Hairline(QPen pen)
{
    // Qt draws a pen of width 0 as one pixel under any transform. Pens wider than 1 are returned
    // unchanged.
    if (pen.widthF() <= 1.0) {
        pen.setWidthF(0.0);
    }
    return pen;
}

}  // namespace

CChart2DSpectrumData::CChart2DSpectrumData(COperationMeasure* operation, QObject* parent)
    : CChart2D(parent), m_OwnerOperation(operation)
{
    m_RowX.resize(m_NbPointsAxeX);
    m_RowAmplitude.fill(1.0f, m_NbPointsAxeX);
    SetYmin(kStartSpectrumYmin);
    SetYmax(kStartYmax);
    SetYminAllSignal(kStartSpectrumYmin);
    SetYmaxAllSignal(kStartYmax);
    SetMinFrequency(0.0);
    SetMaxFrequency(10.0);
    m_PlotTimer = new QTimer(this);
    m_PlotTimer->setInterval(kPlotIntervalMs);
    connect(m_PlotTimer, &QTimer::timeout, this, &CChart2DSpectrumData::UpdatePlot);
    // Ties the series to the model: each reset, including those for a new row count or a clear,
    // sends the current rows to the view.
    connect(this, &QAbstractItemModel::modelReset, this, &CChart2DSpectrumData::FeedSeries);
    m_PlotTimer->start();
}

CChart2DSpectrumData::~CChart2DSpectrumData() { m_PlotTimer->stop(); }

void CChart2DSpectrumData::drawInto(QObject* series, QObject* markers)
{
    m_Series = series;
    m_Markers = markers;
    if (auto* xy = qobject_cast<QtCharts::QXYSeries*>(m_Series.data())) {
        const QList<QtCharts::QAbstractAxis*> axes = xy->attachedAxes();
        for (QtCharts::QAbstractAxis* axis : axes) {
            axis->setGridLinePen(Hairline(axis->gridLinePen()));
            axis->setMinorGridLinePen(Hairline(axis->minorGridLinePen()));
            axis->setLinePen(Hairline(axis->linePen()));
        }
    }
    // A newly attached series gets the present rows at once; the timer would skip it until the
    // rows are next marked stale.
    FeedSeries();
}

void CChart2DSpectrumData::FeedSeries()
{
    auto* xy = qobject_cast<QtCharts::QXYSeries*>(m_Series.data());
    if (!xy) {
        return;
    }
    // The row count may be below the array sizes, because the arrays keep room for m_NbPointsAxeX
    // rows; the minimum keeps the loop inside both.
    const int rows = std::min({m_DownsampledSignalLength, m_RowX.size(), m_RowAmplitude.size()});
    QVector<QPointF> points;
    points.reserve(std::max(0, rows));
    for (int row = 0; row < rows; ++row) {
        points.append(QPointF(m_RowX[row], static_cast<double>(m_RowAmplitude[row])));
    }
    // Replacing the whole list makes the series update once instead of once per point.
    xy->replace(points);
    if (auto* dots = qobject_cast<QtCharts::QXYSeries*>(m_Markers.data())) {
        dots->replace(points);
    }
}

// A flat table: a valid parent is a cell, and cells have no children.
int CChart2DSpectrumData::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_DownsampledSignalLength;
}

int CChart2DSpectrumData::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant CChart2DSpectrumData::data(const QModelIndex& index, int role) const
{
    // Column 0 is the frequency and column 1 the amplitude. Testing the row against m_RowX covers
    // m_RowAmplitude too, as both are always resized together.
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= 2 ||
        index.row() >= m_DownsampledSignalLength || index.row() >= m_RowX.size()) {
        return QVariant();
    }
    if (index.column() == 0) {
        return m_RowX[index.row()];
    }
    return m_RowAmplitude[index.row()];
}

void CChart2DSpectrumData::SetMaxSpectrum(double value)
{
    m_MaxSpectrum = value;
    emit MaxSpectrumChanged(m_MaxSpectrum);
}

void CChart2DSpectrumData::SetMinSpectrum(double value)
{
    m_MinSpectrum = value;
    emit MinSpectrumChanged(m_MinSpectrum);
}

void CChart2DSpectrumData::SetMaxFrequency(double value)
{
    m_MaxFrequency = value;
    emit MaxFrequencyChanged(m_MaxFrequency);
}

void CChart2DSpectrumData::SetMinFrequency(double value)
{
    m_MinFrequency = value;
    emit MinFrequencyChanged(m_MinFrequency);
}

void CChart2DSpectrumData::SetNbPointsAxeX(int value)
{
    // UpdateDownsampling writes row 0 without checking the size, so the arrays must never be
    // empty.
    value = std::max(value, 2);
    if (value == m_NbPointsAxeX) {
        return;
    }
    beginResetModel();
    m_NbPointsAxeX = value;
    m_RowX.resize(m_NbPointsAxeX);
    m_RowAmplitude.resize(m_NbPointsAxeX);
    // Cut before the reset ends, because FeedSeries and the view read the row count as soon as it
    // does.
    m_DownsampledSignalLength = std::min(m_DownsampledSignalLength, m_NbPointsAxeX);
    endResetModel();
    // The rows kept were reduced for the old count; the next tick picks them afresh.
    m_RowsStale = true;
    emit NbPointsAxeXChanged(m_NbPointsAxeX);
}

void CChart2DSpectrumData::SetDownsampledSignalLength(int value)
{
    // The row count changes only inside a model reset, also when written from outside.
    const bool ownReset = !m_InReset;
    if (ownReset) {
        beginResetModel();
    }
    // Held between 0 and m_NbPointsAxeX, the number of rows the arrays have room for.
    m_DownsampledSignalLength = std::max(0, std::min(value, m_NbPointsAxeX));
    if (ownReset) {
        endResetModel();
    }
    emit DownsampledSignalLengthChanged(m_DownsampledSignalLength);
}

const CMeasurementParameters* CChart2DSpectrumData::Parameters() const
{
    if (!m_OwnerOperation) {
        return nullptr;
    }
    // The dataset's own parameters come first; the operation's are used when it has none.
    const CMeasurementParameters* parameters =
        m_OwnerOperation->GetRecordingManager()->GetDataSet()->GetMeasurementParameters();
    return parameters ? parameters : m_OwnerOperation->MeasurementParameters();
}

bool CChart2DSpectrumData::LimitsLoaded() const { return m_OwnerOperation && m_OwnerOperation->GetLimitsFileLoaded(); }

void CChart2DSpectrumData::Update(const QSharedPointer<CMeasureBlock>& block, int field)
{
    if (block.isNull() || block->GetResults().isEmpty()) {
        return;
    }
    // A member buffer: clearing a vector keeps its capacity, so blocks of equal size do not
    // allocate again.
    std::vector<float>& signal = m_Signal;
    signal.clear();
    // Any other field number leaves the signal empty.
    if (field >= 0 && field <= 4) {
        signal.reserve(static_cast<std::size_t>(block->GetResults().size()));
        for (const QSharedPointer<CFieldIntensityResult>& sample : block->GetResults()) {
            // Null samples are left out and the later ones close up, so the signal can be shorter
            // than the block.
            if (sample.isNull()) {
                continue;
            }
            switch (field) {
                case 0:
                    signal.push_back(sample->GetB());
                    break;
                case 1:
                    signal.push_back(sample->GetBBprime());
                    break;
                case 2:
                    signal.push_back(sample->GetBx());
                    break;
                case 3:
                    signal.push_back(sample->GetBy());
                    break;
                default:
                    signal.push_back(sample->GetBz());
                    break;
            }
        }
    }
    m_LastSpectrum.clear();
    // After a failure the spectrum is empty, which the next rebuild shows as no rows, given a
    // usable bin width.
    if (!Numeric::ComputeSpectrum(signal, m_LastSpectrum)) {
        qWarning().noquote() << QStringLiteral("Error with ComputeSpectrum: ");
        m_LastSpectrum.clear();
    }
    const CMeasurementParameters* parameters = Parameters();
    m_BinWidth = BlockSampleRate::BinWidth(*block, parameters);
    if (parameters) {
        // The spectrum of a block the instrument names the rate of reaches half that rate,
        // whatever range the settings ask for.
        double maximum = parameters->GetFrequencyMax();
        const double nyquist = block->GetSampleRate() * 0.5;
        // With a rate of 1000, a maximum of 2000 is cut to 500 and one of 300 stays. Written as a
        // negation, the test also replaces a maximum that is not a number.
        if (nyquist > 0.0 && std::isfinite(nyquist) && !(maximum <= nyquist)) {
            maximum = nyquist;
        }
        // A block like the one before changes no range: the axes and the slider stay as they are.
        const double minimum = parameters->GetFrequencyMin();
        if (minimum != m_MinFrequency) {
            SetMinFrequency(minimum);
        }
        if (maximum != m_MaxFrequency) {
            SetMaxFrequency(maximum);
        }
        if (minimum != GetXmin()) {
            SetXmin(minimum);
        }
        if (maximum != GetXmax()) {
            SetXmax(maximum);
        }
    }
    m_RowsStale = true;
}

void CChart2DSpectrumData::UpdatePlot()
{
    if (!m_RowsStale) {
        return;
    }
    m_RowsStale = false;
    // Lets UpdateDownsampling set the row count without opening a second reset inside this one.
    m_InReset = true;
    beginResetModel();
    // Comes before UpdateAxisY, which reads the extremes found here. Both finish before the reset
    // ends, so the series gets its points with the axis already in place.
    UpdateDownsampling();
    UpdateAxisY();
    endResetModel();
    m_InReset = false;
}

void CChart2DSpectrumData::UpdateDownsampling()
{
    const double width = m_BinWidth;
    // Without a usable bin width no bin has a frequency, and the rows stay as they are. The
    // negated test also catches a width that is not a number.
    if (!(width > 0.0) || !std::isfinite(width)) {
        return;
    }
    const long long bins = static_cast<long long>(m_LastSpectrum.size());
    // Rounding outwards keeps the bins just beyond both ends, so the line reaches the edges: a
    // width of 2.5 and a range of 4 to 11 give bins 1 to 5, that is 2.5 to 12.5.
    const double low = std::floor(GetXmin() / width);
    const double high = std::ceil(GetXmax() / width);
    if (!std::isfinite(low) || !std::isfinite(high) || bins == 0) {
        SetDownsampledSignalLength(0);
        return;
    }
    // Clamped while still a double, since converting a value too large for the integer type is
    // undefined. lo may come out equal to bins, which the test below rejects.
    const long long lo = low < 0.0 ? 0 : static_cast<long long>(std::min(low, static_cast<double>(bins)));
    const long long hi = static_cast<long long>(std::min(high, static_cast<double>(bins - 1)));
    const long long span = hi - lo;
    if (span < 0 || lo >= bins) {
        // An inverted range, or one above the top bin: no row, the extremes stay as they are.
        m_DownsamplingStep = 1.0;
        SetDownsampledSignalLength(0);
        return;
    }
    // If the bins fit, each gets its own row and the step is 1. Otherwise 1000 bins on 400 rows
    // give a step of 999 / 399, about 2.5 bins.
    const long long rows = std::min<long long>(span + 1, m_NbPointsAxeX);
    m_DownsamplingStep = rows > 1 ? static_cast<double>(span) / static_cast<double>(rows - 1) : 1.0;

    float runningMax = std::numeric_limits<float>::lowest();
    float positiveMin = std::numeric_limits<float>::max();
    // Gathers the extremes for the logarithmic Y axis: values that are not finite are passed over,
    // and only positive ones count for the minimum.
    const auto examine = [&](float v) {
        if (!std::isfinite(v)) {
            return;
        }
        runningMax = std::max(runningMax, v);
        if (v > 0.0f) {
            positiveMin = std::min(positiveMin, v);
        }
    };

    // Row 0 is always the first bin itself, as it has no earlier row to be compared with.
    const float first = m_LastSpectrum[static_cast<std::size_t>(lo)];
    m_RowX[0] = static_cast<double>(lo) * width;
    m_RowAmplitude[0] = first;
    examine(first);
    long long previousEnd = lo;
    for (long long r = 1; r < rows; ++r) {
        long long end = lo + std::llround(static_cast<double>(r) * m_DownsamplingStep);
        // With a span of 9 and 4 rows the step is 3 and the groups end at lo + 3, lo + 6 and lo +
        // 9. The lower bound gives each row at least one new bin, the upper one stays inside the
        // range.
        end = std::max(previousEnd + 1, std::min(end, hi));
        // Bins previousEnd + 1 .. end; the row shows the one farthest from the previous row at
        // its own frequency.
        long long bestBin = previousEnd + 1;
        float bestDelta = 0.0f;
        const float previous = m_RowAmplitude[static_cast<int>(r - 1)];
        for (long long i = previousEnd + 1; i <= end; ++i) {
            const float v = m_LastSpectrum[static_cast<std::size_t>(i)];
            const float delta = previous - v;
            // After a row showing 1.0, bins of 1.2, 0.3 and 1.5 differ by 0.2, 0.7 and 0.5, so 0.3
            // is drawn. On a tie the earlier bin stays, and a flat group shows its first.
            if (std::fabs(bestDelta) < std::fabs(delta)) {
                bestDelta = delta;
                bestBin = i;
            }
            // Looks at bins that get no row as well, so the Y range covers the whole visible
            // spectrum and not just the points drawn.
            examine(v);
        }
        // The points are unevenly spaced in X but still rise, because the groups do not overlap.
        m_RowX[static_cast<int>(r)] = static_cast<double>(bestBin) * width;
        m_RowAmplitude[static_cast<int>(r)] = m_LastSpectrum[static_cast<std::size_t>(bestBin)];
        previousEnd = end;
    }
    SetDownsampledSignalLength(static_cast<int>(rows));
    // A maximum above zero guarantees that positiveMin was found too. With no positive amplitude
    // the earlier extremes stay.
    if (runningMax > 0.0f) {
        float m = positiveMin;
        float M = runningMax;
        float unusedMin = std::numeric_limits<float>::max();
        float unusedMax = std::numeric_limits<float>::lowest();
        UpdateRunningMin(unusedMin, m);
        UpdateRunningMax(unusedMax, M);
        m_MaxSpectrum = M;
        m_MinSpectrum = m;
    }
}

void CChart2DSpectrumData::UpdateAxisY()
{
    double hi = m_MaxSpectrum;
    double lo = m_MinSpectrum;
    if (LimitsLoaded()) {
        const LimitsXmlFile* limits = m_OwnerOperation->GetLimitsFile();
        // Limits can only widen the range: a spectrum maximum of 3 with a limit bound of 10 gives
        // 10, while a bound of 2 leaves 3.
        const double upper = std::max(hi, limits->GetMaxLimitBound());
        if (upper > 0.0) {
            hi = upper;
        }
        const double lower = std::min(lo, limits->GetMinLimitBound());
        // A bound of zero or less has no place on a logarithmic axis, so the spectrum's own
        // minimum is kept.
        if (lower > 0.0) {
            lo = lower;
        }
    }
    if (!(hi > 0.0) || !std::isfinite(hi)) {
        // Half of kStartYmax, because the margin below doubles it back to kStartYmax.
        hi = kStartYmax / 2.0;
    }
    if (!(lo > 0.0) || !std::isfinite(lo) || lo > hi) {
        // Three decades below the top: a top of 5 gives 0.005.
        lo = hi * kFallbackDecades;
    }
    // The margins are factors, which on a logarithmic axis are fixed distances whatever the level:
    // 0.05 and 5 become 0.01 and 10.
    SetRangeY(lo * 0.2, hi * 2.0);
}

void CChart2DSpectrumData::SetRangeY(double lo, double hi)
{
    // An unchanged range returns here, sparing the view a new layout at each rebuild.
    if (lo == GetYmin() && hi == GetYmax()) {
        return;
    }
    // The view's axis takes both ends at once: one end after the other would lay out its ticks,
    // labels and grid and place the line twice. The view's bindings then find them in force.
    if (auto* xy = qobject_cast<QtCharts::QXYSeries*>(m_Series.data())) {
        const QList<QtCharts::QAbstractAxis*> axes = xy->attachedAxes();
        for (QtCharts::QAbstractAxis* axis : axes) {
            // The frequency axis is attached to the same series and must not take the amplitude
            // range.
            if (axis->orientation() == Qt::Vertical) {
                axis->setRange(lo, hi);
            }
        }
    }
    SetYmin(lo);
    SetYmax(hi);
}

// Returns X to the range of the parameters; Y is worked out again from the extremes of the last
// rebuild and the limits.
void CChart2DSpectrumData::ResetAxisX()
{
    if (const CMeasurementParameters* parameters = Parameters()) {
        SetXmin(parameters->GetFrequencyMin());
        SetXmax(parameters->GetFrequencyMax());
    }
    UpdateAxisY();
}

void CChart2DSpectrumData::refreshAxisX(double axeXMin, double axeXMax)
{
    if (!std::isfinite(axeXMin) || !std::isfinite(axeXMax)) {
        return;
    }
    // The request is cut to the allowed frequencies: with 0 to 500 allowed, -20 to 800 becomes 0
    // to 500.
    SetXmax(std::min(m_MaxFrequency, axeXMax));
    SetXmin(std::max(m_MinFrequency, axeXMin));
    // The rows are picked again for the new range, so a narrower window spreads the same number of
    // rows over fewer bins and shows finer detail.
    m_RowsStale = true;
}

void CChart2DSpectrumData::ClearChartData()
{
    beginResetModel();
    m_LastSpectrum.clear();
    // Set directly, as the reset is already open and m_InReset is false here: the setter would
    // open another. The signal is therefore emitted by hand afterwards.
    m_DownsampledSignalLength = 0;
    endResetModel();
    emit DownsampledSignalLengthChanged(m_DownsampledSignalLength);
    // A rebuild still pending would run UpdateAxisY at the next tick and replace the range set
    // below with one from the old extremes.
    m_RowsStale = false;
    double lo = kStartYmin;
    double hi = kStartYmax;
    if (LimitsLoaded()) {
        const LimitsXmlFile* limits = m_OwnerOperation->GetLimitsFile();
        if (limits->GetMaxLimitBound() > 0.0) {
            hi = limits->GetMaxLimitBound();
        }
        // The lower bound is used only if positive and below the top, so the range is neither
        // inverted nor impossible on a logarithmic axis.
        if (limits->GetMinLimitBound() > 0.0 && limits->GetMinLimitBound() < hi) {
            lo = limits->GetMinLimitBound();
        } else {
            // A small upper limit could lie near or below kStartYmin; the minimum leaves at least
            // three decades under the top.
            lo = std::min(kStartYmin, hi * kFallbackDecades);
        }
    }
    SetYmin(lo);
    SetYmax(hi);
}
