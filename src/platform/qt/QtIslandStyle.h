#pragma once

#include "platform/qt/QtIslandMetrics.h"
#include "platform/qt/QtNoteBodyLoader.h"

#include <QColor>
#include <QEasingCurve>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brimvale {

// The island views' numbers, texts and formulas, handed to QML from the core's view rules, so that
// the QML files only bind and draw. Registered as the QML singleton "IslandStyle".
//
// Stateless; every call may come from the QML engine on the main thread.
class QtIslandStyle : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(IslandStyle)
    QML_SINGLETON
    // Fixed sizes, insets, radii, opacities, colours and texts, one object per view.
    Q_PROPERTY(brimvale::QtIslandMetrics* island MEMBER island_ CONSTANT)
    Q_PROPERTY(brimvale::QtStripMetrics* strip MEMBER strip_ CONSTANT)
    Q_PROPERTY(brimvale::QtTabMetrics* tab MEMBER tab_ CONSTANT)
    Q_PROPERTY(brimvale::QtBarsMetrics* bars MEMBER bars_ CONSTANT)
    Q_PROPERTY(brimvale::QtMediaMetrics* media MEMBER media_ CONSTANT)
    Q_PROPERTY(brimvale::QtScrubberMetrics* scrubber MEMBER scrubber_ CONSTANT)
    Q_PROPERTY(brimvale::QtPlaceholderMetrics* placeholder MEMBER placeholder_ CONSTANT)
    Q_PROPERTY(brimvale::QtSharedMetrics* shared MEMBER shared_ CONSTANT)
    Q_PROPERTY(brimvale::QtPillMetrics* pill MEMBER pill_ CONSTANT)
    Q_PROPERTY(brimvale::QtEmptyStateMetrics* emptyState MEMBER emptyState_ CONSTANT)
    Q_PROPERTY(brimvale::QtTabHeaderMetrics* tabHeader MEMBER tabHeader_ CONSTANT)
    Q_PROPERTY(brimvale::QtMirrorMetrics* mirror MEMBER mirror_ CONSTANT)
    Q_PROPERTY(brimvale::QtClipboardMetrics* clipboard MEMBER clipboard_ CONSTANT)
    Q_PROPERTY(brimvale::QtCalendarMetrics* calendar MEMBER calendar_ CONSTANT)
    Q_PROPERTY(brimvale::QtNotesMetrics* notes MEMBER notes_ CONSTANT)
    Q_PROPERTY(brimvale::QtNoteRowMetrics* noteRow MEMBER noteRow_ CONSTANT)
    Q_PROPERTY(brimvale::QtNoteEditorMetrics* noteEditor MEMBER noteEditor_ CONSTANT)
    Q_PROPERTY(brimvale::QtShelfMetrics* shelf MEMBER shelf_ CONSTANT)

public:
    explicit QtIslandStyle(QObject* parent = nullptr);

    // The spring of a named animation as an easing curve over its settling time.
    Q_INVOKABLE QEasingCurve easing(const QString& animation) const;
    Q_INVOKABLE int durationMs(const QString& animation) const;

    Q_INVOKABLE brimvale::QtEdgeInsets expandedInsets(const QString& mode) const;
    Q_INVOKABLE double expandedSpacing(const QString& mode) const;
    Q_INVOKABLE double expandedContentTopInset(const QString& mode, double notchWidth, double notchHeight) const;
    Q_INVOKABLE double dropIndicatorTopInset(double notchWidth, double notchHeight) const;
    // How far the outline's sides lie inside its frame below the shoulders (its effective top radius).
    Q_INVOKABLE double outlineShoulder(double width, double height, double topCornerRadius) const;
    // artworkSide, cameraGap, barsWidth, barsHeight (0 without bars), trailingItemWidth.
    Q_INVOKABLE QVariantMap compactStrip(double notchWidth, double notchHeight, bool showEqualizer) const;
    Q_INVOKABLE QString nowPlayingName(const QString& title, const QString& artist) const;
    Q_INVOKABLE QString tabIcon(const QString& mode) const;
    Q_INVOKABLE QString tabLabel(const QString& mode) const;
    Q_INVOKABLE QColor tabIconColor(bool selected, const QColor& accent) const;
    Q_INVOKABLE QColor tabBackground(bool selected, const QColor& accent) const;

    // The width of each of the calendar's seven columns in a grid `availableWidth` wide.
    Q_INVOKABLE double calendarColumnWidth(double availableWidth) const;
    // font, textColor and background of a day's cell: today on a pill in the accent colour.
    Q_INVOKABLE QVariantMap calendarDayCell(bool isToday, const QColor& accent) const;

    // Where the cover's picture is loaded from: a web address, or the artwork cache for a file or
    // an inline image; empty when there is nothing to load and the placeholder stays.
    Q_INVOKABLE QUrl artworkUrl(const QString& location) const;
    Q_INVOKABLE QString playPauseIcon(bool isPlaying) const;

    Q_INVOKABLE QString timeString(double seconds) const;
    Q_INVOKABLE bool scrubberShown(double duration) const;
    // fraction, fillWidth, knobDiameter, knobOffset, elapsedText, durationText for one frame.
    Q_INVOKABLE QVariantMap scrubberFrame(double position, double duration, bool isDragging, double dragFraction,
                                          double width) const;
    Q_INVOKABLE double scrubberFractionAt(double x, double width) const;

    // The pill button's fill at `opacity`.
    Q_INVOKABLE QColor pillBackground(double opacity) const;
    // The number a tab's header shows.
    Q_INVOKABLE QString tabCount(int count) const;
    Q_INVOKABLE bool clipboardShowsClear(int count) const;
    // icon, label, backgroundOpacity of a row's Copy pill.
    Q_INVOKABLE QVariantMap copyPill(bool didCopy) const;
    Q_INVOKABLE double clipboardRowTextWidth(double rowWidth, double pillWidth) const;

    Q_INVOKABLE double notesHeaderTrailingPadding(bool editorShown) const;
    Q_INVOKABLE bool notesShowsCount(bool editorShown) const;
    // The widest a row's title and preview may be beside its date and delete button.
    Q_INVOKABLE double noteRowTextWidth(double rowWidth, double trailingWidth) const;
    // "title" or "body": the field that takes the cursor when a note is opened.
    Q_INVOKABLE QString noteInitialFocus(bool titleEmpty, bool textEmpty) const;
    // TextEdit.Wrap, or TextEdit.WrapAnywhere for a body with a word too long for the former.
    Q_INVOKABLE int noteBodyWrapMode(const QString& text) const;
    // The same for the body field's text, as `body` keeps it, after an edit at `position`, given
    // the wrapping the field has: a body wrapped at words looks only around the edit; one broken
    // anywhere looks at the whole text, since the long word may have gone.
    Q_INVOKABLE int noteBodyWrapModeAfterEdit(brimvale::QtNoteBodyLoader* body, int position, int currentMode) const;
    // The same for the field's text once `pasted` goes into it. Asked before the paste: the text is
    // laid out as it goes in, with the wrapping it finds.
    Q_INVOKABLE int noteBodyWrapModeForPaste(brimvale::QtNoteBodyLoader* body, const QString& pasted) const;
    Q_INVOKABLE int shelfColumnCount(double width) const;
    Q_INVOKABLE double shelfColumnWidth(double width) const;
    Q_INVOKABLE double shelfTileHeight(double nameLineHeight) const;
    Q_INVOKABLE double shelfNameWidth(double tileWidth) const;

private:
    QtIslandMetrics* island_ = new QtIslandMetrics(this);
    QtStripMetrics* strip_ = new QtStripMetrics(this);
    QtTabMetrics* tab_ = new QtTabMetrics(this);
    QtBarsMetrics* bars_ = new QtBarsMetrics(this);
    QtMediaMetrics* media_ = new QtMediaMetrics(this);
    QtScrubberMetrics* scrubber_ = new QtScrubberMetrics(this);
    QtPlaceholderMetrics* placeholder_ = new QtPlaceholderMetrics(this);
    QtSharedMetrics* shared_ = new QtSharedMetrics(this);
    QtPillMetrics* pill_ = new QtPillMetrics(this);
    QtEmptyStateMetrics* emptyState_ = new QtEmptyStateMetrics(this);
    QtTabHeaderMetrics* tabHeader_ = new QtTabHeaderMetrics(this);
    QtMirrorMetrics* mirror_ = new QtMirrorMetrics(this);
    QtClipboardMetrics* clipboard_ = new QtClipboardMetrics(this);
    QtCalendarMetrics* calendar_ = new QtCalendarMetrics(this);
    QtNotesMetrics* notes_ = new QtNotesMetrics(this);
    QtNoteRowMetrics* noteRow_ = new QtNoteRowMetrics(this);
    QtNoteEditorMetrics* noteEditor_ = new QtNoteEditorMetrics(this);
    QtShelfMetrics* shelf_ = new QtShelfMetrics(this);
};

} // namespace brimvale
