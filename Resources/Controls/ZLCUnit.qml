// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a unit (a Unit.UnitType value).
import QtQuick 2.15
import "../Utils/Style.js" as Style

Text {
    id: root

    property int unit: 17

    text: Utils.getUnitText(unit)
    width: Math.min(implicitWidth, 100)
    font.family: Style.LetterFontFamily
    font.pointSize: 16
    color: Style.DarkText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    renderType: Text.NativeRendering
}
