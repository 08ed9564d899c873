// SPDX-License-Identifier: GPL-3.0-or-later
// A section title with an optional image button at its right and a rule below.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Utils/Style.js" as Style

Item {
    id: root

    property string title: ""
    property int pointSize: 14
    property string imageSource: ""
    property alias titleButton: button
    property alias titleLabel: label

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(label.implicitHeight, imageSource !== "" ? 30 : 0) + 8

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: rule.top
        anchors.bottomMargin: 4
        spacing: 10

        ZLCLabel {
            id: label
            Layout.fillWidth: true
            text: root.title
            pointSize: root.pointSize
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
        StatusBarButton {
            id: button
            visible: root.imageSource !== ""
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            imageSource: root.imageSource
            sourceSize: 24
        }
    }
    Rectangle {
        id: rule
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 2
        color: Style.DarkGrey
    }
}
