// "Max items: 15" with a stepper beside it: minus and plus, each held back at its end of the range.
import QtQuick
import QtQuick.Layouts
import Brimvale

RowLayout {
    id: stepper
    Layout.fillWidth: true

    SystemPalette { id: system; colorGroup: stepper.enabled ? SystemPalette.Active : SystemPalette.Disabled }

    Text {
        objectName: "maxItemsText"
        Layout.fillWidth: true
        text: Preferences.maxItemsText
        color: system.windowText
        opacity: stepper.enabled ? 1 : 0.45
        font.pixelSize: Preferences.textStyles.body.pointSize
        Accessible.role: Accessible.StaticText
        Accessible.name: "Max items"
        Accessible.description: text
    }
    FormButton {
        objectName: "decrementMaxItems"
        text: "\u2212"
        implicitWidth: 32
        enabled: Preferences.canDecrementMaxItems
        Accessible.name: "Fewer items"
        onClicked: Preferences.decrementMaxItems()
    }
    FormButton {
        objectName: "incrementMaxItems"
        text: "+"
        implicitWidth: 32
        enabled: Preferences.canIncrementMaxItems
        Accessible.name: "More items"
        onClicked: Preferences.incrementMaxItems()
    }
}
