// SPDX-License-Identifier: GPL-3.0-or-later
// A small image button of the chart tool rows and the 3-D views; the label is its tool tip.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Utils/Style.js" as Style

Button {
    id: root

    property string image: ""
    property string label: ""

    implicitWidth: 30
    implicitHeight: 30
    padding: 0
    hoverEnabled: true
    // Reached with Tab; a click leaves the keyboard focus where it was.
    focusPolicy: Qt.TabFocus

    contentItem: Item {
        Image {
            anchors.centerIn: parent
            width: root.width * 0.8
            height: root.height * 0.8
            sourceSize: Qt.size(width, height)
            source: root.image
            fillMode: Image.PreserveAspectFit
            opacity: root.enabled ? 1.0 : 0.4
        }
    }
    background: Rectangle {
        color: root.pressed || root.checked ? Style.DarkGrey : (root.hovered ? Style.LightGrey : "transparent")
        border.width: root.checked ? Style.BorderWidth : 0
        border.color: Style.BorderColor
    }
    ZLCToolTip {
        visible: root.hovered && root.label !== ""
        text: root.label
    }
    FocusFrame {
        objectName: "focusFrame"
    }
    CursorArea {}
}
