#pragma once

namespace brimvale {

// Port: the one system-wide shortcut (Option-Command-Space; Alt+Super+Space on Linux keyboards)
// that toggles the island whichever program is active.
//
// Made by the application shell with the handler to call on each press; the handler is called on
// the main thread and never after unregisterHotKey() or destruction. registerHotKey() and
// unregisterHotKey() are called once each, on the main thread, by the application delegate, which
// owns the controller for the life of the application. A shortcut that another program holds
// already fails without reaching the caller: the key then simply does nothing, and the platform at
// most says so in its log. Destroying the controller unregisters.
class HotKeyController {
public:
    virtual ~HotKeyController() = default;
    virtual void registerHotKey() = 0;
    virtual void unregisterHotKey() = 0;
};

// Where no global shortcut can be had: the key never reaches the program.
class NullHotKeyController final : public HotKeyController {
public:
    void registerHotKey() override {}
    void unregisterHotKey() override {}
};

} // namespace brimvale
