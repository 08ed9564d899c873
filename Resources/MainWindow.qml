// SPDX-License-Identifier: GPL-3.0-or-later
// The frame around every page: page menu, page loader, settings bar, status bar and log dialog.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "Controls"
import "Widgets"
import "Utils/Style.js" as Style

ApplicationWindow {
    id: mainWindow

    // The first width report sizes the window to the desktop; later ones only choose the layout.
    property bool sizeRuleDone: false
    readonly property bool smallLayout: MainViewModel.SmallWindowSize
    property alias logDialog: logDialog
    property alias pageLoader: pageLoader

    title: OrganizationName + " " + AppName + " v" + Version
    visible: true
    minimumWidth: Style.MainWindowMinimumWidth
    minimumHeight: Style.MainWindowMinimumHeight
    width: minimumWidth
    height: minimumHeight
    color: Style.White

    function applySizeRule() {
        if (!sizeRuleDone) {
            sizeRuleDone = true
            var largeWidth = minimumWidth + 140
            var largeHeight = minimumHeight + 140
            if (Screen.desktopAvailableWidth - width >= 70)
                width = largeWidth
            if (Screen.desktopAvailableHeight - height >= 70)
                height = largeHeight
            if (width < largeWidth || height < largeHeight)
                mainWindow.visibility = Window.Maximized
        }
        MainViewModel.SmallWindowSize = (width <= Style.SmallWindowWidthLimit)
    }

    // A page just shown takes the keyboard focus on its first control, with its frame, so that
    // Tab goes on from there.
    function focusPage() {
        var page = pageLoader.item
        if (!page)
            return
        var first = page.nextItemInFocusChain(true)
        for (var p = first; p; p = p.parent) {
            if (p === page) {
                first.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    onWidthChanged: applySizeRule()
    onHeightChanged: MainViewModel.MainWindowHeight = height
    Component.onCompleted: {
        applySizeRule()
        MainViewModel.MainWindowHeight = height
    }
    onClosing: close.accepted = MainViewModel.exitApplicationAllowed()

    Rectangle {
        anchors.fill: parent
        color: Style.White
        border.color: Style.DarkGrey
        border.width: Style.BorderWidth
    }

    // Two rows: the menu and the page above, the settings and status bars below.
    ColumnLayout {
        id: frame
        anchors.fill: parent
        anchors.margins: Style.BorderWidth
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            MainMenu {
                id: mainMenu
                objectName: "mainMenu"
                Layout.fillHeight: true
                Layout.preferredWidth: Style.MainMenuWidth
                visible: !mainWindow.smallLayout
            }

            Item {
                id: pageArea
                Layout.fillWidth: true
                Layout.fillHeight: true

                MouseArea {
                    // Takes the clicks that no element of the page takes, to fold the menus.
                    anchors.fill: parent
                    onClicked: {
                        MainViewModel.PageMenuExpanded = false
                        MainViewModel.ParameterMenuExpanded = false
                    }
                }

                Loader {
                    id: pageLoader
                    objectName: "pageLoader"
                    anchors.fill: parent
                    anchors.topMargin: Style.PageMargin
                    anchors.bottomMargin: 0
                    anchors.leftMargin: mainWindow.smallLayout ? Style.SmallMainMenuClosedWidth + Style.PageMargin : Style.PageMargin
                    anchors.rightMargin: mainWindow.smallLayout ? Style.SmallMainMenuClosedWidth + Style.PageMargin : Style.PageMargin
                    active: !MainViewModel.LoaderSourceChanging
                    source: MainViewModel.LoaderSource
                    onLoaded: Qt.callLater(mainWindow.focusPage)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: Style.StatusBarHeight
            spacing: 0

            SettingsBar {
                objectName: "settingsBar"
                Layout.preferredWidth: mainWindow.smallLayout ? Style.SmallMainMenuExpandedWidth : Style.MainMenuWidth
                Layout.preferredHeight: Style.StatusBarHeight
                settingIconSize: mainWindow.smallLayout ? 30 : 23
            }
            StatusBar {
                id: statusBar
                objectName: "statusBar"
                Layout.fillWidth: true
                Layout.preferredHeight: Style.StatusBarHeight
                onOpenLogMessage: logDialog.open()
            }
        }
    }

    Drawer {
        id: smallMenuDrawer
        objectName: "smallMenuDrawer"
        y: 0
        width: smallMainMenu.width
        height: mainWindow.height - Style.StatusBarHeight - Style.BorderWidth
        edge: Qt.LeftEdge
        modal: false
        interactive: false
        dim: false
        closePolicy: Popup.NoAutoClose
        position: 1
        visible: mainWindow.smallLayout
        padding: 0
        background: Item {}
        onActiveFocusChanged: if (!activeFocus) MainViewModel.PageMenuExpanded = false

        SmallMainMenu {
            id: smallMainMenu
            height: parent.height
        }
    }

    LogDialog {
        id: logDialog
        objectName: "logDialog"
        anchors.centerIn: Overlay.overlay
    }

    // Inert unless the test harness switches it on (QUVEXAL_UI_PROBE=1): tells the end-to-end test where the
    // buttons are and what the window shows (see Widgets/UiProbe.qml).
    UiProbe {
        itemNames: ["connectButton0", "connectButton1", "disconnectButton0", "disconnectButton1", "openLogButton",
            "logCloseButton", "meterMenuButton", "spectrumMenuButton", "acAnalysisMenuButton", "mappingMenuButton",
            "settingsButton", "instrumentSelectionButton",
            // The operation pages' action bar, tabs and zero-offset dialog.
            "resumeButton", "stepButton", "holdButton", "recordButton", "stopButton", "endButton", "playbackButton",
            "loadButton", "saveButton", "zeroOffsetButton", "zeroOffsetStartButton", "zeroOffsetCancelButton",
            "meterComponentTab", "meterPlotTab", "meterTableTab", "spectrumPlotTab", "spectrumTableTab",
            "acPlotTab", "acTableTab", "rotationToggleButton", "meterAlarmWarning", "timeWarpCombo",
            "limitsFileSelector", "defaultParametersButton", "displayRateField", "blockSizeField", "unitsCombo",
            // The Mapping page's own.
            "startButton", "mappingNumericTab", "mappingVectorTab"]
        valueNames: ["BLastBlock", "BMax", "BxLastBlock", "QuatScalar", "QuatX", "QuatY", "QuatZ", "NewMeasureReady",
            "SkippedBlocks", "BlocksWaiting", "SectionIndex", "VectorCount", "ArrowCount"]
    }
}
