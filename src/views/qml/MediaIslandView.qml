// The media tab: cover, title and artist, the scrubber while the track has a length, and the
// transport buttons. Everything comes from the view model's track; every control calls an action.
import QtQuick
import Brimvale

Item {
    id: media

    Row {
        anchors.fill: parent
        spacing: IslandStyle.media.rowSpacing
        AlbumArtworkImage {
            width: IslandStyle.media.artworkSize
            height: IslandStyle.media.artworkSize
            anchors.verticalCenter: parent.verticalCenter
            location: Island.artworkLocation
            cornerRadius: IslandStyle.media.artworkRadius
        }
        Column {
            width: parent.width - IslandStyle.media.artworkSize - IslandStyle.media.rowSpacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: IslandStyle.media.columnSpacing
            Column {
                width: parent.width - IslandStyle.media.textBlockSpacing - 6
                spacing: IslandStyle.media.titleSpacing
                Text {
                    objectName: "mediaTitle"
                    width: parent.width
                    text: Island.title
                    color: "white"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    textFormat: Text.PlainText
                    font.pixelSize: IslandStyle.media.titleFont.pointSize
                    font.weight: IslandStyle.media.titleFont.weight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Title"
                    Accessible.description: Island.title
                }
                Text {
                    objectName: "mediaArtist"
                    width: parent.width
                    text: Island.artist.replace(/[\r\n\u2028\u2029]+/g, " ")
                    color: IslandStyle.shared.secondaryLabelColor
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    textFormat: Text.PlainText
                    font.pixelSize: IslandStyle.media.artistFont.pointSize
                    font.weight: IslandStyle.media.artistFont.weight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Artist"
                    Accessible.description: Island.artist
                }
            }
            MediaScrubber {
                width: parent.width
                visible: IslandStyle.scrubberShown(Island.duration)
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: IslandStyle.media.buttonSpacing
                MediaButton { symbol: IslandStyle.media.backwardIcon; name: "Previous track"; onActivated: Island.previousTrack() }
                MediaButton { symbol: IslandStyle.playPauseIcon(Island.isPlaying); name: Island.isPlaying ? "Pause" : "Play"; onActivated: Island.playPause() }
                MediaButton { symbol: IslandStyle.media.forwardIcon; name: "Next track"; onActivated: Island.nextTrack() }
            }
        }
    }
}
