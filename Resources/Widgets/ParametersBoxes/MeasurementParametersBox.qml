// SPDX-License-Identifier: GPL-3.0-or-later
// The "Measurement" box of every operation page: units, range and trigger chosen through the
// page's measurement-parameters view model, and the rates, frequencies, bins, block size and
// averaging written straight into the acquisition settings (`model`). Limits come from the
// active instrument; without one a field has none. A field offers only values the instrument
// can apply together with the other settings (AcquisitionLimits.js): an entry beyond them is
// not written, stays red while the field has the focus and its tool tip says why; leaving the
// field shows the setting in force again. Combo boxes and fields write only on a user's pick
// or a finished edit, so showing the page never changes a setting.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../Controls"
import "../../Utils/AcquisitionLimits.js" as Limits

ParametersBox {
    id: root

    // The acquisition settings (ActiveOperation.OperationParameters.MeasurementParameters).
    property var model: null
    property var pageViewModel: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                                ? ActivePageViewModel : null
    property var viewModel: pageViewModel && pageViewModel.MeasurementParametersViewModel !== undefined
                            ? pageViewModel.MeasurementParametersViewModel : null
    property var instrument: typeof ActiveOperation !== "undefined" && ActiveOperation
                             ? ActiveOperation.Instrument : null
    property var recordingManager: typeof ActiveOperation !== "undefined" && ActiveOperation
                                   ? ActiveOperation.RecordingManager : null

    // What the page shows.
    property bool triggerVisible: true
    property bool acquisitionRateVisible: true
    property bool displayRateVisible: true
    property bool numberOfBinsVisible: false
    property bool frequencyVisible: false
    property bool blockSizeVisible: true
    property bool averagingVisible: true

    // Every shown field holds a valid value (enables Resume and Record).
    readonly property bool valid: fieldValid(frequencyMinField) && fieldValid(frequencyMaxField)
                                  && fieldValid(acquisitionRateField) && fieldValid(immediateRateField)
                                  && fieldValid(binsField) && fieldValid(displayRateField)
                                  && fieldValid(blockSizeField) && fieldValid(averagingField)

    readonly property bool immediateMode: viewModel ? viewModel.IsImmediateAcquisitionRateVisible : false
    // The part of the bins inside the chosen band; 0 when it cannot be computed.
    readonly property real binsFactor: {
        if (!model || !(model.FrequencyMax > 0))
            return 0
        var factor = (model.FrequencyMax - model.FrequencyMin) / model.FrequencyMax
        return isFinite(factor) && factor > 0 ? factor : 0
    }

    // One end of a bound of the instrument; a bound it leaves at 0 .. 0 limits nothing.
    function boundValue(name, end) {
        var b = bound(name)
        return b && !(b.Min === 0 && b.Max === 0) ? b[end] : undefined
    }
    // The instrument's limits and the settings in force, as AcquisitionLimits.js takes them.
    readonly property var instrumentLimits: ({
        rateMin: boundValue("QuvexalAcquisitionRateBound", "Min"),
        rateMax: boundValue("QuvexalAcquisitionRateBound", "Max"),
        displayMin: boundValue("QuvexalDisplayRateBound", "Min"),
        displayMax: boundValue("QuvexalDisplayRateBound", "Max"),
        blockMin: boundValue("BlockSizeBound", "Min"),
        blockMax: boundValue("BlockSizeBound", "Max"),
        fmaxMin: boundValue("FrequencyMaxBound", "Min"),
        fmaxMax: boundValue("FrequencyMaxBound", "Max"),
        fminMin: boundValue("FrequencyMinBound", "Min"),
        fminMax: boundValue("FrequencyMinBound", "Max")
    })
    readonly property var settingsInForce: ({
        continuous: model ? model.TriggerMode === 1 : false,
        paced: model ? model.TriggerMode === 1 || model.TriggerMode === 3 : false,
        rate: model ? model.AcquisitionRate : 0,
        display: model ? model.DisplayRate : 0,
        block: model ? model.BlockSize : 0,
        fmin: model ? model.FrequencyMin : 0,
        fmax: model ? model.FrequencyMax : 0
    })

    function whyOutside(limits, number) {
        return Limits.why(limits, number)
    }
    function fieldValid(field) {
        return !field.visible || field.valid
    }
    function bound(name) {
        return instrument && instrument[name] ? instrument[name] : null
    }
    function limitsText(minValue, maxValue, decimals) {
        return "Min = " + Number(minValue).toLocaleString(Qt.locale(), 'f', decimals)
                + " Max = " + Number(maxValue).toLocaleString(Qt.locale(), 'f', decimals)
    }
    // The entry a combo box shows for a selection of the view model. Without an instrument the
    // lists hold only the "--" entry and nothing is selected: the box shows that entry rather
    // than an empty field.
    function shownIndex(property) {
        var index = viewModel ? viewModel[property] : -1
        return index < 0 && !instrument ? 0 : index
    }
    // Puts a user's pick into the view model and binds the combo to the answer again.
    function pick(combo, property, index) {
        if (viewModel)
            viewModel[property] = index
        combo.currentIndex = Qt.binding(function() { return root.shownIndex(property) })
    }

    title: "Measurement"
    enabled: recordingManager ? !recordingManager.IsRecording : true
    visible: !(recordingManager && (recordingManager.IsIdleWithData || recordingManager.IsPlayingBack))

    // A field within the instrument's `bound` or, with `limits`, within what the other settings
    // allow; without an instrument it has no limits. An entry outside them is not reported.
    component BoundField: ZLCValueField {
        property var bound: null
        property var limits: null
        property int tipDecimals: 3
        Layout.fillWidth: true
        reportOutOfRange: false
        minValue: bound ? (limits ? limits.min : bound.Min) : -Infinity
        maxValue: bound ? (limits ? limits.max : bound.Max) : Infinity
        toolTipText: {
            if (!bound)
                return ""
            var text = root.limitsText(minValue, maxValue, tipDecimals)
            if (!valid)
                text += "\n" + root.whyOutside(limits ? limits : {min: minValue, max: maxValue, minReason: "",
                                                                  maxReason: ""}, shownNumber)
            return text
        }
        onMinValueChanged: if (!editRefused) showValue()
        onMaxValueChanged: if (!editRefused) showValue()
    }

    ZLCComboBox {
        id: unitsCombo
        objectName: "unitsCombo"
        Layout.fillWidth: true
        text: "Units"
        model: root.viewModel ? root.viewModel.UnitsList : []
        currentIndex: root.shownIndex("SelectedUnitIndex")
        onActivated: root.pick(unitsCombo, "SelectedUnitIndex", index)
    }
    ZLCComboBox {
        id: uncertaintyCombo
        objectName: "uncertaintyUnitsCombo"
        Layout.fillWidth: true
        text: "ε Units"
        model: root.viewModel ? root.viewModel.UncertaintyUnitsList : []
        currentIndex: root.shownIndex("SelectedUncertaintyUnitIndex")
        onActivated: root.pick(uncertaintyCombo, "SelectedUncertaintyUnitIndex", index)
    }
    ZLCComboBox {
        id: rangeCombo
        objectName: "rangeCombo"
        Layout.fillWidth: true
        text: "Range"
        unitVisible: true
        model: root.viewModel ? root.viewModel.Ranges : []
        currentIndex: root.shownIndex("SelectedRangeIndex")
        onActivated: root.pick(rangeCombo, "SelectedRangeIndex", index)
    }
    ZLCComboBox {
        id: triggerCombo
        objectName: "triggerCombo"
        Layout.fillWidth: true
        visible: root.triggerVisible
        text: "Trigger"
        model: root.viewModel ? root.viewModel.Triggers : []
        currentIndex: root.shownIndex("SelectedTriggerIndex")
        onActivated: root.pick(triggerCombo, "SelectedTriggerIndex", index)
    }
    ZLCComboBox {
        id: triggerPluginCombo
        objectName: "triggerPluginCombo"
        Layout.fillWidth: true
        visible: root.viewModel ? root.viewModel.TriggerPluginVisible : false
        text: "Bus trigger"
        model: root.viewModel ? root.viewModel.TriggerPlugins : []
        currentIndex: root.viewModel ? root.viewModel.SelectedTriggerPluginIndex : -1
        onActivated: root.pick(triggerPluginCombo, "SelectedTriggerPluginIndex", index)
    }

    BoundField {
        id: frequencyMinField
        objectName: "frequencyMinField"
        visible: root.frequencyVisible
        label: "Minimum Frequency"
        unit: 13 // Hz
        bound: root.bound("FrequencyMinBound")
        limits: Limits.frequencyMin(root.instrumentLimits, root.settingsInForce)
        value: root.model ? root.model.FrequencyMin : 0
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.model)
                root.model.FrequencyMin = input
            showValue()
        }
    }
    BoundField {
        id: frequencyMaxField
        objectName: "frequencyMaxField"
        visible: root.frequencyVisible
        enabled: !root.immediateMode
        label: "Maximum Frequency"
        unit: 13
        bound: root.bound("FrequencyMaxBound")
        limits: Limits.frequencyMax(root.instrumentLimits, root.settingsInForce)
        value: root.model ? root.model.FrequencyMax : 0
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.model)
                root.model.FrequencyMax = input
            showValue()
        }
    }
    BoundField {
        id: acquisitionRateField
        objectName: "acquisitionRateField"
        visible: root.acquisitionRateVisible && (root.viewModel ? root.viewModel.IsAcquisitionRateVisible : true)
                 && !root.immediateMode
        enabled: root.viewModel ? root.viewModel.IsAcquisitionRateEnable : true
        label: "Acquisition Rate"
        unit: 13
        bound: root.bound("QuvexalAcquisitionRateBound")
        limits: Limits.acquisitionRate(root.instrumentLimits, root.settingsInForce)
        value: root.model ? root.model.AcquisitionRate : 0
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.model)
                root.model.AcquisitionRate = input
            showValue()
        }
    }
    ZLCValueField {
        id: immediateRateField
        objectName: "immediateAcquisitionRateField"
        Layout.fillWidth: true
        visible: root.acquisitionRateVisible && root.immediateMode
        readOnly: true
        minValue: -Infinity
        label: "Acquisition Rate"
        unit: 13
        value: root.model ? root.model.AcquisitionRate : 0
    }
    BoundField {
        id: binsField
        objectName: "numberOfBinsField"
        visible: root.numberOfBinsVisible
        label: "Number of Bins"
        // The display rate is what the bins set.
        bound: root.bound("QuvexalDisplayRateBound")
        limits: Limits.bins(root.instrumentLimits, root.settingsInForce, root.binsFactor)
        value: root.model ? (root.binsFactor > 0 ? root.model.NumberOfBins * root.binsFactor
                                                 : root.model.NumberOfBins) : 0
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.model) {
                var bins = root.binsFactor > 0 ? input / root.binsFactor : input
                root.model.NumberOfBins = bins
                // The settings derive the display rate from the bins only up to one bin per
                // hertz; beyond, the display rate is set here, so that the bins asked for are
                // the bins in force.
                var display = root.model.FrequencyMax / bins
                if (bins > 0 && isFinite(display) && root.model.DisplayRate !== display)
                    root.model.DisplayRate = display
            }
            showValue()
        }
    }
    BoundField {
        id: displayRateField
        objectName: "displayRateField"
        visible: root.displayRateVisible && (root.viewModel ? root.viewModel.IsDisplayRateVisible : true)
        enabled: root.viewModel ? root.viewModel.IsDisplayEnable : true
        label: "Display Rate"
        unit: 13
        tipDecimals: 5
        bound: root.bound("QuvexalDisplayRateBound")
        limits: Limits.displayRate(root.instrumentLimits, root.settingsInForce)
        value: root.model ? root.model.DisplayRate : 0
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.model)
                root.model.DisplayRate = input
            showValue()
        }
    }
    BoundField {
        id: blockSizeField
        objectName: "blockSizeField"
        visible: root.blockSizeVisible
        integerValueField: true
        tipDecimals: 0
        label: "Block size"
        bound: root.bound("BlockSizeBound")
        limits: Limits.blockSize(root.instrumentLimits, root.settingsInForce)
        value: root.model ? root.model.BlockSize : 0
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.model)
                root.model.BlockSize = input
            showValue()
        }
    }
    BoundField {
        id: averagingField
        objectName: "averagingField"
        visible: root.averagingVisible
        integerValueField: true
        tipDecimals: 0
        label: "Averaging"
        bound: root.bound("AveragingBound")
        value: root.model ? root.model.Averaging : 0
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.model && inRange(input))
                root.model.Averaging = input
        }
    }
    ParametersBoxButton {
        objectName: "defaultParametersButton"
        Layout.alignment: Qt.AlignRight
        text: "Default"
        onClicked: {
            console.log("Set default measurement parameters")
            if (root.pageViewModel && root.pageViewModel.setDefaultParameters)
                root.pageViewModel.setDefaultParameters()
        }
    }
}
