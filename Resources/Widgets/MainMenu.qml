// SPDX-License-Identifier: GPL-3.0-or-later
// The page menu of the large layout.
import QtQuick 2.15
import "../Controls"
import "../Utils/Style.js" as Style
import "../Utils/Constants.js" as Constants

Column {
    id: root

    readonly property string currentPageName: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                                              ? ActivePageViewModel.Name : ""
    readonly property bool switching: MainViewModel.LoaderSourceChanging

    width: Style.MainMenuWidth

    MenuButton {
        id: meterButton
        objectName: "meterMenuButton"
        text: "Meter"
        imageSource: "qrc:///Resources/Images/Menu/Meter.svg"
        isCurrentPage: root.currentPageName === Constants.MeterPageName
        visible: Settings.EnableMeterMode
        enabled: !root.switching
        onClicked: if (!isCurrentPage) MainViewModel.displayMeterPage()
    }
    MenuButton {
        objectName: "spectrumMenuButton"
        text: "Spectrum"
        imageSource: "qrc:///Resources/Images/Menu/Spectrum.svg"
        isCurrentPage: root.currentPageName === Constants.SpectrumPageName
        visible: Settings.EnableSpectrumMode
        enabled: !root.switching
        onClicked: if (!isCurrentPage) MainViewModel.displaySpectrumPage()
    }
    MenuButton {
        objectName: "acAnalysisMenuButton"
        text: "AC Analysis"
        imageSource: "qrc:///Resources/Images/Menu/AcAnalysis.svg"
        isCurrentPage: root.currentPageName === Constants.AcAnalysisPageName
        visible: Settings.EnableAcAnalysisMode
        enabled: !root.switching
        onClicked: if (!isCurrentPage) MainViewModel.displayAcAnalysisPage()
    }
    MenuButton {
        objectName: "mappingMenuButton"
        text: "Mapping"
        imageSource: "qrc:///Resources/Images/Menu/Mapping.svg"
        isCurrentPage: root.currentPageName === Constants.MappingPageName
        visible: Settings.EnableMappingMode
        enabled: !root.switching
        onClicked: if (!isCurrentPage) MainViewModel.displayMappingPage()
    }
    Rectangle {
        // Fills the rest of the column, so the menu's right border runs down to the status bar.
        width: root.width
        height: Math.max(0, root.height - y)
        color: Style.LightGrey
        Rectangle {
            anchors.right: parent.right
            width: Style.BorderWidth
            height: parent.height
            color: Style.BorderColor
        }
    }
}
