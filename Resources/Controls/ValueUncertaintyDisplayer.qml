// SPDX-License-Identifier: GPL-3.0-or-later
// A value with its unit, the plus-minus sign and the uncertainty with its unit, in one row, with
// an optional label under them. The uncertainty part shows only while it is a number.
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
            visible: root.displayValueUncertainty
            anchors.baseline: valueText.baseline
            value: root.uncertainty
            significantNb: 3
            useCustomParserSignificatifNumber: root.useCustomParserSignificatifNumber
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
