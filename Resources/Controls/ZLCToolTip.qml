// SPDX-License-Identifier: GPL-3.0-or-later
// The pale-yellow tool tip of every control.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Utils/Style.js" as Style

ToolTip {
    id: root

    delay: Style.ToolTipDelay
    timeout: Style.ToolTipTimeout
    font.family: Style.LetterFontFamily
    font.pointSize: Style.ToolTipTextFontSize

    contentItem: Text {
        text: root.text
        font: root.font
        color: Style.DarkText
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        color: Style.ToolTipBackground
        border.color: Style.BorderColor
        border.width: Style.BorderWidth
    }
}
