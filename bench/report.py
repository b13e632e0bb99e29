#!/usr/bin/python3
"""One report of every figure Brimvale is measured by: builds a tree without sanitizers, runs each
Google Benchmark program, bench/measure-island.sh (idle, paused, playing, opening and start-up,
beside the floor program), bench/measure-frame-cost.py (a playing frame's instructions against the
floor's), bench/measure-tabs.py (the tabs' frame times under load), bench/measure-covers.py (a
hundred large covers in the open island), bench/measure-camera.py (a slow webcam opened and closed
while the tabs switch) and bench/measure-first-minute.py (memory after a first minute of use),
each several times, and prints one table: figure, goal, measured median, ratio to the goal.

The goals are the ones the project set itself; a figure without one says "no goal". A ratio above
1 misses the goal. The island is measured twice, with Qt Quick's software renderer
(QT_QUICK_BACKEND=software) and with OpenGL, Qt's default; the playing strip is held against the
floor that moves five bars and nothing else (bench_floor_island --bars).

    flock /tmp/brimvale-build.lock bench/report.py [BUILD]

BUILD defaults to build-bench/ (Release, benchmarks on, no sanitizers). REPORT_RUNS (default 3)
sets how many times each measurement runs, REPORT_PARTS (default all: benchmarks, island,
frame-cost, tabs, covers, camera, first-minute) which measurements run, MEASURE_SECONDS (default
30) the length of measure-island's windows, STARTUP_RUNS (default 5) its counted start-ups per
run. The table goes to BUILD/report/report.md as well; every run's own figures and logs stay
beside it.
"""

import json
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build-bench").resolve()
OUT = BUILD / "report"
RUNS = int(os.environ.get("REPORT_RUNS", "3"))
PEERS = str(ROOT / "scripts" / "with-test-peers.sh")
# bench/ programs that measure-island.sh drives itself; every other bench_* is a Google Benchmark.
NOT_GOOGLE_BENCHMARKS = {"bench_floor_island", "bench_map_time"}
FRAME_BUDGET = 16.7  # ms: one frame at 60 Hz
# Goals for the longest stretch the GUI thread is busy in a measure-tabs scenario, in ms.
BUSY_GOALS = {"Notes: opening the megabyte note": 50}
DISPLAY_RATE = 60  # frames a second: the test display's refresh rate (Xvfb reports 60 Hz)

# Goals of the Google Benchmarks, by program/benchmark: (what is compared, goal, unit). "time" is
# the median real time of one iteration; any other name is one of the benchmark's counters.
BENCHMARK_GOALS = {
    "bench_settings/startUpRead": [("time", 5, "ms")],
    "bench_settings/oneAssignment": [("time", 2, "ms")],
    "bench_hover_monitor/idleSampleAwayFromTheNotch": [("time", 1, "us"), ("allocations", 0, "")],
    "bench_hover_monitor/idleSampleInsideTheOpenIsland": [("time", 1, "us"), ("allocations", 0, "")],
    "bench_now_playing_parse/parseEightFields": [("time", 2, "us")],
    "bench_audio_device/oneSample": [("time", 200, "us"), ("round_trips_per_sample", 1, "")],
    "bench_clipboard/unchangedPoll": [("time", 1, "us"), ("allocations", 0, "")],
    "bench_notes/saveWithThousandNotes": [("time", 2, "ms")],
    "bench_notes/keystrokeInAMegabyteNote": [("time", 2, "ms")],
}
# What Google Benchmark writes for every run; anything else in an entry is the benchmark's counter.
GOOGLE_BENCHMARK_FIELDS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
                           "repetitions", "repetition_index", "threads", "aggregate_name", "aggregate_unit",
                           "iterations", "real_time", "cpu_time", "time_unit", "label", "error_occurred",
                           "error_message"}
UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

rows = []  # (figure, goal or None, measured values, unit)


def row(figure, values, goal=None, unit=""):
    rows.append((figure, goal, values, unit))


def log(text):
    print(f"report: {text}", file=sys.stderr, flush=True)


# --- building ---------------------------------------------------------------------------------

def build():
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(BUILD), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DBRIMVALE_SANITIZE=OFF", "-DBRIMVALE_SANITIZE_THREAD=OFF", "-DBRIMVALE_BUILD_BENCHMARKS=ON",
                    "-DBRIMVALE_BUILD_FUZZERS=OFF", "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(BUILD), "--parallel", str(os.cpu_count() or 2)], check=True,
                   stdout=subprocess.DEVNULL)


# --- Google Benchmark -------------------------------------------------------------------------

def google_benchmarks():
    programs = sorted(p for p in (BUILD / "bench").glob("bench_*")
                      if p.is_file() and os.access(p, os.X_OK) and p.name not in NOT_GOOGLE_BENCHMARKS)
    for program in programs:
        log(f"{program.name}, {RUNS} repetitions")
        result = OUT / f"{program.name}.json"
        # Beside the real peers: some of them read the clipboard, the sound server or the bus.
        with open(OUT / f"{program.name}.log", "w") as output:
            subprocess.run([PEERS, str(program), f"--benchmark_repetitions={RUNS}",
                            "--benchmark_report_aggregates_only=true", f"--benchmark_out={result}",
                            "--benchmark_out_format=json"], check=True, stdout=output, stderr=subprocess.STDOUT)
        entries = json.loads(result.read_text())["benchmarks"]
        # A benchmark run once has no aggregates: its single run is its own median.
        aggregated = {e["run_name"] for e in entries if e.get("aggregate_name") == "median"}
        medians = [e for e in entries if e.get("aggregate_name") == "median"
                   or (e.get("run_type") == "iteration" and e["run_name"] not in aggregated)]
        for entry in medians:
            # Without what the benchmark's own settings add to its name (/repeats:10, /real_time).
            name = program.name + "/" + re.sub(r"/(repeats|iterations|real_time)(:\d+)?", "", entry["run_name"])
            if entry.get("error_occurred"):
                row(f"{name}: failed ({entry.get('error_message')})", [float("nan")])
                continue
            goals = {measured: (goal, unit) for measured, goal, unit in BENCHMARK_GOALS.get(name, [])}
            goal, unit = goals.get("time", (None, entry["time_unit"]))
            row(f"{name}: time", [entry["real_time"] * UNIT_SECONDS[entry["time_unit"]] / UNIT_SECONDS[unit]],
                goal, unit)
            for counter in sorted(set(entry) - GOOGLE_BENCHMARK_FIELDS):
                goal, unit = goals.get(counter, (None, ""))
                row(f"{name}: {counter}", [entry[counter]], goal, unit)


# --- the island on screen ---------------------------------------------------------------------

def table_rows(figures):
    """The cells of every table row in a figures.md."""
    return [[cell.strip() for cell in line.strip().strip("|").split("|")]
            for line in figures.read_text().splitlines() if line.startswith("| ") and not line.startswith("| ---")]


def island(renderer):
    """measure-island.sh's windows with Qt Quick's software renderer, or with OpenGL (Qt's default)."""
    runs = []
    for i in range(RUNS):
        log(f"measure-island.sh ({renderer}), run {i + 1} of {RUNS}")
        out = OUT / f"measure-island-{renderer}-{i + 1}"
        env = {k: v for k, v in os.environ.items() if k != "QT_QUICK_BACKEND"}
        env.update(MEASURE_SECONDS=os.environ.get("MEASURE_SECONDS", "30"),
                   STARTUP_RUNS=os.environ.get("STARTUP_RUNS", "5"))
        if renderer == "software":
            env["QT_QUICK_BACKEND"] = "software"
        with open(OUT / f"measure-island-{renderer}-{i + 1}.log", "w") as output:
            subprocess.run([PEERS, str(ROOT / "bench" / "measure-island.sh"), str(BUILD), str(out)], env=env,
                           check=True, stdout=output, stderr=subprocess.STDOUT)
        window, frames, startup = {}, {}, {}
        for cells in table_rows(out / "figures.md"):
            if len(cells) == 8 and cells[0] in "abc":  # scenario, program, s, CPU %, RSS MB, frames, /s, wake-ups/s
                window[cells[0], cells[1]] = {"cpu": float(cells[3]), "rss": float(cells[4]),
                                              "frames": int(cells[5]), "fps": float(cells[6]),
                                              "wakeups": float(cells[7])}
            elif len(cells) == 6 and cells[1].isdigit():  # phase, frames, median, p90, max, over 16.7
                frames[cells[0]] = float(cells[4]) if cells[4] else 0.0
            elif len(cells) == 4 and cells[1].replace(".", "").isdigit():  # program, median, min, max
                startup[cells[0]] = float(cells[1])
        runs.append((window, frames, startup))

    def each(pick):
        return [pick(*r) for r in runs]

    def against(scenario, measure, floor):
        return lambda w, f, s: w[scenario, "brimvale"][measure] / w[scenario, floor][measure]

    for scenario, label in (("a", "idle, collapsed, nothing playing"), ("b", "compact strip, paused track")):
        label = f"{label} ({renderer})"
        row(f"{label}: frames rendered", each(lambda w, f, s: w[scenario, "brimvale"]["frames"]), 0)
        row(f"{label}: CPU, brimvale / floor (polling 60 Hz)", each(against(scenario, "cpu", "floor")), 0.25, "×")
        row(f"{label}: peak RSS, brimvale / floor", each(against(scenario, "rss", "floor")), 1.3, "×")
        row(f"{label}: wake-ups per second, all threads", each(lambda w, f, s: w[scenario, "brimvale"]["wakeups"]),
            4, "/s")
    # The floor that moves five bars once a refresh, and nothing else (bench_floor_island --bars).
    row(f"track playing ({renderer}): CPU, brimvale / floor with bars", each(against("c", "cpu", "floor-bars")),
        1.1, "×")
    row(f"track playing ({renderer}): CPU, % of a core", each(lambda w, f, s: w["c", "brimvale"]["cpu"]), unit="%")
    row(f"track playing ({renderer}): frames per second", each(lambda w, f, s: w["c", "brimvale"]["fps"]),
        DISPLAY_RATE, "/s")
    row(f"track playing ({renderer}): frames per second, floor with bars",
        each(lambda w, f, s: w["c", "floor-bars"]["fps"]), DISPLAY_RATE, "/s")
    for phase in ("first opening", "openings 2–5"):
        row(f"opening the island ({phase}, {renderer}): slowest frame", each(lambda w, f, s: f[phase]), FRAME_BUDGET,
            "ms")
    row(f"start-up, exec to mapped ({renderer}): brimvale", each(lambda w, f, s: s["brimvale"]), unit="ms")
    row(f"start-up, exec to mapped ({renderer}): brimvale / floor", each(lambda w, f, s: s["brimvale"] / s["floor"]),
        2, "×")


def script_runs(script):
    """Runs a bench/ script RUNS times; the table rows of each run's figures.md."""
    runs = []
    for i in range(RUNS):
        log(f"{script}, run {i + 1} of {RUNS}")
        out = OUT / f"{pathlib.Path(script).stem}-{i + 1}"
        with open(f"{out}.log", "w") as output:
            subprocess.run([PEERS, str(ROOT / "bench" / script), str(BUILD), str(out)],
                           check=True, stdout=output, stderr=subprocess.STDOUT)
        runs.append(table_rows(out / "figures.md"))
    return runs


def tabs():
    # scenario, frames, median, p90, max, over 16.7, longest busy GUI thread
    figure_tables = script_runs("measure-tabs.py")
    runs = [{cells[0]: cells for cells in figures if len(cells) == 7 and cells[1].isdigit()}
            for figures in figure_tables]

    def slowest(scenarios):
        return [max(float(r[s][4] or 0) for s in scenarios(r)) for r in runs]

    row("each tab's first opening: slowest frame, any tab",
        slowest(lambda r: [s for s in r if s.endswith(": first opening")]), FRAME_BUDGET, "ms")
    row("switching tabs, 1,000 notes and 15 × 1 MB clipboard: slowest frame",
        slowest(lambda r: [s for s in r if s.endswith(": switching to it again")]), FRAME_BUDGET, "ms")
    for scenario in runs[0]:
        if ": first opening" in scenario or ": switching to it again" in scenario:
            continue
        row(f"{scenario}: slowest frame", slowest(lambda r: [scenario]), unit="ms")
        row(f"{scenario}: longest busy GUI thread", [float(r[scenario][6]) for r in runs],
            BUSY_GOALS.get(scenario), "ms")
    keystrokes = [float(cells[1]) for figures in figure_tables for cells in figures
                  if len(cells) == 2 and cells[0] == "a keystroke in the open megabyte note"]
    row("Notes: a keystroke in the open megabyte note (the real editor): GUI thread CPU", keystrokes, 2, "ms")


def value_runs(script):
    """Runs a bench/ script whose figures are a table of figure and value; each run's values by
    figure."""
    return [{cells[0]: float(cells[1]) for cells in figures if len(cells) == 2 and cells[1] != "value"}
            for figures in script_runs(script)]


def covers():
    runs = value_runs("measure-covers.py")
    row("100 covers of 3000 × 3000 in the open island: peak RSS growth over one cover shown",
        [r["peak RSS growth, MB"] for r in runs], 20, "MB")
    row("100 covers of 3000 × 3000 in the open island: slowest frame", [r["frame time max, ms"] for r in runs],
        FRAME_BUDGET, "ms")
    row("100 covers of 3000 × 3000 in the open island: longest busy GUI thread",
        [r["longest busy GUI thread, ms"] for r in runs], unit="ms")


def camera():
    runs = value_runs("measure-camera.py")
    for renderer in ("software", "OpenGL"):
        label = f"a camera 3 s slow to open and to close, tabs switched meanwhile ({renderer})"
        row(f"{label}: slowest frame", [r[f"frame time max, ms, the whole walk ({renderer})"] for r in runs],
            FRAME_BUDGET, "ms")
        row(f"{label}: slowest frame while the camera held its thread",
            [r[f"frame time max, ms, while the camera held its thread ({renderer})"] for r in runs], FRAME_BUDGET, "ms")
        row(f"{label}: longest busy GUI thread", [r[f"longest busy GUI thread, ms ({renderer})"] for r in runs],
            unit="ms")


def frame_cost():
    runs = value_runs("measure-frame-cost.py")
    row("track playing (software): instructions per frame, brimvale / floor with bars (callgrind)",
        [r["instructions per frame, brimvale / floor with bars"] for r in runs], 1.1, "×")
    row("track playing (software): instructions per frame, brimvale",
        [r["instructions per frame, brimvale"] for r in runs])


def first_minute():
    # renderer, brimvale RSS, floor RSS, RSS ratio, brimvale peak, floor peak, peak ratio
    runs = [{cells[0]: cells for cells in figures if len(cells) == 7 and cells[0] in ("software", "OpenGL")}
            for figures in script_runs("measure-first-minute.py")]
    for renderer in ("software", "OpenGL"):
        row(f"after a first minute of use ({renderer}): RSS at rest, brimvale / floor without polling",
            [float(r[renderer][3]) for r in runs], 1.2, "×")
        row(f"after a first minute of use ({renderer}): peak RSS, brimvale / floor without polling",
            [float(r[renderer][6]) for r in runs], 1.35, "×")
        row(f"after a first minute of use ({renderer}): RSS at rest, brimvale",
            [float(r[renderer][1]) for r in runs], unit="MB")


# --- the table --------------------------------------------------------------------------------

def number(value):
    return f"{value:.3g}" if abs(value) < 1000 else f"{value:.0f}"


def print_table():
    lines = [f"# Brimvale's figures: medians of {RUNS} runs, Release build without sanitizers", "",
             "| figure | goal | measured median | ratio to the goal |", "|---|---|---|---|"]
    for figure, goal, values, unit in rows:
        measured = statistics.median(values)
        shown = f"{number(measured)} {unit}".strip()
        if goal is None:
            lines.append(f"| {figure} | no goal | {shown} | |")
        elif goal == 0:
            verdict = "met" if measured == 0 else "missed"
            lines.append(f"| {figure} | 0 | {shown} | {verdict} (goal 0) |")
        else:
            lines.append(f"| {figure} | ≤ {number(goal)} {unit}".rstrip() + f" | {shown} | {measured / goal:.2f} |")
    text = "\n".join(lines) + "\n"
    (OUT / "report.md").write_text(text)
    print(text)


def main():
    build()
    if OUT.exists():
        shutil.rmtree(OUT)
    OUT.mkdir(parents=True)
    parts = {"benchmarks": google_benchmarks, "island": lambda: (island("software"), island("opengl")),
             "frame-cost": frame_cost, "tabs": tabs, "covers": covers, "camera": camera,
             "first-minute": first_minute}
    chosen = os.environ.get("REPORT_PARTS", ",".join(parts)).split(",")
    unknown = [name for name in chosen if name not in parts]
    if unknown:
        sys.exit(f"report: no such part {', '.join(unknown)} in REPORT_PARTS (there are: {', '.join(parts)})")
    for name in chosen:
        parts[name]()
    print_table()
    log(f"the runs' own figures and logs: {OUT}")


if __name__ == "__main__":
    main()
