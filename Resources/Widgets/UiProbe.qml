// SPDX-License-Identifier: GPL-3.0-or-later
// Test-only window probe, inert unless the test harness starts the program with the environment
// variable QUVEXAL_UI_PROBE set to 1 (the application publishes that as UiProbeActive).
//
// The end-to-end test drives the real program with real X input events. It must know where the
// buttons are on the screen and what the window shows, without guessing coordinates or reading
// pixels back: while active, this item logs one line "ui-probe <json>" whenever the page, the
// status texts, the log dialog or the screen centre of a named, visible item has changed (it looks
// every 100 ms, or at the pace QUVEXAL_UI_PROBE_INTERVAL_MS asks for), and "ui-probe first-frame"
// once the window has drawn its first frame. It also tells which item has the keyboard focus (the
// objectName of it or of its nearest named ancestor), whether that item lies in the visible part of
// the lists around it, and whether the window is the active one (a modal box of the program takes
// that from it). Positions are in device pixels of the screen, as X input events take them. Without
// the variable it runs no timer and logs nothing.
import QtQuick 2.15
import QtQuick.Window 2.15

Item {
    id: root

    readonly property bool active: UiProbeActive === true
    // The items whose screen centres are reported, by objectName.
    property var itemNames: []
    // Properties of the page view model reported when it has them (the operation pages' values).
    property var valueNames: []
    // Flags and counters of the operation's recording manager reported when there is one.
    readonly property var recordingNames: ["IsRecording", "IsPlayingBack", "IsIdleWithData", "IsDataLoaded",
        "IsHolding", "NumBlocks", "ReplayIndex", "IsProcessingBlock"]
    property string lastReport: ""
    property bool firstFrameReported: false

    function findItem(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        var children = item.children
        for (var i = 0; i < children.length; ++i) {
            var found = findItem(children[i], name)
            if (found)
                return found
        }
        return null
    }

    function namedAncestor(item) {
        for (var p = item; p; p = p.parent) {
            if (p.objectName !== "")
                return p.objectName
        }
        return ""
    }

    // Whether `item` lies wholly inside every scrolling list that holds it.
    function inView(item) {
        if (!item)
            return false
        for (var p = item.parent; p; p = p.parent) {
            if (p.contentItem !== undefined && p.contentY !== undefined && p.flicking !== undefined) {
                var shown = item.mapToItem(p, 0, 0)
                if (shown.y < 0 || shown.y + item.height > p.height)
                    return false
            }
        }
        return true
    }

    // The first item of each wanted name, depth first, as findItem finds it.
    function collectItems(item, wanted, found) {
        if (!item)
            return
        var name = item.objectName
        if (name !== "" && wanted[name] === true && found[name] === undefined)
            found[name] = item
        var children = item.children
        for (var i = 0; i < children.length; ++i)
            collectItems(children[i], wanted, found)
    }

    function modelColumn(model, role) {
        var values = []
        for (var r = 0; r < model.rowCount(); ++r)
            values.push(model.data(model.index(r, 0), role))
        return values
    }

    function report() {
        var window = root.Window.window
        if (!window)
            return
        var state = {
            page: (typeof ActivePageViewModel !== "undefined" && ActivePageViewModel) ? ActivePageViewModel.Name : "",
            loaderSource: MainViewModel.LoaderSource,
            model: MainViewModel.InstrumentModel,
            serialNumber: MainViewModel.InstrumentSerialNumber,
            status: MainViewModel.InstrumentStatus,
            logDialogOpen: window.logDialog ? window.logDialog.opened : false,
            active: window.active,
            focus: namedAncestor(window.activeFocusItem),
            focusInView: inView(window.activeFocusItem),
            items: {}
        }
        var page = (typeof ActivePageViewModel !== "undefined" && ActivePageViewModel) ? ActivePageViewModel : null
        if (page) {
            state.values = {}
            for (var v = 0; v < valueNames.length; ++v) {
                var value = page[valueNames[v]]
                if (value !== undefined)
                    state.values[valueNames[v]] = value
            }
        }
        if (page && page.SpectrumOperationDatasetViewModel !== undefined) {
            var spectrum = page.SpectrumOperationDatasetViewModel
            state.peaks = modelColumn(spectrum.TableData, Qt.UserRole + 3)
            state.spectrumRows = spectrum.FFTChart2DData.DownsampledSignalLength
            state.limitsCount = page.getLimitsCount()
        }
        if (page && page.AcAnalysisOperationDatasetViewModel !== undefined)
            state.bands = modelColumn(page.AcAnalysisOperationDatasetViewModel.TableData, Qt.UserRole + 1)
        var op = (typeof ActiveOperation !== "undefined" && ActiveOperation) ? ActiveOperation : null
        var acquisition = op && op.OperationParameters ? op.OperationParameters.MeasurementParameters : null
        if (acquisition)
            state.acquisition = { FrequencyMax: acquisition.FrequencyMax, BlockSize: acquisition.BlockSize,
                                  AcquisitionRate: acquisition.AcquisitionRate, DisplayRate: acquisition.DisplayRate }
        var rm = op ? op.RecordingManager : null
        if (rm) {
            state.recording = {}
            for (var r = 0; r < recordingNames.length; ++r)
                state.recording[recordingNames[r]] = rm[recordingNames[r]]
        }
        // One walk of the item tree per report, whatever the number of names: a walk per name
        // costs the program a good part of a core at the probe's pace.
        var wanted = {}
        for (var w = 0; w < itemNames.length; ++w)
            wanted[itemNames[w]] = true
        var found = {}
        collectItems(window.contentItem, wanted, found)
        collectItems(window.overlay, wanted, found)
        for (var i = 0; i < itemNames.length; ++i) {
            var item = found[itemNames[i]]
            if (item && item.visible && item.width > 0) {
                var centre = item.mapToGlobal(item.width / 2, item.height / 2)
                var ratio = Screen.devicePixelRatio
                // Centre, then width and height, in device pixels.
                state.items[itemNames[i]] = [Math.round(centre.x * ratio), Math.round(centre.y * ratio),
                                             Math.round(item.width * ratio), Math.round(item.height * ratio)]
            }
        }
        var text = JSON.stringify(state)
        if (text !== lastReport) {
            lastReport = text
            console.info("ui-probe " + text)
        }
    }

    Timer {
        // 100 ms unless the harness asks for another pace (QUVEXAL_UI_PROBE_INTERVAL_MS).
        interval: typeof UiProbeInterval === "number" ? UiProbeInterval : 100
        repeat: true
        running: root.active
        onTriggered: root.report()
    }

    Connections {
        target: root.active ? root.Window.window : null
        function onFrameSwapped() {
            if (!root.firstFrameReported) {
                root.firstFrameReported = true
                console.info("ui-probe first-frame")
            }
        }
    }
}
