// Five level bars that move while a track plays and lie flat and dimmed while it is paused.
// Frames are asked for only while playing: a paused strip draws nothing more.
import QtQuick
import Brimvale

Item {
    id: bars
    property bool isPlaying: false
    property color color: "white"
    property bool running: false
    // Seconds since the reference date at the last frame.
    property double time: 0
    readonly property var m: IslandStyle.metrics

    FrameAnimation {
        running: bars.running
        onTriggered: bars.time = island.now()
    }
    Row {
        anchors.centerIn: parent
        spacing: m.barSpacing
        Repeater {
            model: m.barCount
            Rectangle {
                required property int index
                width: m.barWidth
                height: IslandStyle.barHeight(index, bars.time, bars.isPlaying)
                radius: width / 2
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                color: bars.color
                opacity: bars.isPlaying ? 1 : m.barsPausedOpacity
                Behavior on height { enabled: !bars.running; NumberAnimation { duration: m.barsPlayStateMs; easing.type: Easing.OutQuad } }
            }
        }
    }
}
