#pragma once

#include "island/IslandViewModel.h"
#include "media/AudioDeviceMonitor.h"
#include "media/AudioHardware.h"
#include "media/MediaMonitor.h"
#include "media/NullPlayerBackend.h"
#include "model/DefaultsStore.h"
#include "model/SettingsStore.h"
#include "services/CameraCapture.h"
#include "services/CameraService.h"
#include "services/ClipboardHistoryService.h"
#include "services/NotesService.h"
#include "services/Pasteboard.h"
#include "services/TemporaryShelfService.h"
#include "support/ManualScheduler.h"
#include "support/SystemLog.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimvale {

// A sound output whose volume, mute state and device the test turns, read as the audio monitor
// reads real hardware.
class FakeSoundOutput final : public AudioHardware {
public:
    DeviceID device = 7;
    float volume = 0.4f;
    bool muted = false;
    std::string uid = "speakers";

    std::optional<DeviceID> defaultOutputDevice() override { return device; }
    std::optional<float> volumeScalar(DeviceID, std::uint32_t element) override
    {
        if (element != 0) return std::nullopt;
        return volume;
    }
    std::optional<std::uint32_t> mute(DeviceID) override { return muted ? 1 : 0; }
    std::optional<std::string> deviceUID(DeviceID) override { return uid; }
    ScriptResult runScript(std::string_view) override { return {}; }
};

// The two players, with the track each holds now; announce() is a player's change signal.
class FakePlayers final : public NullPlayerBackend {
public:
    std::optional<MediaTrack> music;
    std::optional<MediaTrack> spotify;
    // Every command and seek the players received, in order.
    std::vector<std::string> received;

    std::optional<MediaTrack> readTrack(PlayerRole role) override
    {
        return role == PlayerRole::music ? music : spotify;
    }
    void sendCommand(PlayerRole, PlayerCommand command) override
    {
        received.push_back(command == PlayerCommand::playPause   ? "playPause"
                           : command == PlayerCommand::nextTrack ? "next"
                                                                 : "previous");
    }
    void seek(PlayerRole, double seconds) override { received.push_back("seek " + std::to_string(seconds)); }
    void startObserving(std::function<void()> changed) override { changed_ = std::move(changed); }
    void stopObserving() override { changed_ = nullptr; }
    void announce()
    {
        if (changed_) changed_();
    }

private:
    std::function<void()> changed_;
};

// A clipboard the test copies to, as the user would in another program, and a primary selection
// it selects text into. A paste is answered when the test says, as another program answers when it
// will.
class FakeClipboard final : public Pasteboard {
public:
    std::int64_t changeCount() const override { return changes_; }
    std::optional<SharedText> plainText() const override { return text_; }
    void setPlainText(const SharedText& text) override
    {
        text_ = text;
        ++changes_;
    }
    void readForPaste(PasteSource source, PasteDelivery done) override
    {
        pastes_.emplace_back(source, std::move(done));
    }
    std::size_t pastesWaiting() const { return pastes_.size(); }
    void answerPastes()
    {
        for (auto& [source, done] : std::exchange(pastes_, {}))
            done(source == PasteSource::selection ? selection : text_);
    }
    std::optional<SharedText> selection;

private:
    std::vector<std::pair<PasteSource, PasteDelivery>> pastes_;
    std::optional<SharedText> text_;
    std::int64_t changes_ = 0;
};

// The real services the island view model binds to, each on fake ports and in virtual time,
// before any of them is started.
struct IslandServices {
    // `camera` null is a machine without a camera.
    explicit IslandServices(ManualScheduler& scheduler, DefaultsStore& defaults, SystemLog& log,
                            std::unique_ptr<CameraCapture> camera = nullptr)
        : players(std::make_shared<FakePlayers>())
        , mediaMonitor(MediaMonitor::create(players, scheduler.mainQueue(), scheduler.makeQueue("media"), scheduler))
        , sound(std::make_shared<FakeSoundOutput>())
        , audioMonitor(std::make_shared<AudioDeviceMonitor>(sound, scheduler.mainQueue(), log))
        , shelfService(std::make_shared<TemporaryShelfService>(scheduler))
        , pasteboard(std::make_shared<FakeClipboard>())
        , clipboardService(
              std::make_shared<ClipboardHistoryService>(pasteboard, defaults, scheduler.mainQueue(), scheduler))
        , notesService(std::make_shared<NotesService>(defaults, scheduler, log))
        , cameraService(CameraService::make(std::move(camera), scheduler.mainQueue(), scheduler.makeQueue("camera")))
    {
    }

    // What the view model is made from: these services, then the settings and where it runs.
    IslandViewModel::Dependencies dependencies(SettingsStore& settings, Executor& mainQueue,
                                               std::optional<ScreenDescription> mainScreen = std::nullopt) const
    {
        return {
            .mediaMonitor = mediaMonitor,
            .audioMonitor = audioMonitor,
            .shelfService = shelfService,
            .clipboardService = clipboardService,
            .notesService = notesService,
            .cameraService = cameraService,
            .settings = settings,
            .mainQueue = mainQueue,
            .mainScreen = std::move(mainScreen),
        };
    }

    std::shared_ptr<FakePlayers> players;
    std::shared_ptr<MediaMonitor> mediaMonitor;
    std::shared_ptr<FakeSoundOutput> sound;
    std::shared_ptr<AudioDeviceMonitor> audioMonitor;
    std::shared_ptr<TemporaryShelfService> shelfService;
    std::shared_ptr<FakeClipboard> pasteboard;
    std::shared_ptr<ClipboardHistoryService> clipboardService;
    std::shared_ptr<NotesService> notesService;
    std::shared_ptr<CameraService> cameraService;
};

} // namespace brimvale
