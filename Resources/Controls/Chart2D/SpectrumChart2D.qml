// SPDX-License-Identifier: GPL-3.0-or-later
// The spectrum chart of the Spectrum page: the amplitude spectrum of the chosen component on a
// logarithmic axis, and the staircase of the exposure limits, in the page's unit. The rows come
// from the chart model; zoom, scroll and slider moves go back to its `refreshAxisX`. The line is
// drawn with OpenGL, its point discs by SeriesDiscs over the chart. The
// horizontal grid of the log axis is drawn under the chart by LogAxisGrid: the chart repaints
// its whole image every time the axis moves, and the grid was most of it.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtCharts 2.15
import Quvexal.CUnit 1.0
import Quvexal.Charts 1.0
import ".."
import "../../Utils/Style.js" as Style
import "ChartFormats.js" as Formats

Rectangle {
    id: root

    property var dataModel: null
    property string verticalAxisLabel: "Value"
    property string horizontalAxisLabel: "Index"
    property int unit: 17
    property int axeXTickCount: 10
    property bool hasToolbar: true
    property int currentField: -1
    property bool limitFileLoaded: false
    property bool limitFileConverted: false

    property bool completed: false
    readonly property bool bindingActived: dataModel !== null && dataModel !== undefined && completed
    readonly property var fieldNames: ["B", "B·B'", "Bx", "By", "Bz"]
    property var spectrumSeries: null
    property var markersSeries: null
    property var limitsSeries: null
    // A legend entry is under the mouse.
    property bool legendHovered: false
    property bool legendVisible: false
    readonly property var pageViewModel: typeof ActivePageViewModel !== "undefined" ? ActivePageViewModel : null

    color: Style.White

    function unitText(u) {
        return typeof Utils !== "undefined" && Utils ? Utils.getUnitText(u) : ""
    }

    // The limits in the page's unit, from the page view model (the operation's own values are in
    // the operation's unit, which a loaded record need not share).
    function limitBands() {
        var bands = []
        var source = pageViewModel && pageViewModel.getLimitsCount !== undefined ? pageViewModel : null
        if (!source)
            return bands
        var n = source.getLimitsCount()
        for (var i = 0; i < n; ++i)
            bands.push([source.getFrequency(i), source.getExposure(i)])
        return bands
    }

    function maxFrequency() {
        return typeof ActiveOperation !== "undefined" && ActiveOperation && ActiveOperation.getMaxFrequency !== undefined
                ? ActiveOperation.getMaxFrequency() : -1
    }

    function buildSeries() {
        if (dataModel)
            dataModel.drawInto(null)
        chart.removeAllSeries()
        spectrumSeries = null
        markersSeries = null
        limitsSeries = null
        if (!bindingActived)
            return
        var index = pageViewModel && pageViewModel.SelectedFieldIndex !== undefined ? pageViewModel.SelectedFieldIndex : 0
        var spectrum = chart.createSeries(ChartView.SeriesTypeLine, fieldNames[index] !== undefined ? fieldNames[index] : "",
                                          axisX, axisY)
        spectrum.color = Formats.hueColor(Qt, 0)
        spectrum.pointsVisible = true
        // The discs a line with shown points draws: drawn by SeriesDiscs over the chart, where
        // the line's own OpenGL drawing would give squares. Without OpenGL, a series of the
        // same points and no line stays in the chart's scene for them, created before the
        // limits, which are drawn over them.
        var markers = null
        if (!discs.drawsDiscs) {
            markers = chart.createSeries(ChartView.SeriesTypeLine, "", axisX, axisY)
            markers.color = spectrum.color
            markers.width = spectrum.width
            markers.style = Qt.NoPen
            markers.pointsVisible = true
        }
        // The model hands the series all its rows at once after each rebuild; a row-by-row
        // mapper would redraw the line once per row.
        dataModel.drawInto(spectrum, markers)
        spectrumSeries = spectrum
        markersSeries = markers
        spectrum.visibleChanged.connect(drawSpectrumLine)
        drawSpectrumLine()

        var limits = chart.createSeries(ChartView.SeriesTypeLine, "Limits", axisX, axisY)
        limits.color = Formats.hueColor(Qt, 120)
        limits.style = Qt.DashLine
        limits.width = 2
        var points = Formats.staircase(limitBands(), maxFrequency())
        for (var p = 0; p < points.length; ++p)
            limits.append(points[p][0], points[p][1])
        limitsSeries = limits
    }

    // The spectrum line is drawn with OpenGL, outside the image of the chart's scene: a block
    // paints its line without painting it into that image. An OpenGL line takes neither an
    // opacity nor point labels, so while a legend entry is hovered (which dims a series and
    // labels the points of another) the line and its points are drawn in the scene again.
    function drawSpectrumLine() {
        if (!spectrumSeries)
            return
        spectrumSeries.useOpenGL = !legendHovered
        if (markersSeries)
            markersSeries.visible = spectrumSeries.visible && !legendHovered
    }
    onLegendHoveredChanged: drawSpectrumLine()

    function applyX(min, max) {
        if (bindingActived)
            dataModel.refreshAxisX(min, max)
    }
    // The narrowest frequency range a zoom or the slider may show: a thousandth of the
    // instrument's range, at most 1 Hz, so that slow rates can be looked at below one hertz.
    function smallestRange() {
        if (!bindingActived)
            return 1
        return Math.max(1e-6, Math.min(1, (dataModel.MaxFrequency - dataModel.MinFrequency) / 1000))
    }
    // lo .. hi kept within the frequency range and at least the smallest range wide.
    function applyClampedX(lo, hi) {
        var range = Formats.atLeast(Math.max(dataModel.MinFrequency, lo), Math.min(dataModel.MaxFrequency, hi),
                                    smallestRange())
        applyX(range[0], range[1])
    }
    function zoomIn() {
        if (!bindingActived)
            return
        var w = axisX.max - axisX.min
        applyClampedX(axisX.min + w / 4, axisX.max - w / 4)
    }
    function zoomOut() {
        if (!bindingActived)
            return
        var w = axisX.max - axisX.min
        applyClampedX(axisX.min - w / 2, axisX.max + w / 2)
    }
    // A finger dragged by dx pixels from the range `from` (min, max) scrolls within the
    // frequency range.
    function dragScroll(dx, from) {
        if (!bindingActived || chart.plotArea.width <= 0)
            return
        var x = Formats.shiftWithin(from[0], from[1], -dx / chart.plotArea.width * (from[1] - from[0]),
                                    dataModel.MinFrequency, dataModel.MaxFrequency)
        if (x[0] !== axisX.min || x[1] !== axisX.max)
            applyX(x[0], x[1])
    }
    function resetZoom() {
        if (!bindingActived)
            return
        chart.zoomReset()
        applyX(dataModel.MinFrequency, dataModel.MaxFrequency)
    }

    Component.onCompleted: {
        completed = true
        buildSeries()
        if (pageViewModel && pageViewModel.loadData !== undefined)
            pageViewModel.loadData()
    }
    onBindingActivedChanged: buildSeries()
    onCurrentFieldChanged: if (completed) buildSeries()
    onLimitFileLoadedChanged: if (completed) buildSeries()
    onLimitFileConvertedChanged: if (completed && limitFileConverted) buildSeries()
    onUnitChanged: if (completed) buildSeries()
    // Known once the chart is in its window: whether its discs need a series of their own.
    readonly property bool discsDrawn: discs.drawsDiscs
    onDiscsDrawnChanged: if (completed) buildSeries()

    ColumnLayout {
        anchors.fill: parent
        spacing: 2

        RowLayout {
            visible: root.hasToolbar
            Layout.fillWidth: true
            spacing: 4
            RangeSlider {
                id: xSlider
                objectName: "spectrumXSlider"
                Layout.fillWidth: true
                from: root.bindingActived ? root.dataModel.MinFrequency : 0
                to: root.bindingActived ? root.dataModel.MaxFrequency : 10
                // The handles follow the axis; set again when the ends move, since a handle
                // outside the old ends was clamped.
                onFromChanged: setValues(axisX.min, axisX.max)
                onToChanged: setValues(axisX.min, axisX.max)
                Connections {
                    target: axisX
                    function onMinChanged() { xSlider.setValues(axisX.min, axisX.max) }
                    function onMaxChanged() { xSlider.setValues(axisX.min, axisX.max) }
                }
                first.onMoved: root.applyX(Math.min(first.value, axisX.max - root.smallestRange()), axisX.max)
                second.onMoved: root.applyX(axisX.min, Math.max(second.value, axisX.min + root.smallestRange()))
            }
            GraphToolButton {
                objectName: "spectrumZoomInButton"
                image: "qrc:///Resources/Images/ZoomIn.svg"
                label: "Zoom in"
                onClicked: root.zoomIn()
            }
            GraphToolButton {
                objectName: "spectrumZoomOutButton"
                image: "qrc:///Resources/Images/ZoomOut.svg"
                label: "Zoom out"
                onClicked: root.zoomOut()
            }
            GraphToolButton {
                objectName: "spectrumResetZoomButton"
                image: "qrc:///Resources/Images/ZoomReset.svg"
                label: "Reset zoom"
                onClicked: root.resetZoom()
            }
            GraphToolButton {
                objectName: "spectrumLegendButton"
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

            ChartView {
                id: chart
                objectName: "spectrumChartView"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !root.bindingActived || root.dataModel.Visible
                antialiasing: true
                legend.visible: false
                backgroundRoundness: 0
                // The white of the frame shows through: the chart paints no background of its own.
                backgroundColor: "transparent"

                // Under the chart's image (which paints no background), where the chart itself
                // would draw these lines.
                LogAxisGrid {
                    id: logGrid
                    objectName: "spectrumLogGrid"
                    z: -1
                    anchors.fill: parent
                    axis: axisY
                    plotArea: chart.plotArea
                    minorTickCount: 8
                }

                // The line's point discs, over the chart (see buildSeries).
                SeriesDiscs {
                    id: discs
                    objectName: "spectrumDiscs"
                    anchors.fill: parent
                    series: root.spectrumSeries
                    axisX: axisX
                    axisY: axisY
                    plotArea: chart.plotArea
                    // The radius of the discs of a line series with shown points.
                    radius: root.spectrumSeries ? root.spectrumSeries.width * 1.5 : 3
                    visible: root.spectrumSeries !== null && root.spectrumSeries.visible && !root.legendHovered
                }

                ValueAxis {
                    id: axisX
                    min: root.bindingActived ? root.dataModel.Xmin : 0
                    max: root.bindingActived ? root.dataModel.Xmax : 10
                    tickType: ValueAxis.TicksDynamic
                    tickAnchor: 0
                    tickInterval: Math.max(1e-6, (max - min) / 5)
                    tickCount: root.axeXTickCount
                    labelFormat: Formats.frequencyAxis(max - min)
                    labelsFont.pointSize: 8
                    titleText: root.horizontalAxisLabel
                }
                LogValueAxis {
                    id: axisY
                    base: 10
                    min: root.bindingActived && root.dataModel.Ymin > 0 ? root.dataModel.Ymin : 0.1
                    max: root.bindingActived && root.dataModel.Ymax > 0 ? root.dataModel.Ymax : 10
                    labelFormat: "%.2E"
                    // The minor ticks, their marks and the grid are drawn by logGrid.
                    minorTickCount: logGrid.drawsGrid ? 0 : logGrid.minorTickCount
                    gridVisible: !logGrid.drawsGrid
                    minorGridVisible: !logGrid.drawsGrid
                    labelsFont.pointSize: 8
                    titleText: root.verticalAxisLabel + " [" + root.unitText(root.unit) + "]"
                }

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    property real startX: 0
                    // A finger scrolls the chart; the mouse draws a zoom rectangle.
                    property bool dragging: false
                    property var dragFrom: []
                    onPressed: {
                        if (typeof MainViewModel !== "undefined" && MainViewModel) {
                            MainViewModel.PageMenuExpanded = false
                            MainViewModel.ParameterMenuExpanded = false
                        }
                        dragging = mouse.source !== Qt.MouseEventNotSynthesized
                        if (dragging) {
                            startX = mouse.x
                            dragFrom = [axisX.min, axisX.max]
                            return
                        }
                        if (mouse.button === Qt.LeftButton) {
                            startX = mouse.x
                            zoomRect.x = mouse.x
                            zoomRect.y = chart.plotArea.y
                            zoomRect.width = 0
                            zoomRect.height = chart.plotArea.height
                            zoomRect.visible = true
                        }
                    }
                    onPositionChanged: {
                        if (dragging) {
                            root.dragScroll(mouse.x - startX, dragFrom)
                            return
                        }
                        if (!zoomRect.visible)
                            return
                        var x = Math.max(chart.plotArea.x, Math.min(mouse.x, chart.plotArea.x + chart.plotArea.width))
                        zoomRect.x = Math.min(startX, x)
                        zoomRect.width = Math.abs(x - startX)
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
                        if (zoomRect.width < 2 || !root.spectrumSeries)
                            return
                        var left = chart.mapToValue(Qt.point(zoomRect.x, zoomRect.y), root.spectrumSeries)
                        var right = chart.mapToValue(Qt.point(zoomRect.x + zoomRect.width, zoomRect.y), root.spectrumSeries)
                        var range = Formats.atLeast(Math.max(axisX.min, left.x), Math.min(axisX.max, right.x),
                                                    root.smallestRange())
                        root.applyX(range[0], range[1])
                    }
                    onCanceled: {
                        dragging = false
                        zoomRect.visible = false
                    }
                    onDoubleClicked: root.resetZoom()
                    onWheel: {
                        if (!root.bindingActived)
                            return
                        var shift = (axisX.max - axisX.min) / 10
                        if (wheel.angleDelta.y > 0 && axisX.max < root.dataModel.MaxFrequency)
                            root.applyX(axisX.min + shift, Math.min(root.dataModel.MaxFrequency, axisX.max + shift))
                        else if (wheel.angleDelta.y < 0 && axisX.min > root.dataModel.MinFrequency)
                            root.applyX(Math.max(root.dataModel.MinFrequency, axisX.min - shift), axisX.max - shift)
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
                objectName: "spectrumLegendPanel"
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
                        onClicked: {
                            if (root.spectrumSeries) root.spectrumSeries.visible = true
                            if (root.limitsSeries) root.limitsSeries.visible = true
                        }
                    }
                    TextButton {
                        Layout.fillWidth: true
                        text: "Select none"
                        onClicked: {
                            if (root.spectrumSeries) root.spectrumSeries.visible = false
                            if (root.limitsSeries) root.limitsSeries.visible = false
                        }
                    }
                    Repeater {
                        model: [root.spectrumSeries, root.limitsSeries]
                        delegate: Item {
                            objectName: "spectrumLegendEntry" + index
                            Layout.fillWidth: true
                            height: 22
                            visible: modelData !== null
                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Rectangle {
                                    width: 12
                                    height: 12
                                    border.color: modelData ? modelData.color : "transparent"
                                    color: modelData && modelData.visible ? modelData.color : "transparent"
                                }
                                Text {
                                    text: modelData ? modelData.name : ""
                                    color: modelData ? modelData.color : Style.DarkText
                                    font.family: Style.LetterFontFamily
                                    font.pointSize: 9
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                hoverEnabled: true
                                onClicked: if (modelData) modelData.visible = !modelData.visible
                                onEntered: {
                                    root.legendHovered = true
                                    var other = modelData === root.spectrumSeries ? root.limitsSeries : root.spectrumSeries
                                    if (other) other.opacity = 0.1
                                    if (modelData) modelData.pointLabelsVisible = true
                                }
                                onExited: {
                                    if (root.spectrumSeries) root.spectrumSeries.opacity = 1
                                    if (root.limitsSeries) root.limitsSeries.opacity = 1
                                    if (modelData) modelData.pointLabelsVisible = false
                                    root.legendHovered = false
                                }
                            }
                        }
                    }
                    Item { Layout.fillHeight: true }
                }
            }
        }
    }
}
