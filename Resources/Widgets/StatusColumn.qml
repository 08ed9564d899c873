// SPDX-License-Identifier: GPL-3.0-or-later
// One labelled value of the status bar: the label in light text above the value.
import QtQuick 2.15
import "../Controls"
import "../Utils/Style.js" as Style

Column {
    id: root

    property alias label: labelText.text
    property alias value: valueText.text
    property alias valueItem: valueText

    spacing: 2

    ZLCLabel {
        id: labelText
        width: root.width
        color: Style.LightText
        wrapMode: Text.NoWrap
    }
    ZLCLabel {
        id: valueText
        width: root.width
        color: Style.DarkText
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
