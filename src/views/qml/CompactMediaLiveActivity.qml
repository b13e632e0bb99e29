// The now-playing strip of the closed island: the cover left of the notch, the level bars right of
// it, the camera housing between them left empty.
import QtQuick
import Brimvale

NotchShape {
    id: strip
    readonly property var layout: IslandStyle.compactStrip(Island.notchWidth, Island.notchHeight, Island.showEqualizer)
    topCornerRadius: IslandStyle.island.collapsedTopRadius
    bottomCornerRadius: IslandStyle.island.collapsedBottomRadius
    fillColor: "black"
    Accessible.role: Accessible.Grouping
    Accessible.name: IslandStyle.nowPlayingName(Island.title, Island.artist)
    Accessible.description: Island.title

    AlbumArtworkImage {
        x: IslandStyle.strip.leadingInset
        anchors.verticalCenter: parent.verticalCenter
        width: strip.layout.artworkSide
        height: strip.layout.artworkSide
        location: Island.artworkLocation
        cornerRadius: IslandStyle.strip.artworkRadius
    }
    AudioBars {
        visible: Island.showEqualizer
        anchors.right: parent.right
        anchors.rightMargin: IslandStyle.strip.trailingInset
        anchors.verticalCenter: parent.verticalCenter
        width: strip.layout.barsWidth
        height: strip.layout.barsHeight
        isPlaying: Island.isPlaying
        color: Island.accentColor
        running: strip.visible && Island.isPlaying
    }
}
