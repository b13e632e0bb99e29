#pragma once

#include "app/HotKeyController.h"
#include "support/SystemLog.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace brimvale {

// The hot key on X11: Alt+Super+Space grabbed on every root window through Qt's own xcb
// connection, once for each state of NumLock and CapsLock, so that the locks do not change what
// the key does. Presses come in through a native event filter; holding the key down toggles once,
// not once per key repeat.
//
// A key that another program holds already is refused by the server. The grabs are checked
// requests, so the refusal reaches neither Qt's error warning nor Xlib's handler (which would end
// the process): the key then does nothing and the log gets one line naming it.
//
// Needs a QGuiApplication on the xcb platform; made, used and destroyed on the GUI thread, where
// the handler is called while the key event is being dispatched. Unregistering or destroying it
// releases the grabs, so the key is free for other programs once we end.
class X11HotKeyController final : public HotKeyController, private QAbstractNativeEventFilter {
    struct Passkey {};

public:
    static constexpr const char* keyName = "Alt+Super+Space";

    // Null where the application does not run on X11.
    static std::unique_ptr<X11HotKeyController> create(std::function<void()> handler, SystemLog& log);

    X11HotKeyController(Passkey, xcb_connection_t* connection, std::function<void()> handler, SystemLog& log);
    ~X11HotKeyController() override;
    X11HotKeyController(const X11HotKeyController&) = delete;
    X11HotKeyController& operator=(const X11HotKeyController&) = delete;

    void registerHotKey() override;
    void unregisterHotKey() override;

private:
    struct Grab {
        std::uint32_t root;
        std::uint8_t keycode;
        std::uint16_t modifiers;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void ungrabAll();
    bool isOurs(std::uint32_t root, std::uint32_t window, std::uint8_t keycode) const;

    xcb_connection_t* connection_;
    std::function<void()> handler_;
    SystemLog& log_;
    std::vector<Grab> grabs_;
    // Alt and Super as this keyboard's modifier map has them, and the lock modifiers the key ignores.
    std::uint16_t modifiers_ = 0;
    std::uint16_t lockModifiers_ = 0;
    // A press while the key is down is the keyboard's repeat; so is one that comes at the very
    // moment of the release before it (the release-press pairs of a repeat, where the server does
    // not mark repeats for us).
    bool isDown_ = false;
    std::uint32_t lastReleaseTime_ = 0;
};

} // namespace brimvale
