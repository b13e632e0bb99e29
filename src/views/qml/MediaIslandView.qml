// The media tab: cover, title and artist, the scrubber while the track has a length, and the
// transport buttons. Everything comes from the view model's track; every control calls an action.
import QtQuick
import Brimvale

Item {
    id: media
    readonly property var m: IslandStyle.metrics

    Row {
        anchors.fill: parent
        spacing: m.mediaRowSpacing
        AlbumArtworkImage {
            width: m.mediaArtworkSize
            height: m.mediaArtworkSize
            anchors.verticalCenter: parent.verticalCenter
            location: island.artworkLocation
            cornerRadius: m.mediaArtworkRadius
        }
        Column {
            width: parent.width - m.mediaArtworkSize - m.mediaRowSpacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: m.mediaColumnSpacing
            Column {
                width: parent.width - m.mediaTextBlockSpacing - 6
                spacing: m.mediaTitleSpacing
                Text {
                    objectName: "mediaTitle"
                    width: parent.width
                    text: island.title
                    color: "white"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    textFormat: Text.PlainText
                    font.pixelSize: m.mediaTitleFont.pointSize
                    font.weight: m.mediaTitleFont.weight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Title"
                    Accessible.description: island.title
                }
                Text {
                    objectName: "mediaArtist"
                    width: parent.width
                    text: island.artist.replace(/[\r\n\u2028\u2029]+/g, " ")
                    color: m.secondaryLabelColor
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    textFormat: Text.PlainText
                    font.pixelSize: m.mediaArtistFont.pointSize
                    font.weight: m.mediaArtistFont.weight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Artist"
                    Accessible.description: island.artist
                }
            }
            MediaScrubber {
                width: parent.width
                visible: IslandStyle.scrubberShown(island.duration)
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: m.mediaButtonSpacing
                MediaButton { symbol: m.backwardIcon; name: "Previous track"; onActivated: island.previousTrack() }
                MediaButton { symbol: IslandStyle.playPauseIcon(island.isPlaying); name: island.isPlaying ? "Pause" : "Play"; onActivated: island.playPause() }
                MediaButton { symbol: m.forwardIcon; name: "Next track"; onActivated: island.nextTrack() }
            }
        }
    }
}
