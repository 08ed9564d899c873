// SPDX-License-Identifier: GPL-3.0-or-later
// A titled section of the settings page; children go into its content column.
import QtQuick 2.15
import "../Utils/Style.js" as Style

Column {
    id: root

    property alias title: sectionTitle.title
    property alias sectionButton: sectionTitle.titleButton
    property alias imageSource: sectionTitle.imageSource
    property alias childrenSpacing: contentColumn.spacing
    default property alias content: contentColumn.data

    spacing: 0

    ZLCTitle {
        id: sectionTitle
        width: root.width
        pointSize: 20
    }
    Item {
        width: root.width
        height: contentColumn.height + 2 * 10
        Column {
            id: contentColumn
            x: 10
            y: 10
            width: parent.width - 2 * 10
            spacing: 15
        }
    }
}
