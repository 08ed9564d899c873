// SPDX-License-Identifier: GPL-3.0-or-later
// One number of the Cartesian mapping grid: shows `axis[name]` and writes a finished edit back
// into it. Lengths have no bounds and four significant digits; angles (`angle`) are degrees
// from -360 to 360 with two decimals.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import Quvexal.CUnit 1.0
import "../"

ZLCValueField {
    id: root

    property var axis: null
    property string name: ""
    property bool angle: false

    Layout.fillWidth: true
    implicitWidth: 60
    pointSize: 8
    unit: angle ? Unit.DEGREE : Unit.UNKNOWN
    minValue: angle ? -360.0 : -Infinity
    maxValue: angle ? 360.0 : Infinity
    precision: angle ? 2 : -1
    significantNb: angle ? -1 : 4
    toolTipText: angle ? "Min = -360.00 Max = 360.00" : ""
    value: axis && name !== "" && axis[name] !== undefined ? axis[name] : 0
    onValueEditDoneChanged: {
        if (!valueEditDone)
            return
        var input = valueInput
        valueEditDone = false
        if (axis && name !== "")
            axis[name] = input
    }
}
