// The open island: a row of tab buttons split around the notch, and the current tab below it.
import QtQuick
import Brimvale

Item {
    id: expandedView

    // The keyboard's focus stays on the selected tab while it is in the bar: Left and Right change
    // the selection, and the focus follows it.
    FocusScope {
        id: tabBar
        width: parent.width
        height: IslandStyle.tab.hitHeight
        // One list of page tabs for a screen reader, whichever side of the notch each is on.
        Accessible.role: Accessible.PageTabList
        Accessible.name: "Tabs"
        Row {
            anchors.left: parent.left
            Repeater {
                model: Island.leftTabs
                IslandTabButton { required property string modelData; mode: modelData }
            }
        }
        Row {
            anchors.right: parent.right
            Repeater {
                model: Island.rightTabs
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

    // The shown tab's view, and on a change of tab the one before it, which fades out as the new
    // one fades in, where its own tab places it, and is let go of once it has gone. Only the shown
    // one takes input.
    Item {
        id: pages
        anchors.fill: parent

        property Page shown: first
        readonly property string mode: Island.mode
        function show(mode) {
            if (shown.mode === mode) return
            // The first tab shown has nothing to fade from.
            if (shown.mode === "") {
                shown.mode = mode
                return
            }
            const next = shown === first ? second : first
            next.mode = mode
            shown = next
        }
        onModeChanged: show(mode)
        Component.onCompleted: show(mode)

        component Page: Loader {
            property string mode
            readonly property bool isShown: pages.shown === this
            // Lines marked for qmllint reach ids outside their delegate: QML finds them in this
            // file's context, Qt 6.4's qmllint cannot follow them there.
            y: tabBar.height + IslandStyle.expandedSpacing(mode) + IslandStyle.expandedContentTopInset(mode, Island.notchWidth, Island.notchHeight) // qmllint disable unqualified
            width: parent.width
            height: Math.max(0, parent.height - y)
            source: expandedView.tabViews[mode] || "" // qmllint disable unqualified
            enabled: isShown
            Accessible.ignored: !isShown
            opacity: isShown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: IslandStyle.durationMs("islandContent"); easing: IslandStyle.easing("islandContent") } }
            onVisibleChanged: if (!visible && !isShown) mode = ""
        }
        Page { id: first; objectName: "tabPage" }
        Page { id: second; objectName: "tabPage" }
    }
}
