// A small capsule button: a symbol and a label on a faint white fill, no bezel. The clipboard,
// shelf, notes and mirror tabs share it.
import QtQuick
import Brimvale

Rectangle {
    id: pill
    property string icon
    property string label
    property real backgroundOpacity: IslandStyle.pill.backgroundOpacity
    property string toolTip
    // The label colour around the pill, which the pill takes for its symbol and its text.
    property color contentColor: IslandStyle.shared.primaryLabelColor
    signal activated()
    activeFocusOnTab: true

    implicitWidth: content.implicitWidth + 2 * IslandStyle.pill.horizontalPadding
    implicitHeight: content.implicitHeight + 2 * IslandStyle.pill.verticalPadding
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: IslandStyle.pillBackground(backgroundOpacity)

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: toolTip
    Accessible.onPressAction: pill.activated()

    Row {
        id: content
        anchors.centerIn: parent
        spacing: IslandStyle.pill.spacing
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: pill.icon
            color: pill.contentColor
            size: IslandStyle.pill.font.symbolSide
        }
        Text {
            objectName: "pillLabel"
            // The button names it already.
            Accessible.ignored: true
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            color: pill.contentColor
            textFormat: Text.PlainText
            font.pixelSize: IslandStyle.pill.font.pointSize
            font.weight: IslandStyle.pill.font.weight
        }
    }
    TapHandler { onTapped: pill.activated() }
    FocusRing { controlRadius: pill.radius }
    HoverHandler { id: hover }
    ToolTipText { shown: hover.hovered && pill.toolTip !== ""; text: pill.toolTip }
}
