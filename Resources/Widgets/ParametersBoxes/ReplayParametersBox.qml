// SPDX-License-Identifier: GPL-3.0-or-later
// The "Replay" box, shown while a recording or a loaded file is held: the replay speed, the
// first, last and current block (counted from 1), the step-by-step mode, and what the record
// says about itself.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../Controls"
import "../../Utils/Style.js" as Style

ParametersBox {
    id: root

    property var viewModel: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                            && ActivePageViewModel.ReplayParametersViewModel !== undefined
                            ? ActivePageViewModel.ReplayParametersViewModel : null
    property var pageViewModel: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                                ? ActivePageViewModel : null
    property var recordingManager: typeof ActiveOperation !== "undefined" && ActiveOperation
                                   ? ActiveOperation.RecordingManager : null
    property bool isFrequencyMinMaxVisible: false
    readonly property bool valid: startingField.valid && endingField.valid && currentField.valid

    readonly property bool holdsData: recordingManager !== null
                                      && (recordingManager.IsIdleWithData || recordingManager.IsPlayingBack)
    readonly property bool playing: recordingManager !== null && recordingManager.IsPlayingBack
    readonly property int blockLimit: recordingManager !== null && recordingManager.NumBlocks > 0
                                      ? recordingManager.NumBlocks : 1
    readonly property var dataSet: holdsData ? recordingManager.DataSet : null
    readonly property var recordParameters: dataSet ? dataSet.MeasurementParameters : null
    // Inline components do not see the file's script imports.
    readonly property color lightText: Style.LightText

    function rateText(value) {
        return Utils.doubleToString(value) + " Hz"
    }

    title: "Replay"
    visible: holdsData

    component BlockField: ZLCValueField {
        Layout.fillWidth: true
        integerValueField: true
        minValue: 1
        maxValue: root.blockLimit
        enabled: !root.playing
        toolTipText: "Min = " + minValue + " Max = " + maxValue
    }
    component InfoLine: RowLayout {
        property alias name: nameLabel.text
        property alias value: valueLabel.text
        Layout.fillWidth: true
        spacing: 6
        ZLCLabel {
            id: nameLabel
            pointSize: 8
            color: root.lightText
            wrapMode: Text.NoWrap
        }
        ZLCLabel {
            id: valueLabel
            Layout.fillWidth: true
            pointSize: 8
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            horizontalAlignment: Text.AlignRight
        }
    }

    ZLCComboBox {
        id: timeWarpCombo
        objectName: "timeWarpCombo"
        Layout.fillWidth: true
        text: "Time warp"
        // The longest warp ("0.0001x") fits in 100; the label keeps one line in the panel.
        comboboxWidth: 100
        model: root.viewModel ? root.viewModel.TimeWarpNames : []
        currentIndex: root.viewModel ? root.viewModel.SelectedTimeWarpIndex : -1
        onActivated: {
            if (root.viewModel)
                root.viewModel.SelectedTimeWarpIndex = index
            currentIndex = Qt.binding(function() { return root.viewModel ? root.viewModel.SelectedTimeWarpIndex : -1 })
        }
    }
    BlockField {
        id: startingField
        objectName: "startingBlockField"
        label: "Starting block"
        value: root.viewModel ? root.viewModel.StartingBlock : 1
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.viewModel && inRange(input))
                root.viewModel.StartingBlock = input
        }
    }
    BlockField {
        id: endingField
        objectName: "endingBlockField"
        label: "Ending block"
        value: root.viewModel ? root.viewModel.EndingBlock : 1
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (root.viewModel && inRange(input))
                root.viewModel.EndingBlock = input
        }
    }
    BlockField {
        id: currentField
        objectName: "currentBlockField"
        label: "Current block"
        value: root.viewModel ? root.viewModel.CurrentBlock : 1
        onValueEditDoneChanged: {
            if (!valueEditDone)
                return
            var input = valueInput
            valueEditDone = false
            if (!root.viewModel || !inRange(input))
                return
            root.viewModel.CurrentBlock = input
            if (root.recordingManager)
                root.recordingManager.playCurrentBlock(root.viewModel.CurrentBlock)
        }
    }
    ZLCCheckBox {
        id: stepCheck
        objectName: "stepByStepCheck"
        Layout.fillWidth: true
        text: "Step-by-step mode"
        enabled: !root.playing
        checked: root.viewModel ? root.viewModel.StepByStepMode : false
        onToggled: {
            if (root.viewModel)
                root.viewModel.StepByStepMode = checked
            checked = Qt.binding(function() { return root.viewModel ? root.viewModel.StepByStepMode : false })
        }
    }

    Spacer {}
    ZLCLabel {
        text: "Information:"
        bold: true
    }
    InfoLine { name: "File:"; value: root.dataSet ? root.dataSet.FilePath : "" }
    InfoLine { name: "Date:"; value: root.dataSet ? root.dataSet.Date : "" }
    InfoLine { name: "Instr.:"; value: root.dataSet ? root.dataSet.InstrumentName : "" }
    InfoLine { name: "Units"; value: root.recordParameters ? Utils.getUnitText(root.recordParameters.DisplayUnits) : "" }
    InfoLine {
        name: "Range:"
        value: root.recordParameters
               ? (root.recordParameters.AutoRange ? "Auto" : Utils.doubleToString(root.recordParameters.Range)) : ""
    }
    InfoLine { name: "Trigger:"; value: root.recordParameters ? Utils.getTriggerText(root.recordParameters.TriggerMode) : "" }
    InfoLine { name: "Block count:"; value: root.holdsData ? String(root.recordingManager.NumBlocks) : "" }
    InfoLine { name: "Block size:"; value: root.recordParameters ? Utils.intToString(root.recordParameters.BlockSize) : "" }
    InfoLine { name: "Averaging:"; value: root.recordParameters ? Utils.intToString(root.recordParameters.Averaging) : "" }
    InfoLine { name: "Acq. rate:"; value: root.recordParameters ? root.rateText(root.recordParameters.AcquisitionRate) : "" }
    InfoLine { name: "Disp. rate:"; value: root.recordParameters ? root.rateText(root.recordParameters.DisplayRate) : "" }
    InfoLine {
        visible: root.isFrequencyMinMaxVisible
        name: "freq. min:"
        value: root.recordParameters ? root.rateText(root.recordParameters.FrequencyMin) : ""
    }
    InfoLine {
        visible: root.isFrequencyMinMaxVisible
        name: "freq. max:"
        value: root.recordParameters ? root.rateText(root.recordParameters.FrequencyMax) : ""
    }

    Spacer {}
    ZLCLabel { text: "Overall comment:" }
    TextArea {
        objectName: "overallComment"
        Layout.fillWidth: true
        Layout.preferredHeight: 60
        readOnly: true
        wrapMode: TextEdit.Wrap
        font.family: Style.LetterFontFamily
        font.pointSize: 8
        text: root.pageViewModel && root.pageViewModel.CommentOverAll ? root.pageViewModel.CommentOverAll : " "
        background: Rectangle {
            color: Style.White
            border.width: Style.BorderWidth
            border.color: Style.BorderColor
        }
    }
}
