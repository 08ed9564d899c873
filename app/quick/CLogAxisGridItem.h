// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QVector3D>

#include "app/quick/CChartOverlayItem.h"

namespace QtCharts {
class QLogValueAxis;
}

/// The horizontal grid of a chart's logarithmic vertical axis, drawn in the scene graph under
/// the chart instead of in the chart's own image: the solid lines at the axis's decades, the
/// dashed lines of `minorTickCount` minor ticks per decade and those ticks' marks on the axis
/// line, at the rows, with the pens and the anti-aliased edges the chart gives them (the
/// axis's own grid is switched off, and its minor tick count set to 0, which also spares the
/// chart laying out the minor ticks' items whenever the range moves). The pens are hairlines,
/// as the spectrum chart model makes them. The chart repaints its whole image
/// whenever the axis range moves; without the grid, which is most of that image's pixels, the
/// repaint costs far less, and these lines cost a few textured quads.
///
/// `axis` is the chart's QLogValueAxis (not owned), `plotArea` the chart's plot area in this
/// item's coordinates (the item lies over the chart item, at the same place and size).
class CLogAxisGridItem : public CChartOverlayItem
{
    Q_OBJECT
    Q_PROPERTY(QObject* axis READ axis WRITE setAxis NOTIFY axisChanged)
    Q_PROPERTY(int minorTickCount READ minorTickCount WRITE setMinorTickCount NOTIFY minorTickCountChanged)
    /// Whether this item draws the grid: only with OpenGL (its lines need a shader of their
    /// own); otherwise the chart keeps drawing its own.
    Q_PROPERTY(bool drawsGrid READ drawsGrid NOTIFY drawsGridChanged)

public:
    /// One horizontal line: its row position (item coordinates) and whether it is a decade's.
    struct Line
    {
        double y = 0.0;
        bool major = false;
    };

    explicit CLogAxisGridItem(QQuickItem* parent = nullptr);
    ~CLogAxisGridItem() override;

    /// Registers the items of "Quvexal.Charts" 1.0 for QML: this one as LogAxisGrid, and
    /// SeriesDiscs.
    static void RegisterQmlType();

    QObject* axis() const;
    void setAxis(QObject* axis);
    bool drawsGrid() const { return DrawsWithOpenGL(); }
    int minorTickCount() const { return m_MinorTickCount; }
    void setMinorTickCount(int count);

    /// The lines the chart's vertical log axis from `min` to `max` (base `base`, `minorTicks`
    /// minor ticks per decade) draws across `area`: its decades where the chart places them,
    /// each minor line on the whole row the chart rounds it to; only those within the area.
    static QVector<Line> Lines(double min, double max, double base, int minorTicks, const QRectF& area);

signals:
    void axisChanged();
    void drawsGridChanged();
    void minorTickCountChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void WindowChanged(bool openGLChanged) override;

private:
    /// What a row of the pattern texture holds: the coverage of a line of the decades' pen, of
    /// the minor pen, and of a minor tick's mark (the axis line's pen, kMinorTickLength long,
    /// left of the plot).
    enum class Kind
    {
        Major,
        Minor,
        MinorTick
    };
    static constexpr int kPatternRows = 3;
    static constexpr double kMinorTickLength = 2.0;

    /// The coverage along one row of a line of each pen from the plot's left to its right
    /// edge, drawn by the same painter the chart uses, in device pixels (`scale` of them per
    /// unit) from column `first` on, `width` of them, one row per Kind.
    QImage PatternImage(int first, int width, double scale) const;

    QPointer<QtCharts::QLogValueAxis> m_Axis;
    bool m_PatternStale = true;
    QVector3D m_Pattern;  ///< first column, columns and pixel ratio of the pattern in use
    int m_MinorTickCount = 8;
};
