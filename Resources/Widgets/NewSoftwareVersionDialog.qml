// SPDX-License-Identifier: GPL-3.0-or-later
// Offers a newer version once; "Skip this version" keeps it from being offered again.
import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Layouts 1.15
import "../Controls"
import "../Utils/Style.js" as Style

Window {
    id: root

    readonly property string domain: {
        var match = /^[a-z]+:\/\/([^\/:]+)/i.exec(SoftwareUpdateWebsite)
        return match ? match[1] : SoftwareUpdateWebsite
    }

    flags: Qt.Dialog
    title: "Software update available"
    width: 400
    minimumWidth: 400
    height: Math.max(150, content.implicitHeight + 2 * 16)
    minimumHeight: 150
    color: Style.White
    visible: true

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        ZLCLabel {
            objectName: "versionText"
            Layout.fillWidth: true
            text: "The new version " + NewVersion + " of this software is available."
        }
        ZLCLinkLabel {
            objectName: "websiteText"
            Layout.fillWidth: true
            text: "Please visit <a href=\"" + SoftwareUpdateWebsite + "\">" + root.domain + "</a> to get the latest version."
        }
        Item {
            Layout.fillHeight: true
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 10
            TextButton {
                objectName: "skipVersionButton"
                text: "Skip this version"
                Layout.preferredWidth: Style.TextButtonWidth
                Layout.preferredHeight: Style.TextButtonHeight
                onClicked: {
                    MainViewModel.ignoreSoftwareUpdate(NewVersion)
                    root.close()
                }
            }
            TextButton {
                objectName: "ignoreVersionButton"
                text: "Ignore"
                Layout.preferredWidth: Style.TextButtonWidth
                Layout.preferredHeight: Style.TextButtonHeight
                onClicked: root.close()
            }
        }
    }
}
