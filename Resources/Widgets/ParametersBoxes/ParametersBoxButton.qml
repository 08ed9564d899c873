// SPDX-License-Identifier: GPL-3.0-or-later
// The push button of a parameter box.
import QtQuick 2.15
import "../../Controls"

TextButton {
    light: true
    pointSize: 10
    implicitWidth: Math.max(80, contentItem.implicitWidth + 20)
    implicitHeight: 30
}
