// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument-selection page: the instruments found with their connect buttons, the active
// instrument's identity and the default instrument ("Instrument" tab), the serial line of the
// instrument-list providers ("Serial settings" tab), and "Save" for the last two.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Controls"
import "../Widgets"
import "../Utils/Style.js" as Style

Item {
    id: root

    // Null while the page is shown outside the program (load tests, previews): every binding
    // below reads through it, so the page then shows empty lists instead of failing.
    readonly property var viewModel: typeof ConnectionPageViewModel !== "undefined" ? ConnectionPageViewModel : null
    // How far each tab was scrolled when it was left: a tab shown again is built anew and is
    // put back where the user had it.
    property var tabScrollPositions: [0, 0]
    property int shownTab: 0

    function tabFlickable() {
        return tabLoader.item && tabLoader.item.contentItem ? tabLoader.item.contentItem : null
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabBar
            objectName: "connectionTabBar"
            Layout.fillWidth: true
            spacing: 0
            background: Rectangle {
                color: Style.White
            }
            onCurrentIndexChanged: {
                var flickable = root.tabFlickable()
                if (flickable)
                    root.tabScrollPositions[root.shownTab] = flickable.contentY
                tabLoader.active = false
                tabLoader.sourceComponent = currentIndex === 0 ? instrumentComponent : serialComponent
                tabLoader.active = true
                root.shownTab = currentIndex
                flickable = root.tabFlickable()
                if (flickable)
                    flickable.contentY = root.tabScrollPositions[currentIndex]
            }

            ZLCTabButton {
                objectName: "instrumentTab"
                width: 130
                text: "Instrument"
            }
            ZLCTabButton {
                objectName: "serialSettingsTab"
                width: 130
                text: "Serial settings"
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Style.LightGrey
            border.width: Style.BorderWidth
            border.color: Style.BorderColor

            Loader {
                id: tabLoader
                objectName: "connectionTabLoader"
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.topMargin: 10
                anchors.rightMargin: 10
                anchors.bottomMargin: 20
                sourceComponent: instrumentComponent
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 100
            Layout.minimumHeight: 60
            color: Style.White

            TextButton {
                objectName: "connectionSaveButton"
                anchors.left: parent.left
                anchors.leftMargin: 470
                anchors.verticalCenter: parent.verticalCenter
                width: Style.TextButtonWidth
                height: Style.TextButtonHeight + 10
                text: "Save"
                enabled: root.viewModel !== null
                onClicked: root.viewModel.apply()
            }
        }
    }

    Component {
        id: instrumentComponent
        InstrumentInformation {
            viewModel: root.viewModel
            busyPopupParent: root
        }
    }
    Component {
        id: serialComponent
        SerialSettings {
            viewModel: root.viewModel
        }
    }
}
