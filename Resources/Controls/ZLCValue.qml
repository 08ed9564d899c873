// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only number of the tables; NaN (no value) shows as " --".
import QtQuick 2.15
import "../Utils/Style.js" as Style

Text {
    id: root

    property var value: NaN
    property bool displayValue: true
    property int precision: 2
    property int significantNb: -1
    property bool useCustomParserPointAlignment: false
    property bool useCustomParserSignificatifNumber: false
    property bool useLeftpadding: false
    property int pointSize: Style.TableTextSize
    property color textColor: Style.DarkText

    function formatted(v) {
        if (!displayValue || v === undefined || v === null || isNaN(v))
            return " --"
        if (useCustomParserPointAlignment)
            return Utils.doubleToStringPointAlignment(v)
        if (useCustomParserSignificatifNumber)
            return Utils.doubleToString(v, significantNb, useLeftpadding)
        var text = Number(v).toLocaleString(Qt.locale(), 'f', precision)
        return text.split(Qt.locale().groupSeparator).join("")
    }

    text: formatted(value)
    color: textColor
    font.family: Style.NumberFontFamily
    font.pointSize: pointSize
    renderType: Text.NativeRendering
    verticalAlignment: Text.AlignVCenter
}
