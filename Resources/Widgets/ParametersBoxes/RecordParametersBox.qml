// SPDX-License-Identifier: GPL-3.0-or-later
// The "Record" box, shown by the operation pages while recording: the overall comment of the
// record and the comment given to each block from now on. Tab moves between the two. Once the
// recording has reached the memory budget, a line says what span the record still holds.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../Controls"
import "../../Utils/Style.js" as Style

ParametersBox {
    id: root

    property var recordingManager: typeof ActiveOperation !== "undefined" && ActiveOperation
                                   ? ActiveOperation.RecordingManager : null

    title: "Record"

    ZLCLabel {
        objectName: "recordKeptSpan"
        Layout.fillWidth: true
        visible: root.recordingManager !== null && root.recordingManager.IsDroppingOldest
        textColor: Style.ErrorColor
        text: root.recordingManager && root.recordingManager.IsDroppingOldest
              ? "Memory budget reached: only the latest " + root.recordingManager.KeptSpan
                + " are kept, older blocks are dropped."
              : ""
    }
    ZLCLabel { text: "Overall comment" }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 60
        border.color: Style.BorderColor
        border.width: Style.BorderWidth
        ScrollView {
            anchors.fill: parent
            anchors.margins: 2
            TextArea {
                id: bodyComment
                objectName: "recordBodyComment"
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                font.family: Style.LetterFontFamily
                font.pointSize: Style.DefaultPointSize
                text: root.recordingManager ? root.recordingManager.BodyComment : ""
                KeyNavigation.priority: KeyNavigation.BeforeItem
                KeyNavigation.tab: measComment
                onTextChanged: if (root.recordingManager && root.recordingManager.BodyComment !== text)
                                   root.recordingManager.BodyComment = text
                onEditingFinished: if (root.recordingManager) root.recordingManager.BodyComment = text
            }
        }
    }
    ZLCLabel { text: "Per-measurement comment" }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 60
        border.color: Style.BorderColor
        border.width: Style.BorderWidth
        ScrollView {
            anchors.fill: parent
            anchors.margins: 2
            TextArea {
                id: measComment
                objectName: "recordMeasComment"
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                font.family: Style.LetterFontFamily
                font.pointSize: Style.DefaultPointSize
                text: root.recordingManager ? root.recordingManager.MeasComment : ""
                KeyNavigation.priority: KeyNavigation.BeforeItem
                KeyNavigation.tab: bodyComment
                onTextChanged: if (root.recordingManager && root.recordingManager.MeasComment !== text)
                                   root.recordingManager.MeasComment = text
                onEditingFinished: if (root.recordingManager) root.recordingManager.MeasComment = text
            }
        }
    }
}
