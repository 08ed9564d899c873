// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only folder field with a button that opens the platform's folder dialog.
import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform
import "../Utils/Style.js" as Style
import "../Utils/Constants.js" as Constants

Item {
    id: root

    property string label: "Default label "
    property string value: ""
    property string path: "-"
    property string tooltipText: ""
    property int fieldWidth: 590
    property alias dialog: folderDialog

    implicitWidth: fieldWidth + 10 + folderButton.width
    implicitHeight: caption.implicitHeight + 4 + field.implicitHeight

    function urlOfPath(localPath) {
        if (localPath === "" || localPath === "-")
            return ""
        return (Utils.isUnix() ? "file://" : "file:///") + localPath
    }

    ZLCLabel {
        id: caption
        anchors.left: parent.left
        anchors.top: parent.top
        text: root.label
        color: root.enabled ? Style.DarkText : Style.LightText
    }

    PathField {
        id: field
        anchors.left: parent.left
        anchors.top: caption.bottom
        anchors.topMargin: 4
        width: root.fieldWidth
        enabled: root.enabled
        text: root.value
        placeholderText: Constants.localPathFromUrl(folderDialog.currentFolder, Utils.isUnix())
        font.pointSize: 10
        toolTipText: root.tooltipText
    }

    StatusBarButton {
        id: folderButton
        anchors.left: field.right
        anchors.leftMargin: 10
        anchors.verticalCenter: field.verticalCenter
        enabled: root.enabled
        imageSource: "qrc:///Resources/Images/Folder.svg"
        sourceSize: 20
        onClicked: {
            var start = root.urlOfPath(root.value)
            if (start !== "")
                folderDialog.currentFolder = start
            folderDialog.open()
        }
    }

    Platform.FolderDialog {
        id: folderDialog
        onFolderChanged: root.path = Constants.localPathFromUrl(folder, Utils.isUnix())
    }
}
