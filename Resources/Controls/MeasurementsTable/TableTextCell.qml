// SPDX-License-Identifier: GPL-3.0-or-later
// A centred text cell of the tables, with an optional one-pixel separator on its right.
import QtQuick 2.15
import "../../Utils/Style.js" as Style

Item {
    id: root

    property alias text: label.text
    property color textColor: Style.DarkText
    property bool rightSeparator: false
    property int pointSize: Style.TableTextSize

    width: 100
    height: Style.TableRowHeight

    Text {
        id: label
        anchors.fill: parent
        anchors.rightMargin: root.rightSeparator ? 1 : 0
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: root.textColor
        font.family: Style.NumberFontFamily
        font.pointSize: root.pointSize
        renderType: Text.NativeRendering
    }

    Rectangle {
        visible: root.rightSeparator
        width: 1
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        color: Style.BorderColor
    }
}
