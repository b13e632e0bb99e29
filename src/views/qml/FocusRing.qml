// The ring around the control that has the keyboard's focus, in the accent colour just outside the
// control's shape. A control has the focus only while the island holds the keyboard (after the hot
// key), so an island opened by the pointer never shows one.
import QtQuick
import Brimvale

Rectangle {
    objectName: "focusRing"
    // The control whose focus the ring shows; by default the item the ring is drawn around.
    property Item control: parent
    // The corner radius of the shape the ring follows.
    property real controlRadius: 0
    readonly property real outset: IslandStyle.shared.focusRingOutset
    anchors.fill: parent
    anchors.margins: -outset
    radius: controlRadius > 0 ? controlRadius + outset : 0
    color: "transparent"
    border.color: Island.accentColor
    border.width: IslandStyle.shared.focusRingWidth
    visible: control !== null && control.activeFocus
    Accessible.ignored: true
}
