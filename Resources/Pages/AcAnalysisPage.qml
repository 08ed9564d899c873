// SPDX-License-Identifier: GPL-3.0-or-later
// The AC-analysis page: the action bar, the block counter, the figure of merit, and the "2D Plot"
// (the figure per block over time) and "Freq. Table" (the figure per band) views.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Quvexal.CUnit 1.0
import "../Controls"
import "../Controls/Chart2D"
import "../Controls/MeasurementsTable"
import "../Widgets"
import "../Utils/Style.js" as Style

MeasurePageFrame {
    id: page

    // The page view model, or null while another page's is published.
    readonly property var vm: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                              && ActivePageViewModel.AcAnalysisOperationDatasetViewModel !== undefined ? ActivePageViewModel : null
    readonly property var rm: typeof ActiveOperation !== "undefined" && ActiveOperation ? ActiveOperation.RecordingManager : null
    readonly property var datasetViewModel: vm ? vm.AcAnalysisOperationDatasetViewModel : null
    property int currentTab: 0

    page: "ac"

    function showTab(index) {
        page.currentTab = index
        if (page.vm)
            page.vm.SectionIndex = index
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        MeasureActionBar {
            objectName: "acActionBar"
            mainWindow: page
            stopBeforeEnd: true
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
            spacing: 20
            ZLCComboBox {
                objectName: "figureOfMeritCombo"
                text: "Figure of merit"
                comboboxWidth: 190
                model: page.vm ? page.vm.FigureOfMeritNames : []
                currentIndex: page.vm ? page.vm.SelectedFigureOfMeritIndex : 0
                onActivated: {
                    if (page.vm)
                        page.vm.SelectedFigureOfMeritIndex = index
                    currentIndex = Qt.binding(function() { return page.vm ? page.vm.SelectedFigureOfMeritIndex : 0 })
                }
            }
            AlarmWarning {
                objectName: "acAlarmWarning"
                raised: page.datasetViewModel !== null && page.datasetViewModel.TableData.FlagNotification
            }
            Item { Layout.fillWidth: true }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Loader {
                anchors.fill: parent
                active: page.currentTab === 0
                sourceComponent: MeasurementsChart2D {
                    objectName: "acChart"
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
            FrequencyTable {
                anchors.fill: parent
                visible: page.currentTab === 1
                // Hidden, it follows no block: it takes the rows again when its tab is shown.
                model: visible && page.datasetViewModel ? page.datasetViewModel.TableData : null
                unit: page.vm ? page.vm.DisplayUnits : Unit.UNKNOWN
            }
        }
        TabBar {
            Layout.fillWidth: true
            currentIndex: page.currentTab
            ZLCTabButton { objectName: "acPlotTab"; text: "2D Plot"; onClicked: page.showTab(0) }
            ZLCTabButton { objectName: "acTableTab"; text: "Freq. Table"; onClicked: page.showTab(1) }
        }
    }
}
