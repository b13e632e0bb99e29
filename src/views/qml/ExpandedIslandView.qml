// The open island: a row of tab buttons split around the notch, and the current tab below it.
import QtQuick
import Brimvale

Item {
    id: expandedView
    readonly property real spacing: IslandStyle.expandedSpacing(island.mode)

    Item {
        id: tabBar
        width: parent.width
        height: IslandStyle.metrics.tabHitHeight
        // One list of page tabs for a screen reader, whichever side of the notch each is on.
        Accessible.role: Accessible.PageTabList
        Accessible.name: "Tabs"
        Row {
            anchors.left: parent.left
            Repeater {
                model: island.leftTabs
                IslandTabButton { required property string modelData; mode: modelData }
            }
        }
        Row {
            anchors.right: parent.right
            Repeater {
                model: island.rightTabs
                IslandTabButton { required property string modelData; mode: modelData }
            }
        }
    }

    // The view of each tab, by mode.
    readonly property var tabViews: ({
        "media": "MediaIslandView.qml",
        "shelf": "ShelfIslandView.qml",
        "clipboard": "ClipboardIslandView.qml",
        "calendar": "CalendarIslandView.qml",
        "mirror": "MirrorIslandView.qml",
        "notes": "NotesIslandView.qml",
    })

    Loader {
        id: content
        x: 0
        y: tabBar.height + expandedView.spacing + IslandStyle.expandedContentTopInset(island.mode, island.notchWidth, island.notchHeight)
        width: parent.width
        height: Math.max(0, parent.height - y)
        source: expandedView.tabViews[island.mode] || ""
        opacity: 1
    }
}
