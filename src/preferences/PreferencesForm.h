#pragma once

#include "model/Color.h"
#include "model/ModelTypes.h"
#include "model/SettingsStore.h"
#include "support/Signal.h"
#include "support/SystemLog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brimvale {

// A slider's or stepper's range and step.
struct ControlRange {
    double minimum = 0;
    double maximum = 0;
    double step = 1;
};

namespace preferencesRanges {
inline constexpr ControlRange hoverTriggerSize{4, 40, 1};
inline constexpr ControlRange autoCollapseDelay{0, 1.5, 0.05};
inline constexpr ControlRange hudDuration{0.5, 4.0, 0.25};
inline constexpr ControlRange clipboardMaxItems{5, 50, 5};
} // namespace preferencesRanges

// The rules of the preferences form, apart from how it is drawn: which control is enabled, what
// each value text reads, where a moved slider or a stepper lands, and what a swatch, a picked
// colour and the reset do to the settings. The form's view only binds to these and draws.
//
// Main thread only. The settings and the log must outlive the form.
class PreferencesForm {
public:
    PreferencesForm(SettingsStore& settings, SystemLog& log);
    PreferencesForm(const PreferencesForm&) = delete;
    PreferencesForm& operator=(const PreferencesForm&) = delete;

    SettingsStore& settings() const { return settings_; }

    // Enabled rules. A disabled control keeps its value.
    bool isHoverTriggerSizeEnabled() const { return settings_.expandOnHover.get(); }
    bool isHudDurationEnabled() const { return settings_.enableMediaHUD.get(); }
    bool isKeepPlayerWhilePausedEnabled() const { return settings_.showCompactMedia.get(); }
    bool isShowEqualizerEnabled() const { return settings_.showCompactMedia.get(); }
    bool isMirrorFlipEnabled() const { return settings_.showMirrorTab.get(); }
    bool areClipboardControlsEnabled() const { return settings_.clipboardEnabled.get(); }

    // Value texts; they show the stored value even outside the control's range.
    std::string hoverTriggerSizeText() const;
    std::string autoCollapseDelayText() const;
    std::string hudDurationText() const;
    std::string maxItemsText() const;

    // A slider moved to `value`: it lands on the nearest step within the range and is assigned
    // (published and written) at once, as every intermediate value of a drag is.
    void moveHoverTriggerSize(double value);
    void moveAutoCollapseDelay(double value);
    void moveHudDuration(double value);

    // The "Max items" stepper: one step up or down, held within its range.
    bool canIncrementMaxItems() const;
    bool canDecrementMaxItems() const;
    void incrementMaxItems();
    void decrementMaxItems();

    // The retention picker: its entries' labels in order, the current entry, and a choice.
    static std::vector<std::string> retentionLabels();
    int retentionIndex() const;
    void chooseRetention(int index);

    // The accent chooser. A swatch is selected while no custom colour is in use and its theme is
    // the accent; a click on it turns the custom colour off and chooses the theme.
    bool isThemeSelected(AccentTheme theme) const;
    void chooseTheme(AccentTheme theme);
    // A colour picked in the colour well becomes the custom colour and turns it on. A colour that
    // sRGB cannot hold (a wide-gamut pick) is brought to the nearest sRGB colour and logged.
    void pickCustomColor(Color color);
    // The custom colour as the well draws it and its code ("#33C7BD"), both within sRGB.
    Color customColorShown() const;
    std::string customColorCode() const;

    // Every setting back to its default; the login item follows launchAtLogin turning off.
    void resetToDefaults() { settings_.resetToDefaults(); }

private:
    void assignSnapped(Published<double>& setting, const ControlRange& range, double value);
    void stepMaxItems(double direction);

    SettingsStore& settings_;
    SystemLog& log_;
    Subscription customAccentWatch_;
};

// "%lld px" of the value truncated to a whole number; "%.2f s". A value that no whole number or
// fixed-point text can show (only a hand-edited settings file holds one) is shown in exponent form.
std::string pixelsText(double value);
std::string secondsText(double value);

// The nearest multiple of the range's step (counted from its minimum) within the range.
double snappedToStep(double value, const ControlRange& range);

// Whether red, green, blue and alpha all lie within sRGB's 0…1; the nearest colour that does.
bool isWithinSRGB(const Color& color);
Color clampedToSRGB(const Color& color);
// "#RRGGBB" of the colour brought within sRGB, each component × 255 rounded half away from zero.
std::string colorCode(const Color& color);

// The About card's version: short version + " (" + build + ")", each "0" where missing.
std::string versionText(const std::optional<std::string>& shortVersion, const std::optional<std::string>& build);

} // namespace brimvale
