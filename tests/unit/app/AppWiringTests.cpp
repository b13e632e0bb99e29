/*
 * Runs the whole application delegate on fakes of its ports in virtual time, to check how the
 * parts are joined. A test changes a fake such as the pointer, the sound or the player, lets the
 * scheduler run or advance, then reads the view model, the panel's click-through flag or the
 * story. Several fakes append to that one story by reference, so the order of calls across ports
 * can be checked. make() builds the delegate; launch() starts it and clears the story. A setting
 * that must hold at launch is changed between the two.
 */
#include "app/AppDelegate.h"
#include "support/ManualScheduler.h"
#include "IslandServices.h"
#include "RecordingLog.h"
#include "ScreenFixtures.h"
#include "fakes/FakePointerLocation.h"
#include "fakes/FakeScreenList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Everything the fakes are asked to do, in order, as one story.
using Story = std::vector<std::string>;

std::string text(Size size)
{
    return std::to_string(std::lround(size.width)) + "x" + std::to_string(std::lround(size.height));
}

// A port that tells of one kind of event (presses, reopen requests): the test makes it happen.
template <class Port> class FakeEventSource final : public Port {
public:
    // Holds one handler, so a second install would replace the first. The returned subscription
    // clears it through this, so the source must outlive the subscription.
    Subscription install(std::function<void()> handler) override
    {
        handler_ = std::move(handler);
        return Subscription([this] { handler_ = nullptr; });
    }
    void happen()
    {
        if (handler_) handler_();
    }

private:
    std::function<void()> handler_;
};

class FakeActivation final : public ApplicationActivation {
public:
    explicit FakeActivation(Story& story)
        : story_(story)
    {
    }
    void setActivationPolicy(Policy policy) override
    {
        story_.push_back(policy == Policy::accessory ? "policy accessory" : "policy regular");
    }

private:
    Story& story_;
};

class FakePanel final : public OverlayPanel {
public:
    explicit FakePanel(Story& story)
        : story_(story)
    {
    }
    Rect frame() const override { return frame_; }
    void setFrame(const Rect& frame) override { frame_ = frame; }
    // Kept three ways: the current value, the list of values in order, and a line in the story.
    // launch() clears the story but not the list, which therefore starts with launch's own entry.
    void setIgnoresMouseEvents(bool ignores) override
    {
        ignoresMouseEvents = ignores;
        clickThroughChanges.push_back(ignores);
        story_.push_back(ignores ? "panel lets clicks through" : "panel takes clicks");
    }
    // The island's text fields ask for the keyboard in the platform's views, not through the core.
    void setTakesKeyboardFocus(bool) override {}
    bool ignoresMouseEvents = true;
    // Every value the flag was given, at launch included.
    std::vector<bool> clickThroughChanges;

private:
    Story& story_;
    Rect frame_ = initialFrame;
};

// Centres the panel at the top of the screen under the pointer, else the main screen.
class FakePositioning final : public WindowPositioningService {
public:
    FakePositioning(Story& story, std::weak_ptr<OverlayPanel> panel, const PointerLocation& pointer,
                    const ScreenList& screens)
        : story_(story)
        , panel_(std::move(panel))
        , pointer_(pointer)
        , screens_(screens)
    {
    }
    // The story gets its line even when nothing can move. The pointer's screen wins over the main
    // one, and without a screen or a living panel the call ends there. y grows upwards, so the
    // panel hangs from the top edge: on the laptop x = 756 - 760 / 2 = 376 and y = 982 - 320 =
    // 662.
    void reposition(Size size) override
    {
        story_.push_back("reposition " + text(size));
        const ScreenDescription* target = screens_.mainScreen();
        for (const auto& screen : screens_.screens())
            if (screen.frame.containsPointer(pointer_.current())) target = &screen;
        auto panel = panel_.lock();
        if (!target || !panel) return;
        panel->setFrame(Rect(std::round(target->frame.midX() - size.width / 2),
                             std::round(target->frame.maxY() - size.height), size.width, size.height));
    }

private:
    Story& story_;
    std::weak_ptr<OverlayPanel> panel_;
    const PointerLocation& pointer_;
    const ScreenList& screens_;
};

// registered_ refers to the shell's flag, which is how pressHotKey() knows of the registration;
// the shell must therefore outlive the controller.
class FakeHotKey final : public HotKeyController {
public:
    FakeHotKey(Story& story, bool& registered)
        : story_(story)
        , registered_(registered)
    {
    }
    void registerHotKey() override
    {
        registered_ = true;
        story_.push_back("hot key registered");
    }
    void unregisterHotKey() override
    {
        registered_ = false;
        story_.push_back("hot key unregistered");
    }

private:
    Story& story_;
    bool& registered_;
};

class FakePreferences final : public PreferencesWindowController {
public:
    explicit FakePreferences(Story& story)
        : story_(story)
    {
    }
    void show() override { story_.push_back("preferences shown"); }

private:
    Story& story_;
};

// Makes the fakes above and keeps what a test needs to reach them (never the view model itself,
// which the real panel and window would hold; the fakes must not keep it alive).
class FakeShell final : public ApplicationShell {
public:
    FakeShell(Story& story, const PointerLocation& pointer, const ScreenList& screens)
        : story_(story)
        , pointer_(pointer)
        , screens_(screens)
    {
    }

    // The caller gets the only owning pointer; the shell keeps a weak one, so a test can see
    // whether the panel has been let go of.
    std::shared_ptr<OverlayPanel> makeOverlayPanel(std::shared_ptr<IslandViewModel>) override
    {
        story_.push_back("panel made");
        auto made = std::make_shared<FakePanel>(story_);
        panel = made;
        return made;
    }
    std::unique_ptr<WindowPositioningService> makePositioningService(std::weak_ptr<OverlayPanel> target) override
    {
        story_.push_back("positioning made");
        return std::make_unique<FakePositioning>(story_, std::move(target), pointer_, screens_);
    }
    // The handler stays with the shell after the controller is destroyed, so a test can still call
    // it once the delegate is gone.
    std::unique_ptr<HotKeyController> makeHotKeyController(std::function<void()> handler) override
    {
        story_.push_back("hot key made");
        hotKeyHandler = std::move(handler);
        return std::make_unique<FakeHotKey>(story_, hotKeyRegistered);
    }
    std::unique_ptr<PreferencesWindowController> makePreferencesWindow(std::shared_ptr<IslandViewModel>) override
    {
        story_.push_back("preferences window made");
        return std::make_unique<FakePreferences>(story_);
    }

    // The key as the platform delivers it: only while registered.
    void pressHotKey()
    {
        if (hotKeyRegistered) hotKeyHandler();
    }

    std::weak_ptr<FakePanel> panel;
    std::function<void()> hotKeyHandler;
    bool hotKeyRegistered = false;

private:
    Story& story_;
    const PointerLocation& pointer_;
    const ScreenList& screens_;
};

class FakeLoginItem final : public LoginItem {
public:
    explicit FakeLoginItem(Story& story)
        : story_(story)
    {
    }
    std::optional<std::string> registerItem() override
    {
        story_.push_back("login item registered");
        return failure;
    }
    std::optional<std::string> unregisterItem() override
    {
        story_.push_back("login item unregistered");
        return failure;
    }
    // Empty means success, a text is the reason for a refusal. The attempt enters the story either
    // way.
    std::optional<std::string> failure;

private:
    Story& story_;
};

// In the middle of the screen's width and 7 below its top edge at 982, so inside the notch, which
// at 32 high reaches down to 950.
constexpr Point atNotch{756, 975};
constexpr Point farAway{100, 100};

// The whole application on fakes of every port, in virtual time, on the notched laptop.
class AppWiring : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    testing::RecordingLog systemLog;
    InMemoryDefaultsStore defaults;
    Story story;
    FakePointerLocation pointer;
    FakeScreenList screens;
    FakeEventSource<MouseDownMonitor> globalPresses;
    FakeEventSource<MouseDownMonitor> localPresses;
    FakeActivation activation{story};
    FakeShell shell{story, pointer, screens};
    FakeEventSource<ReopenRequests> reopenRequests;
    std::shared_ptr<FakePlayers> players = std::make_shared<FakePlayers>();
    std::shared_ptr<FakeSoundOutput> sound = std::make_shared<FakeSoundOutput>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeLoginItem> loginItem = std::make_shared<FakeLoginItem>(story);
    // Declared last and so destroyed first, while the fakes it was given by reference still exist.
    std::shared_ptr<AppDelegate> app;

    AppWiring() { screens.list = {notchedLaptop(1)}; }

    // The queues are separate but come from one scheduler, so a test's advances drive them all in
    // a repeatable order.
    void make()
    {
        app = AppDelegate::create({
            .mainQueue = scheduler.mainQueue(),
            .mediaQueue = scheduler.makeQueue("media"),
            .cameraQueue = scheduler.makeQueue("camera"),
            .loginItemQueue = scheduler.makeQueue("login item"),
            .clock = scheduler,
            .log = systemLog,
            .defaults = defaults,
            .activation = activation,
            .shell = shell,
            .pointer = pointer,
            .screens = screens,
            .globalMouseDowns = globalPresses,
            .localMouseDowns = localPresses,
            .reopenRequests = reopenRequests,
            .players = players,
            .audioHardware = sound,
            .pasteboard = clipboard,
            .loginItem = loginItem,
        });
    }

    // Leaves an existing delegate in place, so a test can call make(), change settings and then
    // launch. runReady() runs what is due without moving the time, and clearing leaves the story
    // to what the test itself causes.
    void launch()
    {
        if (!app) make();
        app->applicationDidFinishLaunching();
        scheduler.runReady();
        story.clear();
    }

    IslandViewModel& island() { return *app->viewModel(); }
    // Needs a launched application: the panel is made during launch, and the weak pointer is null
    // before that and after the delegate's end. The reference outlives the temporary lock because
    // the delegate's side owns the panel.
    FakePanel& panel() { return *shell.panel.lock(); }
};

TEST_F(AppWiring, LaunchRunsEveryStepInOrderAndRegistersNothingAtLogin)
{
    make();
    EXPECT_THAT(story, IsEmpty()) << "creating the delegate shows and starts nothing";

    app->applicationDidFinishLaunching();
    // ElementsAre takes the exact sequence, so an extra step fails as well, a login item call
    // included. The panel is placed once before the hot key is made and once after.
    EXPECT_THAT(story, ElementsAre("policy accessory", "panel made", "positioning made", "reposition 760x320",
                                   "hot key made", "hot key registered", "reposition 760x320",
                                   "panel lets clicks through", "preferences window made", "preferences shown"));
    EXPECT_EQ(panel().frame(), Rect(376, 662, 760, 320));
    EXPECT_EQ(island().notchSize.get(), (Size{192, 32}));
    EXPECT_TRUE(app->hoverMonitor()->isStarted());
    EXPECT_EQ(app->audioMonitor()->snapshot.get().deviceID, "speakers") << "the audio monitor samples at once";
    EXPECT_FALSE(app->settings().launchAtLogin.get());
    EXPECT_THAT(systemLog.lines, IsEmpty());

    clipboard->setPlainText("copied in another program");
    scheduler.advanceBySeconds(1);
    ASSERT_EQ(island().clipboardEntries.get().size(), 1u) << "the clipboard history polls";
}

TEST_F(AppWiring, VolumeChangeOpensOnTheMediaTabAndClosesAfterTheHudDuration)
{
    launch();
    island().mode.set(IslandMode::notes);

    sound->volume = 0.55f;
    scheduler.advanceBySeconds(0.5); // the audio monitor's next sample
    EXPECT_TRUE(island().isExpanded.get());
    EXPECT_EQ(island().mode.get(), IslandMode::media);
    EXPECT_FALSE(panel().ignoresMouseEvents);

    // 1.349 + 0.001 = 1.35: looking a millisecond before the end and at the end pins the duration
    // from both sides.
    scheduler.advanceBySeconds(1.349);
    EXPECT_TRUE(island().isExpanded.get());
    scheduler.advanceBySeconds(0.001); // hudDuration, 1.35 s, after the change was seen
    EXPECT_FALSE(island().isExpanded.get());
    // true from launch, false on opening, true on closing; a repeated or missing change would
    // alter the list.
    EXPECT_THAT(panel().clickThroughChanges, ElementsAre(true, false, true));
}

TEST_F(AppWiring, VolumeChangeStaysOpenOnceThePointerHasEntered)
{
    launch();
    sound->muted = true;
    scheduler.advanceBySeconds(0.5);
    ASSERT_TRUE(island().isTransient());

    pointer.at = atNotch;
    // Has to come within the 1.35 s for which the island stays open by itself. The 5 s after it
    // would show the island closed if the timed close still applied.
    scheduler.advanceBySeconds(0.1); // a few hover samples
    scheduler.advanceBySeconds(5);
    EXPECT_TRUE(island().isExpanded.get());
    EXPECT_TRUE(island().isHovering.get());
    EXPECT_FALSE(panel().ignoresMouseEvents);
}

MediaTrack playing(std::string title)
{
    MediaTrack track;
    track.title = std::move(title);
    track.artist = "The Band";
    track.source = "Spotify";
    track.isPlaying = true;
    track.duration = 200;
    return track;
}

TEST_F(AppWiring, TrackChangeUpdatesTheMediaCopyAndNeverOpensTheIsland)
{
    launch();
    players->spotify = playing("First Song");
    players->announce();
    scheduler.advanceBySeconds(0.12); // the monitor gathers a burst of signals into one poll
    EXPECT_EQ(island().media.get().title, "First Song");
    EXPECT_EQ(island().media.get().source, "Spotify");
    EXPECT_TRUE(island().shouldShowCompactPlayer());

    players->spotify = playing("Second Song");
    players->announce();
    scheduler.advanceBySeconds(3);
    EXPECT_EQ(island().media.get().title, "Second Song");
    EXPECT_FALSE(island().isExpanded.get());
    // The final state alone would miss an island that opened and closed again within the 3 s. A
    // list holding just launch's entry shows that it did not open in between.
    EXPECT_THAT(panel().clickThroughChanges, ElementsAre(true));
}

TEST_F(AppWiring, SwitchingTheOutputDeviceDoesNotOpenTheIsland)
{
    launch();
    sound->uid = "headphones";
    // Device and volume change between the same two samples, so a comparison by volume alone would
    // take this for a volume change.
    sound->volume = 0.9f;
    // An island opened by the sample at 0.5 s would close at 0.5 + 1.35 = 1.85 s, so after 2 s the
    // list of changes, not isExpanded, is what would give it away.
    scheduler.advanceBySeconds(2);
    EXPECT_FALSE(island().isExpanded.get());
    EXPECT_THAT(panel().clickThroughChanges, ElementsAre(true));
}

TEST_F(AppWiring, PanelTakesClicksExactlyWhileThePointerHoldsTheIsland)
{
    launch();
    app->settings().autoCollapseDelay.set(0.5); // read at the next sample, nothing restarted

    pointer.at = atNotch;
    scheduler.advanceBySeconds(0.05);
    EXPECT_TRUE(island().isExpanded.get());

    pointer.at = farAway;
    // 0.45 s is short of the delay of 0.5 s, and with the next 0.1 s the total of 0.55 s is past
    // it, with some room for the sampling interval.
    scheduler.advanceBySeconds(0.45);
    EXPECT_TRUE(island().isExpanded.get());
    scheduler.advanceBySeconds(0.1);
    EXPECT_FALSE(island().isExpanded.get());
    EXPECT_THAT(panel().clickThroughChanges, ElementsAre(true, false, true));
}

TEST_F(AppWiring, ClickElsewhereClosesTheIslandAtOnce)
{
    launch();
    pointer.at = atNotch;
    scheduler.advanceBySeconds(0.05);
    ASSERT_TRUE(island().isExpanded.get());

    pointer.at = farAway;
    // No time passes between the press and the check, so the collapse delay cannot be what closes
    // the island.
    globalPresses.happen();
    scheduler.runReady();
    EXPECT_FALSE(island().isExpanded.get()) << "closed before the collapse delay";
    EXPECT_TRUE(panel().ignoresMouseEvents);
}

TEST_F(AppWiring, ClickElsewhereAlsoClosesAnIslandThePointerNeverOpened)
{
    launch();
    pointer.at = farAway;
    // The hot key opens the island without the pointer, so the hover monitor has no hover to end.
    // The press has to close the island all the same.
    shell.pressHotKey();
    scheduler.runReady();
    island().addNote(); // opens on the notes tab, as a drop or a new note would
    ASSERT_TRUE(island().isExpanded.get());
    ASSERT_FALSE(app->hoverMonitor()->isHovering());

    pointer.at = {756, 720}; // just below the open notes island: within the press margin
    localPresses.happen();
    scheduler.runReady();
    EXPECT_TRUE(island().isExpanded.get());

    pointer.at = farAway;
    globalPresses.happen();
    scheduler.runReady();
    EXPECT_FALSE(island().isExpanded.get());
    EXPECT_TRUE(panel().ignoresMouseEvents);
}

TEST_F(AppWiring, MovingThePointerToAnotherScreenTakesItsNotchAndMovesThePanelThere)
{
    ScreenDescription monitor;
    monitor.id = 2;
    monitor.frame = Rect(1512, 0, 2560, 1440);
    monitor.visibleFrame = Rect(1512, 0, 2560, 1416);
    screens.list.push_back(monitor);
    launch();

    pointer.at = {2000, 700};
    scheduler.advanceBySeconds(0.05);
    EXPECT_EQ(island().notchSize.get(), (Size{210, 30}));
    // The panel hangs from the full frame, not the visible one: x = 1512 + 2560 / 2 - 380 = 2412
    // and y = 1440 - 320 = 1120.
    EXPECT_EQ(panel().frame(), Rect(2412, 1120, 760, 320));
}

class HotKey : public AppWiring, public ::testing::WithParamInterface<bool> {};

TEST_P(HotKey, OpensAndClosesTheIslandOnALaterTurnWhateverTheHoverSetting)
{
    make();
    app->settings().expandOnHover.set(GetParam());
    launch();

    shell.pressHotKey();
    EXPECT_FALSE(island().isExpanded.get()) << "the toggle waits for its own turn of the main queue";
    scheduler.runReady();
    EXPECT_TRUE(island().isExpanded.get());
    EXPECT_FALSE(panel().ignoresMouseEvents);

    shell.pressHotKey();
    scheduler.runReady();
    EXPECT_FALSE(island().isExpanded.get());
    EXPECT_TRUE(panel().ignoresMouseEvents);
}

INSTANTIATE_TEST_SUITE_P(ExpandOnHover, HotKey, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HoverOn" : "HoverOff"; });

TEST_F(AppWiring, HidingTheShownTabSwitchesToMediaOnTheNextTurnAndLeavesTheIslandOpen)
{
    launch();
    island().setMode(IslandMode::calendar);
    std::vector<std::string> modes;
    // The animation is read inside the callback because it belongs to the change being made. Each
    // entry joins the new mode and the animation, if there is one.
    auto watch = island().mode.subscribe([&](IslandMode mode) {
        const auto animation = island().currentAnimation();
        modes.push_back(std::string(rawValue(mode)) + (animation ? " @" + std::string(name(*animation)) : ""));
    });
    modes.clear();

    app->settings().showShelfTab.set(false); // not the tab shown
    scheduler.runReady();
    EXPECT_THAT(modes, IsEmpty());

    app->settings().showCalendarTab.set(false);
    EXPECT_THAT(modes, IsEmpty()) << "the setting is read only once it holds its new value";
    scheduler.runReady();
    EXPECT_THAT(modes, ElementsAre("media @islandContent"));
    EXPECT_TRUE(island().isExpanded.get());
}

TEST_F(AppWiring, LaunchAtLoginFollowsTheSettingOneCallPerChangeAndResetTurnsItOff)
{
    // Written before launch, as an earlier run would have left it; without this record the setting
    // starts off.
    defaults.setValue(LoginItemService::fallbackKey, true);
    launch();
    EXPECT_TRUE(app->settings().launchAtLogin.get()) << "the setting starts as the recorded state";
    EXPECT_THAT(story, IsEmpty()) << "nothing registered at launch";

    // Setting the value it already has leads to no call. The reset then turns it off, and that one
    // change gives the one call expected.
    app->settings().launchAtLogin.set(true);
    app->settings().resetToDefaults();
    scheduler.runReady();
    EXPECT_THAT(story, ElementsAre("login item unregistered"));
    EXPECT_FALSE(app->loginItemService().isEnabled());

    app->settings().launchAtLogin.set(true);
    EXPECT_TRUE(app->loginItemService().isEnabled()) << "the record follows at once";
    EXPECT_THAT(story, ElementsAre("login item unregistered")) << "the entry is written on its own queue";
    scheduler.runReady();
    EXPECT_THAT(story, ElementsAre("login item unregistered", "login item registered"));
}

TEST_F(AppWiring, RefusedRegistrationIsLoggedAndTheNextLaunchKeepsTheSettingOnWithoutRegistering)
{
    launch();
    loginItem->failure = "not allowed from this location";
    app->settings().launchAtLogin.set(true);
    scheduler.runReady();
    EXPECT_THAT(systemLog.lines, ElementsAre("Login item update failed: not allowed from this location"));
    // A refusal does not switch the setting back: the user's choice is kept, and the log tells of
    // the failure.
    EXPECT_TRUE(app->settings().launchAtLogin.get());

    app->applicationWillTerminate();
    // app must be empty for launch() to build a second delegate. The defaults store is the same
    // object, so it carries the record over as it would across a restart.
    app.reset();
    story.clear();
    launch();
    EXPECT_TRUE(app->settings().launchAtLogin.get());
    EXPECT_THAT(story, IsEmpty());
}

TEST_F(AppWiring, ReopeningShowsThePreferencesWindowAndStartsNothingAgain)
{
    launch();
    const auto pending = scheduler.pendingCount();

    reopenRequests.happen();
    EXPECT_TRUE(app->applicationShouldHandleReopen(true));
    app->applicationDidFinishLaunching();
    scheduler.runReady();
    // The three calls give exactly two showings, and none of the launch steps appears again.
    EXPECT_THAT(story, ElementsAre("preferences shown", "preferences shown"));
    EXPECT_EQ(scheduler.pendingCount(), pending) << "no second timer of any service";
}

TEST_F(AppWiring, TerminationFreesTheHotKeyAndStopsTheHoverMonitorAndTheNowPlayingPolls)
{
    launch();
    scheduler.advanceBySeconds(0.2); // the first now-playing poll
    story.clear();
    app->applicationWillTerminate();
    EXPECT_THAT(story, ElementsAre("hot key unregistered"));
    EXPECT_FALSE(app->hoverMonitor()->isStarted());

    // The fake shell delivers nothing once the key is unregistered, so this press covers the
    // registration; the pointer and player changes below cover the stopped services.
    shell.pressHotKey();
    pointer.at = atNotch;
    players->spotify = playing("After Quitting");
    players->announce();
    scheduler.advanceBySeconds(5); // two poll intervals
    EXPECT_FALSE(island().isExpanded.get());
    EXPECT_EQ(island().media.get(), MediaTrack::empty()) << "the now-playing polls have stopped";
}

TEST_F(AppWiring, HotKeyTaskDoesNothingOnceTheDelegateIsGone)
{
    launch();
    shell.pressHotKey(); // the toggle is queued
    // Weak pointers, since a shared one here would itself keep alive what the test expects to be
    // gone.
    const std::weak_ptr<IslandViewModel> model = app->viewModel();
    const std::weak_ptr<AppDelegate> delegate = app;
    app.reset();
    EXPECT_TRUE(delegate.expired()) << "no callback keeps the delegate alive";
    EXPECT_TRUE(model.expired());

    scheduler.runReady();
    // Called directly, because pressHotKey() delivers only while the key is registered. The
    // handler must find out for itself that the delegate is gone.
    shell.hotKeyHandler(); // a press that raced the shutdown
    scheduler.advanceBySeconds(5);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(AppWiring, HoverMonitorKeptBeyondTheDelegateUsesItsFallbacksAndTouchesNothing)
{
    launch();
    // The shared pointer keeps the monitor alive past the reset. The settings it followed through
    // the delegate are then out of reach, and its built-in values apply.
    const auto monitor = app->hoverMonitor();
    const std::weak_ptr<OverlayPanel> panel = app->overlayPanel();
    app->settings().hoverTriggerSize.set(40);
    app.reset();
    EXPECT_TRUE(panel.expired()) << "the monitor does not keep the panel, nor the island's views";

    // The notch's lower edge is at 950, so this point is 25 below it: within a margin of 40, which
    // reaches down to 910, but outside one of 12, which ends at 938. Not hovering here shows that
    // the setting of 40 no longer counts.
    pointer.at = {756, 925}; // inside a 40-point margin, outside the standard 12
    monitor->tick();
    EXPECT_FALSE(monitor->isHovering());
    pointer.at = atNotch;
    monitor->tick();
    EXPECT_TRUE(monitor->isHovering());

    pointer.at = farAway;
    monitor->tick();
    ASSERT_TRUE(monitor->pendingCollapseAt());
    // The fallback delay equals the setting's default of 0.16 s; the tolerance absorbs the
    // rounding of subtracting two times.
    EXPECT_NEAR(*monitor->pendingCollapseAt() - scheduler.now(), 0.16, 1e-6);
}

} // namespace
} // namespace brimvale
