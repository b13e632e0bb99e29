// A line of text whose digits each take the width of the font's widest digit, centred in it, so
// that a counting time keeps every character in its place whatever the font's own digits are.
// (Qt 6.4 cannot ask a font for its tabular digits.) A screen reader reads it as one text.
import QtQuick

Row {
    id: label
    property string text
    property color color
    property font font

    FontMetrics { id: metrics; font: label.font }
    readonly property real digitWidth: Math.max(...Array.from("0123456789", digit => metrics.advanceWidth(digit)))

    Accessible.role: Accessible.StaticText
    Accessible.description: text

    Repeater {
        model: label.text.length
        Text {
            required property int index
            // Lines marked for qmllint reach ids outside their delegate: QML finds them in this
            // file's context, Qt 6.4's qmllint cannot follow them there.
            readonly property string character: label.text.charAt(index) // qmllint disable unqualified
            readonly property bool isDigit: character >= "0" && character <= "9"
            width: isDigit ? label.digitWidth : implicitWidth // qmllint disable unqualified
            horizontalAlignment: Text.AlignHCenter
            text: character
            color: label.color // qmllint disable unqualified
            font: label.font // qmllint disable unqualified
            Accessible.ignored: true
        }
    }
}
