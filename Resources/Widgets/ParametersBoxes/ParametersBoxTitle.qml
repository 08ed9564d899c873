// SPDX-License-Identifier: GPL-3.0-or-later
// The title bar of a parameter box: the title in capitals and an arrow that shows whether the
// box is open; a click, or Space or Enter while it has the keyboard focus (Tab reaches it), asks
// the box to open or close.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../Controls"
import "../../Utils/Style.js" as Style

AbstractButton {
    id: root

    property string title: ""
    property bool expanded: true
    // Swaps the arrows (a box that opens upwards).
    property bool invertArrow: false

    signal toggled()

    implicitWidth: Style.ParametersPanelWidth
    implicitHeight: 35
    padding: 0
    // Reached with Tab; a click leaves the keyboard focus where it was.
    focusPolicy: Qt.TabFocus
    Accessible.name: title

    onClicked: root.toggled()
    Keys.onReturnPressed: root.toggled()
    Keys.onEnterPressed: root.toggled()

    background: Item {}
    contentItem: Item {
        ZLCLabel {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.right: arrow.left
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            capitalization: Font.AllUppercase
            pointSize: 12
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
        }
        Image {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            sourceSize: Qt.size(14, 14)
            source: "qrc:///Resources/Images/ArrowUp.svg"
            rotation: root.expanded !== root.invertArrow ? 0 : 180
        }
    }
    FocusFrame {
        objectName: "focusFrame"
    }
    CursorArea {
        objectName: "parametersBoxTitleArea"
    }
}
