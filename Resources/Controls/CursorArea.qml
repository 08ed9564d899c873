// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the pointing hand over a clickable control without taking its presses.
import QtQuick 2.15

MouseArea {
    anchors.fill: parent
    acceptedButtons: Qt.NoButton
    hoverEnabled: false
    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
}
