// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quick/CSeriesDiscsItem.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGTexture>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QXYSeries>
#include <QtQml>
#include <cmath>

#include "app/quick/CCoverageNode.h"

// Draws a disc at each plottable point of a series, copied from an atlas that holds the same disc
// at 64 x 64 fractions of a pixel. Series and axis signals ask for a redraw; updatePaintNode then
// maps the current points through Centres, rebuilds the atlas if its pixel radius changed, and
// picks for each centre the cell nearest to its fraction. It shows nothing unless it has OpenGL, a
// series, both axes and a positive radius.
CSeriesDiscsItem::CSeriesDiscsItem(QQuickItem* parent) : CChartOverlayItem(parent) {}

CSeriesDiscsItem::~CSeriesDiscsItem() = default;

void CSeriesDiscsItem::RegisterQmlType() { qmlRegisterType<CSeriesDiscsItem>("Quvexal.Charts", 1, 0, "SeriesDiscs"); }

QObject* CSeriesDiscsItem::series() const { return m_Series.data(); }

void CSeriesDiscsItem::setSeries(QObject* series)
{
    auto* xy = qobject_cast<QtCharts::QXYSeries*>(series);
    if (xy == m_Series) {
        return;
    }
    if (m_Series) {
        disconnect(m_Series, nullptr, this, nullptr);
    }
    m_Series = xy;
    if (m_Series) {
        const auto redraw = [this] { Redraw(); };
        connect(m_Series, &QtCharts::QXYSeries::pointsReplaced, this, redraw);
        connect(m_Series, &QtCharts::QXYSeries::pointReplaced, this, redraw);
        connect(m_Series, &QtCharts::QXYSeries::pointAdded, this, redraw);
        connect(m_Series, &QtCharts::QXYSeries::pointRemoved, this, redraw);
        connect(m_Series, &QtCharts::QXYSeries::pointsRemoved, this, redraw);
        connect(m_Series, &QtCharts::QXYSeries::colorChanged, this, redraw);
    }
    update();
    emit seriesChanged();
}

QObject* CSeriesDiscsItem::axisX() const { return m_AxisX.data(); }

QObject* CSeriesDiscsItem::axisY() const { return m_AxisY.data(); }

void CSeriesDiscsItem::setAxisX(QObject* axis) { SetAxis(m_AxisX, axis); }

void CSeriesDiscsItem::setAxisY(QObject* axis) { SetAxis(m_AxisY, axis); }

void CSeriesDiscsItem::SetAxis(QPointer<QtCharts::QAbstractAxis>& held, QObject* axis)
{
    auto* a = qobject_cast<QtCharts::QAbstractAxis*>(axis);
    if (a == held) {
        return;
    }
    if (held) {
        disconnect(held, nullptr, this, nullptr);
    }
    held = a;
    // Connected by name at run time, so Redraw must stay a slot, and an axis whose range signal
    // carries other argument types would be held without being followed.
    if (a) {
        // The value and the logarithmic axis each have a range signal of their own.
        connect(a, SIGNAL(rangeChanged(qreal, qreal)), this, SLOT(Redraw()));
    }
    update();
    emit axesChanged();
}

void CSeriesDiscsItem::setRadius(double radius)
{
    if (radius == m_Radius) {
        return;
    }
    m_Radius = radius;
    // The chart's scene need not change with the radius, so the item asks for its own update
    // instead of going through Redraw.
    update();
    emit radiusChanged();
}

void CSeriesDiscsItem::WindowChanged(bool openGLChanged)
{
    if (openGLChanged) {
        emit drawsDiscsChanged();
    }
    // 0 never equals a radius that is drawn, so the next paint makes an atlas for the new window,
    // which cannot use the old one's texture.
    m_AtlasRadius = 0.0;
}

QVector<QPointF> CSeriesDiscsItem::Centres(const QVector<QPointF>& points, double xMin, double xMax, double yMin,
                                           double yMax, const QRectF& area)
{
    QVector<QPointF> centres;
    // Equal bounds would divide by zero below, and the logarithm needs bounds above 0.
    if (!(xMax != xMin) || !(yMin > 0.0) || !(yMax > 0.0) || !(yMax != yMin)) {
        return centres;
    }
    centres.reserve(points.size());
    // For X from 0 to 10 and Y from 1 to 1000 over an area 100 wide and 300 high at the origin,
    // the point (5, 10) goes to x = 5 * 10 = 50 and y = 300 - 1 * 100 = 200.
    const double perX = area.width() / (xMax - xMin);
    const double logMin = std::log10(yMin);
    const double perDecade = area.height() / (std::log10(yMax) - logMin);
    for (const QPointF& p : points) {
        if (!(p.y() > 0.0) || !std::isfinite(p.x()) || !std::isfinite(p.y())) {
            continue;
        }
        centres.append(
            QPointF(area.left() + (p.x() - xMin) * perX, area.bottom() - (std::log10(p.y()) - logMin) * perDecade));
    }
    return centres;
}

QImage CSeriesDiscsItem::DiscAtlas(double radius, int cell, int margin)
{
    QImage atlas(kSteps * cell, kSteps * cell, QImage::Format_ARGB32_Premultiplied);
    atlas.fill(Qt::transparent);
    QPainter painter(&atlas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int j = 0; j < kSteps; ++j) {
        for (int i = 0; i < kSteps; ++i) {
            // Column i shifts the disc right by i/64 of a pixel and row j down by j/64. With
            // radius 3 the margin is 4 and the cell 9, so a disc spans from 1 at the least to just
            // under 8 within its cell and stays clear of its neighbours.
            const QPointF centre(i * cell + margin + double(i) / kSteps, j * cell + margin + double(j) / kSteps);
            painter.drawEllipse(centre, radius, radius);
        }
    }
    return atlas;
}

QSGNode* CSeriesDiscsItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* /*data*/)
{
    auto* node = static_cast<CCoverageNode*>(old);
    QVector<QPointF> centres;
    if (DrawsWithOpenGL() && m_Series && m_AxisX && m_AxisY && m_Radius > 0.0) {
        centres =
            Centres(m_Series->pointsVector(), m_AxisX->property("min").toDouble(), m_AxisX->property("max").toDouble(),
                    m_AxisY->property("min").toDouble(), m_AxisY->property("max").toDouble(), plotArea());
    }
    // As the chart paints its scene: into an image of its size in device pixels, at the
    // window's pixel ratio, shown over its whole rectangle.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize imageSize = QSizeF(width(), height()).toSize() * ratio;
    if (centres.isEmpty() || imageSize.isEmpty()) {
        delete node;
        return nullptr;
    }
    const double radius = m_Radius * ratio;
    const int margin = int(std::ceil(radius)) + 1;
    const int cell = 2 * margin + 1;
    if (!node) {
        node = new CCoverageNode;
        m_AtlasRadius = 0.0;
    }
    // Compared in device pixels, so a new pixel ratio rebuilds the atlas too; otherwise its 4096
    // discs are not drawn again.
    if (m_AtlasRadius != radius || !node->HasTexture()) {
        node->SetTexture(window()->createTextureFromImage(DiscAtlas(radius, cell, margin)));
        m_AtlasRadius = radius;
    }
    const double toItemX = width() / imageSize.width();
    const double toItemY = height() / imageSize.height();
    const double span = double(kSteps * cell);
    const QColor color = m_Series->color();
    CCoverageNode::Vertex* next = node->Allocate(centres.size());
    for (const QPointF& centre : centres) {
        // The disc drawn nearest to the centre's place in the image's pixels.
        const double x = centre.x() * ratio;
        const double y = centre.y() * ratio;
        double column = std::floor(x);
        double row = std::floor(y);
        // Rounding to the nearest 1/64 can reach the next pixel, and there is no cell for step 64:
        // x = 10.995 gives 63.68, so 64, which becomes step 0 of column 11.
        int i = int(std::lround((x - column) * kSteps));
        int j = int(std::lround((y - row) * kSteps));
        if (i == kSteps) {
            i = 0;
            column += 1.0;
        }
        if (j == kSteps) {
            j = 0;
            row += 1.0;
        }
        // The disc sits `margin` pixels into its cell, so the cell starts that far before it. x =
        // 10.3 with margin 4 gives i = 19 and left = 6, and the centre lands at 6 + 4 + 19/64 =
        // 10.297.
        const double left = column - margin;
        const double top = row - margin;
        const QRectF place(QPointF(left * toItemX, top * toItemY),
                           QPointF((left + cell) * toItemX, (top + cell) * toItemY));
        // As many texels as the quad has pixels, so nearest filtering copies the cell unchanged.
        const QRectF texels(QPointF(i * cell / span, j * cell / span),
                            QPointF((i + 1) * cell / span, (j + 1) * cell / span));
        // Full coverage: the soft edge comes from the atlas, and the series colour's own alpha
        // still applies.
        CCoverageNode::AddQuad(next, place, texels, color, 255);
    }
    return node;
}
