// SPDX-License-Identifier: GPL-3.0-or-later
// A frameless image button with a tool tip, as in the status and settings bars.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import "../Utils/Style.js" as Style

Button {
    id: root

    property string imageSource: ""
    property int sourceSize: 20
    property string toolTipText: ""

    implicitWidth: sourceSize + 10
    implicitHeight: sourceSize + 10
    padding: 0
    hoverEnabled: true
    // Reached with Tab; a click leaves the keyboard focus where it was.
    focusPolicy: Qt.TabFocus

    contentItem: Item {
        Image {
            id: image
            anchors.centerIn: parent
            width: root.sourceSize
            height: root.sourceSize
            sourceSize: Qt.size(root.sourceSize, root.sourceSize)
            source: root.imageSource
            fillMode: Image.PreserveAspectFit
            opacity: root.enabled ? 1.0 : 0.4
            visible: !root.pressed
        }
        ColorOverlay {
            anchors.fill: image
            source: image
            color: "#303030"
            visible: root.pressed
        }
    }
    background: Rectangle {
        color: root.hovered ? Style.LightGrey : "transparent"
    }

    ZLCToolTip {
        visible: root.hovered && root.toolTipText !== ""
        text: root.toolTipText
    }
    FocusFrame {
        objectName: "focusFrame"
    }
    CursorArea {}
}
