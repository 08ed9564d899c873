// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter panel of a small window: a menu button opens and closes it (the main view
// model's ParameterMenuExpanded); while open it shows the same scrolling column of boxes.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../Controls"
import "../../Utils/Style.js" as Style

Item {
    id: root

    default property alias boxes: panel.boxes
    property alias panel: panel
    readonly property bool expanded: typeof MainViewModel !== "undefined" && MainViewModel
                                     ? MainViewModel.ParameterMenuExpanded : false

    implicitWidth: Style.ParametersPanelWidth
    implicitHeight: 400

    StatusBarButton {
        id: menuButton
        objectName: "parameterMenuButton"
        anchors.top: parent.top
        anchors.right: parent.right
        imageSource: "qrc:///Resources/Images/Menu/Parameter.svg"
        sourceSize: 30
        toolTipText: "Parameters"
        onClicked: {
            if (typeof MainViewModel !== "undefined" && MainViewModel)
                MainViewModel.ParameterMenuExpanded = !MainViewModel.ParameterMenuExpanded
        }
    }
    ParametersPanel {
        id: panel
        anchors.top: menuButton.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: root.expanded
    }
    // The empty filler while closed.
    Item {
        anchors.fill: panel
        visible: !root.expanded
    }
}
