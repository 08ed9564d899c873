// SPDX-License-Identifier: GPL-3.0-or-later
// The settings page: the option list above a bar with "Restore defaults" and "Save".
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../Controls"
import "../Widgets"
import "../Utils/Style.js" as Style

Item {
    id: root

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SettingsPath {
            objectName: "settingsPath"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 600
        }

        Rectangle {
            objectName: "settingsButtonBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 100
            Layout.minimumHeight: 60
            color: Style.White

            Rectangle {
                anchors.top: parent.top
                width: parent.width
                height: Style.BorderWidth
                color: Style.BorderColor
            }
            Row {
                anchors.centerIn: parent
                spacing: 350

                TextButton {
                    objectName: "restoreDefaultsButton"
                    width: Style.TextButtonWidth + 30
                    height: Style.TextButtonHeight + 10
                    text: "Restore defaults"
                    onClicked: SettingsPageViewModel.restoreDefaults()
                }
                TextButton {
                    objectName: "saveButton"
                    width: Style.TextButtonWidth + 30
                    height: Style.TextButtonHeight + 10
                    text: "Save"
                    onClicked: SettingsPageViewModel.save()
                }
            }
        }
    }
}
