"""The Wayland compositors of the two big desktops, Mutter (GNOME) and KWin (KDE Plasma), each run
nested: its one output is a window on the Xvfb display of scripts/with-test-peers.sh, and its
XWayland is a second X display for the X programs of its session.

That window is where the test's hands are. xdotool on the Xvfb display moves the real pointer
into it, and the compositor passes the motion on as its own pointer; clicks and keys go the same
way, so what reaches a program has come through the compositor as it does on a desktop. And the
Xvfb root window shows what the compositor draws, so a screenshot of it is the compositor's screen.

Both compositors run as the test's user with a runtime folder and a home of their own, on the
session bus of with-test-peers.sh, which Brimvale, the accessibility bus and `brimvale --toggle`
share with them, as on a desktop.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "e2e"))
from desktop import (SCREEN_HEIGHT, SCREEN_WIDTH, Screenshot, click, end_process, move_pointer,  # noqa: E402
                     place_pointer, pointer, run, wait_until, window_box)


class NestedCompositor:
    """What both compositors share: started in a folder of their own, their output a window of the
    Xvfb display placed so that its pixels are the Xvfb screen's, one for one."""

    name = None  # for the folder and the messages
    desktop = None  # XDG_CURRENT_DESKTOP of the session it stands for
    socket_name = "wayland-brimvale"

    def __init__(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix=f"brimvale-{self.name.lower()}-"))
        self.runtime = self.folder / "run"
        self.runtime.mkdir(mode=0o700)
        self.socket = self.runtime / self.socket_name
        self.log_path = self.folder / "compositor.log"
        self.process = None
        self.x11_display = None
        self.xauthority = None

    # --- to be said by each compositor ---------------------------------------------------------

    def command(self):
        raise NotImplementedError

    def find_xwayland(self):
        """Its XWayland display and X authority file once they are there, else None."""
        raise NotImplementedError

    # --- starting and stopping ------------------------------------------------------------------

    def start(self):
        home = self.folder / "home"
        home.mkdir()
        # Its own home and runtime folder, so that its settings and sockets are the test's alone.
        env = {"PATH": os.environ["PATH"], "HOME": str(home), "XDG_RUNTIME_DIR": str(self.runtime),
               "DISPLAY": os.environ["DISPLAY"], "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
               "XDG_CURRENT_DESKTOP": self.desktop}
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(self.command(), env=env, stdout=self.log, stderr=subprocess.STDOUT)
        found = wait_until(lambda: self.process.poll() is None and self.socket.exists() and self.find_xwayland(), 30)
        if not found:
            self._fail("did not start")
        self.x11_display, self.xauthority = found
        if not wait_until(self._x11_screen_size, 20):
            self._fail(f"has an XWayland on {self.x11_display} that does not answer")
        self._fill_the_xvfb_screen()
        # Mutter takes no jump of the pointer (an absolute XTEST motion) for its own until it has
        # seen a relative motion once; from then on every jump counts. A first move as a mouse
        # makes one, from wherever the pointer is.
        x, y = pointer()
        move_pointer(x + (-48 if x >= 48 else 48), y + (-48 if y >= 48 else 48))

    def _fill_the_xvfb_screen(self):
        """Puts the compositor's window at the Xvfb screen's top left, 1920 × 1080, so that a point
        on the one is the same point on the other. openbox frames the window with a title bar and
        a border, places it below them and may shrink it to the screen (KWin's is 1918 × 1055 then,
        and its output follows). openbox honours a program's own moves and sizes, even beyond the
        screen: the window is sized again, and its frame moved up and left by the frame's width
        (_NET_FRAME_EXTENTS), which puts the frame off screen and the content at 0, 0."""
        window = wait_until(lambda: run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)).split(), 20)
        if not window:
            self._fail("showed no window on the Xvfb display")
        self.window = window[0]
        extents = wait_until(lambda: re.findall(r"\d+", run("xprop", "-id", self.window, "_NET_FRAME_EXTENTS")), 10)
        left, _, top, _ = (int(v) for v in extents or (0, 0, 0, 0))
        run("xdotool", "windowsize", self.window, str(SCREEN_WIDTH), str(SCREEN_HEIGHT))
        run("xdotool", "windowmove", self.window, str(-left), str(-top))
        filling = (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT)
        # The output follows the window's size, and XWayland's screen the output's.
        if not wait_until(lambda: window_box(self.window) == filling and
                          self._x11_screen_size() == (SCREEN_WIDTH, SCREEN_HEIGHT), 10):
            self._fail(f"has its window at {window_box(self.window)} and an XWayland screen of "
                       f"{self._x11_screen_size()}, not {filling}")

    def _x11_screen_size(self):
        result = subprocess.run(["xdpyinfo"], env=self.x11_env(), capture_output=True, text=True)
        size = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", result.stdout)
        return size and (int(size[1]), int(size[2]))

    def output(self):
        return self.log_path.read_text(errors="replace") if self.log_path.exists() else ""

    def _fail(self, what):
        message = f"{self.name} {what}:\n{self.output()}"
        self.stop()
        raise AssertionError(message)

    def stop(self):
        """Ends the compositor (and with it its XWayland) and removes its folder."""
        if self.process:
            end_process(self.process)
        if getattr(self, "log", None):
            self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    # --- its clients ----------------------------------------------------------------------------

    def _client_env(self, more):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        # The socket by its full path: the clients keep the test's runtime folder, which they own.
        env.update(WAYLAND_DISPLAY=str(self.socket), XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP=self.desktop)
        env.update(more)
        return env

    def x11_env(self, **more):
        """The environment of an X program of this session: its DISPLAY is the XWayland's, and it
        sees the Wayland socket too, as on the desktop, where the program chooses its own way."""
        env = self._client_env(more)
        env["DISPLAY"] = self.x11_display
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    def wayland_env(self, **more):
        """The environment of a native Wayland program of this session: no X display at all."""
        return self._client_env(dict(QT_QPA_PLATFORM="wayland", **more))

    # --- the screen, the pointer and the keyboard ----------------------------------------------

    @staticmethod
    def screenshot():
        return Screenshot()

    @staticmethod
    def move(x, y):
        """Moves the pointer in small steps, as a mouse does."""
        move_pointer(x, y)

    @staticmethod
    def place(x, y):
        """Puts the pointer at (x, y) in one jump. The compositor sees its window's pointer jump
        there, and so do the programs inside it: for them, a very fast move."""
        place_pointer(x, y)

    @staticmethod
    def click(button=1):
        click(button)

    def type(self, text):
        """Types as a keyboard does. The keys go to the window with the Xvfb display's focus, which
        must be the compositor's; it hands them to its own focused window."""
        run("xdotool", "windowactivate", "--sync", self.window)
        run("xdotool", "type", "--delay", "40", text)

    def key(self, *names):
        run("xdotool", "windowactivate", "--sync", self.window)
        run("xdotool", "key", *names)


class Mutter(NestedCompositor):
    """GNOME's compositor, without GNOME Shell: no top bar, no layer shell, so that Brimvale goes
    through XWayland by itself as it does on GNOME. Mutter starts its XWayland at once, on a display
    number it finds free, and says which in its log; the X authority file is in its runtime folder."""

    name = "Mutter"
    desktop = "GNOME"

    def command(self):
        return ["env", f"MUTTER_DEBUG_DUMMY_MODE_SPECS={SCREEN_WIDTH}x{SCREEN_HEIGHT}",
                "mutter", "--wayland", "--nested", "--wayland-display", self.socket_name]

    def find_xwayland(self):
        display = re.search(r"Using public X11 display (:\d+)", self.output())
        authority = next(self.runtime.glob(".mutter-Xwaylandauth.*"), None)
        return display and authority and (display[1], str(authority))


class KWin(NestedCompositor):
    """KDE Plasma's compositor, without Plasma: it has the layer shell, so Qt programs would go to
    Wayland and Brimvale would be a layer surface there. QT_QPA_PLATFORM=xcb keeps them on XWayland,
    the way under test.

    /usr/bin/kwin_wayland carries a file capability (cap_sys_resource), which a container may
    refuse to execute; a plain copy has none and runs. KWin starts its
    XWayland on a display number it finds free, with no X authority, and tells only the programs
    it starts: it starts one that prints that DISPLAY into its log.

    KWin puts a new window as big as the screen a little above and left of the screen's top left,
    where Mutter puts it at the top left; the tests' window below (tests/e2e/ClickTargetWindow.cpp)
    is meant to cover the screen, and a window rule puts it there."""

    name = "KWin"
    desktop = "KDE"
    announcement = "xwayland-display"
    rules = """[General]
count=1
rules=click-target

[click-target]
Description=The window below the island covers the screen
title=Click target
titlematch=1
position=0,0
positionrule=2
"""

    def command(self):
        config = self.folder / "home" / ".config"
        config.mkdir(parents=True, exist_ok=True)
        (config / "kwinrulesrc").write_text(self.rules)
        binary = self.folder / "kwin_wayland"
        shutil.copyfile(shutil.which("kwin_wayland"), binary)
        binary.chmod(0o755)
        return [str(binary), "--x11-display", os.environ["DISPLAY"], "--socket", self.socket_name,
                "--width", str(SCREEN_WIDTH), "--height", str(SCREEN_HEIGHT), "--no-lockscreen", "--xwayland",
                f"""sh -c 'echo "{self.announcement} $DISPLAY"'"""]

    def find_xwayland(self):
        display = re.search(rf"^{self.announcement} (:\d+)$", self.output(), re.MULTILINE)
        return display and (display[1], None)

    def x11_env(self, **more):
        return super().x11_env(**{"QT_QPA_PLATFORM": "xcb", **more})

