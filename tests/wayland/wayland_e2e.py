#!/usr/bin/python3
"""Brimvale on a real Wayland compositor with the layer shell: a headless sway of its own, driven
from outside through sway's seat commands, a virtual pointer and keyboard and wtype, with screenshots
from grim.

sway refuses to run as root: as root the compositor runs as the user "nobody", with a runtime
folder of its own; the clients reach its socket by its full path. The headless seat has no pointer
and no keyboard until a client makes them, which tests/wayland/VirtualInput.cpp does and keeps.

Runs inside scripts/with-test-peers.sh (for the session bus), one scenario per process:

    scripts/with-test-peers.sh env BRIMVALE=build/src/brimvale VIRTUAL_INPUT=build/tests/virtual_input \\
        CLICK_TARGET=build/tests/click_target_window /usr/bin/python3 tests/wayland/wayland_e2e.py \\
        WaylandE2E.test_hover_opens_the_layer_surface_and_leaving_closes_it
"""

import json
import os
import pathlib
import pwd
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "e2e"))
from desktop import (CENTRE, Accessibility, Atspi, Screenshot, defaults_file, end_process, holds_for,  # noqa: E402
                     island_closed, island_open, read_line, report_crash, stored_notes, wait_until)

WIDTH, HEIGHT = 1920, 1080
# The open island's panel: as wide as the island, at the top centre.
OPEN_ISLAND_WIDTH = 760
SETTINGS_WINDOW = "Brimvale Settings"


class Sway:
    """A headless sway with one 1920 × 1080 output and a virtual pointer and keyboard; or, inside
    another, a sway whose one output is a window of the other's, and goes when that window closes."""

    def __init__(self, inside=None):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="brimvale-sway-"))
        self.folder.chmod(0o755)
        runtime = self.folder / "run"
        runtime.mkdir(mode=0o700)
        config = self.folder / "config"
        config.write_text(f"output HEADLESS-1 resolution {WIDTH}x{HEIGHT}\nxwayland disable\n"
                          "default_border none\nseat seat0 hide_cursor 0\n")
        command = ["sway", "--config", str(config)]
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(runtime, nobody.pw_uid, nobody.pw_gid)
            command = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}", "--clear-groups"] + command
        env = {"PATH": os.environ["PATH"], "HOME": str(self.folder), "XDG_RUNTIME_DIR": str(runtime),
               "WLR_RENDERER": "pixman"}
        if inside:
            env.update(WLR_BACKENDS="wayland", WAYLAND_DISPLAY=inside.env["WAYLAND_DISPLAY"])
        else:
            env.update(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1")
        self.log = open(self.folder / "sway.log", "w")
        self.process = subprocess.Popen(command, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        socket = runtime / "wayland-1"
        if not wait_until(lambda: socket.exists() and list(runtime.glob("sway-ipc.*.sock")), 20):
            self.stop()
            raise AssertionError("sway did not start:\n" + (self.folder / "sway.log").read_text())
        # What a client of this compositor needs: its socket by full path, its command socket, and
        # a runtime folder of the client's own (Qt wants one its user owns).
        client_runtime = self.folder / "client-run"
        client_runtime.mkdir(mode=0o700)
        self.env = {"WAYLAND_DISPLAY": str(socket), "SWAYSOCK": str(next(runtime.glob("sway-ipc.*.sock"))),
                    "XDG_RUNTIME_DIR": str(client_runtime), "XDG_SESSION_TYPE": "wayland"}
        self.input = subprocess.Popen([os.environ["VIRTUAL_INPUT"]], env=self.client_env(),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.input.stdout.readline().strip() != "ready":
            self.stop()
            raise AssertionError("the virtual pointer and keyboard did not start")

    def client_env(self, **more):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XAUTHORITY")}
        env.update(self.env)
        env.update(more)
        return env

    def command(self, *words):
        result = subprocess.run(["swaymsg", *words], env=self.client_env(), capture_output=True, text=True)
        if result.returncode != 0:
            raise AssertionError(f"swaymsg {' '.join(words)}: {result.stdout}{result.stderr}")
        return result.stdout

    def move(self, x, y):
        self.command("seat", "seat0", "cursor", "set", str(x), str(y))

    def type(self, *arguments):
        """Keys through a virtual keyboard (wtype), to whichever surface has the keyboard."""
        subprocess.run(["wtype", *arguments], env=self.client_env(), check=True, timeout=30)

    def click(self):
        self.command("seat", "seat0", "cursor", "press", "button1")
        self.command("seat", "seat0", "cursor", "release", "button1")

    def outputs(self):
        return [output["name"] for output in json.loads(self.command("-t", "get_outputs"))]

    def windows(self):
        """The titles of the windows sway manages (layer surfaces are not among them)."""
        found = []

        def walk(node):
            if node.get("type") in ("con", "floating_con") and node.get("name"):
                found.append(node["name"])
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(json.loads(self.command("-t", "get_tree")))
        return found

    def screenshot(self):
        ppm = subprocess.run(["grim", "-t", "ppm", "-"], env=self.client_env(), check=True,
                             capture_output=True).stdout
        return Screenshot(ppm)

    def stop(self):
        if getattr(self, "input", None):
            self.input.stdin.close()
            self.input.wait(10)
            self.input.stdout.close()
        end_process(self.process)
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class WaylandE2E(unittest.TestCase):
    def setUp(self):
        self.sway = Sway()
        self.addCleanup(self.sway.stop)
        self.sway.move(CENTRE, 700)

    def start(self, env=None, **settings):
        defaults_file().parent.mkdir(parents=True, exist_ok=True)
        defaults_file().write_text(json.dumps(settings))
        self.log = tempfile.NamedTemporaryFile(prefix="brimvale-", suffix=".log", delete=False)
        env = self.sway.client_env(ASAN_OPTIONS="detect_leaks=0", **(env or {}))
        env.pop("QT_QPA_PLATFORM", None)
        self.app = subprocess.Popen([os.environ["BRIMVALE"]], env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.addCleanup(self.stop_app)
        self.addCleanup(self.log.close)
        # The settings window opens at every launch, after the island's panel: once it is there,
        # the panel is too. Closed as a user puts it away.
        if not wait_until(lambda: SETTINGS_WINDOW in self.sway.windows(), 30):
            self.fail("the settings window never appeared:\n" + self.output())
        self.sway.command(f'[title="{SETTINGS_WINDOW}"]', "kill")
        self.assertTrue(wait_until(lambda: SETTINGS_WINDOW not in self.sway.windows(), 10))

    def output(self):
        return pathlib.Path(self.log.name).read_text(errors="replace")

    def stop_app(self):
        running = self.app.poll() is None
        if running:
            self.app.terminate()
            self.app.wait(20)
        report_crash(self.app.returncode, self.output())
        if running:
            self.assertEqual(self.app.returncode, 0, self.output())

    def wait_for_screen(self, check, what, timeout=5):
        if not wait_until(lambda: check(self.sway.screenshot()), timeout, interval=0.1):
            self.fail(f"not on screen: {what}\n" + self.output())

    def test_hover_opens_the_layer_surface_and_leaving_closes_it(self):
        self.start()
        self.assertTrue(island_closed(self.sway.screenshot()))
        self.sway.move(CENTRE, 1)
        self.wait_for_screen(island_open, "the island opened by hover at the top edge", timeout=3)
        # Over the open island the panel takes the pointer: it stays open.
        self.sway.move(CENTRE, 120)
        time.sleep(0.6)
        self.assertTrue(island_open(self.sway.screenshot()), "the island closed under the pointer")
        left = time.monotonic()
        self.sway.move(CENTRE, 700)
        self.wait_for_screen(island_closed, "the island closed after the pointer left", timeout=3)
        self.assertGreater(time.monotonic() - left, 0.16, "closed before the collapse delay")

    def test_a_click_beside_the_trigger_area_reaches_the_window_below_and_the_island_stays_above_it(self):
        target = subprocess.Popen([os.environ["CLICK_TARGET"]], env=self.sway.client_env(QT_QPA_PLATFORM="wayland"),
                                  stdout=subprocess.PIPE, text=True)
        self.addCleanup(target.stdout.close)
        self.addCleanup(target.wait)
        self.addCleanup(target.terminate)
        self.assertEqual(target.stdout.readline().strip(), "ready")
        self.assertTrue(wait_until(lambda: "Click target" in self.sway.windows(), 10))
        self.sway.command('[title="Click target"]', "fullscreen", "enable")
        self.start()
        # The trigger area of a 1920-point screen without a notch ends 12 points beside the
        # 210-point island; 200 points further out the click is the program's.
        self.sway.move(CENTRE - 105 - 12 - 200, 3)
        self.sway.click()
        self.assertRegex(target.stdout.readline(), r"^press ")
        self.assertTrue(holds_for(island_closed, 1.0, self.sway.screenshot),
                        "a click beside the trigger area opened the island")
        # Over a full-screen window the island still opens on top.
        self.sway.move(CENTRE, 1)
        self.wait_for_screen(island_open, "the island over a full-screen window")

    def toggle(self, expected, what):
        answer = subprocess.run([os.environ["BRIMVALE"], "--toggle"], env=self.sway.client_env(ASAN_OPTIONS="detect_leaks=0"),
                                capture_output=True, text=True, timeout=30)
        self.assertEqual((answer.returncode, answer.stderr), (0, ""))
        self.wait_for_screen(expected, f"the island {what} by brimvale --toggle")

    def test_brimvale_toggle_opens_and_closes_the_island_and_a_click_elsewhere_closes_it(self):
        self.start(expandOnHover=False)
        self.toggle(island_open, "opened")
        self.toggle(island_closed, "closed")
        # Opened from the keyboard, with the pointer far away: a click elsewhere still closes it.
        self.toggle(island_open, "opened")
        self.sway.move(200, 900)
        self.sway.click()
        self.wait_for_screen(island_closed, "the island closed by a click elsewhere")

    def test_escape_closes_the_island_the_hot_key_opened(self):
        self.start(expandOnHover=False)
        self.toggle(island_open, "opened")
        self.sway.type("-k", "Escape")
        self.wait_for_screen(island_closed, "the island closed by Escape")
        # Closed for good: the keyboard went back with it, and the next opening works as before.
        self.toggle(island_open, "opened again")

    def test_the_island_comes_back_on_the_next_output_after_its_output_goes(self):
        outer = self.sway
        self.sway = Sway(inside=outer)
        self.addCleanup(self.sway.stop)
        self.start(expandOnHover=False)
        self.toggle(island_open, "opened")
        # Its only output goes: the compositor closes the island's surfaces.
        outer.command('[app_id="wlroots"]', "kill")
        self.assertTrue(wait_until(lambda: not self.sway.outputs(), 10), self.sway.outputs())
        # With no output to be on, Brimvale waits without trying again and again.
        cpu = lambda: sum(int(field) for field in pathlib.Path(f"/proc/{self.app.pid}/stat").read_text().split()[13:15])
        before = cpu()
        time.sleep(2)
        self.assertLess(cpu() - before, 50, "busy while there is no output")  # clock ticks: a quarter of a core
        self.assertIsNone(self.app.poll(), self.output())
        # A new output: the island is there again, at its top centre, and answers the hot key.
        self.sway.command("create_output")
        self.assertTrue(wait_until(lambda: self.sway.outputs(), 10))
        self.toggle(island_closed, "closed")
        self.toggle(island_open, "opened on the new output")

    def click_control(self, accessibility, name, role, within=None):
        """Clicks a control of the open island, found by its accessible name. Its place comes in
        the panel's own coordinates: the panel's top left is the open island's, at the top centre."""
        box = accessibility.wait_for(name, role, within=within).get_extents(Atspi.CoordType.WINDOW)
        self.sway.move(CENTRE - OPEN_ISLAND_WIDTH // 2 + box.x + box.width // 2, box.y + box.height // 2)
        self.sway.click()

    def test_a_note_typed_into_the_island_is_kept(self):
        accessibility = Accessibility()
        self.addCleanup(accessibility.stop)
        self.start(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}, expandOnHover=False)
        self.toggle(island_open, "opened")
        self.click_control(accessibility, "Notes", "page tab")
        self.click_control(accessibility, "New note", "push button")
        accessibility.wait_for("Title")
        # Typed as a keyboard would: the layer surface must hold the keyboard for this to arrive.
        self.sway.type("Groceries")
        self.sway.type("-k", "Return")
        self.sway.type("milk and eggs")
        # Each keystroke is saved as it is typed, without quitting.
        self.assertTrue(wait_until(lambda: stored_notes() == [("Groceries", "milk and eggs")], 5), stored_notes())
    def test_a_copy_by_another_program_is_listed_a_secret_is_not_and_copy_puts_it_back(self):
        accessibility = Accessibility()
        self.addCleanup(accessibility.stop)
        self.start(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}, expandOnHover=False, autoCollapseDelay=30.0)
        clients = self.sway.client_env()
        # Copied while the island is closed and has never had the keyboard.
        subprocess.run(["wl-copy", "first copied text"], env=clients, check=True, timeout=10)
        self.toggle(island_open, "opened")
        self.click_control(accessibility, "Clipboard", "page tab")
        row = accessibility.wait_for("first copied text", "list item")

        # A password manager's copy: Brimvale asks for the hint, and leaves the text alone.
        manager = subprocess.Popen([os.environ["DATA_CONTROL_OWNER"], "hunter2", "x-kde-passwordManagerHint", "secret"],
                                   env=dict(clients, ASAN_OPTIONS="detect_leaks=0"), stdout=subprocess.PIPE, text=True)
        self.addCleanup(end_process, manager)
        self.assertEqual(read_line(manager.stdout), "ready")
        self.assertEqual(read_line(manager.stdout), "sent x-kde-passwordManagerHint")
        subprocess.run(["wl-copy", "something else"], env=clients, check=True, timeout=10)
        accessibility.wait_for("something else", "list item")
        self.assertIsNone(accessibility.find("hunter2", "list item"))
        self.assertEqual(manager.wait(10), 0, "the password manager's copy was never replaced")
        # The text itself was never asked for.
        self.assertEqual(manager.stdout.read(), "")

        # A copy larger than the history takes: not listed, and said once.
        subprocess.run(["wl-copy"], input="x" * (8 * 1024 * 1024 + 1), env=clients, check=True, timeout=20, text=True)
        too_large = "Clipboard: a copy of more than 8 MB was not recorded"
        self.assertTrue(wait_until(lambda: too_large in self.output(), 10), self.output())
        self.assertEqual(self.output().count(too_large), 1)
        self.assertEqual(accessibility.wait_for("Entry count").get_description(), "2")

        pasted = lambda: subprocess.run(["wl-paste", "--no-newline"], env=clients, capture_output=True, text=True,
                                        timeout=10).stdout
        self.click_control(accessibility, "Copy", "push button", within=row)
        self.assertEqual(wait_until(lambda: pasted() == "first copied text" and pasted(), 5), "first copied text")
        self.assertEqual(accessibility.wait_for("Entry count").get_description(), "2")

    def portal(self, *arguments):
        portal = subprocess.Popen([sys.executable, str(pathlib.Path(__file__).parent / "shortcuts_portal.py"),
                                   *arguments], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(portal.stdout.close)
        self.addCleanup(portal.wait)
        self.addCleanup(portal.stdin.close)
        self.assertEqual(portal.stdout.readline().strip(), "ready")
        return portal

    def test_the_desktops_global_shortcut_toggles_the_island(self):
        portal = self.portal()
        self.start(expandOnHover=False)
        # Bound once, with Alt+Super+Space as the trigger Brimvale would like.
        self.assertEqual(portal.stdout.readline().split(), ["bound", "toggle-island", "ALT+LOGO+space"])
        for expected, what in ((island_open, "opened"), (island_closed, "closed")):
            portal.stdin.write("toggle-island\n")
            portal.stdin.flush()
            self.wait_for_screen(expected, f"the island {what} by the desktop's shortcut")

    def test_a_desktop_that_refuses_the_shortcut_costs_one_log_line(self):
        self.portal("--deny")
        self.start()
        refused = "Hot key: the global shortcuts portal refused a session (2)"
        self.assertTrue(wait_until(lambda: refused in self.output(), 10), self.output())
        self.sway.move(CENTRE, 1)
        self.wait_for_screen(island_open, "the island opened by hover", timeout=3)
        self.assertEqual([line for line in self.output().splitlines() if "Hot key" in line],
                         [refused + "; bind \"brimvale --toggle\" to a key in the desktop's keyboard settings instead"])


if __name__ == "__main__":
    unittest.main()
