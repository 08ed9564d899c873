// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement table of the Meter and Mapping pages: the samples of the block on display,
// or one row per mapping block with its position and orientation.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Controls 2.15
import QtQuick.Controls 1.4 as Controls1
import "../../Utils/Style.js" as Style
import ".."

ColumnLayout {
    id: root

    property var model: null
    property int unit: 0
    property int uncertaintyUnit: 0
    property string comment: ""
    property bool isCommentVisible: false
    property bool isPositionVisible: false
    property string bxLabel: "Bx"
    property string byLabel: "By"
    property string bzLabel: "Bz"

    readonly property int timestampMinimumWidth: 180
    readonly property int positionMinimumWidth: 55
    readonly property int valueMinimumWidth: 60
    readonly property int valueColumnCount: 7
    // Width each shown column gets beyond its minimum.
    property real extraWidth: 0
    property alias table: table

    spacing: 5

    function unitText(u) {
        return typeof Utils !== "undefined" && Utils ? Utils.getUnitText(u) : ""
    }

    function numberText(value, digits) {
        if (value === undefined || value === null || isNaN(value))
            return ""
        if (typeof Utils !== "undefined" && Utils)
            return Utils.doubleToString(value, digits)
        return Number(value).toPrecision(digits)
    }

    function fixedText(value, decimals) {
        if (value === undefined || value === null || isNaN(value))
            return ""
        return Number(value).toFixed(decimals)
    }

    function recomputeWidths() {
        var minimum = timestampMinimumWidth + valueColumnCount * valueMinimumWidth
        var columns = 1 + valueColumnCount
        if (isPositionVisible) {
            minimum += 6 * positionMinimumWidth
            columns += 6
        }
        var spare = table.width - minimum - table.scrollBarWidth
        extraWidth = spare > 0 ? Math.floor(spare / columns) : 0
    }

    function scheduleWidths() {
        widthTimer.remainingRuns = 3
        widthTimer.restart()
    }

    Timer {
        id: widthTimer
        property int remainingRuns: 0
        interval: 100
        repeat: true
        onTriggered: {
            root.recomputeWidths()
            remainingRuns -= 1
            if (remainingRuns <= 0)
                stop()
        }
    }

    ZLCLabel {
        text: qsTr("Last measurement of each block")
        pointSize: 10
        visible: !(typeof ActiveOperation !== "undefined" && ActiveOperation && ActiveOperation.RecordingManager
                   && ActiveOperation.RecordingManager.IsOperationMeasure)
    }

    ZLCLabel {
        text: qsTr("Comment:")
        visible: root.isCommentVisible
    }

    Rectangle {
        visible: root.isCommentVisible
        Layout.fillWidth: true
        Layout.preferredHeight: 50
        border.color: Style.BorderColor
        border.width: Style.BorderWidth

        ScrollView {
            anchors.fill: parent
            anchors.margins: 2
            TextArea {
                objectName: "commentArea"
                readOnly: true
                wrapMode: TextEdit.Wrap
                text: root.comment
                font.pointSize: Style.TableTextSize
                background: null
            }
        }
    }

    Table {
        id: table
        objectName: "measurementsTable"
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: root.model

        onWidthChanged: root.scheduleWidths()
        onRowCountChanged: root.scheduleWidths()
        Component.onCompleted: root.scheduleWidths()

        // Only the rows in view have cells: the rows the list would keep ready beyond the view
        // would read and lay out the texts of every new block unseen.
        Binding {
            target: table.__listView
            property: "cacheBuffer"
            value: 0
        }

        Controls1.TableViewColumn {
            role: "Timestamp"
            title: qsTr("Timestamp")
            movable: false
            resizable: false
            width: root.timestampMinimumWidth + root.extraWidth
            delegate: TableTextCell {
                text: styleData.value !== undefined && styleData.value !== null && styleData.value !== ""
                      ? styleData.value : "  "
            }
        }
        Controls1.TableViewColumn {
            role: "X"
            title: "X"
            visible: root.isPositionVisible
            movable: false
            resizable: false
            width: root.positionMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.numberText(styleData.value, 4) }
        }
        Controls1.TableViewColumn {
            role: "Y"
            title: "Y"
            visible: root.isPositionVisible
            movable: false
            resizable: false
            width: root.positionMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.numberText(styleData.value, 4) }
        }
        Controls1.TableViewColumn {
            role: "Z"
            title: "Z"
            visible: root.isPositionVisible
            movable: false
            resizable: false
            width: root.positionMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.numberText(styleData.value, 4) }
        }
        Controls1.TableViewColumn {
            role: "Roll"
            title: qsTr("Roll")
            visible: root.isPositionVisible
            movable: false
            resizable: false
            width: root.positionMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.fixedText(styleData.value, 2) }
        }
        Controls1.TableViewColumn {
            role: "Pitch"
            title: qsTr("Pitch")
            visible: root.isPositionVisible
            movable: false
            resizable: false
            width: root.positionMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.fixedText(styleData.value, 2) }
        }
        Controls1.TableViewColumn {
            role: "Yaw"
            title: qsTr("Yaw")
            visible: root.isPositionVisible
            movable: false
            resizable: false
            width: root.positionMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.fixedText(styleData.value, 2) }
        }
        Controls1.TableViewColumn {
            role: "B"
            title: "B [" + root.unitText(root.unit) + "]"
            movable: false
            resizable: false
            width: root.valueMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.numberText(styleData.value, 5) }
        }
        Controls1.TableViewColumn {
            role: "dB"
            title: "ε(B) [" + root.unitText(root.uncertaintyUnit) + "]"
            movable: false
            resizable: false
            width: root.valueMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.numberText(styleData.value, 5) }
        }
        Controls1.TableViewColumn {
            role: "BBprime"
            title: "B·B' [" + root.unitText(root.unit) + "]"
            movable: false
            resizable: false
            width: root.valueMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.numberText(styleData.value, 5) }
        }
        Controls1.TableViewColumn {
            role: "Bx"
            title: root.bxLabel + " [" + root.unitText(root.unit) + "]"
            movable: false
            resizable: false
            width: root.valueMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.numberText(styleData.value, 5) }
        }
        Controls1.TableViewColumn {
            role: "By"
            title: root.byLabel + " [" + root.unitText(root.unit) + "]"
            movable: false
            resizable: false
            width: root.valueMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.numberText(styleData.value, 5) }
        }
        Controls1.TableViewColumn {
            role: "Bz"
            title: root.bzLabel + " [" + root.unitText(root.unit) + "]"
            movable: false
            resizable: false
            width: root.valueMinimumWidth + root.extraWidth
            delegate: TableTextCell { text: root.numberText(styleData.value, 5) }
        }
        Controls1.TableViewColumn {
            role: "T"
            title: "T [ADC]"
            movable: false
            resizable: false
            width: root.valueMinimumWidth + root.extraWidth
            delegate: TableTextCell {
                text: styleData.value === undefined || styleData.value === null || isNaN(styleData.value)
                      ? "" : String(styleData.value)
            }
        }
    }
}
