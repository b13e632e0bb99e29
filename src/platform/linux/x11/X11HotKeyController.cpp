#include "platform/linux/x11/X11HotKeyController.h"

#include "platform/linux/x11/XcbSupport.h"

#include <QByteArray>
#include <QCoreApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

namespace brimvale {

namespace {

// The keysyms that matter here (X11/keysymdef.h).
constexpr xcb_keysym_t spaceKeysym = 0x0020;
constexpr xcb_keysym_t numLockKeysym = 0xff7f;
constexpr std::initializer_list<xcb_keysym_t> altKeysyms = {0xffe9, 0xffea};   // Alt_L, Alt_R
constexpr std::initializer_list<xcb_keysym_t> superKeysyms = {0xffeb, 0xffec}; // Super_L, Super_R

bool contains(std::initializer_list<xcb_keysym_t> keysyms, xcb_keysym_t keysym)
{
    return std::find(keysyms.begin(), keysyms.end(), keysym) != keysyms.end();
}

// Where this keyboard has the key and the modifiers. Alt, Super and NumLock sit on Mod1, Mod4 and
// Mod2 on nearly every keyboard, which is what we assume when the server's maps do not say.
struct KeyboardLayout {
    std::vector<xcb_keycode_t> spaceKeycodes;
    std::uint16_t alt = XCB_MOD_MASK_1;
    std::uint16_t super = XCB_MOD_MASK_4;
    std::uint16_t numLock = XCB_MOD_MASK_2;
};

KeyboardLayout readKeyboardLayout(xcb_connection_t* connection)
{
    KeyboardLayout layout;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_keycode_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* keyboard = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, static_cast<std::uint8_t>(count)), nullptr);
    auto* modifiers = xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (!keyboard) {
        std::free(modifiers);
        return layout;
    }
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(keyboard);
    const int perKeycode = keyboard->keysyms_per_keycode;
    const auto keysymsOf = [&](xcb_keycode_t keycode) {
        const int row = keycode - first;
        const bool known = row >= 0 && row < count && perKeycode > 0;
        return known ? std::vector<xcb_keysym_t>(keysyms + row * perKeycode, keysyms + (row + 1) * perKeycode)
                     : std::vector<xcb_keysym_t>();
    };
    // The key whose unshifted symbol is the space, wherever the keyboard has it.
    for (int row = 0; row < count && perKeycode > 0; ++row) {
        if (keysyms[row * perKeycode] == spaceKeysym)
            layout.spaceKeycodes.push_back(static_cast<xcb_keycode_t>(first + row));
    }
    if (modifiers) {
        // Eight rows (Shift, Lock, Control, Mod1 to Mod5) of keycodes; the first match wins.
        const xcb_keycode_t* rows = xcb_get_modifier_mapping_keycodes(modifiers);
        const int perModifier = modifiers->keycodes_per_modifier;
        std::uint16_t alt = 0, super = 0, numLock = 0;
        for (int index = 3; index < 8; ++index) {
            const auto mask = static_cast<std::uint16_t>(1 << index);
            for (int i = 0; i < perModifier; ++i) {
                for (const xcb_keysym_t keysym : keysymsOf(rows[index * perModifier + i])) {
                    if (!alt && contains(altKeysyms, keysym)) alt = mask;
                    if (!super && contains(superKeysyms, keysym)) super = mask;
                    if (!numLock && keysym == numLockKeysym) numLock = mask;
                }
            }
        }
        if (alt) layout.alt = alt;
        if (super) layout.super = super;
        if (numLock) layout.numLock = numLock;
    }
    std::free(keyboard);
    std::free(modifiers);
    return layout;
}

} // namespace

std::unique_ptr<X11HotKeyController> X11HotKeyController::create(std::function<void()> handler, SystemLog& log)
{
    xcb_connection_t* connection = qtXcbConnection();
    if (!connection) return nullptr;
    return std::make_unique<X11HotKeyController>(Passkey{}, connection, std::move(handler), log);
}

X11HotKeyController::X11HotKeyController(Passkey, xcb_connection_t* connection, std::function<void()> handler,
                                         SystemLog& log)
    : connection_(connection)
    , handler_(std::move(handler))
    , log_(log)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKeyController::~X11HotKeyController()
{
    // Qt may have closed its connection already when the application object went first; the
    // server then let the grabs go with it.
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        ungrabAll();
    }
}

void X11HotKeyController::registerHotKey()
{
    if (!grabs_.empty()) return;
    const KeyboardLayout layout = readKeyboardLayout(connection_);
    if (layout.spaceKeycodes.empty()) {
        log_.write(std::string("Hot key ") + keyName + " cannot be grabbed: the keyboard has no space key");
        return;
    }
    modifiers_ = layout.alt | layout.super;
    lockModifiers_ = XCB_MOD_MASK_LOCK | layout.numLock;
    const std::uint16_t lockStates[] = {0, XCB_MOD_MASK_LOCK, layout.numLock,
                                        static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | layout.numLock)};

    // Every grab is sent before the first answer is awaited: one round trip in all.
    std::vector<std::pair<Grab, xcb_void_cookie_t>> requests;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_)); roots.rem; xcb_screen_next(&roots)) {
        for (const xcb_keycode_t keycode : layout.spaceKeycodes) {
            for (const std::uint16_t locks : lockStates) {
                const Grab grab{roots.data->root, keycode, static_cast<std::uint16_t>(modifiers_ | locks)};
                // Events reported to the root window (owner_events false), whichever window has
                // the focus, ours included; neither device is frozen by the grab.
                requests.emplace_back(grab,
                                      xcb_grab_key_checked(connection_, 0, grab.root, grab.modifiers, grab.keycode,
                                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            }
        }
    }
    int refusal = 0;
    for (const auto& [grab, cookie] : requests) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            if (refusal == 0 || error->error_code == XCB_ACCESS) refusal = error->error_code;
            std::free(error);
        } else {
            grabs_.push_back(grab);
        }
    }
    if (refusal == 0) return;
    // Half a key (some lock states ours, some another program's) would work only now and then.
    ungrabAll();
    if (refusal == XCB_ACCESS) {
        log_.write(std::string("Hot key ") + keyName + " is taken by another program");
    } else {
        log_.write(std::string("Hot key ") + keyName + " cannot be grabbed: X error " + std::to_string(refusal));
    }
}

void X11HotKeyController::unregisterHotKey()
{
    ungrabAll();
}

void X11HotKeyController::ungrabAll()
{
    if (grabs_.empty()) return;
    for (const Grab& grab : grabs_)
        xcb_ungrab_key(connection_, grab.keycode, grab.root, grab.modifiers);
    grabs_.clear();
    isDown_ = false;
    xcb_flush(connection_);
}

bool X11HotKeyController::isOurs(std::uint32_t root, std::uint32_t window, std::uint8_t keycode) const
{
    return window == root && std::any_of(grabs_.begin(), grabs_.end(), [&](const Grab& grab) {
               return grab.root == root && grab.keycode == keycode;
           });
}

bool X11HotKeyController::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (grabs_.empty() || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    // A release has the layout of a press.
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (!isOurs(key->root, key->event, key->detail)) return false;
    if (type == XCB_KEY_RELEASE) {
        isDown_ = false;
        lastReleaseTime_ = key->time;
        return true;
    }
    // Only the grabbed combinations reach the root window for us, whatever buttons are down.
    if ((key->state & 0xff & ~lockModifiers_) != modifiers_) return false;
    const bool repeat = isDown_ || (lastReleaseTime_ != 0 && key->time == lastReleaseTime_);
    isDown_ = true;
    if (!repeat) handler_();
    return true;
}

} // namespace brimvale
