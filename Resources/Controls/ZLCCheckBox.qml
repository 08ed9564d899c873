// SPDX-License-Identifier: GPL-3.0-or-later
// A label with its check box at the right; a click on the label toggles it too.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Utils/Style.js" as Style

Item {
    id: root

    property alias text: label.text
    property alias checked: checkBox.checked
    property string toolTipText: ""
    property int pointSize: Style.DefaultPointSize
    property alias checkBox: checkBox

    signal toggled()

    implicitWidth: label.implicitWidth + checkBox.implicitWidth + 10
    implicitHeight: Math.max(label.implicitHeight, checkBox.implicitHeight)

    RowLayout {
        anchors.fill: parent
        spacing: 10

        ZLCLabel {
            id: label
            Layout.fillWidth: true
            pointSize: root.pointSize
            color: root.enabled ? Style.DarkText : Style.LightText
            MouseArea {
                id: labelArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    checkBox.toggle()
                    root.toggled()
                }
            }
        }
        CheckBox {
            id: checkBox
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            hoverEnabled: true
            onToggled: root.toggled()
            CursorArea {}
        }
    }

    ZLCToolTip {
        visible: root.toolTipText !== "" && (labelArea.containsMouse || checkBox.hovered)
        delay: Style.ToolTipShortDelay
        text: root.toolTipText
    }
}
