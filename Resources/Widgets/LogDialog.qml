// SPDX-License-Identifier: GPL-3.0-or-later
// The log list with its text and level filters.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtGraphicalEffects 1.15
import Quvexal.CLogMessage 1.0
import "../Controls"
import "../Utils/Style.js" as Style
import "../Utils/Constants.js" as Constants

Dialog {
    id: root

    readonly property var proxy: MainViewModel.LogMessageProxy
    property alias listView: list

    width: 800
    height: 500
    modal: true
    focus: true
    title: "Log messages"
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 12

    onOpened: list.positionViewAtEnd()

    function levelIndex(level) {
        switch (level) {
        case LogMessageLevel.DEBUG: return 0
        case LogMessageLevel.INFO: return 1
        case LogMessageLevel.WARNING: return 2
        case LogMessageLevel.CRITICAL: return 3
        default: return 4
        }
    }

    header: Label {
        text: root.title
        font.family: Style.LetterFontFamily
        font.pointSize: 12
        font.bold: true
        color: Style.DarkText
        padding: 12
        bottomPadding: 0
    }

    background: Rectangle {
        color: Style.White
        border.color: Style.BorderColor
        border.width: Style.BorderWidth
    }

    contentItem: ColumnLayout {
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            ZLCLabel {
                text: "Search"
                wrapMode: Text.NoWrap
            }
            TextField {
                id: searchField
                objectName: "logSearchField"
                Layout.fillWidth: true
                selectByMouse: true
                font.family: Style.LetterFontFamily
                font.pointSize: 10
                onTextChanged: root.proxy.setFilterString(text)
            }
            ZLCLabel {
                text: "Min log level"
                wrapMode: Text.NoWrap
                Layout.leftMargin: 10
            }
            ZLCComboBox {
                id: levelCombo
                objectName: "logLevelCombo"
                labelVisible: false
                comboboxWidth: 120
                Layout.preferredWidth: 120
                Layout.preferredHeight: 30
                model: Constants.LogLevelNames
                currentIndex: root.proxy.MinLevel
                onActivated: root.proxy.MinLevel = index
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            border.color: Style.BorderColor
            border.width: Style.BorderWidth
            color: Style.White

            ListView {
                id: list
                objectName: "logList"

                // The level and time columns keep the width of the widest entry seen so far.
                property real levelWidth: 0
                property real timestampWidth: 0

                anchors.fill: parent
                anchors.margins: Style.BorderWidth
                clip: true
                model: root.proxy
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    policy: ScrollBar.AlwaysOn
                }

                delegate: Rectangle {
                    id: row

                    readonly property int levelIdx: root.levelIndex(model.level)

                    width: list.width - 12
                    height: Math.max(24, messageText.implicitHeight + 6)
                    color: Constants.LogLevelRowColors[levelIdx]

                    Image {
                        id: icon
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        sourceSize: Qt.size(16, 16)
                        source: Constants.ImagesPath + Constants.LogLevelIcons[row.levelIdx]
                        visible: false
                    }
                    ColorOverlay {
                        anchors.fill: icon
                        source: icon
                        color: Constants.LogLevelTints[row.levelIdx]
                    }
                    LogText {
                        id: levelText
                        x: icon.x + icon.width + 8
                        text: Constants.LogLevelNames[row.levelIdx]
                        width: list.levelWidth
                        onImplicitWidthChanged: list.levelWidth = Math.max(list.levelWidth, implicitWidth)
                        Component.onCompleted: list.levelWidth = Math.max(list.levelWidth, implicitWidth)
                    }
                    LogText {
                        id: timestampText
                        x: levelText.x + list.levelWidth + 12
                        text: model.timestamp
                        width: list.timestampWidth
                        onImplicitWidthChanged: list.timestampWidth = Math.max(list.timestampWidth, implicitWidth)
                        Component.onCompleted: list.timestampWidth = Math.max(list.timestampWidth, implicitWidth)
                    }
                    LogText {
                        id: messageText
                        x: timestampText.x + list.timestampWidth + 12
                        width: row.width - x - 6
                        text: model.message
                        wrapMode: TextEdit.Wrap
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        background: Rectangle { color: "transparent" }
        TextButton {
            objectName: "logCloseButton"
            text: "Close"
            width: Style.TextButtonWidth
            height: Style.TextButtonHeight
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
