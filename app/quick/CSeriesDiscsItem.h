// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QRectF>

#include "app/quick/CChartOverlayItem.h"

namespace QtCharts {
class QAbstractAxis;
class QXYSeries;
}  // namespace QtCharts

/// The round point discs of a chart's line series, drawn in the scene graph over the chart
/// instead of in the chart's own image: each point where the chart maps it on a value X axis
/// and a logarithmic Y axis, a disc of `radius` in the series' colour with the anti-aliased
/// edge the chart's painter gives it (taken from discs that painter drew once, at every 1/64 of
/// a pixel). Qt Charts' own OpenGL drawing of a series draws its points as squares, and a
/// series of discs in the chart's image costs a repaint of all of them for every new block.
///
/// `series` (not owned) gives the points and the colour, `axisX` and `axisY` (not owned) the
/// ranges, `plotArea` the chart's plot area in this item's coordinates (the item lies over the
/// chart item, at the same place and size). It draws only with OpenGL (`drawsDiscs`).
class CSeriesDiscsItem : public CChartOverlayItem
{
    Q_OBJECT
    Q_PROPERTY(QObject* series READ series WRITE setSeries NOTIFY seriesChanged)
    Q_PROPERTY(QObject* axisX READ axisX WRITE setAxisX NOTIFY axesChanged)
    Q_PROPERTY(QObject* axisY READ axisY WRITE setAxisY NOTIFY axesChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool drawsDiscs READ drawsDiscs NOTIFY drawsDiscsChanged)

public:
    explicit CSeriesDiscsItem(QQuickItem* parent = nullptr);
    ~CSeriesDiscsItem() override;

    /// Registers the item for QML as SeriesDiscs in "Quvexal.Charts" 1.0.
    static void RegisterQmlType();

    QObject* series() const;
    void setSeries(QObject* series);
    QObject* axisX() const;
    void setAxisX(QObject* axis);
    QObject* axisY() const;
    void setAxisY(QObject* axis);
    double radius() const { return m_Radius; }
    void setRadius(double radius);
    bool drawsDiscs() const { return DrawsWithOpenGL(); }

    /// The centres of `points` where the chart places them (item coordinates), for X from
    /// `xMin` to `xMax` (linear) and Y from `yMin` to `yMax` (logarithmic) over `area`; points
    /// the logarithmic axis cannot show (not above 0) are left out.
    static QVector<QPointF> Centres(const QVector<QPointF>& points, double xMin, double xMax, double yMin, double yMax,
                                    const QRectF& area);

signals:
    void seriesChanged();
    void axesChanged();
    void radiusChanged();
    void drawsDiscsChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void WindowChanged(bool openGLChanged) override;

private:
    static constexpr int kSteps = 64;  ///< disc positions per pixel in each direction

    /// Makes `axis` the one `held` points to, following its range.
    void SetAxis(QPointer<QtCharts::QAbstractAxis>& held, QObject* axis);
    /// kSteps x kSteps cells of `cell` pixels, each a disc of `radius` pixels (white, its
    /// coverage in the alpha) centred `margin` + i/kSteps, `margin` + j/kSteps into cell (i, j).
    static QImage DiscAtlas(double radius, int cell, int margin);

    QPointer<QtCharts::QXYSeries> m_Series;
    QPointer<QtCharts::QAbstractAxis> m_AxisX;
    QPointer<QtCharts::QAbstractAxis> m_AxisY;
    double m_Radius = 3.0;
    double m_AtlasRadius = 0.0;  ///< the disc radius in pixels of the atlas in use
};
