/*
 * Checks how settings travel between a key-value store in memory and the typed properties of
 * SettingsStore. Stored values are read where they convert and give the default otherwise;
 * assignments go the other way, to subscribers first and then to the store. The tab lists and the
 * accent colour are derived from several settings, so those tests flip the settings and ask again.
 * The settings object keeps using the store it was built on, so the store is declared first.
 */
#include "model/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using Tabs = std::vector<IslandMode>;

TEST(SettingsStore, FreshStoreGivesTheDefaultsAndWritesNothing)
{
    InMemoryDefaultsStore defaults;
    const SettingsStore settings(defaults);
    EXPECT_FALSE(settings.launchAtLogin.get());
    EXPECT_TRUE(settings.expandOnHover.get());
    EXPECT_EQ(settings.hoverTriggerSize.get(), 12.0);
    EXPECT_EQ(settings.autoCollapseDelay.get(), 0.16);
    EXPECT_TRUE(settings.enableMediaHUD.get());
    EXPECT_EQ(settings.hudDuration.get(), 1.35);
    EXPECT_EQ(settings.accent.get(), AccentTheme::teal);
    EXPECT_FALSE(settings.useCustomAccent.get());
    EXPECT_EQ(settings.customAccent.get(), standardColors::teal);
    for (const auto* flag : {&settings.showCompactMedia, &settings.keepPlayerWhilePaused, &settings.showEqualizer,
                             &settings.showCalendarTab, &settings.showMirrorTab, &settings.showShelfTab,
                             &settings.showNotesTab, &settings.clipboardEnabled, &settings.mirrorFlip}) {
        EXPECT_TRUE(flag->get());
    }
    EXPECT_EQ(settings.clipboardMaxItems.get(), 15);
    EXPECT_EQ(settings.clipboardRetention.get(), ClipboardRetention::oneHour);
    // Reading a default must not store it; the count would also catch a value written and taken
    // out again.
    EXPECT_EQ(defaults.writeCount(), 0u);
    EXPECT_TRUE(defaults.values().empty());
}

// One stored value and what a setting reads from it.
struct ReadCase {
    const char* name;
    const char* key;
    DefaultsValue stored;
    // The settings differ in type, so the check is type-erased; one parameter type then serves
    // numbers, switches, enums and colours.
    std::function<void(const SettingsStore&)> check;
    friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

class StoredValues : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StoredValues, ConvertOnlyWhenExact)
{
    InMemoryDefaultsStore defaults;
    // The value is in the store before the settings are built, as one left by an earlier run would
    // be.
    defaults.setValue(GetParam().key, GetParam().stored);
    const SettingsStore settings(defaults);
    GetParam().check(settings);
}

// T is deduced from both the property and the expected value, so the two must agree exactly:
// integers in the table are written as std::int64_t, since a plain 7 would deduce int and not
// compile. The lambda copies both arguments because it runs after this call has returned.
template <class T>
std::function<void(const SettingsStore&)> expect(const Published<T> SettingsStore::*property, T expected)
{
    return [property, expected](const SettingsStore& s) { EXPECT_EQ((s.*property).get(), expected); };
}

const double inf = std::numeric_limits<double>::infinity();
using List = DefaultsValue::List;

// A value that does not convert exactly gives the default. The integer 20 becomes 20.0, but 2^53 +
// 1 has no exact double, so the margin stays 12; 7.0 becomes 7, while 7.5 and 1e19, which is above
// the std::int64_t range, leave 15. Numbers that do convert are not clamped, so -3 items and an
// infinite duration are taken. Digits in text are refused for the margin but accepted for the
// retention, where 7200 is a number but no listed choice and falls back to one hour.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, StoredValues,
    ::testing::Values(
        ReadCase{"integer_number_reads_as_double", "hoverTriggerSize", 20, expect(&SettingsStore::hoverTriggerSize, 20.0)},
        ReadCase{"digits_text_is_not_a_number", "hoverTriggerSize", "20", expect(&SettingsStore::hoverTriggerSize, 12.0)},
        ReadCase{"huge_margin_is_taken_unchanged", "hoverTriggerSize", 500.0, expect(&SettingsStore::hoverTriggerSize, 500.0)},
        ReadCase{"integer_beyond_double_precision", "hoverTriggerSize", std::int64_t{(1LL << 53) + 1},
                 expect(&SettingsStore::hoverTriggerSize, 12.0)},
        ReadCase{"infinite_duration_is_taken", "hudDuration", inf, expect(&SettingsStore::hudDuration, inf)},
        ReadCase{"two_is_not_a_boolean", "expandOnHover", 2, expect(&SettingsStore::expandOnHover, true)},
        ReadCase{"zero_reads_as_false", "expandOnHover", 0, expect(&SettingsStore::expandOnHover, false)},
        ReadCase{"one_point_zero_reads_as_true", "launchAtLogin", 1.0, expect(&SettingsStore::launchAtLogin, true)},
        ReadCase{"true_text_is_not_a_boolean", "mirrorFlip", "false", expect(&SettingsStore::mirrorFlip, true)},
        ReadCase{"boolean_is_not_a_double", "autoCollapseDelay", true, expect(&SettingsStore::autoCollapseDelay, 0.16)},
        ReadCase{"whole_double_reads_as_integer", "clipboardMaxItems", 7.0, expect(&SettingsStore::clipboardMaxItems, std::int64_t{7})},
        ReadCase{"fractional_double_is_not_an_integer", "clipboardMaxItems", 7.5,
                 expect(&SettingsStore::clipboardMaxItems, std::int64_t{15})},
        ReadCase{"negative_maximum_is_taken_unchanged", "clipboardMaxItems", -3,
                 expect(&SettingsStore::clipboardMaxItems, std::int64_t{-3})},
        ReadCase{"double_too_large_for_an_integer", "clipboardMaxItems", 1e19,
                 expect(&SettingsStore::clipboardMaxItems, std::int64_t{15})},
        ReadCase{"accent_blue", "accent", "blue", expect(&SettingsStore::accent, AccentTheme::blue)},
        ReadCase{"accent_is_case_sensitive", "accent", "Blue", expect(&SettingsStore::accent, AccentTheme::teal)},
        ReadCase{"accent_number", "accent", 3, expect(&SettingsStore::accent, AccentTheme::teal)},
        ReadCase{"four_numbers_make_a_colour", "customAccentRGBA", List{1, 0, 0, 0.5},
                 expect(&SettingsStore::customAccent, Color{1, 0, 0, 0.5})},
        ReadCase{"colour_is_not_clamped", "customAccentRGBA", List{1.5, -0.25, 0, 2},
                 expect(&SettingsStore::customAccent, Color{1.5, -0.25, 0, 2})},
        ReadCase{"three_numbers_give_teal", "customAccentRGBA", List{1, 0, 0},
                 expect(&SettingsStore::customAccent, standardColors::teal)},
        ReadCase{"five_numbers_give_teal", "customAccentRGBA", List{1, 0, 0, 1, 1},
                 expect(&SettingsStore::customAccent, standardColors::teal)},
        ReadCase{"text_in_the_list_gives_teal", "customAccentRGBA", List{1, 0, "0", 1},
                 expect(&SettingsStore::customAccent, standardColors::teal)},
        ReadCase{"retention_7200_is_one_hour", "clipboardRetentionSeconds", 7200,
                 expect(&SettingsStore::clipboardRetention, ClipboardRetention::oneHour)},
        ReadCase{"retention_600", "clipboardRetentionSeconds", 600,
                 expect(&SettingsStore::clipboardRetention, ClipboardRetention::tenMinutes)},
        ReadCase{"retention_text_holding_an_integer", "clipboardRetentionSeconds", "86400",
                 expect(&SettingsStore::clipboardRetention, ClipboardRetention::twentyFourHours)},
        ReadCase{"retention_zero_is_one_hour", "clipboardRetentionSeconds", 0,
                 expect(&SettingsStore::clipboardRetention, ClipboardRetention::oneHour)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStore, EveryAssignmentPublishesThenWritesEvenWhenUnchanged)
{
    InMemoryDefaultsStore defaults;
    SettingsStore settings(defaults);
    std::vector<std::string> events;
    auto willChange = settings.willChange.connect([&] { events.push_back("will change"); });
    // The handler looks into the store at the moment of delivery, which makes the order of
    // publishing and writing visible. Subscribing delivers the current value at once, hence the
    // teal event before any assignment.
    auto stream = settings.accent.subscribe([&](AccentTheme theme) {
        events.push_back(std::string("deliver ") + std::string(rawValue(theme)) + " stored " +
                         (defaults.value("accent") ? "yes" : "no"));
    });

    settings.accent.set(AccentTheme::graphite);
    // Graphite reaches the subscriber while the store has no accent yet, so a subscriber must use
    // the value it is handed and not read the store.
    EXPECT_THAT(events, ElementsAre("deliver teal stored no", "will change", "deliver graphite stored no"));
    EXPECT_EQ(defaults.value("accent"), DefaultsValue("graphite"));

    const auto writes = defaults.writeCount();
    // An equal value is not skipped: the second graphite adds one more write.
    settings.accent.set(AccentTheme::graphite);
    EXPECT_EQ(defaults.writeCount(), writes + 1);
}

TEST(SettingsStore, WritesEachKindUnderItsKey)
{
    InMemoryDefaultsStore defaults;
    SettingsStore settings(defaults);
    settings.clipboardRetention.set(ClipboardRetention::sixHours);
    settings.clipboardMaxItems.set(40);
    settings.hudDuration.set(2.5);
    settings.showMirrorTab.set(false);
    settings.customAccent.set(Color{0.25, 0.5, 0.75, 1});
    // Some keys differ from the property names, and stored data depends on them: the retention
    // goes under clipboardRetentionSeconds as a number, 6 x 3600 = 21600, and the colour goes
    // under customAccentRGBA as red, green, blue and alpha.
    EXPECT_EQ(defaults.value("clipboardRetentionSeconds"), DefaultsValue(std::int64_t{21600}));
    EXPECT_EQ(defaults.value("clipboardMaxItems"), DefaultsValue(std::int64_t{40}));
    EXPECT_EQ(defaults.value("hudDuration"), DefaultsValue(2.5));
    EXPECT_EQ(defaults.value("showMirrorTab"), DefaultsValue(false));
    EXPECT_EQ(defaults.value("customAccentRGBA"), DefaultsValue(List{0.25, 0.5, 0.75, 1.0}));
    // A second settings object on the same store shows that the written list reads back as the
    // same colour.
    EXPECT_EQ(SettingsStore(defaults).customAccent.get(), (Color{0.25, 0.5, 0.75, 1}));
}

TEST(SettingsStore, TabGroupsFollowTheTabSwitches)
{
    InMemoryDefaultsStore defaults;
    SettingsStore settings(defaults);
    EXPECT_EQ(settings.leftTabs(), (Tabs{IslandMode::media, IslandMode::calendar, IslandMode::mirror}));
    EXPECT_EQ(settings.rightTabs(), (Tabs{IslandMode::shelf, IslandMode::notes, IslandMode::clipboard}));

    // The clipboard tab follows clipboardEnabled, the same setting that turns the clipboard on,
    // and not a show switch like the other four. Media is in none of these and stays when all five
    // are off.
    for (auto* flag : {&settings.showCalendarTab, &settings.showMirrorTab, &settings.showShelfTab,
                       &settings.showNotesTab, &settings.clipboardEnabled}) {
        flag->set(false);
    }
    EXPECT_EQ(settings.leftTabs(), (Tabs{IslandMode::media}));
    EXPECT_TRUE(settings.rightTabs().empty());
    // isTabEnabled must agree with the two lists for each mode, so that no tab is listed but
    // disabled, or the reverse.
    for (IslandMode mode : allIslandModes) EXPECT_EQ(settings.isTabEnabled(mode), mode == IslandMode::media);

    settings.showNotesTab.set(true);
    EXPECT_EQ(settings.rightTabs(), (Tabs{IslandMode::notes}));
    EXPECT_TRUE(settings.isTabEnabled(IslandMode::notes));
}

TEST(SettingsStore, AccentColourFollowsCustomColourOnlyWhenChosen)
{
    InMemoryDefaultsStore defaults;
    SettingsStore settings(defaults);
    settings.accent.set(AccentTheme::orange);
    settings.customAccent.set(Color{1, 0, 0, 1});
    // The custom colour is already set here, yet the theme's orange wins: useCustomAccent decides.
    // Turning it off again brings orange back, so neither choice overwrites the other.
    EXPECT_EQ(settings.accentColor(), standardColors::orange);
    settings.useCustomAccent.set(true);
    EXPECT_EQ(settings.accentColor(), (Color{1, 0, 0, 1}));
    settings.useCustomAccent.set(false);
    EXPECT_EQ(settings.accentColor(), standardColors::orange);
}

TEST(SettingsStore, ResetWritesAllTwentyDefaultsAndPublishesEachChange)
{
    InMemoryDefaultsStore defaults;
    defaults.setValue("launchAtLogin", true);
    defaults.setValue("clipboardMaxItems", 3);
    SettingsStore settings(defaults);
    std::vector<bool> launchAtLogin;
    auto token = settings.launchAtLogin.subscribe([&](bool v) { launchAtLogin.push_back(v); });
    int willChanges = 0;
    auto any = settings.willChange.connect([&] { ++willChanges; });

    settings.resetToDefaults();

    // True is the value delivered on subscribing; false comes from the reset.
    EXPECT_THAT(launchAtLogin, ElementsAre(true, false));
    // Only two settings held another value, yet all twenty announce a change and are written, so
    // the reset does not skip those already at their default. A new setting that is reset too has
    // to raise both this number and the next.
    EXPECT_EQ(willChanges, 20);
    EXPECT_EQ(defaults.values().size(), 20u);
    EXPECT_EQ(defaults.value("launchAtLogin"), DefaultsValue(false));
    EXPECT_EQ(defaults.value("clipboardMaxItems"), DefaultsValue(std::int64_t{15}));
    EXPECT_EQ(defaults.value("accent"), DefaultsValue("teal"));
    EXPECT_EQ(defaults.value("clipboardRetentionSeconds"), DefaultsValue(std::int64_t{3600}));
    EXPECT_EQ(defaults.value("autoCollapseDelay"), DefaultsValue(0.16));
    const auto& teal = standardColors::teal;
    EXPECT_EQ(defaults.value("customAccentRGBA"), DefaultsValue(List{teal.red, teal.green, teal.blue, teal.alpha}));
}

} // namespace
} // namespace brimvale
