/*
 * Turns constants of the core's layout and style headers into Qt values that QML can read. Small
 * gadgets carry a font or a shadow by value, and QObject classes hold the values of one view or
 * part in public members, whose default initializers do the converting through toQString,
 * toQColor, fontOf and the inline helpers below. Data flows one way, from the core to QML, and
 * nothing here is written back. The properties are CONSTANT and have no notify signal, so a member
 * changed after QML has read it would not update a binding. A new value needs both a member with
 * its initializer and a Q_PROPERTY line.
 */
#pragma once

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtFontStyle.h"
#include "views/AlbumArtworkImage.h"
#include "views/AudioBars.h"
#include "views/CalendarIslandLayout.h"
#include "views/ClipboardCopyFeedback.h"
#include "views/ClipboardIslandLayout.h"
#include "views/ExpandedIslandLayout.h"
#include "views/FeatureViews.h"
#include "views/IslandRootLayout.h"
#include "views/MediaIslandLayout.h"
#include "views/MediaScrubber.h"
#include "views/MirrorIslandModel.h"
#include "views/NotchShape.h"
#include "views/NotesIslandLayout.h"
#include "views/ShadowBlur.h"
#include "views/ShelfIslandLayout.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cmath>

// The island views' fixed numbers, texts and colours from the core's view rules, one typed
// object per view, so that a QML file reads "IslandStyle.media.artworkSize" and a misspelt name is
// a lint error rather than an undefined size. Each value is set once, at construction.

namespace brimvale {

// A drop shadow as QML draws it: colour, blur radius, offset, and how far the blur reaches.
class QtShadowStyle {
    // A gadget is copied by value and has neither parent nor signals, which suits a small bundle
    // that lives inside a metrics object. It has to stay an aggregate, without a constructor of
    // its own or private data, because shadowOf fills it from a braced list.
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(double extent MEMBER extent CONSTANT)

public:
    QColor color;
    double radius = 0;
    double x = 0;
    double y = 0;
    // Depends on radius: shadowOf gets it from ShadowBlur::extent for the same radius. Code that
    // fills this class in another way has to set the two together, or the room reserved for the
    // blur no longer fits the blur that is drawn.
    double extent = 0;
};

// Insets around a view's content.
class QtEdgeInsets {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(double top MEMBER top CONSTANT)
    Q_PROPERTY(double leading MEMBER leading CONSTANT)
    Q_PROPERTY(double bottom MEMBER bottom CONSTANT)
    Q_PROPERTY(double trailing MEMBER trailing CONSTANT)

public:
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
};

inline QtShadowStyle shadowOf(const Shadow& shadow)
{
    // The list is matched to the members by position, so it must keep the order in which
    // QtShadowStyle declares them: color, radius, x, y, extent. Four of the five are doubles, so
    // two of them swapped would still compile and merely draw a wrong shadow.
    return {toQColor(shadow.color), shadow.radius, shadow.offset.x, shadow.offset.y, ShadowBlur::extent(shadow.radius)};
}

// The cubic Bézier of an ease-out as QML's Easing.BezierSpline takes it: both control points, then
// the end point.
inline QVariantList easeOutCurve()
{
    const auto& points = EaseOut::controlPoints;
    // A segment of the spline is six numbers: two control points and an end point. The start at
    // (0, 0) is implied and must not be listed, and the last end point has to be (1, 1), where the
    // animation is complete. Control points of (0, 0) and (0.58, 1), for example, would give 0, 0,
    // 0.58, 1, 1, 1.
    return {points[0].x, points[0].y, points[1].x, points[1].y, 1.0, 1.0};
}

inline QVariantList placeholderGradient()
{
    // The colours keep the core's order. They go into a list of variants, which QML reads as an
    // array of colours, and an empty gradient in the core would give an empty array.
    QVariantList gradient;
    for (const Color& color : ArtworkPlaceholder::gradient)
        gradient.append(toQColor(color));
    return gradient;
}

inline int milliseconds(const EaseOut& animation)
{
    // The core counts seconds and QML's animations count milliseconds, so 0.25 becomes 250.
    // Rounding matters because the product can fall just below the whole number: 1.005 * 1000 is
    // 1004.9999999999999 in a double, which a bare cast would cut to 1004, while lround gives
    // 1005.
    return static_cast<int>(std::lround(animation.duration * 1000));
}

// The island's outline, background and drop line.
class QtIslandMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double expandedTopRadius MEMBER expandedTopRadius CONSTANT)
    Q_PROPERTY(double expandedBottomRadius MEMBER expandedBottomRadius CONSTANT)
    Q_PROPERTY(double collapsedTopRadius MEMBER collapsedTopRadius CONSTANT)
    Q_PROPERTY(double collapsedBottomRadius MEMBER collapsedBottomRadius CONSTANT)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor CONSTANT)
    Q_PROPERTY(double topCoverHeight MEMBER topCoverHeight CONSTANT)
    Q_PROPERTY(double topCoverSideInset MEMBER topCoverSideInset CONSTANT)
    Q_PROPERTY(QColor rimColor MEMBER rimColor CONSTANT)
    Q_PROPERTY(double rimLineWidth MEMBER rimLineWidth CONSTANT)
    Q_PROPERTY(brimvale::QtShadowStyle backgroundShadow MEMBER backgroundShadow CONSTANT)
    Q_PROPERTY(double contentEntryScale MEMBER contentEntryScale CONSTANT)
    Q_PROPERTY(double dropIndicatorWidth MEMBER dropIndicatorWidth CONSTANT)
    Q_PROPERTY(double dropIndicatorHeight MEMBER dropIndicatorHeight CONSTANT)
    Q_PROPERTY(QColor dropIndicatorColor MEMBER dropIndicatorColor CONSTANT)

public:
    using QObject::QObject;

    // None of the initializers in these metrics classes reads another member of its object, so the
    // members may be reordered freely. One that did would depend on the declaration order, because
    // members are initialized in that order.
    double expandedTopRadius = expandedNotchShape.topCornerRadius;
    double expandedBottomRadius = expandedNotchShape.bottomCornerRadius;
    double collapsedTopRadius = collapsedNotchShape.topCornerRadius;
    double collapsedBottomRadius = collapsedNotchShape.bottomCornerRadius;
    QColor backgroundColor = toQColor(ExpandedIslandBackground::fill);
    double topCoverHeight = ExpandedIslandBackground::topCoverHeight;
    double topCoverSideInset = ExpandedIslandBackground::topCoverSideInset;
    // The alpha of a core colour travels inside the QColor, so a translucent colour needs no
    // opacity property beside it. Applying an extra opacity in QML would multiply with that alpha:
    // 0.5 on a colour of alpha 0.5 shows as 0.25.
    QColor rimColor = toQColor(ExpandedIslandBackground::rimColor);
    double rimLineWidth = ExpandedIslandBackground::rimLineWidth;
    // The shadow crosses as one value, so QML reads backgroundShadow.radius and the like. The
    // Q_PROPERTY line spells the type with its namespace, since moc records a type name as it is
    // written.
    QtShadowStyle backgroundShadow = shadowOf(ExpandedIslandBackground::shadow);
    double contentEntryScale = expandedContentEntryScale;
    // The core's size is split into two numbers, which bind directly to an item's width and height
    // without QML having to know the core's size type.
    double dropIndicatorWidth = DropIndicator::size.width;
    double dropIndicatorHeight = DropIndicator::size.height;
    QColor dropIndicatorColor = toQColor(DropIndicator::fill);
};

// The compact strip beside the notch while music plays.
class QtStripMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double artworkRadius MEMBER artworkRadius CONSTANT)
    Q_PROPERTY(double leadingInset MEMBER leadingInset CONSTANT)
    Q_PROPERTY(double trailingInset MEMBER trailingInset CONSTANT)

public:
    using QObject::QObject;

    // Lengths are passed on unscaled, so one unit of the core's layout is one unit in Qt Quick.
    // Multiplying by the device pixel ratio here would enlarge them twice on a dense screen,
    // because Qt Quick applies that ratio itself.
    double artworkRadius = CompactStripLayout::artworkCornerRadius;
    double leadingInset = CompactStripLayout::leadingInset;
    double trailingInset = CompactStripLayout::trailingInset;
};

// A tab button of the open island's bar.
class QtTabMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(brimvale::QtFontStyle iconFont MEMBER iconFont CONSTANT)
    Q_PROPERTY(double pillWidth MEMBER pillWidth CONSTANT)
    Q_PROPERTY(double pillHeight MEMBER pillHeight CONSTANT)
    Q_PROPERTY(double hitWidth MEMBER hitWidth CONSTANT)
    Q_PROPERTY(double hitHeight MEMBER hitHeight CONSTANT)

public:
    using QObject::QObject;

    // fontOf does more than copy: it turns the core's weight into the number QML expects, semibold
    // into 600 for example, and works out symbolSide. An icon is sized by symbolSide and a text by
    // pointSize, both read from this one property.
    QtFontStyle iconFont = fontOf(IslandTabButtonStyle::iconFont);
    double pillWidth = IslandTabButtonStyle::pillSize.width;
    double pillHeight = IslandTabButtonStyle::pillSize.height;
    // The hit size is a constant separate from the pill size, so enlarging the pill in the core
    // does not enlarge the hit area with it. A pill made larger than the hit size needs both
    // changed.
    double hitWidth = IslandTabButtonStyle::hitSize.width;
    double hitHeight = IslandTabButtonStyle::hitSize.height;
};

// The equalizer bars.
class QtBarsMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(double contentWidth MEMBER contentWidth CONSTANT)
    Q_PROPERTY(double pausedOpacity MEMBER pausedOpacity CONSTANT)
    Q_PROPERTY(double playStateMs MEMBER playStateMs CONSTANT)

public:
    using QObject::QObject;

    // An int, so that it can serve directly as the model of a Repeater that makes the bars.
    int count = AudioBars::barCount;
    double width = AudioBars::barWidth;
    double spacing = AudioBars::spacing;
    // Read from the core like its neighbours and not added up here from count, width and spacing.
    // A change to those three reaches it only as far as the core derives it from them.
    double contentWidth = AudioBars::contentWidth;
    double pausedOpacity = AudioBars::pausedOpacity;
    // Converted from seconds like the int durations, but kept as a double and not rounded. 0.25
    // gives exactly 250, while other durations may land a hair beside the whole number, so the
    // value should not be compared for equality.
    double playStateMs = AudioBars::playStateChange.duration * 1000;
};

// The media tab.
class QtMediaMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double artworkSize MEMBER artworkSize CONSTANT)
    Q_PROPERTY(double artworkRadius MEMBER artworkRadius CONSTANT)
    Q_PROPERTY(double rowSpacing MEMBER rowSpacing CONSTANT)
    Q_PROPERTY(double columnSpacing MEMBER columnSpacing CONSTANT)
    Q_PROPERTY(double titleSpacing MEMBER titleSpacing CONSTANT)
    Q_PROPERTY(double textBlockSpacing MEMBER textBlockSpacing CONSTANT)
    Q_PROPERTY(double buttonSpacing MEMBER buttonSpacing CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle titleFont MEMBER titleFont CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle artistFont MEMBER artistFont CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle buttonFont MEMBER buttonFont CONSTANT)
    Q_PROPERTY(double buttonSize MEMBER buttonSize CONSTANT)
    Q_PROPERTY(QString backwardIcon MEMBER backwardIcon CONSTANT)
    Q_PROPERTY(QString forwardIcon MEMBER forwardIcon CONSTANT)

public:
    using QObject::QObject;

    // Only the width of the core's size is taken, so QML gets one number for a square cover: 90 by
    // 90 would arrive as 90. A size with unequal sides would lose its height here and would need a
    // second property.
    double artworkSize = MediaIslandLayout::artworkSize.width;
    double artworkRadius = MediaIslandLayout::artworkCornerRadius;
    double rowSpacing = MediaIslandLayout::rowSpacing;
    double columnSpacing = MediaIslandLayout::columnSpacing;
    double titleSpacing = MediaIslandLayout::titleSpacing;
    double textBlockSpacing = MediaIslandLayout::textBlockSpacing;
    double buttonSpacing = MediaIslandLayout::buttonSpacing;
    QtFontStyle titleFont = fontOf(MediaIslandLayout::titleFont);
    QtFontStyle artistFont = fontOf(MediaIslandLayout::artistFont);
    // Meant for the symbols on the buttons, so symbolSide is the part that sizes them. The title
    // and artist fonts above are for text and are read through pointSize and weight.
    QtFontStyle buttonFont = fontOf(MediaIslandLayout::buttonFont);
    // One number again, as with the cover. The tab button's sizes, by contrast, come as pairs of
    // width and height.
    double buttonSize = MediaIslandLayout::buttonSize.width;
    // The name of a symbol, not a text to show: QML has to ask for the picture by this name. The
    // conversion copies the characters, so the string does not depend on where the core keeps
    // them.
    QString backwardIcon = toQString(MediaIslandLayout::backwardIconName);
    QString forwardIcon = toQString(MediaIslandLayout::forwardIconName);
};

// The media tab's scrubber.
class QtScrubberMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double rebuildMs MEMBER rebuildMs CONSTANT)
    Q_PROPERTY(double trackHeight MEMBER trackHeight CONSTANT)
    Q_PROPERTY(double hitHeight MEMBER hitHeight CONSTANT)
    Q_PROPERTY(double padding MEMBER padding CONSTANT)
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(QColor trackColor MEMBER trackColor CONSTANT)
    Q_PROPERTY(QColor fillColor MEMBER fillColor CONSTANT)
    Q_PROPERTY(QColor knobColor MEMBER knobColor CONSTANT)
    Q_PROPERTY(brimvale::QtShadowStyle knobShadow MEMBER knobShadow CONSTANT)
    Q_PROPERTY(double dragMs MEMBER dragMs CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle timeFont MEMBER timeFont CONSTANT)
    Q_PROPERTY(QColor timeColor MEMBER timeColor CONSTANT)

public:
    using QObject::QObject;

    // The core's interval is a plain number of seconds, which is why no duration is read from it
    // as it is for dragMs. An interval of 0.5 becomes 500, the unit in which a QML Timer counts.
    double rebuildMs = MediaScrubber::rebuildInterval * 1000;
    double trackHeight = MediaScrubber::trackHeight;
    // Independent of trackHeight, so the track can be made thinner without making it harder to
    // grab. A track made thicker than this would reach beyond the hit height.
    double hitHeight = MediaScrubber::hitHeight;
    // This is the horizontal padding alone, although the property's short name does not say so. It
    // should not be used for the space above and below the track.
    double padding = MediaScrubber::horizontalPadding;
    double spacing = MediaScrubber::spacing;
    QColor trackColor = toQColor(MediaScrubber::trackColor);
    QColor fillColor = toQColor(MediaScrubber::fillColor);
    QColor knobColor = toQColor(MediaScrubber::knobColor);
    // Converted by the same shadowOf as the island's background shadow, so it brings its own
    // extent. The knob's blur can be given its room without the core's rule being repeated in QML.
    QtShadowStyle knobShadow = shadowOf(MediaScrubber::knobShadow);
    double dragMs = MediaScrubber::dragChange.duration * 1000;
    QtFontStyle timeFont = fontOf(MediaScrubber::timeFont);
    QColor timeColor = toQColor(MediaScrubber::timeColor);
};

// The cover drawn while there is no artwork.
class QtPlaceholderMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantList gradient MEMBER gradient CONSTANT)
    Q_PROPERTY(QString glyph MEMBER glyph CONSTANT)
    Q_PROPERTY(double glyphSize MEMBER glyphSize CONSTANT)
    Q_PROPERTY(QColor glyphColor MEMBER glyphColor CONSTANT)

public:
    using QObject::QObject;

    // Colours alone, in order and without stop positions, so placing them along the gradient is
    // left to QML. A colour added in the core lengthens this list, and QML that reads fixed
    // indexes would not show it.
    QVariantList gradient = placeholderGradient();
    QString glyph = toQString(ArtworkPlaceholder::glyphName);
    // Just the point size of the glyph's font is kept. Its weight and the symbolSide that fontOf
    // would work out do not cross, so this number is not interchangeable with the iconFont
    // properties of the other classes.
    double glyphSize = ArtworkPlaceholder::glyphFont.pointSize;
    QColor glyphColor = toQColor(ArtworkPlaceholder::glyphColor);
};

// Colours, the focus ring, the ease-out curve and the scroll indicator every view shares.
class QtSharedMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor primaryLabelColor MEMBER primaryLabelColor CONSTANT)
    Q_PROPERTY(double focusRingWidth MEMBER focusRingWidth CONSTANT)
    Q_PROPERTY(double focusRingOutset MEMBER focusRingOutset CONSTANT)
    Q_PROPERTY(QColor secondaryLabelColor MEMBER secondaryLabelColor CONSTANT)
    Q_PROPERTY(QVariantList easeOutCurve MEMBER easeOutCurve CONSTANT)
    Q_PROPERTY(double scrollIndicatorWidth MEMBER scrollIndicatorWidth CONSTANT)
    Q_PROPERTY(double scrollIndicatorInset MEMBER scrollIndicatorInset CONSTANT)
    Q_PROPERTY(QColor scrollIndicatorColor MEMBER scrollIndicatorColor CONSTANT)

public:
    using QObject::QObject;

    // The namespace has to be written out. Inside the class the bare name means the member, so
    // without it the initializer would read the very member it is setting. The same holds for
    // secondaryLabelColor and easeOutCurve below.
    QColor primaryLabelColor = toQColor(brimvale::primaryLabelColor);
    double focusRingWidth = FocusRingStyle::lineWidth;
    double focusRingOutset = FocusRingStyle::outset;
    QColor secondaryLabelColor = toQColor(brimvale::secondaryLabelColor);
    // The control points belong to the EaseOut type and not to a single animation, so one curve is
    // enough for all animations of that type. The other classes therefore export durations only,
    // and QML pairs them with this curve.
    QVariantList easeOutCurve = brimvale::easeOutCurve();
    // The shared indicator takes its numbers from the clipboard tab's layout. Changing them there
    // for the clipboard's sake also changes the indicator of other views that read this object.
    double scrollIndicatorWidth = ClipboardIslandLayout::scrollIndicatorWidth;
    double scrollIndicatorInset = ClipboardIslandLayout::scrollIndicatorInset;
    QColor scrollIndicatorColor = toQColor(ClipboardIslandLayout::scrollIndicatorColor);
};

// The pill buttons (Clear, Copy, Stop).
class QtPillMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(brimvale::QtFontStyle font MEMBER font CONSTANT)
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(double horizontalPadding MEMBER horizontalPadding CONSTANT)
    Q_PROPERTY(double verticalPadding MEMBER verticalPadding CONSTANT)
    Q_PROPERTY(double backgroundOpacity MEMBER backgroundOpacity CONSTANT)

public:
    using QObject::QObject;

    QtFontStyle font = fontOf(PillButtonStyle::font);
    double spacing = PillButtonStyle::spacing;
    // Padding comes as one number for each axis, so the two sides of an axis cannot differ. With a
    // horizontal padding of 10 on both sides, a pill is 20 wider than its content.
    double horizontalPadding = PillButtonStyle::horizontalPadding;
    double verticalPadding = PillButtonStyle::verticalPadding;
    // This is the core's default, not a value that binds all pills: the clipboard's button has an
    // opacity of its own in QtClipboardMetrics::clearOpacity. A change here leaves that one as it
    // is.
    double backgroundOpacity = PillButtonStyle::defaultBackgroundOpacity;
};

// The icon and title of an empty tab.
class QtEmptyStateMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(brimvale::QtFontStyle iconFont MEMBER iconFont CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle titleFont MEMBER titleFont CONSTANT)
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    using QObject::QObject;

    // The icon and the title have separate fonts, the first read for its symbolSide and the second
    // as text.
    QtFontStyle iconFont = fontOf(EmptyStateStyle::iconFont);
    QtFontStyle titleFont = fontOf(EmptyStateStyle::titleFont);
    double spacing = EmptyStateStyle::spacing;
    // One colour for the whole empty state. Giving the icon and the title different colours would
    // take a second property.
    QColor color = toQColor(EmptyStateStyle::color);
};

// A tab's title and count row.
class QtTabHeaderMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(brimvale::QtFontStyle titleFont MEMBER titleFont CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle countFont MEMBER countFont CONSTANT)
    Q_PROPERTY(QColor countColor MEMBER countColor CONSTANT)
    Q_PROPERTY(double itemSpacing MEMBER itemSpacing CONSTANT)
    Q_PROPERTY(double spacingBelow MEMBER spacingBelow CONSTANT)

public:
    using QObject::QObject;

    QtFontStyle titleFont = fontOf(TabHeaderStyle::titleFont);
    QtFontStyle countFont = fontOf(TabHeaderStyle::countFont);
    // Only the count has a colour here. The title gets none from this object, so its colour has to
    // come from elsewhere, such as the shared label colours.
    QColor countColor = toQColor(TabHeaderStyle::countColor);
    double itemSpacing = TabHeaderStyle::itemSpacing;
    double spacingBelow = TabHeaderStyle::spacingBelow;
};

// The camera mirror tab.
class QtMirrorMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString stopIcon MEMBER stopIcon CONSTANT)
    Q_PROPERTY(QString stopLabel MEMBER stopLabel CONSTANT)
    Q_PROPERTY(double frameRadius MEMBER frameRadius CONSTANT)
    Q_PROPERTY(QColor frameFill MEMBER frameFill CONSTANT)
    Q_PROPERTY(double dashLength MEMBER dashLength CONSTANT)
    Q_PROPERTY(double dashGap MEMBER dashGap CONSTANT)
    Q_PROPERTY(double miterLimit MEMBER miterLimit CONSTANT)
    Q_PROPERTY(double messageSpacing MEMBER messageSpacing CONSTANT)
    Q_PROPERTY(double messagePadding MEMBER messagePadding CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle messageIconFont MEMBER messageIconFont CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle messageTitleFont MEMBER messageTitleFont CONSTANT)
    Q_PROPERTY(QColor messageColor MEMBER messageColor CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle subtitleFont MEMBER subtitleFont CONSTANT)
    Q_PROPERTY(QColor subtitleColor MEMBER subtitleColor CONSTANT)
    Q_PROPERTY(double subtitlePadding MEMBER subtitlePadding CONSTANT)

public:
    using QObject::QObject;

    double spacing = MirrorIslandLayout::spacing;
    // The texts in these classes are converted as they stand and do not pass through tr(), so Qt's
    // translation files have no effect on them. A translated text would have to come from the
    // core.
    QString title = toQString(MirrorIslandLayout::title);
    QString stopIcon = toQString(MirrorIslandLayout::stopIconName);
    QString stopLabel = toQString(MirrorIslandLayout::stopLabel);
    double frameRadius = MirrorIslandLayout::frameCornerRadius;
    QColor frameFill = toQColor(MirrorIslandLayout::frameFill);
    double dashLength = MirrorIslandLayout::dashLength;
    double dashGap = MirrorIslandLayout::dashGap;
    // A ratio to the stroke width and not a length like the dash values above, so it must not be
    // scaled along with them.
    double miterLimit = MirrorIslandLayout::miterLimit;
    double messageSpacing = MirrorIslandLayout::messageSpacing;
    double messagePadding = MirrorIslandLayout::messagePadding;
    QtFontStyle messageIconFont = fontOf(MirrorIslandLayout::messageIconFont);
    QtFontStyle messageTitleFont = fontOf(MirrorIslandLayout::messageTitleFont);
    QColor messageColor = toQColor(MirrorIslandLayout::messageColor);
    QtFontStyle subtitleFont = fontOf(MirrorIslandLayout::subtitleFont);
    QColor subtitleColor = toQColor(MirrorIslandLayout::subtitleColor);
    // Horizontal only, as the core's name says and the shorter property name does not.
    double subtitlePadding = MirrorIslandLayout::subtitleHorizontalPadding;
};

// The clipboard tab and its rows.
class QtClipboardMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString clearIcon MEMBER clearIcon CONSTANT)
    Q_PROPERTY(QString clearLabel MEMBER clearLabel CONSTANT)
    Q_PROPERTY(QString clearToolTip MEMBER clearToolTip CONSTANT)
    Q_PROPERTY(double clearOpacity MEMBER clearOpacity CONSTANT)
    Q_PROPERTY(QString clearAnimation MEMBER clearAnimation CONSTANT)
    Q_PROPERTY(QString emptyIcon MEMBER emptyIcon CONSTANT)
    Q_PROPERTY(QString emptyTitle MEMBER emptyTitle CONSTANT)
    Q_PROPERTY(double listSpacing MEMBER listSpacing CONSTANT)
    Q_PROPERTY(double listTrailingPadding MEMBER listTrailingPadding CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle rowFont MEMBER rowFont CONSTANT)
    Q_PROPERTY(QColor rowTextColor MEMBER rowTextColor CONSTANT)
    Q_PROPERTY(double rowPadding MEMBER rowPadding CONSTANT)
    Q_PROPERTY(QColor rowBackground MEMBER rowBackground CONSTANT)
    Q_PROPERTY(double rowRadius MEMBER rowRadius CONSTANT)
    Q_PROPERTY(int copyFeedbackAppearMs MEMBER copyFeedbackAppearMs CONSTANT)
    Q_PROPERTY(int copyFeedbackDisappearMs MEMBER copyFeedbackDisappearMs CONSTANT)

public:
    using QObject::QObject;

    QString title = toQString(ClipboardIslandLayout::title);
    QString clearIcon = toQString(ClipboardIslandLayout::clearIconName);
    QString clearLabel = toQString(ClipboardIslandLayout::clearLabel);
    QString clearToolTip = toQString(ClipboardIslandLayout::clearToolTip);
    // The clear button's own background opacity, to be used in place of the default in
    // QtPillMetrics.
    double clearOpacity = ClipboardIslandLayout::clearBackgroundOpacity;
    // The animation crosses as a text, and QML has to choose its own animation by comparing that
    // text. If the core's name() gives a different word, the QML side must change with it, since
    // the linter cannot notice that two strings no longer match.
    QString clearAnimation = toQString(name(ClipboardIslandLayout::clearAnimation));
    QString emptyIcon = toQString(ClipboardIslandLayout::emptyIconName);
    QString emptyTitle = toQString(ClipboardIslandLayout::emptyTitle);
    double listSpacing = ClipboardIslandLayout::listSpacing;
    // The notes list has a constant of its own for this, and likewise for listSpacing. The two
    // lists look alike only as long as the core keeps both pairs equal.
    double listTrailingPadding = ClipboardIslandLayout::listTrailingPadding;
    // From here to rowRadius the values describe one row and come from ClipboardRowStyle. They get
    // the prefix "row" because the tab and its rows share this object: the style's padding is
    // rowPadding here.
    QtFontStyle rowFont = fontOf(ClipboardRowStyle::textFont);
    QColor rowTextColor = toQColor(ClipboardRowStyle::textColor);
    double rowPadding = ClipboardRowStyle::padding;
    QColor rowBackground = toQColor(ClipboardRowStyle::background);
    double rowRadius = ClipboardRowStyle::cornerRadius;
    // The property is an int, so milliseconds() rounds to a whole number. Appearing and
    // disappearing have separate durations, which lets the feedback come faster than it goes.
    int copyFeedbackAppearMs = milliseconds(ClipboardCopyFeedback::appearance);
    int copyFeedbackDisappearMs = milliseconds(ClipboardCopyFeedback::disappearance);
};

// The calendar tab.
class QtCalendarMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int columns MEMBER columns CONSTANT)
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(double headerSpacing MEMBER headerSpacing CONSTANT)
    Q_PROPERTY(double rowSpacing MEMBER rowSpacing CONSTANT)
    Q_PROPERTY(double columnSpacing MEMBER columnSpacing CONSTANT)
    Q_PROPERTY(double bottomPadding MEMBER bottomPadding CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle monthYearFont MEMBER monthYearFont CONSTANT)
    Q_PROPERTY(QColor monthYearColor MEMBER monthYearColor CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle weekdayDayFont MEMBER weekdayDayFont CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle weekdayLabelFont MEMBER weekdayLabelFont CONSTANT)
    Q_PROPERTY(QColor secondaryColor MEMBER secondaryColor CONSTANT)

public:
    using QObject::QObject;

    // An int, like the columns property of Qt Quick's Grid. The number is fixed by the core and
    // does not follow the width of the view.
    int columns = CalendarIslandLayout::columnCount;
    // The gaps below are separate constants, and none is worked out from another here. Widening
    // this one leaves the gaps of the header, the rows and the columns as they were.
    double spacing = CalendarIslandLayout::spacing;
    double headerSpacing = CalendarIslandLayout::headerSpacing;
    double rowSpacing = CalendarIslandLayout::rowSpacing;
    double columnSpacing = CalendarIslandLayout::columnSpacing;
    double bottomPadding = CalendarIslandLayout::bottomPadding;
    QtFontStyle monthYearFont = fontOf(CalendarIslandLayout::monthYearFont);
    QColor monthYearColor = toQColor(CalendarIslandLayout::monthYearColor);
    QtFontStyle weekdayDayFont = fontOf(CalendarIslandLayout::weekdayDayFont);
    QtFontStyle weekdayLabelFont = fontOf(CalendarIslandLayout::weekdayLabelFont);
    // One colour for the secondary texts. Neither weekday font has a colour property of its own,
    // while the month and year have monthYearColor.
    QColor secondaryColor = toQColor(CalendarIslandLayout::secondaryColor);
};

// The notes tab's list.
class QtNotesMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString newNoteIcon MEMBER newNoteIcon CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle newNoteIconFont MEMBER newNoteIconFont CONSTANT)
    Q_PROPERTY(double newNoteWidth MEMBER newNoteWidth CONSTANT)
    Q_PROPERTY(double newNoteHeight MEMBER newNoteHeight CONSTANT)
    Q_PROPERTY(QColor newNoteBackground MEMBER newNoteBackground CONSTANT)
    Q_PROPERTY(QString newNoteToolTip MEMBER newNoteToolTip CONSTANT)
    Q_PROPERTY(QString emptyIcon MEMBER emptyIcon CONSTANT)
    Q_PROPERTY(QString emptyTitle MEMBER emptyTitle CONSTANT)
    Q_PROPERTY(double listSpacing MEMBER listSpacing CONSTANT)
    Q_PROPERTY(double listTrailingPadding MEMBER listTrailingPadding CONSTANT)
    Q_PROPERTY(QString faceAnimation MEMBER faceAnimation CONSTANT)

public:
    using QObject::QObject;

    QString title = toQString(NotesIslandLayout::title);
    QString newNoteIcon = toQString(NotesIslandLayout::newNoteIconName);
    // The icon is sized by this font's symbolSide and the button by the width and height below, so
    // the symbol can grow without the button growing with it. The core has to keep the symbol
    // small enough to fit.
    QtFontStyle newNoteIconFont = fontOf(NotesIslandLayout::newNoteIconFont);
    double newNoteWidth = NotesIslandLayout::newNoteButtonSize.width;
    double newNoteHeight = NotesIslandLayout::newNoteButtonSize.height;
    QColor newNoteBackground = toQColor(NotesIslandLayout::newNoteBackground);
    QString newNoteToolTip = toQString(NotesIslandLayout::newNoteToolTip);
    QString emptyIcon = toQString(NotesIslandLayout::emptyIconName);
    QString emptyTitle = toQString(NotesIslandLayout::emptyTitle);
    double listSpacing = NotesIslandLayout::listSpacing;
    double listTrailingPadding = NotesIslandLayout::listTrailingPadding;
    // Passed as a name, like the clipboard's clearAnimation and through the same name() function,
    // so QML can choose the animation for both in one way.
    QString faceAnimation = toQString(name(NotesIslandLayout::faceAnimation));
};

// A row of the notes list.
class QtNoteRowMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(double textSpacing MEMBER textSpacing CONSTANT)
    Q_PROPERTY(double padding MEMBER padding CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle titleFont MEMBER titleFont CONSTANT)
    Q_PROPERTY(QColor titleColor MEMBER titleColor CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle previewFont MEMBER previewFont CONSTANT)
    Q_PROPERTY(QColor previewColor MEMBER previewColor CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle dateFont MEMBER dateFont CONSTANT)
    Q_PROPERTY(QColor dateColor MEMBER dateColor CONSTANT)
    Q_PROPERTY(QString deleteIcon MEMBER deleteIcon CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle deleteFont MEMBER deleteFont CONSTANT)
    Q_PROPERTY(QColor deleteColor MEMBER deleteColor CONSTANT)
    Q_PROPERTY(QString deleteToolTip MEMBER deleteToolTip CONSTANT)

public:
    using QObject::QObject;

    // A note's row has an object of its own, so its properties need no prefix, while the rows of
    // the clipboard and the tiles of the shelf share the object of their tab.
    double spacing = NoteRowStyle::spacing;
    double textSpacing = NoteRowStyle::textSpacing;
    double padding = NoteRowStyle::padding;
    QColor background = toQColor(NoteRowStyle::background);
    double radius = NoteRowStyle::cornerRadius;
    // QtFontStyle holds no colour, so the title, the preview and the date each take a font and a
    // colour property. A restyled text may need both changed.
    QtFontStyle titleFont = fontOf(NoteRowStyle::titleFont);
    QColor titleColor = toQColor(NoteRowStyle::titleColor);
    QtFontStyle previewFont = fontOf(NoteRowStyle::previewFont);
    QColor previewColor = toQColor(NoteRowStyle::previewColor);
    QtFontStyle dateFont = fontOf(NoteRowStyle::dateFont);
    QColor dateColor = toQColor(NoteRowStyle::dateColor);
    QString deleteIcon = toQString(NoteRowStyle::deleteIconName);
    // The font of the delete symbol, to be read for its symbolSide together with deleteIcon.
    QtFontStyle deleteFont = fontOf(NoteRowStyle::deleteIconFont);
    QColor deleteColor = toQColor(NoteRowStyle::deleteColor);
    QString deleteToolTip = toQString(NoteRowStyle::deleteToolTip);
};

// The note editor.
class QtNoteEditorMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(QString backIcon MEMBER backIcon CONSTANT)
    Q_PROPERTY(QString backLabel MEMBER backLabel CONSTANT)
    Q_PROPERTY(double backSpacing MEMBER backSpacing CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle backFont MEMBER backFont CONSTANT)
    Q_PROPERTY(QColor toolbarColor MEMBER toolbarColor CONSTANT)
    Q_PROPERTY(QString deleteIcon MEMBER deleteIcon CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle deleteFont MEMBER deleteFont CONSTANT)
    Q_PROPERTY(QString deleteToolTip MEMBER deleteToolTip CONSTANT)
    Q_PROPERTY(QString titlePlaceholder MEMBER titlePlaceholder CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle titleFont MEMBER titleFont CONSTANT)
    Q_PROPERTY(double titlePaddingH MEMBER titlePaddingH CONSTANT)
    Q_PROPERTY(double titlePaddingV MEMBER titlePaddingV CONSTANT)
    Q_PROPERTY(double titleRadius MEMBER titleRadius CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle bodyFont MEMBER bodyFont CONSTANT)
    Q_PROPERTY(double bodyPadding MEMBER bodyPadding CONSTANT)
    Q_PROPERTY(double bodyRadius MEMBER bodyRadius CONSTANT)
    Q_PROPERTY(QColor fieldBackground MEMBER fieldBackground CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER textColor CONSTANT)
    Q_PROPERTY(QColor placeholderColor MEMBER placeholderColor CONSTANT)

public:
    using QObject::QObject;

    double spacing = NoteEditorStyle::spacing;
    QString backIcon = toQString(NoteEditorStyle::backIconName);
    QString backLabel = toQString(NoteEditorStyle::backLabel);
    double backSpacing = NoteEditorStyle::backSpacing;
    QtFontStyle backFont = fontOf(NoteEditorStyle::backFont);
    // The toolbar has this one colour. There is no deleteColor here as there is for a row of the
    // list, so the delete button cannot be coloured apart from the rest through this object.
    QColor toolbarColor = toQColor(NoteEditorStyle::toolbarColor);
    // The delete icon, its font and its tooltip come from NoteEditorStyle and are independent of
    // those of the list's rows. To change them in both places, both styles must be edited.
    QString deleteIcon = toQString(NoteEditorStyle::deleteIconName);
    QtFontStyle deleteFont = fontOf(NoteEditorStyle::deleteIconFont);
    QString deleteToolTip = toQString(NoteEditorStyle::deleteToolTip);
    QString titlePlaceholder = toQString(NoteEditorStyle::titlePlaceholder);
    QtFontStyle titleFont = fontOf(NoteEditorStyle::titleFont);
    // Only the leading and the top inset are read, and each stands for both sides of its axis.
    // Insets of 10 leading and 8 top arrive as 10 and 8, while a trailing inset of 12 would be
    // lost. The core's insets therefore have to be symmetric, or the missing sides need properties
    // of their own.
    double titlePaddingH = NoteEditorStyle::titlePadding.leading;
    double titlePaddingV = NoteEditorStyle::titlePadding.top;
    double titleRadius = NoteEditorStyle::titleCornerRadius;
    QtFontStyle bodyFont = fontOf(NoteEditorStyle::bodyFont);
    // A single number, where the title's padding has one for each axis.
    double bodyPadding = NoteEditorStyle::bodyPadding;
    double bodyRadius = NoteEditorStyle::bodyCornerRadius;
    // Neither the title nor the body has a background or text colour of its own here, so a change
    // to these colours reaches both fields if they read this object.
    QColor fieldBackground = toQColor(NoteEditorStyle::fieldBackground);
    QColor textColor = toQColor(NoteEditorStyle::textColor);
    QColor placeholderColor = toQColor(NoteEditorStyle::placeholderColor);
};

// The file shelf tab and its tiles.
class QtShelfMetrics : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString emptyIcon MEMBER emptyIcon CONSTANT)
    Q_PROPERTY(QString emptyTitle MEMBER emptyTitle CONSTANT)
    Q_PROPERTY(double columnSpacing MEMBER columnSpacing CONSTANT)
    Q_PROPERTY(double rowSpacing MEMBER rowSpacing CONSTANT)
    Q_PROPERTY(double iconSide MEMBER iconSide CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle nameFont MEMBER nameFont CONSTANT)
    Q_PROPERTY(QColor nameColor MEMBER nameColor CONSTANT)
    Q_PROPERTY(QString removeIcon MEMBER removeIcon CONSTANT)
    Q_PROPERTY(double removeSide MEMBER removeSide CONSTANT)
    Q_PROPERTY(QColor removeColor MEMBER removeColor CONSTANT)
    Q_PROPERTY(double tileSpacing MEMBER tileSpacing CONSTANT)
    Q_PROPERTY(double tilePadding MEMBER tilePadding CONSTANT)
    Q_PROPERTY(QColor tileBackground MEMBER tileBackground CONSTANT)
    Q_PROPERTY(double tileRadius MEMBER tileRadius CONSTANT)

public:
    using QObject::QObject;

    QString title = toQString(ShelfIslandLayout::title);
    QString emptyIcon = toQString(ShelfIslandLayout::emptyIconName);
    QString emptyTitle = toQString(ShelfIslandLayout::emptyTitle);
    // The gaps come from ShelfGrid and not from ShelfIslandLayout like the texts above. Unlike the
    // calendar, the shelf exports no column count.
    double columnSpacing = ShelfGrid::columnSpacing;
    double rowSpacing = ShelfGrid::rowSpacing;
    // A function in the core and not a constant. It is called once, when this object is
    // constructed, so the property keeps that result for the object's lifetime.
    double iconSide = ShelfTileStyle::iconSide();
    QtFontStyle nameFont = fontOf(ShelfTileStyle::nameFont);
    QColor nameColor = toQColor(ShelfTileStyle::nameColor);
    QString removeIcon = toQString(ShelfTileStyle::removeIconName);
    // The remove symbol arrives as a finished side and not as a font, so QML uses the number
    // directly, where a note row's delete symbol goes through symbolSide.
    double removeSide = ShelfTileStyle::removeSide();
    QColor removeColor = toQColor(ShelfTileStyle::removeColor);
    // Together with tilePadding this sets the room inside a tile, while columnSpacing and
    // rowSpacing set the room between tiles.
    double tileSpacing = ShelfTileStyle::spacing;
    double tilePadding = ShelfTileStyle::padding;
    QColor tileBackground = toQColor(ShelfTileStyle::background);
    double tileRadius = ShelfTileStyle::cornerRadius;
};

} // namespace brimvale
