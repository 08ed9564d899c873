// SPDX-License-Identifier: GPL-3.0-or-later
// The "Serial settings" tab of the instrument-selection page: the serial port and baud rate
// handed to the instrument-list providers when the page is saved.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Controls"
import "../Utils/Style.js" as Style

ScrollView {
    id: root

    // The instrument-selection view model; null shows empty boxes.
    property var viewModel: null

    clip: true
    contentWidth: availableWidth

    FocusScroller {
        flickable: root.contentItem
    }

    Column {
        width: root.availableWidth

        ZLCSettingsSection {
            objectName: "serialPortSection"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(600, parent.width)
            title: "Serial port settings"

            // Only the user's choices go back to the view model (see InstrumentInformation.qml).
            ZLCComboBox {
                objectName: "serialPortCombo"
                width: parent.width
                text: "Serial port"
                comboboxWidth: 200
                model: root.viewModel ? root.viewModel.SerialPortNames : []
                currentIndex: root.viewModel ? root.viewModel.SelectedSerialPortNameIndex : -1
                onActivated: if (root.viewModel) root.viewModel.SelectedSerialPortNameIndex = index
            }
            ZLCComboBox {
                objectName: "baudRateCombo"
                width: parent.width
                text: "Baud rate"
                comboboxWidth: 200
                model: root.viewModel ? root.viewModel.BaudrateNames : []
                currentIndex: root.viewModel ? root.viewModel.SelectedBaudrateIndex : -1
                onActivated: if (root.viewModel) root.viewModel.SelectedBaudrateIndex = index
            }
        }
    }
}
