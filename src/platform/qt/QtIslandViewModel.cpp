#include "platform/qt/QtIslandViewModel.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtShelfDrag.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace brimvale {

namespace {

QStringList tabNames(const std::vector<IslandMode>& modes)
{
    QStringList names;
    for (IslandMode mode : modes)
        names.append(toQString(rawValue(mode)));
    return names;
}

// A new sample moves the scrubber visibly only when it disagrees with the old one by more than
// the time text shows; a playing track's regular polls agree with its own estimate.
constexpr double visiblePositionDifference = 0.5;

// The item of `items` whose identifier reads `idText`; none for an item that has left the list.
// It points into the list, which any change of the model replaces: copy what outlives the call.
template <class Item> const Item* itemWithId(const std::vector<Item>& items, const QString& idText)
{
    const auto id = Uuid::parse(idText.toStdString());
    if (!id) return nullptr;
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.id == *id; });
    return found == items.end() ? nullptr : &*found;
}

} // namespace

QtIslandViewModel::QtIslandViewModel(std::shared_ptr<IslandViewModel> model, const Clock& clock, Executor& mainQueue,
                                     std::function<CalendarDescription()> currentCalendar, QObject* parent)
    : QObject(parent)
    , model_(std::move(model))
    , clock_(clock)
    , clipboardEntries_(new QtClipboardListModel(mainQueue, this))
    , notes_(new QtNotesListModel(std::move(currentCalendar), this))
    , shelfItems_(new QtShelfListModel(this))
{
    // Published values are stored only after their subscribers have heard of them, so the views
    // read the view model a turn later, once every change of this turn is in place.
    // One refresh per turn, however many values change in it.
    subscriptions_.push_back(model_->willChange.connect([this] {
        if (std::exchange(refreshPending_, true)) return;
        QMetaObject::invokeMethod(this, &QtIslandViewModel::refresh, Qt::QueuedConnection);
    }));
    refresh();
}

QtIslandViewModel::~QtIslandViewModel() = default;

QString QtIslandViewModel::mode() const
{
    return toQString(rawValue(state_.mode));
}

void QtIslandViewModel::refresh()
{
    refreshPending_ = false;
    refreshState();
    refreshMedia(model_->media.get());
    refreshSettings();
    clipboardEntries_->update(model_->clipboardEntries.get());
    notes_->update(model_->notes.get());
    shelfItems_->update(model_->shelfItems.get());
}

void QtIslandViewModel::refreshState()
{
    const bool expanded = model_->isExpanded.get();
    const State now{expanded,
                    model_->mode.get(),
                    model_->shouldShowCompactPlayer(),
                    expanded && model_->isTransient(),
                    model_->islandSize(),
                    model_->notchSize.get()};
    if (now == state_) return;
    if (now.popUp && !state_.popUp) popUpAnnouncement_ = toQString(model_->popUpAnnouncement());
    state_ = now;
    Q_EMIT stateChanged();
}

void QtIslandViewModel::refreshMedia(const MediaTrack& track)
{
    const MediaTrack previous = std::exchange(shown_, track);
    const bool looksSame = previous.title == track.title && previous.artist == track.artist &&
                           previous.artworkLocation == track.artworkLocation && previous.isPlaying == track.isPlaying &&
                           previous.duration == track.duration;
    if (!looksSame) {
        title_ = toQString(track.title);
        artist_ = toQString(track.artist);
        artworkLocation_ = track.artworkLocation ? toQString(*track.artworkLocation) : QString();
        Q_EMIT mediaChanged();
    }
    const Timestamp at = clock_.now();
    if (std::abs(previous.interpolatedPosition(at) - track.interpolatedPosition(at)) > visiblePositionDifference) {
        ++positionSample_;
        Q_EMIT positionSampleChanged();
    }
}

void QtIslandViewModel::refreshSettings()
{
    SettingsStore& settings = model_->settings();
    const QColor accentColor = toQColor(settings.accentColor());
    const bool showEqualizer = settings.showEqualizer.get();
    const QStringList left = tabNames(settings.leftTabs());
    const QStringList right = tabNames(settings.rightTabs());
    if (accentColor == accentColor_ && showEqualizer == showEqualizer_ && left == leftTabs_ && right == rightTabs_) {
        return;
    }
    accentColor_ = accentColor;
    showEqualizer_ = showEqualizer;
    leftTabs_ = left;
    rightTabs_ = right;
    Q_EMIT settingsChanged();
}

double QtIslandViewModel::playbackPosition() const
{
    return shown_.interpolatedPosition(clock_.now());
}

double QtIslandViewModel::now() const
{
    return clock_.now().secondsSinceReferenceDate;
}

void QtIslandViewModel::selectTab(const QString& mode)
{
    if (const auto parsed = islandModeFromRawValue(mode.toStdString())) model_->selectTab(*parsed);
}

void QtIslandViewModel::addShelfItems(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        // Only this machine's files: a host would name someone else's.
        if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == u"localhost")) continue;
        // The path's own bytes, from its percent-encoded form: toLocalFile() spells it in UTF-8
        // and would turn a name of other bytes into a file that does not exist.
        const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        model_->addShelfItems({Url::fromFilePath(path.toStdString())});
    }
}

void QtIslandViewModel::removeShelfItem(const QString& itemId)
{
    if (const auto* item = itemWithId(model_->shelfItems.get(), itemId)) model_->removeShelfItem(ShelfItem(*item));
}

void QtIslandViewModel::dragShelfItem(const QString& itemId)
{
    QMetaObject::invokeMethod(
        this,
        [this, itemId] {
            if (const auto* item = itemWithId(model_->shelfItems.get(), itemId))
                QtShelfDrag::exec(ShelfItem(*item), this);
        },
        Qt::QueuedConnection);
}

void QtIslandViewModel::copy(const QString& entryId)
{
    // A copy of the entry: copying moves it, which replaces the list it was found in.
    const auto* found = itemWithId(model_->clipboardEntries.get(), entryId);
    if (!found) return;
    const ClipboardEntry entry = *found;
    model_->copy(entry);
    clipboardEntries_->copied(entry.id);
}

QString QtIslandViewModel::createNote()
{
    return toQString(model_->addNote().id.text());
}

void QtIslandViewModel::updateNoteTitle(const QString& noteId, const QString& title)
{
    // The id is copied: the update replaces the list the note lies in.
    if (const NoteItem* note = itemWithId(model_->notes.get(), noteId))
        model_->updateNote(Uuid(note->id), title.toStdString(), std::nullopt);
}

void QtIslandViewModel::updateNoteBody(const QString& noteId, QtNoteBodyLoader* body)
{
    if (!body) return;
    if (const NoteItem* note = itemWithId(model_->notes.get(), noteId))
        model_->updateNote(Uuid(note->id), std::nullopt, body->wholeText().toStdString());
}

void QtIslandViewModel::readClipboardForPaste()
{
    readForPaste(Pasteboard::PasteSource::clipboard);
}

void QtIslandViewModel::readSelectionForPaste()
{
    readForPaste(Pasteboard::PasteSource::selection);
}

void QtIslandViewModel::readForPaste(Pasteboard::PasteSource source)
{
    model_->readForPaste(source, [self = QPointer(this)](std::optional<SharedText> text) {
        if (self && text && !text->empty()) Q_EMIT self->clipboardReadForPaste(toQString(text->str()));
    });
}

void QtIslandViewModel::removeNote(const QString& noteId)
{
    if (const auto id = Uuid::parse(noteId.toStdString())) model_->removeNote(*id);
}

QString QtIslandViewModel::noteTitle(const QString& noteId) const
{
    const NoteItem* note = itemWithId(model_->notes.get(), noteId);
    return note ? toQString(note->title) : QString();
}

QString QtIslandViewModel::noteText(const QString& noteId) const
{
    const NoteItem* note = itemWithId(model_->notes.get(), noteId);
    return note ? toQString(note->text) : QString();
}

void QtIslandViewModel::setEditingText(bool editing)
{
    if (std::exchange(editingText_, editing) == editing) return;
    Q_EMIT editingTextChanged();
}

void QtIslandViewModel::setScreenRefreshRate(double hertz)
{
    if (!(hertz > 0) || hertz == screenRefreshRate_) return;
    screenRefreshRate_ = hertz;
    Q_EMIT screenRefreshRateChanged();
}

} // namespace brimvale
