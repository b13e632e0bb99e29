/*
 * Drives the island's view model through its actions and through changes in the services it
 * follows, and checks the state it publishes. ChangeLog records changes of mode, expansion, hover
 * and notch size with the animation in force at that moment, so tests can check order and
 * animation as well as end values. Timed collapses and queued settings tasks share one
 * ManualScheduler and run only when a test advances or runs it. The model is launched with an
 * audio reading of 40 in place, the baseline that later volume reports are compared with.
 */
#include "island/IslandViewModel.h"
#include "support/ManualScheduler.h"
#include "IslandServices.h"
#include "ScreenFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string text(bool value)
{
    return value ? "true" : "false";
}
std::string text(IslandMode mode)
{
    return std::string(rawValue(mode));
}
std::string text(Size size)
{
    // to_string writes six decimals, so 210 becomes "210.000000", then "210." and finally "210".
    // The decimal point stops the trimming, which keeps the zeros that belong to the number.
    auto number = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return number(size.width) + "x" + number(size.height);
}

// Every change of the island's state as "property=value @animation", in the order published.
class ChangeLog {
public:
    explicit ChangeLog(const IslandViewModel& model)
        : model_(model)
    {
        watch(model.mode, "mode");
        watch(model.isExpanded, "isExpanded");
        watch(model.isHovering, "isHovering");
        watch(model.notchSize, "notchSize");
        // Only counted, as willChange carries no value here; it also fires for changes that none
        // of the four watched properties shows.
        tokens_.push_back(model.willChange.connect([this] { ++willChangeCount; }));
    }

    std::vector<std::string> entries;
    int willChangeCount = 0;

    // Hands over the entries and leaves the log empty, so the next check sees only what happened
    // since.
    std::vector<std::string> take() { return std::exchange(entries, {}); }

private:
    template <class T> void watch(const Published<T>& property, std::string name)
    {
        // Subscribing calls back at once with the present value, and this flag drops that first
        // call. It sits behind a shared pointer because the lambda cannot modify its own captures,
        // and copies of the lambda have to share one flag.
        auto current = std::make_shared<bool>(true);
        tokens_.push_back(property.subscribe([this, name, current](const T& value) {
            if (std::exchange(*current, false)) return; // the value at subscription
            // Asked inside the callback, while the change is being published. A change made
            // without an animation is logged with no suffix.
            const auto animation = model_.currentAnimation();
            entries.push_back(name + "=" + text(value) +
                              (animation ? " @" + std::string(brimvale::name(*animation)) : ""));
        }));
    }

    const IslandViewModel& model_;
    Subscriptions tokens_;
};

AudioSnapshot audio(std::int64_t volume, std::string device = "speakers", bool muted = false)
{
    return {"Speakers", volume, muted, std::move(device)};
}

MediaTrack track(std::string source, bool playing)
{
    MediaTrack t;
    t.title = "Song";
    t.source = std::move(source);
    t.isPlaying = playing;
    return t;
}

// The services and settings a view model is made from, in virtual time.
class ViewModelServices : public ::testing::Test {
protected:
    // The order of these members matters: the settings and the services are constructed from the
    // ones declared above them.
    InMemoryDefaultsStore defaults;
    SettingsStore settings{defaults};
    ManualScheduler scheduler;
    NullLog systemLog;
    IslandServices services{scheduler, defaults, systemLog};

    // A reading of the audio monitor, which the view model follows.
    void report(const AudioSnapshot& snapshot) { services.audioMonitor->snapshot.set(snapshot); }
    // A view model made as at launch: the audio monitor has read the output already.
    std::shared_ptr<IslandViewModel> launch(std::optional<ScreenDescription> screen = std::nullopt)
    {
        // Has to come before create, so that the model finds a baseline and the first report a
        // test makes is already a change.
        report(audio(40));
        return IslandViewModel::create(services.dependencies(settings, scheduler.mainQueue(), std::move(screen)));
    }
};

class IslandViewModelTest : public ViewModelServices {
protected:
    std::shared_ptr<IslandViewModel> model = launch(notchedLaptop());
    // Built after the model, so it holds what the test changes and not the launch.
    ChangeLog log{*model};
};

TEST_F(IslandViewModelTest, StartsCollapsedOnTheMediaTabWithTheMainScreensNotch)
{
    EXPECT_EQ(model->mode.get(), IslandMode::media);
    EXPECT_FALSE(model->isExpanded.get());
    EXPECT_FALSE(model->isHovering.get());
    EXPECT_EQ(model->panelSize.get(), (Size{760, 320}));
    EXPECT_EQ(model->notchSize.get(), (Size{192, 32}));
    EXPECT_EQ(model->media.get(), MediaTrack::empty());
    EXPECT_THAT(model->shelfItems.get(), IsEmpty());
    EXPECT_THAT(model->clipboardEntries.get(), IsEmpty());
    EXPECT_THAT(model->notes.get(), IsEmpty());
    EXPECT_FALSE(model->isTransient());
    EXPECT_FALSE(model->hasPendingCollapse());

    const auto withoutScreen = IslandViewModel::create(services.dependencies(settings, scheduler.mainQueue()));
    EXPECT_EQ(withoutScreen->notchSize.get(), (Size{210, 34}));
}

struct SizeCase {
    const char* name;
    bool expanded;
    IslandMode mode;
    bool compactPlayer;
    Size notch;
    Size expected;
    // GoogleTest finds PrintTo by its argument type and prints the case name instead of the raw
    // bytes.
    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
};

class IslandSize : public IslandViewModelTest, public ::testing::WithParamInterface<SizeCase> {};

// An open island has a size for each tab and ignores the player, as OpenClipboard shows. Closed
// with a player, a notch of 185 gives 185 + 78 = 263; the same margin on 150 would give only 228,
// so the minimum of 244 applies. The height grows by one.
TEST_P(IslandSize, FollowsTheState)
{
    const auto& c = GetParam();
    model->notchSize.set(c.notch);
    if (c.compactPlayer) model->media.set(track("Spotify", true));
    if (c.expanded) model->setMode(c.mode);
    EXPECT_EQ(model->islandSize(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, IslandSize,
    ::testing::Values(SizeCase{"OpenMedia", true, IslandMode::media, false, {185, 32}, {480, 180}},
                      SizeCase{"OpenCalendar", true, IslandMode::calendar, false, {185, 32}, {450, 260}},
                      SizeCase{"OpenMirror", true, IslandMode::mirror, false, {185, 32}, {450, 240}},
                      SizeCase{"OpenShelf", true, IslandMode::shelf, false, {185, 32}, {450, 240}},
                      SizeCase{"OpenNotes", true, IslandMode::notes, false, {185, 32}, {450, 240}},
                      SizeCase{"OpenClipboard", true, IslandMode::clipboard, true, {185, 32}, {450, 240}},
                      SizeCase{"CompactPlayerWidensTheNotch", false, IslandMode::media, true, {185, 32}, {263, 33}},
                      SizeCase{"CompactPlayerIsAtLeast244Wide", false, IslandMode::media, true, {150, 30}, {244, 31}},
                      SizeCase{"ClosedWithoutPlayerIsTheNotch", false, IslandMode::media, false, {185, 32}, {185, 32}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CompactCase {
    const char* name;
    bool showCompactMedia;
    bool keepPlayerWhilePaused;
    const char* source;
    bool playing;
    bool shown;
    friend void PrintTo(const CompactCase& c, std::ostream* out) { *out << c.name; }
};

class CompactPlayer : public IslandViewModelTest, public ::testing::WithParamInterface<CompactCase> {};

// Three conditions have to hold together: the strip is switched on, the source is a known player,
// and it is either playing or allowed to stay while paused. The queue is not run after the
// settings change, so the answer is worked out from their present values.
TEST_P(CompactPlayer, ShowsOnlyForAKnownPlayerThatPlaysOrMayPause)
{
    const auto& c = GetParam();
    settings.showCompactMedia.set(c.showCompactMedia);
    settings.keepPlayerWhilePaused.set(c.keepPlayerWhilePaused);
    model->media.set(track(c.source, c.playing));
    EXPECT_EQ(model->shouldShowCompactPlayer(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Settings, CompactPlayer,
                         ::testing::Values(CompactCase{"PlayingMusic", true, false, "Apple Music", true, true},
                                           CompactCase{"PlayingSpotify", true, false, "Spotify", true, true},
                                           CompactCase{"PausedAndKept", true, true, "Spotify", false, true},
                                           CompactCase{"PausedNotKept", true, false, "Spotify", false, false},
                                           CompactCase{"UnknownPlayer", true, true, "VLC", true, false},
                                           CompactCase{"NothingPlaying", true, true, "", false, false},
                                           CompactCase{"StripTurnedOff", false, true, "Spotify", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel's top edge is at 662 + 320 = 982. The 192 by 32 notch therefore starts at 376 + (760 -
// 192) / 2 = 660 and 982 - 32 = 950. A width of 185 leaves a half, 663.5, which is kept.
TEST_F(IslandViewModelTest, ScreenFrameIsCentredAndTopAlignedInThePanelWithoutRounding)
{
    const Rect panel(376, 662, 760, 320);
    EXPECT_EQ(model->screenIslandFrame(panel), Rect(660, 950, 192, 32));
    model->notchSize.set({185, 32});
    EXPECT_EQ(model->screenIslandFrame(panel), Rect(663.5, 950, 185, 32));
    model->setMode(IslandMode::media);
    EXPECT_EQ(model->screenIslandFrame(panel), Rect(516, 802, 480, 180));
}

TEST_F(IslandViewModelTest, NotchSizeFollowsTheScreenAnimatedAndOnlyOnChange)
{
    const auto laptop = notchedLaptop();
    // Gives the size the model already has from launch, so neither a value nor willChange is
    // published.
    model->updateNotchSize(&laptop);
    EXPECT_THAT(log.entries, IsEmpty());
    EXPECT_EQ(log.willChangeCount, 0);

    model->updateNotchSize(nullptr);
    ScreenDescription plain;
    plain.frame = Rect(1512, 0, 2560, 1440);
    // The visible frame ends 1440 - 1407 = 33 points below the top of the screen, and that becomes
    // the height. The width stays at the 210 used without a screen.
    plain.visibleFrame = Rect(1512, 0, 2560, 1407);
    model->updateNotchSize(&plain);
    EXPECT_THAT(log.take(), ElementsAre("notchSize=210x34 @islandResize", "notchSize=210x33 @islandResize"));
}

TEST_F(IslandViewModelTest, HoverOpensAndClosesWithTheResizeAnimationAndKeepsTheTab)
{
    // setMode opens the island and the toggle closes it again, which leaves a closed island on a
    // tab other than the initial one.
    model->setMode(IslandMode::calendar);
    model->toggleExpanded();
    log.take();

    model->hover(true);
    EXPECT_THAT(log.take(), ElementsAre("isHovering=true @islandResize", "isExpanded=true @islandResize"));
    model->hover(false);
    EXPECT_THAT(log.take(), ElementsAre("isHovering=false @islandResize", "isExpanded=false @islandResize"));
    EXPECT_EQ(model->mode.get(), IslandMode::calendar);
}

TEST_F(IslandViewModelTest, WithHoverOffThePointerDoesNothingButTheHotKeyStillWorks)
{
    settings.expandOnHover.set(false);
    // Runs the task queued by the settings change now, so that it cannot add to the counter after
    // the reset.
    scheduler.runReady();
    log.willChangeCount = 0; // the settings change itself re-renders the island's views
    model->hover(true);
    EXPECT_THAT(log.entries, IsEmpty());
    EXPECT_EQ(log.willChangeCount, 0);

    model->toggleExpanded();
    // The hot key publishes expansion before hover, the reverse of the pointer's order.
    EXPECT_THAT(log.take(), ElementsAre("isExpanded=true @islandResize", "isHovering=true @islandResize"));
    model->toggleExpanded();
    EXPECT_THAT(log.take(), ElementsAre("isExpanded=false @islandResize", "isHovering=false @islandResize"));
}

// Each way of closing has to clear the mark, or a later opening by other means would inherit it.
TEST_F(IslandViewModelTest, OnlyAnOpeningByTheHotKeyCountsAsOneUntilTheIslandCloses)
{
    model->toggleExpanded();
    EXPECT_TRUE(model->isOpenFromHotKey());
    model->hover(true); // the pointer arriving later does not change how it opened
    model->selectTab(IslandMode::notes);
    EXPECT_TRUE(model->isOpenFromHotKey());
    model->hover(false); // closed another way than by the hot key
    EXPECT_FALSE(model->isOpenFromHotKey());

    // Every other way of opening, after a hot-key opening closed by another path.
    const std::vector<std::pair<const char*, std::function<void()>>> otherOpenings = {
        {"hover", [&] { model->hover(true); }},
        {"tap", [&] { model->openFromInteraction(); }},
        {"setMode", [&] { model->setMode(IslandMode::shelf); }},
        {"addNote", [&] { model->addNote(); }},
    };
    for (const auto& [name, open] : otherOpenings) {
        // Each round first leaves behind a hot-key opening that was ended by the pointer, the
        // state in which a stale mark would show.
        model->toggleExpanded();
        model->hover(false);
        open();
        EXPECT_TRUE(model->isExpanded.get()) << name;
        EXPECT_FALSE(model->isOpenFromHotKey()) << name;
        model->hover(false);
    }
    model->toggleExpanded();
    model->toggleExpanded();
    EXPECT_FALSE(model->isOpenFromHotKey());
}

TEST_F(IslandViewModelTest, SetModeOpensWithTheContentAnimationWithoutClaimingThePointer)
{
    model->setMode(IslandMode::notes);
    EXPECT_THAT(log.take(), ElementsAre("mode=notes @islandContent", "isExpanded=true @islandContent"));
    // Hover stays false, which tells an island that is merely open from one held open by the
    // pointer.
    EXPECT_FALSE(model->isHovering.get());
}

TEST_F(IslandViewModelTest, TabButtonChangesOnlyTheTabWithTheSnappyAnimation)
{
    model->selectTab(IslandMode::calendar);
    EXPECT_THAT(log.take(), ElementsAre("mode=calendar @islandSnappy"));
    EXPECT_FALSE(model->isExpanded.get()) << "a tab button never opens the island by itself";

    report(audio(50)); // a pop-up on the media tab, closing by itself
    ASSERT_TRUE(model->isTransient());
    // Unlike setMode, which ends a pop-up, picking a tab leaves the pop-up and its timer running.
    model->selectTab(IslandMode::notes);
    EXPECT_TRUE(model->isTransient());
    EXPECT_TRUE(model->hasPendingCollapse());
}

struct AdjacentTabCase {
    IslandMode from;
    int step;
    bool mirrorShown;
    bool notesShown;
    IslandMode expected;
};

class AdjacentTab : public IslandViewModelTest, public ::testing::WithParamInterface<AdjacentTabCase> {};

TEST_P(AdjacentTab, GoesAlongTheBarLeftGroupThenRightAndRound)
{
    const AdjacentTabCase& c = GetParam();
    settings.showMirrorTab.set(c.mirrorShown);
    settings.showNotesTab.set(c.notesShown);
    // A hidden tab can be current too, which is how the last two cases start on notes while it is
    // not in the bar.
    model->selectTab(c.from);
    log.take();
    // With notes current but hidden, +1 lands on media and -1 wraps round to clipboard, the last
    // of the five tabs left.
    model->selectAdjacentTab(c.step);
    EXPECT_EQ(model->mode.get(), c.expected);
    // Exactly one entry is allowed, so a hidden tab that is stepped over must not be published on
    // the way.
    EXPECT_THAT(log.take(), ElementsAre(HasSubstr("@islandSnappy")));
    EXPECT_FALSE(model->isExpanded.get()) << "moving along the bar never opens the island by itself";
}

// The bar with every tab: media calendar mirror | shelf notes clipboard.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdjacentTab,
    ::testing::Values(AdjacentTabCase{IslandMode::media, +1, true, true, IslandMode::calendar},
                      AdjacentTabCase{IslandMode::mirror, +1, true, true, IslandMode::shelf},
                      AdjacentTabCase{IslandMode::shelf, -1, true, true, IslandMode::mirror},
                      AdjacentTabCase{IslandMode::clipboard, +1, true, true, IslandMode::media},
                      AdjacentTabCase{IslandMode::media, -1, true, true, IslandMode::clipboard},
                      // A hidden tab is stepped over; a hidden tab shown now is just before the first.
                      AdjacentTabCase{IslandMode::calendar, +1, false, true, IslandMode::shelf},
                      AdjacentTabCase{IslandMode::shelf, +1, true, false, IslandMode::clipboard},
                      AdjacentTabCase{IslandMode::notes, +1, true, false, IslandMode::media},
                      AdjacentTabCase{IslandMode::notes, -1, true, false, IslandMode::clipboard}));

TEST_F(IslandViewModelTest, TapOpensAClosedIslandAsThePointerWouldAndIsIgnoredWhenOpen)
{
    model->openFromInteraction();
    EXPECT_THAT(log.take(), ElementsAre("isHovering=true @islandResize", "isExpanded=true @islandResize"));

    // The toggle closes the island and setMode opens it again with hover false, so a tap that was
    // acted on would show up as isHovering=true.
    model->toggleExpanded();
    model->setMode(IslandMode::shelf); // open, not held by the pointer
    log.take();
    model->openFromInteraction();
    EXPECT_THAT(log.entries, IsEmpty());
    EXPECT_FALSE(model->isHovering.get());
}

// A volume change on a closed island opens it on the media tab and marks it transient. The
// collapse timer then closes it and takes the mark away.
TEST_F(IslandViewModelTest, FirstSnapshotIsAbsorbedAndALaterVolumeChangePopsUpUntilTheHudEnds)
{
    EXPECT_FALSE(model->isExpanded.get()) << "the reading the monitor had at launch opens nothing";

    model->toggleExpanded();
    model->setMode(IslandMode::calendar);
    model->toggleExpanded(); // closed on the calendar tab
    log.take();

    report(audio(50));
    EXPECT_THAT(log.take(), ElementsAre("mode=media @islandResize", "isExpanded=true @islandResize"));
    EXPECT_TRUE(model->isTransient());

    scheduler.advanceBySeconds(1.349); // the default HUD lasts 1.35 s
    EXPECT_TRUE(model->isExpanded.get());
    scheduler.advanceBySeconds(0.001);
    // The collapse publishes hover and mode although both already hold these values, so the log
    // shows all three assignments and their order.
    EXPECT_THAT(log.take(), ElementsAre("isExpanded=false @islandResize", "isHovering=false @islandResize",
                                        "mode=media @islandResize"));
    EXPECT_FALSE(model->isTransient());
}

// Each reading differs from the one before in volume or mute, so each is a change to announce. The
// device in the fourth field stays the same even where the name becomes HDMI, since a change of
// device is absorbed in silence. An empty name takes its comma with it, and 150 is not clamped.
TEST_F(IslandViewModelTest, APopUpIsAnnouncedByTheVolumeOrMuteItShowsAndTheOutputsName)
{
    const struct {
        AudioSnapshot audio;
        const char* said;
    } cases[] = {
        {audio(45), "Volume 45%, Speakers"},
        {audio(45, "speakers", true), "Muted, Speakers"},
        {{"", 100, false, "speakers"}, "Volume 100%"},
        {{"HDMI", 150, false, "speakers"}, "Volume 150%, HDMI"},
    };
    for (const auto& c : cases) {
        report(c.audio);
        EXPECT_EQ(model->popUpAnnouncement(), c.said);
    }
}

// A reading from another device replaces the baseline instead of being compared with it. The next
// one differs from that new baseline only by mute, which is enough for a pop-up.
TEST_F(IslandViewModelTest, ChangingTheOutputDeviceIsSilentButAChangeRightAfterPopsUp)
{
    report(audio(40, "headphones"));
    EXPECT_THAT(log.entries, IsEmpty());
    report(audio(40, "headphones", true));
    EXPECT_TRUE(model->isExpanded.get());
    EXPECT_TRUE(model->isTransient());
}

// The changes come at 0 and 0.5 s, so the collapse moves from 1.5 s to 2.0 s. Had the first timer
// been left in place, the island would already be closed at 1.5 s.
TEST_F(IslandViewModelTest, EachChangeRestartsTheHud)
{
    settings.hudDuration.set(1.5);
    report(audio(50));
    scheduler.advanceBySeconds(0.5);
    report(audio(60));
    scheduler.advanceBySeconds(1.0); // 1.5 s after the first change
    EXPECT_TRUE(model->isExpanded.get());
    scheduler.advanceBySeconds(0.499);
    EXPECT_TRUE(model->isExpanded.get());
    scheduler.advanceBySeconds(0.001); // 1.5 s after the second
    EXPECT_FALSE(model->isExpanded.get());
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "at most one collapse is ever pending";
}

// Hover makes the difference here: while the pointer holds the island open, a volume change only
// switches the tab and schedules no collapse. The wait of 10 s is well past the default 1.35 s.
TEST_F(IslandViewModelTest, VolumeChangeWhileHeldOpenOnlyShowsTheMediaTab)
{
    model->hover(true);
    model->mode.set(IslandMode::clipboard); // the tab bar assigns directly
    log.take();

    report(audio(50));
    EXPECT_THAT(log.take(), ElementsAre("mode=media")) << "switched without animation";
    EXPECT_FALSE(model->isTransient());
    EXPECT_FALSE(model->hasPendingCollapse());
    scheduler.advanceBySeconds(10);
    EXPECT_TRUE(model->isExpanded.get());
}

// A pop-up opens without the pointer, so a leave event has nothing to end. An arrival takes the
// island over: the transient mark and the pending collapse both go, and from then on leaving
// closes it.
TEST_F(IslandViewModelTest, PointerLeavingIsIgnoredDuringAPopUpAndArrivingTurnsItIntoAnOpenIsland)
{
    report(audio(50));
    log.take();
    model->hover(false);
    EXPECT_THAT(log.entries, IsEmpty());

    scheduler.advanceBySeconds(0.5);
    model->hover(true);
    EXPECT_FALSE(model->isTransient());
    EXPECT_FALSE(model->hasPendingCollapse());
    scheduler.advanceBySeconds(5);
    EXPECT_TRUE(model->isExpanded.get()) << "no longer closes on the pop-up's timer";

    model->hover(false);
    EXPECT_FALSE(model->isExpanded.get());
}

TEST_F(IslandViewModelTest, PopUpClosesOnTheMediaTabEvenAfterTheUserPickedAnother)
{
    report(audio(50));
    // Set directly, so the pop-up stays transient, and its collapse puts the mode back to media
    // whatever was picked.
    model->mode.set(IslandMode::notes); // a tab button, during the pop-up
    scheduler.advanceBySeconds(1.35);
    EXPECT_FALSE(model->isExpanded.get());
    EXPECT_EQ(model->mode.get(), IslandMode::media);
}

// During a pop-up setMode keeps the island open and cancels the timer, whereas the toggle closes
// it. Either way no collapse may stay pending, or it would later close an island that the user has
// opened.
TEST_F(IslandViewModelTest, UserActionsEndAPopUpAndItsTimer)
{
    report(audio(50));
    model->setMode(IslandMode::shelf);
    EXPECT_FALSE(model->isTransient());
    scheduler.advanceBySeconds(5);
    EXPECT_TRUE(model->isExpanded.get());
    EXPECT_EQ(model->mode.get(), IslandMode::shelf);

    model->toggleExpanded(); // closes
    report(audio(60));
    model->toggleExpanded(); // the hot key during a pop-up closes it at once
    EXPECT_FALSE(model->isExpanded.get());
    EXPECT_FALSE(model->isTransient());
    EXPECT_FALSE(model->hasPendingCollapse());
}

// The scheduler is not run between the two calls, so the switch has to count from the moment it is
// set.
TEST_F(IslandViewModelTest, PopUpsCanBeTurnedOff)
{
    settings.enableMediaHUD.set(false);
    report(audio(50));
    EXPECT_THAT(log.entries, IsEmpty());
}

// Durations that cannot be waited for: zero, negative, NaN and both infinities. An infinite one in
// particular must not leave the island open for good.
class UnusableHudDuration : public IslandViewModelTest, public ::testing::WithParamInterface<double> {};

TEST_P(UnusableHudDuration, ClosesOnTheNextTurnOfTheMainQueue)
{
    settings.hudDuration.set(GetParam());
    report(audio(50));
    EXPECT_TRUE(model->isExpanded.get());
    // The collapse is queued and not run within the report, which is why the island is still open
    // just before this call.
    scheduler.runReady();
    EXPECT_FALSE(model->isExpanded.get());
    EXPECT_FALSE(model->isTransient());
}

INSTANTIATE_TEST_SUITE_P(Values, UnusableHudDuration,
                         ::testing::Values(0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()));

TEST_F(IslandViewModelTest, PendingCollapseNeitherKeepsTheViewModelAliveNorOutlivesIt)
{
    scheduler.runReady(); // the camera applies the mirror setting pushed at creation
    report(audio(50));
    std::weak_ptr<IslandViewModel> weak = model;
    // Gives up the test's own reference while the collapse is pending, so the pointer expires only
    // if the queued task holds no strong one.
    model.reset();
    EXPECT_TRUE(weak.expired()) << "the pending collapse must not keep the view model alive";
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "its end withdraws the collapse";
    // Goes past 1.35 s, when the collapse would have been due, to show that nothing runs on the
    // released model.
    scheduler.advanceBySeconds(2);
}

// Bindings and actions: the copies follow the services, and the actions go to the services.

TEST_F(IslandViewModelTest, ServiceListsReachTheCopiesAsTheyArePublished)
{
    services.shelfService->add({Url::fromFilePath("/home/user/report.pdf")});
    EXPECT_EQ(model->shelfItems.get(), services.shelfService->items().get());
    ASSERT_EQ(model->shelfItems.get().size(), 1u);

    services.clipboardService->start();
    // Picked up during the second that follows, and stored without the surrounding white space.
    services.pasteboard->setPlainText("  copied elsewhere\n");
    scheduler.advanceBySeconds(1);
    ASSERT_EQ(model->clipboardEntries.get().size(), 1u);
    EXPECT_EQ(model->clipboardEntries.get().front().text, "copied elsewhere");
}

TEST_F(IslandViewModelTest, ShelfActionsGoThroughTheShelfAndDroppingOpensTheShelfTab)
{
    model->addShelfItems({Url::fromFilePath("/tmp/a.txt"), Url::fromFilePath("/tmp/b.txt")});
    EXPECT_THAT(log.take(), ElementsAre("mode=shelf @islandContent", "isExpanded=true @islandContent"));
    EXPECT_FALSE(model->isHovering.get());
    ASSERT_EQ(services.shelfService->items().get().size(), 2u);
    EXPECT_EQ(model->shelfItems.get(), services.shelfService->items().get());

    // The item added last is at the front, so removing the front one leaves a.txt.
    model->removeShelfItem(model->shelfItems.get().front());
    ASSERT_EQ(model->shelfItems.get().size(), 1u);
    EXPECT_EQ(model->shelfItems.get().front().url, Url::fromFilePath("/tmp/a.txt"));
}

TEST_F(IslandViewModelTest, ClipboardActionsGoThroughTheHistory)
{
    services.clipboardService->start();
    services.pasteboard->setPlainText("first");
    // Each text gets a second of its own, because the next one replaces it on the pasteboard and
    // it has to be recorded before that.
    scheduler.advanceBySeconds(1);
    services.pasteboard->setPlainText("second");
    scheduler.advanceBySeconds(1);

    // The list runs from newest to oldest, so back() is "first".
    model->copy(model->clipboardEntries.get().back());
    EXPECT_EQ(services.pasteboard->plainText(), "first");
    EXPECT_EQ(model->clipboardEntries.get().front().text, "first") << "moved to the front by the service";

    model->clearClipboard();
    EXPECT_THAT(model->clipboardEntries.get(), IsEmpty());
}

// Uses the base fixture, which makes no view model by itself, because the settings have to be in
// place before one is created.
TEST_F(ViewModelServices, ServicesTakeTheSettingsAtCreationAndAgainAfterAnySettingChanges)
{
    settings.clipboardMaxItems.set(4);
    settings.clipboardRetention.set(ClipboardRetention::tenMinutes);
    settings.mirrorFlip.set(false);
    const auto model = IslandViewModel::create(services.dependencies(settings, scheduler.mainQueue()));
    EXPECT_EQ(services.clipboardService->maxItems(), 4);
    EXPECT_EQ(services.clipboardService->retention().get(), ClipboardRetention::tenMinutes);
    EXPECT_FALSE(services.cameraService->mirrorFlip());

    // Drifted apart behind the settings' back; the next change of any setting puts them right.
    services.clipboardService->setMaxItems(30);
    services.clipboardService->setRetention(ClipboardRetention::twentyFourHours);
    services.cameraService->setMirrorFlip(true);
    // The accent concerns none of these services; the push it queues covers all three values, not
    // just the setting that changed.
    settings.accent.set(AccentTheme::orange);
    EXPECT_EQ(services.clipboardService->maxItems(), 30) << "read only once the setting holds its new value";
    scheduler.runReady();
    EXPECT_EQ(services.clipboardService->maxItems(), 4);
    EXPECT_EQ(services.clipboardService->retention().get(), ClipboardRetention::tenMinutes);
    EXPECT_FALSE(services.cameraService->mirrorFlip());
}

TEST_F(ViewModelServices, BlankNotesGoAtCreationAndWheneverTheIslandCloses)
{
    // Added before launch, so that the clearing at creation has a blank note to remove.
    services.notesService->addNote("");
    const NoteItem kept = services.notesService->addNote("milk, eggs");
    const auto model = launch();
    EXPECT_THAT(model->notes.get(), ElementsAre(kept));

    const NoteItem blank = model->addNote();
    EXPECT_THAT(model->notes.get(), ElementsAre(blank, kept));
    model->toggleExpanded(); // opened by adding, still open: the hot key closes it
    EXPECT_THAT(model->notes.get(), ElementsAre(kept));

    model->addNote();
    model->hover(true);
    model->hover(false);
    EXPECT_THAT(model->notes.get(), ElementsAre(kept));

    // A volume change turns the open island into a pop-up, which closes by itself.
    model->addNote();
    // Opened by addNote and not held by the pointer, the island turns transient here; under the
    // pointer it would only change its tab. The blank note survives this step, because the
    // clearing goes with the closing.
    report(audio(50));
    ASSERT_TRUE(model->isTransient());
    EXPECT_EQ(model->notes.get().size(), 2u);
    scheduler.advanceBySeconds(1.35);
    EXPECT_FALSE(model->isExpanded.get());
    EXPECT_THAT(model->notes.get(), ElementsAre(kept));
}

TEST_F(IslandViewModelTest, NoteActionsGoThroughTheNotesServiceAndAddingOpensTheNotesTab)
{
    const NoteItem note = model->addNote();
    EXPECT_THAT(log.take(), ElementsAre("mode=notes @islandContent", "isExpanded=true @islandContent"));
    EXPECT_TRUE(note.text.empty());
    EXPECT_THAT(model->notes.get(), ElementsAre(note)) << "the returned note is the one the service keeps";

    // A nullopt leaves that field as it is, so the two calls set text and title without undoing
    // each other.
    model->updateNote(note.id, std::nullopt, std::string("call the plumber"));
    model->updateNote(note.id, std::string("Today"), std::nullopt);
    ASSERT_EQ(model->notes.get().size(), 1u);
    EXPECT_EQ(model->notes.get().front().title, "Today");
    EXPECT_EQ(model->notes.get().front().text, "call the plumber");

    model->removeNote(note.id);
    EXPECT_THAT(model->notes.get(), IsEmpty());
    EXPECT_THAT(services.notesService->notes.get(), IsEmpty());
}

TEST_F(IslandViewModelTest, TransportActionsReachThePlayersInOrder)
{
    model->playPause();
    model->nextTrack();
    model->previousTrack();
    model->seek(42.5);
    // The players receive the actions when the queue runs, in the order of the calls; the seek
    // position is written with six decimals.
    scheduler.runReady(); // the media queue
    EXPECT_THAT(services.players->received, ElementsAre("playPause", "next", "previous", "seek 42.500000"));
    EXPECT_THAT(log.entries, IsEmpty());
}

TEST_F(IslandViewModelTest, RetentionChangesReRenderTheIsland)
{
    // Retention is none of the watched properties, so willChange is what reveals the change. It
    // has to fire exactly once, without the queue being run.
    services.clipboardService->setRetention(ClipboardRetention::sixHours);
    EXPECT_EQ(log.willChangeCount, 1);
}

TEST_F(IslandViewModelTest, DeferredSettingsTaskDoesNothingOnceTheViewModelIsGone)
{
    // Queues a settings task that is still waiting when the model is released below.
    settings.showCalendarTab.set(false);
    const std::weak_ptr<IslandViewModel> weak = model;
    model.reset();
    EXPECT_TRUE(weak.expired()) << "the queued settings task must not keep the view model alive";
    // Serves as a marker: a push from the queued task would put the setting's own value in its
    // place.
    services.clipboardService->setMaxItems(30);
    scheduler.runReady();
    EXPECT_EQ(services.clipboardService->maxItems(), 30) << "nothing pushed by a view model that is gone";
}

} // namespace
} // namespace brimvale
