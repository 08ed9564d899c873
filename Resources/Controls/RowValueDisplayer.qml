// SPDX-License-Identifier: GPL-3.0-or-later
// A label, a value and its unit in one row, in light text (the maxima lines).
import QtQuick 2.15
import "../Utils/Style.js" as Style

Row {
    id: root

    property string label: ""
    property var value: NaN
    property int unit: 17
    property int generalPointSize: 10
    property int significantNb: 5
    property bool useCustomParserSignificatifNumber: true

    spacing: 6

    ZLCLabel {
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        pointSize: root.generalPointSize
        textColor: Style.LightText
    }
    ZLCValue {
        anchors.verticalCenter: parent.verticalCenter
        value: root.value
        significantNb: root.significantNb
        useCustomParserSignificatifNumber: root.useCustomParserSignificatifNumber
        pointSize: root.generalPointSize
        textColor: Style.LightText
    }
    ZLCUnit {
        anchors.verticalCenter: parent.verticalCenter
        unit: root.unit
        font.pointSize: root.generalPointSize
        color: Style.LightText
    }
}
