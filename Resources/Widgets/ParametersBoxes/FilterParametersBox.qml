// SPDX-License-Identifier: GPL-3.0-or-later
// The "Smoothing filter" box of the time-series charts: the filter type and its length, kept in
// the application settings by "Save". Does nothing without a chart model. The type is written
// back only when the user picks one.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../Controls"

ParametersBox {
    id: root
    objectName: "filterParametersBox"

    property var viewModel: null

    title: "Smoothing filter"

    ZLCComboBox {
        id: typeCombo
        objectName: "filterTypeCombo"
        Layout.fillWidth: true
        text: "Type"
        enabled: root.viewModel !== null
        model: root.viewModel ? root.viewModel.AveragingModeNames : []
        currentIndex: root.viewModel ? root.viewModel.AveragingModeIndex : 0
        onActivated: {
            if (root.viewModel)
                root.viewModel.AveragingModeIndex = index
            currentIndex = Qt.binding(function() { return root.viewModel ? root.viewModel.AveragingModeIndex : 0 })
        }
    }
    ZLCValueField {
        id: countField
        objectName: "filterCountField"
        Layout.fillWidth: true
        label: "Count"
        enabled: root.viewModel !== null
        integerValueField: true
        minValue: 1
        maxValue: Number.MAX_VALUE
        value: root.viewModel ? root.viewModel.AveragingCount : 1
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.viewModel && input >= 1)
                root.viewModel.AveragingCount = Math.round(input)
        }
    }
    ParametersBoxButton {
        objectName: "filterSaveButton"
        text: "Save"
        enabled: root.viewModel !== null
        onClicked: if (root.viewModel) root.viewModel.saveAveragingParameter()
    }
}
