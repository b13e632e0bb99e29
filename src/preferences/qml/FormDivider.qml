// A hairline between groups of controls inside a card.
import QtQuick
import QtQuick.Layouts

Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Qt.rgba(system.windowText.r, system.windowText.g, system.windowText.b, 0.12)
    SystemPalette { id: system }
}
