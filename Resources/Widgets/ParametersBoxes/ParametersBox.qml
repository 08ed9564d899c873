// SPDX-License-Identifier: GPL-3.0-or-later
// A collapsible box of the parameter panel: the title bar above a column of controls, shown
// while `expanded`. The controls placed in the box go into the column (fill its width with
// Layout.fillWidth).
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../Utils/Style.js" as Style

Rectangle {
    id: root

    property string title: ""
    property bool expanded: true
    property bool invertArrow: false
    property bool childrenEnabled: true
    default property alias content: column.data
    property alias contentColumn: column
    property alias titleBar: titleBar

    width: parent ? parent.width : implicitWidth
    implicitWidth: Style.ParametersPanelWidth
    implicitHeight: titleBar.height + (expanded ? column.height + 2 * column.anchors.margins : 0)
    color: Style.LightGrey
    border.width: Style.BorderWidth
    border.color: Style.BorderColor
    clip: true

    ParametersBoxTitle {
        id: titleBar
        objectName: root.objectName !== "" ? root.objectName + "Title" : "parametersBoxTitle"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 35
        title: root.title
        expanded: root.expanded
        invertArrow: root.invertArrow
        onToggled: root.expanded = !root.expanded
    }
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleBar.bottom
        anchors.margins: 10
        spacing: 6
        visible: root.expanded
        enabled: root.childrenEnabled
    }
}
