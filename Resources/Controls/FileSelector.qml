// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only file field with a button that opens the platform's file dialog; users react to
// the change of `filePath`.
import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform
import "../Utils/Style.js" as Style
import "../Utils/Constants.js" as Constants

Item {
    id: root

    property string label: ""
    property string value: ""
    property string filePath: ""
    property string fileName: ""
    property string placeHolderText: ""
    property string dialogTitle: "Select a limits file"
    property var nameFilters: ["XML format" + " (*.xml)"]
    property alias dialog: fileDialog

    implicitWidth: 200
    implicitHeight: (caption.visible ? caption.implicitHeight + 4 : 0) + field.implicitHeight

    ZLCLabel {
        id: caption
        visible: root.label !== ""
        anchors.left: parent.left
        anchors.top: parent.top
        text: root.label
        color: root.enabled ? Style.DarkText : Style.LightText
    }

    PathField {
        id: field
        anchors.left: parent.left
        anchors.right: fileButton.left
        anchors.rightMargin: 6
        anchors.top: caption.visible ? caption.bottom : parent.top
        anchors.topMargin: caption.visible ? 4 : 0
        enabled: root.enabled
        text: root.value
        placeholderText: root.placeHolderText
        font.pointSize: 8
        toolTipText: root.placeHolderText
    }

    StatusBarButton {
        id: fileButton
        anchors.right: parent.right
        anchors.verticalCenter: field.verticalCenter
        enabled: root.enabled
        imageSource: "qrc:///Resources/Images/Folder.svg"
        sourceSize: 20
        onClicked: fileDialog.open()
    }

    Platform.FileDialog {
        id: fileDialog
        title: root.dialogTitle
        nameFilters: root.nameFilters
        fileMode: Platform.FileDialog.OpenFile
        onAccepted: {
            var path = Constants.localPathFromUrl(file, Utils.isUnix())
            root.fileName = Utils.fileNameFromPath(path)
            root.filePath = path
        }
    }
}
