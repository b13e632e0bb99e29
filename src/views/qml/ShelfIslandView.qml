// The shelf tab: a header with the title and the number of items, above the files parked on the
// shelf as a grid of tiles (icon, name on one line, "x"), or the empty state. A tile dragged out
// of the island hands its file to the program it is dropped on and stays on the shelf.
import QtQuick
import Brimvale

Item {
    id: shelf
    readonly property int count: Island.shelfItems.count

    TabHeader {
        id: header
        width: parent.width
        title: IslandStyle.shelf.title
        count: shelf.count
        countName: "Item count"
    }

    // A line of a tile's name, which with the icon and the "x" sets every tile's height.
    FontMetrics {
        id: nameLine
        font.pixelSize: IslandStyle.shelf.nameFont.pointSize
        font.weight: IslandStyle.shelf.nameFont.weight
    }

    GridView {
        id: grid
        objectName: "shelfGrid"
        readonly property int columns: IslandStyle.shelfColumnCount(shelf.width)
        readonly property real columnWidth: IslandStyle.shelfColumnWidth(shelf.width)
        readonly property real tileHeight: IslandStyle.shelfTileHeight(nameLine.height)
        y: header.height + IslandStyle.tabHeader.spacingBelow
        // Each cell is a column and the gap after it, so the last gap lies past the tab's edge;
        // the half point keeps rounding from costing the row a column.
        width: columns * cellWidth + 0.5
        // The grid neither scrolls nor grows the island: rows run on into the island's bottom
        // margin, as content does that the island's outline bounds, and what lies past the
        // island's edge stays out of sight. Twelve files make four rows, which end inside it.
        height: Math.max(0, shelf.height - y + IslandStyle.expandedInsets("shelf").bottom)
        cellWidth: columnWidth + IslandStyle.shelf.columnSpacing
        cellHeight: tileHeight + IslandStyle.shelf.rowSpacing
        interactive: false
        clip: true
        visible: shelf.count > 0
        model: Island.shelfItems
        Accessible.role: Accessible.List
        Accessible.name: IslandStyle.shelf.title

        delegate: Rectangle {
            id: tile
            required property string itemId
            required property string name
            required property url icon
            required property string removeName
            objectName: "shelfTile"
            // Lines marked for qmllint reach ids outside their delegate: QML finds them in this
            // file's context, Qt 6.4's qmllint cannot follow them there.
            width: grid.columnWidth // qmllint disable unqualified
            height: grid.tileHeight // qmllint disable unqualified
            radius: IslandStyle.shelf.tileRadius
            color: IslandStyle.shelf.tileBackground
            Accessible.role: Accessible.ListItem
            Accessible.name: name

            Image {
                id: fileIcon
                objectName: "shelfTileIcon"
                x: IslandStyle.shelf.tilePadding
                anchors.verticalCenter: parent.verticalCenter
                width: IslandStyle.shelf.iconSide
                height: IslandStyle.shelf.iconSide
                sourceSize.width: IslandStyle.shelf.iconSide
                sourceSize.height: IslandStyle.shelf.iconSide
                source: tile.icon
                smooth: true
                Accessible.ignored: true
            }
            Text {
                objectName: "shelfTileName"
                x: fileIcon.x + fileIcon.width + IslandStyle.shelf.tileSpacing
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, IslandStyle.shelfNameWidth(tile.width))
                text: tile.name
                color: IslandStyle.shelf.nameColor
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                textFormat: Text.PlainText
                font.pixelSize: IslandStyle.shelf.nameFont.pointSize
                font.weight: IslandStyle.shelf.nameFont.weight
                Accessible.role: Accessible.StaticText
                Accessible.name: tile.name
                Accessible.description: tile.name
            }
            SymbolIcon {
                id: removeButton
                objectName: "shelfTileRemove"
                anchors.right: parent.right
                anchors.rightMargin: IslandStyle.shelf.tilePadding
                anchors.verticalCenter: parent.verticalCenter
                symbol: IslandStyle.shelf.removeIcon
                color: IslandStyle.shelf.removeColor
                size: IslandStyle.shelf.removeSide
                Accessible.role: Accessible.Button
                Accessible.name: tile.removeName
                signal activated()
                onActivated: Island.removeShelfItem(tile.itemId)
                activeFocusOnTab: true
                Accessible.onPressAction: activated()
                TapHandler { onTapped: removeButton.activated() }
                FocusRing { controlRadius: removeButton.width / 2 }
            }
            // The whole tile drags its file out; the drag itself is run by the view model.
            DragHandler {
                target: null
                onActiveChanged: if (active) Island.dragShelfItem(tile.itemId)
            }
        }
    }

    EmptyState {
        y: header.height + IslandStyle.tabHeader.spacingBelow
        width: parent.width
        height: Math.max(0, parent.height - y)
        icon: IslandStyle.shelf.emptyIcon
        title: IslandStyle.shelf.emptyTitle
        visible: shelf.count === 0
    }
}
