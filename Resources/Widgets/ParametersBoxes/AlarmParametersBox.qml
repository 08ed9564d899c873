// SPDX-License-Identifier: GPL-3.0-or-later
// The "Alarm" box of every operation page: the alarm state, the field component it watches
// and the limits, on the page's alarm view model. The combo boxes write back only when the
// user picks an entry, so showing a page never changes a setting.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../Controls"

ParametersBox {
    id: root
    objectName: "alarmParametersBox"

    property var viewModel: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                            && ActivePageViewModel.AlarmParametersViewModel !== undefined
                            ? ActivePageViewModel.AlarmParametersViewModel : null
    property bool stateVisible: true
    property bool axisVisible: true
    property bool minimumVisible: true
    property bool maximumVisible: true
    readonly property bool valid: (!minimumField.visible || minimumField.valid)
                                  && (!maximumField.visible || maximumField.valid)
    readonly property bool hasLimits: viewModel !== null && viewModel.Minimum !== undefined
    readonly property int limitsUnit: hasLimits && viewModel.DisplayAlarmUnits !== undefined
                                      ? viewModel.DisplayAlarmUnits : 1 /* TESLA */

    title: "Alarm"

    ZLCComboBox {
        id: stateCombo
        objectName: "alarmStateCombo"
        Layout.fillWidth: true
        visible: root.stateVisible
        text: "State"
        model: root.viewModel ? root.viewModel.StateNames : []
        currentIndex: root.stateVisible && root.viewModel ? root.viewModel.SelectedStateIndex : 0
        onActivated: {
            if (root.viewModel && root.stateVisible)
                root.viewModel.SelectedStateIndex = index
            // A pick replaces the binding; the view model's answer is shown again.
            currentIndex = Qt.binding(function() {
                return root.stateVisible && root.viewModel ? root.viewModel.SelectedStateIndex : 0
            })
        }
    }
    ZLCComboBox {
        id: axisCombo
        objectName: "alarmAxisCombo"
        Layout.fillWidth: true
        visible: root.axisVisible
        text: "Axis"
        model: root.viewModel && root.viewModel.AxisNames !== undefined ? root.viewModel.AxisNames : []
        currentIndex: root.axisVisible && root.viewModel && root.viewModel.SelectedAxisIndex !== undefined
                      ? root.viewModel.SelectedAxisIndex : 0
        onActivated: {
            if (root.viewModel && root.axisVisible && root.viewModel.SelectedAxisIndex !== undefined)
                root.viewModel.SelectedAxisIndex = index
            currentIndex = Qt.binding(function() {
                return root.axisVisible && root.viewModel && root.viewModel.SelectedAxisIndex !== undefined
                        ? root.viewModel.SelectedAxisIndex : 0
            })
        }
    }
    ZLCValueField {
        id: minimumField
        objectName: "alarmMinimumField"
        Layout.fillWidth: true
        visible: root.minimumVisible
        label: "Minimum"
        // Any limit, negative and zero too.
        minValue: -Infinity
        maxValue: Infinity
        unit: root.minimumVisible ? root.limitsUnit : 1
        value: root.minimumVisible && root.hasLimits ? root.viewModel.Minimum : 0
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.hasLimits)
                root.viewModel.Minimum = input
        }
    }
    ZLCValueField {
        id: maximumField
        objectName: "alarmMaximumField"
        Layout.fillWidth: true
        visible: root.maximumVisible
        label: "Maximum"
        minValue: -Infinity
        maxValue: Infinity
        unit: root.maximumVisible ? root.limitsUnit : 1
        value: root.maximumVisible && root.hasLimits ? root.viewModel.Maximum : 0
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.hasLimits)
                root.viewModel.Maximum = input
        }
    }
}
