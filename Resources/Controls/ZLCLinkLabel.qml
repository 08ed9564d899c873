// SPDX-License-Identifier: GPL-3.0-or-later
// A label with links in its styled text: they are drawn in the accent colour, the pointer turns
// into a hand over them, and a click opens them in the desktop's browser or mail program.
import QtQuick 2.15
import "../Utils/Style.js" as Style

ZLCLabel {
    id: root

    textFormat: Text.StyledText
    linkColor: Style.AccentColor
    onLinkActivated: Qt.openUrlExternally(link)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: root.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
