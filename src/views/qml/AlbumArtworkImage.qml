// The cover of the current track over a gradient with a note glyph, which shows while there is
// no picture: no location, a web address still loading or failed, or a file that is not an image.
// When the track changes, the cover before stays until the new one is ready, rather than the
// placeholder flashing between them.
import QtQuick
import Brimvale

Item {
    id: artwork
    clip: true
    property string location: ""
    property real cornerRadius: 7
    Accessible.role: Accessible.Graphic
    Accessible.name: "Album artwork"

    // The gradient runs from the top-leading to the bottom-trailing corner.
    Rectangle {
        anchors.centerIn: parent
        width: Math.hypot(artwork.width, artwork.height)
        height: width
        rotation: -45
        gradient: Gradient {
            GradientStop { position: 0; color: IslandStyle.placeholder.gradient[0] }
            GradientStop { position: 0.5; color: IslandStyle.placeholder.gradient[1] }
            GradientStop { position: 1; color: IslandStyle.placeholder.gradient[2] }
        }
    }
    SymbolIcon {
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready && !previous.visible
        symbol: IslandStyle.placeholder.glyph
        color: IslandStyle.placeholder.glyphColor
        size: IslandStyle.placeholder.glyphSize
    }
    // The last cover shown, while the next one loads.
    Image {
        id: previous
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
        sourceSize: picture.sourceSize
        visible: picture.status === Image.Loading && status === Image.Ready
    }
    Image {
        id: picture
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
        sourceSize.width: artwork.width * 2
        sourceSize.height: artwork.height * 2
        source: IslandStyle.artworkUrl(artwork.location)
        visible: status === Image.Ready
        // Already decoded, so the copy is ready at once.
        onStatusChanged: if (status === Image.Ready) previous.source = source
    }
    // Rounded corners over the island's black.
    CornerMask {
        anchors.fill: parent
        radius: artwork.cornerRadius
        color: "black"
    }
}
