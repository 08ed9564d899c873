// SPDX-License-Identifier: GPL-3.0-or-later
// The "Vector" view of the Mapping page: every block of the mapping run is one arrow at the
// probe's position, pointing along the field, its length the field magnitude relative to the
// largest so far, times the slider's factor. The page view model draws its vector store into
// the graph as batches of arrows (scatter series with an arrow mesh) and keeps them current.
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
    // Arrows drawn, and those of them visible (the view model draws them into the graph).
    readonly property int arrowCount: viewModel ? viewModel.ArrowCount : 0
    readonly property int visibleArrowCount: viewModel ? viewModel.VisibleArrowCount : 0
    property alias graph: graph
    property alias slider: lengthSlider

    color: "white"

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
            // Arrows cast no shadow, and nothing else is drawn that would: no shadow pass.
            shadowQuality: AbstractGraph3D.ShadowQualityNone
            // Each series of arrows is drawn in one go; a series changes only with its batch.
            optimizationHints: AbstractGraph3D.OptimizationStatic
            selectionMode: AbstractGraph3D.SelectionNone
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
                // The arrows follow when the slider is let go: every arrow's mesh changes.
                function apply() {
                    if (root.viewModel)
                        root.viewModel.SliderValueGraph3D = value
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
        if (viewModel)
            viewModel.setVectorGraph(graph)
    }
    Component.onDestruction: {
        if (viewModel)
            viewModel.setVectorGraph(null)
    }
}
