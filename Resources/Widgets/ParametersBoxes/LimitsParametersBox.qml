// SPDX-License-Identifier: GPL-3.0-or-later
// The "Limits" box of the Spectrum and AC-analysis pages: the exposure-limits file the
// spectrum and the bands are compared with, and a button that clears it.
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../Controls"

ParametersBox {
    id: root

    property var operation: typeof ActiveOperation !== "undefined" && ActiveOperation ? ActiveOperation : null
    property var limitsParameters: operation && operation.OperationParameters
                                   ? operation.OperationParameters.LimitsParameters : null
    readonly property string limitsFileName: limitsParameters ? limitsParameters.LimitsFileName : ""
    property alias selector: selector

    title: "Limits"

    function clearSelector() {
        selector.fileName = ""
        selector.filePath = ""
        selector.value = ""
    }

    onLimitsFileNameChanged: {
        if (limitsFileName === "")
            clearSelector()
    }

    FileSelector {
        id: selector
        objectName: "limitsFileSelector"
        Layout.fillWidth: true
        label: "Limits"
        dialogTitle: "Select a limits file"
        nameFilters: ["XML format" + " (*.xml)"]
        placeHolderText: root.limitsFileName
        onFilePathChanged: {
            if (!root.limitsParameters || filePath === "")
                return
            root.limitsParameters.LimitsFileName = fileName
            value = fileName
            root.limitsParameters.LimitsFilePath = filePath
            console.debug("Newlimits file charged : " + filePath)
            // A refused file is not taken: the field shows the file still in force again.
            if (root.limitsParameters.LimitsFilePath !== filePath)
                root.clearSelector()
        }
    }
    ParametersBoxButton {
        objectName: "clearLimitsButton"
        Layout.alignment: Qt.AlignRight
        text: "Clear"
        onClicked: {
            console.debug("Clear limits on 2D plot")
            if (root.operation && root.operation.clearLimitsFile)
                root.operation.clearLimitsFile()
            root.clearSelector()
            if (root.limitsParameters)
                root.limitsParameters.LimitsFileName = ""
        }
    }
}
