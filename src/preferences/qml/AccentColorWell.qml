// The custom colour's well: a disc of the colour, with a ring around a smaller disc while the
// custom colour is the accent. A click, Space or Return opens the shared colour dialog on its
// colour; every change made there while the user drags arrives as picked().
import QtQuick
import Brimvale

Item {
    id: well
    property color color
    property bool isActive
    signal picked(color color)

    function open() { ColorPanel.open(well, well.color) }

    implicitWidth: 26
    implicitHeight: 26
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: "Custom color"
    Accessible.onPressAction: open()
    Keys.onSpacePressed: open()
    Keys.onReturnPressed: open()
    Keys.onEnterPressed: open()

    SystemPalette { id: system }

    Rectangle {
        objectName: "disc"
        anchors.centerIn: parent
        width: well.isActive ? parent.width - 6 : parent.width
        height: width
        radius: width / 2
        color: well.color
    }
    // A 2-point line on a circle 1 point inside the bounds: from 22 to 26 points across, a
    // 1-point gap from the 20-point disc.
    Rectangle {
        objectName: "ring"
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(system.windowText.r, system.windowText.g, system.windowText.b, 0.6)
        visible: well.isActive
    }
    Rectangle {
        anchors.centerIn: parent
        width: parent.width + 6
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: system.highlight
        visible: well.activeFocus
    }
    MouseArea {
        anchors.fill: parent
        onClicked: well.open()
    }
    Connections {
        target: ColorPanel
        function onColorPicked(target, color) {
            if (target === well) well.picked(color)
        }
    }
}
