// SPDX-License-Identifier: GPL-3.0-or-later
// A cell as high as a table row that centres its children in a column, with an optional
// separator on its right.
import QtQuick 2.15
import "../../Utils/Style.js" as Style

Item {
    id: root

    default property alias content: column.data
    property bool separator: false

    height: Style.TableRowHeight

    Column {
        id: column
        anchors.centerIn: parent
    }

    Rectangle {
        visible: root.separator
        width: 1
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        color: Style.BorderColor
    }
}
