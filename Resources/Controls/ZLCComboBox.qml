// SPDX-License-Identifier: GPL-3.0-or-later
// An optional label and a combo box. With `unitVisible` the model entries are maps whose
// "first" is the value shown and whose "second" is its unit, shown at the right of each entry.
// An entry cut off in the box is shown whole in a tool tip; with `listFitsEntries` the open
// list is as wide as its longest entry (at least as wide as the box, right-aligned with it).
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Utils/Style.js" as Style

Item {
    id: root

    property alias text: label.text
    property bool labelVisible: true
    property int labelPointSize: Style.DefaultPointSize
    property int comboboxWidth: 120
    property int textPointSize: 9
    property alias model: combo.model
    property alias currentIndex: combo.currentIndex
    readonly property alias currentText: combo.currentText
    property alias textRole: combo.textRole
    readonly property alias count: combo.count
    property bool unitVisible: false
    property bool listFitsEntries: false
    property alias comboBox: combo

    signal activated(int index)

    implicitWidth: (labelVisible ? label.implicitWidth + 10 : 0) + comboboxWidth
    implicitHeight: Math.max(labelVisible ? label.implicitHeight : 0, combo.implicitHeight)

    function entryText(modelData) {
        if (modelData === undefined || modelData === null)
            return ""
        if (unitVisible)
            return modelData.first !== undefined ? String(modelData.first) : ""
        if (combo.textRole !== "" && modelData[combo.textRole] !== undefined)
            return String(modelData[combo.textRole])
        return String(modelData)
    }
    // The width the longest entry needs in the list, its padding included.
    function widestEntryWidth(model, count) {
        var widest = 0
        for (var i = 0; i < count; ++i)
            widest = Math.max(widest, entryMetrics.advanceWidth(combo.textAt(i)))
        return Math.ceil(widest) + 2 * 12 + 4
    }
    function entryUnit(modelData) {
        if (!unitVisible || modelData === undefined || modelData === null || modelData.second === undefined)
            return ""
        return String(modelData.second)
    }

    RowLayout {
        anchors.fill: parent
        spacing: 10

        ZLCLabel {
            id: label
            visible: root.labelVisible
            Layout.fillWidth: true
            pointSize: root.labelPointSize
            color: root.enabled ? Style.DarkText : Style.LightText
        }
        ComboBox {
            id: combo
            Layout.preferredWidth: root.comboboxWidth
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            implicitHeight: 30
            textRole: root.unitVisible ? "first" : ""
            font.family: Style.LetterFontFamily
            font.pointSize: root.textPointSize
            hoverEnabled: true
            onActivated: root.activated(index)

            readonly property real listWidth: root.listFitsEntries
                                              ? Math.max(width, root.widestEntryWidth(model, count)) : width
            popup.width: listWidth
            popup.x: width - listWidth

            FontMetrics {
                id: entryMetrics
                font: combo.font
            }

            contentItem: Text {
                id: shownText
                leftPadding: 8
                text: combo.displayText
                font: combo.font
                color: combo.enabled ? Style.DarkText : Style.LightText
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            background: Rectangle {
                color: combo.enabled ? Style.White : Style.DisabledBackground
                border.width: combo.activeFocus ? Style.FocusBorderWidth : Style.BorderWidth
                border.color: combo.activeFocus ? Style.AccentColor : Style.BorderColor
            }
            delegate: ItemDelegate {
                id: entry
                width: combo.listWidth
                height: 28
                highlighted: combo.highlightedIndex === index
                contentItem: Item {
                    Text {
                        anchors.left: parent.left
                        anchors.right: unitText.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.entryText(typeof modelData !== "undefined" ? modelData : model)
                        font: combo.font
                        color: Style.DarkText
                        elide: Text.ElideRight
                    }
                    Text {
                        id: unitText
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.entryUnit(typeof modelData !== "undefined" ? modelData : model)
                        font: combo.font
                        color: Style.LightText
                    }
                }
                background: Rectangle {
                    color: entry.highlighted ? Style.SelectedRowColor : Style.White
                }
            }
            CursorArea {}
            ZLCToolTip {
                objectName: "entryToolTip"
                visible: combo.hovered && shownText.truncated
                text: combo.displayText
            }
        }
    }
}
