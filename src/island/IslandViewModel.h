#pragma once

#include "notch/ScreenDescription.h"
#include "island/AnimationPreset.h"
#include "media/AudioDeviceMonitor.h"
#include "media/MediaMonitor.h"
#include "services/CameraService.h"
#include "services/ClipboardHistoryService.h"
#include "services/NotesService.h"
#include "services/TemporaryShelfService.h"
#include "model/ModelTypes.h"
#include "model/SettingsStore.h"
#include "support/Geometry.h"
#include "support/Published.h"
#include "support/Queue.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimvale {

// The island's state: which tab it shows, whether it is open and held by the pointer, how large
// the notch and the island are, and copies of the data the tabs show. It alone decides when the
// island opens and closes; the views read it and act through its operations.
//
// It keeps its copies current through subscriptions to the services, made once at creation, and
// forwards the views' feature actions to the services; the copies change only through those
// subscriptions, never directly by an action.
//
// Main thread only: every operation, every published change, the automatic collapse and the
// deferred settings handling, which run as tasks of the main queue holding the view model weakly.
// Held by std::shared_ptr (use create()). It shares ownership of the services; the settings store
// and the main queue must outlive it.
class IslandViewModel : public std::enable_shared_from_this<IslandViewModel> {
public:
    // What the view model works with: the services, none of them null, then the settings.
    struct Dependencies {
        std::shared_ptr<MediaMonitor> mediaMonitor;
        std::shared_ptr<AudioDeviceMonitor> audioMonitor;
        std::shared_ptr<TemporaryShelfService> shelfService;
        std::shared_ptr<ClipboardHistoryService> clipboardService;
        std::shared_ptr<NotesService> notesService;
        std::shared_ptr<CameraService> cameraService;
        SettingsStore& settings;
        Executor& mainQueue;
        // The main screen at creation, which sets the first notch size; absent when there is none.
        std::optional<ScreenDescription> mainScreen = std::nullopt;
    };

    static std::shared_ptr<IslandViewModel> create(Dependencies dependencies);
    IslandViewModel(const IslandViewModel&) = delete;
    IslandViewModel& operator=(const IslandViewModel&) = delete;

    // Sent before any published property below changes.
    WillChangeSignal willChange;

    // The tab shown while open.
    Published<IslandMode> mode;
    // The island is open.
    Published<bool> isExpanded;
    // The island was opened by the user and is held open by the pointer.
    Published<bool> isHovering;
    // The overlay panel's size; never changes.
    Published<Size> panelSize;
    // The closed island's size: the notch of the screen under the pointer.
    Published<Size> notchSize;
    Published<MediaTrack> media;
    Published<std::vector<ShelfItem>> shelfItems;
    Published<std::vector<ClipboardEntry>> clipboardEntries;
    Published<std::vector<NoteItem>> notes;

    AudioDeviceMonitor& audioMonitor() const { return *audioMonitor_; }
    CameraService& cameraService() const { return *cameraService_; }
    SettingsStore& settings() const { return settings_; }

    // The size of the open island on each tab.
    static Size expandedSize(IslandMode mode);
    // The island's size in its current state: open, compact player, or the bare notch.
    Size islandSize() const;
    // Whether the closed island widens into the now-playing strip.
    bool shouldShowCompactPlayer() const;
    // Where the island lies inside `panelFrame` (screen coordinates): centred, top edges aligned.
    Rect screenIslandFrame(const Rect& panelFrame) const;

    // Takes the notch size of `screen` (null: no screen), animated, if it differs from the current one.
    void updateNotchSize(const ScreenDescription* screen);
    // The pointer arrived at the notch (true) or the island should close (false).
    void hover(bool hovering);
    // The hot key: opens or closes, whatever the hover setting says.
    void toggleExpanded();
    // A tap on the island: opens it as the pointer would, unless it is open already.
    void openFromInteraction();
    // Shows `mode` and opens the island.
    void setMode(IslandMode newMode);
    // The tab bar's choice: shows `mode` with the snappy animation and nothing else; whether the
    // island is open, a pop-up and its pending collapse stay as they are.
    void selectTab(IslandMode newMode);
    // The keyboard's Left (-1) and Right (+1) in the tab bar: the tab that many places away in the
    // bar's order, left group then right, round from one end to the other, selected as a tab
    // button selects it. A mode not in the bar (its tab turned off) counts as just before the first.
    void selectAdjacentTab(int step);
    // The pop-up rule for the output device, given each audio snapshot that differs from the one
    // before (the view model's own subscription to the audio monitor calls it). A change of volume,
    // mute or name on the same device opens the island on the media tab for the HUD duration,
    // measured from the latest change; the first snapshot and a change of device do not.
    void applyAudioSnapshot(const AudioSnapshot& snapshot);

    // Feature actions for the tabs. Each forwards to its service; what changes reaches the copies
    // above only through the services' own publications.

    // Puts the dropped files on the shelf and opens the island on the shelf tab.
    void addShelfItems(const std::vector<Url>& urls);
    void removeShelfItem(const ShelfItem& item);
    // Puts the entry's text back on the clipboard.
    void copy(const ClipboardEntry& entry);
    void clearClipboard();
    // The clipboard's (or the selection's) text for a paste into a note, delivered later
    // (Pasteboard::readForPaste).
    void readForPaste(Pasteboard::PasteSource source, Pasteboard::PasteDelivery done);
    // Makes an empty note, opens the island on the notes tab and returns the note to edit.
    NoteItem addNote();
    // An absent title or text leaves that part of the note as it is.
    void updateNote(const Uuid& id, const std::optional<std::string>& title, const std::optional<std::string>& text);
    void removeNote(const Uuid& id);
    // Transport commands for the player the island shows; the new state arrives with the next track.
    void seek(double seconds);
    void playPause();
    void previousTrack();
    void nextTrack();

    // The named animation of the change being published now; nothing for a change without
    // animation. Observers read it while a value is delivered to them.
    std::optional<IslandAnimation> currentAnimation() const { return currentAnimation_; }
    // Open only as a pop-up that will close by itself.
    bool isTransient() const { return transientMode_; }
    // What a screen reader says of a pop-up, once as it opens: the output's volume, or that it is
    // muted, and the output's name when it has one ("Volume 45%, Speakers", "Muted").
    std::string popUpAnnouncement() const;
    // Open because the hot key opened it, whatever happened since, until it closes. Where the
    // panel must ask for the keyboard (Wayland), such an island takes it, so that Escape reaches it.
    bool isOpenFromHotKey() const { return isExpanded.get() && openedByHotKey_; }
    // An automatic collapse is waiting to run.
    bool hasPendingCollapse() const { return collapseTask_.isPending(); }

private:
    struct Passkey {};

public:
    IslandViewModel(Passkey, Dependencies dependencies);

private:
    template <class Changes> void withAnimation(std::optional<IslandAnimation> animation, Changes&& changes)
    {
        const auto outer = std::exchange(currentAnimation_, animation);
        changes();
        currentAnimation_ = outer;
    }
    void bind();
    void handleSettingsChange();
    void pushSettingsToServices();
    void cancelPendingCollapse();
    void closeSoon(double delaySeconds, bool evenIfHovering);
    void showMediaHUD();

    std::shared_ptr<MediaMonitor> mediaMonitor_;
    std::shared_ptr<AudioDeviceMonitor> audioMonitor_;
    std::shared_ptr<TemporaryShelfService> shelfService_;
    std::shared_ptr<ClipboardHistoryService> clipboardService_;
    std::shared_ptr<NotesService> notesService_;
    std::shared_ptr<CameraService> cameraService_;
    SettingsStore& settings_;
    Executor& mainQueue_;

    Subscriptions cancellables_;
    TaskHandle collapseTask_;
    bool didReceiveInitialAudioSnapshot_ = false;
    std::string lastAudioDeviceID_;
    bool transientMode_ = false;
    bool openedByHotKey_ = false;

    std::optional<IslandAnimation> currentAnimation_;
};

} // namespace brimvale
