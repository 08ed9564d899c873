// SPDX-License-Identifier: GPL-3.0-or-later
// The right-hand column of an operation page: its parameter boxes, one under the other, in a
// vertically scrolling column whose scroll bar is always shown.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../Utils/Style.js" as Style

Item {
    id: root

    default property alias boxes: column.data
    property alias column: column
    property alias flickable: flickable

    implicitWidth: Style.ParametersPanelWidth
    implicitHeight: 400

    Flickable {
        id: flickable
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: column.height + 10

        Column {
            id: column
            width: flickable.width - scrollBar.width - 2
            spacing: 10
        }
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            policy: ScrollBar.AlwaysOn
        }
    }
}
