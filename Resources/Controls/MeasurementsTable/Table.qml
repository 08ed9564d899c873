// SPDX-License-Identifier: GPL-3.0-or-later
// The table view of every page: rows of the style's row height, the selected row and every
// other row coloured, bold column titles centred at the bottom of the header.
import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls.Styles 1.4
import "../../Utils/Style.js" as Style

Controls1.TableView {
    id: root

    // Width of the vertical scroll bar, kept free when the columns share the table's width.
    readonly property int scrollBarWidth: 17

    frameVisible: false
    sortIndicatorVisible: true
    alternatingRowColors: true
    backgroundVisible: true

    style: TableViewStyle {
        backgroundColor: Style.White
        alternateBackgroundColor: Style.AlternateRowColor
        highlightedTextColor: Style.DarkText
        textColor: Style.DarkText
    }

    rowDelegate: Rectangle {
        height: Style.TableRowHeight
        color: styleData.selected ? Style.SelectedRowColor
                                  : (styleData.alternate ? Style.AlternateRowColor : Style.White)
    }

    headerDelegate: Rectangle {
        height: Style.TableRowHeight
        color: Style.LightGrey

        Text {
            anchors.fill: parent
            anchors.bottomMargin: 4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignBottom
            text: styleData.value !== undefined && styleData.value !== "" ? styleData.value : "  "
            font.family: Style.LetterFontFamily
            font.pointSize: Style.TableTextSize
            font.weight: Font.Bold
            color: Style.DarkText
            elide: Text.ElideRight
        }

        Rectangle {
            width: 1
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            color: Style.BorderColor
        }
    }

    itemDelegate: TableTextCell {
        text: styleData.value !== undefined && styleData.value !== null && styleData.value !== ""
              ? styleData.value : "  "
    }
}
