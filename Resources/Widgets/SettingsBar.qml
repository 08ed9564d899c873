// SPDX-License-Identifier: GPL-3.0-or-later
// Settings, help and instrument selection, at the left of the status bar.
import QtQuick 2.15
import "../Controls"
import "../Utils/Style.js" as Style

Rectangle {
    id: root

    property int itemWidth: 50
    property int itemHeight: 30
    property int settingIconSize: 20

    implicitWidth: 3 * itemWidth
    implicitHeight: itemHeight
    color: Style.LightGrey

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: Style.BorderWidth
        color: Style.BorderColor
    }
    Row {
        anchors.fill: parent
        anchors.topMargin: Style.BorderWidth
        anchors.rightMargin: Style.BorderWidth
        StatusBarButton {
            objectName: "settingsButton"
            width: (root.width - Style.BorderWidth) / 3
            height: root.height - Style.BorderWidth
            imageSource: "qrc:///Resources/Images/Settings.svg"
            sourceSize: root.settingIconSize
            toolTipText: "Main settings"
            onClicked: MainViewModel.displaySettingsPage()
        }
        StatusBarButton {
            objectName: "helpButton"
            width: (root.width - Style.BorderWidth) / 3
            height: root.height - Style.BorderWidth
            imageSource: "qrc:///Resources/Images/Help.svg"
            sourceSize: root.settingIconSize
            toolTipText: "Help"
            onClicked: MainViewModel.displayHelp()
        }
        StatusBarButton {
            objectName: "instrumentSelectionButton"
            width: (root.width - Style.BorderWidth) / 3
            height: root.height - Style.BorderWidth
            imageSource: "qrc:///Resources/Images/Connexion.svg"
            sourceSize: root.settingIconSize
            toolTipText: "Instrument selection"
            onClicked: MainViewModel.displayInstrumentSelectionPage()
        }
    }
    Rectangle {
        anchors.right: parent.right
        width: Style.BorderWidth
        height: parent.height
        color: Style.BorderColor
    }
}
