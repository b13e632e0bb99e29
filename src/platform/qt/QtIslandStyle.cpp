/*
 * Answers QML's questions about sizes, colours, texts and animation curves by handing them to the
 * core's view rules and converting the results to Qt types. Mode and animation names arrive as
 * strings and are parsed first, with a fallback for names the core does not know. Related answers
 * travel together in a QVariantMap, whose keys are looked up by name at run time. No method here
 * stores anything, so callers pass in what an answer depends on; the note wrapping methods for
 * edits and pastes also read the field's text from its loader. The easing curve and the duration
 * of an animation have to be used as a pair.
 */
#include "platform/qt/QtIslandStyle.h"

#include "island/AnimationPreset.h"
#include "platform/qt/QtArtworkImageProvider.h"
#include "platform/qt/QtConversions.h"
#include "views/AlbumArtworkImage.h"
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

#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>

namespace brimvale {

namespace {

// An unrecognised name becomes media instead of an error, so a mistyped mode in QML shows up as
// media's insets, icon or label.
IslandMode modeNamed(const QString& name)
{
    return islandModeFromRawValue(name.toStdString()).value_or(IslandMode::media);
}

// Leaves an unknown name empty so that the caller picks the fallback. easing() and durationMs()
// must pick the same one, or a curve would run over another spring's time.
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
    // Progress runs from 0 to 1 while the spring is evaluated in seconds: with a settling time of
    // 0.8 s, a progress of 0.5 reads the spring at 0.4 s.
    return spring.progress(progress * spring.settlingTime());
}

// Turns a run-time value into one of the template's instantiations, since a plain function pointer
// cannot carry which spring it is for. A new animation needs a case here, or it moves like
// islandResize.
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

} // namespace

// The metrics objects are created by the member initialisers in the class. These run after the
// QObject base is built, so `this` can already be their parent, and Qt deletes them along with
// this object.
QtIslandStyle::QtIslandStyle(QObject* parent)
    : QObject(parent)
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
    // Rounded up, so the animation is not cut short of the settling time: 0.4321 s gives 433 ms,
    // not 432.
    return static_cast<int>(std::ceil(spring.settlingTime() * 1000));
}

QtEdgeInsets QtIslandStyle::expandedInsets(const QString& mode) const
{
    const EdgeInsets insets = expandedContentInsets(modeNamed(mode));
    return {insets.top, insets.leading, insets.bottom, insets.trailing};
}

double QtIslandStyle::expandedSpacing(const QString& mode) const
{
    return expandedIslandSpacing(modeNamed(mode));
}

double QtIslandStyle::expandedContentTopInset(const QString& mode, double notchWidth, double notchHeight) const
{
    // The qualification is needed: inside the class the bare name finds this method, which hides
    // the core function of the same name.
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
    // The keys are a contract with QML: a renamed key still compiles, but reads as undefined
    // there. Without a bars frame both bar sizes are present as 0, so bindings still get a number.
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
    // Only the background takes the accent; the font and text colour follow from isToday alone.
    return {{"font", QVariant::fromValue(fontOf(Calendar::dayCellFont(isToday)))},
            {"textColor", toQColor(Calendar::dayCellTextColor(isToday))},
            {"background", toQColor(Calendar::dayCellBackground(isToday, fromQColor(accent)))}};
}

QUrl QtIslandStyle::artworkUrl(const QString& location) const
{
    // The view model gives QML an empty string for a track without artwork; here that becomes a
    // missing value again before the core classifies it.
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

QVariantMap QtIslandStyle::scrubberFrame(double position, double duration, bool isDragging, double dragFraction,
                                         double width) const
{
    // One scrubber answers for the whole map, so the knob, fill and texts agree within a frame.
    // Besides what is drawn, the map carries value and valueText for accessibility, and the seek
    // targets one key step back and one on.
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
    // The width has to be the one given to scrubberFrame, or a pointer position would map to a
    // different fraction from the one drawn there.
    return MediaScrubber::fractionAt(x, width);
}

QColor QtIslandStyle::pillBackground(double opacity) const
{
    return toQColor(PillButtonStyle::background(opacity));
}

QString QtIslandStyle::tabCount(int count) const
{
    // Clamped before the cast: -1 converted straight to std::size_t would become the largest count
    // there is, while here it counts as 0.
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
    // QML gets a name rather than the enum, and any field other than the title is reported as
    // "body".
    return NoteEditorStyle::initialFocus(titleEmpty, textEmpty) == NoteEditorStyle::Field::title
               ? QStringLiteral("title")
               : QStringLiteral("body");
}

// Converts and checks all of the text it is given, so the cost grows with its length;
// noteBodyWrapModeAfterEdit passes a slice where it can.
int QtIslandStyle::noteBodyWrapMode(const QString& text) const
{
    // The values of QQuickTextEdit::WrapMode, which are QTextOption's.
    return NoteEditorStyle::bodyBreaksAnywhere(text.toStdString()) ? QTextOption::WrapAnywhere
                                                                    : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// The short check relies on the current mode being right: if the body wraps at words, it held no
// overlong word before, so a new one must touch the edit. An edit that skips this check could
// leave such a word unnoticed by later edits elsewhere.
int QtIslandStyle::noteBodyWrapModeAfterEdit(QtNoteBodyLoader* body, int position, int currentMode) const
{
    if (!body) return currentMode;
    const QString& text = body->fieldText();
    if (currentMode == QTextOption::WrapAnywhere) return noteBodyWrapMode(text);
    const auto reach = static_cast<qsizetype>(NoteEditorStyle::editReach);
    // The slice starts editReach characters before the edit and is twice that long. If the reach
    // were 100, an edit at 250 would check 150 to 350, and one at 30 would start at 0 and check up
    // to 200. A position past the end is held to the text's size, and mid() stops at the end of
    // the text.
    const qsizetype from = std::clamp<qsizetype>(position - reach, 0, text.size());
    return noteBodyWrapMode(text.mid(from, 2 * reach));
}

int QtIslandStyle::noteBodyWrapModeForPaste(QtNoteBodyLoader* body, const QString& pasted) const
{
    // The pasted text is checked first, because one overlong word in it settles the answer without
    // going through the field. Otherwise the field's existing text decides, and an absent body
    // counts as empty.
    if (NoteEditorStyle::bodyBreaksAnywhere(pasted.toStdString())) return QTextOption::WrapAnywhere;
    return noteBodyWrapMode(body ? body->fieldText() : QString());
}

// The count and shelfColumnWidth() are worked out separately from the width, so a grid has to pass
// the same width to both for its columns to fit.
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
    // The height follows from the line height passed in, so it has to be asked for again when the
    // name's font changes.
    return ShelfTileStyle::height(nameLineHeight);
}

double QtIslandStyle::shelfNameWidth(double tileWidth) const
{
    return ShelfTileStyle::maxNameWidth(tileWidth);
}

} // namespace brimvale
