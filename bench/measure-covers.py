#!/usr/bin/python3
"""What a hundred large covers cost the open island: a real player (mpv with its MPRIS plug-in)
plays through a playlist of 100 short tracks, each with a cover of its own beside it (a
3000 × 3000 JPEG, each in other colours), while the island stays open on the media tab, drawn by
the software renderer.

Figures:
- peak RSS (VmHWM) once the first cover shows, and again after the hundredth: the covers must leave
  the peak within 20 MB of one cover shown;
- the frames rendered while the covers change (the software render loop's own log of each frame on
  the GUI thread): none may take longer than 16.7 ms;
- the GUI thread's longest busy stretch meanwhile (read from its CPU time, as measure-tabs does).

The tracks and covers are made once, into BUILD/cover-fixtures, and kept for later runs.

Runs inside scripts/with-test-peers.sh, with nothing else busy (the lock keeps builds away):
    flock /tmp/brimvale-build.lock scripts/with-test-peers.sh bench/measure-covers.py [BUILD] [OUT]
BUILD defaults to build/ (a RelWithDebInfo tree), OUT to BUILD/measure-covers. The figures go to
OUT/figures.md and standard output; the program's log and screenshots stay in OUT.
"""

import os
import statistics
import subprocess
import sys
import time

# Before desktop, which reads BRIMVALE as readings sets it.
from readings import (BUILD, OUT, BusySampler, clear_output, frame_times, hover_open, peak_rss_mb, say, start_program,
                      stop_program, write_figures)
from desktop import Screenshot, island_open, run, wait_until

COVERS = 100
COVER_SIDE = 3000
TRACK_SECONDS = 0.6
FIXTURES = BUILD / "cover-fixtures"


def fixtures():
    """One folder per track: a short tone titled "Cover N" and its cover.jpg, which mpv offers as
    the track's artwork."""
    tracks = []
    for i in range(1, COVERS + 1):
        folder = FIXTURES / f"{i:03d}"
        track, cover = folder / "track.flac", folder / "cover.jpg"
        if not (track.exists() and cover.exists()):
            folder.mkdir(parents=True, exist_ok=True)
            run("sox", "-n", "-r", "8000", "-c", "1", "--comment", f"TITLE=Cover {i}", "--add-comment",
                "ARTIST=Bench", str(track), "synth", str(TRACK_SECONDS), "sine", "440")
            top = f"#{i * 37 % 256:02x}{i * 91 % 256:02x}{i * 53 % 256:02x}"
            bottom = f"#{255 - i * 53 % 256:02x}{i * 17 % 256:02x}{255 - i * 37 % 256:02x}"
            run("convert", "-size", f"{COVER_SIDE}x{COVER_SIDE}", f"gradient:{top}-{bottom}", str(cover))
        tracks.append(str(track))
    return tracks


def title():
    result = subprocess.run(["playerctl", "--player=mpv", "metadata", "xesam:title"], capture_output=True, text=True)
    return result.stdout.strip()


def log_lines():
    return (OUT / "brimvale.log").read_text(errors="replace").splitlines()


clear_output()
tracks = fixtures()

process = start_program({"QT_QUICK_BACKEND": "software", "QT_LOGGING_RULES": "qt.scenegraph.time.renderloop=true"},
                        OUT / "brimvale.log")
player = None
sampler = BusySampler(process.pid)
try:
    # Paused on the first track, kept open on the last once the playlist has played.
    player = subprocess.Popen(["mpv", "--no-config", "--script=/usr/lib/mpv-mpris/mpris.so", "--ao=null", "--vo=null",
                               "--no-terminal", "--pause", "--keep-open=yes", *tracks],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_until(lambda: title() == "Cover 1", 20):
        sys.exit("measure-covers: mpv did not load the playlist")
    hover_open()
    time.sleep(3)
    Screenshot().save(OUT / "first-cover.png")
    one_cover = peak_rss_mb(process.pid)

    first, since = len(log_lines()), sampler.mark()
    run("playerctl", "--player=mpv", "play")
    if not wait_until(lambda: title() == f"Cover {COVERS}", COVERS * TRACK_SECONDS * 4):
        sys.exit(f"measure-covers: mpv did not reach the last track (at {title()!r})")
    time.sleep(3)
    times = frame_times(log_lines()[first:])
    busy = sampler.longest_busy(since, sampler.mark())
    hundred_covers = peak_rss_mb(process.pid)
    Screenshot().save(OUT / "last-cover.png")
    if not island_open(Screenshot()):
        sys.exit("measure-covers: the island closed while the covers changed")
finally:
    sampler.stop()
    if player:
        player.terminate()
        player.wait()
    stop_program(process)

ordered = sorted(times) or [0]
say(f"# {COVERS} covers of {COVER_SIDE} × {COVER_SIDE} in the open island: software renderer")
say()
say(f"Display {os.environ.get('DISPLAY')} (Xvfb 1920x1080, openbox, xcompmgr); mpv with mpv-mpris, "
    f"a track every {TRACK_SECONDS} s.")
say()
say("| figure | value |")
say("|---|---|")
say(f"| peak RSS, first cover shown, MB | {one_cover:.1f} |")
say(f"| peak RSS, after {COVERS} covers, MB | {hundred_covers:.1f} |")
say(f"| peak RSS growth, MB | {hundred_covers - one_cover:.1f} |")
say(f"| frames while the covers changed | {len(times)} |")
say(f"| frame time median, ms | {statistics.median(ordered):g} |")
say(f"| frame time max, ms | {ordered[-1]} |")
say(f"| frames over 16.7 ms | {sum(t > 16.7 for t in times)} |")
say(f"| longest busy GUI thread, ms | {busy * 1000:.0f} |")
say()
say(f"Log and screenshots: {OUT}")
write_figures()
