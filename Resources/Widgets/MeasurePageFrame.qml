// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the Meter, Spectrum and AC-analysis pages: the working column at the left, the
// parameter panel at the right, or, in a small window, a drawer at the right edge holding the
// same boxes. The page puts its working column in as the frame's children.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "ParametersBoxes"
import "../Utils/Style.js" as Style

Item {
    id: root

    default property alias content: workArea.data
    property string page: "meter"
    property var filterModel: null
    property bool filterVisible: false
    readonly property bool smallWindow: typeof MainViewModel !== "undefined" && MainViewModel
                                        ? MainViewModel.SmallWindowSize : false
    // The drawer's panel is open: its boxes are built the first time, then kept.
    readonly property bool drawerOpen: smallWindow && smallPanel.expanded
    onDrawerOpenChanged: if (drawerOpen) smallBoxes.active = true
    Component.onCompleted: if (drawerOpen) smallBoxes.active = true
    // The drawer's boxes stand on the same models as the wide panel's: until the drawer first
    // opens, the wide panel's (hidden) boxes answer.
    readonly property bool measurementValid: smallWindow && smallBoxes.item ? smallBoxes.item.measurementValid
                                                                             : wideBoxes.measurementValid

    RowLayout {
        anchors.fill: parent
        spacing: 10

        Item {
            id: workArea
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        ParametersPanel {
            Layout.preferredWidth: Style.ParametersPanelWidth
            Layout.fillHeight: true
            visible: !root.smallWindow
            MeasureParameterBoxes {
                id: wideBoxes
                page: root.page
                filterModel: root.filterModel
                filterVisible: root.filterVisible
            }
        }
    }

    Drawer {
        id: drawer
        objectName: "parametersDrawer"
        edge: Qt.RightEdge
        y: 0
        width: Style.ParametersPanelWidth + 20
        height: (typeof MainViewModel !== "undefined" && MainViewModel ? MainViewModel.MainWindowHeight : 600)
                - Style.StatusBarHeight
        modal: false
        interactive: false
        dim: false
        closePolicy: Popup.NoAutoClose
        position: 1
        visible: root.smallWindow
        padding: 0
        background: Item {}
        onActiveFocusChanged: {
            if (!activeFocus && typeof MainViewModel !== "undefined" && MainViewModel)
                MainViewModel.ParameterMenuExpanded = false
        }

        SmallParametersPanel {
            id: smallPanel
            anchors.fill: parent
            // Built by root.drawerOpen.
            Loader {
                id: smallBoxes
                objectName: "smallParameterBoxes"
                width: parent ? parent.width : 0
                active: false
                sourceComponent: MeasureParameterBoxes {
                    page: root.page
                    small: true
                    filterModel: root.filterModel
                    filterVisible: root.filterVisible
                }
            }
        }
    }
}
