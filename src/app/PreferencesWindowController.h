#pragma once

namespace brimvale {

// Port: the owner of the application's one preferences window, which hosts the preferences form
// on the island view model. show() builds the window on first use and brings it (the same one
// every time) to the front with keyboard focus; while it is open the application shows itself as
// an ordinary program, and goes back to being an accessory when the user closes it.
//
// Made by the application shell, owned by the application delegate for the life of the
// application, called on the main thread only. Destroying it closes the window.
class PreferencesWindowController {
public:
    virtual ~PreferencesWindowController() = default;
    virtual void show() = 0;
};

// Where no window can be shown.
class NullPreferencesWindowController final : public PreferencesWindowController {
public:
    void show() override {}
};

} // namespace brimvale
