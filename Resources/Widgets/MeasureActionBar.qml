// SPDX-License-Identifier: GPL-3.0-or-later
// The action bar of the Meter, Spectrum and AC-analysis pages with its ten buttons: Resume, Step,
// Hold, Record, End, Stop, Playback, Load, Save, Zero-offset (Stop before End with
// `stopBeforeEnd`). Each is offered in the states the action bar's rules name.
import QtQuick 2.15
import "../Controls"

ActionBar {
    id: bar

    property bool stopBeforeEnd: false
    property bool measurementValid: true
    readonly property var pageViewModel: typeof ActivePageViewModel !== "undefined" ? ActivePageViewModel : null
    readonly property string images: "qrc:///Resources/Images/"

    ActionButton {
        objectName: "resumeButton"
        text: "Resume"
        image: bar.images + "Play.svg"
        visible: bar.buttonResumeMeasurementVisible()
        enabled: bar.measurementValid
        onClicked: bar.pageViewModel.resume()
    }
    ActionButton {
        objectName: "stepButton"
        text: "Step"
        image: bar.images + "Play.svg"
        visible: bar.buttonStepVisible()
        onClicked: bar.pageViewModel.step()
    }
    ActionButton {
        objectName: "holdButton"
        text: "Hold"
        image: bar.images + "Pause.svg"
        visible: bar.buttonHoldVisible()
        onClicked: bar.pageViewModel.hold()
    }
    ActionButton {
        objectName: "recordButton"
        text: "Record"
        image: bar.images + "Record.svg"
        visible: bar.buttonRecordVisible()
        enabled: bar.measurementValid
        onClicked: bar.pageViewModel.record()
    }
    ActionButton {
        objectName: bar.stopBeforeEnd ? "stopButton" : "stopButtonBeforeEnd"
        text: "Stop"
        image: bar.images + "Stop.svg"
        visible: bar.stopBeforeEnd && bar.buttonStopVisible()
        onClicked: bar.pageViewModel.stop()
    }
    ActionButton {
        objectName: "endButton"
        text: "End"
        image: bar.images + "Cross.svg"
        visible: bar.buttonEndVisible()
        onClicked: bar.pageViewModel.end()
    }
    ActionButton {
        objectName: bar.stopBeforeEnd ? "stopButtonAfterEnd" : "stopButton"
        text: "Stop"
        image: bar.images + "Stop.svg"
        visible: !bar.stopBeforeEnd && bar.buttonStopVisible()
        onClicked: bar.pageViewModel.stop()
    }
    ActionButton {
        objectName: "playbackButton"
        text: "Playback"
        image: bar.images + "Playback.svg"
        visible: bar.buttonPlaybackVisible()
        onClicked: bar.pageViewModel.start()
    }
    ActionButton {
        objectName: "loadButton"
        text: "Load"
        image: bar.images + "Load.svg"
        visible: bar.buttonLoadVisible()
        onClicked: bar.pageViewModel.load()
    }
    ActionButton {
        objectName: "saveButton"
        text: "Save"
        image: bar.images + "Save.svg"
        visible: bar.buttonSaveVisible()
        onClicked: bar.pageViewModel.save()
    }
    ActionButton {
        objectName: "zeroOffsetButton"
        text: "Zero-offset"
        image: bar.images + "ZeroOffset.svg"
        visible: bar.buttonZeroOffsetVisible()
        onClicked: bar.openZeroOffsetPopup()
    }
}
