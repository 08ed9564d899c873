// SPDX-License-Identifier: GPL-3.0-or-later
// A command button of the action bars: a square image field left of the text.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Utils/Style.js" as Style

Button {
    id: root

    property string image: ""
    property int pointSize: 12

    // 150 wide, or wider where the text needs it: a command must never read as a fragment.
    implicitWidth: Math.max(150, leftPadding + availableHeight + label.anchors.leftMargin + label.implicitWidth
                                 + label.anchors.rightMargin + rightPadding)
    implicitHeight: 50
    padding: 0
    hoverEnabled: true

    contentItem: Item {
        Rectangle {
            id: imageField
            anchors.left: parent.left
            anchors.top: parent.top
            width: parent.height
            height: parent.height
            color: root.enabled ? (root.pressed ? Style.BorderColor : Style.DarkGrey) : Style.LightGrey
            Image {
                id: icon
                anchors.centerIn: parent
                width: parent.width / 2
                height: parent.height / 2
                sourceSize: Qt.size(width, height)
                source: root.image
                fillMode: Image.PreserveAspectFit
            }
            Rectangle {
                // Disabled: the image fades behind a half-transparent white veil.
                anchors.fill: icon
                visible: !root.enabled
                color: Qt.rgba(1, 1, 1, 0.5)
            }
        }
        Text {
            id: label
            anchors.left: imageField.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.family: Style.LetterFontFamily
            font.pointSize: root.pointSize
            color: root.enabled ? Style.DarkText : Style.LightText
            elide: Text.ElideRight
        }
    }
    background: Rectangle {
        color: root.enabled ? (root.pressed ? Style.DarkGrey : Style.White) : Style.LightGrey
        border.width: root.visualFocus ? Style.FocusBorderWidth : Style.BorderWidth
        border.color: root.visualFocus ? Style.AccentColor : Style.BorderColor
    }
    CursorArea {}
}
