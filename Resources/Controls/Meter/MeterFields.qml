// SPDX-License-Identifier: GPL-3.0-or-later
// The components of the last sample with their signed maxima, the maxima's reset, and the
// out-of-bounds warning of the Meter alarm.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import ".."
import "../../Widgets"
import "../../Utils/Style.js" as Style

Column {
    id: root

    property var viewModel: null
    property int unit: 17
    readonly property var alarm: viewModel && viewModel.AlarmParametersViewModel !== undefined
                                 ? viewModel.AlarmParametersViewModel : null

    spacing: 20

    ZLCLabel {
        text: "Last measurement of block"
        pointSize: 12
    }

    Repeater {
        model: [
            {name: "Bx", value: "BxLastBlock", max: "BxMax"},
            {name: "By", value: "ByLastBlock", max: "ByMax"},
            {name: "Bz", value: "BzLastBlock", max: "BzMax"}
        ]
        delegate: RowLayout {
            width: root.width
            spacing: 15
            ZLCLabel {
                Layout.preferredWidth: 30
                text: modelData.name
                pointSize: 14
            }
            ValueDisplayer {
                objectName: "meterValue" + modelData.name
                Layout.preferredWidth: 220
                value: root.viewModel ? root.viewModel[modelData.value] : NaN
                unit: root.unit
                pointSize: 18
                useLeftpadding: true
            }
            ColumnValueDisplayer {
                label: "Maximum" + " :"
                value: root.viewModel ? root.viewModel[modelData.max] : NaN
                unit: root.unit
                generalPointSize: 10
            }
        }
    }

    TextButton {
        objectName: "resetMaximumButton"
        text: "Reset maximum"
        onClicked: if (root.viewModel) root.viewModel.resetAllMaximum()
    }

    AlarmWarning {
        objectName: "meterAlarmWarning"
        raised: root.alarm !== null && root.alarm.FlagNotification === true
    }
}
