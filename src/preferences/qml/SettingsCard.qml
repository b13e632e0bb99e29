// A titled group of the form's controls on a softly tinted rounded box.
import QtQuick
import QtQuick.Layouts
import Brimvale

ColumnLayout {
    id: card
    property string title
    property string systemImage
    default property alias content: body.data
    readonly property color textColor: system.windowText

    Layout.fillWidth: true
    spacing: 10

    SystemPalette { id: system }

    RowLayout {
        spacing: 6
        SymbolIcon { symbol: card.systemImage; size: 15; color: card.textColor }
        Text {
            text: card.title
            color: card.textColor
            font.pixelSize: Preferences.textStyles.headline.pointSize
            font.weight: Preferences.textStyles.headline.weight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 28
        radius: 10
        color: Qt.rgba(card.textColor.r, card.textColor.g, card.textColor.b, 0.06)
        ColumnLayout {
            id: body
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
            spacing: 10
        }
    }
}
