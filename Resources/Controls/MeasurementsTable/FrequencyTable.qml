// SPDX-License-Identifier: GPL-3.0-or-later
// The band table of the AC-analysis page: the figure of merit of each field component per
// frequency band, with the band's exposure limit. The model writes the values as they are shown:
// a block then costs only the texts that change. The value cells read their text roles
// themselves, with no role on their columns: a column's role would take each new text through
// the cell's styleData.value first, a second binding per cell and block. Only the rows in view
// have cells: rows kept ready below the view (the list's cache) would lay out and draw their
// changing texts every block unseen; scrolled into view, a row gets its cells then.
import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import "../../Utils/Style.js" as Style

Table {
    id: root

    property int unit: 17

    function unitText(u) {
        return typeof Utils !== "undefined" && Utils ? Utils.getUnitText(u) : ""
    }
    function numberText(value) {
        if (value === undefined || value === null || value === "")
            return ""
        if (typeof value === "string")
            return value
        return isNaN(value) ? "" : Number(value).toPrecision(4)
    }
    function titled(name) {
        return name + " [" + unitText(unit) + "]"
    }

    objectName: "frequencyTable"

    Binding {
        target: root.__listView
        property: "cacheBuffer"
        value: 0
    }

    Controls1.TableViewColumn {
        role: "FrequencyBand"
        title: "Freq, Band [Hz]"
        movable: false
        resizable: false
        width: 100
    }
    Controls1.TableViewColumn {
        role: ""
        title: root.titled("B")
        movable: false
        resizable: false
        width: 100
        delegate: TableTextCell { text: model ? model.BText : "" }
    }
    Controls1.TableViewColumn {
        role: ""
        title: root.titled("B·B'")
        movable: false
        resizable: false
        width: 100
        delegate: TableTextCell { text: model ? model.BBprimeText : "" }
    }
    Controls1.TableViewColumn {
        role: ""
        title: root.titled("Bx")
        movable: false
        resizable: false
        width: 100
        delegate: TableTextCell { text: model ? model.BxText : "" }
    }
    Controls1.TableViewColumn {
        role: ""
        title: root.titled("By")
        movable: false
        resizable: false
        width: 100
        delegate: TableTextCell { text: model ? model.ByText : "" }
    }
    Controls1.TableViewColumn {
        role: ""
        title: root.titled("Bz")
        movable: false
        resizable: false
        width: 100
        delegate: TableTextCell { text: model ? model.BzText : "" }
    }
    Controls1.TableViewColumn {
        role: "ExposureLimit"
        title: root.titled("Exposure Limit")
        movable: false
        resizable: false
        width: 110
        delegate: TableTextCell { text: root.numberText(styleData.value) }
    }
}
