// SPDX-License-Identifier: GPL-3.0-or-later
// The "Mapping" box of the Mapping page: the mapper plug-in, the position source and either the
// Cartesian grid (three axis ranges and one orientation) or the mapping file. The choices go
// through the mapping-parameters view model; the grid values and the file are written on the
// operation's own mapping parameters. Combo boxes write back only on a user's pick.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../Controls"
import "../../Controls/Mapping"
import "../../Utils/Style.js" as Style

ParametersBox {
    id: root

    property var operation: typeof ActiveOperation !== "undefined" && ActiveOperation ? ActiveOperation : null
    property var viewModel: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                            && ActivePageViewModel.MappingParametersViewModel !== undefined
                            ? ActivePageViewModel.MappingParametersViewModel : null
    readonly property var mappingParameters: operation && operation.MappingParameters !== undefined
                                             ? operation.MappingParameters : null
    readonly property var cartesian: mappingParameters ? mappingParameters.MapperSourceCartesian : null
    readonly property var mappingFile: mappingParameters && mappingParameters.MapperSourceFile
                                       ? mappingParameters.MapperSourceFile.MappingFile : null
    readonly property string mappingFileName: mappingFile ? mappingFile.FileName : ""
    readonly property bool onTheFly: viewModel ? viewModel.IsMapperOnTheFly : false
    readonly property bool cartesianSource: viewModel ? viewModel.IsCartesianSource : true
    // Why the source gives a stop-and-go mapper no position (no file, an empty one, a grid
    // without a point); empty when a run can start.
    readonly property string sourceProblem: viewModel && viewModel.SourceProblem !== undefined
                                            ? viewModel.SourceProblem : ""
    readonly property bool valid: sourceProblem === "" && xStart.valid && xStop.valid && xStep.valid && yStart.valid
                                  && yStop.valid && yStep.valid && zStart.valid && zStop.valid && zStep.valid
                                  && rollField.valid && pitchField.valid && yawField.valid
    property alias fileSelector: selector

    title: "Mapping"
    enabled: operation ? !operation.SessionInProgress : true

    function clearSelector() {
        selector.fileName = ""
        selector.filePath = ""
        selector.value = ""
    }

    onMappingFileNameChanged: {
        if (mappingFile && mappingFile.FilePath === "")
            clearSelector()
    }

    ZLCComboBox {
        id: mapperCombo
        objectName: "mapperCombo"
        Layout.fillWidth: true
        text: "Mapper"
        // Plug-in names are long: the open list shows them whole.
        listFitsEntries: true
        model: root.viewModel ? root.viewModel.Mappers : []
        currentIndex: root.viewModel ? root.viewModel.SelectedMapperIndex : -1
        onActivated: {
            if (root.viewModel)
                root.viewModel.SelectedMapperIndex = index
            currentIndex = Qt.binding(function() { return root.viewModel ? root.viewModel.SelectedMapperIndex : -1 })
        }
    }
    ZLCComboBox {
        id: sourceCombo
        objectName: "sourceCombo"
        Layout.fillWidth: true
        visible: !root.onTheFly
        text: "Source"
        model: root.viewModel ? root.viewModel.Sources : []
        currentIndex: root.viewModel ? root.viewModel.SelectedSourceIndex : 0
        onActivated: {
            if (root.viewModel && index >= 0 && index <= 1)
                root.viewModel.SelectedSourceIndex = index
            currentIndex = Qt.binding(function() { return root.viewModel ? root.viewModel.SelectedSourceIndex : 0 })
        }
    }

    GridLayout {
        id: grid
        objectName: "cartesianGrid"
        Layout.fillWidth: true
        visible: root.cartesianSource && !root.onTheFly
        columns: 3
        columnSpacing: 4
        rowSpacing: 2

        MappingAxisField { id: xStart; objectName: "xStartField"; label: "X start"; axis: root.cartesian ? root.cartesian.X : null; name: "Start" }
        MappingAxisField { id: xStop; objectName: "xStopField"; label: "X stop"; axis: root.cartesian ? root.cartesian.X : null; name: "Stop" }
        MappingAxisField { id: xStep; objectName: "xStepField"; label: "X step"; axis: root.cartesian ? root.cartesian.X : null; name: "StepSize" }
        MappingAxisField { id: yStart; objectName: "yStartField"; label: "Y start"; axis: root.cartesian ? root.cartesian.Y : null; name: "Start" }
        MappingAxisField { id: yStop; objectName: "yStopField"; label: "Y stop"; axis: root.cartesian ? root.cartesian.Y : null; name: "Stop" }
        MappingAxisField { id: yStep; objectName: "yStepField"; label: "Y step"; axis: root.cartesian ? root.cartesian.Y : null; name: "StepSize" }
        MappingAxisField { id: zStart; objectName: "zStartField"; label: "Z start"; axis: root.cartesian ? root.cartesian.Z : null; name: "Start" }
        MappingAxisField { id: zStop; objectName: "zStopField"; label: "Z stop"; axis: root.cartesian ? root.cartesian.Z : null; name: "Stop" }
        MappingAxisField { id: zStep; objectName: "zStepField"; label: "Z step"; axis: root.cartesian ? root.cartesian.Z : null; name: "StepSize" }

        MappingAxisField { id: rollField; objectName: "rollField"; label: "Roll"; angle: true; axis: root.cartesian ? root.cartesian.Orientation : null; name: "Roll" }
        MappingAxisField { id: pitchField; objectName: "pitchField"; label: "Pitch"; angle: true; axis: root.cartesian ? root.cartesian.Orientation : null; name: "Pitch" }
        MappingAxisField { id: yawField; objectName: "yawField"; label: "Yaw"; angle: true; axis: root.cartesian ? root.cartesian.Orientation : null; name: "Yaw" }
    }

    ZLCLabel {
        objectName: "sourceProblemText"
        Layout.fillWidth: true
        visible: root.sourceProblem !== ""
        text: root.sourceProblem
        textColor: Style.ErrorColor
        pointSize: 8
    }
    FileSelector {
        id: selector
        objectName: "mappingFileSelector"
        Layout.fillWidth: true
        visible: !root.cartesianSource
        label: "Mapping file"
        dialogTitle: "Select a mapping file"
        nameFilters: ["XML format" + " (*.xml)"]
        placeHolderText: root.mappingFileName
        onFilePathChanged: {
            if (filePath === "" || !root.mappingParameters)
                return
            var path = filePath
            var name = fileName
            root.mappingFile.FilePath = path
            root.mappingParameters.MapperSourceFile.loadMappingFile()
            if (!root.mappingFile.FileError) {
                root.mappingFile.FileName = name
                value = name
                console.debug("New mapping file charged : " + path)
            } else {
                root.clearSelector()
            }
        }
    }
}
