// SPDX-License-Identifier: GPL-3.0-or-later
// The "Instrument" tab of the instrument-selection page: the instruments found, each with its
// Connect or Disconnect button, the default instrument, and the active instrument's identity
// (the calibration date in red once it is more than a year old).
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Controls"
import "../Utils/Style.js" as Style

ScrollView {
    id: root
    objectName: "instrumentInformationView"

    // The instrument-selection view model; null shows an empty tab.
    property var viewModel: null
    // The item the busy indicator is centred on while an instrument connects.
    property Item busyPopupParent: root

    readonly property int sectionWidth: Math.min(600, availableWidth)
    property int pendingIndex: -1
    // The row whose Connect or Disconnect was pressed: the keyboard focus goes to the button
    // that undoes it, shown with its frame.
    property int focusRow: -1

    function focusRowButton() {
        var row = focusRow >= 0 ? instrumentList.itemAtIndex(focusRow) : null
        focusRow = -1
        if (!row)
            return
        var button = row.isActive ? row.disconnectButton : row.connectButton
        if (button.visible)
            button.forceActiveFocus(Qt.TabFocusReason)
    }

    // Connecting blocks until the driver answers; the busy indicator is opened first, so the
    // frame drawn before the short timer fires already shows it.
    function connectInstrument(index) {
        pendingIndex = index
        busyPopup.open()
        connectTimer.start()
    }

    clip: true
    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AlwaysOn
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    FocusScroller {
        flickable: root.contentItem
    }

    Timer {
        id: connectTimer
        interval: 1
        repeat: false
        onTriggered: {
            if (root.viewModel && root.pendingIndex >= 0)
                root.viewModel.setActiveInstrument(root.pendingIndex)
            root.focusRow = root.pendingIndex
            root.pendingIndex = -1
            busyPopup.close()
            Qt.callLater(root.focusRowButton)
        }
    }

    Column {
        width: root.availableWidth
        spacing: 20

        ZLCSettingsSection {
            objectName: "instrumentsFoundSection"
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.sectionWidth
            title: "Instruments found"

            Rectangle {
                width: parent.width
                height: 250
                color: "#fBfBfB"
                border.width: Style.BorderWidth
                border.color: Style.BorderColor

                ListView {
                    id: instrumentList
                    objectName: "instrumentList"
                    anchors.fill: parent
                    anchors.margins: Style.BorderWidth
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: root.viewModel ? root.viewModel.ConnectedInstruments : null
                    ScrollBar.vertical: ScrollBar {}

                    delegate: Item {
                        id: row
                        objectName: "instrumentRow" + index
                        readonly property bool isActive: root.viewModel !== null
                                                         && root.viewModel.ActiveInstrumentIndex === index
                        property alias connectButton: connectButton
                        property alias disconnectButton: disconnectButton
                        width: instrumentList.width
                        height: 50

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            spacing: 10

                            Image {
                                Layout.preferredWidth: 25
                                Layout.preferredHeight: 25
                                sourceSize.width: 25
                                sourceSize.height: 25
                                source: model.Interface === 3 ? "qrc:///Resources/Images/Ethernet.svg"
                                      : model.Interface === 4 ? "qrc:///Resources/Images/Serial.svg"
                                      : "qrc:///Resources/Images/Usb.svg"
                            }
                            // A long name gives way before the buttons do (margins, icon,
                            // button, spacing and a little of the resource name).
                            ZLCLabel {
                                Layout.preferredWidth: Math.min(implicitWidth, row.width - 250)
                                text: model.DisplayLabel
                                pointSize: 10
                                wrapMode: Text.NoWrap
                                elide: Text.ElideRight
                            }
                            ZLCLabel {
                                Layout.fillWidth: true
                                text: model.RessourceName
                                pointSize: 8
                                textColor: Style.LightText
                                wrapMode: Text.NoWrap
                                elide: Text.ElideRight
                            }
                            TextButton {
                                id: connectButton
                                objectName: "connectButton" + index
                                visible: !row.isActive
                                Layout.preferredWidth: Style.TextButtonWidth
                                Layout.preferredHeight: Style.TextButtonHeight
                                light: true
                                text: "Connect"
                                onClicked: root.connectInstrument(index)
                            }
                            TextButton {
                                id: disconnectButton
                                objectName: "disconnectButton" + index
                                visible: row.isActive
                                Layout.preferredWidth: Style.TextButtonWidth
                                Layout.preferredHeight: Style.TextButtonHeight
                                down: true
                                text: "Disconnect"
                                onClicked: {
                                    root.focusRow = index
                                    root.viewModel.clearActiveInstrument()
                                    Qt.callLater(root.focusRowButton)
                                }
                            }
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: Style.BorderWidth
                            color: Style.BorderColor
                        }
                    }
                }
            }

            // The serial number at the end of an entry tells two instruments apart: the list is as
            // wide as its longest entry, and the box shows a cut entry whole as a tool tip.
            ZLCComboBox {
                objectName: "defaultInstrumentCombo"
                width: parent.width
                text: "Default instrument"
                comboboxWidth: 200
                listFitsEntries: true
                model: root.viewModel ? root.viewModel.InstrumentNames : []
                currentIndex: root.viewModel ? root.viewModel.SelectedDefaultInstrumentIndex : -1
                // Only the user's choice goes back: the box also moves by itself when its list
                // is rebuilt, and that must not count as an unsaved edit.
                onActivated: if (root.viewModel) root.viewModel.SelectedDefaultInstrumentIndex = index
            }
        }

        ZLCSettingsSection {
            objectName: "instrumentInformationSection"
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.sectionWidth
            title: "Instrument information"
            childrenSpacing: 8

            // Two columns of label and value, so that every row, the calibration date at the end
            // included, shows without scrolling at the window's first size.
            GridLayout {
                width: parent.width
                columns: 4
                rowSpacing: 8
                columnSpacing: 10

                Repeater {
                    // Label and value of each entry, one cell each, row by row.
                    model: {
                        var entries = [
                            { label: "Manufacturer", property: "Manufacturer" },
                            { label: "Model", property: "Model" },
                            { label: "Serial number", property: "SerialNumber" },
                            { label: "Electronics version", property: "ElectronicsVersion" },
                            { label: "Firmware version", property: "FirmwareVersion" },
                            { label: "Probe version", property: "ProbeVersion" },
                            { label: "Manufacturing date", property: "ManufacturingDate" },
                            { label: "Calibration date", property: "CalibrationDate" }
                        ]
                        var cells = []
                        for (var i = 0; i < entries.length; ++i) {
                            cells.push({ label: entries[i].label, property: "" })
                            cells.push({ label: "", property: entries[i].property })
                        }
                        return cells
                    }
                    delegate: ZLCLabel {
                        readonly property bool isValue: modelData.property !== ""
                        objectName: isValue ? "information" + modelData.property : ""
                        Layout.preferredWidth: isValue ? 0 : 135
                        Layout.fillWidth: isValue
                        text: isValue ? (root.viewModel ? root.viewModel[modelData.property] : "") : modelData.label
                        pointSize: 10
                        wrapMode: Text.NoWrap
                        elide: isValue ? Text.ElideRight : Text.ElideNone
                        textColor: isValue && modelData.property === "CalibrationDate" && root.viewModel
                                   && root.viewModel.CalibrationOutOfDate ? "red" : Style.DarkText
                    }
                }
            }
        }
    }

    Popup {
        id: busyPopup
        objectName: "connectBusyPopup"
        parent: root.busyPopupParent
        x: Math.round((parent.width - width) / 2)
        y: Math.round((parent.height - height) / 2)
        modal: true
        closePolicy: Popup.NoAutoClose
        padding: 20
        background: Rectangle {
            color: Style.White
            border.width: Style.BorderWidth
            border.color: Style.BorderColor
        }
        contentItem: Column {
            spacing: 10
            // Always running: the style fades a starting indicator in, and a connection that
            // blocks the window would keep it at zero opacity.
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: true
            }
            ZLCLabel {
                text: "Connecting ..."
                pointSize: 10
            }
        }
    }
}
