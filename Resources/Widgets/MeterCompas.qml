// SPDX-License-Identifier: GPL-3.0-or-later
// The one-axis compass of the Meter page: a bar whose two halves hold a triangle pointing left
// (negative) or right (positive), as wide as the chosen probe axis's share of the field and as
// high as the field's alignment with it; the probe axis and the DC or AC vector are chosen below.
import QtQuick 2.15
import QtQuick.Layouts 1.15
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

            CompassTriangle {
                id: leftHalf
                objectName: "compassLeftHalf"
                x: 0
                width: bar.width / 2
                height: bar.height
                visible: !root.showRight && !root.cleared
                pointsLeft: true
                tipWidth: Math.abs(root.compasWidth) * width
                baseHeight: root.compasHeight * height
            }
            CompassTriangle {
                id: rightHalf
                objectName: "compassRightHalf"
                x: bar.width / 2
                width: bar.width / 2
                height: bar.height
                visible: root.showRight && !root.cleared
                tipWidth: Math.abs(root.compasWidth) * width
                baseHeight: root.compasHeight * height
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
