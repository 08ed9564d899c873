// SPDX-License-Identifier: GPL-3.0-or-later
// A tab of the pages' tab bars.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Utils/Style.js" as Style

TabButton {
    id: root

    property bool light: false

    implicitWidth: Style.TabWidth
    implicitHeight: Style.TabHeight
    padding: 4

    contentItem: Text {
        text: root.text
        font.family: Style.LetterFontFamily
        font.pointSize: Style.DefaultPointSize
        color: root.enabled ? Style.DarkText : Style.LightText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        color: root.checked || root.pressed ? (root.light ? Style.White : Style.LightGrey) : Style.DarkGrey
        border.width: Style.BorderWidth
        border.color: Style.BorderColor
    }
    FocusFrame {
        objectName: "focusFrame"
    }
    CursorArea {}
}
