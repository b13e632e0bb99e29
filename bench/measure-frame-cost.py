#!/usr/bin/python3
"""What one frame of the playing strip costs, in instructions, against the floor that moves five
bars and nothing else (bench_floor_island --bars), with Qt Quick's software renderer.

The CPU share measure-island.sh reads is the figure users feel, but at 2 to 3 % of a core it moves
by a fifth from one run to the next on a shared machine, the floor's own as much as Brimvale's.
Counted instructions do not: each program runs under callgrind (valgrind), uninstrumented until it
has started and the track plays, then counted over a window, and the count is divided by the frames
the render loop logged meanwhile. Everything the process did in the window is counted, on every
thread (the polls, the timers, the bars); what the kernel does for it (the X server's copies, the
wake-ups) is not, which is measure-island's part.

Runs inside scripts/with-test-peers.sh, with nothing else busy (the lock keeps builds away):
    flock /tmp/brimvale-build.lock scripts/with-test-peers.sh bench/measure-frame-cost.py [BUILD] [OUT]
BUILD defaults to build/ (a RelWithDebInfo tree), OUT to BUILD/measure-frame-cost. WARM_UP_SECONDS
(default 45) is the time each program gets to start under valgrind, COUNT_SECONDS (default 30) the
counted window. The figures go to OUT/figures.md and standard output; logs stay in OUT.
"""

import os
import subprocess
import sys
import time

# Before desktop, which reads BRIMVALE as readings sets it.
from readings import BUILD, FRAME_LINE, OUT, clear_output, say, stop_program, write_figures
from desktop import BRIMVALE, CENTRE, Player, place_pointer, run

FLOOR = BUILD / "bench" / "bench_floor_island"
WARM_UP_SECONDS = float(os.environ.get("WARM_UP_SECONDS", "45"))
COUNT_SECONDS = float(os.environ.get("COUNT_SECONDS", "30"))
ENV = dict(os.environ, QT_QUICK_BACKEND="software", QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true")


def frames_logged(log):
    return log.read_text(errors="replace").count(FRAME_LINE)


def instructions(profiles):
    """The instructions counted in callgrind's profiles (one per dump): each one's totals line."""
    total = 0
    for profile in profiles:
        for line in profile.read_text(errors="replace").splitlines():
            if line.startswith("totals:"):
                total += int(line.split()[1])
    return total


def cost_per_frame(name, command):
    """Instructions per frame of `command`, counted over COUNT_SECONDS once it has warmed up."""
    log = OUT / f"{name}.log"
    profile = OUT / f"{name}.callgrind"
    program = subprocess.Popen(["valgrind", "--tool=callgrind", "--instr-atstart=no",
                                f"--callgrind-out-file={profile}"] + command,
                               env=ENV, stdout=subprocess.DEVNULL, stderr=open(log, "w"))
    try:
        time.sleep(WARM_UP_SECONDS)
        if program.poll() is not None:
            sys.exit(f"measure-frame-cost: {name} ended under valgrind; see {log}")
        run("callgrind_control", "--instr=on", str(program.pid))
        before = frames_logged(log)
        time.sleep(COUNT_SECONDS)
        frames = frames_logged(log) - before
        run("callgrind_control", "--instr=off", str(program.pid))
        run("callgrind_control", "--dump", str(program.pid))
    finally:
        stop_program(program)
    if frames < COUNT_SECONDS * 10:
        sys.exit(f"measure-frame-cost: {name} rendered {frames} frames in {COUNT_SECONDS:.0f} s; "
                 f"was the track playing? see {log}")
    return instructions(OUT.glob(f"{name}.callgrind*")) / frames, frames


clear_output()
place_pointer(CENTRE, 600)
player = Player("Floor Measure", "The Harbour Lights", OUT, seconds=600)
try:
    brimvale, brimvale_frames = cost_per_frame("brimvale", [BRIMVALE])
    floor, floor_frames = cost_per_frame("floor-bars", [str(FLOOR), "--bars"])
finally:
    player.stop()

say("# One frame of the playing strip, in instructions (callgrind), software renderer")
say()
say(f"Counted over {COUNT_SECONDS:.0f} s after {WARM_UP_SECONDS:.0f} s of warm-up: Brimvale "
    f"{brimvale_frames} frames, the floor {floor_frames}.")
say()
say("| figure | value |")
say("|---|---|")
say(f"| instructions per frame, brimvale | {brimvale:.0f} |")
say(f"| instructions per frame, floor with bars | {floor:.0f} |")
say(f"| instructions per frame, brimvale / floor with bars | {brimvale / floor:.3f} |")
write_figures()
