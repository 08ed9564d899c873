// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard-focus mark of a button: an accent-coloured frame along its edges, shown while the
// button has the focus that Tab or the arrow keys gave it (not after a mouse click).
import QtQuick 2.15
import "../Utils/Style.js" as Style

Rectangle {
    // The control whose focus is shown; by default the item the frame is placed in.
    property Item control: parent

    anchors.fill: parent
    z: 1
    color: "transparent"
    border.width: Style.FocusBorderWidth
    border.color: Style.AccentColor
    visible: control !== null && control.visualFocus === true
}
