// SPDX-License-Identifier: GPL-3.0-or-later
// Every common control once, as a page would use it, for the screenshot and behaviour checks.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/Resources/Controls"

Rectangle {
    width: 900
    height: 560
    color: "#ffffff"

    property alias unitCombo: unitCombo
    property alias plainCombo: plainCombo
    property alias tableValue: tableValue
    property alias alignedValue: alignedValue
    property alias significantValue: significantValue
    property alias emptyValue: emptyValue
    property alias checkBox: checkBox
    property alias folderSelector: folderSelector
    property alias fileSelector: fileSelector
    property alias longActionButton: longActionButton
    property alias longTextButton: longTextButton

    Row {
        x: 10
        y: 10
        spacing: 20

        Column {
            spacing: 12
            width: 420

            ZLCTitle { width: parent.width; title: "Measurement"; imageSource: "qrc:///Resources/Images/Help.svg" }
            ZLCComboBox {
                id: unitCombo
                width: parent.width
                text: "Range"
                unitVisible: true
                model: [{ "first": "Auto", "second": "" }, { "first": "0.1", "second": "[T]" }, { "first": "3", "second": "[T]" }]
                currentIndex: 1
            }
            ZLCComboBox {
                id: plainCombo
                width: parent.width
                text: "Units"
                model: ["T", "mT", "µT"]
                currentIndex: 1
            }
            ZLCCheckBox { id: checkBox; width: parent.width; text: "Save recordings in CSV format"; toolTipText: "A CSV copy beside the XML file" }
            ZLCValueField { width: 200; label: "Block size"; integerValueField: true; value: 1000000; unit: 17; minValue: 1 }
            ZLCValueField { width: 200; label: "Minimum"; precision: 3; value: 1.25; unit: 2; minValue: -Infinity; maxValue: Infinity }
            ZLCValueField { width: 200; label: "Maximum"; precision: 3; value: -4; unit: 2 }
            ZLCValueField { width: 200; label: "Disabled"; precision: 1; value: 2; enabled: false }
            Row {
                spacing: 4
                ZLCTabButton { text: "Component"; checked: true }
                ZLCTabButton { text: "2D Plot" }
                ZLCTabButton { text: "Table" }
            }
        }
        Column {
            spacing: 12
            width: 420

            ZLCSettingsSection {
                width: parent.width
                title: "File Paths"
                FolderSelector { id: folderSelector; label: "Default storage location"; value: "/home/field/Documents"; startFolder: "/home/field/Documents"; fieldWidth: 340 }
                FileSelector { id: fileSelector; width: 300; label: "Limits file"; value: "ICNIRP-2010.xml"; placeHolderText: "/home/field/limits/ICNIRP-2010.xml" }
            }
            Row {
                spacing: 8
                ActionButton { text: "Resume"; image: "qrc:///Resources/Images/Play.svg" }
                ActionButton { text: "Record"; image: "qrc:///Resources/Images/Record.svg"; enabled: false }
            }
            Row {
                spacing: 8
                TextButton { text: "Save" }
                TextButton { text: "Restore defaults"; light: true; width: 130 }
                TextButton { text: "Disabled"; enabled: false }
            }
            Row {
                // Texts of the Meter page that are longer than the default widths.
                spacing: 8
                ActionButton { id: longActionButton; text: "Zero-offset"; image: "qrc:///Resources/Images/ZeroOffset.svg" }
                TextButton { id: longTextButton; text: "Reset maximum" }
            }
            Row {
                spacing: 4
                GraphToolButton { image: "qrc:///Resources/Images/ZoomIn.svg"; label: "Zoom in" }
                GraphToolButton { image: "qrc:///Resources/Images/ZoomOut.svg"; label: "Zoom out" }
                GraphToolButton { image: "qrc:///Resources/Images/ZoomReset.svg"; label: "Reset zoom" }
                GraphToolButton { image: "qrc:///Resources/Images/AutoScaling.svg"; label: "Auto scaling"; checkable: true; checked: true }
                GraphToolButton { image: "qrc:///Resources/Images/ProbeList.svg"; label: "Legend" }
                StatusBarButton { imageSource: "qrc:///Resources/Images/Settings.svg"; toolTipText: "Main settings" }
            }
            Row {
                spacing: 16
                ZLCLabel { text: "B ="; pointSize: 16 }
                ZLCValue { id: tableValue; value: 1234.5678; precision: 2; pointSize: 16 }
                ZLCUnit { unit: 2 }
            }
            Row {
                spacing: 16
                ZLCValue { id: alignedValue; value: 0.5; useCustomParserPointAlignment: true }
                ZLCValue { id: significantValue; value: 12.345; useCustomParserSignificatifNumber: true; significantNb: 4 }
                ZLCValue { id: emptyValue; value: NaN }
            }
        }
    }
}
