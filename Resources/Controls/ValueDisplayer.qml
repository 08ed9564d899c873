// SPDX-License-Identifier: GPL-3.0-or-later
// A value and its unit in a row, with an optional label under them.
import QtQuick 2.15
import "../Utils/Style.js" as Style

Column {
    id: root

    property var value: NaN
    property int unit: 17
    property int precision: 2
    property int significantNb: 5
    property int pointSize: 18
    property bool displayValue: true
    property string label: ""
    property bool useLeftpadding: false
    property bool useCustomParserSignificatifNumber: true
    property bool useCustomParserPointAlignment: false

    spacing: 2

    Row {
        spacing: 6
        ZLCValue {
            id: valueText
            value: root.value
            displayValue: root.displayValue
            precision: root.precision
            significantNb: root.significantNb
            useLeftpadding: root.useLeftpadding
            useCustomParserSignificatifNumber: root.useCustomParserSignificatifNumber
            useCustomParserPointAlignment: root.useCustomParserPointAlignment
            pointSize: root.pointSize
        }
        ZLCUnit {
            anchors.baseline: valueText.baseline
            unit: root.unit
            font.pointSize: Math.max(8, root.pointSize - 4)
        }
    }
    ZLCLabel {
        visible: root.label !== ""
        text: root.label
        pointSize: 12
    }
}
