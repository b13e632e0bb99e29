#pragma once

#include "model/Color.h"
#include "model/DefaultsStore.h"
#include "model/ModelTypes.h"
#include "support/Published.h"

#include <cstdint>
#include <vector>

namespace brimvale {

// The user's preferences: twenty published settings, each read once from the defaults store at
// construction (a missing or mistyped value gives the default) and written back on every
// assignment. Values are not range-checked here; consumers guard what they need.
// Main thread only. The defaults store must outlive the settings.
class SettingsStore {
public:
    explicit SettingsStore(DefaultsStore& defaults);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Sent just before any setting changes.
    WillChangeSignal willChange;

    Published<bool> launchAtLogin;
    Published<bool> expandOnHover;
    Published<double> hoverTriggerSize;
    Published<double> autoCollapseDelay;
    Published<bool> enableMediaHUD;
    Published<double> hudDuration;
    Published<AccentTheme> accent;
    Published<bool> useCustomAccent;
    Published<Color> customAccent;
    Published<bool> showCompactMedia;
    Published<bool> keepPlayerWhilePaused;
    Published<bool> showEqualizer;
    Published<bool> showCalendarTab;
    Published<bool> showMirrorTab;
    Published<bool> showShelfTab;
    Published<bool> showNotesTab;
    Published<bool> clipboardEnabled;
    Published<std::int64_t> clipboardMaxItems;
    Published<ClipboardRetention> clipboardRetention;
    Published<bool> mirrorFlip;

    // The colour accents are drawn with.
    Color accentColor() const;
    // media, then calendar and mirror where enabled.
    std::vector<IslandMode> leftTabs() const;
    // shelf, notes and clipboard where enabled; may be empty.
    std::vector<IslandMode> rightTabs() const;
    bool isTabEnabled(IslandMode mode) const;
    // Assigns every setting its default, in declaration order; each assignment publishes and writes.
    void resetToDefaults();

    DefaultsStore& defaults() const { return defaults_; }

private:
    DefaultsStore& defaults_;
};

// The key both the settings store and the clipboard history keep the retention under.
inline constexpr const char* clipboardRetentionKey = "clipboardRetentionSeconds";

// The retention stored under clipboardRetentionKey, read as the settings store and the clipboard
// history read it: an integer (0 when missing) matched exactly, else one hour.
ClipboardRetention storedClipboardRetention(const DefaultsStore& defaults);

} // namespace brimvale
