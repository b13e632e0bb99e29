// The placeholder of a tab with nothing to list: a symbol above a caption, centred in the room the
// tab gives it. The clipboard, shelf and notes tabs share it.
import QtQuick
import Brimvale

Item {
    id: emptyState
    property string icon
    property string title
    readonly property var m: IslandStyle.metrics

    Accessible.role: Accessible.StaticText
    Accessible.name: title
    Accessible.description: title

    Column {
        anchors.centerIn: parent
        spacing: m.emptyStateSpacing
        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: emptyState.icon
            color: m.emptyStateColor
            size: m.emptyStateIconFont.symbolSide
        }
        Text {
            objectName: "emptyStateTitle"
            // The placeholder names it already.
            Accessible.ignored: true
            anchors.horizontalCenter: parent.horizontalCenter
            text: emptyState.title
            color: m.emptyStateColor
            textFormat: Text.PlainText
            font.pixelSize: m.emptyStateTitleFont.pointSize
            font.weight: m.emptyStateTitleFont.weight
        }
    }
}
