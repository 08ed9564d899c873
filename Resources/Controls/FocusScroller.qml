// SPDX-License-Identifier: GPL-3.0-or-later
// Scrolls `flickable` so that the item inside it that has the keyboard focus is in view, with
// `margin` pixels around it, whenever the focus moves (Tab, Shift+Tab, a click). Not an item,
// so it can sit in a scroll view without counting as its content.
import QtQuick 2.15
import QtQuick.Window 2.15

QtObject {
    id: root

    property Flickable flickable: null
    property int margin: 20
    readonly property var window: flickable ? flickable.Window.window : null

    function isInside(item) {
        for (var p = item; p; p = p.parent) {
            if (p === flickable.contentItem)
                return true
        }
        return false
    }

    function reveal(item) {
        if (!flickable || !item || !isInside(item))
            return
        var top = item.mapToItem(flickable.contentItem, 0, 0).y
        var bottom = top + item.height
        var largest = Math.max(0, flickable.contentHeight - flickable.height)
        if (top - margin < flickable.contentY)
            flickable.contentY = Math.max(0, top - margin)
        else if (bottom + margin > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(largest, bottom + margin - flickable.height)
    }

    property Connections focusWatcher: Connections {
        target: root.window
        function onActiveFocusItemChanged() {
            root.reveal(root.window.activeFocusItem)
        }
    }
}
