// The placeholder of a tab with nothing to list: a symbol above a caption, centred in the room the
// tab gives it. The clipboard, shelf and notes tabs share it.
import QtQuick
import Brimvale

Item {
    id: emptyState
    property string icon
    property string title

    Accessible.role: Accessible.StaticText
    Accessible.name: title
    Accessible.description: title

    Column {
        anchors.centerIn: parent
        spacing: IslandStyle.emptyState.spacing
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: emptyState.icon
            color: IslandStyle.emptyState.color
            size: IslandStyle.emptyState.iconFont.symbolSide
        }
        Text {
            objectName: "emptyStateTitle"
            // The placeholder names it already.
            Accessible.ignored: true
            anchors.horizontalCenter: parent.horizontalCenter
            text: emptyState.title
            color: IslandStyle.emptyState.color
            textFormat: Text.PlainText
            font.pixelSize: IslandStyle.emptyState.titleFont.pointSize
            font.weight: IslandStyle.emptyState.titleFont.weight
        }
    }
}
