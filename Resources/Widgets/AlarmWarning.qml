// SPDX-License-Identifier: GPL-3.0-or-later
// The orange warning sign with "Measured field is out of bounds.", shown while an alarm is raised.
import QtQuick 2.15
import QtGraphicalEffects 1.15
import "../Controls"

Row {
    id: root

    property bool raised: false

    spacing: 8
    visible: raised

    Image {
        id: warningImage
        width: 25
        height: 25
        sourceSize: Qt.size(25, 25)
        source: "qrc:///Resources/Images/Warning.svg"
        visible: false
    }
    ColorOverlay {
        width: 25
        height: 25
        source: warningImage
        color: "orange"
    }
    ZLCLabel {
        anchors.verticalCenter: parent.verticalCenter
        text: "Measured field is out of bounds."
        pointSize: 12
        textColor: "darkorange"
    }
}
