// A tab's name shown under it after the pointer has rested on it for a moment.
import QtQuick

Rectangle {
    id: tip
    property bool shown: false
    property string text
    visible: opacity > 0
    opacity: 0
    z: 10
    anchors.top: parent.bottom
    anchors.horizontalCenter: parent.horizontalCenter
    width: label.implicitWidth + 12
    height: label.implicitHeight + 6
    radius: 4
    color: Qt.rgba(0.2, 0.2, 0.2, 0.95)
    Text { id: label; anchors.centerIn: parent; text: tip.text; color: "white"; font.pixelSize: 11 }
    Timer { interval: 700; running: tip.shown; onTriggered: tip.opacity = 1 }
    onShownChanged: if (!shown) opacity = 0
}
