#include "island/IslandViewModel.h"

#include "notch/NotchMetrics.h"
#include "support/Time.h"

#include <algorithm>

namespace brimvale {

std::shared_ptr<IslandViewModel> IslandViewModel::create(Dependencies dependencies)
{
    auto model = std::make_shared<IslandViewModel>(Passkey{}, std::move(dependencies));
    // The handlers hold the view model weakly, which needs it owned by a shared pointer first.
    model->bind();
    return model;
}

IslandViewModel::IslandViewModel(Passkey, Dependencies dependencies)
    : mode(IslandMode::media, &willChange)
    , isExpanded(false, &willChange)
    , isHovering(false, &willChange)
    , panelSize(NotchMetrics::maxPanelSize, &willChange)
    , notchSize(NotchMetrics::closedNotchSize(dependencies.mainScreen ? &*dependencies.mainScreen : nullptr),
                &willChange)
    , media(MediaTrack::empty(), &willChange)
    , shelfItems({}, &willChange)
    , clipboardEntries({}, &willChange)
    , notes({}, &willChange)
    , mediaMonitor_(std::move(dependencies.mediaMonitor))
    , audioMonitor_(std::move(dependencies.audioMonitor))
    , shelfService_(std::move(dependencies.shelfService))
    , clipboardService_(std::move(dependencies.clipboardService))
    , notesService_(std::move(dependencies.notesService))
    , cameraService_(std::move(dependencies.cameraService))
    , settings_(dependencies.settings)
    , mainQueue_(dependencies.mainQueue)
{
}

void IslandViewModel::bind()
{
    const std::weak_ptr<IslandViewModel> weak = weak_from_this();

    // Track changes only update the copy; they never open the island.
    cancellables_.push_back(mediaMonitor_->track().subscribe([weak](const MediaTrack& track) {
        auto self = weak.lock();
        if (!self || track == self->media.get()) return;
        self->withAnimation(std::nullopt, [&] { self->media.set(track); });
    }));

    // The lists are plain copies: each feed lives as long as the property it feeds.
    shelfItems.assignFrom(shelfService_->items());
    clipboardEntries.assignFrom(clipboardService_->entries());
    notes.assignFrom(notesService_->notes);

    // Settings are read by the views through the view model, so it re-renders with them at once;
    // the rest waits a turn of the main queue, because a will-change signal comes before the new
    // value is stored.
    cancellables_.push_back(settings_.willChange.connect([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->willChange.emit();
        self->mainQueue_.post([weak] {
            if (auto self = weak.lock()) self->handleSettingsChange();
        });
    }));

    pushSettingsToServices();

    // A note left blank goes when the island closes, by whatever path, and once now. The next
    // opening is the hot key's only if the hot key makes it.
    cancellables_.push_back(isExpanded.subscribe(removeDuplicates<bool>(
        filter<bool>([](bool expanded) { return !expanded; }, std::function<void(const bool&)>([weak](const bool&) {
                         auto self = weak.lock();
                         if (!self) return;
                         self->openedByHotKey_ = false;
                         self->notesService_->discardEmptyNotes();
                     })))));

    // The retention shows in the clipboard tab, which reads it through the view model.
    cancellables_.push_back(clipboardService_->retention().subscribe([weak](const ClipboardRetention&) {
        if (auto self = weak.lock()) self->willChange.emit();
    }));

    // The monitor publishes every sample; only a change can pop the island up. The value delivered
    // now only marks the first snapshot as seen.
    cancellables_.push_back(
        audioMonitor_->snapshot.subscribe(removeDuplicates<AudioSnapshot>([weak](const AudioSnapshot& snapshot) {
            if (auto self = weak.lock()) self->applyAudioSnapshot(snapshot);
        })));
}

void IslandViewModel::pushSettingsToServices()
{
    // The services take an unchanged value too, so this runs whichever setting changed.
    clipboardService_->setMaxItems(settings_.clipboardMaxItems.get());
    clipboardService_->setRetention(settings_.clipboardRetention.get());
    cameraService_->setMirrorFlip(settings_.mirrorFlip.get());
}

void IslandViewModel::handleSettingsChange()
{
    pushSettingsToServices();
    if (!settings_.isTabEnabled(mode.get())) {
        withAnimation(IslandAnimation::islandContent, [&] { mode.set(IslandMode::media); });
    }
}

Size IslandViewModel::expandedSize(IslandMode mode)
{
    switch (mode) {
    case IslandMode::media: return {480, 180};
    case IslandMode::calendar: return {450, 260};
    case IslandMode::mirror:
    case IslandMode::shelf:
    case IslandMode::notes:
    case IslandMode::clipboard: return {450, 240};
    }
    return {480, 180};
}

Size IslandViewModel::islandSize() const
{
    if (isExpanded.get()) return expandedSize(mode.get());
    const Size notch = notchSize.get();
    if (shouldShowCompactPlayer()) return {std::max(244.0, notch.width + 78), notch.height + 1};
    return notch;
}

bool IslandViewModel::shouldShowCompactPlayer() const
{
    if (!settings_.showCompactMedia.get()) return false;
    const MediaTrack& track = media.get();
    if (!track.isActive()) return false;
    return track.isPlaying || settings_.keepPlayerWhilePaused.get();
}

Rect IslandViewModel::screenIslandFrame(const Rect& panelFrame) const
{
    const Size size = islandSize();
    return Rect(panelFrame.midX() - size.width / 2, panelFrame.maxY() - size.height, size.width, size.height);
}

void IslandViewModel::updateNotchSize(const ScreenDescription* screen)
{
    const Size size = NotchMetrics::closedNotchSize(screen);
    if (size == notchSize.get()) return;
    withAnimation(IslandAnimation::islandResize, [&] { notchSize.set(size); });
}

void IslandViewModel::hover(bool hovering)
{
    if (hovering) {
        if (!settings_.expandOnHover.get()) return;
        cancelPendingCollapse();
        transientMode_ = false;
        withAnimation(IslandAnimation::islandResize, [&] {
            isHovering.set(true);
            isExpanded.set(true);
        });
        return;
    }
    // A pop-up closes only by its own timer.
    if (transientMode_) return;
    cancelPendingCollapse();
    withAnimation(IslandAnimation::islandResize, [&] {
        isHovering.set(false);
        isExpanded.set(false);
    });
}

void IslandViewModel::toggleExpanded()
{
    cancelPendingCollapse();
    transientMode_ = false;
    withAnimation(IslandAnimation::islandResize, [&] {
        const bool open = !isExpanded.get();
        // Known before the opening is published, so that whoever follows it can read it.
        if (open) openedByHotKey_ = true;
        isExpanded.set(open);
        isHovering.set(open);
    });
}

void IslandViewModel::openFromInteraction()
{
    if (!isExpanded.get()) hover(true);
}

void IslandViewModel::setMode(IslandMode newMode)
{
    transientMode_ = false;
    cancelPendingCollapse();
    withAnimation(IslandAnimation::islandContent, [&] {
        mode.set(newMode);
        isExpanded.set(true);
    });
}

void IslandViewModel::selectTab(IslandMode newMode)
{
    withAnimation(IslandAnimation::islandSnappy, [&] { mode.set(newMode); });
}

void IslandViewModel::selectAdjacentTab(int step)
{
    std::vector<IslandMode> tabs = settings_.leftTabs();
    const std::vector<IslandMode> right = settings_.rightTabs();
    tabs.insert(tabs.end(), right.begin(), right.end());
    if (tabs.empty()) return;
    const auto count = static_cast<int>(tabs.size());
    const auto found = std::find(tabs.begin(), tabs.end(), mode.get());
    const int from = found == tabs.end() ? (step > 0 ? -1 : 0) : static_cast<int>(found - tabs.begin());
    const int to = ((from + step) % count + count) % count;
    if (tabs[static_cast<std::size_t>(to)] != mode.get()) selectTab(tabs[static_cast<std::size_t>(to)]);
}

void IslandViewModel::applyAudioSnapshot(const AudioSnapshot& snapshot)
{
    const std::string previousDevice = std::exchange(lastAudioDeviceID_, snapshot.deviceID);
    if (!didReceiveInitialAudioSnapshot_) {
        didReceiveInitialAudioSnapshot_ = true;
        return;
    }
    if (previousDevice != snapshot.deviceID) return;
    if (!settings_.enableMediaHUD.get()) return;
    if (isHovering.get()) {
        // The user holds the island open: show the media tab, but start no pop-up.
        withAnimation(std::nullopt, [&] { mode.set(IslandMode::media); });
        return;
    }
    showMediaHUD();
}

void IslandViewModel::addShelfItems(const std::vector<Url>& urls)
{
    shelfService_->add(urls);
    setMode(IslandMode::shelf);
}

void IslandViewModel::removeShelfItem(const ShelfItem& item)
{
    shelfService_->remove(item);
}

void IslandViewModel::copy(const ClipboardEntry& entry)
{
    clipboardService_->copy(entry);
}

void IslandViewModel::clearClipboard()
{
    clipboardService_->clear();
}

void IslandViewModel::readForPaste(Pasteboard::PasteSource source, Pasteboard::PasteDelivery done)
{
    clipboardService_->readForPaste(source, std::move(done));
}

NoteItem IslandViewModel::addNote()
{
    NoteItem note = notesService_->addNote("");
    setMode(IslandMode::notes);
    return note;
}

void IslandViewModel::updateNote(const Uuid& id, const std::optional<std::string>& title,
                                 const std::optional<std::string>& text)
{
    notesService_->update(id, title, text);
}

void IslandViewModel::removeNote(const Uuid& id)
{
    notesService_->remove(id);
}

void IslandViewModel::seek(double seconds)
{
    mediaMonitor_->seek(seconds);
}

void IslandViewModel::playPause()
{
    mediaMonitor_->playPause();
}

void IslandViewModel::previousTrack()
{
    mediaMonitor_->previous();
}

void IslandViewModel::nextTrack()
{
    mediaMonitor_->next();
}

void IslandViewModel::cancelPendingCollapse()
{
    collapseTask_.cancel();
}

void IslandViewModel::closeSoon(double delaySeconds, bool evenIfHovering)
{
    cancelPendingCollapse();
    // A stored duration that is negative, not a number or infinite counts as zero.
    collapseTask_ = mainQueue_.postAfter(durationFromSeconds(delaySeconds), [weak = weak_from_this(), evenIfHovering] {
        auto self = weak.lock();
        if (!self) return;
        if (!evenIfHovering && self->isHovering.get()) return; // the pointer holds the island open
        self->withAnimation(IslandAnimation::islandResize, [&] {
            self->isExpanded.set(false);
            self->isHovering.set(false);
            self->transientMode_ = false;
            self->mode.set(IslandMode::media);
        });
    });
}

std::string IslandViewModel::popUpAnnouncement() const
{
    const AudioSnapshot& audio = audioMonitor_->snapshot.get();
    std::string text = audio.isMuted ? "Muted" : "Volume " + std::to_string(audio.volume) + "%";
    if (!audio.outputName.empty()) text += ", " + audio.outputName;
    return text;
}

void IslandViewModel::showMediaHUD()
{
    transientMode_ = true;
    withAnimation(IslandAnimation::islandResize, [&] {
        mode.set(IslandMode::media);
        isExpanded.set(true);
    });
    closeSoon(settings_.hudDuration.get(), false);
}

} // namespace brimvale
