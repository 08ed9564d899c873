// SPDX-License-Identifier: GPL-3.0-or-later
// The one-axis compass of the Meter page: a bar whose two halves hold a triangle pointing left
// (negative) or right (positive), as wide as the chosen probe axis's share of the field and as
// high as the field's alignment with it; the probe axis and the DC or AC vector are chosen below.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Shapes 1.15
import "../Controls"
import "../Utils/Style.js" as Style

Column {
    id: root

    property var viewModel: null
    readonly property double compasHeight: viewModel ? viewModel.CompasHeight : 0
    readonly property double compasWidth: viewModel ? viewModel.CompasWidth : 0
    property bool showRight: true
    property bool cleared: true

    spacing: 20

    // The view model signals each update by setting these; a change to true picks the half.
    readonly property bool updateRight: viewModel ? viewModel.UpdateRightCompas : false
    readonly property bool updateLeft: viewModel ? viewModel.UpdateLeftCompas : false
    readonly property bool clearRequest: viewModel ? viewModel.ClearCompas : false
    onUpdateRightChanged: {
        if (updateRight) {
            showRight = true
            cleared = false
        }
    }
    onUpdateLeftChanged: {
        if (updateLeft) {
            showRight = false
            cleared = false
        }
    }
    onClearRequestChanged: cleared = true
    Component.onCompleted: {
        if (updateRight || updateLeft) {
            showRight = updateRight
            cleared = false
        }
    }

    Item {
        width: root.width
        height: 75 + legendRow.height

        Rectangle {
            id: bar
            width: parent.width
            height: 75
            color: Style.White
            border.color: Style.BorderColor

            Item {
                id: leftHalf
                objectName: "compassLeftHalf"
                x: 0
                width: bar.width / 2
                height: bar.height
                visible: !root.showRight && !root.cleared
                readonly property real th: root.compasHeight * height
                readonly property real tw: Math.abs(root.compasWidth) * width
                Shape {
                    anchors.fill: parent
                    ShapePath {
                        strokeWidth: 3
                        strokeColor: Style.AccentColor
                        fillColor: Qt.lighter(Style.AccentColor, 1.6)
                        startX: leftHalf.width
                        startY: (leftHalf.height - leftHalf.th) / 2
                        PathLine { x: leftHalf.width - leftHalf.tw; y: leftHalf.height / 2 }
                        PathLine { x: leftHalf.width; y: leftHalf.height - (leftHalf.height - leftHalf.th) / 2 }
                        PathLine { x: leftHalf.width; y: (leftHalf.height - leftHalf.th) / 2 - 1 }
                    }
                }
            }
            Item {
                id: rightHalf
                objectName: "compassRightHalf"
                x: bar.width / 2
                width: bar.width / 2
                height: bar.height
                visible: root.showRight && !root.cleared
                readonly property real th: root.compasHeight * height
                readonly property real tw: Math.abs(root.compasWidth) * width
                Shape {
                    anchors.fill: parent
                    ShapePath {
                        strokeWidth: 3
                        strokeColor: Style.AccentColor
                        fillColor: Qt.lighter(Style.AccentColor, 1.6)
                        startX: 0
                        startY: (rightHalf.height - rightHalf.th) / 2
                        PathLine { x: rightHalf.tw; y: rightHalf.height / 2 }
                        PathLine { x: 0; y: rightHalf.height - (rightHalf.height - rightHalf.th) / 2 }
                        PathLine { x: 0; y: (rightHalf.height - rightHalf.th) / 2 - 1 }
                    }
                }
            }
            Rectangle {
                x: bar.width / 2
                width: 1
                height: bar.height
                color: Style.DarkText
            }
        }
        Item {
            id: legendRow
            anchors.top: bar.bottom
            width: parent.width
            height: 20
            ZLCLabel { anchors.left: parent.left; text: "-100%"; pointSize: 9 }
            ZLCLabel { anchors.horizontalCenter: parent.horizontalCenter; text: "0"; pointSize: 9 }
            ZLCLabel { anchors.right: parent.right; text: "100%"; pointSize: 9 }
        }
    }

    RowLayout {
        width: root.width
        spacing: 20
        ZLCComboBox {
            id: axisCombo
            objectName: "compassProbeAxisCombo"
            text: "Probe axis"
            comboboxWidth: 80
            model: root.viewModel ? root.viewModel.ProbeAxisNames : []
            currentIndex: root.viewModel ? root.viewModel.SelectedProbeAxisIndex : 0
            onActivated: {
                if (root.viewModel)
                    root.viewModel.SelectedProbeAxisIndex = index
                currentIndex = Qt.binding(function() { return root.viewModel ? root.viewModel.SelectedProbeAxisIndex : 0 })
            }
        }
        ZLCComboBox {
            id: modeCombo
            objectName: "compassModeCombo"
            text: "Mode"
            comboboxWidth: 80
            model: root.viewModel ? root.viewModel.ModeNames : []
            currentIndex: root.viewModel ? root.viewModel.SelectedModeIndex : 0
            onActivated: {
                if (root.viewModel)
                    root.viewModel.SelectedModeIndex = index
                currentIndex = Qt.binding(function() { return root.viewModel ? root.viewModel.SelectedModeIndex : 0 })
            }
        }
    }
}
