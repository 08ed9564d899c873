// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quick/CChartOverlayItem.h"

#include <QGraphicsScene>
#include <QQuickWindow>
#include <QSGRendererInterface>

// Decides when a chart overlay repaints. On entering a parent it looks for the chart's scene and
// queues its own update behind that scene's changes; Redraw then leaves the update to that
// connection. On a window change it records whether OpenGL draws there and tells the subclass.
// ItemHasContents is set because Qt calls updatePaintNode only on items that have it.
CChartOverlayItem::CChartOverlayItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void CChartOverlayItem::setPlotArea(const QRectF& area)
{
    if (area == m_PlotArea) {
        return;
    }
    m_PlotArea = area;
    Redraw();
    emit plotAreaChanged();
}

void CChartOverlayItem::Redraw()
{
    if (!m_FollowsScene) {
        update();
    }
}

bool CChartOverlayItem::FollowScene()
{
    QQuickItem* chart = parentItem();
    // The chart item paints a graphics scene of its own, its child, into the image it shows.
    auto* scene = chart ? chart->findChild<QGraphicsScene*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!scene) {
        return false;
    }
    connect(scene, &QGraphicsScene::changed, this, &QQuickItem::update, Qt::QueuedConnection);
    return true;
}

void CChartOverlayItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemParentHasChanged) {
        m_FollowsScene = FollowScene();
    }
    if (change == ItemSceneChange) {
        const bool openGL = value.window && value.window->rendererInterface() &&
                            value.window->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
        const bool changed = openGL != m_OpenGL;
        // Stored before the call below, because subclasses emit signals there whose listeners read
        // DrawsWithOpenGL.
        m_OpenGL = openGL;
        WindowChanged(changed);
    }
    QQuickItem::itemChange(change, value);
}
