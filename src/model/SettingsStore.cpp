/*
 * Binds each preference to one key in the defaults store: the stored value, or a fallback when it
 * is missing or unreadable, becomes the initial value, and a writer closure carries later
 * assignments back under the same key. The keys and fallbacks at the top serve the constructor,
 * and the reset assigns the same fallbacks through the published settings, so it also notifies and
 * stores. The tab and accent queries keep no state of their own; they work out their answer from
 * the current settings at each call. A new setting needs a key, a fallback, a member, an
 * initialiser and a line in the reset.
 */
#include "model/SettingsStore.h"

#include "model/HoverDefaults.h"

namespace brimvale {

namespace {

// Defaults and keys, in one place so that reading, writing and reset cannot drift apart.
namespace key {
// These strings name data already saved on users' machines. Changing one makes the old value
// unreachable, and the setting silently starts from its fallback.
constexpr const char* launchAtLogin = "launchAtLogin";
constexpr const char* expandOnHover = "expandOnHover";
constexpr const char* hoverTriggerSize = "hoverTriggerSize";
constexpr const char* autoCollapseDelay = "autoCollapseDelay";
constexpr const char* enableMediaHUD = "enableMediaHUD";
constexpr const char* hudDuration = "hudDuration";
constexpr const char* accent = "accent";
constexpr const char* useCustomAccent = "useCustomAccent";
// The stored name differs from the constant's: the value is a list of four numbers, not a theme
// name as under `accent`.
constexpr const char* customAccent = "customAccentRGBA";
constexpr const char* showCompactMedia = "showCompactMedia";
constexpr const char* keepPlayerWhilePaused = "keepPlayerWhilePaused";
constexpr const char* showEqualizer = "showEqualizer";
constexpr const char* showCalendarTab = "showCalendarTab";
constexpr const char* showMirrorTab = "showMirrorTab";
constexpr const char* showShelfTab = "showShelfTab";
constexpr const char* showNotesTab = "showNotesTab";
constexpr const char* clipboardEnabled = "clipboardEnabled";
constexpr const char* clipboardMaxItems = "clipboardMaxItems";
// Taken from the header, because the clipboard history reads the same entry and both must agree on
// the string.
constexpr const char* clipboardRetention = clipboardRetentionKey;
constexpr const char* mirrorFlip = "mirrorFlip";
} // namespace key

namespace fallback {
constexpr bool launchAtLogin = false;
constexpr bool expandOnHover = true;
// This and the collapse delay come from the shared hover defaults, so a change there moves both
// the first-run value and the reset value.
constexpr double hoverTriggerSize = hoverDefaults::triggerPadding;
constexpr double autoCollapseDelay = hoverDefaults::collapseDelay;
constexpr bool enableMediaHUD = true;
constexpr double hudDuration = 1.35;
constexpr AccentTheme accent = AccentTheme::teal;
constexpr bool useCustomAccent = false;
constexpr Color customAccent = standardColors::teal;
// Also the fallback of keepPlayerWhilePaused and clipboardEnabled. Eight settings share it, so
// give a setting its own constant before changing the default of just one.
constexpr bool shown = true; // the compact strip, the equalizer and every optional tab
constexpr std::int64_t clipboardMaxItems = 15;
constexpr ClipboardRetention clipboardRetention = ClipboardRetention::oneHour;
constexpr bool mirrorFlip = true;
} // namespace fallback

bool readBool(const DefaultsStore& defaults, const char* key, bool fallback)
{
    return exactBool(defaults.value(key)).value_or(fallback);
}

double readDouble(const DefaultsStore& defaults, const char* key, double fallback)
{
    return exactDouble(defaults.value(key)).value_or(fallback);
}

// Falls back at two points: when the stored value is not text, and when the text names no known
// theme, as could happen with a name written by a build that had other themes.
AccentTheme readAccent(const DefaultsStore& defaults)
{
    const auto text = textValue(defaults.value(key::accent));
    return text ? accentThemeFromRawValue(*text).value_or(fallback::accent) : fallback::accent;
}

// All or nothing: a list of the wrong length or one unreadable component gives the whole fallback
// colour, never a mix. If the component at index 2 fails, the two already read are dropped.
Color readCustomAccent(const DefaultsStore& defaults)
{
    const auto stored = defaults.value(key::customAccent);
    const auto* list = stored ? stored->as<DefaultsValue::List>() : nullptr;
    // The length check comes before the loop because the loop indexes 0 to 3 without looking at
    // the size again.
    if (!list || list->size() != 4) return fallback::customAccent;
    double components[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto component = exactDouble((*list)[i]);
        if (!component) return fallback::customAccent;
        components[i] = *component;
    }
    return Color{components[0], components[1], components[2], components[3]};
}

// Writes through after every assignment, also when the value did not change.
template <class T, class Encode>
std::function<void(const T&)> writer(DefaultsStore& defaults, const char* key, Encode encode)
{
    // The closure outlives this call, so it holds the store by reference, the key as a pointer to
    // a string literal and its own copy of `encode`. A key built at run time would leave that
    // pointer dangling.
    return [&defaults, key, encode](const T& value) { defaults.setValue(key, encode(value)); };
}

// For types that DefaultsValue can be built from directly. T cannot be deduced from the arguments,
// so callers name it, and it should match the reader used for the same key; otherwise the next
// start may reject what was saved.
template <class T>
std::function<void(const T&)> plainWriter(DefaultsStore& defaults, const char* key)
{
    return writer<T>(defaults, key, [](const T& value) { return DefaultsValue(value); });
}

} // namespace

ClipboardRetention storedClipboardRetention(const DefaultsStore& defaults)
{
    // A missing entry is looked up as 0, so it ends at one hour only while no retention has 0 as
    // its raw value.
    return clipboardRetentionFromRawValue(looseInteger(defaults.value(key::clipboardRetention)))
        .value_or(fallback::clipboardRetention);
}

// Members initialise in declaration order, not in the order written here. willChange is declared
// first, so its address refers to a finished object when the settings receive it; defaults_ is
// declared last, so the initialisers must use the parameter. Those stored addresses are also why
// the class cannot be copied.
SettingsStore::SettingsStore(DefaultsStore& defaults)
    : launchAtLogin(readBool(defaults, key::launchAtLogin, fallback::launchAtLogin), &willChange,
                    plainWriter<bool>(defaults, key::launchAtLogin))
    , expandOnHover(readBool(defaults, key::expandOnHover, fallback::expandOnHover), &willChange,
                    plainWriter<bool>(defaults, key::expandOnHover))
    , hoverTriggerSize(readDouble(defaults, key::hoverTriggerSize, fallback::hoverTriggerSize), &willChange,
                       plainWriter<double>(defaults, key::hoverTriggerSize))
    , autoCollapseDelay(readDouble(defaults, key::autoCollapseDelay, fallback::autoCollapseDelay), &willChange,
                        plainWriter<double>(defaults, key::autoCollapseDelay))
    , enableMediaHUD(readBool(defaults, key::enableMediaHUD, fallback::enableMediaHUD), &willChange,
                     plainWriter<bool>(defaults, key::enableMediaHUD))
    , hudDuration(readDouble(defaults, key::hudDuration, fallback::hudDuration), &willChange,
                  plainWriter<double>(defaults, key::hudDuration))
    , accent(readAccent(defaults), &willChange,
             writer<AccentTheme>(defaults, key::accent,
                                 [](AccentTheme theme) { return DefaultsValue(std::string(rawValue(theme))); }))
    , useCustomAccent(readBool(defaults, key::useCustomAccent, fallback::useCustomAccent), &willChange,
                      plainWriter<bool>(defaults, key::useCustomAccent))
    , customAccent(readCustomAccent(defaults), &willChange,
                   // Our colours are sRGB already, so the conversion the form needs cannot fail.
                   writer<Color>(defaults, key::customAccent,
                                 [](const Color& c) {
                                     // Same order as readCustomAccent expects: red, green, blue,
                                     // alpha. Swapping two here would change the colour after a
                                     // restart without any error.
                                     return DefaultsValue(DefaultsValue::List{c.red, c.green, c.blue, c.alpha});
                                 }))
    , showCompactMedia(readBool(defaults, key::showCompactMedia, fallback::shown), &willChange,
                       plainWriter<bool>(defaults, key::showCompactMedia))
    , keepPlayerWhilePaused(readBool(defaults, key::keepPlayerWhilePaused, fallback::shown), &willChange,
                            plainWriter<bool>(defaults, key::keepPlayerWhilePaused))
    , showEqualizer(readBool(defaults, key::showEqualizer, fallback::shown), &willChange,
                    plainWriter<bool>(defaults, key::showEqualizer))
    , showCalendarTab(readBool(defaults, key::showCalendarTab, fallback::shown), &willChange,
                      plainWriter<bool>(defaults, key::showCalendarTab))
    , showMirrorTab(readBool(defaults, key::showMirrorTab, fallback::shown), &willChange,
                    plainWriter<bool>(defaults, key::showMirrorTab))
    , showShelfTab(readBool(defaults, key::showShelfTab, fallback::shown), &willChange,
                   plainWriter<bool>(defaults, key::showShelfTab))
    , showNotesTab(readBool(defaults, key::showNotesTab, fallback::shown), &willChange,
                   plainWriter<bool>(defaults, key::showNotesTab))
    , clipboardEnabled(readBool(defaults, key::clipboardEnabled, fallback::shown), &willChange,
                       plainWriter<bool>(defaults, key::clipboardEnabled))
    , clipboardMaxItems(exactInteger(defaults.value(key::clipboardMaxItems)).value_or(fallback::clipboardMaxItems),
                        &willChange, plainWriter<std::int64_t>(defaults, key::clipboardMaxItems))
    , clipboardRetention(storedClipboardRetention(defaults), &willChange,
                         writer<ClipboardRetention>(defaults, key::clipboardRetention,
                                                    [](ClipboardRetention r) { return DefaultsValue(rawValue(r)); }))
    , mirrorFlip(readBool(defaults, key::mirrorFlip, fallback::mirrorFlip), &willChange,
                 plainWriter<bool>(defaults, key::mirrorFlip))
    , defaults_(defaults)
{
}

Color SettingsStore::accentColor() const
{
    // Turning the custom accent off leaves its colour stored, so turning it on again brings the
    // same colour back.
    return useCustomAccent.get() ? customAccent.get() : color(accent.get());
}

std::vector<IslandMode> SettingsStore::leftTabs() const
{
    // Media has no switch, so this list is never empty. With calendar off and mirror on it is
    // media, mirror.
    std::vector<IslandMode> tabs{IslandMode::media};
    if (showCalendarTab.get()) tabs.push_back(IslandMode::calendar);
    if (showMirrorTab.get()) tabs.push_back(IslandMode::mirror);
    return tabs;
}

std::vector<IslandMode> SettingsStore::rightTabs() const
{
    std::vector<IslandMode> tabs;
    if (showShelfTab.get()) tabs.push_back(IslandMode::shelf);
    if (showNotesTab.get()) tabs.push_back(IslandMode::notes);
    // The clipboard tab has no separate visibility setting; it follows the clipboard feature
    // itself. isTabEnabled uses the same flags, so change both together.
    if (clipboardEnabled.get()) tabs.push_back(IslandMode::clipboard);
    return tabs;
}

bool SettingsStore::isTabEnabled(IslandMode mode) const
{
    switch (mode) {
    case IslandMode::media: return true;
    case IslandMode::calendar: return showCalendarTab.get();
    case IslandMode::mirror: return showMirrorTab.get();
    case IslandMode::shelf: return showShelfTab.get();
    case IslandMode::notes: return showNotesTab.get();
    case IslandMode::clipboard: return clipboardEnabled.get();
    }
    // Reached only by a value outside the enumerators above. Leaving out a default case lets
    // compilers warn when a new mode is not handled.
    return false;
}

void SettingsStore::resetToDefaults()
{
    // Defaults are stored as explicit values rather than by removing the keys, so a fallback
    // changed later will not reach someone who has reset.
    launchAtLogin.set(fallback::launchAtLogin);
    expandOnHover.set(fallback::expandOnHover);
    hoverTriggerSize.set(fallback::hoverTriggerSize);
    autoCollapseDelay.set(fallback::autoCollapseDelay);
    enableMediaHUD.set(fallback::enableMediaHUD);
    hudDuration.set(fallback::hudDuration);
    accent.set(fallback::accent);
    // Listeners run between these assignments and can see a half-reset state: after the accent
    // above is set, accentColor() still gives the custom colour until this flag is cleared.
    useCustomAccent.set(fallback::useCustomAccent);
    customAccent.set(fallback::customAccent);
    showCompactMedia.set(fallback::shown);
    keepPlayerWhilePaused.set(fallback::shown);
    showEqualizer.set(fallback::shown);
    showCalendarTab.set(fallback::shown);
    showMirrorTab.set(fallback::shown);
    showShelfTab.set(fallback::shown);
    showNotesTab.set(fallback::shown);
    clipboardEnabled.set(fallback::shown);
    clipboardMaxItems.set(fallback::clipboardMaxItems);
    clipboardRetention.set(fallback::clipboardRetention);
    mirrorFlip.set(fallback::mirrorFlip);
}

} // namespace brimvale
