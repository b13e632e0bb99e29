/*
 * Translates between stored settings and what the form's controls show and accept. The free
 * functions format, snap and clamp without any state; the form's methods read the settings afresh
 * at each call, keep no copy, and write their results straight back. Stored values may lie outside
 * a control's range, so they are shown as they are, while values coming from a control are brought
 * into range before they are stored. A subscription made in the constructor logs custom colours
 * that have to be shown differently.
 */
#include "preferences/PreferencesForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brimvale {

namespace {

// Whole numbers and fixed-point texts are exact and short only up to here; beyond it (a
// hand-edited settings file) the value is shown in exponent form rather than as hundreds of digits.
constexpr double largestPlainValue = 1e15;

bool isPlain(double value)
{
    return std::isfinite(value) && std::fabs(value) < largestPlainValue;
}

// The values must match the format's conversions. The longest text made here, four %g components
// of 13 characters each, takes 61 bytes with its terminator; anything longer would be cut, not
// overrun.
std::string formatted(const char* format, auto... values)
{
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

double clampedComponent(double component)
{
    // std::clamp would hand NaN back unchanged, and colorCode() would then convert it to int,
    // which is undefined. Infinities need no such case: they clamp to 0 or 1.
    if (std::isnan(component)) return 0;
    return std::clamp(component, 0.0, 1.0);
}

std::string componentsText(const Color& color)
{
    return formatted("(%g, %g, %g, %g)", color.red, color.green, color.blue, color.alpha);
}

} // namespace

std::string pixelsText(double value)
{
    // Must come before the cast: converting NaN, an infinity or a value too large for long long is
    // undefined.
    if (!isPlain(value)) return formatted("%g px", value);
    return formatted("%lld px", static_cast<long long>(std::trunc(value)));
}

std::string secondsText(double value)
{
    if (!isPlain(value)) return formatted("%g s", value);
    return formatted("%.2f s", value);
}

// For a range from 0.5 in steps of 0.25, 1.1 lies 0.6 above the minimum, which is 2.4 steps,
// rounds to 2 and gives 1.0. The step must go into 1 a whole number of times; one above 2 would
// make stepsPerUnit 0 and divide by it.
double snappedToStep(double value, const ControlRange& range)
{
    if (std::isnan(value)) return range.minimum;
    // Counted in whole steps and divided once, so 0.15 is the double nearest 0.15, not 3 × 0.05.
    const double stepsPerUnit = std::round(1 / range.step);
    const double fromMinimum = std::clamp(value, range.minimum, range.maximum) - range.minimum;
    const double snapped = range.minimum + std::round(fromMinimum * stepsPerUnit) / stepsPerUnit;
    // Adding the minimum can bring back a rounding error, so the sum is counted in steps again,
    // this time from zero. That keeps the grid only while the minimum is itself a multiple of the
    // step.
    return std::clamp(std::round(snapped * stepsPerUnit) / stepsPerUnit, range.minimum, range.maximum);
}

bool isWithinSRGB(const Color& color)
{
    const auto within = [](double c) { return c >= 0 && c <= 1; }; // false for NaN
    return within(color.red) && within(color.green) && within(color.blue) && within(color.alpha);
}

Color clampedToSRGB(const Color& color)
{
    return {clampedComponent(color.red), clampedComponent(color.green), clampedComponent(color.blue),
            clampedComponent(color.alpha)};
}

std::string colorCode(const Color& color)
{
    const Color srgb = clampedToSRGB(color);
    // Clamping first keeps each result within 0 to 255, so two digits suffice: 0.2, 0.78 and 0.74
    // become 51, 199 and 189, or "#33C7BD". Alpha is not part of the code.
    const auto byte = [](double c) { return static_cast<int>(std::round(c * 255)); };
    return formatted("#%02X%02X%02X", byte(srgb.red), byte(srgb.green), byte(srgb.blue));
}

std::string versionText(const std::optional<std::string>& shortVersion, const std::optional<std::string>& build)
{
    // An empty text counts as missing, so "1.2" with an empty build reads "1.2 (0)".
    const auto orZero = [](const std::optional<std::string>& text) {
        return text && !text->empty() ? *text : std::string("0");
    };
    return orZero(shortVersion) + " (" + orZero(build) + ")";
}

PreferencesForm::PreferencesForm(SettingsStore& settings, SystemLog& log)
    : settings_(settings)
    , log_(log)
{
    // A custom colour outside sRGB reaches the well only from a hand-edited settings file; the
    // well draws the nearest sRGB colour, and the log says why it differs from the file.
    customAccentWatch_ = settings_.customAccent.subscribe([this](const Color& color) {
        if (isWithinSRGB(color)) return;
        log_.write("Custom accent color " + componentsText(color) + " is outside sRGB; shown as " + colorCode(color));
    });
}

std::string PreferencesForm::hoverTriggerSizeText() const
{
    return pixelsText(settings_.hoverTriggerSize.get());
}

std::string PreferencesForm::autoCollapseDelayText() const
{
    return secondsText(settings_.autoCollapseDelay.get());
}

std::string PreferencesForm::hudDurationText() const
{
    return secondsText(settings_.hudDuration.get());
}

std::string PreferencesForm::maxItemsText() const
{
    return formatted("Max items: %lld", static_cast<long long>(settings_.clipboardMaxItems.get()));
}

void PreferencesForm::assignSnapped(Published<double>& setting, const ControlRange& range, double value)
{
    setting.set(snappedToStep(value, range));
}

void PreferencesForm::moveHoverTriggerSize(double value)
{
    assignSnapped(settings_.hoverTriggerSize, preferencesRanges::hoverTriggerSize, value);
}

void PreferencesForm::moveAutoCollapseDelay(double value)
{
    assignSnapped(settings_.autoCollapseDelay, preferencesRanges::autoCollapseDelay, value);
}

void PreferencesForm::moveHudDuration(double value)
{
    assignSnapped(settings_.hudDuration, preferencesRanges::hudDuration, value);
}

bool PreferencesForm::canIncrementMaxItems() const
{
    return static_cast<double>(settings_.clipboardMaxItems.get()) < preferencesRanges::clipboardMaxItems.maximum;
}

bool PreferencesForm::canDecrementMaxItems() const
{
    return static_cast<double>(settings_.clipboardMaxItems.get()) > preferencesRanges::clipboardMaxItems.minimum;
}

void PreferencesForm::stepMaxItems(double direction)
{
    const ControlRange& range = preferencesRanges::clipboardMaxItems;
    // A hand-edited value outside the range steps back into it.
    const double stepped = static_cast<double>(settings_.clipboardMaxItems.get()) + direction * range.step;
    // Clamped while still a double, so the cast always fits. The result is not snapped to
    // multiples of the step: 7 goes up to 12, and 120 goes down to 50.
    settings_.clipboardMaxItems.set(static_cast<std::int64_t>(std::clamp(stepped, range.minimum, range.maximum)));
}

void PreferencesForm::incrementMaxItems()
{
    // Without this check, stepping up from a stored 120 would clamp it down to 50.
    if (canIncrementMaxItems()) stepMaxItems(1);
}

void PreferencesForm::decrementMaxItems()
{
    if (canDecrementMaxItems()) stepMaxItems(-1);
}

std::vector<std::string> PreferencesForm::retentionLabels()
{
    std::vector<std::string> labels;
    // Same order as in retentionIndex() and chooseRetention(), which makes a label's position the
    // index they use.
    for (ClipboardRetention retention : allClipboardRetentions)
        labels.emplace_back(label(retention));
    return labels;
}

int PreferencesForm::retentionIndex() const
{
    const auto found = std::ranges::find(allClipboardRetentions, settings_.clipboardRetention.get());
    // A value missing from the list gives the list's size, one past the last entry.
    return static_cast<int>(found - allClipboardRetentions.begin());
}

void PreferencesForm::chooseRetention(int index)
{
    if (index < 0 || index >= static_cast<int>(allClipboardRetentions.size())) return;
    settings_.clipboardRetention.set(allClipboardRetentions[static_cast<std::size_t>(index)]);
}

bool PreferencesForm::isThemeSelected(AccentTheme theme) const
{
    // The accent theme stays stored while a custom colour is in use, so the flag has to be checked
    // too.
    return !settings_.useCustomAccent.get() && settings_.accent.get() == theme;
}

void PreferencesForm::chooseTheme(AccentTheme theme)
{
    // Only the flag changes; the custom colour itself stays stored.
    settings_.useCustomAccent.set(false);
    settings_.accent.set(theme);
}

void PreferencesForm::pickCustomColor(Color color)
{
    // Clamped before it is stored, so the constructor's subscription finds nothing to log about
    // this colour.
    if (!isWithinSRGB(color)) {
        const Color nearest = clampedToSRGB(color);
        log_.write("Picked accent color " + componentsText(color) +
                   " is outside sRGB; stored as the nearest sRGB color " + colorCode(nearest));
        color = nearest;
    }
    // Stored before it is turned on, so the old custom colour is never in use in between.
    settings_.customAccent.set(color);
    settings_.useCustomAccent.set(true);
}

Color PreferencesForm::customColorShown() const
{
    // Clamps the returned copy only; the setting keeps its value.
    return clampedToSRGB(settings_.customAccent.get());
}

std::string PreferencesForm::customColorCode() const
{
    return colorCode(settings_.customAccent.get());
}

} // namespace brimvale
