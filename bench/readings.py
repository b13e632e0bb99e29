"""What the bench scripts share: where they read and write, their figures, opening the island and
finding its tabs, and readings of a running Brimvale (the frames the software render loop logs,
peak memory, the GUI thread's longest busy stretch).

Every script runs as SCRIPT [BUILD] [OUT]: BUILD defaults to build/ (a RelWithDebInfo tree), OUT to
BUILD/<the script's name>; the Brimvale measured is BUILD's own. Import this module before desktop.
"""

import contextlib
import os
import pathlib
import shutil
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build").resolve()
OUT = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else BUILD / pathlib.Path(sys.argv[0]).stem).resolve()
os.environ.setdefault("BRIMVALE", str(BUILD / "src" / "brimvale"))
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
from desktop import (BRIMVALE, CENTRE, Accessibility, Sampler, Screenshot, click, island_open,  # noqa: E402
                     move_pointer, panel_geometry, place_pointer, wait_until)

TABS = ["Media", "Calendar", "Mirror", "Shelf", "Notes", "Clipboard"]

figures = []


def clear_output():
    """An empty OUT for this run."""
    if OUT.exists():
        shutil.rmtree(OUT)
    OUT.mkdir(parents=True)


def say(line=""):
    """A line of the figures: printed now, and written to OUT/figures.md by write_figures()."""
    print(line, flush=True)
    figures.append(line)


def write_figures():
    (OUT / "figures.md").write_text("\n".join(figures) + "\n")

# The software render loop logs one such line per frame (with qt.scenegraph.time.renderloop on):
# polish, sync, render and swap of one frame on the GUI thread, in whole milliseconds.
FRAME_LINE = "Frame rendered with 'software' renderloop in"
# The threaded render loop (OpenGL) logs one such line per frame, on its render thread: sync,
# render and swap, in whole milliseconds.
THREADED_FRAME_LINE = "syncAndRender: frame rendered in"


def hover_open():
    """Opens the island as a mouse does: up to the top centre, where the pointer stays."""
    place_pointer(CENTRE, 400)
    time.sleep(0.5)
    move_pointer(CENTRE, 0)
    if not wait_until(lambda: island_open(Screenshot()), 10, 0.1):
        sys.exit("the island did not open")


def locate_tabs(accessibility):
    """Where each tab's button is while each tab shows (the island's width follows the tab), asked
    of the accessibility bus with the island open on the media tab; it ends on the clipboard tab."""
    places = {}
    for shown in TABS:
        move_pointer(*accessibility.centre(accessibility.wait_for(shown, "page tab")))
        click()
        time.sleep(1)
        places[shown] = {name: accessibility.centre(accessibility.wait_for(name, "page tab")) for name in TABS}
    return places


def start_program(env, log):
    """Starts BUILD's Brimvale with `env` added to the environment and its output going to the file
    `log`, and waits for the island's window; a window that never appears ends the script."""
    process = subprocess.Popen([BRIMVALE], env=dict(os.environ, **env), stdout=open(log, "w"),
                               stderr=subprocess.STDOUT)
    if not wait_until(panel_geometry, 30):
        process.kill()
        sys.exit(f"{pathlib.Path(sys.argv[0]).stem}: the island's window never appeared; see {log}")
    return process


def stop_program(process):
    """Ends a Brimvale the script started, as the session would: SIGTERM, then its own shutdown."""
    process.terminate()
    process.wait(30)


@contextlib.contextmanager
def located_run(start):
    """A run of the program only to find controls over the accessibility bus, as
    start({extra environment}) starts it: gives the bus and the tabs' places (locate_tabs), with
    the island open on the clipboard tab, and ends the program after. The measured run goes
    without it, as most users' programs do."""
    accessibility = Accessibility()
    process = start({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    try:
        hover_open()
        yield accessibility, locate_tabs(accessibility)
    finally:
        stop_program(process)
        accessibility.stop()
        place_pointer(CENTRE, 800)
        time.sleep(1)


def frame_times(lines):
    """The frame times (ms) in these log lines, of either render loop."""
    return [int(line.split(marker)[1].split("ms")[0]) for line in lines
            for marker in (FRAME_LINE, THREADED_FRAME_LINE) if marker in line]


def status_mb(pid, field):
    """A size from /proc/PID/status in MB (MiB): VmRSS, the resident size now, or VmHWM, its peak
    since launch."""
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1]) / 1024
    raise ValueError(f"no {field}")


def peak_rss_mb(pid):
    return status_mb(pid, "VmHWM")


def gui_thread_cpu_seconds(pid):
    """The CPU time the GUI thread (the process's first) has used so far."""
    return int(pathlib.Path(f"/proc/{pid}/task/{pid}/schedstat").read_text().split()[0]) / 1e9


class BusySampler(Sampler):
    """The GUI thread's CPU time, sampled every 2 ms on a thread of our own."""

    def __init__(self, pid):
        super().__init__(lambda: gui_thread_cpu_seconds(pid), 0.002)

    @staticmethod
    def mark():
        return time.monotonic()

    def longest_busy(self, since, until):
        """The longest run of 20 ms windows in which the thread was on a CPU at least 80 % of the
        time (seconds). The kernel adds up a running thread's time at each scheduler tick, so
        shorter windows would see a busy thread as on and off."""
        points = [s for s in self.samples if since <= s[0] <= until]
        longest = current = 0.0
        start = 0
        for end in range(1, len(points)):
            (t0, c0), (t1, c1) = points[start], points[end]
            if t1 - t0 < 0.02:
                continue
            if (c1 - c0) / (t1 - t0) >= 0.8:
                current += t1 - t0
                longest = max(longest, current)
            else:
                current = 0.0
            start = end
        return longest
