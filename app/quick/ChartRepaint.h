// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QQuickItem;

namespace ChartRepaint {

/// Makes `item` (a child of a Qt Charts chart item, drawing part of that chart) update when the
/// chart repaints its scene, queued behind the chart's own repaint, so that the window shows the
/// item's new pixels in the same frame as the chart's new image, not in a frame of their own
/// one step ahead of it. Returns whether the chart's scene was found (without it, the item has
/// to update on its own signals).
bool FollowScene(QQuickItem* item);

}  // namespace ChartRepaint
