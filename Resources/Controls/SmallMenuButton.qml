// SPDX-License-Identifier: GPL-3.0-or-later
// A button of the small page menu: the image alone when closed, image and text when expanded.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Utils/Style.js" as Style

Button {
    id: root

    property string imageSource: ""
    property int imageSize: 40
    property int imageLeftMargin: 10
    property bool isCurrentPage: false
    property bool isExpanded: false
    property int expandedWidth: Style.SmallMainMenuExpandedWidth
    property int closedWidth: Style.SmallMainMenuClosedWidth
    property bool forceBackgroundWhite: false

    width: isExpanded ? expandedWidth - 1 : closedWidth
    height: Style.SmallMainMenuButtonHeight
    padding: 0

    contentItem: Item {
        clip: true
        Image {
            id: image
            anchors.left: parent.left
            anchors.leftMargin: root.imageLeftMargin
            anchors.verticalCenter: parent.verticalCenter
            width: root.imageSize
            height: root.imageSize
            sourceSize: Qt.size(root.imageSize, root.imageSize)
            source: root.imageSource
            fillMode: Image.PreserveAspectFit
        }
        Text {
            visible: root.isExpanded
            anchors.left: image.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: root.text
            font.family: Style.LetterFontFamily
            font.pointSize: 12
            font.bold: root.isCurrentPage
            color: Style.DarkText
        }
    }

    background: Rectangle {
        color: root.pressed || root.isCurrentPage || root.forceBackgroundWhite ? Style.White : Style.LightGrey
    }

    FocusFrame {
        objectName: "focusFrame"
    }
    CursorArea {}
}
