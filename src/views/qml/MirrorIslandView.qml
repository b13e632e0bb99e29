// The mirror tab: a header with the title and, while the picture is live, a Stop pill, above a
// rounded frame that shows the camera's picture or a message saying what to do. A click anywhere
// in the frame starts a stopped camera; leaving the tab stops it (the mirror model sees to that).
// The model is "mirrorTab": an Image's own `mirror` property would hide a plain "mirror".
import QtQuick
import QtQuick.Shapes
import QtMultimedia
import Brimvale

Item {
    id: mirrorView
    readonly property var m: IslandStyle.metrics

    TabHeader {
        id: header
        width: parent.width
        title: m.mirrorTitle
        countShown: false
        controlHeight: stopPill.visible ? stopPill.height : 0

        PillButton {
            id: stopPill
            objectName: "mirrorStop"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: mirrorTab.showsStop
            icon: m.mirrorStopIcon
            label: m.mirrorStopLabel
            onActivated: mirrorTab.pressStop()
        }
    }

    Item {
        id: frame
        objectName: "mirrorFrame"
        y: header.height + m.mirrorSpacing
        width: parent.width
        height: Math.max(0, parent.height - y)
        readonly property real radius: m.mirrorFrameRadius
        readonly property bool live: mirrorTab.status === "running"

        signal activated()
        onActivated: mirrorTab.clickFrame()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: mirrorTab.message.title || "Mirror"
        Accessible.description: mirrorTab.message.subtitle || ""
        Accessible.onPressAction: activated()

        Rectangle {
            anchors.fill: parent
            radius: frame.radius
            color: m.mirrorFrameFill
        }

        // The live picture, filling the frame and cropped to it, flipped as the setting says.
        Item {
            anchors.fill: parent
            clip: true
            visible: frame.live
            VideoOutput {
                id: output
                objectName: "mirrorPicture"
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectCrop
                transform: Scale {
                    origin.x: output.width / 2
                    xScale: mirrorTab.mirrored ? -1 : 1
                }
                Component.onCompleted: mirrorTab.videoSink = output.videoSink
                // Before the sink goes, so the camera never draws into a deleted one; unless a new
                // mirror view, shown as this one faded out, has given the camera its own.
                Component.onDestruction: if (mirrorTab.videoSink === output.videoSink) mirrorTab.videoSink = null
            }
            CornerMask {
                anchors.fill: parent
                radius: frame.radius
                color: m.backgroundColor
            }
        }

        Column {
            id: message
            objectName: "mirrorMessage"
            visible: !frame.live
            anchors.centerIn: parent
            width: parent.width
            padding: m.mirrorMessagePadding
            spacing: m.mirrorMessageSpacing
            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: mirrorTab.message.icon || ""
                color: m.mirrorMessageColor
                size: m.mirrorMessageIconFont.symbolSide
            }
            Text {
                objectName: "mirrorMessageTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: mirrorTab.message.title || ""
                color: m.mirrorMessageColor
                textFormat: Text.PlainText
                font.pixelSize: m.mirrorMessageTitleFont.pointSize
                font.weight: m.mirrorMessageTitleFont.weight
                Accessible.ignored: true
            }
            Text {
                objectName: "mirrorMessageSubtitle"
                visible: text !== ""
                x: m.mirrorMessagePadding + m.mirrorSubtitlePadding
                width: parent.width - 2 * x
                text: mirrorTab.message.subtitle || ""
                color: m.mirrorSubtitleColor
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: m.mirrorSubtitleFont.pointSize
                font.weight: m.mirrorSubtitleFont.weight
                Accessible.ignored: true
            }
        }

        // The outline, centred on the frame's edge: dashed while a click would start the camera.
        Shape {
            id: outline
            objectName: "mirrorBorder"
            anchors.fill: parent
            readonly property real w: width
            readonly property real h: height
            readonly property real r: Math.min(frame.radius, w / 2, h / 2)
            ShapePath {
                fillColor: "transparent"
                strokeColor: mirrorTab.border.color
                strokeWidth: mirrorTab.border.lineWidth
                strokeStyle: mirrorTab.border.dashed ? ShapePath.DashLine : ShapePath.SolidLine
                // In units of the line's width.
                dashPattern: [m.mirrorDashLength / mirrorTab.border.lineWidth, m.mirrorDashGap / mirrorTab.border.lineWidth]
                capStyle: ShapePath.FlatCap
                joinStyle: ShapePath.MiterJoin
                miterLimit: m.mirrorMiterLimit
                startX: outline.r; startY: 0
                PathLine { x: outline.w - outline.r; y: 0 }
                PathArc { x: outline.w; y: outline.r; radiusX: outline.r; radiusY: outline.r }
                PathLine { x: outline.w; y: outline.h - outline.r }
                PathArc { x: outline.w - outline.r; y: outline.h; radiusX: outline.r; radiusY: outline.r }
                PathLine { x: outline.r; y: outline.h }
                PathArc { x: 0; y: outline.h - outline.r; radiusX: outline.r; radiusY: outline.r }
                PathLine { x: 0; y: outline.r }
                PathArc { x: outline.r; y: 0; radiusX: outline.r; radiusY: outline.r }
            }
        }

        // The whole rounded frame takes the click, not only what is drawn in it.
        TapHandler { onTapped: frame.activated() }
        FocusRing { controlRadius: frame.radius }
    }
}
