// An icon by its symbol name, drawn in one colour from the desktop's icon theme or our own glyphs.
import QtQuick

Image {
    property string symbol
    property color color: "white"
    property real size: 16
    width: size
    height: size
    sourceSize.width: size
    sourceSize.height: size
    source: symbol ? "image://symbol/" + symbol + "?color=" + encodeURIComponent(color.toString()) : ""
    smooth: true
}
