// One tab of the open island's row: its icon in a pill, in the accent colour while selected.
import QtQuick
import Brimvale

Item {
    id: button
    property string mode
    readonly property bool selected: island.mode === mode
    readonly property var m: IslandStyle.metrics
    width: m.tabHitWidth
    height: m.tabHitHeight

    Accessible.role: Accessible.PageTab
    Accessible.name: IslandStyle.tabLabel(mode)
    Accessible.selected: selected
    Accessible.onPressAction: island.selectTab(mode)

    Rectangle {
        anchors.centerIn: parent
        width: m.tabPillWidth
        height: m.tabPillHeight
        radius: height / 2
        color: IslandStyle.tabBackground(button.selected, island.accentColor)
        Behavior on color { ColorAnimation { duration: IslandStyle.durationMs("islandSnappy"); easing: IslandStyle.easing("islandSnappy") } }
        SymbolIcon {
            anchors.centerIn: parent
            symbol: IslandStyle.tabIcon(button.mode)
            color: IslandStyle.tabIconColor(button.selected, island.accentColor)
            size: m.tabIconFont.pointSize + 4
        }
    }
    TapHandler { onTapped: island.selectTab(button.mode) }
    HoverHandler { id: hover }
    ToolTipText { shown: hover.hovered && island.expanded; text: IslandStyle.tabLabel(button.mode) }
}
