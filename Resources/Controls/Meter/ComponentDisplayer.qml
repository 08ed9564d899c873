// SPDX-License-Identifier: GPL-3.0-or-later
// The "Component" view of the Meter page: the components and maxima at the left; the compass
// and the 3-D view of the field arrow at the right.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtDataVisualization 1.2
import ".."
import "../../Widgets"
import "../../Utils/Style.js" as Style

Item {
    id: root

    property var viewModel: null
    property int unit: 17
    property var arrowItem: null
    readonly property var settings: typeof Settings !== "undefined" ? Settings : null

    function updateArrow() {
        if (!viewModel)
            return
        if (!arrowItem) {
            arrowItem = arrowComponent.createObject(scatter)
            scatter.addCustomItem(arrowItem)
        }
        arrowItem.position = Qt.vector3d(0, 0, 0)
        arrowItem.rotation = Qt.quaternion(viewModel.QuatScalar, viewModel.QuatX, viewModel.QuatY, viewModel.QuatZ)
    }

    // The arrow is placed on each change of the view model's NewMeasureReady to true, so it
    // appears with the first block processed after the view was built.
    readonly property bool newMeasureReady: viewModel ? viewModel.NewMeasureReady : false
    onNewMeasureReadyChanged: if (newMeasureReady) updateArrow()

    Component {
        id: arrowComponent
        Custom3DItem {
            meshFile: ":/Resources/Mesh/ArrowMesh.obj"
            textureFile: ":/Resources/Mesh/RedTexture.png"
            scaling: Qt.vector3d(0.7, 0.7, 0.7)
            scalingAbsolute: false
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        MeterFields {
            Layout.preferredWidth: root.width / 2
            Layout.fillHeight: true
            viewModel: root.viewModel
            unit: root.unit
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: Style.BorderColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            MeterCompas {
                Layout.fillWidth: true
                Layout.preferredHeight: root.height * 0.4
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                viewModel: root.viewModel
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 4
                color: Style.LightGrey
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 32
                GraphToolButton {
                    id: rotationButton
                    objectName: "rotationToggleButton"
                    image: "qrc:///Resources/Images/Rotation.svg"
                    label: "Toggle rotation detection"
                    checkable: true
                    checked: root.viewModel ? root.viewModel.RotEnable : false
                    // Shown with every block on display, so that the detection can be switched on.
                    visible: root.viewModel !== null && root.viewModel.NewMeasureReady
                    onClicked: if (root.viewModel) root.viewModel.RotEnable = !root.viewModel.RotEnable
                }
                Item { Layout.fillWidth: true }
            }
            Scatter3D {
                id: scatter
                objectName: "meterScatter3D"
                Layout.fillWidth: true
                Layout.fillHeight: true
                shadowQuality: AbstractGraph3D.ShadowQualityNone
                orthoProjection: root.settings ? root.settings.Meter3DOrthoProjection : false
                selectionMode: AbstractGraph3D.SelectionNone
                axisX: ValueAxis3D { min: -1; max: 1; segmentCount: 1; titleVisible: false; labelFormat: "" }
                axisY: ValueAxis3D { min: -1.3; max: 1.3; segmentCount: 1; titleVisible: false; labelFormat: "" }
                axisZ: ValueAxis3D { min: -1; max: 1; segmentCount: 1; titleVisible: false; labelFormat: "" }
                theme: Theme3D {
                    type: Theme3D.ThemeQt
                    labelBorderEnabled: false
                    labelBackgroundEnabled: false
                    backgroundEnabled: false
                    gridEnabled: true
                }

                customItemList: [
                    Custom3DItem {
                        meshFile: ":/Resources/Mesh/ArrowMesh.obj"
                        textureFile: ":/Resources/Mesh/RedTexture.png"
                        scaling: Qt.vector3d(0.2, 0.45, 0.2)
                        position: Qt.vector3d(0, 0, 0)
                        rotation: Qt.quaternion(0.7071067690849304, 0, 0, -0.7071067690849304)
                    },
                    Custom3DItem {
                        meshFile: ":/Resources/Mesh/ArrowMesh.obj"
                        textureFile: ":/Resources/Mesh/GreenTexture.png"
                        scaling: Qt.vector3d(0.2, 0.45, 0.2)
                        position: Qt.vector3d(0, 0, 0)
                    },
                    Custom3DItem {
                        meshFile: ":/Resources/Mesh/ArrowMesh.obj"
                        textureFile: ":/Resources/Mesh/BlueTexture.png"
                        scaling: Qt.vector3d(0.2, 0.45, 0.2)
                        position: Qt.vector3d(0, 0, 0)
                        rotation: Qt.quaternion(0.7071067690849304, 0.7071067690849304, 0, 0)
                    },
                    Custom3DItem {
                        meshFile: ":/Resources/Mesh/RotationArrowMesh.obj"
                        textureFile: ":/Resources/Mesh/GrayTexture.png"
                        scaling: Qt.vector3d(0.5, 0.5, 0.5)
                        position: Qt.vector3d(0, 0, 0)
                        visible: root.viewModel !== null && root.viewModel.RotEnable && root.viewModel.RotVisible
                        rotation: root.viewModel ? Qt.quaternion(root.viewModel.RotQuatScalar, root.viewModel.RotQuatX,
                                                                 root.viewModel.RotQuatY, root.viewModel.RotQuatZ)
                                                 : Qt.quaternion(1, 0, 0, 0)
                    },
                    Custom3DLabel {
                        text: "X"
                        textColor: "red"
                        position: Qt.vector3d(0.5, 0, 0)
                        borderEnabled: false
                        backgroundEnabled: false
                        facingCamera: true
                        scaling: Qt.vector3d(2, 2, 2)
                    },
                    Custom3DLabel {
                        text: "Y"
                        textColor: "green"
                        position: Qt.vector3d(0, 1.3, 0)
                        borderEnabled: false
                        backgroundEnabled: false
                        facingCamera: true
                        scaling: Qt.vector3d(2, 2, 2)
                    },
                    Custom3DLabel {
                        text: "Z"
                        textColor: "blue"
                        position: Qt.vector3d(0, 0, -0.5)
                        borderEnabled: false
                        backgroundEnabled: false
                        facingCamera: true
                        scaling: Qt.vector3d(2, 2, 2)
                    }
                ]

                Component.onCompleted: {
                    if (root.settings) {
                        var preset = root.settings.Meter3DCameraPreset
                        scene.activeCamera.cameraPreset = (preset >= 0 && preset <= 18) ? preset : Camera3D.CameraPresetIsometricRight
                        scene.activeCamera.zoomLevel = root.settings.Meter3DZoomLevel
                    }
                }
            }
        }
    }
}
