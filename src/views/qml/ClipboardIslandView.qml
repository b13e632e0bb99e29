// The clipboard tab: a header with the title, the number of entries and a Clear pill, above the
// history as a scrolling list of one-line rows, each with its Copy pill, or the empty state.
import QtQuick
import Brimvale

Item {
    id: clipboard
    readonly property int count: Island.clipboardEntries.count
    // True for the length of a Clear's spring, so that the rows, the count and the pill change
    // together in it; entries that come and go otherwise change at once.
    property bool clearing: false
    readonly property int clearMs: IslandStyle.durationMs(IslandStyle.clipboard.clearAnimation)
    readonly property var clearEasing: IslandStyle.easing(IslandStyle.clipboard.clearAnimation)

    function clear() {
        clearing = true
        clearEnd.restart()
        Island.clearClipboard()
    }
    Timer { id: clearEnd; interval: clipboard.clearMs; onTriggered: clipboard.clearing = false }

    TabHeader {
        id: header
        width: parent.width
        title: IslandStyle.clipboard.title
        count: clipboard.count
        countName: "Entry count"
        trailingRoom: clearPill.shown ? clearPill.width + IslandStyle.tabHeader.itemSpacing : 0
        controlHeight: clearPill.visible ? clearPill.height : 0
        Behavior on trailingRoom {
            enabled: clipboard.clearing
            NumberAnimation { duration: clipboard.clearMs; easing: clipboard.clearEasing }
        }

        PillButton {
            id: clearPill
            objectName: "clipboardClearButton"
            readonly property bool shown: IslandStyle.clipboardShowsClear(clipboard.count)
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: IslandStyle.clipboard.clearIcon
            label: IslandStyle.clipboard.clearLabel
            toolTip: IslandStyle.clipboard.clearToolTip
            backgroundOpacity: IslandStyle.clipboard.clearOpacity
            enabled: shown
            opacity: shown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                enabled: clipboard.clearing
                NumberAnimation { duration: clipboard.clearMs; easing: clipboard.clearEasing }
            }
            onActivated: clipboard.clear()
        }
    }

    Item {
        id: body
        y: header.height + IslandStyle.tabHeader.spacingBelow
        width: parent.width
        height: Math.max(0, parent.height - y)

        ListView {
            id: list
            objectName: "clipboardList"
            anchors.fill: parent
            clip: true
            spacing: IslandStyle.clipboard.listSpacing
            boundsBehavior: Flickable.StopAtBounds
            model: Island.clipboardEntries
            Accessible.role: Accessible.List
            Accessible.name: "Clipboard history"

            remove: Transition {
                enabled: clipboard.clearing
                NumberAnimation { property: "opacity"; to: 0; duration: clipboard.clearMs; easing: clipboard.clearEasing }
            }

            delegate: Rectangle {
                id: row
                required property int index
                required property string entryId
                required property string line
                required property bool didCopy
                readonly property var pillLook: IslandStyle.copyPill(didCopy)
                objectName: "clipboardRow"
                width: ListView.view ? ListView.view.width - IslandStyle.clipboard.listTrailingPadding : 0
                height: Math.max(rowText.implicitHeight, copyPill.height) + 2 * IslandStyle.clipboard.rowPadding
                radius: IslandStyle.clipboard.rowRadius
                color: IslandStyle.clipboard.rowBackground
                Accessible.role: Accessible.ListItem
                Accessible.name: line

                Text {
                    id: rowText
                    objectName: "clipboardRowText"
                    x: IslandStyle.clipboard.rowPadding
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, IslandStyle.clipboardRowTextWidth(row.width, copyPill.width))
                    text: row.line
                    color: IslandStyle.clipboard.rowTextColor
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    textFormat: Text.PlainText
                    font.pixelSize: IslandStyle.clipboard.rowFont.pointSize
                    font.weight: IslandStyle.clipboard.rowFont.weight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: row.line
                    Accessible.description: row.line
                }
                PillButton {
                    id: copyPill
                    objectName: "clipboardCopyButton"
                    anchors.right: parent.right
                    anchors.rightMargin: IslandStyle.clipboard.rowPadding
                    anchors.verticalCenter: parent.verticalCenter
                    icon: row.pillLook.icon
                    label: row.pillLook.label
                    backgroundOpacity: row.pillLook.backgroundOpacity
                    Behavior on backgroundOpacity {
                        NumberAnimation {
                            duration: row.didCopy ? IslandStyle.clipboard.copyFeedbackAppearMs : IslandStyle.clipboard.copyFeedbackDisappearMs
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: IslandStyle.shared.easeOutCurve
                        }
                    }
                    onActivated: Island.copy(row.entryId)
                    onActiveFocusChanged: if (activeFocus) row.ListView.view.positionViewAtIndex(row.index, ListView.Contain)
                }
            }
        }

        // Shown whenever the rows are taller than the list, in the room its trailing padding keeps.
        Rectangle {
            visible: list.contentHeight > list.height
            x: list.width - width - IslandStyle.shared.scrollIndicatorInset
            y: list.visibleArea.yPosition * list.height
            width: IslandStyle.shared.scrollIndicatorWidth
            height: list.visibleArea.heightRatio * list.height
            radius: width / 2
            color: IslandStyle.shared.scrollIndicatorColor
        }

        EmptyState {
            anchors.fill: parent
            icon: IslandStyle.clipboard.emptyIcon
            title: IslandStyle.clipboard.emptyTitle
            opacity: clipboard.count > 0 ? 0 : 1
            visible: opacity > 0
            Behavior on opacity {
                enabled: clipboard.clearing
                NumberAnimation { duration: clipboard.clearMs; easing: clipboard.clearEasing }
            }
        }
    }
}
