// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickItem>
#include <QRectF>

/// A scene-graph item that draws part of a Qt Charts chart beside the chart's own image: it is
/// a child of the chart item, at the same place and size, and `plotArea` is the chart's plot
/// area in its coordinates. It updates when the chart repaints its scene, queued behind that
/// repaint, so that the window shows its new pixels in the same frame as the chart's new image,
/// not in a frame of their own one step ahead of it; without the chart's scene (another
/// parent), it updates on its own changes. It draws only where the window draws with OpenGL.
class CChartOverlayItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QRectF plotArea READ plotArea WRITE setPlotArea NOTIFY plotAreaChanged)

public:
    QRectF plotArea() const { return m_PlotArea; }
    void setPlotArea(const QRectF& area);

signals:
    void plotAreaChanged();

protected:
    explicit CChartOverlayItem(QQuickItem* parent = nullptr);

    /// Whether the window the item is in draws with OpenGL.
    bool DrawsWithOpenGL() const { return m_OpenGL; }
    /// The item entered another window (or none); `openGLChanged` tells whether
    /// DrawsWithOpenGL changed with it.
    virtual void WindowChanged(bool openGLChanged) = 0;

    void itemChange(ItemChange change, const ItemChangeData& value) override;

protected slots:
    /// A change to draw: at once, or with the chart's next repaint when the item follows it.
    void Redraw();

private:
    /// Follows the repaints of the parent chart's scene; false when the parent has none.
    bool FollowScene();

    QRectF m_PlotArea;
    bool m_FollowsScene = false;
    bool m_OpenGL = false;
};
