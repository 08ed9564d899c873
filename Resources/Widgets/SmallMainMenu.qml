// SPDX-License-Identifier: GPL-3.0-or-later
// The page menu of the small layout: a column of image buttons that expands to show the names.
import QtQuick 2.15
import "../Controls"
import "../Utils/Style.js" as Style
import "../Utils/Constants.js" as Constants

Rectangle {
    id: root

    readonly property string currentPageName: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                                              ? ActivePageViewModel.Name : ""
    readonly property bool expanded: MainViewModel.PageMenuExpanded

    width: expanded ? Style.SmallMainMenuExpandedWidth : Style.SmallMainMenuClosedWidth
    color: Style.LightGrey

    function choose(pageSlot) {
        MainViewModel.PageMenuExpanded = false
        pageSlot()
    }

    Column {
        id: column
        width: parent.width

        SmallMenuButton {
            objectName: "smallMenuToggle"
            text: "Menu"
            imageSource: "qrc:///Resources/Images/Menu/Menu.svg"
            imageSize: 30
            imageLeftMargin: 15
            isExpanded: root.expanded
            onClicked: MainViewModel.PageMenuExpanded = !MainViewModel.PageMenuExpanded
        }
        SmallMenuButton {
            objectName: "smallMeterMenuButton"
            text: "Meter"
            imageSource: "qrc:///Resources/Images/Menu/Meter.svg"
            isCurrentPage: root.currentPageName === Constants.MeterPageName
            enabled: !isCurrentPage
            isExpanded: root.expanded
            visible: Settings.EnableMeterMode
            onClicked: root.choose(MainViewModel.displayMeterPage)
        }
        SmallMenuButton {
            objectName: "smallSpectrumMenuButton"
            text: "Spectrum"
            imageSource: "qrc:///Resources/Images/Menu/Spectrum.svg"
            isCurrentPage: root.currentPageName === Constants.SpectrumPageName
            enabled: !isCurrentPage
            isExpanded: root.expanded
            visible: Settings.EnableSpectrumMode
            onClicked: root.choose(MainViewModel.displaySpectrumPage)
        }
        SmallMenuButton {
            objectName: "smallAcAnalysisMenuButton"
            text: "AC Analysis"
            imageSource: "qrc:///Resources/Images/Menu/AcAnalysis.svg"
            isCurrentPage: root.currentPageName === Constants.AcAnalysisPageName
            enabled: !isCurrentPage
            isExpanded: root.expanded
            visible: Settings.EnableAcAnalysisMode
            onClicked: root.choose(MainViewModel.displayAcAnalysisPage)
        }
        SmallMenuButton {
            objectName: "smallMappingMenuButton"
            text: "Mapping"
            imageSource: "qrc:///Resources/Images/Menu/Mapping.svg"
            isCurrentPage: root.currentPageName === Constants.MappingPageName
            enabled: !isCurrentPage
            isExpanded: root.expanded
            visible: Settings.EnableMappingMode
            onClicked: root.choose(MainViewModel.displayMappingPage)
        }
    }
    Rectangle {
        anchors.right: parent.right
        width: Style.BorderWidth
        height: parent.height
        color: Style.BorderColor
    }
}
