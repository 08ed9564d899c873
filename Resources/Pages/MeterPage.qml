// SPDX-License-Identifier: GPL-3.0-or-later
// The Meter page: the action bar, the block counter, B with its uncertainty and B·B', and the
// "Component", "2D Plot" and "Table" views of the block on display; the parameter boxes at the
// right (in a drawer in small windows).
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Quvexal.CUnit 1.0
import "../Controls"
import "../Controls/Meter"
import "../Controls/Chart2D"
import "../Controls/MeasurementsTable"
import "../Widgets"
import "../Utils/Style.js" as Style

MeasurePageFrame {
    id: page

    // The page view model, or null while another page's is published.
    readonly property var vm: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                              && ActivePageViewModel.MeterOperationDatasetViewModel !== undefined ? ActivePageViewModel : null
    readonly property var rm: typeof ActiveOperation !== "undefined" && ActiveOperation ? ActiveOperation.RecordingManager : null
    readonly property var datasetViewModel: vm ? vm.MeterOperationDatasetViewModel : null
    property int currentTab: 0

    page: "meter"
    filterModel: datasetViewModel ? datasetViewModel.Chart2DData : null
    filterVisible: currentTab === 1

    function showTab(index) {
        viewLoader.active = false
        viewLoader.sourceComponent = index === 1 ? plotView : (index === 2 ? tableView : componentView)
        page.currentTab = index
        if (page.vm)
            page.vm.SectionIndex = index
        viewLoader.active = true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        MeasureActionBar {
            id: actionBar
            objectName: "meterActionBar"
            mainWindow: page
            measurementValid: page.measurementValid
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
                ZLCLabel { text: "B"; pointSize: 12 }
                ValueUncertaintyDisplayer {
                    objectName: "meterValueB"
                    value: page.vm ? page.vm.BLastBlock : NaN
                    uncertainty: page.vm ? page.vm.dBLastBlock : NaN
                    unit: page.vm ? page.vm.DisplayUnits : Unit.UNKNOWN
                    uncertaintyUnit: page.vm ? page.vm.DisplayUncertaintyUnits : Unit.UNKNOWN
                    pointSize: 24
                }
                RowValueDisplayer {
                    visible: page.currentTab === 0
                    label: "Maximum" + " :"
                    value: page.vm ? page.vm.BMax : NaN
                    unit: page.vm ? page.vm.DisplayUnits : Unit.UNKNOWN
                }
            }
            Column {
                spacing: 4
                ZLCLabel { text: "B·B'"; pointSize: 12 }
                ValueDisplayer {
                    objectName: "meterValueBPrime"
                    value: page.vm ? page.vm.BPrimeLastBlock : NaN
                    unit: page.vm ? page.vm.DisplayUnits : Unit.UNKNOWN
                    pointSize: 24
                    useLeftpadding: true
                }
                RowValueDisplayer {
                    visible: page.currentTab === 0
                    label: "Maximum" + " :"
                    value: page.vm ? page.vm.BPrimeMax : NaN
                    unit: page.vm ? page.vm.DisplayUnits : Unit.UNKNOWN
                }
            }
        }
        Loader {
            id: viewLoader
            objectName: "meterViewLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: componentView
        }
        TabBar {
            id: tabs
            Layout.fillWidth: true
            currentIndex: page.currentTab
            ZLCTabButton { objectName: "meterComponentTab"; text: "Component"; onClicked: page.showTab(0) }
            ZLCTabButton { objectName: "meterPlotTab"; text: "2D Plot"; onClicked: page.showTab(1) }
            ZLCTabButton { objectName: "meterTableTab"; text: "Table"; onClicked: page.showTab(2) }
        }
    }

    Component {
        id: componentView
        ComponentDisplayer {
            viewModel: page.vm
            unit: page.vm ? page.vm.DisplayUnits : Unit.UNKNOWN
        }
    }
    Component {
        id: plotView
        MeasurementsChart2D {
            objectName: "meterChart"
            dataModel: page.datasetViewModel ? page.datasetViewModel.Chart2DData : null
            verticalAxisLabel: "Field strength"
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
            model: page.datasetViewModel ? page.datasetViewModel.TableData : null
            unit: page.vm ? page.vm.DisplayUnits : Unit.UNKNOWN
            uncertaintyUnit: page.vm ? page.vm.DisplayUncertaintyUnits : Unit.UNKNOWN
            comment: page.vm ? page.vm.CommentBlock : ""
            isCommentVisible: true
        }
    }
}
