// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <array>
#include <deque>

#include "presentation/charts/CChart2D.h"
#include "presentation/charts/CRingQueue.h"

class CFieldIntensityResult;
class COperationParameters;
class QTimer;
namespace QtCharts {
class QChart;
}

/// The time-series chart of the seven field series (B, B·B', Bx, By, Bz, B - dB, B + dB) shared by
/// the Meter, AC-analysis and Mapping pages. It keeps the values and the time of every sample a
/// derived class hands it (not the sample objects: a block's samples are deleted when the dataset
/// lets the block go, whatever the chart still shows), passes them through the derived class's
/// display filter and presents at most `NbPointsAxeX` rows: column 0 is the X of the row (seconds
/// since the oldest kept sample), columns 1 to 7 the series.
///
/// Rows change only inside a model reset: a 20 ms timer rebuilds them when the visible range
/// moved, samples arrived or a caller marked them stale (a page that shows its blocks at a pace
/// of its own may hold the samples for its own moment, HoldNewData). The view's series get the
/// rows from drawInto, each series all its points at once after each reset (a row-by-row model
/// mapper redraws a series once for every point it adds), and their chart lays out and repaints
/// its scene at once, so that a rebuild is drawn in one frame. GUI thread only.
class CChart2DFieldsData : public CChart2D
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(qulonglong MeasureResultCount      READ GetMeasureResultCount      WRITE SetMeasureResultCount      NOTIFY MeasureResultCountChanged)
    Q_PROPERTY(double     MeasureResultMinX       READ GetMeasureResultMinX       WRITE SetMeasureResultMinX       NOTIFY MeasureResultMinXChanged)
    Q_PROPERTY(double     MeasureResultMaxX       READ GetMeasureResultMaxX       WRITE SetMeasureResultMaxX       NOTIFY MeasureResultMaxXChanged)
    Q_PROPERTY(double     MinDeltaAxisX           READ GetMinDeltaAxisX           WRITE SetMinDeltaAxisX           NOTIFY MinDeltaAxisXChanged)
    Q_PROPERTY(QString    XmaxDate                READ GetXmaxDate                WRITE SetXmaxDate                NOTIFY XmaxDateChanged)
    Q_PROPERTY(QString    XminDate                READ GetXminDate                WRITE SetXminDate                NOTIFY XminDateChanged)
    Q_PROPERTY(QString    XmaxTime                READ GetXmaxTime                WRITE SetXmaxTime                NOTIFY XmaxTimeChanged)
    Q_PROPERTY(QString    XminTime                READ GetXminTime                WRITE SetXminTime                NOTIFY XminTimeChanged)
    Q_PROPERTY(int        IntensityFieldCount     READ GetIntensityFieldCount     CONSTANT)
    Q_PROPERTY(int        NbPointsAxeX            READ GetNbPointsAxeX            WRITE SetNbPointsAxeX            NOTIFY NbPointsAxeXChanged)
    Q_PROPERTY(int        DownsampledSignalLength READ GetDownsampledSignalLength WRITE SetDownsampledSignalLength NOTIFY DownsampledSignalLengthChanged)
    Q_PROPERTY(int        XTickCount              READ GetXTickCount              WRITE SetXTickCount              NOTIFY XTickCountChanged)
    Q_PROPERTY(int        YTickCount              READ GetYTickCount              WRITE SetYTickCount              NOTIFY YTickCountChanged)
    Q_PROPERTY(int        NumberValidPoints       READ GetNumberValidPoints       WRITE SetNumberValidPoints       NOTIFY NumberValidPointsChanged)
    // clang-format on

public:
    static constexpr int kSeriesCount = 7;
    static constexpr int kDefaultRowCount = 401;
    static constexpr int kPlotIntervalMs = 20;
    /// Width of the live window on the time axis (s).
    static constexpr double kWindowSeconds = 10.0;
    static constexpr double kDefaultMinDeltaAxisX = 0.1;

    /// The six filtered values of one sample: B, B·B', Bx, By, Bz, dB. The two bound series
    /// (B - dB, B + dB) are derived from them when the rows are built.
    using FieldValues = std::array<float, 6>;
    using ValueQueue = CRingQueue<FieldValues>;
    using TimeQueue = CRingQueue<double>;

    /// `parameters` (not owned) are those of the owning operation; their acquisition and display
    /// rates re-place the X window.
    explicit CChart2DFieldsData(COperationParameters* parameters, QObject* parent = nullptr);
    ~CChart2DFieldsData() override;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    qulonglong GetMeasureResultCount() const { return m_MeasureResultCount; }
    double GetMeasureResultMinX() const { return m_MeasureResultMinX; }
    double GetMeasureResultMaxX() const { return m_MeasureResultMaxX; }
    double GetMinDeltaAxisX() const { return m_MinDeltaAxisX; }
    QString GetXmaxDate() const { return m_XmaxDate; }
    QString GetXminDate() const { return m_XminDate; }
    QString GetXmaxTime() const { return m_XmaxTime; }
    QString GetXminTime() const { return m_XminTime; }
    int GetIntensityFieldCount() const { return kSeriesCount; }
    int GetNbPointsAxeX() const { return m_NbPointsAxeX; }
    int GetDownsampledSignalLength() const { return m_DownsampledSignalLength; }
    int GetXTickCount() const { return m_XTickCount; }
    int GetYTickCount() const { return m_YTickCount; }
    int GetNumberValidPoints() const { return m_NumberValidPoints; }

    void SetMeasureResultCount(qulonglong value);  // on change
    void SetMeasureResultMinX(double value);       // always
    void SetMeasureResultMaxX(double value);       // always
    void SetMinDeltaAxisX(double value);           // always
    void SetXmaxDate(const QString& value);        // on change
    void SetXminDate(const QString& value);        // on change
    void SetXmaxTime(const QString& value);        // on change
    void SetXminTime(const QString& value);        // on change
    void SetNbPointsAxeX(int value);               // on change; at least 2; rebuilds the rows
    void SetDownsampledSignalLength(int value);    // always
    void SetXTickCount(int value);                 // on change
    void SetYTickCount(int value);                 // on change
    void SetNumberValidPoints(int value);          // on change

    /// The X range the view asks for after a zoom, scroll or slider move, kept inside the data.
    Q_INVOKABLE virtual void refreshLegendData(double axeXMin, double axeXMax);
    /// Shows or hides series column index + 1 (index 0 to 6); the rows follow at the next tick
    /// when `updateDownsample` is true.
    Q_INVOKABLE void setComponantVisibility(int index, bool visible, bool updateDownsample = true);
    /// The whole data range (true) or the last 10 seconds (false).
    Q_INVOKABLE virtual void resetAxisXDelta(bool resetFullAxis = false);
    /// The Y range is derived again from the data at the next rebuild.
    Q_INVOKABLE virtual void resetAxisYDelta();
    /// A nice Y range covering yMin .. yMax; ignored while either is an unset marker.
    Q_INVOKABLE void refreshYminYmax(double yMin, double yMax);
    Q_INVOKABLE void refreshYmin(double sliderValue);
    Q_INVOKABLE void refreshYmax(double sliderValue);

    /// The view's series, series i drawing column i + 1 against column 0 (an empty list: none);
    /// they get the rows now and after every reset.
    Q_INVOKABLE void drawInto(const QVariantList& series);

    /// Drops every sample and returns the chart to its start state (XTickCount becomes 10;
    /// YTickCount and NbPointsAxeX keep their values).
    virtual void ClearChartData();

    static double NiceNumber(bool ceiling, double x);

    // Read access for the page view models and the tests.
    /// The unfiltered values of the kept samples, oldest first.
    const ValueQueue& GetReceivedValues() const { return m_ReceivedValues; }
    const ValueQueue& GetDisplayedValues() const { return m_DisplayedValues; }
    const TimeQueue& GetResultTimes() const { return m_ResultTimes; }
    double GetTimeOrigin() const { return m_TimeOrigin; }
    bool GetHasNewData() const { return m_HasNewData; }
    bool IsComponentVisible(int index) const;
    double GetDownsamplingStep() const { return m_DownsamplingStep; }
    bool IsPlotTimerActive() const;
    /// Whether a view shows the rows (from the start): while not, the timer rests and nothing
    /// is rebuilt; shown again, the rows are rebuilt at once and the timer runs again.
    virtual void SetShown(bool shown);
    /// Samples that come from now on wait for DrawHeldData instead of the next tick: a page that
    /// shows a block's values at a pace of its own draws its curve with them, in one frame.
    void HoldNewData() { m_HoldNewData = true; }
    /// Draws the samples held since HoldNewData now, while a view shows the rows (else when it
    /// shows them again), and lets the next ones go to the tick again.
    void DrawHeldData();
    bool IsShown() const { return m_Shown; }
    /// X of kept sample `index`: its time minus the time of the oldest kept sample.
    double SampleX(int index) const;
    /// The date-time kept sample `index` was stamped with (the axis labels show it).
    QDateTime StampOf(int index) const;
    /// Series value `column` (0 to 6) of a sample's filtered values.
    static float SeriesValue(const FieldValues& values, int column);
    static FieldValues FieldValuesOf(const CFieldIntensityResult& sample);

    /// Largest i (>= 1) with X(i) <= x, else 0. Binary search: the kept times never decrease.
    int FindLastIndexAtOrBelow(double x) const;
    /// 0 without samples; the last index when x is at or beyond it; else the first i with
    /// X(i) >= x.
    int FindFirstIndexAtOrAbove(double x) const;

signals:
    void MeasureResultCountChanged(qulonglong MeasureResultCount);
    void MeasureResultMinXChanged(double MeasureResultMinX);
    void MeasureResultMaxXChanged(double MeasureResultMaxX);
    void MinDeltaAxisXChanged(double MinDeltaAxisX);
    void XmaxDateChanged(QString XmaxDate);
    void XminDateChanged(QString XminDate);
    void XmaxTimeChanged(QString XmaxTime);
    void XminTimeChanged(QString XminTime);
    void NbPointsAxeXChanged(int NbPointsAxeX);
    void DownsampledSignalLengthChanged(int DownsampledSignalLength);
    void XTickCountChanged(int XTickCount);
    void YTickCountChanged(int YTickCount);
    void NumberValidPointsChanged(int NumberValidPoints);
    /// The data was cleared.
    void clearCharts();

public slots:
    /// Runs the display filter again over every kept sample.
    void RecomputeFullFilter();
    void OnMeasurementParametersRateChanged();
    /// The timer tick: rebuilds the rows when anything changed since the last tick.
    void UpdatePlot();

protected:
    virtual void ScrollAxisX(unsigned long long count);
    virtual void UpdateAxisXLabels();
    /// Builds the rows of the visible range; called inside a model reset only.
    virtual void UpdateDownsampling();
    /// Moves the received samples without a displayed entry through the filter.
    virtual void AppendNewResults();
    virtual void ResetFilterState();

    /// Appends the values and the time of a received sample (the time kept non-decreasing, so
    /// that the searches stay binary searches when a producer's clock steps back).
    void AppendReceived(const CFieldIntensityResult& sample);
    void AppendDisplayed(const FieldValues& values) { m_DisplayedValues.push_back(values); }
    /// Drops the `count` oldest samples from the received, displayed and time queues.
    void DropOldest(std::size_t count);
    /// Seconds since the epoch of a sample; the date-time is converted once per whole second.
    double TimeOf(const CFieldIntensityResult& sample);
    /// The whole second of the sample TimeOf saw last (s since the epoch).
    double LastWholeSeconds() const { return m_LastStampSeconds; }
    /// The rows are to be rebuilt at the next tick.
    void MarkRowsStale() { m_RowsStale = true; }
    void StopPlotTimer();
    void StartPlotTimer();
    /// Begins / ends a model reset; resets do not nest.
    void BeginRowsReset();
    void EndRowsReset();
    bool IsInRowsReset() const { return m_InReset; }
    void SetTimeOrigin(double origin) { m_TimeOrigin = origin; }
    void SetHasNewData(bool value) { m_HasNewData = value; }
    /// The X span of the kept samples after a block, told to the view with the rebuild that draws
    /// the block (the span moves the X slider): the block then changes the view in one frame.
    void SetSpanAtNextRebuild(double minX, double maxX);
    void SetDownsamplingStep(double step) { m_DownsamplingStep = step; }
    /// Stage after a rebuild: the Y range from the running extremes of the visible values
    /// (m = max float / M = lowest float when none was seen).
    void ApplyYRange(float runningMin, float runningMax);
    /// Writes one row of the storage.
    void SetRow(int row, double x, const std::array<float, kSeriesCount>& values);
    float RowValue(int column, int row) const { return m_RowValues[column][row]; }
    /// The labels from two kept time stamps.
    void SetAxisLabelsFrom(const QDateTime& first, const QDateTime& last);
    /// The window end rule of a replay: X of the last kept sample at or before `time` plus one
    /// sample period, raised to the next half second; false when no kept sample qualifies.
    bool WindowEndAt(double time, double& end) const;
    COperationParameters* GetOperationParameters() const { return m_OperationParameters; }

private:
    void ResizeRowStorage();
    /// Hands every series of the view the rows it draws, in one replacement each; returns the
    /// chart of the series (null without any).
    QtCharts::QChart* FeedSeries();
    /// Has the chart of the view lay out and repaint its scene now, after a rebuild.
    static void SettleView(QtCharts::QChart* chart);

    qulonglong m_MeasureResultCount = 0;
    double m_MeasureResultMinX = 0.0;
    double m_MeasureResultMaxX = 1.0;
    double m_MinDeltaAxisX = kDefaultMinDeltaAxisX;
    QString m_XmaxDate;
    QString m_XminDate;
    QString m_XmaxTime;
    QString m_XminTime;
    int m_NbPointsAxeX = kDefaultRowCount;
    int m_DownsampledSignalLength = 0;
    int m_XTickCount = 3;
    int m_YTickCount = 11;
    int m_NumberValidPoints = 0;

    /// The date-time of kept samples from `first` (an index counted since the last clear) on,
    /// up to the next entry: samples of one second share one date-time.
    struct StampRun
    {
        qulonglong first;
        QDateTime stamp;
        double seconds;  ///< its whole seconds since the epoch
    };
    /// Whole seconds since the epoch of a date-time, rounded toward the past also before 1970;
    /// 0 for an invalid one.
    static double WholeSeconds(const QDateTime& stamp);

    ValueQueue m_ReceivedValues;
    ValueQueue m_DisplayedValues;  ///< entry i stands for received sample i
    TimeQueue m_ResultTimes;       ///< s since the epoch, non-decreasing
    std::deque<StampRun> m_StampRuns;
    qulonglong m_DroppedCount = 0;  ///< samples dropped since the last clear
    double m_TimeOrigin = 0.0;
    bool m_HasNewData = false;
    std::array<QVector<float>, kSeriesCount> m_RowValues;
    QVector<double> m_RowX;
    std::array<bool, kSeriesCount> m_ComponentVisible{{true, true, true, true, true, true, true}};
    COperationParameters* m_OperationParameters = nullptr;
    double m_DownsamplingStep = 1.0;
    double m_LastXmin = 0.0;
    double m_LastXmax = 0.0;
    QTimer* m_PlotTimer = nullptr;        ///< child of this model
    QVector<QPointer<QObject>> m_Series;  ///< the view's series, one per column after X
    bool m_RowsStale = false;
    bool m_SpanUnheard = false;  ///< the view is still to hear of the X span
    bool m_HoldNewData = false;
    bool m_Shown = true;
    bool m_PendingSliderY = false;
    bool m_InReset = false;
    // Time stamp conversion cache: the last whole-second date-time seen and its seconds.
    QDateTime m_LastStamp;
    double m_LastStampSeconds = 0.0;
};
