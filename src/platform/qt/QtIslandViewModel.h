#pragma once

#include "island/IslandViewModel.h"
#include "platform/qt/QtClipboardListModel.h"
#include "platform/qt/QtNoteBodyLoader.h"
#include "platform/qt/QtNotesListModel.h"
#include "platform/qt/QtQmlModule.h"
#include "platform/qt/QtShelfListModel.h"
#include "support/Queue.h"
#include "support/Signal.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace brimvale {

// The island view model as QML sees it: properties that change only when what they show changes,
// and the actions the island's views may call. It holds no rule of its own; every number and
// decision comes from the core.
//
// Main thread only. Shares ownership of the view model; the settings (reached through it), the
// clock and the main queue must outlive it. Made by the overlay panel, which owns it with the views.
class QtIslandViewModel final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Island)
    QML_SINGLETON
    Q_PROPERTY(bool expanded READ expanded NOTIFY stateChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY stateChanged)
    Q_PROPERTY(bool showsCompactPlayer READ showsCompactPlayer NOTIFY stateChanged)
    Q_PROPERTY(double islandWidth READ islandWidth NOTIFY stateChanged)
    Q_PROPERTY(double islandHeight READ islandHeight NOTIFY stateChanged)
    Q_PROPERTY(double notchWidth READ notchWidth NOTIFY stateChanged)
    Q_PROPERTY(double notchHeight READ notchHeight NOTIFY stateChanged)
    // Whether the island is open as a pop-up that closes by itself, and what a screen reader is
    // told of it as it opens: fixed for the pop-up's life, so it is said once.
    Q_PROPERTY(bool popUpShown READ popUpShown NOTIFY stateChanged)
    Q_PROPERTY(QString popUpAnnouncement READ popUpAnnouncement NOTIFY stateChanged)
    Q_PROPERTY(double panelWidth READ panelWidth CONSTANT)
    // How often the screen the island is on shows a new frame, in hertz.
    Q_PROPERTY(double screenRefreshRate READ screenRefreshRate NOTIFY screenRefreshRateChanged)
    Q_PROPERTY(double panelHeight READ panelHeight CONSTANT)

    Q_PROPERTY(QString title READ title NOTIFY mediaChanged)
    Q_PROPERTY(QString artist READ artist NOTIFY mediaChanged)
    Q_PROPERTY(QString artworkLocation READ artworkLocation NOTIFY mediaChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY mediaChanged)
    Q_PROPERTY(double duration READ duration NOTIFY mediaChanged)
    // Changes when a new position sample arrives that the scrubber would show differently.
    Q_PROPERTY(int positionSample READ positionSample NOTIFY positionSampleChanged)

    Q_PROPERTY(bool showEqualizer READ showEqualizer NOTIFY settingsChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY settingsChanged)
    Q_PROPERTY(QStringList leftTabs READ leftTabs NOTIFY settingsChanged)
    Q_PROPERTY(QStringList rightTabs READ rightTabs NOTIFY settingsChanged)

    // The clipboard history, one row per entry, newest first.
    Q_PROPERTY(brimvale::QtClipboardListModel* clipboardEntries READ clipboardEntries CONSTANT)
    // The quick notes, one row per note, newest created first.
    Q_PROPERTY(brimvale::QtNotesListModel* notes READ notes CONSTANT)
    // The files on the shelf, one tile per item, newest first.
    Q_PROPERTY(brimvale::QtShelfListModel* shelfItems READ shelfItems CONSTANT)

public:
    // The singleton QML reaches: the one its window provided (see provideQmlSingleton).
    static QtIslandViewModel* create(QQmlEngine* engine, QJSEngine*)
    {
        return providedQmlSingleton<QtIslandViewModel>(engine);
    }

    // The notes list writes its dates in the locale and time zone `currentCalendar` gives.
    QtIslandViewModel(std::shared_ptr<IslandViewModel> model, const Clock& clock, Executor& mainQueue,
                      std::function<CalendarDescription()> currentCalendar, QObject* parent = nullptr);
    ~QtIslandViewModel() override;

    bool expanded() const { return model_->isExpanded.get(); }
    QString mode() const;
    bool showsCompactPlayer() const { return model_->shouldShowCompactPlayer(); }
    bool popUpShown() const { return state_.popUp; }
    QString popUpAnnouncement() const { return popUpAnnouncement_; }
    double islandWidth() const { return model_->islandSize().width; }
    double islandHeight() const { return model_->islandSize().height; }
    double notchWidth() const { return model_->notchSize.get().width; }
    double notchHeight() const { return model_->notchSize.get().height; }
    double panelWidth() const { return model_->panelSize.get().width; }
    double panelHeight() const { return model_->panelSize.get().height; }

    QString title() const { return title_; }
    QString artist() const { return artist_; }
    QString artworkLocation() const { return artworkLocation_; }
    bool isPlaying() const { return shown_.isPlaying; }
    double duration() const { return shown_.duration; }
    int positionSample() const { return positionSample_; }

    bool showEqualizer() const { return showEqualizer_; }
    QColor accentColor() const { return accentColor_; }
    QStringList leftTabs() const { return leftTabs_; }
    QStringList rightTabs() const { return rightTabs_; }
    QtClipboardListModel* clipboardEntries() const { return clipboardEntries_; }
    QtNotesListModel* notes() const { return notes_; }
    QtShelfListModel* shelfItems() const { return shelfItems_; }

    // Where playback has got to now, estimated from the last sample.
    Q_INVOKABLE double playbackPosition() const;
    // Seconds since the reference date, the equalizer's time base.
    Q_INVOKABLE double now() const;

    Q_INVOKABLE void openFromInteraction() { model_->openFromInteraction(); }
    Q_INVOKABLE void selectTab(const QString& mode);
    Q_INVOKABLE void selectAdjacentTab(int step) { model_->selectAdjacentTab(step); }
    Q_INVOKABLE void playPause() { model_->playPause(); }
    Q_INVOKABLE void previousTrack() { model_->previousTrack(); }
    Q_INVOKABLE void nextTrack() { model_->nextTrack(); }
    Q_INVOKABLE void seek(double seconds) { model_->seek(seconds); }
    // One addition per dropped file, as they arrive; anything that is not a local file is ignored.
    Q_INVOKABLE void addShelfItems(const QList<QUrl>& urls);
    // Takes the item with this identifier off the shelf; the file itself is not touched.
    Q_INVOKABLE void removeShelfItem(const QString& itemId);
    // Drags the item with this identifier out of the island as a file (QtShelfDrag). The drag
    // starts once the pointer event that asked for it has been delivered, and runs until it is
    // dropped; an item that has left the shelf by then is not dragged.
    Q_INVOKABLE void dragShelfItem(const QString& itemId);
    // Puts the entry with this identifier back on the clipboard and shows "Copied" on its row; an
    // entry that has left the history meanwhile is not copied.
    Q_INVOKABLE void copy(const QString& entryId);
    Q_INVOKABLE void clearClipboard() { model_->clearClipboard(); }

    // Makes an empty note and returns its identifier.
    Q_INVOKABLE QString createNote();
    // One call per edit of a field; a note that has gone meanwhile is left alone.
    Q_INVOKABLE void updateNoteTitle(const QString& noteId, const QString& title);
    // The editor's body as `body` holds it, what has still to come into the field included.
    Q_INVOKABLE void updateNoteBody(const QString& noteId, brimvale::QtNoteBodyLoader* body);
    Q_INVOKABLE void removeNote(const QString& noteId);
    // The whole title and text of a note, for its editor; empty for a note that is not there.
    Q_INVOKABLE QString noteTitle(const QString& noteId) const;
    Q_INVOKABLE QString noteText(const QString& noteId) const;
    // Reads the clipboard (or the primary selection, for a middle click) for a paste into a note
    // without waiting on the program that holds it: clipboardReadForPaste brings its text once
    // read, if it holds any.
    Q_INVOKABLE void readClipboardForPaste();
    Q_INVOKABLE void readSelectionForPaste();
    // A text field of the island starts (true) or stops (false) taking typing. The panel takes
    // the keyboard while one does and the island is open.
    Q_INVOKABLE void setEditingText(bool editing);
    bool editingText() const { return editingText_; }
    // Whether the open island holds the keyboard: while a text field takes typing, and while the
    // island the hot key opened is open, so that the keys can move through it and Escape close
    // it. An island the pointer opened leaves the keyboard with the window the user types in.
    bool holdsKeyboard() const { return expanded() && (editingText_ || model_->isOpenFromHotKey()); }

    IslandViewModel& model() const { return *model_; }

    double screenRefreshRate() const { return screenRefreshRate_; }
    // A rate the screen does not report (zero or less) keeps the one before.
    void setScreenRefreshRate(double hertz);

Q_SIGNALS:
    void screenRefreshRateChanged();
    void stateChanged();
    void mediaChanged();
    void positionSampleChanged();
    void settingsChanged();
    void editingTextChanged();
    void clipboardReadForPaste(const QString& text);

private:
    void refresh();
    void refreshState();
    void refreshMedia(const MediaTrack& track);
    void refreshSettings();
    void readForPaste(Pasteboard::PasteSource source);

    std::shared_ptr<IslandViewModel> model_;
    const Clock& clock_;
    Subscriptions subscriptions_;
    bool refreshPending_ = false;
    double screenRefreshRate_ = 60;

    // What the views show, kept so that a republished value that looks the same redraws nothing.
    struct State {
        bool expanded = false;
        IslandMode mode = IslandMode::media;
        bool compact = false;
        bool popUp = false;
        Size island;
        Size notch;
        friend bool operator==(const State&, const State&) = default;
    } state_;
    MediaTrack shown_;
    QString title_;
    QString artist_;
    QString artworkLocation_;
    QString popUpAnnouncement_;
    int positionSample_ = 0;
    bool showEqualizer_ = true;
    QColor accentColor_;
    QStringList leftTabs_;
    QStringList rightTabs_;
    QtClipboardListModel* clipboardEntries_;
    QtNotesListModel* notes_;
    bool editingText_ = false;
    QtShelfListModel* shelfItems_;
};

} // namespace brimvale
