// SPDX-License-Identifier: GPL-3.0-or-later
// The "Save/Load params." box: acquisition settings to and from a parameter file of the user's
// choice. Loading is offered only while nothing is recorded and no recorded or loaded data is
// held, as the acquisition settings themselves can be changed.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../Controls"

ParametersBox {
    id: root
    objectName: "saveLoadParametersBox"

    property var recordingManager: typeof ActiveOperation !== "undefined" && ActiveOperation
                                   ? ActiveOperation.RecordingManager : null
    readonly property bool loadEnabled: recordingManager !== null && !recordingManager.IsRecording
                                        && !recordingManager.IsIdleWithData && !recordingManager.IsPlayingBack
                                        && !recordingManager.IsDataLoaded

    title: "Save/Load params."

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        ParametersBoxButton {
            objectName: "loadParametersButton"
            Layout.fillWidth: true
            text: "Load"
            enabled: root.loadEnabled
            onClicked: ActivePageViewModel.loadParameters()
        }
        ParametersBoxButton {
            objectName: "saveParametersButton"
            Layout.fillWidth: true
            text: "Save"
            onClicked: ActivePageViewModel.saveParameters()
        }
    }
}
