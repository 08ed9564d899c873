// SPDX-License-Identifier: GPL-3.0-or-later
// The number input of the parameter panels and the settings page.
//
// The field shows `value` and reports a finished edit through `valueInput` and `valueEditDone`;
// its user writes `valueInput` to the model and resets `valueEditDone`. Typing accepts both "."
// and "," as the decimal separator whatever the locale, so "1,5" and "1.5" both give 1.5.
// A number the field cannot show exactly (more than 15 digits before the point, an infinity) is
// never reported: it stays as typed, in red, while the field has focus and is undone when the
// field is left. With `reportOutOfRange` false an edit outside the range is treated alike.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Utils/Style.js" as Style

Item {
    id: root

    property string label: ""
    property int unit: 17
    property var value: 0
    property var valueInput: -1
    property bool valueEditDone: false
    property bool readOnly: false
    property bool fieldVisibility: true
    // The smallest positive number: 0 and negatives are out of range unless a user widens it.
    property real minValue: Number.MIN_VALUE
    property real maxValue: Number.MAX_VALUE
    property int precision: -1
    property int significantNb: -1
    property bool integerValueField: false
    property bool reportOutOfRange: true
    property string toolTipText: ""
    property bool rangeValid: true
    property bool formatValid: true
    readonly property bool valid: rangeValid
    property alias text: field.text
    property alias textField: field
    property int pointSize: Style.DefaultPointSize

    // The text the field falls back to when an edit cannot be read.
    property string rememberedText: ""
    // The last edit was not reported; leaving the field shows the model's value again.
    property bool editRefused: false
    // The number on show: the refused entry while it stays in the field, else the value.
    readonly property real shownNumber: editRefused ? refusedNumber : Number(value)
    property real refusedNumber: NaN
    // Beyond 15 digits before the point the text of a number shows rounding noise.
    readonly property real largestNumber: 999999999999999

    implicitWidth: 180
    implicitHeight: 45

    // The text of a number: exact digits for integer fields, else the utility formatting or a
    // fixed number of decimals; always with "." as the decimal point.
    function valueToText(v) {
        var number = Number(v)
        var text
        if (integerValueField) {
            // Whole numbers keep every digit (a count of 1000000 is not shown as 1e+06).
            text = isFinite(number) ? Math.round(number).toLocaleString(Qt.locale("C"), 'f', 0) : String(number)
        } else if (precision < 0) {
            text = Utils.doubleToString(number, significantNb)
        } else {
            text = number.toLocaleString(Qt.locale(), 'f', precision)
            text = removeGroupSeparators(text, Qt.locale())
        }
        var point = Qt.locale().decimalPoint
        if (point !== "." && !integerValueField)
            text = text.replace(point, ".")
        return text
    }

    function removeGroupSeparators(text, locale) {
        var separator = locale.groupSeparator
        if (separator === "")
            return text
        return text.split(separator).join("")
    }

    // Reads a typed text; returns NaN when it is no number.
    function parseText(text) {
        var locale = Qt.locale()
        var point = locale.decimalPoint
        var normalized = text.trim().replace(".", point).replace(",", point)
        if (normalized === "")
            return NaN
        try {
            return Number.fromLocaleString(locale, normalized)
        } catch (e) {
            return NaN
        }
    }

    function canHold(number) {
        return isFinite(number) && Math.abs(number) <= largestNumber
    }

    function inRange(number) {
        return canHold(number) && number >= minValue && number <= maxValue
    }

    // Keeps a refused edit on show while the field has focus; once it is left, the model's
    // value comes back.
    function refuseEdit(number) {
        refusedNumber = number
        editRefused = true
        if (!field.activeFocus)
            showValue()
    }

    function showValue() {
        var text = fieldVisibility ? valueToText(value) : ""
        field.text = text
        rememberedText = text
        rangeValid = inRange(Number(value))
        formatValid = true
        editRefused = false
    }

    function finishEdit() {
        var typed = field.text
        var number = parseText(typed)
        if (isNaN(number)) {
            formatValid = false
            console.log(" Input field error with text: " + typed + " . Restore original text.")
            field.text = rememberedText
            return
        }
        formatValid = true
        if (!canHold(number)) {
            // Left as typed: written back, its digits would turn into noise.
            rangeValid = false
            refuseEdit(number)
            return
        }
        // Rounded as displayed: the stored number is the one the field shows.
        var text = valueToText(number)
        number = Number(text)
        rangeValid = inRange(number)
        field.text = text
        if (!rangeValid && !reportOutOfRange) {
            refuseEdit(number)
            return
        }
        editRefused = false
        if (text === rememberedText && !field.activeFocus)
            return
        rememberedText = text
        valueInput = number
        valueEditDone = true
    }

    onValueChanged: showValue()
    onFieldVisibilityChanged: showValue()
    onIntegerValueFieldChanged: showValue()
    onPrecisionChanged: showValue()
    onSignificantNbChanged: showValue()
    onMinValueChanged: rangeValid = inRange(Number(value))
    onMaxValueChanged: rangeValid = inRange(Number(value))
    Component.onCompleted: showValue()

    TextField {
        id: field

        anchors.fill: parent
        visible: root.fieldVisibility
        enabled: root.enabled
        readOnly: root.readOnly
        selectByMouse: true
        placeholderText: "-"
        topPadding: root.label !== "" ? 16 : 6
        bottomPadding: 4
        leftPadding: 8
        rightPadding: unitLabel.width + 12
        font.family: Style.NumberFontFamily
        font.pointSize: root.pointSize
        color: root.enabled && !root.valid ? "red" : (root.enabled ? Style.DarkText : Style.LightText)
        hoverEnabled: true
        inputMethodHints: root.integerValueField ? Qt.ImhDigitsOnly : Qt.ImhFormattedNumbersOnly

        onActiveFocusChanged: {
            if (activeFocus) {
                root.rememberedText = text
                text = root.removeGroupSeparators(text, Qt.locale())
                selectAll()
            } else if (root.editRefused) {
                root.showValue()
            }
        }
        onEditingFinished: root.finishEdit()

        background: Rectangle {
            color: field.enabled ? Style.White : Style.DisabledBackground
            border.width: field.activeFocus ? Style.FocusBorderWidth : Style.BorderWidth
            border.color: field.activeFocus ? Style.AccentColor : Style.BorderColor
        }

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.top: parent.top
            anchors.topMargin: 2
            visible: root.label !== ""
            text: root.label
            font.family: Style.LetterFontFamily
            font.pointSize: 7
            color: Style.LightText
            renderType: Text.NativeRendering
        }
        ZLCUnit {
            id: unitLabel
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: root.label !== "" ? 5 : 0
            unit: root.unit
            font.pointSize: root.pointSize
            color: root.enabled ? Style.LightText : Style.DarkGrey
        }
        ZLCToolTip {
            visible: root.toolTipText !== "" && field.hovered
            text: root.toolTipText
        }
    }
}
