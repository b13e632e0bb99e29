// One accent theme as a coloured circle: a checkmark and a ring around it while it is the accent.
// A click, Space or Return chooses it; its tooltip names it.
import QtQuick
import QtQuick.Controls.Fusion
import Brimvale

Item {
    id: swatch
    property string label
    property color swatchColor
    property bool selected
    signal chosen()

    implicitWidth: 26
    implicitHeight: 26
    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: chosen()
    Keys.onSpacePressed: chosen()
    Keys.onReturnPressed: chosen()
    Keys.onEnterPressed: chosen()

    SystemPalette { id: system }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: swatch.swatchColor
    }
    SymbolIcon {
        objectName: "checkmark"
        anchors.centerIn: parent
        symbol: "checkmark"
        size: 11
        color: "white"
        opacity: swatch.selected ? 1 : 0
    }
    // The ring: a 2-point line on a circle 3 points out from the swatch.
    Rectangle {
        objectName: "ring"
        anchors.centerIn: parent
        width: parent.width + 8
        height: width
        radius: width / 2
        color: "transparent"
        border.width: swatch.selected ? 2 : 0
        border.color: Qt.rgba(system.windowText.r, system.windowText.g, system.windowText.b, 0.6)
    }
    Rectangle {
        anchors.centerIn: parent
        width: parent.width + 12
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: system.highlight
        visible: swatch.activeFocus
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: swatch.chosen()
    }
    ToolTip.visible: mouse.containsMouse
    ToolTip.delay: 600
    ToolTip.text: label
}
