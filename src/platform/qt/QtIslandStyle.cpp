#include "platform/qt/QtIslandStyle.h"

#include "island/AnimationPreset.h"
#include "platform/qt/QtArtworkImageProvider.h"
#include "platform/qt/QtConversions.h"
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
#include "views/NotesIslandLayout.h"
#include "views/NotchShape.h"
#include "views/ShadowBlur.h"
#include "views/ShelfIslandLayout.h"

#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>

namespace brimvale {

namespace {

IslandMode modeNamed(const QString& name)
{
    return islandModeFromRawValue(name.toStdString()).value_or(IslandMode::media);
}

std::optional<IslandAnimation> animationNamed(const QString& name)
{
    return islandAnimationNamed(name.toStdString());
}

// QEasingCurve takes a plain function, so each spring gets one of its own. At its settling time a
// spring is still a hair from rest; the animation's last frame lands on the target exactly, or the
// island would keep a fraction of a pixel from its size until the next change.
template <IslandAnimation animation> qreal springCurve(qreal progress)
{
    if (progress >= 1) return 1;
    const AnimationPreset spring = preset(animation);
    return spring.progress(progress * spring.settlingTime());
}

QEasingCurve::EasingFunction springCurveOf(IslandAnimation animation)
{
    switch (animation) {
    case IslandAnimation::islandResize: return &springCurve<IslandAnimation::islandResize>;
    case IslandAnimation::islandContent: return &springCurve<IslandAnimation::islandContent>;
    case IslandAnimation::islandSnappy: return &springCurve<IslandAnimation::islandSnappy>;
    case IslandAnimation::islandQuick: return &springCurve<IslandAnimation::islandQuick>;
    }
    return &springCurve<IslandAnimation::islandResize>;
}

QVariantMap shadowOf(const Shadow& shadow)
{
    return {{"color", toQColor(shadow.color)},
            {"radius", shadow.radius},
            {"x", shadow.offset.x},
            {"y", shadow.offset.y},
            {"extent", ShadowBlur::extent(shadow.radius)}};
}

// The cubic Bézier of an ease-out as QML's Easing.BezierSpline takes it: both control points, then
// the end point.
QVariantList easeOutCurve()
{
    const auto& points = EaseOut::controlPoints;
    return {points[0].x, points[0].y, points[1].x, points[1].y, 1.0, 1.0};
}

int milliseconds(const EaseOut& animation)
{
    return static_cast<int>(std::lround(animation.duration * 1000));
}

QVariantMap makeMetrics()
{
    using Strip = CompactStripLayout;
    using Background = ExpandedIslandBackground;
    using Tab = IslandTabButtonStyle;
    using Media = MediaIslandLayout;
    using Scrubber = MediaScrubber;
    using Placeholder = ArtworkPlaceholder;
    using Pill = PillButtonStyle;
    using Empty = EmptyStateStyle;
    using Clipboard = ClipboardIslandLayout;
    using Row = ClipboardRowStyle;
    using Feedback = ClipboardCopyFeedback;
    using Calendar = CalendarIslandLayout;
    using Header = TabHeaderStyle;
    using Notes = NotesIslandLayout;
    using NoteRow = NoteRowStyle;
    using Editor = NoteEditorStyle;
    using Shelf = ShelfIslandLayout;
    using Grid = ShelfGrid;
    using Tile = ShelfTileStyle;
    using Mirror = MirrorIslandLayout;
    QVariantList gradient;
    for (const Color& color : Placeholder::gradient)
        gradient.append(toQColor(color));
    return {
        {"expandedTopRadius", expandedNotchShape.topCornerRadius},
        {"expandedBottomRadius", expandedNotchShape.bottomCornerRadius},
        {"collapsedTopRadius", collapsedNotchShape.topCornerRadius},
        {"collapsedBottomRadius", collapsedNotchShape.bottomCornerRadius},
        {"backgroundColor", toQColor(Background::fill)},
        {"topCoverHeight", Background::topCoverHeight},
        {"topCoverSideInset", Background::topCoverSideInset},
        {"rimColor", toQColor(Background::rimColor)},
        {"rimLineWidth", Background::rimLineWidth},
        {"backgroundShadow", shadowOf(Background::shadow)},
        {"contentEntryScale", expandedContentEntryScale},
        {"dropIndicatorWidth", DropIndicator::size.width},
        {"dropIndicatorHeight", DropIndicator::size.height},
        {"dropIndicatorColor", toQColor(DropIndicator::fill)},
        {"compactArtworkRadius", Strip::artworkCornerRadius},
        {"compactLeadingInset", Strip::leadingInset},
        {"compactTrailingInset", Strip::trailingInset},
        {"tabIconFont", fontOf(Tab::iconFont)},
        {"tabPillWidth", Tab::pillSize.width},
        {"tabPillHeight", Tab::pillSize.height},
        {"tabHitWidth", Tab::hitSize.width},
        {"tabHitHeight", Tab::hitSize.height},
        {"barCount", AudioBars::barCount},
        {"barWidth", AudioBars::barWidth},
        {"barSpacing", AudioBars::spacing},
        {"barsContentWidth", AudioBars::contentWidth},
        {"barsPausedOpacity", AudioBars::pausedOpacity},
        {"barsPlayStateMs", AudioBars::playStateChange.duration * 1000},
        {"mediaArtworkSize", Media::artworkSize.width},
        {"mediaArtworkRadius", Media::artworkCornerRadius},
        {"mediaRowSpacing", Media::rowSpacing},
        {"mediaColumnSpacing", Media::columnSpacing},
        {"mediaTitleSpacing", Media::titleSpacing},
        {"mediaTextBlockSpacing", Media::textBlockSpacing},
        {"mediaButtonSpacing", Media::buttonSpacing},
        {"mediaTitleFont", fontOf(Media::titleFont)},
        {"mediaArtistFont", fontOf(Media::artistFont)},
        {"mediaButtonFont", fontOf(Media::buttonFont)},
        {"mediaButtonSize", Media::buttonSize.width},
        {"backwardIcon", toQString(Media::backwardIconName)},
        {"forwardIcon", toQString(Media::forwardIconName)},
        {"scrubberRebuildMs", Scrubber::rebuildInterval * 1000},
        {"scrubberTrackHeight", Scrubber::trackHeight},
        {"scrubberHitHeight", Scrubber::hitHeight},
        {"scrubberPadding", Scrubber::horizontalPadding},
        {"scrubberSpacing", Scrubber::spacing},
        {"scrubberTrackColor", toQColor(Scrubber::trackColor)},
        {"scrubberFillColor", toQColor(Scrubber::fillColor)},
        {"scrubberKnobColor", toQColor(Scrubber::knobColor)},
        {"scrubberKnobShadow", shadowOf(Scrubber::knobShadow)},
        {"scrubberDragMs", Scrubber::dragChange.duration * 1000},
        {"scrubberTimeFont", fontOf(Scrubber::timeFont)},
        {"scrubberTimeColor", toQColor(Scrubber::timeColor)},
        {"placeholderGradient", gradient},
        {"placeholderGlyph", toQString(Placeholder::glyphName)},
        {"placeholderGlyphSize", Placeholder::glyphFont.pointSize},
        {"placeholderGlyphColor", toQColor(Placeholder::glyphColor)},
        {"primaryLabelColor", toQColor(primaryLabelColor)},
        {"focusRingWidth", FocusRingStyle::lineWidth},
        {"focusRingOutset", FocusRingStyle::outset},
        {"secondaryLabelColor", toQColor(secondaryLabelColor)},
        {"easeOutCurve", easeOutCurve()},
        {"pillFont", fontOf(Pill::font)},
        {"pillSpacing", Pill::spacing},
        {"pillHorizontalPadding", Pill::horizontalPadding},
        {"pillVerticalPadding", Pill::verticalPadding},
        {"pillBackgroundOpacity", Pill::defaultBackgroundOpacity},
        {"emptyStateIconFont", fontOf(Empty::iconFont)},
        {"emptyStateTitleFont", fontOf(Empty::titleFont)},
        {"emptyStateSpacing", Empty::spacing},
        {"emptyStateColor", toQColor(Empty::color)},
        {"tabHeaderTitleFont", fontOf(Header::titleFont)},
        {"mirrorSpacing", Mirror::spacing},
        {"mirrorTitle", toQString(Mirror::title)},
        {"mirrorStopIcon", toQString(Mirror::stopIconName)},
        {"mirrorStopLabel", toQString(Mirror::stopLabel)},
        {"mirrorFrameRadius", Mirror::frameCornerRadius},
        {"mirrorFrameFill", toQColor(Mirror::frameFill)},
        {"mirrorDashLength", Mirror::dashLength},
        {"mirrorDashGap", Mirror::dashGap},
        {"mirrorMiterLimit", Mirror::miterLimit},
        {"mirrorMessageSpacing", Mirror::messageSpacing},
        {"mirrorMessagePadding", Mirror::messagePadding},
        {"mirrorMessageIconFont", fontOf(Mirror::messageIconFont)},
        {"mirrorMessageTitleFont", fontOf(Mirror::messageTitleFont)},
        {"mirrorMessageColor", toQColor(Mirror::messageColor)},
        {"mirrorSubtitleFont", fontOf(Mirror::subtitleFont)},
        {"mirrorSubtitleColor", toQColor(Mirror::subtitleColor)},
        {"mirrorSubtitlePadding", Mirror::subtitleHorizontalPadding},
        {"tabHeaderCountFont", fontOf(Header::countFont)},
        {"tabHeaderCountColor", toQColor(Header::countColor)},
        {"tabHeaderItemSpacing", Header::itemSpacing},
        {"tabHeaderSpacingBelow", Header::spacingBelow},
        {"clipboardTitle", toQString(Clipboard::title)},
        {"clipboardClearIcon", toQString(Clipboard::clearIconName)},
        {"clipboardClearLabel", toQString(Clipboard::clearLabel)},
        {"clipboardClearToolTip", toQString(Clipboard::clearToolTip)},
        {"clipboardClearOpacity", Clipboard::clearBackgroundOpacity},
        {"clipboardClearAnimation", toQString(name(Clipboard::clearAnimation))},
        {"clipboardEmptyIcon", toQString(Clipboard::emptyIconName)},
        {"clipboardEmptyTitle", toQString(Clipboard::emptyTitle)},
        {"clipboardListSpacing", Clipboard::listSpacing},
        {"clipboardListTrailingPadding", Clipboard::listTrailingPadding},
        {"scrollIndicatorWidth", Clipboard::scrollIndicatorWidth},
        {"scrollIndicatorInset", Clipboard::scrollIndicatorInset},
        {"scrollIndicatorColor", toQColor(Clipboard::scrollIndicatorColor)},
        {"clipboardRowFont", fontOf(Row::textFont)},
        {"clipboardRowTextColor", toQColor(Row::textColor)},
        {"clipboardRowSpacing", Row::spacing},
        {"clipboardRowPadding", Row::padding},
        {"clipboardRowBackground", toQColor(Row::background)},
        {"clipboardRowRadius", Row::cornerRadius},
        {"copyFeedbackAppearMs", milliseconds(Feedback::appearance)},
        {"copyFeedbackDisappearMs", milliseconds(Feedback::disappearance)},
        {"calendarColumns", Calendar::columnCount},
        {"calendarSpacing", Calendar::spacing},
        {"calendarHeaderSpacing", Calendar::headerSpacing},
        {"calendarRowSpacing", Calendar::rowSpacing},
        {"calendarColumnSpacing", Calendar::columnSpacing},
        {"calendarBottomPadding", Calendar::bottomPadding},
        {"calendarMonthYearFont", fontOf(Calendar::monthYearFont)},
        {"calendarMonthYearColor", toQColor(Calendar::monthYearColor)},
        {"calendarWeekdayDayFont", fontOf(Calendar::weekdayDayFont)},
        {"calendarWeekdayLabelFont", fontOf(Calendar::weekdayLabelFont)},
        {"calendarSecondaryColor", toQColor(Calendar::secondaryColor)},
        {"notesTitle", toQString(Notes::title)},
        {"newNoteIcon", toQString(Notes::newNoteIconName)},
        {"newNoteIconFont", fontOf(Notes::newNoteIconFont)},
        {"newNoteWidth", Notes::newNoteButtonSize.width},
        {"newNoteHeight", Notes::newNoteButtonSize.height},
        {"newNoteBackground", toQColor(Notes::newNoteBackground)},
        {"newNoteToolTip", toQString(Notes::newNoteToolTip)},
        {"notesEmptyIcon", toQString(Notes::emptyIconName)},
        {"notesEmptyTitle", toQString(Notes::emptyTitle)},
        {"notesListSpacing", Notes::listSpacing},
        {"notesListTrailingPadding", Notes::listTrailingPadding},
        {"notesFaceAnimation", toQString(name(Notes::faceAnimation))},
        {"noteRowSpacing", NoteRow::spacing},
        {"noteRowTextSpacing", NoteRow::textSpacing},
        {"noteRowPadding", NoteRow::padding},
        {"noteRowBackground", toQColor(NoteRow::background)},
        {"noteRowRadius", NoteRow::cornerRadius},
        {"noteRowTitleFont", fontOf(NoteRow::titleFont)},
        {"noteRowTitleColor", toQColor(NoteRow::titleColor)},
        {"noteRowPreviewFont", fontOf(NoteRow::previewFont)},
        {"noteRowPreviewColor", toQColor(NoteRow::previewColor)},
        {"noteRowDateFont", fontOf(NoteRow::dateFont)},
        {"noteRowDateColor", toQColor(NoteRow::dateColor)},
        {"noteRowDeleteIcon", toQString(NoteRow::deleteIconName)},
        {"noteRowDeleteFont", fontOf(NoteRow::deleteIconFont)},
        {"noteRowDeleteColor", toQColor(NoteRow::deleteColor)},
        {"noteRowDeleteToolTip", toQString(NoteRow::deleteToolTip)},
        {"noteEditorSpacing", Editor::spacing},
        {"noteToolbarSpacing", Editor::toolbarSpacing},
        {"noteBackIcon", toQString(Editor::backIconName)},
        {"noteBackLabel", toQString(Editor::backLabel)},
        {"noteBackSpacing", Editor::backSpacing},
        {"noteBackFont", fontOf(Editor::backFont)},
        {"noteToolbarColor", toQColor(Editor::toolbarColor)},
        {"noteDeleteIcon", toQString(Editor::deleteIconName)},
        {"noteDeleteFont", fontOf(Editor::deleteIconFont)},
        {"noteDeleteToolTip", toQString(Editor::deleteToolTip)},
        {"noteTitlePlaceholder", toQString(Editor::titlePlaceholder)},
        {"noteTitleFont", fontOf(Editor::titleFont)},
        {"noteTitlePaddingH", Editor::titlePadding.leading},
        {"noteTitlePaddingV", Editor::titlePadding.top},
        {"noteTitleRadius", Editor::titleCornerRadius},
        {"noteBodyFont", fontOf(Editor::bodyFont)},
        {"noteBodyPadding", Editor::bodyPadding},
        {"noteBodyRadius", Editor::bodyCornerRadius},
        {"noteFieldBackground", toQColor(Editor::fieldBackground)},
        {"noteTextColor", toQColor(Editor::textColor)},
        {"notePlaceholderColor", toQColor(Editor::placeholderColor)},
        {"shelfTitle", toQString(Shelf::title)},
        {"shelfEmptyIcon", toQString(Shelf::emptyIconName)},
        {"shelfEmptyTitle", toQString(Shelf::emptyTitle)},
        {"shelfColumnSpacing", Grid::columnSpacing},
        {"shelfRowSpacing", Grid::rowSpacing},
        {"shelfIconSide", Tile::iconSide()},
        {"shelfNameFont", fontOf(Tile::nameFont)},
        {"shelfNameColor", toQColor(Tile::nameColor)},
        {"shelfRemoveIcon", toQString(Tile::removeIconName)},
        {"shelfRemoveSide", Tile::removeSide()},
        {"shelfRemoveColor", toQColor(Tile::removeColor)},
        {"shelfTileSpacing", Tile::spacing},
        {"shelfTilePadding", Tile::padding},
        {"shelfTileBackground", toQColor(Tile::background)},
        {"shelfTileRadius", Tile::cornerRadius},
    };
}

} // namespace

QtIslandStyle::QtIslandStyle(QObject* parent)
    : QObject(parent)
    , metrics_(makeMetrics())
{
}

QEasingCurve QtIslandStyle::easing(const QString& animation) const
{
    QEasingCurve curve;
    curve.setCustomType(springCurveOf(animationNamed(animation).value_or(IslandAnimation::islandResize)));
    return curve;
}

int QtIslandStyle::durationMs(const QString& animation) const
{
    const AnimationPreset spring = preset(animationNamed(animation).value_or(IslandAnimation::islandResize));
    return static_cast<int>(std::ceil(spring.settlingTime() * 1000));
}

QVariantMap QtIslandStyle::expandedInsets(const QString& mode) const
{
    const EdgeInsets insets = expandedContentInsets(modeNamed(mode));
    return {{"top", insets.top}, {"leading", insets.leading}, {"bottom", insets.bottom}, {"trailing", insets.trailing}};
}

double QtIslandStyle::expandedSpacing(const QString& mode) const
{
    return expandedIslandSpacing(modeNamed(mode));
}

double QtIslandStyle::expandedContentTopInset(const QString& mode, double notchWidth, double notchHeight) const
{
    return brimvale::expandedContentTopInset(modeNamed(mode), {notchWidth, notchHeight});
}

double QtIslandStyle::dropIndicatorTopInset(double notchWidth, double notchHeight) const
{
    return DropIndicator::topInset({notchWidth, notchHeight});
}

double QtIslandStyle::outlineShoulder(double width, double height, double topCornerRadius) const
{
    return NotchShape{topCornerRadius, 0}.effectiveTopRadius({width, height});
}

QString QtIslandStyle::nowPlayingName(const QString& title, const QString& artist) const
{
    return QString::fromStdString(nowPlayingAccessibleName(title.toStdString(), artist.toStdString()));
}

QVariantMap QtIslandStyle::compactStrip(double notchWidth, double notchHeight, bool showEqualizer) const
{
    const CompactStripLayout layout = compactStripLayout({notchWidth, notchHeight}, showEqualizer);
    return {{"artworkSide", layout.artworkSide},
            {"cameraGap", layout.cameraGap},
            {"barsWidth", layout.barsFrame ? layout.barsFrame->width : 0},
            {"barsHeight", layout.barsFrame ? layout.barsFrame->height : 0},
            {"trailingItemWidth", layout.trailingItemWidth()}};
}

QString QtIslandStyle::tabIcon(const QString& mode) const
{
    return toQString(tabIconName(modeNamed(mode)));
}

QString QtIslandStyle::tabLabel(const QString& mode) const
{
    return QString::fromStdString(label(modeNamed(mode)));
}

QColor QtIslandStyle::tabIconColor(bool selected, const QColor& accent) const
{
    return toQColor(IslandTabButtonStyle::iconColor(selected, fromQColor(accent)));
}

QColor QtIslandStyle::tabBackground(bool selected, const QColor& accent) const
{
    return toQColor(IslandTabButtonStyle::background(selected, fromQColor(accent)));
}

double QtIslandStyle::calendarColumnWidth(double availableWidth) const
{
    return CalendarIslandLayout::columnWidth(availableWidth);
}

QVariantMap QtIslandStyle::calendarDayCell(bool isToday, const QColor& accent) const
{
    using Calendar = CalendarIslandLayout;
    return {{"font", fontOf(Calendar::dayCellFont(isToday))},
            {"textColor", toQColor(Calendar::dayCellTextColor(isToday))},
            {"background", toQColor(Calendar::dayCellBackground(isToday, fromQColor(accent)))}};
}

double QtIslandStyle::barHeight(int index, double time, bool isPlaying) const
{
    return AudioBars::barHeight(index, time, isPlaying);
}

QUrl QtIslandStyle::artworkUrl(const QString& location) const
{
    const auto value = location.isEmpty() ? std::nullopt : std::optional<std::string>(location.toStdString());
    switch (brimvale::artworkSource(value)) {
    case ArtworkSource::none: return {};
    case ArtworkSource::web: return QUrl(location);
    case ArtworkSource::cache: return QtArtworkImageProvider::urlFor(location);
    }
    return {};
}

QString QtIslandStyle::playPauseIcon(bool isPlaying) const
{
    return toQString(MediaIslandLayout::playPauseIconName(isPlaying));
}

QString QtIslandStyle::timeString(double seconds) const
{
    return QString::fromStdString(brimvale::timeString(seconds));
}

bool QtIslandStyle::scrubberShown(double duration) const
{
    return MediaScrubber::isShown(duration);
}

QVariantMap QtIslandStyle::scrubber(double position, double duration, bool isDragging, double dragFraction,
                                    double width) const
{
    const MediaScrubber scrubber{position, duration, isDragging, dragFraction};
    return {{"fraction", scrubber.shownFraction()},
            {"fillWidth", scrubber.fillWidth(width)},
            {"knobDiameter", scrubber.knobDiameter()},
            {"knobOffset", scrubber.knobOffset(width)},
            {"elapsedText", QString::fromStdString(scrubber.elapsedText())},
            {"durationText", QString::fromStdString(scrubber.durationText())},
            {"value", scrubber.accessibleValue()},
            {"valueText", QString::fromStdString(scrubber.accessibleValueText())},
            {"stepBackTarget", scrubber.keySeekTarget(-1)},
            {"stepOnTarget", scrubber.keySeekTarget(+1)}};
}

double QtIslandStyle::scrubberFractionAt(double x, double width) const
{
    return MediaScrubber::fractionAt(x, width);
}

QColor QtIslandStyle::pillBackground(double opacity) const
{
    return toQColor(PillButtonStyle::background(opacity));
}

QString QtIslandStyle::tabCount(int count) const
{
    return QString::fromStdString(TabHeaderStyle::countText(static_cast<std::size_t>(std::max(count, 0))));
}

bool QtIslandStyle::clipboardShowsClear(int count) const
{
    return ClipboardIslandLayout::showsClearButton(static_cast<std::size_t>(std::max(count, 0)));
}

QVariantMap QtIslandStyle::copyPill(bool didCopy) const
{
    const auto pill = ClipboardRowStyle::copyPill(didCopy);
    return {{"icon", toQString(pill.iconName)},
            {"label", toQString(pill.label)},
            {"backgroundOpacity", pill.backgroundOpacity}};
}

double QtIslandStyle::clipboardRowTextWidth(double rowWidth, double pillWidth) const
{
    return ClipboardRowStyle::maxTextWidth(rowWidth, pillWidth);
}

double QtIslandStyle::notesHeaderTrailingPadding(bool editorShown) const
{
    return NotesIslandLayout::headerTrailingPadding(editorShown);
}

bool QtIslandStyle::notesShowsCount(bool editorShown) const
{
    return NotesIslandLayout::showsCount(editorShown);
}

double QtIslandStyle::noteRowTextWidth(double rowWidth, double trailingWidth) const
{
    return NoteRowStyle::maxTextWidth(rowWidth, trailingWidth);
}

QString QtIslandStyle::noteInitialFocus(bool titleEmpty, bool textEmpty) const
{
    return NoteEditorStyle::initialFocus(titleEmpty, textEmpty) == NoteEditorStyle::Field::title
               ? QStringLiteral("title")
               : QStringLiteral("body");
}

int QtIslandStyle::noteBodyWrapMode(const QString& text) const
{
    // The values of QQuickTextEdit::WrapMode, which are QTextOption's.
    return NoteEditorStyle::bodyBreaksAnywhere(text.toStdString()) ? QTextOption::WrapAnywhere
                                                                    : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

int QtIslandStyle::noteBodyWrapModeAfterEdit(const QString& text, int position, int currentMode) const
{
    if (currentMode == QTextOption::WrapAnywhere) return noteBodyWrapMode(text);
    const auto reach = static_cast<qsizetype>(NoteEditorStyle::editReach);
    const qsizetype from = std::clamp<qsizetype>(position - reach, 0, text.size());
    return noteBodyWrapMode(text.mid(from, 2 * reach));
}

int QtIslandStyle::noteBodyWrapModeForPaste(const QString& text, const QString& pasted) const
{
    return noteBodyWrapMode(NoteEditorStyle::bodyBreaksAnywhere(pasted.toStdString()) ? pasted : text);
}

int QtIslandStyle::shelfColumnCount(double width) const
{
    return ShelfGrid::columnCount(width);
}

double QtIslandStyle::shelfColumnWidth(double width) const
{
    return ShelfGrid::columnWidth(width);
}

double QtIslandStyle::shelfTileHeight(double nameLineHeight) const
{
    return ShelfTileStyle::height(nameLineHeight);
}

double QtIslandStyle::shelfNameWidth(double tileWidth) const
{
    return ShelfTileStyle::maxNameWidth(tileWidth);
}

} // namespace brimvale
