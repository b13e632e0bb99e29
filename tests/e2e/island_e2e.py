"""End-to-end tests of the real brimvale binary on a virtual desktop.

Each test drives the program from outside (XTEST pointer motion, clicks, pactl, mpv) and checks
what a user would see: screenshots, the window's geometry, the controls a screen reader finds.
Run one test per process inside scripts/with-test-peers.sh, for example:

    scripts/with-test-peers.sh env BRIMVALE=build/src/brimvale CLICK_TARGET=build/tests/click_target_window \\
        FILE_DRAG_WINDOW=build/tests/file_drag_window HOT_KEY_HOLDER=build/tests/hot_key_holder /usr/bin/python3 tests/e2e/island_e2e.py IslandE2E.test_hover_opens_and_leaving_closes_after_the_delay
"""

import datetime
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from desktop import (CENTRE, SCREEN_WIDTH, SETTINGS_WINDOW, Accessibility, Atspi, Brimvale, Player,  # noqa: E402
                     Screenshot, click, clipboard_text, copy_text, defaults_file, drag_pointer, holds_for,
                     island_closed, island_open, move_pointer, panel_geometry, place_pointer, read_line, run,
                     stored_notes, wait_for_screen, wait_until, window_box, window_named)

# Far from the island: where the pointer rests when it should not hover.
AWAY = (CENTRE, 800)


class IslandE2E(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="brimvale-e2e-"))
        self.accessibility = Accessibility()
        self.addCleanup(self.accessibility.stop)
        place_pointer(*AWAY)

    def start(self, env=None, keep_settings_window=False, **settings):
        app = Brimvale(settings, log_dir=self.work, env=env, keep_settings_window=keep_settings_window)
        self.addCleanup(self._stop_cleanly, app)
        return app

    def _stop_cleanly(self, app):
        self.assertEqual(app.stop(), 0, "brimvale did not end cleanly on SIGTERM:\n" + app.output())

    def wait_for_screen(self, check, what, timeout=10):
        return wait_for_screen(self, check, what, timeout, self.work)

    def hover_open(self):
        move_pointer(CENTRE, 0)
        self.wait_for_screen(island_open, "the open island")

    def press(self, name, role="push button", within=None):
        """Moves the pointer onto the showing control with this name and role, and clicks it."""
        move_pointer(*self.accessibility.centre(self.accessibility.wait_for(name, role, within=within)))
        click()

    # --- hover and clicks ---------------------------------------------------------------------

    def test_hover_opens_and_leaving_closes_after_the_delay(self):
        # A longer delay than the default, so that "still open" can be seen from outside.
        self.start(autoCollapseDelay=4.0)
        # Mapped first where a new window goes, then placed as the launch goes on.
        at_top_centre = lambda: panel_geometry()[:2] == ((SCREEN_WIDTH - panel_geometry()[2]) // 2, 0)
        self.assertTrue(wait_until(at_top_centre, 5), f"the panel is not at the top centre: {panel_geometry()}")
        self.assertTrue(island_closed(Screenshot()), "the island is open before anything happened")

        self.hover_open()
        move_pointer(*AWAY)
        left_at = time.monotonic()
        self.assertTrue(island_open(Screenshot()), "the island closed at once instead of after the delay")
        self.wait_for_screen(island_closed, "the island closed after the pointer left")
        # The pointer left the island a little before the motion ended; allow for that.
        self.assertGreater(time.monotonic() - left_at, 2.0, "the island closed before its delay")

    def test_scaled_screens_keep_the_point_sizes_and_the_trigger_at_the_top_edge(self):
        for scale in (1.5, 2):
            with self.subTest(scale=scale):
                app = self.start(env={"QT_SCALE_FACTOR": str(scale)})
                # 760 x 320 points, in device pixels, once the panel has taken its place.
                expected = (round(760 * scale), round(320 * scale))
                wait_until(lambda: (g := panel_geometry()) and g[2:] == expected, 10)
                x, y, width, height = panel_geometry()
                self.assertEqual((width, height), expected)
                self.assertEqual((x, y), ((SCREEN_WIDTH - width) // 2, 0))
                self.hover_open()
                move_pointer(*AWAY)
                self.wait_for_screen(island_closed, "the island closed after the pointer left")
                self._stop_cleanly(app)

    def test_a_new_resolution_moves_the_panel_to_the_new_top_centre(self):
        self.start()
        run("xrandr", "--newmode", "1280x800", "83.50", "1280", "1352", "1480", "1680", "800", "803", "809", "831",
            "-hsync", "+vsync")
        run("xrandr", "--addmode", "screen", "1280x800")
        run("xrandr", "--output", "screen", "--mode", "1280x800")
        self.assertTrue(wait_until(lambda: panel_geometry() == ((1280 - 760) // 2, 0, 760, 320), 10),
                        f"the panel is at {panel_geometry()}")
        move_pointer(640, 0)
        self.wait_for_screen(lambda shot: shot.black_fraction(640 - 150, 60, 300, 80) > 0.6, "the open island")

    def test_the_island_is_on_every_desktop(self):
        self.start()
        # The desktop is shared with the scenarios after this one: it is left as it was found.
        self.addCleanup(run, "xdotool", "set_num_desktops", run("xdotool", "get_num_desktops").strip())
        self.addCleanup(run, "xdotool", "set_desktop", run("xdotool", "get_desktop").strip())
        run("xdotool", "set_num_desktops", "2")
        run("xdotool", "set_desktop", "1")
        self.assertTrue(wait_until(lambda: run("xdotool", "get_desktop").strip() == "1", 5))
        self.hover_open()

    def test_a_click_elsewhere_closes_the_island_at_once(self):
        self.start(autoCollapseDelay=30.0)
        self.hover_open()
        move_pointer(*AWAY)
        self.assertTrue(island_open(Screenshot()))
        click()
        self.wait_for_screen(island_closed, "the island closed by the click", timeout=5)

    def test_a_click_on_the_collapsed_panel_reaches_the_window_below(self):
        target = subprocess.Popen([os.environ["CLICK_TARGET"]], stdout=subprocess.PIPE, text=True)
        self.addCleanup(target.wait)
        self.addCleanup(target.terminate)
        self.assertEqual(read_line(target.stdout, 20), "ready")
        self.start()
        x, y, width, height = panel_geometry()
        # Inside the panel's window but away from the island: beside it, and under it.
        for point in [(x + 20, 10), (CENTRE, y + height - 20)]:
            with self.subTest(point=point):
                place_pointer(*point)
                click()
                self.assertEqual(read_line(target.stdout), f"press {point[0]} {point[1]}")

    def test_through_xwayland_the_panel_takes_the_pointer_only_over_its_region(self):
        # A Wayland session without the layer shell runs the panel through XWayland, which shows a
        # program the pointer only over its own windows: the panel's window covers the trigger
        # area, and the island while it is open, and learns where the pointer is from that alone.
        target = subprocess.Popen([os.environ["CLICK_TARGET"]], stdout=subprocess.PIPE, text=True)
        self.addCleanup(target.wait)
        self.addCleanup(target.terminate)
        self.assertEqual(read_line(target.stdout, 20), "ready")
        self.start(env={"XDG_SESSION_TYPE": "wayland", "QT_QPA_PLATFORM": "xcb"})
        # Closed, the window is no larger than the trigger area at the top centre.
        self.assertTrue(wait_until(lambda: (g := panel_geometry()) and g[2] < 300 and g[3] < 60, 10),
                        f"the panel's window is {panel_geometry()}")
        x, y, width, height = panel_geometry()
        self.assertEqual(x, (SCREEN_WIDTH - width) // 2)
        # Where the panel of an X11 session lies, beside and below the island, clicks are the
        # program's.
        beside, below = (CENTRE - 360, 10), (CENTRE, 200)
        for point in (beside, below):
            place_pointer(*point)
            click()
            self.assertEqual(read_line(target.stdout), f"press {point[0]} {point[1]}")

        self.hover_open()
        move_pointer(CENTRE, 120)
        time.sleep(0.6)
        self.assertTrue(island_open(Screenshot()), "the island closed under the pointer")
        # Beside the open island the clicks are still the program's, and the island closes as the
        # pointer has left it.
        place_pointer(*beside)
        click()
        self.assertEqual(read_line(target.stdout), f"press {beside[0]} {beside[1]}")
        self.wait_for_screen(island_closed, "the island closed after the pointer left", timeout=5)

    def test_through_xwayland_a_click_elsewhere_closes_the_island_the_hot_key_opened(self):
        # XWayland shows the program no click beside the island: the island the hot key opened
        # holds the keyboard, and a click into another window takes it away, as from a pop-up.
        target = subprocess.Popen([os.environ["CLICK_TARGET"]], stdout=subprocess.PIPE, text=True)
        self.addCleanup(target.wait)
        self.addCleanup(target.terminate)
        self.assertEqual(read_line(target.stdout, 20), "ready")
        self.start(env={"XDG_SESSION_TYPE": "wayland", "QT_QPA_PLATFORM": "xcb"}, expandOnHover=False)
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        toggle = subprocess.run([os.environ["BRIMVALE"], "--toggle"], env=env, capture_output=True, text=True, timeout=30)
        self.assertEqual(toggle.returncode, 0, toggle.stderr)
        self.wait_for_screen(island_open, "the island opened by brimvale --toggle")
        # A click on the island is the island's: it stays open.
        place_pointer(CENTRE, 120)
        click()
        time.sleep(0.5)
        self.assertTrue(island_open(Screenshot()), "a click on the island closed it")
        place_pointer(200, 900)
        click()
        self.wait_for_screen(island_closed, "the island closed by a click elsewhere")
        # The click itself is the window's, as a click that closes a pop-up is.
        self.assertEqual(read_line(target.stdout), "press 200 900")

    def test_a_window_manager_that_restarts_leaves_the_panel_in_place_and_click_through(self):
        target = subprocess.Popen([os.environ["CLICK_TARGET"]], stdout=subprocess.PIPE, text=True)
        self.addCleanup(target.wait)
        self.addCleanup(target.terminate)
        self.assertEqual(read_line(target.stdout, 20), "ready")
        self.start()
        before = wait_until(lambda: (g := panel_geometry()) and g[2:] == (760, 320) and g, 10)
        # A new window manager takes over from the running one and frames every window anew.
        # It stays as the desktop's manager for the scenarios after this one, and ends with the X server.
        subprocess.Popen(["openbox", "--replace"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertTrue(wait_until(lambda: "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
                                   and panel_geometry() == before, 10),
                        f"the panel moved from {before} to {panel_geometry()}")
        time.sleep(1)  # let the new manager finish adopting the windows it found
        self.assertEqual(panel_geometry(), before)
        # The window below in front, on the desktop shown, whichever one the new manager starts on
        # after the earlier scenarios: the island is on every desktop, other windows are not.
        below = run("xdotool", "search", "--name", "^Click target$").split()[0]
        run("xdotool", "windowactivate", "--sync", below)
        place_pointer(CENTRE, before[3] - 20)
        # The new manager frames the panel when it gets to it, and the panel then gives the frame its
        # empty input shape: within a few seconds, clicks through the panel reach the window below.
        expected = f"press {CENTRE} {before[3] - 20}"
        deadline = time.monotonic() + 5
        while True:
            click()
            pressed = read_line(target.stdout, 1)
            if pressed == expected or time.monotonic() >= deadline:
                break
        self.assertEqual(pressed, expected)
        self.hover_open()

    # --- the hot key and a second launch ---------------------------------------------------

    def test_the_hot_key_and_brimvale_toggle_open_and_close_the_island_whatever_hover_says(self):
        self.start(expandOnHover=False)
        run("xdotool", "key", "super+alt+space")
        self.wait_for_screen(island_open, "the island opened by the hot key")
        # Away from the island, it stays open until the key closes it again.
        run("xdotool", "key", "super+alt+space")
        self.wait_for_screen(island_closed, "the island closed by the hot key")
        # The same from the command line, as a desktop's own key binding runs it; it needs no display.
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env["ASAN_OPTIONS"] = "detect_leaks=0"
        for expected, what in ((island_open, "opened"), (island_closed, "closed")):
            toggle = subprocess.run([os.environ["BRIMVALE"], "--toggle"], env=env, capture_output=True, text=True,
                                    timeout=30)
            self.assertEqual((toggle.returncode, toggle.stdout, toggle.stderr), (0, "", ""))
            self.wait_for_screen(expected, f"the island {what} by brimvale --toggle")

    def test_the_keyboard_walks_the_island_the_hot_key_opened_and_escape_gives_it_back(self):
        player = Player("Morning Tide", "The Harbour Lights", self.work)
        self.addCleanup(player.stop)
        app = self.start(keep_settings_window=True)
        had_keyboard = run("xdotool", "getwindowfocus").strip()
        self.assertEqual(had_keyboard, app.settings_window, "the settings window has the keyboard at launch")
        run("xdotool", "key", "super+alt+space")
        self.wait_for_screen(island_open, "the island opened by the hot key")
        self.accessibility.wait_for("Pause", "push button")

        def key_reaches(key, name):
            run("xdotool", "key", key)
            focused = wait_until(lambda: self.accessibility.focused() == name, 5)
            self.assertTrue(focused, f"{key} left the focus on {self.accessibility.focused()!r}, not {name!r}")

        key_reaches("Tab", "Media")
        key_reaches("Right", "Calendar")
        calendar_selected = lambda: self.accessibility.find("Calendar", "page tab").get_state_set().contains(
            Atspi.StateType.SELECTED)
        self.assertTrue(wait_until(calendar_selected, 5), "Right did not show the calendar tab")
        key_reaches("Left", "Media")
        for name in ("Playback position", "Previous track", "Pause"):
            key_reaches("Tab", name)
        # The focused control is ringed in the accent colour: the only colour around the white glyph.
        button = self.accessibility.find("Pause", "push button").get_extents(Atspi.CoordType.SCREEN)
        ring = (button.x - 4, button.y - 4, button.width + 8, button.height + 8)
        self.assertTrue(wait_until(lambda: Screenshot().colourful_fraction(*ring) > 0.05, 5),
                        "no ring around the focused button")
        run("xdotool", "key", "space")
        self.assertEqual(wait_until(lambda: player.status() == "Paused" and player.status(), 5), "Paused")

        run("xdotool", "key", "Escape")
        self.wait_for_screen(island_closed, "the island closed by Escape")
        self.assertTrue(wait_until(lambda: run("xdotool", "getwindowfocus").strip() == had_keyboard, 5),
                        "the keyboard did not go back to the settings window")

    def test_another_program_holding_the_hot_key_leaves_brimvale_running_with_one_log_line(self):
        holder = subprocess.Popen([os.environ["HOT_KEY_HOLDER"]], stdout=subprocess.PIPE, text=True)
        self.addCleanup(holder.wait)
        self.addCleanup(holder.terminate)
        self.assertEqual(read_line(holder.stdout, 20), "ready")
        app = self.start()
        taken = "Hot key Alt+Super+Space is taken by another program"
        self.assertTrue(wait_until(lambda: taken in app.output(), 10), app.output())
        run("xdotool", "key", "super+alt+space")
        self.assertEqual(read_line(holder.stdout), "press", "the other program lost its key")
        self.assertTrue(holds_for(island_closed, 1.0), "the island opened on a key it does not hold")
        self.assertIsNone(app.process.poll(), "brimvale ended:\n" + app.output())
        self.assertEqual([line for line in app.output().splitlines() if "Hot key" in line or "XCB" in line],
                         [taken])

    def test_a_second_launch_brings_the_settings_window_back_and_leaves_one_brimvale(self):
        app = self.start()  # its settings window put away
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        started = time.monotonic()
        second = subprocess.run([os.environ["BRIMVALE"]], env=env, capture_output=True, text=True, timeout=30)
        self.assertEqual(second.returncode, 0, second.stdout + second.stderr)
        self.assertLess(time.monotonic() - started, 10, "the second launch took long to hand over")
        ours = run("pgrep", "-P", str(os.getpid()), "-x", "brimvale").split()
        self.assertEqual(ours, [str(app.process.pid)])
        self.assertTrue(wait_until(lambda: window_named(SETTINGS_WINDOW), 10),
                        "the second launch did not bring the settings window back:\n" + app.output())
        self.hover_open()

    def test_a_second_brimvale_that_cannot_reach_the_first_leaves_the_settings_file_alone(self):
        # Without a session bus neither can hand over to the other: the settings file decides.
        no_bus = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/bus"}
        first = self.start(env=no_bus, hudDuration=2.5)
        written = defaults_file().read_bytes()
        second = subprocess.run([os.environ["BRIMVALE"]], env=dict(first.env), capture_output=True, text=True,
                                timeout=30)
        self.assertEqual(second.returncode, 1, second.stdout + second.stderr)
        self.assertIn("Another Brimvale that could not be reached is using the settings file", second.stderr)
        self.assertEqual(defaults_file().read_bytes(), written, "the second Brimvale wrote the settings file")
        self.assertIsNone(first.process.poll(), "the first Brimvale ended:\n" + first.output())

    def test_players_that_never_answer_leave_the_program_ending_cleanly_and_in_time(self):
        # Asked one after another, four players that never answer would hold a poll past the queue's
        # stop limit.
        players = []
        for i in range(4):
            folder = self.work / f"hung-{i}"
            folder.mkdir()
            players.append(Player(f"Frozen {i}", "Nobody", folder))
            self.addCleanup(players[-1].stop)
        for player in players:  # once all play: a stopped one would not answer the next one's check
            player.process.send_signal(signal.SIGSTOP)
            self.addCleanup(player.process.send_signal, signal.SIGCONT)  # before the stop: cleanups go last first
        # Kept open so that the end comes while the first polls still wait for the players.
        app = Brimvale(log_dir=self.work, keep_settings_window=True)
        started = time.monotonic()
        self.assertEqual(app.stop(), 0, app.output())
        # Each queue may take its stop limit (3 s) to finish; a poll waits one call time-out at most.
        self.assertLess(time.monotonic() - started, 4, app.output())

    def test_commands_queued_for_a_player_that_stopped_answering_do_not_hold_up_the_end(self):
        player = Player("Frozen", "Nobody", self.work)
        self.addCleanup(player.stop)
        app = self.start()
        self.hover_open()
        pause = self.accessibility.wait_for("Pause", "push button")
        player.process.send_signal(signal.SIGSTOP)
        self.addCleanup(player.process.send_signal, signal.SIGCONT)
        # Each press waits a call time-out for the player, in turn: more than the queue's stop limit.
        move_pointer(*self.accessibility.centre(pause))
        for _ in range(6):
            click()
        started = time.monotonic()
        app.process.send_signal(signal.SIGTERM)
        # The player answers again the moment the program gives up on it: the late work then goes
        # on, and must find nothing of the program destroyed under it.
        self.assertTrue(wait_until(lambda: "did not finish in time" in app.output(), 10, interval=0.01),
                        app.output())
        player.process.send_signal(signal.SIGCONT)
        self.assertEqual(app.stop(), 0, app.output())
        self.assertLess(time.monotonic() - started, 4, app.output())

    def test_a_settings_path_that_is_no_settings_file_is_kept_aside_and_the_island_starts(self):
        folder = defaults_file().parent
        hostile = {
            "fifo": lambda: os.mkfifo(defaults_file()),
            "nested a hundred thousand deep": lambda: defaults_file().write_text(
                '{"hudDuration": ' + "[" * 100000 + "]" * 100000 + "}"),
            "link to /dev/zero": lambda: defaults_file().symlink_to("/dev/zero"),
            "a sparse file of 1 GB": lambda: (defaults_file().touch(), os.truncate(defaults_file(), 1 << 30)),
        }
        for name, make in hostile.items():
            with self.subTest(name):
                shutil.rmtree(folder, ignore_errors=True)
                folder.mkdir(parents=True)
                make()
                app = Brimvale(log_dir=self.work)
                self.assertEqual(app.stop(), 0, app.output())
                self.assertEqual(len([line for line in app.output().splitlines() if "kept as" in line]), 1,
                                 app.output())
                self.assertEqual(len(list(folder.glob("defaults.json.unreadable-*"))), 1)

    def test_a_volume_change_pops_the_island_open_and_it_closes_by_itself(self):
        self.start()
        # The volume is read twice a second; change it until a reading sees the change.
        volumes = iter(["35%", "60%"] * 10)
        def popped_open():
            run("pactl", "set-sink-volume", "@DEFAULT_SINK@", next(volumes))
            return wait_until(lambda: island_open(Screenshot()), 1.0, interval=0.1)
        self.assertTrue(wait_until(popped_open, 15, interval=0), "a volume change did not open the island")
        # A screen reader is told why it opened: an alert with the volume and the output's name.
        alert = wait_until(lambda: next(iter(self.accessibility.showing("alert")), None), 3)
        self.assertTrue(alert, "the pop-up showed no alert")
        self.assertRegex(alert.get_name(), r"^(Volume \d+%|Muted)(, .+)?$")
        self.wait_for_screen(island_closed, "the pop-up closed by itself", timeout=6)
        self.assertEqual(self.accessibility.showing("alert"), [], "the alert outlived the pop-up")

    # --- a playing track ----------------------------------------------------------------------

    def test_a_playing_track_shows_the_compact_strip_and_the_media_tab(self):
        self.start()
        # Closed with nothing to show, the island draws nothing: the screen's top stays as it was.
        self.assertIsNone(Screenshot().black_run(10), "the closed island draws something with nothing playing")

        player = Player("Morning Tide", "The Harbour Lights", self.work)
        self.addCleanup(player.stop)

        # The strip is wider than the 210-pixel notch it grows out of, with the cover at its left.
        # Its top row is all black: the cover and the bars sit lower.
        def strip_shown(shot):
            run_ = shot.black_run(1)
            return run_ and run_[1] - run_[0] > 250
        shot = self.wait_for_screen(strip_shown, "the compact strip")
        left, _ = shot.black_run(1)
        self.assertGreater(shot.colourful_fraction(left, 0, 40, 30), 0.2, "no artwork at the strip's left end")
        # What a screen reader says of it.
        self.accessibility.wait_for("Now playing: Morning Tide, The Harbour Lights", "panel")

        self.hover_open()
        title = self.accessibility.wait_for("Title")
        artist = self.accessibility.wait_for("Artist")
        self.assertEqual((title.get_description(), artist.get_description()), ("Morning Tide", "The Harbour Lights"))
        # One list of page tabs, the media tab marked as the selected one.
        tabs = self.accessibility.wait_for("Tabs", "page tab list")
        selected = [tab.get_name() for tab in self.accessibility.showing("page tab")
                    if tab.get_state_set().contains(Atspi.StateType.SELECTED)]
        self.assertEqual(selected, ["Media"])
        self.assertIsNotNone(self.accessibility.find("Media", "page tab", within=tabs))

    def test_the_play_pause_button_pauses_the_player(self):
        player = Player("Morning Tide", "The Harbour Lights", self.work)
        self.addCleanup(player.stop)
        self.start()
        self.hover_open()
        self.press("Pause")
        self.assertEqual(wait_until(lambda: player.status() == "Paused" and player.status(), 5), "Paused")
        self.accessibility.wait_for("Play", "push button")

    def test_the_scrubber_seeks_where_it_is_clicked_and_its_time_advances(self):
        player = Player("Morning Tide", "The Harbour Lights", self.work, seconds=60)
        self.addCleanup(player.stop)
        self.start()
        self.hover_open()
        self.assertEqual(self.accessibility.wait_for("Duration").get_description(), "1:00")
        elapsed = self.accessibility.wait_for("Elapsed")
        first = elapsed.get_description()
        self.assertTrue(wait_until(lambda: self.accessibility.wait_for("Elapsed").get_description() != first, 5),
                        "the elapsed time stood still while the track played")

        scrubber = self.accessibility.wait_for("Playback position", "slider")
        # A slider to a screen reader: the track's length, and the position within it, in seconds.
        value = scrubber.get_value_iface()
        self.assertEqual((value.get_minimum_value(), value.get_maximum_value()), (0, 60))
        self.assertTrue(0 < value.get_current_value() < 60)
        self.assertRegex(scrubber.get_description(), r"^0:\d\d of 1:00$")
        box = scrubber.get_extents(Atspi.CoordType.SCREEN)
        move_pointer(box.x + round(box.width * 0.75), box.y + box.height // 2)
        click()
        position = lambda: float(run("playerctl", "--player=mpv", "position"))
        self.assertTrue(wait_until(lambda: 43 <= position() <= 50, 5), f"the player is at {position()} s")

    # --- the clipboard ------------------------------------------------------------------------

    def open_clipboard_tab(self):
        """Starts brimvale with the island staying open and shows its empty clipboard tab."""
        self.start(autoCollapseDelay=30.0)
        self.hover_open()
        self.press("Clipboard", "page tab")
        self.accessibility.wait_for("Copy text to build history")

    def test_a_copied_text_is_listed_and_its_copy_button_puts_it_back(self):
        self.open_clipboard_tab()

        # Each copy is seen by the next once-a-second look at the clipboard.
        copy_text("first copied text")
        row = self.accessibility.wait_for("first copied text", "list item")
        copy_text("something else")
        self.accessibility.wait_for("something else", "list item")
        self.assertEqual(clipboard_text(), "something else")

        self.press("Copy", within=row)
        self.assertEqual(wait_until(lambda: clipboard_text() == "first copied text" and clipboard_text(), 5),
                         "first copied text")
        self.assertEqual(self.accessibility.wait_for("Entry count").get_description(), "2")

    def test_a_clipboard_owner_that_never_answers_leaves_hover_working_and_records_nothing(self):
        self.open_clipboard_tab()
        copy_text("before the hang")
        self.accessibility.wait_for("before the hang", "list item")
        move_pointer(*AWAY)
        click()
        self.wait_for_screen(island_closed, "the island closed by the click elsewhere")
        # Close below the island, so that the hover after the request is a short move.
        move_pointer(CENTRE, 200)

        owner = subprocess.Popen([os.environ["HUNG_CLIPBOARD_OWNER"]], stdout=subprocess.PIPE, text=True)
        self.addCleanup(owner.wait)
        self.addCleanup(owner.kill)
        self.assertEqual(read_line(owner.stdout), "ready")
        # Brimvale is now waiting for an answer that never comes; the island must not wait with it.
        # A read on the main thread would hold it for Qt's five seconds from this request on, so
        # an island open within four is one that did not wait, even on a busy machine.
        self.assertEqual(read_line(owner.stdout, 10), "asked")
        asked_at = time.monotonic()
        move_pointer(CENTRE, 0)

        # The clipboard tab's row covers much of the usual area: look below the list instead.
        def open_below_the_list(shot):
            return shot.black_fraction(CENTRE - 150, 175, 300, 50) > 0.6

        self.wait_for_screen(open_below_the_list, "the island opened on hover while the clipboard's owner hangs",
                             timeout=4 - (time.monotonic() - asked_at))
        print(f"open {time.monotonic() - asked_at:.2f} s after brimvale asked the silent owner", file=sys.stderr)
        self.assertIsNone(owner.poll(), "the owner ended before the island opened")

        # The next copy takes the clipboard from the hung owner and is listed right after the one
        # from before: the hang left nothing in between.
        copy_text("after the hang")
        self.accessibility.wait_for("after the hang", "list item")
        self.assertEqual(self.accessibility.wait_for("Entry count").get_description(), "2")

    # --- the calendar tab -----------------------------------------------------------------------

    def test_the_calendar_tab_shows_this_month_in_the_users_language(self):
        # German from the environment, the day in UTC; the machine need not have the German locale.
        self.start(env={"LC_ALL": "de_DE.UTF-8", "TZ": "UTC"})
        self.hover_open()
        self.press("Calendar", "page tab")

        def header_and_day():
            now = datetime.datetime.now(datetime.timezone.utc)
            return f"{GERMAN_MONTHS[now.month - 1]} {now.year}", str(now.day)
        # Should midnight pass while the tab opens, the header is the new day's: ask the clock again.
        header = wait_until(lambda: self.accessibility.find(header_and_day()[0]), 10)
        self.assertTrue(header, f"no header {header_and_day()[0]!r} is showing")
        today = self.accessibility.wait_for(header_and_day()[1])
        self.assertEqual(today.get_description(), "today")

    def test_the_calendar_grid_starts_each_week_on_the_locales_first_day(self):
        first_of_month = datetime.datetime.now(datetime.timezone.utc).replace(day=1)
        for locale, week_start in (("en_GB.UTF-8", "Monday"), ("en_US.UTF-8", "Sunday")):
            with self.subTest(locale=locale):
                app = self.start(env={"LC_ALL": locale, "TZ": "UTC"})
                self.hover_open()
                self.press("Calendar", "page tab")
                columns = wait_until(lambda: len(c := self.accessibility.showing("table column header")) == 7 and c, 10)
                self.assertTrue(columns, "the calendar shows no seven weekday columns")
                columns.sort(key=lambda column: self.accessibility.centre(column)[0])
                self.assertEqual(columns[0].get_name(), week_start)
                # The month's first day stands in its weekday's column.
                day_one = self.accessibility.centre(self.accessibility.wait_for("1", "label"))[0]
                under = min(columns, key=lambda column: abs(self.accessibility.centre(column)[0] - day_one))
                self.assertEqual(under.get_name(), first_of_month.strftime("%A"))
                self.assertEqual(app.stop(), 0, app.output())

    # --- the mirror ---------------------------------------------------------------------------

    def test_the_mirror_says_there_is_no_camera_and_is_stopped_again_after_leaving(self):
        # Where a camera exists, it is hidden: Qt Multimedia's GStreamer backend then finds its
        # cameras through GStreamer's device providers, which a rank of none leaves out.
        no_camera = {"QT_MEDIA_BACKEND": "gstreamer",
                     "GST_PLUGIN_FEATURE_RANK": "v4l2deviceprovider:NONE,pipewiredeviceprovider:NONE,"
                                                "libcameraprovider:NONE"}
        self.start(env=no_camera, autoCollapseDelay=30.0)
        self.hover_open()
        self.press("Mirror", "page tab")
        self.press("Tap to enable camera")
        self.accessibility.wait_for("No camera available", "push button")
        # Another tab and back: the camera was stopped on the way, so a click may try again.
        self.press("Calendar", "page tab")
        self.press("Mirror", "page tab")
        self.accessibility.wait_for("Tap to enable camera", "push button")

    # --- the shelf ----------------------------------------------------------------------------

    def test_files_dragged_in_from_another_program_are_shelved_dragged_out_again_and_removed(self):
        files = self.work / "files"
        files.mkdir()
        (files / "Report.pdf").write_bytes(b"%PDF-1.4\n")
        (files / "notes.txt").write_text("hello")
        self.start(autoCollapseDelay=30.0)
        # Another program's window, as a file manager's would be, that the files come from.
        other = subprocess.Popen([os.environ["FILE_DRAG_WINDOW"], "200", "400", "300", "200",
                                  str(files / "Report.pdf"), str(files / "notes.txt")],
                                 stdout=subprocess.PIPE, text=True)
        self.addCleanup(other.wait)
        self.addCleanup(other.terminate)
        self.assertEqual(read_line(other.stdout, 20), "ready")
        beside = (350, 500)

        # Dragged to the top of the screen the island opens, as the pointer always opens it, and
        # takes the drop.
        place_pointer(*beside)
        drag_pointer((beside[0] + 30, beside[1]), (CENTRE, 0), (CENTRE, 120),
                     before_release=lambda: self.wait_for_screen(island_open, "the island open under the drag"))
        self.assertEqual(read_line(other.stdout), "drag ended 1")  # taken as a copy
        self.assertEqual(self.accessibility.wait_for("Item count").get_description(), "2")
        self.accessibility.wait_for("notes.txt", "list item")
        report = self.accessibility.wait_for("Report.pdf", "list item")

        # A tile dragged back out to the other program hands it the file, and stays.
        move_pointer(*self.accessibility.centre(report))
        drag_pointer(beside)
        self.assertEqual(json.loads(read_line(other.stdout) or "null"),
                         {"uris": [(files / "Report.pdf").as_uri()], "suggested": "Report"})
        self.accessibility.wait_for("Report.pdf", "list item")

        # The "x" of a tile takes it off the shelf and leaves the file alone.
        self.press("Remove notes.txt")
        self.assertTrue(wait_until(lambda: self.accessibility.find("notes.txt", "list item") is None, 5))
        self.assertEqual(self.accessibility.wait_for("Item count").get_description(), "1")
        self.assertTrue((files / "notes.txt").exists())

    # --- the notes tab --------------------------------------------------------------------------

    def open_notes_tab(self):
        self.hover_open()
        self.press("Notes", "page tab")

    def test_a_typed_note_is_stored_at_once_kept_across_a_restart_and_an_empty_one_goes_when_the_island_closes(self):
        # The settings window is left open, as at every launch, with the keyboard.
        app = self.start(autoCollapseDelay=30.0, keep_settings_window=True)
        self.open_notes_tab()
        self.accessibility.wait_for("Tap + to jot a quick note")
        self.press("New note")
        self.accessibility.wait_for("Title")

        # Typed as a keyboard would: the panel must hold the keyboard for this to arrive.
        run("xdotool", "type", "--delay", "40", "Groceries")
        run("xdotool", "key", "Return")
        run("xdotool", "type", "--delay", "40", "milk and eggs")
        # Every keystroke is saved as it is typed, with no save step and nothing closed.
        typed = [("Groceries", "milk and eggs")]
        self.assertTrue(wait_until(lambda: stored_notes() == typed, 2), stored_notes())
        # Another program's copy pasted in, once that program has the clipboard.
        copy_text(", bread")
        self.assertTrue(wait_until(lambda: clipboard_text() == ", bread", 5), clipboard_text())
        run("xdotool", "key", "ctrl+v")
        typed = [("Groceries", "milk and eggs, bread")]
        self.assertTrue(wait_until(lambda: stored_notes() == typed, 5), stored_notes())
        # Text selected in another program, pasted by a middle click where the pointer is: beside
        # the body's only line, so at its end.
        subprocess.run(["xclip", "-selection", "primary"], input=" and jam", text=True, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        selected = lambda: subprocess.run(["xclip", "-o", "-selection", "primary"], capture_output=True, text=True).stdout
        self.assertTrue(wait_until(lambda: selected() == " and jam", 5))
        move_pointer(*self.accessibility.centre(self.accessibility.wait_for("Note")))
        click(2)
        typed = [("Groceries", "milk and eggs, bread and jam")]
        self.assertTrue(wait_until(lambda: stored_notes() == typed, 5), stored_notes())
        self.press("All Notes")
        row = self.accessibility.wait_for("Groceries", "list item")
        self.assertTrue(row.get_description().startswith("milk and eggs, "), row.get_description())
        self.assertEqual(self.accessibility.wait_for("Note count").get_description(), "1")
        self.assertEqual(app.stop(), 0, app.output())
        self.assertEqual(stored_notes(), typed)

        # After a restart the note is listed again; a note left empty is gone once the island closes.
        self.start()
        self.open_notes_tab()
        self.accessibility.wait_for("Groceries", "list item")
        self.press("New note")
        self.accessibility.wait_for("Title")
        self.assertTrue(wait_until(lambda: len(stored_notes() or []) == 2, 2), stored_notes())
        move_pointer(*AWAY)
        click()
        self.wait_for_screen(island_closed, "the island closed by the click elsewhere")
        self.assertTrue(wait_until(lambda: stored_notes() == typed, 2), stored_notes())
        # The island opens again on the notes tab, whose grey rows the open-island screenshot check
        # does not count as the island: the row itself shows that it opened.
        move_pointer(CENTRE, 0)
        self.accessibility.wait_for("Groceries", "list item")
        self.assertEqual(self.accessibility.wait_for("Note count").get_description(), "1")

    # --- the settings window --------------------------------------------------------------------

    def settings_file(self):
        return json.loads(defaults_file().read_text()) if defaults_file().exists() else {}

    def test_the_display_going_away_ends_the_program_without_a_crash_and_with_its_settings_written(self):
        app = Brimvale({"expandOnHover": True}, log_dir=self.work, keep_settings_window=True)
        self.addCleanup(app.stop)
        self.press("Expand when hovering the notch", "check box")
        checked = lambda: self.accessibility.wait_for("Expand when hovering the notch", "check box") \
            .get_state_set().contains(Atspi.StateType.CHECKED)
        self.assertTrue(wait_until(lambda: not checked(), 5), "the switch did not turn off")
        # The session ends right after the change, before or while it is written.
        os.kill(int(os.environ["BRIMVALE_TEST_XVFB_PID"]), signal.SIGKILL)
        self.assertEqual(app.process.wait(20), 1, app.output())
        self.assertIn("the connection to the display is gone", app.output())
        for fault in ("Timers cannot be stopped", "AddressSanitizer", "runtime error", "Segmentation"):
            self.assertNotIn(fault, app.output())
        self.assertIs(self.settings_file().get("expandOnHover"), False)

    def press_settings_control(self, window, name, role):
        """Scrolls the settings form with the mouse wheel until the control is inside the window,
        as a person scrolls down to it, and clicks it."""
        left, top, width, height = window_box(window)
        right, bottom = left + width, top + height
        move_pointer((left + right) // 2, (top + bottom) // 2)
        def inside():
            control = self.accessibility.find(name, role)  # not showing while scrolled out of the window
            if not control:
                return None
            box = control.get_extents(Atspi.CoordType.SCREEN)
            whole = left <= box.x and box.x + box.width <= right and top <= box.y and box.y + box.height <= bottom
            return whole and self.accessibility.centre(control)
        for _ in range(40):
            if inside():
                break
            click(5)
            time.sleep(0.1)
        # A wheel scroll glides on for a moment after the last notch: click only once the control
        # stands still, where a person would aim.
        seen = []
        def settled():
            seen.append(inside())
            return len(seen) > 1 and seen[-1] == seen[-2] and seen[-1]
        at = wait_until(settled, 5, interval=0.2)
        self.assertTrue(at, f"{name!r} never came to rest inside the settings window")
        move_pointer(*at)
        click()

    def test_the_settings_window_opens_at_launch_and_writes_each_change_at_once(self):
        self.start(keep_settings_window=True, hoverTriggerSize=30.0, accent="green", useCustomAccent=True,
                   clipboardMaxItems=40, expandOnHover=True)
        window = wait_until(lambda: window_named(SETTINGS_WINDOW), 20)
        self.assertTrue(window, "no window titled Brimvale Settings appeared at launch")
        self.assertEqual(window_box(window)[2:], (480, 560))
        self.assertEqual(self.accessibility.wait_for("Hover trigger size", "label").get_description(), "30 px")

        # A click on the slider's track moves it there; the file has the new value at once.
        slider = self.accessibility.wait_for("Hover trigger size", "slider")
        box = slider.get_extents(Atspi.CoordType.SCREEN)
        move_pointer(box.x + box.width // 4, box.y + box.height // 2)
        click()
        moved = wait_until(lambda: self.settings_file().get("hoverTriggerSize") not in (None, 30.0) and
                           self.settings_file()["hoverTriggerSize"], 5)
        self.assertTrue(moved and 4 <= moved < 30 and moved == int(moved), f"hoverTriggerSize is {moved}")
        # And the keyboard moves it on by one step.
        run("xdotool", "key", "Right")
        self.assertTrue(wait_until(lambda: self.settings_file().get("hoverTriggerSize") == moved + 1, 5),
                        f"hoverTriggerSize is {self.settings_file().get('hoverTriggerSize')}")
        self.assertEqual(self.accessibility.wait_for("Hover trigger size", "label").get_description(),
                         f"{int(moved) + 1} px")

        # "Launch at login" writes the desktop's autostart entry, and taking it back removes it.
        entry = pathlib.Path(os.environ["XDG_CONFIG_HOME"]) / "autostart" / "org.brimvale.Brimvale.desktop"
        self.press_settings_control(window, "Launch at login", "check box")
        self.assertTrue(wait_until(entry.exists, 5), "switching on Launch at login wrote no autostart entry")
        self.assertIn(f"Exec={os.environ['BRIMVALE']}", entry.read_text().replace('"', ""))
        self.press_settings_control(window, "Launch at login", "check box")
        self.assertTrue(wait_until(lambda: not entry.exists(), 5), "switching it off left the autostart entry")

        # "Reset", after its confirmation, writes every default into the file.
        self.press_settings_control(window, "Reset all settings", "push button")
        self.press("Reset")
        stored = wait_until(lambda: (f := self.settings_file()) and f.get("hoverTriggerSize") == 12.0 and f, 5)
        self.assertTrue(stored, f"the file after the reset: {self.settings_file()}")
        teal = stored.pop("customAccentRGBA")
        for got, want in zip(teal, [48 / 255, 176 / 255, 199 / 255, 1.0]):
            self.assertAlmostEqual(got, want, places=6)
        # Beside the settings, the record of what was last asked of the login item.
        self.assertEqual(stored, {
            "launchAtLogin": False, "launchAtLoginFallback": False, "expandOnHover": True, "hoverTriggerSize": 12.0, "autoCollapseDelay": 0.16,
            "enableMediaHUD": True, "hudDuration": 1.35, "accent": "teal", "useCustomAccent": False,
            "showCompactMedia": True, "keepPlayerWhilePaused": True, "showEqualizer": True,
            "showCalendarTab": True, "showMirrorTab": True, "showShelfTab": True, "showNotesTab": True,
            "clipboardEnabled": True, "clipboardMaxItems": 15, "clipboardRetentionSeconds": 3600,
            "mirrorFlip": True})

    def test_quit_in_the_settings_window_ends_the_program_cleanly(self):
        app = self.start(keep_settings_window=True)
        window = wait_until(lambda: window_named(SETTINGS_WINDOW), 20)
        self.assertTrue(window)
        self.press_settings_control(window, "Quit Brimvale", "push button")
        try:
            app.process.wait(20)
        except subprocess.TimeoutExpired:
            self.fail("brimvale still runs 20 s after Quit Brimvale")
        self.assertEqual(app.process.returncode, 0, app.output())


GERMAN_MONTHS = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
                 "November", "Dezember"]


if __name__ == "__main__":
    unittest.main()
