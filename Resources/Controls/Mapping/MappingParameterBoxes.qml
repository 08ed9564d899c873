// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter boxes of the Mapping page, one under the other, for the wide panel and for the
// drawer of small windows alike: record (while recording), measurement, replay, alarm, mapping
// (while no recording is held or replayed), save/load of parameters, and the smoothing filter
// (2-D plot only).
import QtQuick 2.15
import "../../Widgets/ParametersBoxes"

Column {
    id: root

    property var filterModel: null
    property bool filterVisible: false
    readonly property bool measurementValid: measurementBox.valid
    readonly property bool mappingValid: mappingBox.valid
    readonly property var operation: typeof ActiveOperation !== "undefined" && ActiveOperation ? ActiveOperation : null
    readonly property var rm: operation ? operation.RecordingManager : null
    readonly property var pageViewModel: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                                         ? ActivePageViewModel : null
    readonly property var measurementViewModel: pageViewModel && pageViewModel.MeasurementParametersViewModel
                                                ? pageViewModel.MeasurementParametersViewModel : null
    readonly property bool sessionInProgress: operation !== null && operation.SessionInProgress === true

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
        acquisitionRateVisible: !(root.measurementViewModel && root.measurementViewModel.IsImmediateAcquisitionRateVisible)
        displayRateVisible: false
        numberOfBinsVisible: false
        frequencyVisible: false
        blockSizeVisible: true
        enabled: !root.sessionInProgress
    }
    ReplayParametersBox {
        expanded: true
    }
    AlarmParametersBox {
        expanded: false
    }
    MappingParametersBox {
        id: mappingBox
        objectName: "mappingParametersBox"
        visible: root.rm === null || (!root.rm.IsIdleWithData && !root.rm.IsPlayingBack)
        enabled: !root.sessionInProgress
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
