// SPDX-License-Identifier: GPL-3.0-or-later
// A label at the left and a right-aligned text at the right (block counters, information lines).
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../Utils/Style.js" as Style

Item {
    id: root

    property string label: ""
    property string value: ""
    property int valueTextElide: Text.ElideNone
    property int textPointSize: 10
    property int textValuePointSize: 10
    property color valueColor: Style.DarkText

    implicitWidth: labelText.implicitWidth + valueText.implicitWidth + 10
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)

    RowLayout {
        anchors.fill: parent
        spacing: 10
        ZLCLabel {
            id: labelText
            text: root.label
            pointSize: root.textPointSize
        }
        ZLCLabel {
            id: valueText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: root.value
            elide: root.valueTextElide
            pointSize: root.textValuePointSize
            textColor: root.valueColor
        }
    }
}
