// SPDX-License-Identifier: GPL-3.0-or-later
// A value with its unit, the plus-minus sign and the uncertainty with its unit, in one row, with
// an optional label under them. The uncertainty part shows only while it is a number, with the
// digits of the value or more, so that it never reads as zero when it is not.
import QtQuick 2.15
import "../Utils/Style.js" as Style

Column {
    id: root

    property var value: NaN
    property var uncertainty: NaN
    property int unit: 17
    property int uncertaintyUnit: 17
    property int precision: 2
    property int significantNb: 5
    property int pointSize: 24
    property bool displayValue: true
    property bool displayValueUncertainty: !isNaN(uncertainty)
    property string label: ""
    property bool useCustomParserSignificatifNumber: true

    spacing: 2

    // The uncertainty with at least the decimals the value is shown with, and more while these
    // would round an uncertainty that is not zero to zero.
    function uncertaintyText(u, valueShown) {
        if (!root.displayValue || u === undefined || u === null || isNaN(u))
            return " --"
        var shown = String(valueShown).trim()
        var point = shown.indexOf(".")
        var decimals = point < 0 ? 0 : shown.length - point - 1
        var magnitude = Math.abs(u)
        while (decimals < 15 && magnitude > 0 && Number(magnitude.toFixed(decimals)) === 0)
            decimals++
        return Number(u).toFixed(decimals)
    }

    Row {
        spacing: 6
        ZLCValue {
            id: valueText
            value: root.value
            displayValue: root.displayValue
            precision: root.precision
            significantNb: root.significantNb
            useCustomParserSignificatifNumber: root.useCustomParserSignificatifNumber
            pointSize: root.pointSize
        }
        ZLCUnit {
            anchors.baseline: valueText.baseline
            unit: root.unit
            font.pointSize: Math.max(8, root.pointSize - 6)
        }
        Text {
            visible: root.displayValueUncertainty
            anchors.baseline: valueText.baseline
            text: "\u00B1"
            color: Style.DarkText
            font.family: Style.LetterFontFamily
            font.pointSize: Math.max(8, root.pointSize - 8)
        }
        ZLCValue {
            objectName: "uncertaintyValue"
            visible: root.displayValueUncertainty
            anchors.baseline: valueText.baseline
            value: root.uncertainty
            text: root.uncertaintyText(root.uncertainty, valueText.text)
            pointSize: Math.max(8, root.pointSize - 8)
        }
        ZLCUnit {
            visible: root.displayValueUncertainty
            anchors.baseline: valueText.baseline
            unit: root.uncertaintyUnit
            font.pointSize: Math.max(8, root.pointSize - 10)
        }
    }
    ZLCLabel {
        visible: root.label !== ""
        text: root.label
        pointSize: 12
    }
}
