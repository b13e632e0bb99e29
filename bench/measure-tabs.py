#!/usr/bin/python3
"""What the open island's tabs cost to show, with the software renderer and a heavy load of data:
1,000 stored notes (the newest of them a megabyte long) and a clipboard history of fifteen entries
of a megabyte each (prose of thousands of lines, one single word, right-to-left text, emoji,
control characters).

The pointer opens the island as a mouse does; clicks on the tab bar then open each tab once, and
switch through all of them three times more. Further scenarios: scrolling both lists, opening the
megabyte note, typing into it, and pasting a megabyte word into a new note.

Two figures for each scenario:
- frame times, as the software render loop logs them (polish, sync, render and swap of one frame
  on the GUI thread, whole milliseconds);
- the longest stretch in which the GUI thread was busy without a break: the time a user waits for
  the island to answer at all. It covers the work between frames too (text layout in an event
  handler, a model reset), which the frame log does not see. Read from the thread's CPU time in
  /proc/PID/task/PID/schedstat, sampled every 2 ms and
  read in windows of 20 ms (so a figure under 20 ms reads as 0).

And one figure of its own: what a keystroke in the open megabyte note costs the GUI thread, its CPU
time while xdotool types KEYSTROKES characters at its start, less what the open note costs at rest
(the cursor blinks) over as long, divided by the keystrokes. The frames they cause are drawn on the
GUI thread too, as the software renderer does.

Runs inside scripts/with-test-peers.sh, with nothing else busy (the lock keeps builds away):
    flock /tmp/brimvale-build.lock scripts/with-test-peers.sh bench/measure-tabs.py [BUILD] [OUT]
BUILD defaults to build/ (a RelWithDebInfo tree), OUT to BUILD/measure-tabs. The figures go to
OUT/figures.md and standard output; the program's log and screenshots stay in OUT.
"""

import base64
import json
import os
import pathlib
import statistics
import time

# Before desktop, which reads BRIMVALE as readings sets it.
from readings import (OUT, TABS, BusySampler, clear_output, frame_times, gui_thread_cpu_seconds, hover_open,
                      located_run, say, start_program, stop_program, write_figures)
from desktop import CENTRE, Screenshot, click, copy_text, move_pointer, run

MEGABYTE = 1 << 20
KEYSTROKES = 50
KEYSTROKE_GAP_MS = 100  # a brisk typist's pace
REFERENCE_DATE = 978307200  # timestamps count seconds from 2001-01-01 UTC


# --- the data ---------------------------------------------------------------------------------

def sized(unit, size=MEGABYTE):
    return (unit * (size // len(unit.encode()) + 1)).encode()[:size].decode(errors="ignore")


def clipboard_entries():
    """Fifteen texts of about a megabyte, each different so that none replaces another."""
    kinds = [
        ("prose of thousands of lines", "The quick brown fox jumps over the lazy dog, line after line.\n"),
        ("one word", "x"),
        ("right to left", "שלום עולם وعليكم السلام "),
        ("emoji", "👩🏽‍💻🎉🇩🇪 "),
        ("control characters", "tab\there\rcarriage\x0bvertical\x0cform feed\x1bescape "),
    ]
    entries = []
    for i in range(15):
        name, unit = kinds[i % len(kinds)]
        entries.append((name, f"{i} " + sized(unit)))
    return entries


def notes_settings():
    """The defaults file's notes: 1,000 of a realistic length, the newest one a megabyte long."""
    now = time.time() - REFERENCE_DATE
    notes = []
    for i in range(1000):
        text = (f"Things to remember, line one\nand a second line with a little more text in it, "
                f"so that a note is about as long as a real one {i}")
        notes.append({"id": f"00000000-0000-4000-8000-{i:012d}", "title": f"Note {i}", "text": text,
                      "createdAt": now - 86400 - i * 60, "updatedAt": now - 3600 - i * 60})
    notes[0]["title"] = "A megabyte"
    notes[0]["text"] = sized("A long note with many words in it, written over many days and nights.\n")
    data = base64.b64encode(json.dumps(notes).encode()).decode()
    return {"autoCollapseDelay": 30.0, "quickNotes": {"$data": data}}


# --- the program ------------------------------------------------------------------------------

def start(env):
    config = pathlib.Path(os.environ["XDG_CONFIG_HOME"]) / "brimvale"
    config.mkdir(parents=True, exist_ok=True)
    (config / "defaults.json").write_text(json.dumps(notes_settings()))
    return start_program(env, OUT / "brimvale.log")


def locate_controls():
    """Where the tab buttons are while each tab shows (the island's width follows the tab), and
    the newest note's row, the new-note and back buttons."""
    with located_run(start) as (accessibility, places):
        move_pointer(*places["Clipboard"]["Notes"])
        click()
        notes = {"newest note": accessibility.centre(accessibility.wait_for("A megabyte", "list item", timeout=30)),
                 "new note": accessibility.centre(accessibility.wait_for("New note", "push button"))}
        move_pointer(*notes["newest note"])
        click()
        notes["all notes"] = accessibility.centre(accessibility.wait_for("All Notes", "push button", timeout=30))
        return places, notes


# --- the readings -----------------------------------------------------------------------------

def log_lines():
    return (OUT / "brimvale.log").read_text(errors="replace").splitlines()


rows = {}


def measure(label, action, settle=1.5):
    """Runs an action and records its frames and the GUI thread's longest busy stretch."""
    first, since = len(log_lines()), sampler.mark()
    action()
    time.sleep(settle)
    times = frame_times(log_lines()[first:])
    busy = sampler.longest_busy(since, sampler.mark())
    previous = rows.setdefault(label, ([], 0.0))
    rows[label] = (previous[0] + times, max(previous[1], busy))


def report():
    say("| scenario | frames | median ms | p90 ms | max ms | over 16.7 ms | longest busy GUI thread ms |")
    say("|---|---|---|---|---|---|---|")
    for label, (times, busy) in rows.items():
        if times:
            ordered = sorted(times)
            p90 = ordered[min(len(ordered) - 1, int(0.9 * len(ordered) + 0.999999) - 1)]
            say(f"| {label} | {len(times)} | {statistics.median(ordered):g} | {p90} | {ordered[-1]} | "
                f"{sum(t > 16.7 for t in times)} | {busy * 1000:.0f} |")
        else:
            say(f"| {label} | 0 | | | | | {busy * 1000:.0f} |")


def keystroke_cost(pid):
    """The GUI thread's CPU time per keystroke typed into the focused note, in seconds."""
    rest = 3.0
    before = gui_thread_cpu_seconds(pid)
    time.sleep(rest)
    resting = (gui_thread_cpu_seconds(pid) - before) / rest
    before, since = gui_thread_cpu_seconds(pid), time.monotonic()
    run("xdotool", "type", "--delay", str(KEYSTROKE_GAP_MS), "x" * KEYSTROKES)
    time.sleep(1)  # the last keystroke's frame
    used = gui_thread_cpu_seconds(pid) - before - resting * (time.monotonic() - since)
    return used / KEYSTROKES


def click_at(place):
    move_pointer(*place)
    click()


shown = ["Media"]


def open_tab(name):
    click_at(tab_places[shown[0]][name])
    shown[0] = name


def wheel(button, times):
    """Turns the wheel over the middle of the open tab."""
    move_pointer(CENTRE, 150)
    for _ in range(times):
        click(button)
        time.sleep(0.03)


# --- the run ----------------------------------------------------------------------------------

clear_output()
tab_places, places = locate_controls()

process = start({"QT_QUICK_BACKEND": "software", "QT_LOGGING_RULES": "qt.scenegraph.time.renderloop=true"})
sampler = BusySampler(process.pid)
try:
    time.sleep(3)
    for _, text in clipboard_entries():
        copy_text(text)
        time.sleep(1.5)  # the history looks at the clipboard once a second
    time.sleep(2)
    hover_open()

    for name in TABS:
        measure(f"{name}: first opening", lambda: open_tab(name))
        Screenshot().save(OUT / f"{name.lower()}.png")
    for _ in range(3):
        for name in TABS:
            measure(f"{name}: switching to it again", lambda: open_tab(name))

    measure("Clipboard: scrolling the fifteen entries", lambda: (open_tab("Clipboard"), wheel(5, 15),
                                                                  wheel(4, 15)))
    measure("Notes: scrolling through 1,000 notes", lambda: (open_tab("Notes"), wheel(5, 60), wheel(4, 60)))
    measure("Notes: opening the megabyte note", lambda: click_at(places["newest note"]), settle=3)
    Screenshot().save(OUT / "megabyte-note.png")
    keystroke = keystroke_cost(process.pid)
    click_at(places["all notes"])
    time.sleep(1)

    def paste_a_megabyte_word():
        click_at(places["new note"])
        time.sleep(1)
        run("xdotool", "key", "Return")  # from the title to the body
        copy_text(sized("y"))
        time.sleep(0.5)
        run("xdotool", "key", "ctrl+v")
    measure("Notes: pasting a megabyte word into a new note", paste_a_megabyte_word, settle=5)
    Screenshot().save(OUT / "pasted-word.png")
finally:
    sampler.stop()
    stop_program(process)

say("# The open island's tabs: software renderer, 1,000 notes, fifteen clipboard entries of 1 MB")
say()
say(f"Display {os.environ.get('DISPLAY')} (Xvfb 1920x1080, openbox, xcompmgr); QT_QUICK_BACKEND=software.")
say()
report()
say()
say("| keystroke | GUI thread ms |")
say("|---|---|")
say(f"| a keystroke in the open megabyte note | {keystroke * 1000:.2f} |")
say()
say(f"Log and screenshots: {OUT}")
write_figures()
