// The header of a tab that lists things: its title on the left and the number of things on the
// right in the secondary style, with room kept right of the number for a control the tab places
// there itself. The clipboard, shelf, notes and mirror tabs share it.
import QtQuick
import Brimvale

Item {
    id: header
    property string title
    property int count
    // What a screen reader calls the number.
    property string countName
    // The notes editor and the mirror show the title alone.
    property bool countShown: true
    // Kept free right of the number, and the height of what the tab puts there.
    property real trailingRoom: 0
    property real controlHeight: 0

    height: Math.max(titleText.implicitHeight, countText.implicitHeight, controlHeight)

    Text {
        id: titleText
        objectName: "tabTitle"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        color: IslandStyle.shared.primaryLabelColor
        textFormat: Text.PlainText
        font.pixelSize: IslandStyle.tabHeader.titleFont.pointSize
        font.weight: IslandStyle.tabHeader.titleFont.weight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.description: text
    }
    Text {
        id: countText
        objectName: "tabCount"
        visible: header.countShown
        anchors.right: parent.right
        anchors.rightMargin: header.trailingRoom
        anchors.verticalCenter: parent.verticalCenter
        text: IslandStyle.tabCount(header.count)
        color: IslandStyle.tabHeader.countColor
        textFormat: Text.PlainText
        font.pixelSize: IslandStyle.tabHeader.countFont.pointSize
        font.weight: IslandStyle.tabHeader.countFont.weight
        Accessible.role: Accessible.StaticText
        Accessible.name: header.countName
        Accessible.description: text
    }
}
