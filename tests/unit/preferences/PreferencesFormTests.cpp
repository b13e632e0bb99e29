/*
 * Drives the preferences form against an in-memory defaults store and checks what it shows, what
 * it lets the user change and what it writes. The tests act in two directions: they set a value on
 * the settings and read the form's texts and enabled flags, or they call a form action and read
 * the settings, the raw defaults and the log. Parameterised suites hold the enabling rules, number
 * texts, slider landings and colour codes as tables of named rows. Starting values such as 15
 * items, one hour and teal are relied on without being set first, so a changed default shows up
 * here as a failure.
 */
#include "preferences/PreferencesForm.h"

#include "RecordingLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Holds one store chain per test: the defaults feed the settings, and the form takes the settings
// and the log. The members are declared in that order because C++ constructs them top to bottom
// and destroys them in reverse, so the form goes away before the objects it was given. A new
// fixture per test also means writeCount() starts from a store that no other test has written to.
class PreferencesFormTest : public ::testing::Test {
protected:
    InMemoryDefaultsStore defaults;
    SettingsStore settings{defaults};
    testing::RecordingLog log;
    PreferencesForm form{settings, log};
};

// --- enabled rules --------------------------------------------------------------------------

struct EnabledRule {
    const char* name;
    // A pointer to member rather than a reference, since the table is built before a fixture and
    // its settings exist. The test binds it to its own settings with settings.*rule.governing.
    Published<bool> SettingsStore::*governing;
    // std::function can hold a pointer to a const member function and call it on the form passed
    // in, so the rows name the getters without lambdas.
    std::function<bool(const PreferencesForm&)> enabled;
};

class EnabledRules : public PreferencesFormTest, public ::testing::WithParamInterface<EnabledRule> {};

// Each row goes through on, off and on again. The first expectation needs the governing switch to
// be on by default, and the last one shows that switching it off left nothing behind that keeps
// the control disabled.
TEST_P(EnabledRules, ControlIsEnabledExactlyWhileItsGoverningSwitchIsOnAndKeepsItsValue)
{
    const EnabledRule& rule = GetParam();
    EXPECT_TRUE(rule.enabled(form));
    (settings.*rule.governing).set(false);
    EXPECT_FALSE(rule.enabled(form));
    // Only the governing switch changed: a disabled control's own setting is left alone.
    EXPECT_EQ(defaults.writeCount(), 1u);
    (settings.*rule.governing).set(true);
    EXPECT_TRUE(rule.enabled(form));
}

// Two rows name showCompactMedia because two controls depend on that one switch. A new dependent
// control needs its own row here, even when its switch is already listed.
INSTANTIATE_TEST_SUITE_P(
    Form, EnabledRules,
    ::testing::Values(EnabledRule{"HoverSizeSliderFollowsExpandOnHover", &SettingsStore::expandOnHover,
                                  &PreferencesForm::isHoverTriggerSizeEnabled},
                      EnabledRule{"PopUpDurationFollowsThePopUpSwitch", &SettingsStore::enableMediaHUD,
                                  &PreferencesForm::isHudDurationEnabled},
                      EnabledRule{"KeepWhilePausedFollowsTheCompactPlayer", &SettingsStore::showCompactMedia,
                                  &PreferencesForm::isKeepPlayerWhilePausedEnabled},
                      EnabledRule{"EqualizerFollowsTheCompactPlayer", &SettingsStore::showCompactMedia,
                                  &PreferencesForm::isShowEqualizerEnabled},
                      EnabledRule{"FlipMirrorFollowsTheMirrorTab", &SettingsStore::showMirrorTab,
                                  &PreferencesForm::isMirrorFlipEnabled},
                      EnabledRule{"RetentionAndMaxItemsFollowClipboardHistory", &SettingsStore::clipboardEnabled,
                                  &PreferencesForm::areClipboardControlsEnabled}),
    [](const auto& info) { return std::string(info.param.name); });

// --- value texts ----------------------------------------------------------------------------

struct ValueText {
    const char* name;
    std::function<std::string(double)> format;
    double value;
    // Compared with the std::string that format returns, so the characters are compared and not
    // the pointers.
    const char* shown;
};

// Needs no settings or form, because the formatters in the table are free functions of a double.
class ValueTexts : public ::testing::TestWithParam<ValueText> {};

TEST_P(ValueTexts, ShowTheStoredValue)
{
    EXPECT_EQ(GetParam().format(GetParam().value), GetParam().shown);
}

// Pixels lose their fraction towards zero, so 12.9 gives 12 and -3.7 gives -3, where rounding down
// would give -4. Seconds keep two decimals, so 4 becomes 4.00. The huge rows matter because 1e300
// fits no built-in integer type and converting it to one is undefined behaviour in C++; such
// values have to come out in exponent form instead.
INSTANTIATE_TEST_SUITE_P(Form, ValueTexts,
                         ::testing::Values(ValueText{"DefaultHoverSize", pixelsText, 12.0, "12 px"},
                                           ValueText{"PixelsAreTruncatedNotRounded", pixelsText, 12.9, "12 px"},
                                           ValueText{"NegativePixelsTruncateTowardsZero", pixelsText, -3.7, "-3 px"},
                                           ValueText{"HandEditedHoverSizeOutsideTheRange", pixelsText, 500, "500 px"},
                                           ValueText{"HugePixelsInExponentForm", pixelsText, 1e300, "1e+300 px"},
                                           ValueText{"DefaultDelayOffTheStep", secondsText, 0.16, "0.16 s"},
                                           ValueText{"DefaultPopUpDuration", secondsText, 1.35, "1.35 s"},
                                           ValueText{"WholeSecondsKeepTwoDecimals", secondsText, 4, "4.00 s"},
                                           ValueText{"HugeSecondsInExponentForm", secondsText, -1e200, "-1e+200 s"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks that the form's text getters pass the live settings to the formatters: first the
// defaults, then a value changed after the form was built.
TEST_F(PreferencesFormTest, ValueTextsFollowTheSettings)
{
    EXPECT_EQ(form.hoverTriggerSizeText(), "12 px");
    EXPECT_EQ(form.autoCollapseDelayText(), "0.16 s");
    EXPECT_EQ(form.hudDurationText(), "1.35 s");
    EXPECT_EQ(form.maxItemsText(), "Max items: 15");
    settings.expandOnHover.set(false);
    settings.hoverTriggerSize.set(33.0);
    EXPECT_EQ(form.hoverTriggerSizeText(), "33 px"); // a disabled slider's label row still shows it
}

// --- sliders --------------------------------------------------------------------------------

struct SliderMove {
    const char* name;
    void (PreferencesForm::*move)(double);
    Published<double> SettingsStore::*setting;
    double movedTo;
    // Compared for exact equality, so it has to be the double that the decimal literal stands for,
    // not merely a close one.
    double lands;
};

class SliderMoves : public PreferencesFormTest, public ::testing::WithParamInterface<SliderMove> {};

// The write count of 1 covers two rules: a move is stored immediately, without waiting for the end
// of a drag, and one move causes one write even when the value has to be snapped or clamped first.
TEST_P(SliderMoves, LandOnAStepWithinTheRangeAndAreWrittenAtOnce)
{
    const SliderMove& move = GetParam();
    (form.*move.move)(move.movedTo);
    EXPECT_EQ((settings.*move.setting).get(), move.lands);
    EXPECT_EQ(defaults.writeCount(), 1u);
}

// Snapping and clamping both appear here. A delay of 0.16 lands on 0.15, so even a move to the
// default value changes the setting. The row for 0.7 guards against binary drift, where a
// multiplied step can differ from the literal in its last bit. Out-of-range moves stop at the
// nearest end: 2.0 becomes 1.5, 1 becomes 4 and 0.1 becomes 0.5. The pop-up duration's 1.25 lies
// 0.75 above its minimum of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Form, SliderMoves,
    ::testing::Values(SliderMove{"DelayFromTheDefaultLandsOnAMultipleOfTheStep",
                                 &PreferencesForm::moveAutoCollapseDelay, &SettingsStore::autoCollapseDelay, 0.16,
                                 0.15},
                      SliderMove{"DelayStepsAreExactDecimals", &PreferencesForm::moveAutoCollapseDelay,
                                 &SettingsStore::autoCollapseDelay, 0.7000000001, 0.7},
                      SliderMove{"DelayAtTheTopOfTheRange", &PreferencesForm::moveAutoCollapseDelay,
                                 &SettingsStore::autoCollapseDelay, 2.0, 1.5},
                      SliderMove{"HoverSizeToWholePoints", &PreferencesForm::moveHoverTriggerSize,
                                 &SettingsStore::hoverTriggerSize, 20.4, 20},
                      SliderMove{"HoverSizeNotBelowFour", &PreferencesForm::moveHoverTriggerSize,
                                 &SettingsStore::hoverTriggerSize, 1, 4},
                      SliderMove{"PopUpDurationCountsStepsFromItsMinimum", &PreferencesForm::moveHudDuration,
                                 &SettingsStore::hudDuration, 1.3, 1.25},
                      SliderMove{"PopUpDurationNotBelowHalfASecond", &PreferencesForm::moveHudDuration,
                                 &SettingsStore::hudDuration, 0.1, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the stepper ----------------------------------------------------------------------------

TEST_F(PreferencesFormTest, MaxItemsStepsDownByFiveAndStopsAtFive)
{
    // Starting from the default of 15, the steps give 10, then 5, and the third call leaves 5 in
    // place.
    std::vector<std::int64_t> seen;
    for (int i = 0; i < 3; ++i) {
        form.decrementMaxItems();
        seen.push_back(settings.clipboardMaxItems.get());
    }
    EXPECT_THAT(seen, ElementsAre(10, 5, 5));
    EXPECT_FALSE(form.canDecrementMaxItems());
    EXPECT_EQ(form.maxItemsText(), "Max items: 5");
}

// From 45 the first step reaches 50 and the second is held there, so calling the increment at the
// limit is harmless to the value.
TEST_F(PreferencesFormTest, MaxItemsStopsAtFiftyAndBringsAHandEditedValueBackIntoRange)
{
    settings.clipboardMaxItems.set(45);
    form.incrementMaxItems();
    form.incrementMaxItems();
    EXPECT_EQ(settings.clipboardMaxItems.get(), 50);
    EXPECT_FALSE(form.canIncrementMaxItems());

    // A step adds five to whatever is stored and does not snap to multiples of five: 7 becomes 12,
    // not 10.
    settings.clipboardMaxItems.set(7);
    form.incrementMaxItems();
    EXPECT_EQ(settings.clipboardMaxItems.get(), 12);
    // The result is clamped after stepping: 400 less 5 is 395, which comes down to 50 in a single
    // click.
    settings.clipboardMaxItems.set(400);
    form.decrementMaxItems();
    EXPECT_EQ(settings.clipboardMaxItems.get(), 50);
}

// --- retention ------------------------------------------------------------------------------

TEST_F(PreferencesFormTest, RetentionPickerListsTheFiveCasesAndChoosesOne)
{
    // The position of a label is the index that retentionIndex() returns and chooseRetention()
    // takes, so reordering the labels changes what an index selects.
    EXPECT_THAT(PreferencesForm::retentionLabels(),
                ElementsAre("10 seconds", "10 minutes", "1 hour", "6 hours", "24 hours"));
    // Index 2 is "1 hour", the default retention.
    EXPECT_EQ(form.retentionIndex(), 2);
    form.chooseRetention(3);
    EXPECT_EQ(settings.clipboardRetention.get(), ClipboardRetention::sixHours);
    // The defaults hold the duration in seconds and not the picker index: six hours is 6 * 3600 =
    // 21600.
    EXPECT_EQ(defaults.value("clipboardRetentionSeconds"), DefaultsValue(21600));
    // The last valid index is 4, so 5 is one past the end and leaves the earlier choice alone.
    form.chooseRetention(5);
    EXPECT_EQ(settings.clipboardRetention.get(), ClipboardRetention::sixHours);
}

// --- accent ---------------------------------------------------------------------------------

std::vector<AccentTheme> selectedThemes(const PreferencesForm& form)
{
    // Asks about every theme instead of just the expected one, so a test can tell that exactly one
    // swatch is selected, or none.
    std::vector<AccentTheme> selected;
    for (AccentTheme theme : allAccentThemes)
        if (form.isThemeSelected(theme)) selected.push_back(theme);
    return selected;
}

TEST_F(PreferencesFormTest, ClickingASwatchWhileACustomColourIsActiveSelectsOnlyThatSwatch)
{
    // With a custom colour active no swatch counts as selected, although the settings still hold
    // an accent theme underneath.
    form.pickCustomColor({1, 0, 0, 1});
    EXPECT_THAT(selectedThemes(form), IsEmpty());
    EXPECT_TRUE(settings.useCustomAccent.get());

    form.chooseTheme(AccentTheme::purple);
    EXPECT_THAT(selectedThemes(form), ElementsAre(AccentTheme::purple));
    EXPECT_FALSE(settings.useCustomAccent.get());
    EXPECT_EQ(defaults.value("accent"), DefaultsValue("purple"));
    EXPECT_EQ(settings.customAccent.get(), (Color{1, 0, 0, 1})); // kept for the next time it is chosen
}

// The order matters to observers: if the switch came on first, a listener reacting to it would
// read the previous custom colour.
TEST_F(PreferencesFormTest, PickingAColourStoresItThenTurnsTheCustomColourOn)
{
    std::vector<std::string> order;
    // Declared after order, so the subscriptions end before the vector their handlers write to is
    // destroyed.
    Subscriptions watch;
    watch.push_back(settings.customAccent.subscribe([&](const Color&) { order.push_back("customAccent"); }));
    watch.push_back(settings.useCustomAccent.subscribe([&](bool) { order.push_back("useCustomAccent"); }));
    // Subscribing delivers the current value at once, so those two entries are dropped before the
    // action under test.
    order.clear();
    // These are byte values scaled to 0..1, and they must survive the trip back: 51 is 33, 199 is
    // C7 and 189 is BD in hexadecimal.
    form.pickCustomColor({51 / 255.0, 199 / 255.0, 189 / 255.0, 1});
    EXPECT_THAT(order, ElementsAre("customAccent", "useCustomAccent"));
    EXPECT_EQ(form.customColorCode(), "#33C7BD");
    EXPECT_THAT(log.lines, IsEmpty());
}

struct ColourCode {
    const char* name;
    Color color;
    const char* code;
};

class ColourCodes : public ::testing::TestWithParam<ColourCode> {};

TEST_P(ColourCodes, AreTheSRGBBytesInHex)
{
    EXPECT_EQ(colorCode(GetParam().color), GetParam().code);
}

// Half of 255 is 127.5, which rounds up to 128, or 80 in hexadecimal. A component of 1.3 must give
// FF; scaled to 332 and cut to one byte it would wrap to 4C.
INSTANTIATE_TEST_SUITE_P(
    Form, ColourCodes,
    ::testing::Values(ColourCode{"StandardTeal", standardColors::teal, "#30B0C7"},
                      ColourCode{"HalvesRoundAwayFromZero", {0.5, 0.5, 0.5, 1}, "#808080"},
                      ColourCode{"AlphaIsNotPartOfTheCode", {0, 0, 1, 0.2}, "#0000FF"},
                      ColourCode{"WideGamutComponentsAreClampedNotWrapped", {1.3, -0.2, 0.5, 1}, "#FF0080"}),
    [](const auto& info) { return std::string(info.param.name); });

// The clamped colour, not the picked one, reaches both the setting and the defaults: 1.25 becomes
// 1, -0.1 becomes 0 and 0.5 is untouched. The log line carries the code of the stored colour.
TEST_F(PreferencesFormTest, AWideGamutPickIsStoredAsTheNearestSRGBColourWithOneLogLine)
{
    form.pickCustomColor({1.25, -0.1, 0.5, 1});
    EXPECT_EQ(settings.customAccent.get(), (Color{1, 0, 0.5, 1}));
    EXPECT_EQ(defaults.value("customAccentRGBA"), DefaultsValue(DefaultsValue::List{1.0, 0.0, 0.5, 1.0}));
    EXPECT_TRUE(settings.useCustomAccent.get());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("outside sRGB"));
    EXPECT_THAT(log.lines[0], HasSubstr("#FF0080"));
}

// Builds its own objects instead of using the fixture, because the colour has to be in the
// defaults before the settings are constructed from them.
TEST(PreferencesFormStoredColour, AHandEditedColourOutsideSRGBIsShownClampedAndLoggedOnce)
{
    InMemoryDefaultsStore defaults;
    defaults.setValue("customAccentRGBA", DefaultsValue::List{2.0, 0.5, -1.0, 1.0});
    SettingsStore settings(defaults);
    testing::RecordingLog log;
    const PreferencesForm form(settings, log);
    EXPECT_EQ(form.customColorShown(), (Color{1, 0.5, 0, 1}));
    EXPECT_EQ(form.customColorCode(), "#FF8000");
    // Both the colour and its code were read above, yet a single line is logged, so repeated reads
    // do not flood the log.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("outside sRGB"));
    // The file keeps what the user wrote until a colour is picked.
    EXPECT_EQ(settings.customAccent.get(), (Color{2.0, 0.5, -1.0, 1.0}));
}

// Changes a colour and a retention first, so the reset has something to undo in two separate
// groups of settings.
TEST_F(PreferencesFormTest, ResetTurnsTheCustomColourOffAndBringsBackTeal)
{
    form.pickCustomColor({1, 0, 0, 1});
    form.chooseRetention(0);
    form.resetToDefaults();
    EXPECT_THAT(selectedThemes(form), ElementsAre(AccentTheme::teal));
    EXPECT_EQ(form.customColorCode(), "#30B0C7");
    EXPECT_EQ(form.retentionIndex(), 2);
}

// --- version --------------------------------------------------------------------------------

TEST(PreferencesVersion, IsShortVersionAndBuildWithZeroForWhatIsMissing)
{
    EXPECT_EQ(versionText("1.2", "7"), "1.2 (7)");
    // A missing part is replaced by 0 on its own, so a known version is still shown when the build
    // is absent.
    EXPECT_EQ(versionText("0.1.0", std::nullopt), "0.1.0 (0)");
    EXPECT_EQ(versionText(std::nullopt, std::nullopt), "0 (0)");
    EXPECT_EQ(versionText("", "3"), "0 (3)");
}

} // namespace
} // namespace brimvale
