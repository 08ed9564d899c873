// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only, selectable text of a log row.
import QtQuick 2.15
import "../Utils/Style.js" as Style

TextEdit {
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    readOnly: true
    selectByMouse: true
    font.family: Style.LetterFontFamily
    font.pointSize: 9
    color: Style.DarkText
    selectionColor: Style.SelectedRowColor
}
