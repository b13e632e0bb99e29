// A slider with its label and value text above it. The label row stays readable when the slider
// is disabled; the value text shows the stored value even outside the slider's range.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Fusion
import Brimvale

ColumnLayout {
    id: block
    property string label
    property string valueText
    // {minimum, maximum, step}
    property var range
    property real value
    property bool sliderEnabled: true
    // Every move of the slider, each intermediate value of a drag included.
    signal moved(real value)

    Layout.fillWidth: true
    spacing: 4

    SystemPalette { id: system }

    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: block.label
            color: system.windowText
            font.pixelSize: Preferences.textStyles.body.pointSize
        }
        Text {
            objectName: "valueText"
            text: block.valueText
            color: system.windowText
            opacity: 0.6
            font.pixelSize: Preferences.textStyles.body.pointSize
            Accessible.role: Accessible.StaticText
            Accessible.name: block.label
            Accessible.description: text
        }
    }
    Slider {
        id: slider
        objectName: "slider"
        Layout.fillWidth: true
        enabled: block.sliderEnabled
        from: block.range.minimum
        to: block.range.maximum
        stepSize: block.range.step
        snapMode: Slider.SnapAlways
        value: block.value
        Accessible.name: block.label
        onMoved: block.moved(value)
    }
}
