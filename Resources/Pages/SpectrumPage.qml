// SPDX-License-Identifier: GPL-3.0-or-later
// The Spectrum page: the action bar, the block counter, the field component and the peak
// threshold, and the "FFT Plot" and "Peaks Table" views of the block on display.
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
                              && ActivePageViewModel.SpectrumOperationDatasetViewModel !== undefined ? ActivePageViewModel : null
    readonly property var operation: typeof ActiveOperation !== "undefined" ? ActiveOperation : null
    readonly property var rm: operation ? operation.RecordingManager : null
    readonly property var datasetViewModel: vm ? vm.SpectrumOperationDatasetViewModel : null
    property int currentTab: 0

    page: "spectrum"

    // Choosing the plot clears it; the chart, when it is created, loads the block on display.
    // A chart already on show is not created again, so it is loaded here.
    function showTab(index) {
        var chartShown = index === 0 && page.currentTab === 0
        if (index === 0 && page.vm)
            page.vm.unloadData()
        page.currentTab = index
        if (page.vm)
            page.vm.SectionIndex = index
        if (chartShown && page.vm)
            page.vm.loadData()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        MeasureActionBar {
            objectName: "spectrumActionBar"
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
            spacing: 20
            ZLCComboBox {
                id: fieldCombo
                objectName: "spectrumFieldCombo"
                text: "Field component"
                comboboxWidth: 90
                model: page.vm ? page.vm.FieldNames : []
                currentIndex: page.vm ? page.vm.SelectedFieldIndex : 1
                onActivated: {
                    if (page.vm)
                        page.vm.SelectedFieldIndex = index
                    currentIndex = Qt.binding(function() { return page.vm ? page.vm.SelectedFieldIndex : 1 })
                }
            }
            ZLCValueField {
                id: thresholdField
                objectName: "spectrumThresholdField"
                Layout.preferredWidth: 200
                visible: page.currentTab === 1
                label: "Threshold"
                unit: Unit.DECIBEL
                minValue: 0
                maxValue: Number.MAX_VALUE
                value: page.vm ? page.vm.Threshold : 10
                onValueEditDoneChanged: {
                    if (!valueEditDone)
                        return
                    var input = valueInput
                    valueEditDone = false
                    if (page.vm && input >= 0)
                        page.vm.Threshold = input
                }
            }
            ZLCLabel {
                visible: page.currentTab === 1
                text: "above noise"
            }
            AlarmWarning {
                objectName: "spectrumAlarmWarning"
                raised: page.vm !== null && page.vm.AlarmParametersViewModel.FlagNotification
            }
            Item { Layout.fillWidth: true }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Loader {
                anchors.fill: parent
                active: page.currentTab === 0
                sourceComponent: SpectrumChart2D {
                    objectName: "spectrumChart"
                    dataModel: page.datasetViewModel ? page.datasetViewModel.FFTChart2DData : null
                    verticalAxisLabel: "Field strength"
                    unit: page.vm ? page.vm.DisplayUnits : Unit.UNKNOWN
                    horizontalAxisLabel: "F [Hz]"
                    currentField: fieldCombo.currentIndex
                    limitFileLoaded: page.operation ? page.operation.LimitsFileLoaded : false
                    limitFileConverted: page.operation ? page.operation.LimitsFile.Converted : false
                }
            }
            SpectrumPeakTable {
                anchors.fill: parent
                visible: page.currentTab === 1
                // Hidden, the table takes no rows: it would lay out the texts of every peak for
                // every block. Shown, it reads the peaks of the block on display.
                model: visible && page.datasetViewModel ? page.datasetViewModel.TableData : null
                unit: page.vm ? page.vm.DisplayUnits : Unit.UNKNOWN
            }
        }
        TabBar {
            Layout.fillWidth: true
            currentIndex: page.currentTab
            ZLCTabButton { objectName: "spectrumPlotTab"; text: "FFT Plot"; onClicked: page.showTab(0) }
            ZLCTabButton { objectName: "spectrumTableTab"; text: "Peaks Table"; onClicked: page.showTab(1) }
        }
    }
}
