// One tab of the open island's row: its icon in a pill, in the accent colour while selected.
import QtQuick
import Brimvale

Item {
    id: button
    property string mode
    readonly property bool selected: Island.mode === mode
    // The keyboard reaches the bar at its selected tab, and Left and Right move along it.
    readonly property bool isTabButton: true
    signal activated()
    onActivated: Island.selectTab(mode)
    activeFocusOnTab: selected
    focus: selected
    width: IslandStyle.tab.hitWidth
    height: IslandStyle.tab.hitHeight

    Accessible.role: Accessible.PageTab
    Accessible.name: IslandStyle.tabLabel(mode)
    Accessible.selected: selected
    Accessible.onPressAction: activated()

    Rectangle {
        anchors.centerIn: parent
        width: IslandStyle.tab.pillWidth
        height: IslandStyle.tab.pillHeight
        radius: height / 2
        color: IslandStyle.tabBackground(button.selected, Island.accentColor)
        FocusRing { control: button; controlRadius: parent.radius }
        Behavior on color { ColorAnimation { duration: IslandStyle.durationMs("islandSnappy"); easing: IslandStyle.easing("islandSnappy") } }
        SymbolIcon {
            anchors.centerIn: parent
            symbol: IslandStyle.tabIcon(button.mode)
            color: IslandStyle.tabIconColor(button.selected, Island.accentColor)
            size: IslandStyle.tab.iconFont.pointSize + 4
        }
    }
    TapHandler { onTapped: button.activated() }
    HoverHandler { id: hover }
    ToolTipText { shown: hover.hovered && Island.expanded; text: IslandStyle.tabLabel(button.mode) }
}
