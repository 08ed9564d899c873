// SPDX-License-Identifier: GPL-3.0-or-later
// A label above a value and its unit, in light text.
import QtQuick 2.15
import "../Utils/Style.js" as Style

Column {
    id: root

    property string label: ""
    property var value: NaN
    property int unit: 17
    property int generalPointSize: 10
    property int significantNb: 5
    property bool useCustomParserSignificatifNumber: true

    spacing: 2

    ZLCLabel {
        text: root.label
        pointSize: root.generalPointSize
        textColor: Style.LightText
    }
    Row {
        spacing: 6
        ZLCValue {
            value: root.value
            significantNb: root.significantNb
            useCustomParserSignificatifNumber: root.useCustomParserSignificatifNumber
            pointSize: root.generalPointSize
            textColor: Style.LightText
        }
        ZLCUnit {
            unit: root.unit
            font.pointSize: root.generalPointSize
            color: Style.LightText
        }
    }
}
