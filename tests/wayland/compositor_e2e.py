#!/usr/bin/python3
"""Brimvale through XWayland on the compositors of GNOME and KDE Plasma, Mutter and KWin, each run
as a window on the test's Xvfb display (see compositors.py), above a native Wayland window that
covers the screen and reports every press it gets.

XWayland shows an X program the pointer only over its own windows, and a Wayland window below gets
every click the program's windows do not cover: what the island takes and what it leaves to the
window below is decided by the compositor, and is tested here on the real ones. The settings window
stays open, as at launch, moved to the right where no test points.

Runs inside scripts/with-test-peers.sh, one scenario per process:

    scripts/with-test-peers.sh env BRIMVALE=build-test/src/brimvale \\
        CLICK_TARGET=build-test/tests/click_target_window /usr/bin/python3 tests/wayland/compositor_e2e.py \\
        MutterE2E.test_hover_opens_the_island_and_leaving_it_onto_a_wayland_or_an_x11_window_closes_it
"""

import os
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "e2e"))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from compositors import KWin, Mutter  # noqa: E402
from desktop import (CENTRE, SCREEN_HEIGHT, SCREEN_WIDTH, Accessibility, Atspi, Brimvale,  # noqa: E402
                     holds_for, island_closed, island_open, read_line, run, stored_notes, wait_for_screen, wait_until,
                     window_box)

# Where the settings window is moved: right of the island's 760-point panel, clear of every point
# the tests use.
SETTINGS_AT = (1400, 400)
# On the Wayland window, below the island and left of the settings window.
AWAY = (CENTRE, 700)
ELSEWHERE = (200, 900)
# The open island's width, at the top centre.
OPEN_ISLAND_WIDTH = 760
# The colour of the window below (tests/e2e/ClickTargetWindow.cpp).
CLICK_TARGET_GREY = (0xd0, 0xd0, 0xd0)


class CompositorScenarios:
    """The scenarios, run on each compositor by the test cases below."""

    compositor = None  # the class of the compositor

    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="brimvale-compositor-e2e-"))
        self.desktop = self.compositor()
        self.desktop.start()
        self.addCleanup(self.desktop.stop)
        self.desktop.place(*AWAY)
        self.target = self.start_click_target()

    def start_click_target(self):
        """A native Wayland window over the whole screen. Qt draws a title bar of its own where the
        compositor draws none (Mutter), which would shift the window's content down: it draws none.
        Mutter puts a window as big as the screen at its top left, KWin by a rule (compositors.py),
        so the window's own coordinates, which it prints, are the screen's; a click shows that they
        are before Brimvale starts."""
        target = subprocess.Popen([os.environ["CLICK_TARGET"]], stdout=subprocess.PIPE,
                                  env=self.desktop.wayland_env(QT_WAYLAND_DISABLE_WINDOWDECORATION="1"))
        self.addCleanup(target.stdout.close)
        self.addCleanup(target.wait)
        self.addCleanup(target.terminate)
        self.assertEqual(read_line(target.stdout, 20), "ready", self.desktop.output())
        # Mutter shows a new window growing from its middle: it is where it stays once it covers
        # the corners.
        corners = [(0, 0), (SCREEN_WIDTH - 1, 0), (0, SCREEN_HEIGHT - 1), (SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1)]
        covers = lambda shot: all(shot.pixel(x, y) == CLICK_TARGET_GREY for x, y in corners)
        self.assertTrue(wait_until(lambda: covers(self.desktop.screenshot()), 10),
                        "the Wayland window never covered the screen")
        self.desktop.place(*ELSEWHERE)
        self.desktop.click()
        self.assertEqual(read_line(target.stdout), "press %d %d" % ELSEWHERE,
                         "the Wayland window does not cover the screen from its top left")
        return target

    def start_brimvale(self, **settings):
        app = Brimvale(settings, log_dir=self.work, env=self.desktop.x11_env(), keep_settings_window=True)
        self.addCleanup(self._stop_cleanly, app)
        settings_window = app.settings_window
        run("xdotool", "windowmove", settings_window, *map(str, SETTINGS_AT), env=app.env)
        self.assertTrue(wait_until(lambda: window_box(settings_window, app.env)[0] >= SETTINGS_AT[0], 10),
                        f"the settings window stays at {window_box(settings_window, app.env)}")
        self.app = app
        return app

    def _stop_cleanly(self, app):
        self.assertEqual(app.stop(), 0, "brimvale did not end cleanly on SIGTERM:\n" + app.output())

    def wait_for_screen(self, check, what, timeout=5):
        wait_for_screen(self, check, what, timeout, self.work, self.desktop.screenshot, self.app.output())

    def hover_open(self):
        """Opens the island as a hand on a mouse does. Right after the start, KWin may not tell the
        panel of a pointer that was already at the edge as its input region came, until the
        pointer moves again: a pointer that has not opened it moves off the edge and back."""
        for _ in range(2):
            self.desktop.move(CENTRE, 0)
            if wait_until(lambda: island_open(self.desktop.screenshot()), 4):
                return
            self.desktop.move(CENTRE, 60)
        self.wait_for_screen(island_open, "the island opened by hover at the top edge")

    def test_hover_opens_the_island_and_leaving_it_onto_a_wayland_or_an_x11_window_closes_it(self):
        self.start_brimvale()
        self.assertTrue(island_closed(self.desktop.screenshot()), "the island is open before anything happened")
        for leave_to in ("the Wayland window", "the settings window"):
            with self.subTest(leave_to=leave_to):
                self.desktop.move(CENTRE, 0)
                self.wait_for_screen(island_open, "the island opened by hover at the top edge")
                # Over the open island the panel keeps the pointer, past the collapse delay.
                self.desktop.move(CENTRE, 120)
                time.sleep(0.6)
                self.assertTrue(island_open(self.desktop.screenshot()), "the island closed under the pointer")
                if leave_to == "the Wayland window":
                    # As a hand moves a mouse: XWayland says nothing once the pointer is over a Wayland
                    # window, so the island sees it on its way out, in the margin its window keeps.
                    self.desktop.move(*AWAY)
                else:
                    # In one jump: the X server sees the pointer go from one of its windows to another.
                    left, top, width, height = window_box(self.app.settings_window, self.app.env)
                    self.desktop.place(left + width // 2, top + height // 2)
                self.wait_for_screen(island_closed, f"the island closed after the pointer left onto {leave_to}",
                                     timeout=3)

    def test_clicks_below_and_beside_the_closed_island_reach_the_wayland_window(self):
        self.start_brimvale()
        # Below the closed island, where the open one lies; and at the top edge, 200 points beside
        # the trigger area, which ends 12 points beside the 210-point island.
        for point in [(CENTRE, 200), (CENTRE - 105 - 12 - 200, 3)]:
            with self.subTest(point=point):
                self.desktop.place(*point)
                self.desktop.click()
                self.assertEqual(read_line(self.target.stdout), "press %d %d" % point)
        self.assertTrue(holds_for(island_closed, 1.0, self.desktop.screenshot),
                        "a click beside the trigger area opened the island")

    def test_brimvale_toggle_opens_the_island_and_escape_or_a_click_on_a_wayland_window_closes_it(self):
        app = self.start_brimvale(expandOnHover=False)
        self.desktop.place(*AWAY)

        def toggle():
            done = subprocess.run([os.environ["BRIMVALE"], "--toggle"], env=app.env, capture_output=True, text=True,
                                  timeout=30)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.wait_for_screen(island_open, "the island opened by brimvale --toggle")
        # Opened from the keyboard, the island holds it: Escape closes it.
        toggle()
        self.desktop.key("Escape")
        self.wait_for_screen(island_closed, "the island closed by Escape")
        toggle()
        self.desktop.place(*ELSEWHERE)
        self.desktop.click()
        self.wait_for_screen(island_closed, "the island closed by a click on the Wayland window")
        # The click itself is the window's, as a click that closes a pop-up menu is.
        self.assertEqual(read_line(self.target.stdout), "press %d %d" % ELSEWHERE)

    def press_island_control(self, accessibility, name, role, within=None, native=False):
        """Clicks a control of the open island, found by its accessible name. Through XWayland its
        place comes in screen pixels, XWayland's screen being the compositor's; a native Wayland
        program knows only its own window, whose top left is the open island's, at the top centre.
        A new tab grows the island, and its controls move with it: each is pressed once it stands
        still."""
        def centre():
            node = accessibility.wait_for(name, role, within=within)
            if not native:
                return accessibility.centre(node)
            box = node.get_extents(Atspi.CoordType.WINDOW)
            return CENTRE - OPEN_ISLAND_WIDTH // 2 + box.x + box.width // 2, box.y + box.height // 2
        places = []

        def still():
            places[:] = [centre()] + places[:1]
            return len(places) == 2 and places[0] == places[1]
        self.assertTrue(wait_until(still, 10, interval=0.3), f"{name} keeps moving: {places}")
        self.desktop.move(*places[0])
        self.desktop.click()

    def test_a_copy_by_a_wayland_program_is_listed_and_copy_puts_it_back(self):
        """KWin lets a Wayland program watch the clipboard (data control), and Brimvale runs there
        as a layer surface; Mutter does not, and Brimvale runs through XWayland, into whose
        clipboard Mutter copies the Wayland one."""
        accessibility = Accessibility()
        self.addCleanup(accessibility.stop)
        native = self.compositor is KWin
        settings = dict(expandOnHover=False, autoCollapseDelay=30.0)
        app = self.start_native_brimvale(accessibility, **settings) if native else self.start_brimvale(**settings)
        clients = self.desktop.wayland_env()
        # wl-copy stays in the background, with its output, until another copy replaces its own.
        copy = lambda text: subprocess.run(["wl-copy", text], env=clients, check=True, timeout=10,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        # Each copied while the island is closed, the first before it ever had the keyboard.
        def toggle(check=None, what=""):
            done = subprocess.run([os.environ["BRIMVALE"], "--toggle"], env=app.env, capture_output=True, text=True,
                                  timeout=30)
            self.assertEqual((done.returncode, done.stderr), (0, ""))
            if check:
                self.wait_for_screen(check, f"the island {what} by brimvale --toggle")
        copy("first copied text")
        toggle(island_open, "opened")
        self.press_island_control(accessibility, "Clipboard", "page tab", native=native)
        accessibility.wait_for("first copied text", "list item")
        toggle(island_closed, "closed")
        copy("something else")
        # Open again on the clipboard tab, whose rows leave less of it black than the check sees.
        toggle()
        accessibility.wait_for("something else", "list item")

        row = accessibility.wait_for("first copied text", "list item")
        self.press_island_control(accessibility, "Copy", "push button", within=row, native=native)
        pasted = lambda: run("wl-paste", "--no-newline", env=clients)
        self.assertEqual(wait_until(lambda: pasted() == "first copied text" and pasted(), 5), "first copied text")
        if not native:
            # Without data control wl-paste reads through a window of its own, which takes the
            # keyboard from the island the hot key opened, as another program would, and so closes it.
            self.wait_for_screen(island_closed, "the island closed as wl-paste took the keyboard")
            toggle()
        # Our own copy back is not recorded as a new copy.
        self.assertEqual(accessibility.wait_for("Entry count").get_description(), "2")

    def start_native_brimvale(self, accessibility, **settings):
        """Brimvale as a native Wayland program, its settings window left open as at launch."""
        app = Brimvale(settings, log_dir=self.work, env=self.desktop.wayland_env(), native_wayland=True)
        self.addCleanup(self._stop_cleanly, app)
        accessibility.wait_for("Launch at login", "check box", timeout=30)
        self.app = app
        return app

    def test_a_note_typed_with_the_settings_window_open_is_stored(self):
        accessibility = Accessibility()
        self.addCleanup(accessibility.stop)
        # A long collapse delay: the keyboard is under test, not the pointer.
        self.start_brimvale(autoCollapseDelay=30.0)
        self.hover_open()
        for name, role, shown in (("Notes", "page tab", "Tap + to jot a quick note"),
                                  ("New note", "push button", "Title")):
            self.press_island_control(accessibility, name, role)
            accessibility.wait_for(shown)
        # Typed on the keyboard, through the compositor, while the settings window is open: the
        # island must take the keyboard from it for the note.
        self.desktop.type("Groceries")
        self.desktop.key("Return")
        self.desktop.type("milk and eggs")
        self.assertTrue(wait_until(lambda: stored_notes() == [("Groceries", "milk and eggs")], 5), stored_notes())


class MutterE2E(CompositorScenarios, unittest.TestCase):
    compositor = Mutter


class KWinE2E(CompositorScenarios, unittest.TestCase):
    compositor = KWin


if __name__ == "__main__":
    unittest.main()
