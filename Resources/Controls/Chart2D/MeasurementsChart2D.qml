// SPDX-License-Identifier: GPL-3.0-or-later
// The time-series chart of the Meter, AC-analysis and Mapping pages. It holds no data: every
// range, label and row comes from the chart model, and every zoom, scroll, slider move and
// legend click goes back to the model's invokables.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtCharts 2.15
import Quvexal.CUnit 1.0
import ".."
import "../../Utils/Style.js" as Style
import "ChartFormats.js" as Formats

Rectangle {
    id: root

    property var dataModel: null
    property int xAxisType: 0
    property string verticalAxisLabel: "Value"
    property string horizontalAxisLabel: xAxisType === 1 ? "X" : (xAxisType === 2 ? "Y" : (xAxisType === 3 ? "Z" : "Time [s]"))
    property string bxLabel: "Bx"
    property string byLabel: "By"
    property string bzLabel: "Bz"
    property int unit: 17
    property int lengthAxeX: 0
    property bool hasToolbar: true
    property alias xMinTime: xMinTimeLabel.text
    property alias xMinDate: xMinDateLabel.text
    property alias xMaxTime: xMaxTimeLabel.text
    property alias xMaxDate: xMaxDateLabel.text

    property bool completed: false
    readonly property bool bindingActived: dataModel !== null && dataModel !== undefined && completed
    property bool isTouchDevice: false
    readonly property int seriesCount: bindingActived ? dataModel.IntensityFieldCount : 7
    readonly property var seriesNames: ["B", "B·B'", bxLabel, byLabel, bzLabel, "B ± ε(B)", "B + ε(B)"]
    property var seriesList: []
    property var drawnModel: null  // the model that feeds the series
    property bool legendVisible: false
    readonly property alias zeroLine: zeroLine
    readonly property var xFormat: Formats.timeAxis(axisX.max - axisX.min)
    readonly property var yFormat: Formats.valueAxis(axisY.min, axisY.max)
    readonly property bool manualY: bindingActived && !dataModel.AutoScaling

    color: Style.White

    function unitText(u) {
        return typeof Utils !== "undefined" && Utils ? Utils.getUnitText(u) : ""
    }
    function seriesColor(i) {
        if (i >= 5)
            return Formats.hueColor(Qt, 0)
        return Formats.hueColor(Qt, i * (360 / (seriesCount - 1)))
    }
    function collapseMenus() {
        if (typeof MainViewModel !== "undefined" && MainViewModel) {
            MainViewModel.PageMenuExpanded = false
            MainViewModel.ParameterMenuExpanded = false
        }
    }

    function buildSeries() {
        if (drawnModel)
            drawnModel.drawInto([])
        drawnModel = null
        for (var s = 0; s < seriesList.length; ++s)
            chart.removeSeries(seriesList[s])
        var list = []
        if (!bindingActived) {
            seriesList = list
            return
        }
        for (var i = 0; i < seriesCount; ++i) {
            var line = xAxisType === 0 && i < 5
            var series = chart.createSeries(line ? ChartView.SeriesTypeLine : ChartView.SeriesTypeScatter,
                                            seriesNames[i], axisX, axisY)
            series.color = seriesColor(i)
            series.useOpenGL = true
            if (!line) {
                series.markerSize = i < 5 ? 5 : 3
                series.borderColor = seriesColor(i)
            }
            list.push(series)
        }
        seriesList = list
        // The model hands each series all its rows at once after each rebuild; a row-by-row
        // mapper would redraw a series once per row.
        dataModel.drawInto(list)
        drawnModel = dataModel
        zeroLine.clear()
        zeroLine.append(axisX.min, 0)
        zeroLine.append(axisX.max, 0)
        for (var k = 0; k < list.length; ++k) {
            list[k].visible = true
            dataModel.setComponantVisibility(k, true, k === list.length - 1)
        }
        legendList.model = legendEntries()
    }

    function legendEntries() {
        var entries = []
        for (var i = 0; i < 6 && i < seriesList.length; ++i)
            entries.push({name: seriesNames[i], index: i})
        return entries
    }

    function setSeriesVisible(i, shown, rebuild) {
        if (i < 0 || i >= seriesList.length)
            return
        seriesList[i].visible = shown
        dataModel.setComponantVisibility(i, shown, rebuild)
    }
    function toggleEntry(i) {
        var shown = !seriesList[i].visible
        if (i === 0) {
            setSeriesVisible(5, shown, false)
            setSeriesVisible(6, shown, false)
        } else if (i === 5) {
            setSeriesVisible(6, shown, false)
        }
        setSeriesVisible(i, shown, true)
    }
    function showAll(shown) {
        for (var i = 0; i < seriesList.length; ++i)
            setSeriesVisible(i, shown, i === seriesList.length - 1)
    }
    property var visibleBeforeHover: []
    function hoverEntry(i, hovered) {
        if (hovered) {
            var saved = []
            for (var k = 0; k < seriesList.length; ++k) {
                var own = k === i || (i === 5 && k === 6)
                saved.push(seriesList[k].visible)
                seriesList[k].color = own ? seriesColor(k) : Style.LightGrey
                seriesList[k].visible = own
            }
            visibleBeforeHover = saved
        } else {
            for (var j = 0; j < seriesList.length; ++j) {
                seriesList[j].color = seriesColor(j)
                if (j < visibleBeforeHover.length)
                    seriesList[j].visible = visibleBeforeHover[j]
            }
            visibleBeforeHover = []
        }
    }

    function applyX(min, max) {
        if (!bindingActived)
            return
        dataModel.refreshLegendData(min, max)
    }
    function zoomIn() {
        if (!bindingActived)
            return
        var w = axisX.max - axisX.min
        var minRange = Math.max(dataModel.MinDeltaAxisX, xFormat[1])
        var lo = Math.max(dataModel.MeasureResultMinX, axisX.min + w / 4)
        var hi = Math.min(dataModel.MeasureResultMaxX, axisX.max - w / 4)
        if (hi - lo < minRange) {
            var mid = (lo + hi) / 2
            lo = mid - minRange / 2
            hi = mid + minRange / 2
        }
        applyX(lo, hi)
        if (manualY) {
            var h = axisY.max - axisY.min
            dataModel.refreshYminYmax(axisY.min + h / 4, axisY.max - h / 4)
        }
    }
    function zoomOut() {
        if (!bindingActived)
            return
        var w = axisX.max - axisX.min
        var lowest = xAxisType === 0 ? 0 : dataModel.MeasureResultMinX
        var atLimits = axisX.min <= lowest && axisX.max >= dataModel.MeasureResultMaxX
        applyX(Math.max(lowest, axisX.min - w / 2), Math.min(dataModel.MeasureResultMaxX, axisX.max + w / 2))
        if (atLimits)
            dataModel.resetAxisXDelta(true)
        if (manualY) {
            var h = axisY.max - axisY.min
            var yAtLimits = axisY.min <= dataModel.YminAllSignal && axisY.max >= dataModel.YmaxAllSignal
            dataModel.refreshYminYmax(Math.max(dataModel.YminAllSignal, axisY.min - h / 2),
                                      Math.min(dataModel.YmaxAllSignal, axisY.max + h / 2))
            if (yAtLimits)
                dataModel.resetAxisYDelta()
        }
    }
    // A finger dragged by (dx, dy) pixels from where the ranges were `from` (x min, x max,
    // y min, y max): X scrolls within the data, Y too when scaled by hand.
    function dragScroll(dx, dy, from) {
        if (!bindingActived || chart.plotArea.width <= 0 || chart.plotArea.height <= 0)
            return
        var x = Formats.shiftWithin(from[0], from[1], -dx / chart.plotArea.width * (from[1] - from[0]),
                                    dataModel.MeasureResultMinX, dataModel.MeasureResultMaxX)
        if (x[0] !== axisX.min || x[1] !== axisX.max)
            applyX(x[0], x[1])
        if (manualY) {
            var y = Formats.shiftWithin(from[2], from[3], dy / chart.plotArea.height * (from[3] - from[2]),
                                        dataModel.YminAllSignal, dataModel.YmaxAllSignal)
            if (y[0] !== axisY.min || y[1] !== axisY.max)
                dataModel.refreshYminYmax(y[0], y[1])
        }
    }
    function resetZoom() {
        if (!bindingActived)
            return
        dataModel.Xmax = dataModel.MeasureResultMaxX !== 0 ? dataModel.MeasureResultMaxX : 1
        dataModel.resetAxisXDelta(true)
        dataModel.resetAxisYDelta()
    }

    Component.onCompleted: {
        isTouchDevice = typeof Utils !== "undefined" && Utils ? Utils.isTouchDevice() : false
        completed = true
        buildSeries()
    }
    onBindingActivedChanged: buildSeries()
    Component.onDestruction: {
        if (drawnModel)
            drawnModel.drawInto([])
    }

    Connections {
        target: root.bindingActived ? root.dataModel : null
        function onClearCharts() {
            root.buildSeries()
            xSlider.first.value = xSlider.from
            xSlider.second.value = xSlider.to
        }
        function onRefreshLimitSliderX() {
            xSlider.setValues(axisX.min, axisX.max)
        }
        function onRefreshLimitSliderY() {
            ySlider.setValues(axisY.min, axisY.max)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2

        RowLayout {
            id: toolRow
            visible: root.hasToolbar
            Layout.fillWidth: true
            spacing: 4

            RangeSlider {
                id: xSlider
                objectName: "chartXSlider"
                Layout.fillWidth: true
                from: root.bindingActived ? (root.xAxisType === 0 ? 0 : root.dataModel.MeasureResultMinX) : 0
                to: root.bindingActived ? root.dataModel.MeasureResultMaxX : 1
                onToChanged: setValues(axisX.min, axisX.max)
                first.onMoved: {
                    var keep = Math.max(root.bindingActived ? root.dataModel.MinDeltaAxisX : 0, root.xFormat[1])
                    root.applyX(Math.min(first.value, axisX.max - keep), axisX.max)
                }
                second.onMoved: {
                    var keep = Math.max(root.bindingActived ? root.dataModel.MinDeltaAxisX : 0, root.xFormat[1])
                    root.applyX(axisX.min, Math.max(second.value, axisX.min + keep))
                }
            }
            GraphToolButton {
                objectName: "chartZoomInButton"
                image: "qrc:///Resources/Images/ZoomIn.svg"
                label: "Zoom in"
                onClicked: root.zoomIn()
            }
            GraphToolButton {
                objectName: "chartZoomOutButton"
                image: "qrc:///Resources/Images/ZoomOut.svg"
                label: "Zoom out"
                onClicked: root.zoomOut()
            }
            GraphToolButton {
                objectName: "chartResetZoomButton"
                image: "qrc:///Resources/Images/ZoomReset.svg"
                label: "Reset zoom"
                onClicked: root.resetZoom()
            }
            GraphToolButton {
                objectName: "chartAutoScalingButton"
                image: "qrc:///Resources/Images/AutoScaling.svg"
                label: root.bindingActived && root.dataModel.AutoScaling ? "Disable auto scaling" : "Enable auto scaling"
                checkable: true
                checked: root.bindingActived && root.dataModel.AutoScaling
                onClicked: {
                    if (!root.bindingActived)
                        return
                    root.dataModel.AutoScaling = !root.dataModel.AutoScaling
                    root.dataModel.resetAxisYDelta()
                }
            }
            GraphToolButton {
                objectName: "chartLegendButton"
                image: "qrc:///Resources/Images/ProbeList.svg"
                label: "Legend"
                checkable: true
                checked: root.legendVisible
                onClicked: root.legendVisible = !root.legendVisible
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            RangeSlider {
                id: ySlider
                objectName: "chartYSlider"
                orientation: Qt.Vertical
                Layout.fillHeight: true
                visible: root.manualY
                from: root.bindingActived && root.dataModel.FirstDataInit ? root.dataModel.YminAllSignal : 0
                to: root.bindingActived && root.dataModel.FirstDataInit ? root.dataModel.YmaxAllSignal : 10
                onVisibleChanged: if (visible) setValues(axisY.min, axisY.max)
                first.onMoved: if (root.bindingActived)
                                   root.dataModel.refreshYmin(Math.min(first.value, axisY.max - root.yFormat[1]))
                second.onMoved: if (root.bindingActived)
                                    root.dataModel.refreshYmax(Math.max(second.value, axisY.min + root.yFormat[1]))
            }

            ChartView {
                id: chart
                objectName: "measurementsChartView"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !root.bindingActived || root.dataModel.Visible
                antialiasing: true
                legend.visible: false
                backgroundRoundness: 0
                margins.top: 5
                margins.bottom: 5
                margins.left: 5
                margins.right: 5

                ValueAxis {
                    id: axisX
                    min: root.bindingActived ? root.dataModel.Xmin : 0
                    max: root.bindingActived ? root.dataModel.Xmax : 1
                    labelFormat: root.xFormat[0]
                    labelsFont.pointSize: 8
                    // The zero line spans every range the axis has grown to, both ways.
                    onMinChanged: {
                        if (zeroLine.count >= 2 && min < zeroLine.at(0).x)
                            zeroLine.replace(zeroLine.at(0).x, 0, min, 0)
                    }
                    onMaxChanged: {
                        if (zeroLine.count >= 2 && max > zeroLine.at(1).x)
                            zeroLine.replace(zeroLine.at(1).x, 0, max, 0)
                    }
                }
                ValueAxis {
                    id: axisY
                    min: root.bindingActived ? root.dataModel.Ymin : 0
                    max: root.bindingActived ? root.dataModel.Ymax : 1
                    tickCount: root.bindingActived ? Math.max(2, root.dataModel.YTickCount) : 9
                    labelFormat: root.yFormat[0]
                    labelsFont.pointSize: 8
                    titleText: root.verticalAxisLabel + " [" + root.unitText(root.unit) + "]"
                }
                LineSeries {
                    id: zeroLine
                    objectName: "zeroLine"
                    name: "Yzero"
                    axisX: axisX
                    axisY: axisY
                    color: "black"
                    width: 1
                    style: Qt.DashLine
                }

                MouseArea {
                    id: zoomArea
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    property point start
                    // A finger scrolls the chart; the mouse draws a zoom rectangle.
                    property bool dragging: false
                    property var dragFrom: []
                    onPressed: {
                        root.collapseMenus()
                        dragging = mouse.source !== Qt.MouseEventNotSynthesized
                        if (dragging) {
                            start = Qt.point(mouse.x, mouse.y)
                            dragFrom = [axisX.min, axisX.max, axisY.min, axisY.max]
                            return
                        }
                        if (mouse.button === Qt.LeftButton) {
                            start = Qt.point(mouse.x, mouse.y)
                            zoomRect.x = mouse.x
                            zoomRect.y = root.manualY ? mouse.y : chart.plotArea.y
                            zoomRect.width = 0
                            zoomRect.height = root.manualY ? 0 : chart.plotArea.height
                            zoomRect.visible = true
                        }
                    }
                    onPositionChanged: {
                        if (dragging) {
                            root.dragScroll(mouse.x - start.x, mouse.y - start.y, dragFrom)
                            return
                        }
                        if (!zoomRect.visible)
                            return
                        var x = Math.max(chart.plotArea.x, Math.min(mouse.x, chart.plotArea.x + chart.plotArea.width))
                        zoomRect.x = Math.min(start.x, x)
                        zoomRect.width = Math.abs(x - start.x)
                        if (root.manualY) {
                            var y = Math.max(chart.plotArea.y, Math.min(mouse.y, chart.plotArea.y + chart.plotArea.height))
                            zoomRect.y = Math.min(start.y, y)
                            zoomRect.height = Math.abs(y - start.y)
                        }
                    }
                    onReleased: {
                        if (dragging) {
                            dragging = false
                            return
                        }
                        if (mouse.button === Qt.RightButton) {
                            root.resetZoom()
                            return
                        }
                        zoomRect.visible = false
                        if (zoomRect.width < 2 || !root.bindingActived)
                            return
                        var left = chart.mapToValue(Qt.point(zoomRect.x, zoomRect.y + zoomRect.height), root.seriesList.length ? root.seriesList[0] : zeroLine)
                        var right = chart.mapToValue(Qt.point(zoomRect.x + zoomRect.width, zoomRect.y), root.seriesList.length ? root.seriesList[0] : zeroLine)
                        var steps = root.xFormat[2]
                        var lo = Formats.roundTo(left.x, steps)
                        var hi = Formats.roundTo(right.x, steps)
                        var minRange = Math.max(root.dataModel.MinDeltaAxisX, root.xFormat[1])
                        if (hi - lo < minRange) {
                            var mid = (lo + hi) / 2
                            lo = mid - minRange / 2
                            hi = mid + minRange / 2
                        }
                        root.applyX(lo, hi)
                        if (root.manualY && zoomRect.height > 2)
                            root.dataModel.refreshYminYmax(left.y, right.y)
                    }
                    onCanceled: {
                        dragging = false
                        zoomRect.visible = false
                    }
                    onDoubleClicked: root.resetZoom()
                    onWheel: {
                        if (!root.bindingActived)
                            return
                        var w = axisX.max - axisX.min
                        var shift = w / 10
                        if (wheel.angleDelta.y > 0 && axisX.max < root.dataModel.MeasureResultMaxX)
                            root.applyX(axisX.min + shift, Math.min(root.dataModel.MeasureResultMaxX, axisX.max + shift))
                        else if (wheel.angleDelta.y < 0 && axisX.min > root.dataModel.MeasureResultMinX)
                            root.applyX(Math.max(root.dataModel.MeasureResultMinX, axisX.min - shift), axisX.max - shift)
                    }
                }
                Rectangle {
                    id: zoomRect
                    visible: false
                    color: "transparent"
                    border.color: Style.AccentColor
                    border.width: 1
                }
            }

            Rectangle {
                id: legendPanel
                objectName: "chartLegendPanel"
                visible: root.legendVisible
                Layout.preferredWidth: 100
                Layout.fillHeight: true
                color: Style.White
                border.color: Style.BorderColor

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 4
                    spacing: 4
                    TextButton {
                        Layout.fillWidth: true
                        text: "Select all"
                        onClicked: root.showAll(true)
                    }
                    TextButton {
                        Layout.fillWidth: true
                        text: "Select none"
                        onClicked: root.showAll(false)
                    }
                    ListView {
                        id: legendList
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        spacing: 2
                        delegate: Item {
                            width: legendList.width
                            height: 22
                            readonly property bool shown: root.seriesList.length > modelData.index
                                                          && root.seriesList[modelData.index].visible
                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Rectangle {
                                    width: 12
                                    height: 12
                                    border.color: root.seriesColor(modelData.index)
                                    color: parent.parent.shown ? root.seriesColor(modelData.index) : "transparent"
                                }
                                Text {
                                    text: modelData.name
                                    color: root.seriesColor(modelData.index)
                                    font.family: Style.LetterFontFamily
                                    font.pointSize: 9
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                hoverEnabled: !root.isTouchDevice
                                onClicked: {
                                    root.hoverEntry(modelData.index, false)
                                    root.toggleEntry(modelData.index)
                                    if (containsMouse)
                                        root.hoverEntry(modelData.index, true)
                                }
                                onEntered: root.hoverEntry(modelData.index, true)
                                onExited: root.hoverEntry(modelData.index, false)
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Column {
                ZLCLabel { id: xMinTimeLabel; pointSize: 8 }
                ZLCLabel { id: xMinDateLabel; pointSize: 8 }
            }
            ZLCLabel {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.horizontalAxisLabel
                pointSize: 9
            }
            Column {
                ZLCLabel { id: xMaxTimeLabel; pointSize: 8; anchors.right: parent.right }
                ZLCLabel { id: xMaxDateLabel; pointSize: 8; anchors.right: parent.right }
            }
        }
    }
}
