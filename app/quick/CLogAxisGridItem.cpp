// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quick/CLogAxisGridItem.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGTexture>
#include <QVarLengthArray>
#include <QtCharts/QLogValueAxis>
#include <QtQml>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/quick/CCoverageNode.h"
#include "app/quick/CSeriesDiscsItem.h"

// Works out the rows of a logarithmic axis's decade and minor lines and draws them as textured
// quads. Axis signals ask for a redraw; updatePaintNode then calls Lines for the positions, reuses
// or rebuilds a pattern texture holding the pens' coverage along a row, and shares each line out
// over the one or two pixel rows it touches. Pen, axis and window changes mark the pattern stale,
// while a new range by itself just moves quads. Without OpenGL, an axis or lines to show, the node
// is removed.
CLogAxisGridItem::CLogAxisGridItem(QQuickItem* parent) : CChartOverlayItem(parent) {}

CLogAxisGridItem::~CLogAxisGridItem() = default;

void CLogAxisGridItem::RegisterQmlType()
{
    qmlRegisterType<CLogAxisGridItem>("Quvexal.Charts", 1, 0, "LogAxisGrid");
    CSeriesDiscsItem::RegisterQmlType();
}

QObject* CLogAxisGridItem::axis() const { return m_Axis.data(); }

void CLogAxisGridItem::setAxis(QObject* axis)
{
    auto* log = qobject_cast<QtCharts::QLogValueAxis*>(axis);
    if (log == m_Axis) {
        return;
    }
    if (m_Axis) {
        disconnect(m_Axis, nullptr, this, nullptr);
    }
    m_Axis = log;
    if (m_Axis) {
        const auto redraw = [this] { Redraw(); };
        // Pen styles such as dashes are baked into the texture, so a pen change must rebuild it;
        // the other signals just move, add or remove quads.
        const auto newPens = [this] {
            m_PatternStale = true;
            Redraw();
        };
        connect(m_Axis, &QtCharts::QLogValueAxis::rangeChanged, this, redraw);
        connect(m_Axis, &QtCharts::QLogValueAxis::baseChanged, this, redraw);
        connect(m_Axis, &QtCharts::QLogValueAxis::minorTickCountChanged, this, redraw);
        connect(m_Axis, &QtCharts::QAbstractAxis::gridLinePenChanged, this, newPens);
        connect(m_Axis, &QtCharts::QAbstractAxis::minorGridLinePenChanged, this, newPens);
        connect(m_Axis, &QtCharts::QAbstractAxis::linePenChanged, this, newPens);
        connect(m_Axis, &QtCharts::QAbstractAxis::lineVisibleChanged, this, redraw);
    }
    m_PatternStale = true;
    // Direct, not through Redraw: swapping the axis here need not repaint the chart's scene, and a
    // following item could then wait for a signal that does not come.
    update();
    emit axisChanged();
}

void CLogAxisGridItem::setMinorTickCount(int count)
{
    if (count == m_MinorTickCount) {
        return;
    }
    m_MinorTickCount = count;
    update();
    emit minorTickCountChanged();
}

void CLogAxisGridItem::WindowChanged(bool openGLChanged)
{
    if (openGLChanged) {
        emit drawsGridChanged();
    }
    // A texture belongs to the window that made it, so the new window needs its own even if both
    // use OpenGL.
    m_PatternStale = true;
}

QVector<CLogAxisGridItem::Line> CLogAxisGridItem::Lines(double min, double max, double base, int minorTicks,
                                                        const QRectF& area)
{
    QVector<Line> lines;
    // Written as negations so that a NaN, which is not greater than anything, is turned away too.
    if (!(min > 0.0) || !(max > 0.0) || !(base > 1.0) || !std::isfinite(min) || !std::isfinite(max) ||
        !(area.height() > 0.0)) {
        return lines;
    }
    const double logBase = std::log10(base);
    const double logMin = std::log10(min) / logBase;
    const double logMax = std::log10(max) / logBase;
    if (!(logMin != logMax)) {
        return lines;
    }
    const double edge = std::min(logMin, logMax);
    const double perDecade = area.height() / std::fabs(logMax - logMin);
    const double bottom = area.bottom();
    const double top = area.top();
    const auto within = [top, bottom](double y) { return y >= top && y <= bottom; };

    // The decades, from the bottom up, where the chart places them.
    const int decades = std::abs(int(std::ceil(logMax) - std::ceil(logMin)));
    QVector<double> ticks;
    ticks.reserve(decades + 2);
    for (int i = 0; i < decades; ++i) {
        const double y = (std::ceil(edge) + i) * -perDecade - edge * -perDecade + bottom;
        ticks.append(y);
        if (within(y)) {
            lines.append({y, true});
        }
    }
    // One more decade below and above, for the minor lines of the partly shown decades.
    double spacing = perDecade;
    if (ticks.size() >= 2) {
        spacing = ticks[0] - ticks[1];
    }
    // No decade inside, as for 2 to 5 in base 10: the ticks of 1 and 10, both outside the area,
    // are used so that the minor lines of 3 and 4 between them are still found.
    if (ticks.isEmpty()) {
        ticks = {bottom - (std::floor(logMin) - logMin) * perDecade, bottom - (std::ceil(logMax) - logMin) * perDecade};
    } else {
        ticks.prepend(ticks.first() + spacing);
        ticks.append(ticks.last() - spacing);
    }
    // A negative count means one minor line per whole step: base 10 gives 8, base 2 gives 0.
    if (minorTicks < 0) {
        minorTicks = std::max(int(std::floor(base)) - 2, 0);
    }
    for (int i = 0; i + 1 < ticks.size(); ++i) {
        for (int j = 1; j <= minorTicks; ++j) {
            // Evenly spaced in value, not in height: base 10 with 8 ticks gives 2, 3 and so on up
            // to 9. With a tick at 300 and a spacing of 100, value 2 lands at floor(269.9) + 1 =
            // 270.
            const double value = double(j) * (base - 1.0) / double(minorTicks + 1) + 1.0;
            const double y = std::floor(ticks[i] - spacing * std::log10(value) / logBase) + 1.0;
            if (within(y)) {
                lines.append({y, false});
            }
        }
    }
    return lines;
}

QImage CLogAxisGridItem::PatternImage(int first, int width, double scale) const
{
    QImage image(width, kPatternRows, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!m_Axis) {
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pens[kPatternRows] = {m_Axis->gridLinePen(), m_Axis->minorGridLinePen(), m_Axis->linePen()};
    for (int row = 0; row < kPatternRows; ++row) {
        QPen pen = pens[row];
        pen.setColor(Qt::white);
        painter.setPen(pen);
        // The middle of the row, so a one-pixel line fills its own row and stays out of the next
        // pen's.
        const double y = row + 0.5;
        const double from = row == int(Kind::MinorTick) ? plotArea().left() - kMinorTickLength : plotArea().left();
        const double to = row == int(Kind::MinorTick) ? plotArea().left() : plotArea().right();
        painter.drawLine(QPointF(from * scale - first, y), QPointF(to * scale - first, y));
    }
    return image;
}

QSGNode* CLogAxisGridItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* /*data*/)
{
    auto* node = static_cast<CCoverageNode*>(old);
    QVector<Line> lines;
    if (m_Axis && DrawsWithOpenGL()) {
        lines = Lines(m_Axis->min(), m_Axis->max(), m_Axis->base(), m_MinorTickCount, plotArea());
    }
    if (lines.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new CCoverageNode;
        m_PatternStale = true;
    }
    // The chart paints its scene into an image of its size in device pixels, at the window's
    // pixel ratio, and shows that image over its whole rectangle: the lines are worked out in
    // that image's pixels and placed where its pixels land.
    const double ratio = window()->effectiveDevicePixelRatio();
    // The size is rounded before and after scaling, so a pixel need not be 1 / ratio wide: width
    // 100.4 at ratio 1.5 gives 100 * 1.5 = 150 pixels of 100.4 / 150 units each.
    const QSize imageSize = QSizeF(width(), height()).toSize() * ratio;
    if (imageSize.isEmpty()) {
        delete node;
        return nullptr;
    }
    const double toItemX = width() / imageSize.width();
    const double toItemY = height() / imageSize.height();
    // Leaves spare columns at both ends. A plot from 40 to 440 at ratio 1 gives first = 38 - 1 =
    // 37 and 442 - 37 = 405 columns, 37 to 441.
    const int first = int(std::floor((plotArea().left() - kMinorTickLength) * ratio)) - 1;
    const int columns = std::max(1, int(std::ceil(plotArea().right() * ratio)) + 2 - first);
    const QVector3D pattern{float(first), float(columns), float(ratio)};
    if (m_PatternStale || !node->HasTexture() || pattern != m_Pattern) {
        node->SetTexture(window()->createTextureFromImage(PatternImage(first, columns, ratio)));
        m_Pattern = pattern;
        m_PatternStale = false;
    }

    // A one-pixel line at y covers the row it falls in and the next one as the chart's painter
    // shares it out: in 1/256 steps of its position's fraction, the lower row the fraction.
    const QColor colors[kPatternRows] = {m_Axis->gridLinePen().color(), m_Axis->minorGridLinePen().color(),
                                         m_Axis->linePen().color()};
    const bool ticks = m_Axis->isLineVisible();
    struct Row
    {
        int y;
        int coverage;
        Kind kind;
    };
    QVarLengthArray<Row, 512> rows;
    const auto add = [&rows](int row, int lower, Kind kind) {
        if (lower < 255) {
            rows.append({row, 255 - lower, kind});
        }
        if (lower > 0) {
            rows.append({row + 1, lower, kind});
        }
    };
    for (const Line& line : lines) {
        // The line's upper edge in 16.16 fixed point. y = 100.3 at ratio 1 gives 99.8: row 99 and
        // lower = 204, so row 99 gets coverage 51 and row 100 gets 204. Rounding down also holds
        // for negative positions: y = 0.2 gives row -1.
        const qint64 fixed = qint64(std::floor((line.y * ratio - 0.5) * 65536.0));
        const int row = int(fixed >> 16);
        const int lower = int((fixed & 0xffff) >> 8);
        add(row, lower, line.major ? Kind::Major : Kind::Minor);
        // A quad of its own over the same width: the tick's pattern row is transparent except just
        // left of the plot.
        if (!line.major && ticks) {
            add(row, lower, Kind::MinorTick);
        }
    }
    CCoverageNode::Vertex* next = node->Allocate(int(rows.size()));
    const double left = first * toItemX;
    const double right = (first + columns) * toItemX;
    for (const Row& row : rows) {
        // The middle of the pattern row, at 1/6, 1/2 or 5/6; the quad reads this one row over its
        // whole height.
        const double v = (double(row.kind) + 0.5) / double(kPatternRows);
        CCoverageNode::AddQuad(next, QRectF(QPointF(left, row.y * toItemY), QPointF(right, (row.y + 1) * toItemY)),
                               QRectF(QPointF(0.0, v), QPointF(1.0, v)), colors[int(row.kind)], row.coverage);
    }
    return node;
}
