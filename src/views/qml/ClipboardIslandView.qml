// The clipboard tab: a header with the title, the number of entries and a Clear pill, above the
// history as a scrolling list of one-line rows, each with its Copy pill, or the empty state.
import QtQuick
import Brimvale

Item {
    id: clipboard
    readonly property var m: IslandStyle.metrics
    readonly property int count: island.clipboardEntries.count
    // True for the length of a Clear's spring, so that the rows, the count and the pill change
    // together in it; entries that come and go otherwise change at once.
    property bool clearing: false
    readonly property int clearMs: IslandStyle.durationMs(m.clipboardClearAnimation)
    readonly property var clearEasing: IslandStyle.easing(m.clipboardClearAnimation)

    function clear() {
        clearing = true
        clearEnd.restart()
        island.clearClipboard()
    }
    Timer { id: clearEnd; interval: clipboard.clearMs; onTriggered: clipboard.clearing = false }

    TabHeader {
        id: header
        width: parent.width
        title: m.clipboardTitle
        count: clipboard.count
        countName: "Entry count"
        trailingRoom: clearPill.shown ? clearPill.width + m.tabHeaderItemSpacing : 0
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
            icon: m.clipboardClearIcon
            label: m.clipboardClearLabel
            toolTip: m.clipboardClearToolTip
            backgroundOpacity: m.clipboardClearOpacity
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
        y: header.height + m.tabHeaderSpacingBelow
        width: parent.width
        height: Math.max(0, parent.height - y)

        ListView {
            id: list
            objectName: "clipboardList"
            anchors.fill: parent
            clip: true
            spacing: m.clipboardListSpacing
            boundsBehavior: Flickable.StopAtBounds
            model: island.clipboardEntries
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
                width: ListView.view ? ListView.view.width - m.clipboardListTrailingPadding : 0
                height: Math.max(rowText.implicitHeight, copyPill.height) + 2 * m.clipboardRowPadding
                radius: m.clipboardRowRadius
                color: m.clipboardRowBackground
                Accessible.role: Accessible.ListItem
                Accessible.name: line

                Text {
                    id: rowText
                    objectName: "clipboardRowText"
                    x: m.clipboardRowPadding
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, IslandStyle.clipboardRowTextWidth(row.width, copyPill.width))
                    text: row.line
                    color: m.clipboardRowTextColor
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    textFormat: Text.PlainText
                    font.pixelSize: m.clipboardRowFont.pointSize
                    font.weight: m.clipboardRowFont.weight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: row.line
                    Accessible.description: row.line
                }
                PillButton {
                    id: copyPill
                    objectName: "clipboardCopyButton"
                    anchors.right: parent.right
                    anchors.rightMargin: m.clipboardRowPadding
                    anchors.verticalCenter: parent.verticalCenter
                    icon: row.pillLook.icon
                    label: row.pillLook.label
                    backgroundOpacity: row.pillLook.backgroundOpacity
                    Behavior on backgroundOpacity {
                        NumberAnimation {
                            duration: row.didCopy ? m.copyFeedbackAppearMs : m.copyFeedbackDisappearMs
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: m.easeOutCurve
                        }
                    }
                    onActivated: island.copy(row.entryId)
                    onActiveFocusChanged: if (activeFocus) row.ListView.view.positionViewAtIndex(row.index, ListView.Contain)
                }
            }
        }

        // Shown whenever the rows are taller than the list, in the room its trailing padding keeps.
        Rectangle {
            visible: list.contentHeight > list.height
            x: list.width - width - m.scrollIndicatorInset
            y: list.visibleArea.yPosition * list.height
            width: m.scrollIndicatorWidth
            height: list.visibleArea.heightRatio * list.height
            radius: width / 2
            color: m.scrollIndicatorColor
        }

        EmptyState {
            anchors.fill: parent
            icon: m.clipboardEmptyIcon
            title: m.clipboardEmptyTitle
            opacity: clipboard.count > 0 ? 0 : 1
            visible: opacity > 0
            Behavior on opacity {
                enabled: clipboard.clearing
                NumberAnimation { duration: clipboard.clearMs; easing: clipboard.clearEasing }
            }
        }
    }
}
