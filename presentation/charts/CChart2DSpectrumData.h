// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QVector>
#include <vector>

#include "presentation/charts/CChart2D.h"

class CMeasureBlock;
class CMeasurementParameters;
class COperationMeasure;
class QTimer;

/// The Spectrum page's chart: the single-sided amplitude spectrum of one field component of
/// the block on display, over the frequency range of the acquisition settings, reduced to at
/// most NbPointsAxeX rows (in each bucket of bins, the bin farthest from the previous row).
/// Column 0 is the frequency of the row's bin (Hz), column 1 its amplitude. The Y range suits a
/// logarithmic axis: it stays positive.
///
/// An update computes the spectrum at once (GetSpectrum reads it); the rows follow at the next
/// 20 ms tick, inside one model reset, however many updates came in between. The view's line
/// series (and the series of its point markers) gets the rows from drawInto, all at once after
/// each reset, and its vertical axis both ends of a new Y range in one step. A block like the
/// one before changes no X range.
class CChart2DSpectrumData : public CChart2D
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(double MaxSpectrum             READ GetMaxSpectrum             WRITE SetMaxSpectrum             NOTIFY MaxSpectrumChanged)
    Q_PROPERTY(double MinSpectrum             READ GetMinSpectrum             WRITE SetMinSpectrum             NOTIFY MinSpectrumChanged)
    Q_PROPERTY(double MaxFrequency            READ GetMaxFrequency            WRITE SetMaxFrequency            NOTIFY MaxFrequencyChanged)
    Q_PROPERTY(double MinFrequency            READ GetMinFrequency            WRITE SetMinFrequency            NOTIFY MinFrequencyChanged)
    Q_PROPERTY(int    NbPointsAxeX            READ GetNbPointsAxeX            WRITE SetNbPointsAxeX            NOTIFY NbPointsAxeXChanged)
    Q_PROPERTY(int    DownsampledSignalLength READ GetDownsampledSignalLength WRITE SetDownsampledSignalLength NOTIFY DownsampledSignalLengthChanged)
    // clang-format on

public:
    static constexpr int kDefaultRowCount = 401;
    static constexpr int kPlotIntervalMs = 20;

    /// `operation` (not owned) supplies the dataset's acquisition settings and the limits file.
    explicit CChart2DSpectrumData(COperationMeasure* operation, QObject* parent = nullptr);
    ~CChart2DSpectrumData() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    double GetMaxSpectrum() const { return m_MaxSpectrum; }
    double GetMinSpectrum() const { return m_MinSpectrum; }
    double GetMaxFrequency() const { return m_MaxFrequency; }
    double GetMinFrequency() const { return m_MinFrequency; }
    int GetNbPointsAxeX() const { return m_NbPointsAxeX; }
    int GetDownsampledSignalLength() const { return m_DownsampledSignalLength; }
    void SetMaxSpectrum(double value);           // always
    void SetMinSpectrum(double value);           // always
    void SetMaxFrequency(double value);          // always
    void SetMinFrequency(double value);          // always
    void SetNbPointsAxeX(int value);             // on change; at least 2; rows follow at the next tick
    void SetDownsampledSignalLength(int value);  // always

    /// The spectrum of component `field` (0 B, 1 B·B', 2 Bx, 3 By, 4 Bz) of `block`; the X range
    /// returns to the whole frequency range. A block without samples changes nothing.
    void Update(const QSharedPointer<CMeasureBlock>& block, int field);
    /// The last spectrum, one amplitude per bin (until the next update).
    const std::vector<float>& GetSpectrum() const { return m_LastSpectrum; }
    /// The width in Hz of one bin of the last spectrum: the rate its block was taken at over the
    /// block's sample count (0 before the first update).
    double GetBinWidth() const { return m_BinWidth; }
    /// The whole frequency range and the Y range again (after a limits file was loaded).
    void ResetAxisX();
    void ClearChartData();

    /// The range the view asks for, kept inside MinFrequency .. MaxFrequency (Hz).
    Q_INVOKABLE void refreshAxisX(double axeXMin, double axeXMax);
    /// Makes `series` (an XY series of the view; not owned, null for none) show the rows, now
    /// and after every reset, in one replacement of its points: a row-by-row model mapper
    /// redraws the whole line once per row it adds. `markers` (not owned, null for none), the
    /// series that draws the line's points, gets the same points. The grid and axis lines of
    /// the line's axes are drawn as hairlines, the same pixels without an outline worked out for
    /// every line each time the axis moves.
    Q_INVOKABLE void drawInto(QObject* series, QObject* markers = nullptr);

    double GetDownsamplingStep() const { return m_DownsamplingStep; }
    bool IsRebuildPending() const { return m_RowsStale; }

public slots:
    /// The timer tick: rebuilds the rows when anything changed since the last tick.
    void UpdatePlot();

protected:
    void UpdateDownsampling();
    void UpdateAxisY();

signals:
    void MaxSpectrumChanged(double MaxSpectrum);
    void MinSpectrumChanged(double MinSpectrum);
    void MaxFrequencyChanged(double MaxFrequency);
    void MinFrequencyChanged(double MinFrequency);
    void NbPointsAxeXChanged(int NbPointsAxeX);
    void DownsampledSignalLengthChanged(int DownsampledSignalLength);

private:
    const CMeasurementParameters* Parameters() const;
    void FeedSeries();
    /// Ymin and Ymax, and the vertical axis of the view's series in one step.
    void SetRangeY(double lo, double hi);
    bool LimitsLoaded() const;

    double m_MaxSpectrum = 1.0;
    double m_MinSpectrum = 1.0;
    double m_MaxFrequency = 10.0;
    double m_MinFrequency = 0.0;
    int m_NbPointsAxeX = kDefaultRowCount;
    int m_DownsampledSignalLength = 0;
    COperationMeasure* m_OwnerOperation = nullptr;
    QVector<double> m_RowX;       ///< Hz
    std::vector<float> m_Signal;  ///< the component of the last block, kept for the next one's storage
    std::vector<float> m_LastSpectrum;
    double m_BinWidth = 0.0;
    QVector<float> m_RowAmplitude;
    double m_DownsamplingStep = 1.0;
    QTimer* m_PlotTimer = nullptr;  ///< child of this model
    bool m_RowsStale = false;
    bool m_InReset = false;
    QPointer<QObject> m_Series;   ///< the view's line series
    QPointer<QObject> m_Markers;  ///< the view's point markers of the line
};
