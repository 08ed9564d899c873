// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only folder field with a button that opens the folder dialog.
//
// The dialog opens in `startFolder` (the folder currently set); the folder the user chooses,
// by a click in the list or by a typed path, becomes `path` and is announced by
// `folderChosen`, also when it is the same folder again.
import QtQuick 2.15
import "../Utils/Style.js" as Style

Item {
    id: root

    property string label: "Default label "
    property string value: ""
    property string path: "-"
    property string tooltipText: ""
    property string startFolder: ""
    property int fieldWidth: 590
    property alias button: folderButton

    signal folderChosen(string folder)

    implicitWidth: fieldWidth + 10 + folderButton.width
    implicitHeight: caption.implicitHeight + 4 + field.implicitHeight

    function chooseFolder() {
        var chosen = Utils.selectFolder(root.label.trim(), root.startFolder !== "" ? root.startFolder
                                                                                   : (root.path !== "-" ? root.path : ""))
        if (chosen === "")
            return
        root.path = chosen
        root.folderChosen(chosen)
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
        // Only shows the path; the button next to it is the control.
        activeFocusOnTab: false
        text: root.value
        placeholderText: root.startFolder
        font.pointSize: 10
        toolTipText: root.tooltipText
    }

    StatusBarButton {
        id: folderButton
        objectName: root.objectName !== "" ? root.objectName + "Button" : ""
        anchors.left: field.right
        anchors.leftMargin: 10
        anchors.verticalCenter: field.verticalCenter
        enabled: root.enabled
        imageSource: "qrc:///Resources/Images/Folder.svg"
        sourceSize: 20
        toolTipText: root.label.trim()
        onClicked: root.chooseFolder()
    }
}
