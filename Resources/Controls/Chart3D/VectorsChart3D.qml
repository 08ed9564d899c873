// SPDX-License-Identifier: GPL-3.0-or-later
// The "Vector" view of the Mapping page: every block of the mapping run is one arrow at the
// probe's position, pointing along the field, its length the field magnitude relative to the
// largest so far, times the slider's factor. The arrows are read from the page view model's
// vector store (one arrow per stored vector); the view keeps them in store order.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtDataVisualization 1.15
import "../"
import "../../Utils/Style.js" as Style

Rectangle {
    id: root

    property var viewModel: typeof ActivePageViewModel !== "undefined" && ActivePageViewModel
                            && ActivePageViewModel.MaxVectorCount !== undefined ? ActivePageViewModel : null
    property var recordingManager: typeof ActiveOperation !== "undefined" && ActiveOperation
                                   && ActiveOperation.RecordingManager !== undefined
                                   ? ActiveOperation.RecordingManager : null
    readonly property var settings: typeof Settings !== "undefined" && Settings ? Settings : null
    property int maxVectorCount: viewModel ? viewModel.MaxVectorCount : 0
    readonly property real defaultZoom: settings ? settings.Mapping3DZoomLevel : 100
    // The arrows in store order (the oldest first).
    property var arrows: []
    readonly property alias arrowCount: counter.count
    property alias graph: graph
    property alias slider: lengthSlider

    color: "white"

    QtObject {
        id: counter
        property int count: 0
    }

    Component {
        id: arrowComponent
        Custom3DItem {
            meshFile: ":/Resources/Mesh/ArrowMesh.obj"
            textureFile: ":/Resources/Mesh/RedTexture.png"
            shadowCasting: false
        }
    }

    function arrowScaling(factor) {
        var maxScale = viewModel.MaxScale
        var length = maxScale !== 0 ? factor * viewModel.Scale / maxScale : 0
        return Qt.vector3d(0.1, isFinite(length) ? length : 0, 0.1)
    }

    function removeAllVectors() {
        graph.removeCustomItems()
        arrows = []
        counter.count = 0
    }

    // One arrow from the view model's current vector.
    function createVector3D() {
        if (!viewModel)
            return
        var item = arrowComponent.createObject(graph, {
            "position": Qt.vector3d(viewModel.PosX, viewModel.PosY, viewModel.PosZ),
            "scaling": arrowScaling(lengthSlider.value),
            "rotation": Qt.quaternion(viewModel.QuatScalar, viewModel.QuatX, viewModel.QuatY, viewModel.QuatZ),
            "visible": true
        })
        var index = graph.addCustomItem(item)
        if (index < 0) {
            console.log("3D vector add element error  = " + index)
            item.destroy()
            return
        }
        arrows.push(item)
        while (arrows.length > Math.max(maxVectorCount, 0))
            graph.removeCustomItem(arrows.shift())
        counter.count = arrows.length
    }

    // Every stored vector again, then only those up to the block shown while browsing.
    function createAllVectors() {
        removeAllVectors()
        if (!viewModel)
            return
        var count = viewModel.VectorCount
        for (var i = 0; i < count; ++i) {
            viewModel.getComputeVector3D(i)
            createVector3D()
        }
        if (recordingManager && !recordingManager.IsRecording && recordingManager.IsIdleWithData)
            setVectorsVisibleUntil()
    }

    function setVectorsVisibleUntil() {
        if (!recordingManager || !viewModel)
            return
        var browsing = recordingManager.IsPlayingBack
                || (!recordingManager.IsRecording && !recordingManager.IsPlayingBack && recordingManager.IsIdleWithData)
        var dataSet = recordingManager.DataSet
        var k = browsing ? recordingManager.ReplayIndex + 1 : (dataSet ? dataSet.ResultsCount : arrows.length)
        k = Math.max(0, Math.min(k, arrows.length))
        for (var i = 0; i < arrows.length; ++i) {
            var shown = i < k
            if (arrows[i].visible !== shown)
                arrows[i].visible = shown
        }
    }

    function rescaleAllVectors(factor) {
        if (!viewModel)
            return
        for (var i = 0; i < arrows.length; ++i) {
            viewModel.getComputeVector3D(i)
            arrows[i].scaling = arrowScaling(factor)
        }
    }

    // The axis ranges of the view model, each widened to one unit when it would be empty.
    function axisRange(start, stop) {
        return [start, stop > start ? stop : start + 1]
    }
    readonly property var xRange: viewModel ? axisRange(viewModel.XStart, viewModel.XStop) : [0, 1]
    readonly property var yRange: viewModel ? axisRange(viewModel.YStart, viewModel.YStop) : [0, 1]
    readonly property var zRange: viewModel ? axisRange(viewModel.ZStart, viewModel.ZStop) : [0, 1]
    // An axis refuses a minimum at or above its maximum (and says so): the bound that keeps the
    // range valid in between goes first.
    function applyRange(axis, range) {
        if (range[0] >= axis.max) {
            axis.max = range[1]
            axis.min = range[0]
        } else {
            axis.min = range[0]
            axis.max = range[1]
        }
    }
    onXRangeChanged: applyRange(xAxis, xRange)
    onYRangeChanged: applyRange(yAxis, yRange)
    onZRangeChanged: applyRange(zAxis, zRange)

    function setCamera(preset) {
        graph.scene.activeCamera.zoomLevel = root.defaultZoom
        graph.scene.activeCamera.cameraPreset = preset
    }

    Connections {
        target: root.viewModel
        ignoreUnknownSignals: true
        function onNewVectorToPlot() { root.createVector3D() }
        function onClear3DPlots() { root.removeAllVectors() }
        function onSetVisibleUntilChart() { root.setVectorsVisibleUntil() }
        function onReload3DPlots() { root.createAllVectors() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 5
            spacing: 5
            GraphToolButton {
                objectName: "isometricButton"
                image: "qrc:///Resources/Images/ViewIsometric.svg"
                label: "Toggle isometric view"
                onClicked: graph.orthoProjection = !graph.orthoProjection
            }
            GraphToolButton {
                objectName: "topViewButton"
                image: "qrc:///Resources/Images/ViewTop.svg"
                label: "Top"
                onClicked: root.setCamera(Camera3D.CameraPresetDirectlyAbove)
            }
            GraphToolButton {
                objectName: "frontViewButton"
                image: "qrc:///Resources/Images/ViewFront.svg"
                label: "Front"
                onClicked: root.setCamera(Camera3D.CameraPresetFrontLow)
            }
            GraphToolButton {
                objectName: "sideViewButton"
                image: "qrc:///Resources/Images/ViewSide.svg"
                label: "Side"
                onClicked: root.setCamera(Camera3D.CameraPresetRightLow)
            }
            Item { Layout.fillWidth: true }
        }

        Scatter3D {
            id: graph
            objectName: "vectorsGraph"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orthoProjection: root.settings ? root.settings.Mapping3DOrthoProjection : false
            shadowQuality: AbstractGraph3D.ShadowQualitySoftLow
            theme: Theme3D {
                type: Theme3D.ThemeQt
                labelBorderEnabled: false
                font.pointSize: 30
            }
            axisX: ValueAxis3D {
                id: xAxis
                title: "X"
                titleVisible: true
                segmentCount: 10
            }
            axisY: ValueAxis3D {
                id: yAxis
                title: "Y"
                titleVisible: true
                segmentCount: 10
            }
            axisZ: ValueAxis3D {
                id: zAxis
                title: "Z"
                titleVisible: true
                segmentCount: 10
                reversed: true
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            ZLCLabel {
                text: "Length"
            }
            Slider {
                id: lengthSlider
                objectName: "lengthSlider"
                Layout.fillWidth: true
                from: 0
                to: 1
                stepSize: 0.01
                snapMode: Slider.SnapOnRelease
                // The arrows follow when the slider is let go: rescaling a large store at every
                // move would stall the page.
                function apply() {
                    if (!root.viewModel)
                        return
                    root.viewModel.SliderValueGraph3D = value
                    root.rescaleAllVectors(value)
                }
                onPressedChanged: {
                    if (!pressed)
                        apply()
                }
                // Keys move the slider without a press.
                onMoved: {
                    if (!pressed)
                        apply()
                }
                FocusFrame {
                    objectName: "focusFrame"
                }
            }
        }
    }

    Component.onCompleted: {
        applyRange(xAxis, xRange)
        applyRange(yAxis, yRange)
        applyRange(zAxis, zRange)
        if (settings)
            setCamera(settings.Mapping3DCameraPreset)
        lengthSlider.value = viewModel ? viewModel.SliderValueGraph3D : 0.1
        createAllVectors()
    }
}
