// SPDX-License-Identifier: GPL-3.0-or-later
// A button of the large page menu: image above the page name.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Utils/Style.js" as Style

Button {
    id: root

    property string imageSource: ""
    property bool isCurrentPage: false

    width: Style.MainMenuWidth
    height: Style.MainMenuButtonHeight
    enabled: !isCurrentPage
    hoverEnabled: true
    padding: 0

    contentItem: Item {
        Image {
            id: image
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 18
            width: 55
            height: 55
            sourceSize: Qt.size(55, 55)
            source: root.imageSource
            fillMode: Image.PreserveAspectFit
            opacity: root.isCurrentPage || root.enabled ? 1.0 : 0.5
        }
        Text {
            anchors.top: image.bottom
            anchors.topMargin: 8
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 4
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.text
            font.family: Style.LetterFontFamily
            font.pointSize: 14
            color: root.isCurrentPage || root.enabled ? Style.DarkText : Style.LightText
        }
    }

    background: Rectangle {
        color: root.isCurrentPage ? "transparent" : (root.pressed ? Style.DarkGrey : Style.LightGrey)
        Rectangle {
            // The current page's button opens onto the page: no border on its right.
            visible: !root.isCurrentPage
            anchors.right: parent.right
            width: Style.BorderWidth
            height: parent.height
            color: Style.BorderColor
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Style.BorderWidth
            color: Style.BorderColor
        }
    }

    FocusFrame {
        objectName: "focusFrame"
    }
    CursorArea {}
}
