// SPDX-License-Identifier: GPL-3.0-or-later
// The triangle of one half of the Meter compass: its base stands on the bar's middle, centred on
// the half's height and `baseHeight` high, its tip `tipWidth` away from it. Drawn with plain
// rectangles (the two halves of the fill, each a turned rectangle cut by a box, and the three
// edges) rather than a Shape: a Shape whose path changes is triangulated again while the window
// polishes its items, which makes the window draw one more frame after each block shown.
import QtQuick 2.15
import "../Utils/Style.js" as Style

Item {
    id: root

    /// True for the left half: the base on the right edge, the tip pointing left.
    property bool pointsLeft: false
    property real tipWidth: 0
    property real baseHeight: 0

    readonly property real strokeWidth: 3
    readonly property real baseTop: (height - baseHeight) / 2
    readonly property real edgeLength: Math.sqrt(tipWidth * tipWidth + baseHeight * baseHeight / 4)
    readonly property real edgeAngle: Math.atan2(baseHeight / 2, tipWidth) * 180 / Math.PI
    // Deep enough to fill the box that cuts it whatever the angle.
    readonly property real fillDepth: tipWidth + baseHeight + 1

    // Drawn pointing right from the left edge; the left half is its mirror image.
    transform: Scale {
        origin.x: root.width / 2
        xScale: root.pointsLeft ? -1 : 1
    }

    Item {
        x: 0
        y: root.baseTop
        width: root.tipWidth
        height: root.baseHeight / 2
        clip: true
        Rectangle {
            width: root.edgeLength
            height: root.fillDepth
            color: Qt.lighter(Style.AccentColor, 1.6)
            transformOrigin: Item.TopLeft
            rotation: root.edgeAngle
        }
    }
    Item {
        x: 0
        y: root.height / 2
        width: root.tipWidth
        height: root.baseHeight / 2
        clip: true
        Rectangle {
            y: root.baseHeight / 2 - height
            width: root.edgeLength
            height: root.fillDepth
            color: Qt.lighter(Style.AccentColor, 1.6)
            transformOrigin: Item.BottomLeft
            rotation: -root.edgeAngle
        }
    }
    Rectangle {
        x: 0
        y: root.baseTop - root.strokeWidth / 2
        width: root.edgeLength + root.strokeWidth / 2
        height: root.strokeWidth
        color: Style.AccentColor
        transformOrigin: Item.Left
        rotation: root.edgeAngle
    }
    Rectangle {
        x: 0
        y: root.height - root.baseTop - root.strokeWidth / 2
        width: root.edgeLength + root.strokeWidth / 2
        height: root.strokeWidth
        color: Style.AccentColor
        transformOrigin: Item.Left
        rotation: -root.edgeAngle
    }
    Rectangle {
        x: -root.strokeWidth / 2
        y: root.baseTop - root.strokeWidth / 2
        width: root.strokeWidth
        height: root.baseHeight + root.strokeWidth
        color: Style.AccentColor
    }
}
