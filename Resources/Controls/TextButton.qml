// SPDX-License-Identifier: GPL-3.0-or-later
// A plain text button; `light` gives it a white background (for use on grey boxes).
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Utils/Style.js" as Style

Button {
    id: root

    property bool light: false
    property int pointSize: 10

    // 100 wide, or wider where the text needs it.
    implicitWidth: Math.max(100, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: 50
    hoverEnabled: true

    contentItem: Text {
        text: root.text
        font.family: Style.LetterFontFamily
        font.pointSize: root.pointSize
        color: root.enabled ? Style.DarkText : Style.LightText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        color: root.pressed ? Style.DarkGrey : (root.light ? Style.White : Style.LightGrey)
        border.width: root.visualFocus ? Style.FocusBorderWidth : Style.BorderWidth
        border.color: root.visualFocus ? Style.AccentColor : (root.hovered && root.enabled ? Style.LightText : Style.BorderColor)
    }
    CursorArea {}
}
