// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument's model, serial number and status, what a recording that drops its oldest
// blocks still holds, and the newest log line.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../Controls"
import "../Utils/Style.js" as Style

Rectangle {
    id: root

    signal openLogMessage()

    height: Style.StatusBarHeight
    color: Style.LightGrey

    readonly property var recordingManager: typeof ActiveOperation !== "undefined" && ActiveOperation
                                            ? ActiveOperation.RecordingManager : null

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: Style.BorderWidth
        color: Style.BorderColor
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 24

        StatusColumn {
            Layout.alignment: Qt.AlignVCenter
            label: "Model"
            value: MainViewModel.InstrumentModel
            Layout.preferredWidth: 130
        }
        StatusColumn {
            Layout.alignment: Qt.AlignVCenter
            label: "Serial"
            value: MainViewModel.InstrumentSerialNumber
            Layout.preferredWidth: 110
        }
        StatusColumn {
            Layout.alignment: Qt.AlignVCenter
            label: "Status"
            value: MainViewModel.InstrumentStatus
            Layout.preferredWidth: 130
        }
        StatusColumn {
            objectName: "recordSpanColumn"
            Layout.alignment: Qt.AlignVCenter
            visible: root.recordingManager !== null && root.recordingManager.IsDroppingOldest
            label: "Record"
            value: visible ? "latest " + root.recordingManager.KeptSpan + " kept" : ""
            valueItem.color: Style.ErrorColor
            Layout.preferredWidth: 220
        }
        StatusColumn {
            objectName: "infoColumn"
            Layout.alignment: Qt.AlignVCenter
            label: "Info"
            // One line: the logger's closing line break goes, inner ones become blanks.
            value: MainViewModel.LastLogMessages.replace(/[\r\n]+$/, "").replace(/[\r\n]+/g, " ")
            Layout.fillWidth: true
        }
        StatusBarButton {
            objectName: "openLogButton"
            Layout.alignment: Qt.AlignVCenter
            imageSource: "qrc:///Resources/Images/ArrowUp.svg"
            sourceSize: 20
            toolTipText: "Log messages"
            onClicked: root.openLogMessage()
        }
    }
}
