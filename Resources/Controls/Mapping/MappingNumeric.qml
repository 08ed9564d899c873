// SPDX-License-Identifier: GPL-3.0-or-later
// The "Numeric" view of the Mapping page: the last sample of the block on display, B with its
// uncertainty, B·B' and the turned components Bx', By', Bz', and the alarm's warning line.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import Quvexal.CUnit 1.0
import "../"
import "../../Widgets"

Item {
    id: root

    property var viewModel: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                            && ActivePageViewModel.BLastBlock !== undefined ? ActivePageViewModel : null
    readonly property int unit: viewModel ? viewModel.DisplayUnits : Unit.UNKNOWN
    readonly property var alarmViewModel: viewModel && viewModel.AlarmParametersViewModel
                                          ? viewModel.AlarmParametersViewModel : null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 20

        ZLCLabel {
            text: "Last measurement of block"
            pointSize: 12
        }
        RowLayout {
            spacing: 60
            ValueUncertaintyDisplayer {
                objectName: "mappingValueB"
                label: "B"
                value: root.viewModel ? root.viewModel.BLastBlock : NaN
                uncertainty: root.viewModel ? root.viewModel.dBLastBlock : NaN
                unit: root.unit
                uncertaintyUnit: root.viewModel ? root.viewModel.DisplayUncertaintyUnits : Unit.UNKNOWN
                pointSize: 24
            }
            ValueDisplayer {
                objectName: "mappingValueBPrime"
                label: "B·B'"
                value: root.viewModel ? root.viewModel.BPrimeLastBlock : NaN
                unit: root.unit
                pointSize: 24
            }
        }
        RowLayout {
            spacing: 60
            ValueDisplayer {
                objectName: "mappingValueBx"
                label: "Bx'"
                value: root.viewModel ? root.viewModel.BxLastBlock : NaN
                unit: root.unit
                pointSize: 20
            }
            ValueDisplayer {
                objectName: "mappingValueBy"
                label: "By'"
                value: root.viewModel ? root.viewModel.ByLastBlock : NaN
                unit: root.unit
                pointSize: 20
            }
            ValueDisplayer {
                objectName: "mappingValueBz"
                label: "Bz'"
                value: root.viewModel ? root.viewModel.BzLastBlock : NaN
                unit: root.unit
                pointSize: 20
            }
        }
        AlarmWarning {
            objectName: "mappingAlarmWarning"
            raised: root.alarmViewModel !== null && root.alarmViewModel.FlagNotification === true
        }
        Item { Layout.fillHeight: true }
    }
}
