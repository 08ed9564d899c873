// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only path field of the file and folder selectors: the path in the letter font on a
// bordered field, greyed when disabled, with `toolTipText` shown while the mouse is over it.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Utils/Style.js" as Style

TextField {
    id: field

    property string toolTipText: ""

    readOnly: true
    selectByMouse: true
    hoverEnabled: true
    font.family: Style.LetterFontFamily
    color: enabled ? Style.DarkText : Style.LightText
    background: Rectangle {
        color: field.enabled ? Style.White : Style.DisabledBackground
        border.width: Style.BorderWidth
        border.color: Style.BorderColor
    }
    ZLCToolTip {
        visible: field.toolTipText !== "" && field.hovered
        text: field.toolTipText
    }
}
