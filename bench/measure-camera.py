#!/usr/bin/python3
"""What a slow webcam costs the open island: a camera that takes 3 s to open and 3 s to close (the
GStreamer plug-in bench/SlowCameraPlugin.c, found by Qt Multimedia as the default camera), while
the user goes to the mirror tab and away from it, and on through the other tabs, a click every
0.4 s; once with the software renderer, which draws on the GUI thread (but shows no video in
Qt 6.4), once with OpenGL, which draws the picture.

Figures, over the whole walk and over the stretches in which the camera held its thread (between
its "opening" or "closing" line and the matching "done" line in the program's log):
- the frames rendered (the render loop's own log of each frame) and the slowest of them: none may
  take longer than 16.7 ms;
- the GUI thread's longest busy stretch (read from its CPU time, as measure-tabs does);
- how often the camera opened and closed meanwhile, so that a run in which it never did says so.

Runs inside scripts/with-test-peers.sh, with nothing else busy (the lock keeps builds away):
    flock /tmp/brimvale-build.lock scripts/with-test-peers.sh bench/measure-camera.py [BUILD] [OUT]
BUILD defaults to build/ (a RelWithDebInfo tree), OUT to BUILD/measure-camera. The figures go to
OUT/figures.md and standard output; the program's logs and the screenshots stay in OUT.
"""

import os
import re
import statistics
import sys
import time

# Before desktop, which reads BRIMVALE as readings sets it.
from readings import (BUILD, OUT, BusySampler, clear_output, frame_times, hover_open, located_run, say, start_program,
                      stop_program, write_figures)
from desktop import CENTRE, Screenshot, click, island_open, move_pointer, place_pointer, wait_until

CAMERA_SECONDS = 3
CLICK_GAP = 0.4
# The mirror tab, a click on its frame to start the camera, and away before it is open; back
# again and on through the other tabs.
WALK = ["Mirror", "start", "Media", "Calendar", "Mirror", "start", "Shelf", "Notes", "Mirror", "start", "Clipboard",
        "Media", "Mirror", "start", "Calendar", "Shelf", "Mirror", "start", "Notes", "Clipboard", "Media"] * 2
CAMERA_LINE = re.compile(r"slow camera: (done )?(opening|closing)")

camera_env = {"GST_PLUGIN_PATH": str(BUILD / "bench" / "gstreamer"), "SLOW_CAMERA_SECONDS": str(CAMERA_SECONDS)}
if not (BUILD / "bench" / "gstreamer" / "libgstslowcamera.so").exists():
    sys.exit(f"measure-camera: no slow camera in {BUILD}/bench/gstreamer; build the gstslowcamera target")


log_path = OUT / "brimvale-locate.log"


def start(env):
    return start_program(dict(camera_env, **env), log_path)


def locate():
    """Where the tab buttons are while each tab shows, and the mirror's frame."""
    with located_run(start) as (accessibility, places):
        move_pointer(*places["Clipboard"]["Mirror"])
        click()
        places["start"] = accessibility.centre(accessibility.wait_for("Tap to enable camera", "push button"))
        return places


def log_lines():
    return log_path.read_text(errors="replace").splitlines()


def held_stretches(lines):
    """The frame times rendered while the camera held its thread, and how many times it opened
    and closed."""
    held, times, counts = 0, [], {"opening": 0, "closing": 0}
    for line in lines:
        camera = CAMERA_LINE.search(line)
        if camera:
            done, what = camera.groups()
            held += -1 if done else 1
            if done:
                counts[what] += 1
        elif held > 0:
            times += frame_times([line])
    return times, counts


def walk(renderer_env):
    """The walk through the tabs in one run of the program: its log lines, the GUI thread's
    longest busy stretch meanwhile, and a screenshot of the picture at the end."""
    global log_path
    log_path = OUT / f"brimvale-{renderer_name(renderer_env)}.log"
    env = dict(renderer_env, QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true")
    process = start(env)
    sampler = BusySampler(process.pid)
    try:
        hover_open()
        first, since = len(log_lines()), sampler.mark()
        shown = "Media"
        for name in WALK:
            if name == "start":
                move_pointer(*tab_places["start"])
            else:
                move_pointer(*tab_places[shown][name])
                shown = name
            click()
            time.sleep(CLICK_GAP)
        # The last close may still hold the camera's thread; the island stays open meanwhile.
        time.sleep(CAMERA_SECONDS + 1)
        lines = log_lines()[first:]
        busy = sampler.longest_busy(since, sampler.mark())
        if not island_open(Screenshot()):
            sys.exit("measure-camera: the island closed during the walk")
        # The picture itself, once the camera is open.
        move_pointer(*tab_places[shown]["Mirror"])
        click()
        time.sleep(CLICK_GAP)
        move_pointer(*tab_places["start"])
        click()
        wait_until(lambda: "slow camera: done opening" in log_lines()[-1], 4 * CAMERA_SECONDS)
        time.sleep(1.5)
        Screenshot().save(OUT / f"mirror-{renderer_name(renderer_env)}.png")
    finally:
        sampler.stop()
        stop_program(process)
        place_pointer(CENTRE, 800)
        time.sleep(1)
    return lines, busy


def renderer_name(renderer_env):
    return "software" if renderer_env else "OpenGL"


clear_output()
tab_places = locate()

say(f"# A camera that takes {CAMERA_SECONDS} s to open and to close, tabs switched meanwhile")
say()
say(f"Display {os.environ.get('DISPLAY')} (Xvfb 1920x1080, openbox, xcompmgr); {len(WALK)} clicks on tabs and on "
    f"the mirror's frame, one every {CLICK_GAP} s. A frame's time: the software render loop's, on the GUI "
    f"thread; the threaded one's (OpenGL) on its render thread.")
say()
say("| figure | value |")
say("|---|---|")
# The software renderer draws on the GUI thread but shows no video in Qt 6.4; OpenGL draws the picture.
for renderer_env in ({"QT_QUICK_BACKEND": "software"}, {}):
    renderer = renderer_name(renderer_env)
    lines, busy = walk(renderer_env)
    held_times, counts = held_stretches(lines)
    if not counts["opening"] or not counts["closing"]:
        sys.exit(f"measure-camera: the camera never opened and closed during the walk ({renderer}: {counts}); "
                 f"see {log_path}")
    say(f"| camera openings and closings during the walk ({renderer}) | {min(counts.values())} |")
    for stretch, values in (("the whole walk", frame_times(lines)), ("while the camera held its thread", held_times)):
        ordered = sorted(values) or [0]
        say(f"| frames, {stretch} ({renderer}) | {len(values)} |")
        say(f"| frame time median, ms, {stretch} ({renderer}) | {statistics.median(ordered):g} |")
        say(f"| frame time max, ms, {stretch} ({renderer}) | {ordered[-1]} |")
    say(f"| longest busy GUI thread, ms ({renderer}) | {busy * 1000:.0f} |")
say()
say(f"Log and screenshots: {OUT}")
write_figures()
