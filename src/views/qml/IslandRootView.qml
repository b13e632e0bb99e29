// The whole overlay panel: the island at its top centre in one of its forms (nothing, the compact
// now-playing strip, the drop line, or the open island with its tabs), each change animated with
// its named spring. A tap opens the island; files dropped on it go to the shelf.
import QtQuick
import Brimvale

FocusScope {
    id: root
    width: Island.panelWidth
    height: Island.panelHeight
    focus: true

    // The keys, while the open island holds the keyboard (after the hot key). Tab and Shift+Tab go
    // from control to control: each control takes the focus on Tab, draws a FocusRing while it has
    // it, and has a signal activated() that its tap and a screen reader's press give too. Return,
    // Enter and Space press the focused control; Left and Right choose the tab beside the shown one,
    // unless a text field or a control of its own takes them. Escape is the scene's: it closes.
    Keys.onPressed: (event) => {
        if (event.modifiers & ~Qt.KeypadModifier) return
        const focused = root.Window.activeFocusItem
        switch (event.key) {
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Space:
            if (focused && typeof focused.activated === "function") {
                focused.activated()
                event.accepted = true
            }
            break
        case Qt.Key_Left:
        case Qt.Key_Right:
            if (Island.expanded && !Island.editingText) {
                Island.selectAdjacentTab(event.key === Qt.Key_Left ? -1 : 1)
                event.accepted = true
            }
            break
        }
    }

    property bool isDropTargeted: false

    // The island's size, and how far it is open (0 closed, 1 open), each on the island's resize
    // spring. Its outline and its content move with them; a change of mind on the way turns the
    // motion round from where it is, at the speed it has.
    SpringValue { id: islandWidth; target: Island.islandWidth }
    SpringValue { id: islandHeight; target: Island.islandHeight }
    SpringValue { id: openness; target: Island.expanded ? 1 : 0 }
    function opened(closedValue, openValue) { return closedValue + (openValue - closedValue) * openness.value }

    Item {
        id: islandFrame
        objectName: "island"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: islandWidth.value
        height: islandHeight.value

        // The open island: black outline with its rim and shadow, then the tabs.
        Item {
            id: expanded
            anchors.fill: parent
            opacity: Math.min(1, openness.value)
            visible: opacity > 0

            // The outline grows out of the closed island's and shrinks back into it: its radii
            // move between the two with the island's size.
            readonly property real topRadius: root.opened(IslandStyle.island.collapsedTopRadius, IslandStyle.island.expandedTopRadius)
            readonly property real bottomRadius: root.opened(IslandStyle.island.collapsedBottomRadius, IslandStyle.island.expandedBottomRadius)

            NotchShadow {
                readonly property var shadow: IslandStyle.island.backgroundShadow
                x: shadow.x - shadow.extent
                y: shadow.y - shadow.extent
                width: parent.width + 2 * shadow.extent
                height: parent.height + 2 * shadow.extent
                topCornerRadius: expanded.topRadius
                bottomCornerRadius: expanded.bottomRadius
                color: shadow.color
                blurRadius: shadow.radius
            }
            NotchShape {
                objectName: "islandOutline"
                anchors.fill: parent
                topCornerRadius: expanded.topRadius
                bottomCornerRadius: expanded.bottomRadius
                fillColor: IslandStyle.island.backgroundColor
                strokeColor: IslandStyle.island.rimColor
                strokeWidth: IslandStyle.island.rimLineWidth
            }
            Rectangle {
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: IslandStyle.island.topCoverSideInset
                anchors.rightMargin: IslandStyle.island.topCoverSideInset
                height: IslandStyle.island.topCoverHeight
                color: IslandStyle.island.backgroundColor
            }

            // The tabs show only inside the outline, also while it is smaller than they are: cut
            // at its straight sides and its bottom edge, which a rectangle's clip does cheaply.
            // Their insets keep them clear of the bottom corners' curves.
            Item {
                id: outlineClip
                objectName: "islandContentClip"
                readonly property real shoulder: IslandStyle.outlineShoulder(parent.width, parent.height, expanded.topRadius)
                x: shoulder
                width: Math.max(0, parent.width - 2 * shoulder)
                height: parent.height
                clip: true

                ExpandedIslandView {
                    id: tabs
                    readonly property var insets: IslandStyle.expandedInsets(Island.mode)
                    x: insets.leading - outlineClip.x
                    y: insets.top
                    width: expanded.width - insets.leading - insets.trailing
                    height: expanded.height - insets.top - insets.bottom
                    transformOrigin: Item.Top
                    scale: root.opened(IslandStyle.island.contentEntryScale, 1)
                }
            }
        }

        // The closed island widened into the now-playing strip.
        CompactMediaLiveActivity {
            anchors.fill: parent
            opacity: !Island.expanded && Island.showsCompactPlayer ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: IslandStyle.durationMs("islandQuick"); easing: IslandStyle.easing("islandQuick") } }
        }

        // Files dragged over the closed island: a line inside the notch shows where to drop them.
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: IslandStyle.dropIndicatorTopInset(Island.notchWidth, Island.notchHeight)
            width: IslandStyle.island.dropIndicatorWidth
            height: IslandStyle.island.dropIndicatorHeight
            radius: height / 2
            color: IslandStyle.island.dropIndicatorColor
            // It comes and goes on the island's own spring.
            SpringValue { id: dropShown; target: !Island.expanded && !Island.showsCompactPlayer && root.isDropTargeted ? 1 : 0 }
            opacity: Math.min(1, Math.max(0, dropShown.value))
            visible: opacity > 0
        }
    }

    // A pop-up tells a screen reader why the island opened, once, as it shows.
    Item {
        objectName: "popUpAlert"
        visible: Island.popUpShown
        Accessible.role: Accessible.AlertMessage
        Accessible.name: Island.popUpAnnouncement
    }

    // The whole panel takes taps and drops while it takes the pointer at all.
    TapHandler {
        onTapped: Island.openFromInteraction()
    }
    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: root.isDropTargeted = true
        onExited: root.isDropTargeted = false
        onDropped: function(drop) {
            root.isDropTargeted = false
            Island.addShelfItems(drop.urls)
            drop.accept(Qt.CopyAction)
        }
    }
}
