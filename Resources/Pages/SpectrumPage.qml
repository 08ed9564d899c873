// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-in for the Spectrum page until its content is built.
import QtQuick 2.15
import "../Controls"

Item {
    id: root

    ZLCLabel {
        anchors.centerIn: parent
        text: "Spectrum"
        pointSize: 24
    }
}
