// SPDX-License-Identifier: GPL-3.0-or-later
// The peak table of the Spectrum page: number, amplitude, frequency and the exposure limit of
// each spectral peak. Columns are at least 125 wide and share the spare width equally.
// The model changes the rows it keeps in place and adds or removes only the difference, which
// for a new spectrum are rows at the end. The list lays those out as soon as the model has told
// of them, before the window's next frame: laid out in the frame's polish, the list's moving
// items asked the window for a second frame that showed nothing new. Only the rows in view have
// cells: rows kept ready below the view would lay out their changing texts every block unseen.
import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import "../../Utils/Style.js" as Style

Table {
    id: root

    property int unit: 17
    readonly property int columnMinimumWidth: 125
    property real columnWidth: columnMinimumWidth

    function unitText(u) {
        return typeof Utils !== "undefined" && Utils ? Utils.getUnitText(u) : ""
    }
    function numberText(value) {
        if (value === undefined || value === null || isNaN(value))
            return ""
        return Number(value).toPrecision(4)
    }
    function layOutRows() {
        __listView.forceLayout()
    }
    function recomputeWidths() {
        var spare = width - 4 * columnMinimumWidth - scrollBarWidth
        columnWidth = columnMinimumWidth + (spare > 0 ? Math.floor(spare / 4) : 0)
    }

    objectName: "spectrumPeakTable"

    Binding {
        target: root.__listView
        property: "cacheBuffer"
        value: 0
    }

    Connections {
        target: root.model ? root.model : null
        ignoreUnknownSignals: true
        function onRowsInserted() { Qt.callLater(root.layOutRows) }
        function onRowsRemoved() { Qt.callLater(root.layOutRows) }
    }
    onWidthChanged: recomputeWidths()
    onRowCountChanged: recomputeWidths()
    Component.onCompleted: recomputeWidths()

    Controls1.TableViewColumn {
        role: "Peak"
        title: "Peak #"
        movable: false
        resizable: false
        width: root.columnWidth
    }
    Controls1.TableViewColumn {
        role: "Amplitude"
        title: "Amplitude [" + root.unitText(root.unit) + "]"
        movable: false
        resizable: false
        width: root.columnWidth
        delegate: TableTextCell { text: root.numberText(styleData.value) }
    }
    Controls1.TableViewColumn {
        role: "Frequency"
        title: "Frequency [Hz]"
        movable: false
        resizable: false
        width: root.columnWidth
        delegate: TableTextCell { text: root.numberText(styleData.value) }
    }
    Controls1.TableViewColumn {
        role: "ExposureLimit"
        title: "Exposure limit [" + root.unitText(root.unit) + "]"
        movable: false
        resizable: false
        width: root.columnWidth
        delegate: TableTextCell { text: root.numberText(styleData.value) }
    }
}
