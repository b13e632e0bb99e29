"""Drives a running Brimvale from outside, the way a person at the machine would, and reads back
what is on the screen: screenshots, window geometry from xwininfo, pointer motion through XTEST,
clicks, and the controls' names through the accessibility bus.

Everything here runs inside scripts/with-test-peers.sh, which gives each test its own X server,
window manager, compositor, session bus and sound server.
"""

import base64
import json
import os
import pathlib
import re
import select
import signal
import subprocess
import sys
import tempfile
import threading
import time
import weakref

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

BRIMVALE = os.environ["BRIMVALE"]
SCREEN_WIDTH, SCREEN_HEIGHT = 1920, 1080


def wait_until(check, timeout, interval=0.05):
    """Polls check() until it gives a true value or the time runs out; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


# What a program that crashed, aborted or broke a sanitizer's rule leaves in its output.
CRASH_SIGNS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "WARNING: ThreadSanitizer")


def report_crash(returncode, output, what="brimvale"):
    """Records a crash of the program under test for scripts/test.sh, which fails the run for it
    even when a rerun of the test passes: a rerun may excuse a moment a test failed to see in time,
    never a crash. Killed by a signal (a negative code), or a sanitizer's report in its output."""
    signs = [sign for sign in CRASH_SIGNS if sign in output]
    if returncode is None or (returncode >= 0 and not signs):
        return
    folder = os.environ.get("BRIMVALE_CRASH_DIR")
    if folder:
        with tempfile.NamedTemporaryFile("w", dir=folder, prefix="crash-", suffix=".log", delete=False) as record:
            record.write(f"{os.environ.get('BRIMVALE_TEST_NAME', sys.argv[-1])}: {what} ended with {returncode}\n"
                         f"{output[-20000:]}")


def end_process(process, timeout=10):
    """Asks a helper program to end, and kills it if it has not within `timeout` seconds."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_for_screen(test, check, what, timeout, keep_in, take=None, details=""):
    """Takes screenshots (from `take`, the X server's root window by default) until check passes;
    a failure keeps the last one in the folder `keep_in` for a person to see, and fails `test`."""
    shots = []

    def passes():
        shots[:] = [take() if take else Screenshot()]
        return check(shots[0])
    if not wait_until(passes, timeout, interval=0.1):
        kept = pathlib.Path(keep_in) / f"{test.id().split('.')[-1]}.png"
        shots[0].save(kept)
        test.fail(f"the screen never showed {what} within {timeout} s; last screenshot: {kept}\n{details}")
    return shots[0]


def holds_for(check, seconds, take=None, interval=0.1):
    """Whether check passes on every screenshot (from `take`, the root window's by default) over the
    next `seconds`: for what must not happen, such as an opening that a key or a click just given
    would have started by then."""
    end = time.monotonic() + seconds
    while True:
        if not check(take() if take else Screenshot()):
            return False
        if time.monotonic() >= end:
            return True
        time.sleep(interval)


def run(*command, env=None):
    return subprocess.run(command, check=True, capture_output=True, text=True, env=env).stdout


# What a helper printed past the last line read, per output pipe.
_unread = weakref.WeakKeyDictionary()


def read_line(stream, timeout=5):
    """The next line a helper prints, or "" if it prints none in time. The pipe is read here directly
    rather than through the stream's buffer: a buffered readline takes in the lines printed together
    with this one, and select() then never reports them."""
    pending = _unread.setdefault(stream, bytearray())
    deadline = time.monotonic() + timeout
    while b"\n" not in pending:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            return ""
        chunk = os.read(stream.fileno(), 4096)
        if not chunk:
            return ""  # the helper ended
        pending += chunk
    line, _, rest = pending.partition(b"\n")
    _unread[stream] = rest
    return line.decode().strip()


# --- the screen -------------------------------------------------------------------------------

class Screenshot:
    """The whole root window as 8-bit RGB, read from ImageMagick's binary PPM."""

    def __init__(self, ppm=None):
        """The X server's root window, or the binary PPM given (a Wayland compositor's, from grim)."""
        data = ppm or subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                                     check=True, capture_output=True).stdout
        fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[fields.end():]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.pixels[at:at + 3])

    def is_black(self, x, y):
        return max(self.pixel(x, y)) <= 16

    def black_fraction(self, left, top, width, height):
        """The share of black pixels in a rectangle, sampled every fourth pixel."""
        points = [(x, y) for y in range(top, top + height, 4) for x in range(left, left + width, 4)]
        return sum(self.is_black(x, y) for x, y in points) / len(points)

    def black_run(self, y, x=SCREEN_WIDTH // 2):
        """The left and right ends of the black run through (x, y) on that row."""
        if not self.is_black(x, y):
            return None
        left, right = x, x
        while left > 0 and self.is_black(left - 1, y):
            left -= 1
        while right < self.width - 1 and self.is_black(right + 1, y):
            right += 1
        return left, right

    def colourful_fraction(self, left, top, width, height):
        """The share of pixels that are neither grey nor black: artwork, the accent colour."""
        points = [(x, y) for y in range(top, top + height, 2) for x in range(left, left + width, 2)]
        def colourful(x, y):
            r, g, b = self.pixel(x, y)
            return max(r, g, b) - min(r, g, b) > 40
        return sum(colourful(x, y) for x, y in points) / len(points)

    def save(self, path):
        subprocess.run(["convert", "ppm:-", str(path)], input=self._ppm(), check=True)

    def _ppm(self):
        return b"P6 %d %d 255\n" % (self.width, self.height) + self.pixels


CENTRE = SCREEN_WIDTH // 2
# Well below the collapsed island and inside the open one, whatever it shows.
OPEN_AREA = (CENTRE - 150, 60, 300, 80)


def island_open(shot):
    return shot.black_fraction(*OPEN_AREA) > 0.6


def island_closed(shot):
    return shot.black_fraction(*OPEN_AREA) < 0.05


def panel_geometry(env=None):
    """The island panel's window as (x, y, width, height) in screen pixels, from xwininfo; on the
    X display of `env` when given (a compositor's XWayland), on the test's own otherwise."""
    listing = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, env=env)
    if listing.returncode != 0:
        return None  # a window went away while xwininfo listed them: ask again
    tree = listing.stdout
    match = re.search(r'"Brimvale": \("brimvale" "Brimvale"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)',
                      tree)
    if not match:
        return None
    width, height, x, y = (int(v) for v in match.groups())
    return x, y, width, height


# --- the pointer ------------------------------------------------------------------------------

def pointer():
    for _ in range(20):
        result = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True)
        if result.returncode == 0:
            location = dict(line.split("=") for line in result.stdout.split())
            return int(location["X"]), int(location["Y"])
        # xdotool also names the window under the pointer, and fails when that one is just closing.
        time.sleep(0.05)
    raise AssertionError(f"xdotool cannot say where the pointer is: {result.stderr}")


def place_pointer(x, y):
    """Puts the pointer somewhere to start from. A warp makes no device motion: nothing hovers."""
    run("xdotool", "mousemove", str(x), str(y))


def move_pointer(x, y, step=24):
    """Moves the pointer to (x, y) in small relative XTEST motions, as a mouse does."""
    for _ in range(200):
        cx, cy = pointer()
        if (cx, cy) == (x, y):
            return
        dx = max(-step, min(step, x - cx))
        dy = max(-step, min(step, y - cy))
        run("xdotool", "mousemove_relative", "--", str(dx), str(dy))
        time.sleep(0.01)
    raise AssertionError(f"the pointer did not reach {(x, y)}; it is at {pointer()}")


def drag_pointer(*waypoints, before_release=None):
    """Presses the left button where the pointer is, moves it through each point as a mouse does,
    and releases it at the last: a drag and drop as a person makes one. `before_release` waits for
    the target to be ready, as a person waits to see it; a small move then tells it where the drop
    will be."""
    run("xdotool", "mousedown", "1")
    for x, y in waypoints:
        move_pointer(x, y)
        time.sleep(0.2)  # a drop target answers each position before the next
    if before_release:
        before_release()
        x, y = waypoints[-1]
        move_pointer(x, y + 2)
        move_pointer(x, y)
        time.sleep(0.2)
    run("xdotool", "mouseup", "1")


def click(button=1):
    run("xdotool", "click", str(button))


# --- the program ------------------------------------------------------------------------------

def window_named(title, env=None):
    """The X window id of the shown (mapped) window with exactly this title, or None."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                            capture_output=True, text=True, env=env)
    ids = result.stdout.split()
    return ids[0] if ids else None


def window_exists(window):
    return subprocess.run(["xwininfo", "-id", window], capture_output=True).returncode == 0


def close_window(window):
    """Closes a window with Alt+F4, the window manager's own close (openbox's default binding);
    True once the program has destroyed it. A search by title that comes back empty is no proof:
    xdotool gives up its search when any window vanishes under it. A key that went to another
    window as this one was activated (a fresh start's first seconds) is pressed once more."""
    for _ in range(2):
        # Not checked: the window may go between the wait and the second press.
        subprocess.run(["xdotool", "windowactivate", "--sync", window, "key", "--clearmodifiers", "alt+F4"],
                       capture_output=True)
        if wait_until(lambda: not window_exists(window), 5):
            return True
    return False


def window_box(window, env=None):
    """A window's inner area as (left, top, width, height) in screen pixels, from xwininfo: where
    its content shows, below any frame the window manager drew."""
    info = run("xwininfo", "-id", window, env=env)
    return tuple(int(re.search(rf"{field}: +(-?\d+)", info)[1])
                 for field in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


SETTINGS_WINDOW = "Brimvale Settings"


def defaults_file():
    """The settings file of the Brimvale under test (XDG_CONFIG_HOME is each test's own)."""
    return pathlib.Path(os.environ["XDG_CONFIG_HOME"]) / "brimvale" / "defaults.json"


def stored_notes():
    """The notes in the defaults file as (title, text) pairs, or None while there are none."""
    defaults = defaults_file()
    if not defaults.exists():
        return None
    stored = json.loads(defaults.read_text()).get("quickNotes")
    if stored is None:
        return None
    return [(n["title"], n["text"]) for n in json.loads(base64.b64decode(stored["$data"]))]


class Brimvale:
    """The real binary with its own settings file; ended with SIGTERM, which must end it cleanly.

    The settings window opens at every launch, in the middle of the screen; unless a test asks to
    keep it, it is closed as soon as it shows, as a user puts it away, so that it covers nothing the
    test points at. Closed, not minimised: a window manager that restarts shows minimised windows
    again."""

    def __init__(self, settings=None, log_dir=None, env=None, keep_settings_window=False, native_wayland=False):
        defaults_file().parent.mkdir(parents=True, exist_ok=True)
        if settings:
            defaults_file().write_text(json.dumps(settings))
        self.log = tempfile.NamedTemporaryFile(prefix="brimvale-", suffix=".log", dir=log_dir, delete=False)
        self.env = env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **(env or {}))
        # Leaks are the unit and platform tests' business. The whole program also loads plugins
        # (the accessibility bridge, the GL driver) that Qt unloads again, and whose allocations
        # the leak checker can no longer name; here only the exit code counts.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        self.process = subprocess.Popen([BRIMVALE], env=env, stdout=self.log, stderr=subprocess.STDOUT)
        if native_wayland:
            # No X window to wait for: the caller finds the settings window by its controls.
            return
        if not wait_until(lambda: panel_geometry(env), 30):
            self.stop()
            raise AssertionError("the island's window never appeared:\n" + self.output())
        # Shown and given the keyboard at every launch: waited for, so that it takes nothing from a
        # test that starts as it opens.
        self.settings_window = window = wait_until(lambda: window_named(SETTINGS_WINDOW, env), 30)
        if not window:
            self.stop()
            raise AssertionError("the settings window never appeared:\n" + self.output())
        if not keep_settings_window:
            if not close_window(window):
                self.stop()
                raise AssertionError("the settings window did not close:\n" + self.output())

    def output(self):
        return pathlib.Path(self.log.name).read_text(errors="replace")

    def stop(self):
        """Ends the program as the session does at logout; returns its exit code."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                raise AssertionError("brimvale did not end within 20 s of SIGTERM")
        report_crash(self.process.returncode, self.output())
        return self.process.returncode


class Sampler:
    """Calls read() every `interval` seconds on a thread of its own and keeps (time.monotonic(),
    value) pairs, until stop() or until read() fails because the process it reads has ended."""

    def __init__(self, read, interval):
        self.read, self.interval = read, interval
        self.samples = []
        self.running = True
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while self.running:
            try:
                value = self.read()
            except (OSError, ValueError):
                return
            self.samples.append((time.monotonic(), value))
            time.sleep(self.interval)

    def stop(self):
        self.running = False
        self.thread.join()


# --- the accessibility bus --------------------------------------------------------------------

class Accessibility:
    """Finds the island's controls by their accessible names, as a screen reader does."""

    def __init__(self):
        self.launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(self._bus_ready, 10):
            raise AssertionError("the accessibility bus did not start")

    @staticmethod
    def _bus_ready():
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                 "string:org.a11y.Bus"], capture_output=True, text=True)
        return "boolean true" in result.stdout

    def stop(self):
        self.launcher.terminate()
        self.launcher.wait()

    def _application(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "Brimvale":
                app.clear_cache()
                return app
        return None

    def _showing_controls(self, matches, within=None):
        """Every showing control that `matches`, inside `within` or in the whole program, breadth
        first."""
        top = within or self._application()
        pending = [top] if top else []
        while pending:
            node = pending.pop(0)
            try:
                if matches(node) and node.get_state_set().contains(Atspi.StateType.SHOWING):
                    yield node
                pending.extend(c for c in (node.get_child_at_index(i) for i in range(node.get_child_count())) if c)
            except gi.repository.GLib.Error:
                continue  # the control went away while we looked

    def find(self, name, role=None, within=None):
        """The first showing control with this name (and role name), or None; inside `within`
        when given, anywhere in the program otherwise."""
        named = lambda node: node.get_name() == name and (role is None or node.get_role_name() == role)
        return next(self._showing_controls(named, within), None)

    def focused(self):
        """The name of the showing control that has the keyboard's focus, or None. The groups it
        lies in say they are focused too; it is the innermost, so the last found breadth first."""
        has_focus = lambda node: node.get_state_set().contains(Atspi.StateType.FOCUSED)
        found = list(self._showing_controls(has_focus))
        return found[-1].get_name() if found else None

    def showing(self, role):
        """Every showing control with this role name."""
        return list(self._showing_controls(lambda node: node.get_role_name() == role))

    def wait_for(self, name, role=None, timeout=10, within=None):
        node = wait_until(lambda: self.find(name, role, within), timeout)
        if not node:
            raise AssertionError(f"no control named {name!r} is showing")
        return node

    @staticmethod
    def description(node):
        return node.get_description()

    @staticmethod
    def centre(node):
        box = node.get_extents(Atspi.CoordType.SCREEN)
        return box.x + box.width // 2, box.y + box.height // 2


# --- the clipboard ---------------------------------------------------------------------------

def copy_text(text):
    """Copies text as another program would: xclip owns the clipboard until someone else takes it.
    It stays behind to serve the text, so none of its output is waited for."""
    subprocess.run(["xclip", "-selection", "clipboard"], input=text, text=True, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def clipboard_text():
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True, timeout=5)
    return result.stdout if result.returncode == 0 else None


# --- a music player ---------------------------------------------------------------------------

class Player:
    """mpv with its MPRIS plug-in, playing a generated track with a title, an artist and a cover.
    With more titles it plays a looping playlist of one track each, so that next and previous
    change the track."""

    def __init__(self, title, artist, folder, seconds=60, more_titles=()):
        tracks = []
        for i, name in enumerate([title, *more_titles]):
            track = pathlib.Path(folder) / ("track.flac" if i == 0 else f"track-{i}.flac")
            run("sox", "-n", "-r", "8000", "-c", "1", "--comment", f"TITLE={name}", "--add-comment",
                f"ARTIST={artist}", str(track), "synth", str(seconds), "sine", str(440 + 110 * i))
            tracks.append(str(track))
        # mpv offers a cover.jpg beside the track as the artwork.
        run("convert", "-size", "300x300", "gradient:#f5a623-#7b2ff7", str(pathlib.Path(folder) / "cover.jpg"))
        loop = "--loop-playlist=inf" if more_titles else "--loop-file=inf"
        self.process = subprocess.Popen(
            ["mpv", "--no-config", "--script=/usr/lib/mpv-mpris/mpris.so", "--ao=null", "--vo=null",
             "--no-terminal", loop, *tracks],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(lambda: self.status() == "Playing", 20):
            self.stop()
            raise AssertionError("mpv did not start playing")

    @staticmethod
    def status():
        result = subprocess.run(["playerctl", "--player=mpv", "status"], capture_output=True, text=True)
        return result.stdout.strip()

    def stop(self):
        self.process.terminate()
        self.process.wait()
