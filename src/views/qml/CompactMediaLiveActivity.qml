// The now-playing strip of the closed island: the cover left of the notch, the level bars right of
// it, the camera housing between them left empty.
import QtQuick
import Brimvale

NotchShape {
    id: strip
    readonly property var layout: IslandStyle.compactStrip(island.notchWidth, island.notchHeight, island.showEqualizer)
    topCornerRadius: IslandStyle.island.collapsedTopRadius
    bottomCornerRadius: IslandStyle.island.collapsedBottomRadius
    fillColor: "black"
    Accessible.role: Accessible.Grouping
    Accessible.name: IslandStyle.nowPlayingName(island.title, island.artist)
    Accessible.description: island.title

    AlbumArtworkImage {
        x: IslandStyle.strip.leadingInset
        anchors.verticalCenter: parent.verticalCenter
        width: strip.layout.artworkSide
        height: strip.layout.artworkSide
        location: island.artworkLocation
        cornerRadius: IslandStyle.strip.artworkRadius
    }
    AudioBars {
        visible: island.showEqualizer
        anchors.right: parent.right
        anchors.rightMargin: IslandStyle.strip.trailingInset
        anchors.verticalCenter: parent.verticalCenter
        width: strip.layout.barsWidth
        height: strip.layout.barsHeight
        isPlaying: island.isPlaying
        color: island.accentColor
        running: strip.visible && island.isPlaying
    }
}
