// A push button of the form, with an optional symbol before its title; a destructive one is red.
// Return presses it as Space does.
import QtQuick
import QtQuick.Controls.Fusion
import Brimvale

Button {
    id: button
    property string systemImage: ""
    property bool destructive: false
    readonly property color destructiveColor: "#D42B2B"

    font.pixelSize: Preferences.textStyles.body.pointSize
    icon.source: systemImage ? "image://symbol/" + systemImage : ""
    icon.width: 14
    icon.height: 14
    icon.color: destructive ? destructiveColor : system.buttonText
    palette.buttonText: destructive ? destructiveColor : system.buttonText
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    SystemPalette { id: system }
}
