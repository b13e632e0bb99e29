// Five level bars that move while a track plays and lie flat and dimmed while it is paused.
// Frames are asked for only while playing and shown: paused, hidden or switched off, the bars draw
// nothing more.
import QtQuick
import Brimvale

Item {
    id: bars
    property bool isPlaying: false
    property color color: "white"
    property bool running: false
    // Seconds since the reference date at the last frame.
    property double time: 0
    // Runs for the bars' ease after playback starts or stops: the moving bars rise out of the
    // flat ones, as the flat ones settle out of the moving ones.
    onIsPlayingChanged: settle.restart()
    Timer { id: settle; interval: IslandStyle.bars.playStateMs }

    // One step per refresh of the screen, never more. A frame animation would step as often as the
    // render loop turns, which without a vertical sync to wait for is far more often than the
    // screen shows.
    Timer {
        objectName: "barsClock"
        interval: Math.ceil(1000 / Island.screenRefreshRate)
        repeat: true
        running: bars.running && bars.visible
        onTriggered: bars.time = Island.now()
    }
    // The bars placed by hand: a Row would lay them out again in a frame of its own after each step.
    Item {
        id: row
        anchors.centerIn: parent
        width: IslandStyle.bars.contentWidth
        height: parent.height
        Repeater {
            model: IslandStyle.bars.count
            Rectangle {
                id: bar
                objectName: "audioBar"
                required property int index
                x: index * (IslandStyle.bars.width + IslandStyle.bars.spacing)
                // Lines marked for qmllint reach ids outside their delegate: QML finds them in this
                // file's context, Qt 6.4's qmllint cannot follow them there.
                y: (row.height - height) / 2 // qmllint disable unqualified
                width: IslandStyle.bars.width
                height: level.height
                radius: width / 2
                color: bars.color // qmllint disable unqualified
                opacity: bars.isPlaying ? 1 : IslandStyle.bars.pausedOpacity // qmllint disable unqualified
                AudioBarLevel {
                    id: level
                    index: bar.index
                    time: bars.time // qmllint disable unqualified
                    isPlaying: bars.isPlaying // qmllint disable unqualified
                }
                Behavior on height { enabled: !bars.running || settle.running; NumberAnimation { duration: IslandStyle.bars.playStateMs; easing.type: Easing.OutQuad } } // qmllint disable unqualified
            }
        }
    }
}
