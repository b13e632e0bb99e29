// One setting as a row: its label (with an icon, where it has one) on the left, its switch on the
// right. Space or Return on the focused switch flips it.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Fusion
import Brimvale

RowLayout {
    id: row
    property alias text: label.text
    property string systemImage: ""
    property bool checked
    signal toggled(bool checked)

    Layout.fillWidth: true
    spacing: 8

    SystemPalette { id: system; colorGroup: row.enabled ? SystemPalette.Active : SystemPalette.Disabled }

    SymbolIcon {
        visible: row.systemImage !== ""
        symbol: row.systemImage
        size: 15
        color: system.windowText
        opacity: row.enabled ? 1 : 0.45
    }
    Text {
        id: label
        Layout.fillWidth: true
        color: system.windowText
        opacity: row.enabled ? 1 : 0.45
        font.pixelSize: Preferences.textStyles.body.pointSize
        elide: Text.ElideRight
    }
    Switch {
        id: toggle
        objectName: "switch"
        checked: row.checked
        padding: 0
        Accessible.name: label.text
        onToggled: row.toggled(checked)
        Keys.onReturnPressed: flip()
        Keys.onEnterPressed: flip()
        function flip() {
            toggle.toggle()
            row.toggled(toggle.checked)
        }
    }
}
