// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quick/ChartRepaint.h"

#include <QGraphicsScene>
#include <QQuickItem>

namespace ChartRepaint {

bool FollowScene(QQuickItem* item)
{
    QQuickItem* chart = item ? item->parentItem() : nullptr;
    // The chart item paints a graphics scene of its own, its child, into the image it shows.
    auto* scene = chart ? chart->findChild<QGraphicsScene*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!scene) {
        return false;
    }
    QObject::connect(scene, &QGraphicsScene::changed, item, &QQuickItem::update, Qt::QueuedConnection);
    return true;
}

}  // namespace ChartRepaint
