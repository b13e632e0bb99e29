#!/usr/bin/python3
"""Brimvale's memory after a first minute of use, against the least a Qt Quick window of its kind
holds (bench_floor_island --no-poll), in both renderers (Qt Quick's software renderer and OpenGL).

As a user goes: launch (the settings window opens, as at every launch) and close the settings
window; open the island with the pointer and show each tab once; move the pointer away so that it
closes; rest 10 s. Then the resident size (VmRSS) and the peak since launch (VmHWM) of both
programs, and what Brimvale holds more than the floor, by mapping (/proc/PID/smaps: each library,
the heap, anonymous memory).

Goals: resident size then ≤ 1.2 × the floor's, peak ≤ 1.35 ×.

Runs inside scripts/with-test-peers.sh, with nothing else busy (the lock keeps builds away):
    flock /tmp/brimvale-build.lock scripts/with-test-peers.sh bench/measure-first-minute.py [BUILD] [OUT]
BUILD defaults to build/ (a RelWithDebInfo tree), OUT to BUILD/measure-first-minute. The figures go
to OUT/figures.md and standard output; logs and screenshots stay in OUT.
"""

import collections
import os
import pathlib
import subprocess
import sys
import time

# Before desktop, which reads BRIMVALE as readings sets it.
from readings import (BUILD, OUT, TABS, clear_output, hover_open, located_run, peak_rss_mb, say, start_program,
                      status_mb, stop_program, write_figures)
from desktop import (CENTRE, SETTINGS_WINDOW, Screenshot, click, close_window, island_closed, move_pointer,
                     place_pointer, wait_until, window_named)

FLOOR = BUILD / "bench" / "bench_floor_island"
RENDERERS = {"software": {"QT_QUICK_BACKEND": "software"}, "OpenGL": {}}


def rss_mb(pid):
    return status_mb(pid, "VmRSS")


def resident_by_mapping(pid):
    """Resident MB by what is mapped: a file by its name, otherwise [heap], [stack] or anonymous."""
    parts = collections.Counter()
    name = None
    for line in pathlib.Path(f"/proc/{pid}/smaps").read_text().splitlines():
        fields = line.split()
        if "-" in fields[0] and len(fields) >= 5 and ":" in fields[3]:
            name = pathlib.Path(fields[5]).name if len(fields) > 5 and fields[5].startswith("/") else \
                (" ".join(fields[5:]) or "anonymous")
            name = "anonymous" if name.startswith("[anon") else name
        elif fields[0] == "Rss:":
            parts[name] += int(fields[1]) / 1024
    return parts


def start(command, env, log):
    return subprocess.Popen(command, env=dict(os.environ, **env), stdout=log, stderr=subprocess.STDOUT)


def close_settings_window():
    window = wait_until(lambda: window_named(SETTINGS_WINDOW), 30)
    if not window:
        sys.exit("measure-first-minute: the settings window never appeared")
    if not close_window(window):
        sys.exit("measure-first-minute: the settings window did not close")


def start_to_locate(env):
    """Brimvale as the measured run will show it to the pointer: the settings window closed."""
    process = start_program(env, OUT / "locate.log")
    close_settings_window()
    return process


def first_minute(renderer, env, places):
    place_pointer(CENTRE, 800)
    floor = start([str(FLOOR), "--no-poll"], env, open(OUT / f"floor-{renderer}.log", "w"))
    try:
        process = start_program(env, OUT / f"brimvale-{renderer}.log")
    except SystemExit:
        stop_program(floor)
        raise
    try:
        close_settings_window()
        hover_open()
        shown = "Media"
        for name in TABS[1:] + ["Media"]:
            move_pointer(*places[shown][name])
            click()
            shown = name
            time.sleep(1.5)
            Screenshot().save(OUT / f"{renderer}-{name.lower()}.png")
        move_pointer(CENTRE, 800)
        if not wait_until(lambda: island_closed(Screenshot()), 10, 0.1):
            sys.exit("measure-first-minute: the island did not close")
        time.sleep(10)
        Screenshot().save(OUT / f"rest-{renderer}.png")
        readings = {"brimvale": (rss_mb(process.pid), peak_rss_mb(process.pid), resident_by_mapping(process.pid)),
                    "floor": (rss_mb(floor.pid), peak_rss_mb(floor.pid), resident_by_mapping(floor.pid))}
    finally:
        stop_program(process)
        stop_program(floor)
    return readings


clear_output()
with located_run(start_to_locate) as (_, places):
    pass
results = {renderer: first_minute(renderer, env, places) for renderer, env in RENDERERS.items()}

say("# Memory after a first minute of use, against bench_floor_island --no-poll")
say()
say(f"Display {os.environ.get('DISPLAY')} (Xvfb 1920x1080, openbox, xcompmgr). MB are MiB.")
say()
say("| renderer | brimvale RSS MB | floor RSS MB | RSS ratio | brimvale peak MB | floor peak MB | peak ratio |")
say("|---|---|---|---|---|---|---|")
for renderer, r in results.items():
    (rss, peak, _), (floor_rss, floor_peak, _) = r["brimvale"], r["floor"]
    say(f"| {renderer} | {rss:.1f} | {floor_rss:.1f} | {rss / floor_rss:.2f} | {peak:.1f} | {floor_peak:.1f} | "
        f"{peak / floor_peak:.2f} |")
for renderer, r in results.items():
    ours, floors = r["brimvale"][2], r["floor"][2]
    more = sorted(((ours[k] - floors[k], k) for k in set(ours) | set(floors)), reverse=True)
    say()
    say(f"What Brimvale holds more than the floor at rest, {renderer} (the 15 largest, MB):")
    say()
    say("| mapping | brimvale | floor | more |")
    say("|---|---|---|---|")
    for difference, name in more[:15]:
        say(f"| {name} | {ours[name]:.1f} | {floors[name]:.1f} | {difference:+.1f} |")
say()
say(f"Logs and screenshots: {OUT}")
write_figures()
