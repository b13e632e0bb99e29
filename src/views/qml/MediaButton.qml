// A transport button: its glyph in a 28-point square, no bezel.
import QtQuick
import Brimvale

Item {
    id: button
    property string symbol
    property string name
    signal activated()
    activeFocusOnTab: true
    width: IslandStyle.media.buttonSize
    height: IslandStyle.media.buttonSize
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: button.activated()

    SymbolIcon {
        anchors.centerIn: parent
        symbol: button.symbol
        color: tap.pressed ? Qt.rgba(1, 1, 1, 0.6) : "white"
        size: IslandStyle.media.buttonFont.pointSize + 4
    }
    TapHandler { id: tap; onTapped: button.activated() }
    FocusRing { controlRadius: width / 2 }
}
