// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in operation page: an empty working area beside the parameter panel with every box,
// as the Meter and Spectrum pages hold them.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/Resources/Controls"
import "qrc:/Resources/Widgets/ParametersBoxes"

Item {
    id: page

    property alias measurementBox: measurementBox
    property alias replayBox: replayBox
    property alias alarmBox: alarmBox
    property alias limitsBox: limitsBox
    property alias panel: panel

    Rectangle {
        anchors.left: parent.left
        anchors.right: panel.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 10
        color: "#fafafa"
        border.color: "#c5c5c5"
        ZLCLabel {
            anchors.centerIn: parent
            text: "Working area"
            pointSize: 18
        }
    }
    ParametersPanel {
        id: panel
        objectName: "parametersPanel"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 10
        width: 210  // as wide as on the pages

        MeasurementParametersBox {
            id: measurementBox
            objectName: "measurementBox"
            model: ActiveOperation.OperationParameters.MeasurementParameters
        }
        ReplayParametersBox {
            id: replayBox
            objectName: "replayBox"
        }
        AlarmParametersBox {
            id: alarmBox
            objectName: "alarmBox"
        }
        LimitsParametersBox {
            id: limitsBox
            objectName: "limitsBox"
            expanded: false
        }
    }
}
