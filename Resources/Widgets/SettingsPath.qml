// SPDX-License-Identifier: GPL-3.0-or-later
// The option list of the settings page and the "About" section.
//
// Rows of the view model go through "SettingsPageViewModel", which writes them through to the
// settings; the other rows write "Settings" directly. Every control shows its property and
// writes back only on a user's change, so building or leaving the page writes nothing.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Controls"
import "../Utils/Style.js" as Style

ScrollView {
    id: root

    readonly property int sectionWidth: Math.min(600, availableWidth - 20)
    // Largest counts the settings can hold: a log length is 32-bit, a dataset size keeps to
    // the 15 digits a number field shows exactly.
    readonly property real maxLogCount: 4294967295
    readonly property real maxPointCount: 999999999999999
    readonly property string websiteText: {
        var match = /^[a-z]+:\/\/([^\/]+)/i.exec(OrganizationWebsite)
        return match ? match[1] : OrganizationWebsite
    }

    clip: true
    contentWidth: availableWidth
    contentHeight: sections.implicitHeight + 40
    ScrollBar.vertical.policy: ScrollBar.AlwaysOn
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    // Tab never lands on a control out of sight.
    FocusScroller {
        flickable: root.contentItem
    }

    // A label at the left and a number field at the right; `edited` carries a finished edit
    // that lies inside the field's range (one outside stays in red until it is corrected or
    // the field is left, and is never written).
    component CountRow: RowLayout {
        id: row

        property alias text: rowLabel.text
        property alias field: rowField
        property alias value: rowField.value
        property alias integerValueField: rowField.integerValueField
        property alias maxValue: rowField.maxValue
        property alias unit: rowField.unit

        signal edited(real value)

        width: parent ? parent.width : 0
        spacing: 10

        // Style.js is not visible inside an inline component; the label keeps its own colour.
        ZLCLabel {
            id: rowLabel
            Layout.fillWidth: true
        }
        ZLCValueField {
            id: rowField
            Layout.preferredWidth: 200
            Layout.preferredHeight: 32
            minValue: 0
            integerValueField: true
            reportOutOfRange: false
            onValueEditDoneChanged: {
                if (!valueEditDone)
                    return
                var input = valueInput
                valueEditDone = false
                row.edited(input)
            }
        }
    }

    Column {
        id: sections
        x: (root.availableWidth - root.sectionWidth) / 2
        y: 20
        width: root.sectionWidth
        spacing: 20

        ZLCSettingsSection {
            objectName: "filePathsSection"
            width: parent.width
            title: "File Paths"

            FolderSelector {
                id: instrumentPathSelector
                objectName: "instrumentParameterPathSelector"
                width: parent.width
                fieldWidth: parent.width - 50
                label: "Location of instrument parameters"
                value: SettingsPageViewModel.InstrumentParameterPathShort
                tooltipText: SettingsPageViewModel.InstrumentParameterPath
                startFolder: SettingsPageViewModel.InstrumentParameterPath
                onFolderChosen: SettingsPageViewModel.InstrumentParameterPath = folder
            }
            FolderSelector {
                id: storagePathSelector
                objectName: "defaultStoragePathSelector"
                width: parent.width
                fieldWidth: parent.width - 50
                label: "Default storage location"
                value: SettingsPageViewModel.DefaultStoragePathShort
                tooltipText: SettingsPageViewModel.DefaultStoragePath
                startFolder: SettingsPageViewModel.DefaultStoragePath
                onFolderChosen: SettingsPageViewModel.DefaultStoragePath = folder
            }
            ZLCCheckBox {
                objectName: "saveRecordingsAsCsvCheckBox"
                width: parent.width
                text: "Save recordings in CSV format"
                checked: SettingsPageViewModel.SaveRecordingsAsCsv
                onToggled: SettingsPageViewModel.SaveRecordingsAsCsv = checked
            }
        }

        ZLCSettingsSection {
            objectName: "softwareUpdateSection"
            width: parent.width
            title: "Software update"

            ZLCCheckBox {
                objectName: "checkForNewVersionCheckBox"
                width: parent.width
                text: "Automatically check for updates"
                checked: SettingsPageViewModel.CheckForNewVersion
                onToggled: SettingsPageViewModel.CheckForNewVersion = checked
            }
        }

        ZLCSettingsSection {
            objectName: "memorySection"
            width: parent.width
            title: "Memory utilization"

            CountRow {
                objectName: "logMaxHistoryCountRow"
                text: "Lines in log"
                maxValue: root.maxLogCount
                value: SettingsPageViewModel.LogMaxHistoryCount
                onEdited: SettingsPageViewModel.LogMaxHistoryCount = value
            }
            CountRow {
                objectName: "mappingMaxMeasurementCountRow"
                text: "Points in Mapping mode"
                maxValue: root.maxPointCount
                value: SettingsPageViewModel.MappingMaxMeasurementCount
                onEdited: SettingsPageViewModel.MappingMaxMeasurementCount = value
            }
            CountRow {
                objectName: "measurementMaxMeasurementCountRow"
                text: "Points in other modes"
                maxValue: root.maxPointCount
                value: SettingsPageViewModel.MeasurementMaxMeasurementCount
                onEdited: SettingsPageViewModel.MeasurementMaxMeasurementCount = value
            }
        }

        ZLCSettingsSection {
            objectName: "enabledModesSection"
            width: parent.width
            title: "Enabled modes"

            ZLCCheckBox {
                objectName: "enableMeterModeCheckBox"
                width: parent.width
                text: "Meter"
                checked: Settings.EnableMeterMode
                onToggled: Settings.EnableMeterMode = checked
            }
            ZLCCheckBox {
                objectName: "enableSpectrumModeCheckBox"
                width: parent.width
                text: "Spectrum"
                checked: Settings.EnableSpectrumMode
                onToggled: Settings.EnableSpectrumMode = checked
            }
            ZLCCheckBox {
                objectName: "enableAcAnalysisModeCheckBox"
                width: parent.width
                text: "AC Analysis"
                checked: Settings.EnableAcAnalysisMode
                onToggled: Settings.EnableAcAnalysisMode = checked
            }
            ZLCCheckBox {
                objectName: "enableMappingModeCheckBox"
                width: parent.width
                text: "Mapping"
                checked: Settings.EnableMappingMode
                onToggled: Settings.EnableMappingMode = checked
            }
        }

        ZLCSettingsSection {
            objectName: "meter3DSection"
            width: parent.width
            title: "Meter 3D Plot Options"
            visible: Settings.EnableMeterMode

            ZLCComboBox {
                objectName: "meter3DCameraPresetComboBox"
                width: parent.width
                comboboxWidth: 200
                text: "Camera position"
                model: Settings.CameraPresetNames
                currentIndex: Settings.Meter3DCameraPreset
                onActivated: Settings.Meter3DCameraPreset = index
            }
            CountRow {
                objectName: "meter3DZoomLevelRow"
                text: "Zoom"
                integerValueField: false
                unit: 16
                value: Settings.Meter3DZoomLevel
                onEdited: Settings.Meter3DZoomLevel = value
            }
            ZLCCheckBox {
                objectName: "meter3DOrthoProjectionCheckBox"
                width: parent.width
                text: "Ortho projection"
                checked: Settings.Meter3DOrthoProjection
                onToggled: Settings.Meter3DOrthoProjection = checked
            }
        }

        ZLCSettingsSection {
            objectName: "mapping2DSection"
            width: parent.width
            title: "Mapping 2D Plot Options"
            visible: Settings.EnableMappingMode

            ZLCComboBox {
                objectName: "mapping2DHorizontalAxisComboBox"
                width: parent.width
                comboboxWidth: 200
                text: "X-axis represents:"
                model: Settings.XAxisTypeNames
                currentIndex: Settings.Mapping2DPlotHorizontalAxisType
                onActivated: Settings.Mapping2DPlotHorizontalAxisType = index
            }
        }

        ZLCSettingsSection {
            objectName: "mapping3DSection"
            width: parent.width
            title: "Mapping 3D Plot Options"
            visible: Settings.EnableMappingMode

            ZLCComboBox {
                objectName: "mapping3DCameraPresetComboBox"
                width: parent.width
                comboboxWidth: 200
                text: "Camera position"
                model: Settings.CameraPresetNames
                currentIndex: Settings.Mapping3DCameraPreset
                onActivated: Settings.Mapping3DCameraPreset = index
            }
            CountRow {
                objectName: "mapping3DZoomLevelRow"
                text: "Zoom"
                integerValueField: false
                unit: 16
                value: Settings.Mapping3DZoomLevel
                onEdited: Settings.Mapping3DZoomLevel = value
            }
            ZLCCheckBox {
                objectName: "mapping3DOrthoProjectionCheckBox"
                width: parent.width
                text: "Ortho projection"
                checked: Settings.Mapping3DOrthoProjection
                onToggled: Settings.Mapping3DOrthoProjection = checked
            }
        }

        ZLCSettingsSection {
            objectName: "aboutSection"
            width: parent.width
            title: "About " + AppName
            childrenSpacing: 10

            ZLCLabel {
                objectName: "aboutNameText"
                width: parent.width
                text: OrganizationName + " " + AppName + " v" + Version
                bold: true
            }
            ZLCLinkLabel {
                objectName: "contactText"
                width: parent.width
                text: "Contact: <a href=\"mailto:" + OrganizationEmail + "\">" + OrganizationEmail + "</a>"
            }
            ZLCLinkLabel {
                objectName: "websiteText"
                width: parent.width
                text: "Web : <a href=\"" + OrganizationWebsite + "\">" + root.websiteText + "</a>"
            }
            Image {
                objectName: "organizationLogo"
                source: OrganizationLogo
                sourceSize.width: 140
                fillMode: Image.PreserveAspectFit
            }
            ZLCLabel {
                width: parent.width
                text: "Legal information"
                bold: true
            }
            ZLCLabel {
                objectName: "legalText"
                width: parent.width
                pointSize: 9
                text: AppName + " is free software, released under the GNU General Public License, version 3 or"
                      + " later, and comes with no warranty. It is built with Qt " + QtVersion
                      + " from the Debian packages: the Qt libraries are used under the GNU Lesser General"
                      + " Public License, version 3, and Qt Charts and Qt Data Visualization under the GNU"
                      + " General Public License, version 3. The source code of Qt is available from Debian"
                      + " (https://sources.debian.org, or \"apt-get source qtbase-opensource-src\" and the"
                      + " other Qt source packages); the source code of " + AppName + " is available from "
                      + OrganizationName + " at " + OrganizationEmail + "."
            }
            ZLCLabel {
                objectName: "thirdPartyText"
                width: parent.width
                pointSize: 9
                text: "Other parts it links: libcurl (the curl licence, MIT style); FFTW 3 (GNU General"
                      + " Public License, version 2 or later). Fonts it carries:"
                      + " the letter font \"QVN Oxygen\" is Oxygen Sans Regular and Bold (GNU General Public"
                      + " License, version 3 or later, with the font exception, or SIL Open Font License 1.1)"
                      + " and Open Sans Light (Apache License 2.0), all three renamed; the number font is"
                      + " Oxygen Mono (the licence of Oxygen Sans). The licence texts of " + AppName
                      + " and of its fonts are in the folder \"licenses\" beside the program; those of"
                      + " the libraries come with their Debian packages."
            }
        }
    }
}
