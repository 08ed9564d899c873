// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter boxes of the Meter, Spectrum and AC-analysis pages, one under the other, for the
// wide panel and for the drawer of small windows alike: record (while recording), measurement,
// replay, limits (Spectrum and AC), alarm, save/load of parameters, and the smoothing filter
// (Meter plot only).
import QtQuick 2.15
import "ParametersBoxes"

Column {
    id: root

    // "meter", "spectrum" or "ac".
    property string page: "meter"
    property bool small: false
    property var filterModel: null
    property bool filterVisible: false
    readonly property bool measurementValid: measurementBox.valid
    readonly property var operation: typeof ActiveOperation !== "undefined" ? ActiveOperation : null
    readonly property var rm: operation ? operation.RecordingManager : null
    readonly property var pageViewModel: typeof ActivePageViewModel !== "undefined" ? ActivePageViewModel : null

    width: parent ? parent.width : implicitWidth
    spacing: 10

    RecordParametersBox {
        visible: root.rm !== null && root.rm.IsRecording
        expanded: true
    }
    MeasurementParametersBox {
        id: measurementBox
        objectName: "measurementParametersBox"
        title: "Measurement"
        model: root.operation ? root.operation.OperationParameters.MeasurementParameters : null
        triggerVisible: true
        acquisitionRateVisible: root.page !== "spectrum"
        numberOfBinsVisible: root.page === "spectrum"
        frequencyVisible: root.page === "spectrum"
        blockSizeVisible: root.page !== "spectrum" || !root.small
    }
    ReplayParametersBox {
        expanded: true
        isFrequencyMinMaxVisible: root.page === "spectrum"
    }
    LimitsParametersBox {
        visible: root.page !== "meter"
    }
    AlarmParametersBox {
        expanded: false
        axisVisible: root.page !== "spectrum"
        minimumVisible: root.page === "meter"
        maximumVisible: root.page === "meter"
    }
    SaveImportParametersParametersBox {
        expanded: false
    }
    FilterParametersBox {
        expanded: false
        visible: root.filterVisible
        viewModel: root.filterModel
    }
}
