// The playing position as a bar with a knob and the elapsed and total times. Dragging, or a click,
// seeks once, where the pointer is released. With the keyboard's focus, Left and Right seek a step
// back or on, as a screen reader's decrease and increase do.
import QtQuick
import Brimvale

Column {
    id: scrubber
    property bool isDragging: false
    property double dragFraction: 0
    // Rebuilt every quarter second while shown, so a playing track's time advances between polls.
    property double position: 0
    readonly property var frame: IslandStyle.scrubberFrame(position, Island.duration, isDragging, dragFraction, bar.width)
    spacing: IslandStyle.scrubber.spacing

    // Runs for the drag's ease after a drag starts or ends: the knob grows or shrinks, and the fill
    // and the knob move to the pointer or back, together.
    onIsDraggingChanged: dragSettle.restart()
    Timer { id: dragSettle; interval: IslandStyle.scrubber.dragMs }

    function refresh() { position = Island.playbackPosition() }
    Component.onCompleted: refresh()
    Connections { target: Island; function onPositionSampleChanged() { scrubber.refresh() } function onMediaChanged() { scrubber.refresh() } }
    Timer {
        interval: IslandStyle.scrubber.rebuildMs
        repeat: true
        running: scrubber.visible && Island.isPlaying && Island.expanded
        onTriggered: scrubber.refresh()
    }

    Item {
        id: slider
        width: parent.width
        height: IslandStyle.scrubber.hitHeight
        activeFocusOnTab: true
        function stepBack() { Island.seek(scrubber.frame.stepBackTarget) }
        function stepOn() { Island.seek(scrubber.frame.stepOnTarget) }
        Keys.onLeftPressed: stepBack()
        Keys.onRightPressed: stepOn()
        Accessible.onDecreaseAction: stepBack()
        Accessible.onIncreaseAction: stepOn()
        FocusRing { controlRadius: slider.height / 2 }
        // What a screen reader reads of a slider, by these names: the position in seconds.
        readonly property double value: scrubber.frame.value
        readonly property double minimumValue: 0
        readonly property double maximumValue: Island.duration
        Accessible.role: Accessible.Slider
        Accessible.name: "Playback position"
        Accessible.description: scrubber.frame.valueText
        Item {
            id: bar
            x: IslandStyle.scrubber.padding
            width: parent.width - 2 * IslandStyle.scrubber.padding
            height: parent.height
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width; height: IslandStyle.scrubber.trackHeight; radius: height / 2
                color: IslandStyle.scrubber.trackColor
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: scrubber.frame.fillWidth; height: IslandStyle.scrubber.trackHeight; radius: height / 2
                color: IslandStyle.scrubber.fillColor
                Behavior on width { enabled: dragSettle.running; NumberAnimation { duration: IslandStyle.scrubber.dragMs; easing.type: Easing.OutQuad } }
            }
            // The knob's soft shadow: two rings, each half the blur radius wide, at half its darkness.
            Repeater {
                model: 2
                Rectangle {
                    required property int index
                    readonly property var shadow: IslandStyle.scrubber.knobShadow
                    readonly property real spread: (index + 1) * shadow.radius / 2
                    // Lines marked for qmllint reach ids outside their delegate: QML finds them in this
                    // file's context, Qt 6.4's qmllint cannot follow them there.
                    x: knob.x + shadow.x - spread // qmllint disable unqualified
                    y: knob.y + shadow.y - spread // qmllint disable unqualified
                    width: knob.width + 2 * spread; height: width; radius: width / 2 // qmllint disable unqualified
                    color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a / 2)
                }
            }
            Rectangle {
                id: knob
                anchors.verticalCenter: parent.verticalCenter
                x: scrubber.frame.knobOffset
                width: scrubber.frame.knobDiameter; height: width; radius: width / 2
                color: IslandStyle.scrubber.knobColor
                Behavior on width { NumberAnimation { duration: IslandStyle.scrubber.dragMs; easing.type: Easing.OutQuad } }
                Behavior on x { enabled: dragSettle.running; NumberAnimation { duration: IslandStyle.scrubber.dragMs; easing.type: Easing.OutQuad } }
            }
            MouseArea {
                anchors.fill: parent
                onPressed: function(mouse) { scrubber.isDragging = true; scrubber.dragFraction = IslandStyle.scrubberFractionAt(mouse.x, bar.width) }
                onPositionChanged: function(mouse) { scrubber.dragFraction = IslandStyle.scrubberFractionAt(mouse.x, bar.width) }
                onReleased: function(mouse) {
                    scrubber.dragFraction = IslandStyle.scrubberFractionAt(mouse.x, bar.width)
                    Island.seek(Island.duration * scrubber.dragFraction)
                    scrubber.isDragging = false
                }
            }
        }
    }
    Item {
        width: parent.width
        height: elapsed.height
        TabularText {
            id: elapsed
            objectName: "scrubberElapsed"
            x: IslandStyle.scrubber.padding
            text: scrubber.frame.elapsedText
            color: IslandStyle.scrubber.timeColor
            font.pixelSize: IslandStyle.scrubber.timeFont.pointSize
            font.weight: IslandStyle.scrubber.timeFont.weight
            Accessible.name: "Elapsed"
        }
        TabularText {
            objectName: "scrubberDuration"
            anchors.right: parent.right
            anchors.rightMargin: IslandStyle.scrubber.padding
            text: scrubber.frame.durationText
            color: IslandStyle.scrubber.timeColor
            font.pixelSize: IslandStyle.scrubber.timeFont.pointSize
            font.weight: IslandStyle.scrubber.timeFont.weight
            Accessible.name: "Duration"
        }
    }
}
