// SPDX-License-Identifier: GPL-3.0-or-later
// The text label of every page: letter or number font, wrapping, native rendering.
import QtQuick 2.15
import "../Utils/Style.js" as Style

Text {
    id: root

    property bool letterLabel: true
    property int pointSize: Style.DefaultPointSize
    property bool bold: false
    property color textColor: Style.DarkText
    // An explicit font family; empty chooses the letter or the number font by `letterLabel`.
    property string fontType: ""
    property int capitalization: Font.MixedCase

    color: textColor
    font.family: fontType !== "" ? fontType : (letterLabel ? Style.LetterFontFamily : Style.NumberFontFamily)
    font.pointSize: pointSize
    font.bold: bold
    font.capitalization: capitalization
    wrapMode: Text.Wrap
    renderType: Text.NativeRendering
    verticalAlignment: Text.AlignVCenter
}
