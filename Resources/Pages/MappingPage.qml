// SPDX-License-Identifier: GPL-3.0-or-later
// The Mapping page: the action bar of a mapping run, the block counter, the probe's position and
// orientation, and the "Numeric", "2D Plot", "Table" and "Vector" views of the mapping dataset;
// the parameter boxes at the right (in a drawer in small windows).
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Quvexal.CUnit 1.0
import "../Controls"
import "../Controls/Mapping"
import "../Controls/Chart2D"
import "../Controls/Chart3D"
import "../Controls/MeasurementsTable"
import "../Widgets"
import "../Widgets/ParametersBoxes"
import "../Utils/Style.js" as Style

Item {
    id: page

    // The page view model, or null while another page's is published.
    readonly property var vm: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                              && ActivePageViewModel.MappingOperationDatasetViewModel !== undefined
                              ? ActivePageViewModel : null
    readonly property var operation: typeof ActiveOperation !== "undefined" && ActiveOperation ? ActiveOperation : null
    readonly property var rm: operation ? operation.RecordingManager : null
    readonly property var datasetViewModel: vm ? vm.MappingOperationDatasetViewModel : null
    readonly property bool smallWindow: typeof MainViewModel !== "undefined" && MainViewModel
                                        ? MainViewModel.SmallWindowSize : false
    // "Start" always reads the boxes of the wide panel.
    readonly property bool boxesValid: wideBoxes.measurementValid && wideBoxes.mappingValid
    // The drawer's panel is open: its boxes are built the first time, then kept. Until then the
    // wide panel's (hidden) boxes, on the same models, answer for Start.
    readonly property bool drawerOpen: smallWindow && smallPanel.expanded
    onDrawerOpenChanged: if (drawerOpen) smallBoxes.active = true
    Component.onCompleted: if (drawerOpen) smallBoxes.active = true
    readonly property int valuePointSize: 18
    readonly property int positionValueWidth: 100
    property int currentTab: 0
    property alias actionBar: actionBar

    function showTab(index) {
        viewLoader.active = false
        viewLoader.sourceComponent = [numericView, plotView, tableView, vectorView][index]
        page.currentTab = index
        if (page.vm)
            page.vm.SectionIndex = index
        viewLoader.active = true
    }
    function call(command) {
        if (page.vm)
            page.vm[command]()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 10

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            ActionBar {
                id: actionBar
                objectName: "mappingActionBar"
                mainWindow: page

                ActionButton {
                    objectName: "startButton"
                    text: "Start"
                    image: "qrc:///Resources/Images/Play.svg"
                    visible: actionBar.buttonResumeMappingVisible()
                    enabled: page.boxesValid
                    onClicked: page.call("resume")
                }
                ActionButton {
                    objectName: "stepButton"
                    text: "Step"
                    image: "qrc:///Resources/Images/Play.svg"
                    visible: actionBar.buttonStepVisible()
                    onClicked: page.call("step")
                }
                ActionButton {
                    objectName: "holdButton"
                    text: "Hold"
                    image: "qrc:///Resources/Images/Pause.svg"
                    visible: actionBar.buttonHoldMappingVisible()
                    onClicked: page.call("hold")
                }
                ActionButton {
                    // A mapping run always records; the command stays for the view model's users.
                    objectName: "recordButton"
                    text: "Record"
                    image: "qrc:///Resources/Images/Record.svg"
                    visible: false
                    enabled: page.boxesValid
                    onClicked: page.call("record")
                }
                ActionButton {
                    objectName: "endButton"
                    text: "End"
                    image: "qrc:///Resources/Images/Cross.svg"
                    visible: actionBar.buttonEndVisible()
                    onClicked: page.call("end")
                }
                ActionButton {
                    objectName: "stopButton"
                    text: "Stop"
                    image: "qrc:///Resources/Images/Stop.svg"
                    visible: actionBar.buttonStopVisible()
                    onClicked: page.call("stop")
                }
                ActionButton {
                    objectName: "playbackButton"
                    text: "Playback"
                    image: "qrc:///Resources/Images/Playback.svg"
                    visible: actionBar.buttonPlaybackVisible()
                    onClicked: page.call("start")
                }
                ActionButton {
                    objectName: "loadButton"
                    text: "Load"
                    image: "qrc:///Resources/Images/Load.svg"
                    visible: actionBar.buttonLoadMappingVisible()
                    onClicked: page.call("load")
                }
                ActionButton {
                    objectName: "saveButton"
                    text: "Save"
                    image: "qrc:///Resources/Images/Save.svg"
                    visible: actionBar.buttonSaveVisible()
                    onClicked: page.call("save")
                }
                ActionButton {
                    objectName: "zeroOffsetButton"
                    text: "Zero-offset"
                    image: "qrc:///Resources/Images/ZeroOffset.svg"
                    visible: actionBar.buttonZeroOffsetVisible()
                    onClicked: actionBar.openZeroOffsetPopup()
                }
            }

            LabelDisplayer {
                objectName: "blockCounter"
                Layout.preferredWidth: 200
                label: " Block :  "
                value: page.rm && page.rm.NumBlocks > 0 ? String(page.rm.ReplayIndex + 1) : "--"
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 40
                Column {
                    spacing: 4
                    ZLCLabel { text: "Position"; pointSize: 12 }
                    Row {
                        spacing: 10
                        Repeater {
                            model: ["X", "Y", "Z"]
                            ValueDisplayer {
                                objectName: "position" + modelData
                                width: page.positionValueWidth
                                label: modelData
                                value: page.vm ? page.vm.Position[modelData] : NaN
                                significantNb: 4
                                unit: Unit.UNKNOWN
                                pointSize: page.valuePointSize
                            }
                        }
                    }
                }
                Column {
                    spacing: 4
                    ZLCLabel { text: "Orientation"; pointSize: 12 }
                    Row {
                        spacing: 10
                        Repeater {
                            model: ["Roll", "Pitch", "Yaw"]
                            ValueDisplayer {
                                objectName: "orientation" + modelData
                                width: page.positionValueWidth
                                label: modelData
                                value: page.vm ? page.vm.Orientation[modelData] : NaN
                                useCustomParserSignificatifNumber: false
                                precision: 2
                                unit: Unit.DEGREE
                                pointSize: page.valuePointSize
                            }
                        }
                    }
                }
                Item { Layout.fillWidth: true }
            }

            Loader {
                id: viewLoader
                objectName: "mappingViewLoader"
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: numericView
            }
            TabBar {
                id: tabs
                Layout.fillWidth: true
                currentIndex: page.currentTab
                ZLCTabButton { objectName: "mappingNumericTab"; text: "Numeric"; onClicked: page.showTab(0) }
                ZLCTabButton { objectName: "mappingPlotTab"; text: "2D Plot"; onClicked: page.showTab(1) }
                ZLCTabButton { objectName: "mappingTableTab"; text: "Table"; onClicked: page.showTab(2) }
                ZLCTabButton { objectName: "mappingVectorTab"; text: "Vector"; onClicked: page.showTab(3) }
            }
        }

        ParametersPanel {
            Layout.preferredWidth: Style.ParametersPanelWidth
            Layout.fillHeight: true
            visible: !page.smallWindow
            MappingParameterBoxes {
                id: wideBoxes
                filterModel: page.datasetViewModel ? page.datasetViewModel.Chart2DData : null
                filterVisible: page.currentTab === 1
            }
        }
    }

    Drawer {
        id: drawer
        objectName: "mappingParametersDrawer"
        edge: Qt.RightEdge
        y: 0
        width: Style.ParametersPanelWidth + 20
        height: (typeof MainViewModel !== "undefined" && MainViewModel ? MainViewModel.MainWindowHeight : 600)
                - Style.StatusBarHeight
        modal: false
        interactive: false
        dim: false
        closePolicy: Popup.NoAutoClose
        position: 1
        visible: page.smallWindow
        padding: 0
        background: Item {}
        onActiveFocusChanged: {
            if (!activeFocus && typeof MainViewModel !== "undefined" && MainViewModel)
                MainViewModel.ParameterMenuExpanded = false
        }

        SmallParametersPanel {
            id: smallPanel
            anchors.fill: parent
            // Built by page.drawerOpen.
            Loader {
                id: smallBoxes
                objectName: "smallParameterBoxes"
                width: parent ? parent.width : 0
                active: false
                sourceComponent: MappingParameterBoxes {
                    filterModel: page.datasetViewModel ? page.datasetViewModel.Chart2DData : null
                    filterVisible: page.currentTab === 1
                }
            }
        }
    }

    Component {
        id: numericView
        MappingNumeric {
            viewModel: page.vm
        }
    }
    Component {
        id: plotView
        MeasurementsChart2D {
            objectName: "mappingChart"
            dataModel: page.datasetViewModel ? page.datasetViewModel.Chart2DData : null
            xAxisType: dataModel ? dataModel.HorizontalAxisType : 0
            verticalAxisLabel: "Field strength"
            bxLabel: "Bx'"
            byLabel: "By'"
            bzLabel: "Bz'"
            unit: page.vm ? page.vm.DisplayUnits : Unit.UNKNOWN
            lengthAxeX: dataModel ? dataModel.XTickCount : 0
            xMinTime: dataModel ? dataModel.XminTime : ""
            xMinDate: dataModel ? dataModel.XminDate : ""
            xMaxTime: dataModel ? dataModel.XmaxTime : ""
            xMaxDate: dataModel ? dataModel.XmaxDate : ""
        }
    }
    Component {
        id: tableView
        MeasurementsTable {
            objectName: "mappingTable"
            model: page.datasetViewModel ? page.datasetViewModel.TableData : null
            unit: page.vm ? page.vm.DisplayUnits : Unit.UNKNOWN
            uncertaintyUnit: page.vm ? page.vm.DisplayUncertaintyUnits : Unit.UNKNOWN
            comment: page.vm ? page.vm.CommentBlock : ""
            isCommentVisible: true
            isPositionVisible: true
            bxLabel: "Bx'"
            byLabel: "By'"
            bzLabel: "Bz'"
        }
    }
    Component {
        id: vectorView
        VectorsChart3D {
            objectName: "vectorsChart"
        }
    }
}
