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

    TabHeader {
        id: header
        width: parent.width
        title: IslandStyle.mirror.title
        countShown: false
        controlHeight: stopPill.visible ? stopPill.height : 0

        PillButton {
            id: stopPill
            objectName: "mirrorStop"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: MirrorTab.showsStop
            icon: IslandStyle.mirror.stopIcon
            label: IslandStyle.mirror.stopLabel
            onActivated: MirrorTab.pressStop()
        }
    }

    Item {
        id: frame
        objectName: "mirrorFrame"
        y: header.height + IslandStyle.mirror.spacing
        width: parent.width
        height: Math.max(0, parent.height - y)
        readonly property real radius: IslandStyle.mirror.frameRadius
        readonly property bool live: MirrorTab.status === "running"

        signal activated()
        onActivated: MirrorTab.clickFrame()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: MirrorTab.messageTitle || "Mirror"
        Accessible.description: MirrorTab.messageSubtitle
        Accessible.onPressAction: activated()

        Rectangle {
            anchors.fill: parent
            radius: frame.radius
            color: IslandStyle.mirror.frameFill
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
                    xScale: MirrorTab.mirrored ? -1 : 1
                }
                Component.onCompleted: MirrorTab.videoSink = output.videoSink
                // Before the sink goes, so the camera never draws into a deleted one; unless a new
                // mirror view, shown as this one faded out, has given the camera its own.
                Component.onDestruction: if (MirrorTab.videoSink === output.videoSink) MirrorTab.videoSink = null
            }
            CornerMask {
                anchors.fill: parent
                radius: frame.radius
                color: IslandStyle.island.backgroundColor
            }
        }

        Column {
            id: message
            objectName: "mirrorMessage"
            visible: !frame.live
            anchors.centerIn: parent
            width: parent.width
            padding: IslandStyle.mirror.messagePadding
            spacing: IslandStyle.mirror.messageSpacing
            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: MirrorTab.messageIcon
                color: IslandStyle.mirror.messageColor
                size: IslandStyle.mirror.messageIconFont.symbolSide
            }
            Text {
                objectName: "mirrorMessageTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: MirrorTab.messageTitle
                color: IslandStyle.mirror.messageColor
                textFormat: Text.PlainText
                font.pixelSize: IslandStyle.mirror.messageTitleFont.pointSize
                font.weight: IslandStyle.mirror.messageTitleFont.weight
                Accessible.ignored: true
            }
            Text {
                objectName: "mirrorMessageSubtitle"
                visible: text !== ""
                x: IslandStyle.mirror.messagePadding + IslandStyle.mirror.subtitlePadding
                width: parent.width - 2 * x
                text: MirrorTab.messageSubtitle
                color: IslandStyle.mirror.subtitleColor
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: IslandStyle.mirror.subtitleFont.pointSize
                font.weight: IslandStyle.mirror.subtitleFont.weight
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
                strokeColor: MirrorTab.borderColor
                strokeWidth: MirrorTab.borderLineWidth
                strokeStyle: MirrorTab.borderDashed ? ShapePath.DashLine : ShapePath.SolidLine
                // In units of the line's width.
                dashPattern: [IslandStyle.mirror.dashLength / MirrorTab.borderLineWidth, IslandStyle.mirror.dashGap / MirrorTab.borderLineWidth]
                capStyle: ShapePath.FlatCap
                joinStyle: ShapePath.MiterJoin
                miterLimit: IslandStyle.mirror.miterLimit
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
