/*
 * Moves the X input focus between real windows and checks where X11KeyboardFocus leaves it after
 * `take` and `giveBack`. The fixture shows a panel, and each test adds windows of its own and
 * hands one of them the focus first. Changes are sent over Qt's own xcb connection and then polled
 * with `runUntil`, because the server and the window manager act in their own time.
 */
#include "platform/linux/x11/X11KeyboardFocus.h"
#include "platform/linux/x11/XcbSupport.h"
#include "RunUntil.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace brimvale {
namespace {

// A panel and the user's own windows on the test's X server, the panel one that never takes the
// keyboard by itself.
class KeyboardFocus : public ::testing::Test {
protected:
    xcb_connection_t* connection = qtXcbConnection();

    std::unique_ptr<QWindow> shown(int x, Qt::WindowFlags flags = {})
    {
        auto window = std::make_unique<QWindow>();
        window->setFlags(Qt::Window | flags);
        window->setGeometry(x, 100, 200, 150);
        window->show();
        // X refuses the focus to a window that is not viewable, so no window is handed out before
        // it is exposed.
        runUntil([&] { return window->isExposed(); });
        return window;
    }

    xcb_window_t focus() const
    {
        auto* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const xcb_window_t focused = reply ? reply->focus : XCB_NONE;
        // xcb replies are allocated with malloc and belong to the caller; freeing a null one is
        // harmless.
        std::free(reply);
        return focused;
    }

    void give(const QWindow& window)
    {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, static_cast<xcb_window_t>(window.winId()),
                            XCB_CURRENT_TIME);
        xcb_flush(connection);
        runUntil([&] { return focus() == window.winId(); });
    }

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }

    xcb_window_t activeWindow() const
    {
        auto* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root(), xcbAtom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        // Stays XCB_NONE when the property is missing or is not exactly one window id long.
        xcb_window_t active = XCB_NONE;
        if (reply && xcb_get_property_value_length(reply) == sizeof active)
            active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return active;
    }

    // What the window manager names active, as it does on each activation.
    void nameActive(const QWindow& window)
    {
        const auto id = static_cast<xcb_window_t>(window.winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root(), xcbAtom(connection, "_NET_ACTIVE_WINDOW"),
                            XCB_ATOM_WINDOW, 32, 1, &id);
        // xcb only queues requests; the flush sends this one.
        xcb_flush(connection);
        runUntil([&] { return activeWindow() == id; });
    }

    std::unique_ptr<QWindow> panel = shown(700, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    // Holds on to the panel, so it is declared after it and destroyed before it.
    X11KeyboardFocus keyboard{*panel};
};

TEST_F(KeyboardFocus, TheKeyboardGoesToThePanelAndBackToTheWindowThatHadIt)
{
    auto editor = shown(100);
    give(*editor);
    keyboard.take();
    runUntil([&] { return focus() == panel->winId(); });
    EXPECT_FALSE(panel->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    keyboard.giveBack();
    // Read without waiting: the focus has to be back by the time this query is answered.
    EXPECT_EQ(focus(), editor->winId());
    EXPECT_TRUE(panel->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST_F(KeyboardFocus, WhereTheWindowThatHadItHasGoneTheWindowManagersActiveWindowGetsIt)
{
    auto settings = shown(100);
    auto other = shown(1200);
    give(*settings);
    keyboard.take();
    // The window manager follows the keyboard to the panel before it names another window.
    runUntil([&] { return focus() == panel->winId() && activeWindow() == panel->winId(); });
    settings.reset();
    nameActive(*other);
    keyboard.giveBack();
    EXPECT_EQ(focus(), other->winId());
}

TEST_F(KeyboardFocus, AKeyboardTheUserGaveToAnotherWindowMeanwhileStaysThere)
{
    auto editor = shown(100);
    auto chosen = shown(1200);
    give(*editor);
    keyboard.take();
    runUntil([&] { return focus() == panel->winId(); });
    // The editor still exists, so a giveBack that did not look at the present focus would wrongly
    // return the keyboard there.
    give(*chosen);
    keyboard.giveBack();
    EXPECT_EQ(focus(), chosen->winId());
}

} // namespace
} // namespace brimvale
