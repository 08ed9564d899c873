// SPDX-License-Identifier: GPL-3.0-or-later
// The command bar of the operation pages: the page supplies its buttons (left to right), the
// bar supplies the rules that say which of them are offered in each state of the recording
// manager, and the zero-offset dialog. `mainWindow` is the item the pop-ups centre on.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "../Controls"
import "../Utils/Style.js" as Style

Row {
    id: root

    property Item mainWindow: parent
    property var operation: typeof ActiveOperation !== "undefined" ? ActiveOperation : null
    readonly property var rm: operation ? operation.RecordingManager : null
    readonly property var instrument: operation ? operation.Instrument : null
    readonly property bool instrumentPresent: instrument !== null && instrument !== undefined
    readonly property bool instrumentRunning: instrumentPresent && instrument.IsRunning === true
    property alias zeroOffsetPopup: zeroOffsetPopup

    spacing: 5

    function flag(name) {
        return rm !== null && rm !== undefined && rm[name] === true
    }
    function instrumentConnected() {
        return instrumentPresent
    }
    function holdCondition() {
        if (flag("IsPlayingBack"))
            return !flag("IsHolding") && !flag("ReplayStepByStep")
        if (flag("IsRecording"))
            return instrumentRunning
        return false
    }
    function buttonResumeMeasurementVisible() {
        return instrumentPresent && !instrumentRunning && !flag("IsIdleWithData")
                && (!flag("IsPlayingBack") || flag("IsHolding"))
    }
    function buttonResumeMappingVisible() {
        if (flag("IsPlayingBack"))
            return flag("IsHolding")
        return instrumentPresent && !(operation && operation.SessionInProgress) && !flag("IsIdleWithData")
    }
    function buttonHoldVisible() {
        if (instrumentPresent)
            return instrumentRunning || holdCondition()
        return flag("IsIdleWithData") && holdCondition()
    }
    function buttonHoldMappingVisible() {
        return flag("IsPlayingBack") && !flag("IsHolding") && !flag("ReplayStepByStep")
    }
    function buttonRecordVisible() {
        return instrumentPresent && !flag("IsPlayingBack") && !flag("IsRecording") && !flag("IsIdleWithData")
    }
    function buttonPlaybackVisible() {
        return flag("IsIdleWithData") && !flag("IsPlayingBack")
    }
    function buttonStopVisible() {
        return flag("IsPlayingBack") || flag("IsRecording")
    }
    function buttonEndVisible() {
        if (instrumentPresent)
            return flag("IsIdleWithData")
        return flag("IsIdleWithData") && !flag("IsPlayingBack")
    }
    function buttonLoadVisible() {
        if (instrumentPresent)
            return !flag("IsPlayingBack") && !flag("IsIdleWithData") && !instrumentRunning
        return !flag("IsPlayingBack") && !flag("IsIdleWithData")
    }
    function buttonLoadMappingVisible() {
        return !flag("IsPlayingBack") && !(operation && operation.SessionInProgress)
    }
    function buttonSaveVisible() {
        return instrumentPresent && flag("IsIdleWithData") && !flag("IsDataLoaded")
    }
    function buttonZeroOffsetVisible() {
        return instrumentPresent && !flag("IsIdleWithData") && !flag("IsPlayingBack")
    }
    function buttonStepVisible() {
        return flag("IsPlayingBack") && flag("ReplayStepByStep")
    }
    // The first button offered, to which the keyboard focus goes when the one that had it is
    // gone (Record gives way to Stop, Start to Stop, ...).
    function firstOfferedButton() {
        for (var i = 0; i < root.children.length; ++i) {
            var child = root.children[i]
            if (child.visible && child.enabled && child.activeFocusOnTab)
                return child
        }
        return null
    }
    function focusFirstButton() {
        var button = firstOfferedButton()
        if (button)
            button.forceActiveFocus(Qt.TabFocusReason)
    }
    // After a command the focus stays on its button while it is still offered, else it moves to
    // the first button of the new state, shown with its frame.
    function refocusAfter(button) {
        if (!button.visible || !button.enabled)
            focusFirstButton()
    }
    Component.onCompleted: {
        for (var i = 0; i < root.children.length; ++i) {
            var child = root.children[i]
            if (child.clicked !== undefined) {
                (function(button) {
                    button.clicked.connect(function() { Qt.callLater(root.refocusAfter, button) })
                })(child)
            }
        }
    }

    function openZeroOffsetPopup() {
        zeroOffsetPopup.open()
    }

    Popup {
        id: busyPopup
        objectName: "zeroOffsetBusyPopup"
        parent: Overlay.overlay
        x: Math.round((parent ? parent.width - width : 0) / 2)
        y: Math.round((parent ? parent.height - height : 0) / 2)
        modal: true
        closePolicy: Popup.NoAutoClose
        BusyIndicator {
            running: busyPopup.visible
        }
    }

    Dialog {
        id: zeroOffsetPopup
        objectName: "zeroOffsetDialog"
        // A long press runs the factory restore alone: the release that ends it must not start
        // a calibration as well.
        property bool longPressed: false

        parent: Overlay.overlay
        x: Math.round((parent ? parent.width - width : 0) / 2)
        y: Math.round((parent ? parent.height - height : 0) / 2)
        width: 500
        height: 250
        modal: true
        focus: true
        title: "Zero Offset"
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onOpened: longPressed = false

        ColumnLayout {
            anchors.fill: parent
            spacing: 15
            ZLCLabel {
                Layout.fillWidth: true
                text: "Place probe in zero-gauss chamber and click Start. Long press restores factory offset."
            }
            ZLCCheckBox {
                id: overrideWarnings
                objectName: "zeroOffsetOverrideWarnings"
                text: "Override warnings"
            }
            Item { Layout.fillHeight: true }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 10
                TextButton {
                    objectName: "zeroOffsetCancelButton"
                    text: "Cancel"
                    onClicked: zeroOffsetPopup.close()
                }
                TextButton {
                    objectName: "zeroOffsetStartButton"
                    text: "Start"
                    onPressed: zeroOffsetPopup.longPressed = false
                    onPressAndHold: {
                        zeroOffsetPopup.longPressed = true
                        factoryRestoreTimer.start()
                    }
                    onReleased: {
                        if (!zeroOffsetPopup.longPressed && !factoryRestoreTimer.running)
                            zeroOffsetTimer.start()
                    }
                }
            }
        }
    }

    // The blocking call waiting for the busy box to be on screen, and the frames drawn since
    // the box opened.
    property var busyCall: null
    property int busyFrames: 0
    // Opens the busy box and runs `call` once a frame showing it has been drawn, so the window
    // says it is busy instead of just freezing; then closes the box and the dialog.
    function runWhileBusy(call) {
        busyCall = call
        busyFrames = 0
        busyPopup.open()
        busyFallback.restart()
    }
    function runBusyCall() {
        var call = busyCall
        if (!call)
            return
        busyCall = null
        busyFallback.stop()
        call()
        busyPopup.close()
        zeroOffsetPopup.close()
    }
    Connections {
        target: root.busyCall && busyPopup.opened ? root.Window.window : null
        ignoreUnknownSignals: true
        // The frame under way when the box opened may not hold it yet: the second one does.
        function onFrameSwapped() {
            if (++root.busyFrames >= 2)
                root.runBusyCall()
        }
    }
    // A window that draws nothing (hidden, minimised) still runs the call.
    Timer {
        id: busyFallback
        interval: 1000
        onTriggered: root.runBusyCall()
    }

    // One millisecond lets the dialog's button be released before the busy box opens.
    Timer {
        id: zeroOffsetTimer
        interval: 1
        onTriggered: {
            var forced = overrideWarnings.checked
            root.runWhileBusy(function() {
                if (typeof ActivePageViewModel !== "undefined" && ActivePageViewModel)
                    ActivePageViewModel.zeroOffset(forced)
            })
        }
    }
    Timer {
        id: factoryRestoreTimer
        interval: 1
        onTriggered: root.runWhileBusy(function() {
            if (typeof ActivePageViewModel !== "undefined" && ActivePageViewModel)
                ActivePageViewModel.restoreZeroOffsetToFactory()
        })
    }
}
