#!/usr/bin/python3
"""A long soak of the real brimvale binary, driven from outside as a restless user would drive it:
random pointer motion (over the notch too, so the island opens and closes), clicks away from the
island and on its tabs, the hot key, volume and mute changes, clipboard copies (every fifth of
them a megabyte), track changes on a real MPRIS player, and notes typed and added to.

It ends with these checks:
- the process is alive at the end, and no sanitizer wrote a report at any time;
- every note typed is in the defaults file, exactly as typed;
- the peak resident memory of the last minute is within 5 % of the second minute's (the clipboard
  history is filled and every tab shown once before the first minute, which warms the caches and
  is left out). This is judged on a build without sanitizers only: a sanitizer's own bookkeeping
  (shadow memory, the stacks it keeps of every allocation) grows through a long run while the
  program's heap does not, so on a sanitizer build the figures are printed and not judged;
- after a kill -9 at a random moment while a note is typed, and a restart, the note holds all that
  was typed up to 100 ms before the kill.

Every random choice comes from one seed, printed first; SOAK_SEED gives it again. SOAK_SECONDS
sets the length (600 by default); the minutes compared are then tenths of the run. Runs inside
scripts/with-test-peers.sh, on a sanitizer build by default:

    scripts/with-test-peers.sh env SOAK_SECONDS=90 tests/soak/soak.py

BRIMVALE names another binary; SOAK_OUT keeps the log, samples and screenshots in a folder.
"""

import os
import pathlib
import random
import signal
import string
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
os.environ.setdefault("BRIMVALE", str(ROOT / "build-test" / "src" / "brimvale"))
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
from desktop import (CENTRE, SCREEN_HEIGHT, SCREEN_WIDTH, Accessibility, Atspi, Brimvale, Player, Sampler,  # noqa: E402
                     Screenshot, click, copy_text, move_pointer, panel_geometry, run, stored_notes, wait_until)

SECONDS = float(os.environ.get("SOAK_SECONDS", "600"))
SEED = int(os.environ.get("SOAK_SEED") or random.SystemRandom().randrange(1 << 32))
MEGABYTE = 1 << 20
CLIPBOARD_HISTORY = 15  # entries the clipboard history keeps by default
TABS = ["Media", "Calendar", "Mirror", "Shelf", "Notes", "Clipboard"]
# What a kill may cost: the typing of the last tenth of a second.
LOSS_BOUND = 0.1
# Allowed growth of the last minute's peak memory over the second minute's.
MEMORY_GROWTH = 0.05


class SoakFailure(AssertionError):
    pass


def say(text):
    print(f"soak [{time.strftime('%H:%M:%S')}]: {text}", flush=True)


class MemorySampler(Sampler):
    """The program's resident memory (VmRSS and VmHWM, kB) every two seconds."""

    def __init__(self, pid):
        status = pathlib.Path(f"/proc/{pid}/status")
        def read():
            fields = dict(line.split(":", 1) for line in status.read_text().splitlines())
            return int(fields["VmRSS"].split()[0]), int(fields["VmHWM"].split()[0])
        self.started = time.monotonic()
        super().__init__(read, 2)

    def peak(self, since, until):
        """The highest VmRSS sampled from `since` to `until` seconds into the run, in kB. VmHWM
        cannot say this: it keeps the peak of the whole life."""
        inside = [rss for at, (rss, _) in self.samples if since <= at - self.started < until]
        if not inside:
            raise SoakFailure(f"no memory sample between {since:.0f} s and {until:.0f} s")
        return max(inside)

    def save(self, path):
        path.write_text("".join(f"{at - self.started:.1f} {rss} {hwm}\n" for at, (rss, hwm) in self.samples))


def words(rng, count):
    return " ".join("".join(rng.choice(string.ascii_lowercase) for _ in range(rng.randint(2, 8)))
                    for _ in range(count))


class Soak:
    def __init__(self, work):
        self.work = work
        self.rng = random.Random(SEED)
        self.reports = work / "sanitizer"
        self.reports.mkdir()
        # The sanitizers write each report to a file of their own in this folder. Leaks are left
        # to the unit tests: Qt unloads plugins whose allocations the leak checker can no longer
        # name. A small quarantine keeps the address sanitizer's own hold on freed memory from
        # reading as growth of the program's.
        self.env = {"ASAN_OPTIONS": f"log_path={self.reports}/asan:quarantine_size_mb=16",
                    "UBSAN_OPTIONS": f"log_path={self.reports}/ubsan:print_stacktrace=1"}
        self.notes = []  # [title, text] of every note typed, in the order made
        self.copies = 0
        self.counts = {}
        self.app = None
        self.failures = []  # what failed without stopping the run

    # --- the program ---------------------------------------------------------------------

    def start(self):
        self.app = Brimvale(log_dir=self.work, env=self.env)
        maps = pathlib.Path(f"/proc/{self.app.process.pid}/maps").read_text()
        self.sanitizer = next((name for name in ("libasan", "libtsan") if name in maps), None)

    def alive(self, what):
        if self.app.process.poll() is not None:
            raise SoakFailure(f"brimvale ended (code {self.app.process.returncode}) after {what}:\n"
                              + self.app.output()[-4000:])

    def check_no_reports(self):
        found = sorted(self.reports.iterdir())
        if found:
            raise SoakFailure("a sanitizer reported:\n" + "\n".join(
                f"--- {f.name}\n{f.read_text(errors='replace')[:6000]}" for f in found))

    # --- what a user does ----------------------------------------------------------------

    def hover_open(self):
        move_pointer(CENTRE, 0)
        # The tab bar shows only while the island is open. A screenshot cannot tell: what is black
        # inside the open island depends on the tab and on what it lists.
        if not wait_until(lambda: self.accessibility.find("Media", "page tab"), 10, 0.1):
            self.fail_with_screenshot("the island did not open under the pointer")
        time.sleep(0.5)  # the opening animation moves the controls

    def fail_with_screenshot(self, what):
        kept = self.work / f"failure-{time.monotonic():.0f}.png"
        Screenshot().save(kept)
        raise SoakFailure(f"{what}; screenshot {kept}")

    def press(self, name, role, timeout=10):
        node = self.accessibility.wait_for(name, role, timeout)
        move_pointer(*self.accessibility.centre(node))
        click()

    def random_point(self):
        return self.rng.randrange(SCREEN_WIDTH), self.rng.randrange(SCREEN_HEIGHT)

    def away_from_island(self):
        """A point outside the open island's panel, where a click lands on the desktop."""
        x, y, width, height = panel_geometry() or (CENTRE - 380, 0, 760, 320)
        while True:
            px, py = self.random_point()
            if not (x - 10 <= px <= x + width + 10 and py <= y + height + 10):
                return px, py

    def pointer_moves(self):
        for _ in range(self.rng.randint(1, 4)):
            if self.rng.random() < 0.3:  # up to the notch, where the island opens
                move_pointer(CENTRE + self.rng.randint(-80, 80), 0, step=40)
            else:
                move_pointer(*self.random_point(), step=40)

    def click_elsewhere(self):
        move_pointer(*self.away_from_island(), step=60)
        click()

    def click_a_tab(self):
        self.hover_open()
        self.press(self.rng.choice(TABS), "page tab")

    def hot_key(self):
        run("xdotool", "key", "super+alt+space")

    def volume(self):
        run("pactl", "set-sink-volume", "@DEFAULT_SINK@", f"{self.rng.randint(5, 100)}%")

    def mute(self):
        run("pactl", "set-sink-mute", "@DEFAULT_SINK@", "toggle")

    def copy(self):
        self.copies += 1
        if self.copies % 5 == 0:
            # A megabyte of prose with line breaks, different every time.
            unit = f"{self.copies} {words(self.rng, 12)}\n"
            text = (unit * (MEGABYTE // len(unit) + 1))[:MEGABYTE]
        else:
            text = f"{self.copies} {words(self.rng, self.rng.randint(1, 30))}"
        copy_text(text)

    def track(self):
        run("playerctl", "--player=mpv", self.rng.choice(["next", "previous", "play-pause", "next"]))

    def open_notes(self):
        self.hover_open()
        self.press("Notes", "page tab")
        self.accessibility.wait_for("New note", "push button")

    def type_text(self, text):
        run("xdotool", "type", "--delay", "25", text)

    def note_row(self, title):
        """Where the note's row is, scrolled into the list's sight with the wheel as a person
        scrolls to it: the newest notes are on top, and the list shows only a few."""
        def inside():
            listing = self.accessibility.find("Notes", "list")
            row = self.accessibility.find(title, "list item")
            if not (listing and row):
                return None
            box = listing.get_extents(Atspi.CoordType.SCREEN)
            x, y = self.accessibility.centre(row)
            return box.y + 5 < y < box.y + box.height - 5 and (x, y)
        at = wait_until(inside, 2)
        if not at:
            move_pointer(CENTRE, 150)
            for button in [5] * 40 + [4] * 80:
                click(button)
                if at := wait_until(inside, 0.1):
                    break
        if not at:
            self.fail_with_screenshot(f"the note {title!r} is not in the list")
        return at

    def new_note(self):
        self.open_notes()
        title = f"Soak {len(self.notes) + 1} {words(self.rng, 2)}"
        body = words(self.rng, self.rng.randint(3, 15))
        self.press("New note", "push button")
        self.accessibility.wait_for("Title")
        self.type_text(title)
        run("xdotool", "key", "Return")
        self.type_text(body)
        self.notes.append([title, body])
        self.press("All Notes", "push button")
        self.note_row(title)

    def add_to_note(self):
        if not self.notes:
            return self.new_note()
        self.open_notes()
        note = self.rng.choice(self.notes)
        move_pointer(*self.note_row(note[0]))
        click()
        # A click in the body puts the cursor under the pointer; the end of the text is where
        # a user adds to it.
        self.press("Note", None)
        run("xdotool", "key", "ctrl+End")
        more = " " + words(self.rng, self.rng.randint(1, 6))
        self.type_text(more)
        note[1] += more
        self.press("All Notes", "push button")
        self.note_row(note[0])

    ACTIONS = [  # (weight, name)
        (6, "pointer_moves"), (3, "click_elsewhere"), (2, "click_a_tab"), (2, "hot_key"), (2, "volume"),
        (1, "mute"), (3, "copy"), (1, "track"), (1, "new_note"), (1, "add_to_note"),
    ]

    def act(self):
        name = self.rng.choices([a for _, a in self.ACTIONS], weights=[w for w, _ in self.ACTIONS])[0]
        self.counts[name] = self.counts.get(name, 0) + 1
        try:
            getattr(self, name)()
        except SoakFailure:
            raise
        except Exception as failure:  # a control that never showed, a helper that failed
            self.fail_with_screenshot(f"{name}, action {sum(self.counts.values())}: {failure}")
        self.alive(name)
        # A pause as long as a person's, at times long enough for the island to close.
        time.sleep(self.rng.choice([0.05, 0.2, 0.5, 1.0]))

    # --- the checks ------------------------------------------------------------------------

    def check_notes(self, when):
        expected = sorted(map(tuple, self.notes))
        # The file is written a moment after the last keystroke.
        if not wait_until(lambda: sorted(stored_notes() or []) == expected, 5):
            stored = sorted(stored_notes() or [])
            missing = [n for n in expected if n not in stored]
            extra = [n for n in stored if n not in expected]
            raise SoakFailure(f"{when}: the defaults file does not hold the notes typed; "
                              f"missing {missing}, not typed {extra}")
        say(f"{when}: all {len(expected)} notes typed are in the defaults file")

    def check_memory(self, sampler):
        minute = SECONDS / 10
        second = sampler.peak(minute, 2 * minute)
        last = sampler.peak(SECONDS - minute, SECONDS + 1)
        say(f"peak memory: {second / 1024:.1f} MB in the second minute, {last / 1024:.1f} MB in the last "
            f"({100 * (last / second - 1):+.1f} %); VmHWM {sampler.samples[-1][1][1] / 1024:.1f} MB")
        if self.sanitizer:
            say(f"memory not judged: {self.sanitizer} is loaded, whose own bookkeeping grows; "
                "run the soak on a build without sanitizers for the memory rule")
        elif last > second * (1 + MEMORY_GROWTH):
            # Still alive and answering: the kill test that follows has its own verdict to give.
            self.failures.append(f"memory grew: peak {last} kB in the last minute against {second} kB in the second")

    def kill_while_typing(self):
        """Types a note a key at a time, as fast as a quick typist, and kills the program with
        SIGKILL at a random moment; returns what was typed, with the time each key was sent."""
        self.open_notes()
        title = "Killed while typing"
        self.press("New note", "push button")
        self.accessibility.wait_for("Title")
        self.type_text(title)
        run("xdotool", "key", "Return")
        time.sleep(0.5)
        kill_after = self.rng.uniform(1.0, 4.0)
        typed, sent = "", []
        started = time.monotonic()
        while True:
            if time.monotonic() - started >= kill_after:
                killed_at = time.monotonic()
                os.kill(self.app.process.pid, signal.SIGKILL)
                break
            key = self.rng.choice(string.ascii_lowercase + "  ")
            run("xdotool", "key", "space" if key == " " else key)
            typed += key
            sent.append(time.monotonic())  # xdotool has flushed the key to the server by now
            time.sleep(self.rng.uniform(0.01, 0.08))
        self.app.process.wait()
        must_have = sum(1 for at in sent if at <= killed_at - LOSS_BOUND)
        return title, typed, must_have, kill_after

    def run(self):
        say(f"seed {SEED}; repeat with SOAK_SEED={SEED}; {SECONDS:.0f} s; binary {os.environ['BRIMVALE']}")
        self.accessibility = Accessibility()
        player = Player("Soak One", "The Harbour Lights", self.work, seconds=30,
                        more_titles=["Soak Two", "Soak Three"])
        try:
            self.start()
            # The clipboard history fills up first, at its usual share of megabyte texts, so that
            # the minutes compared hold the same load: each megabyte held costs some 20 MB resident.
            for _ in range(CLIPBOARD_HISTORY):
                self.copy()
                time.sleep(1.1)  # the history looks at the clipboard once a second
            # And every tab shows once: the mirror's first showing loads the camera stack (some
            # 10 MB of GStreamer and its plugins), a cost of first use, not growth.
            for tab in TABS:
                self.hover_open()
                self.press(tab, "page tab")
                time.sleep(1)
            self.click_elsewhere()
            sampler = MemorySampler(self.app.process.pid)
            try:
                while time.monotonic() - sampler.started < SECONDS:
                    self.act()
            finally:
                sampler.stop()
                sampler.save(self.work / "memory.txt")
            self.alive("the soak")
            say("actions: " + ", ".join(f"{n} {c}" for n, c in sorted(self.counts.items())))
            self.check_notes("after the soak")
            self.check_memory(sampler)
            self.check_no_reports()

            title, typed, must_have, kill_after = self.kill_while_typing()
            say(f"killed with SIGKILL {kill_after:.2f} s into typing, after {len(typed)} keys; "
                f"{must_have} of them were sent more than {LOSS_BOUND * 1000:.0f} ms before the kill")
            self.start()
            stored = stored_notes() or []
            survivors = [n for n in stored if n[0] != title]
            if sorted(survivors) != sorted(map(tuple, self.notes)):
                raise SoakFailure(f"after the kill the other notes changed: {survivors}")
            killed = [text for t, text in stored if t == title]
            if not killed and must_have == 0:
                say("the kill came before the first write of the note; nothing was due")
            elif len(killed) != 1 or not typed.startswith(killed[0]) or len(killed[0]) < must_have:
                raise SoakFailure(f"after the kill the note holds {killed!r}; typed {typed!r}, "
                                  f"of which the first {must_have} characters were due")
            else:
                say(f"after the restart the note holds {len(killed[0])} of {len(typed)} keys typed "
                    f"(lost {len(typed) - len(killed[0])}, at most {len(typed) - must_have} allowed)")
            self.alive("the restart")
            code = self.app.stop()
            if code != 0:
                raise SoakFailure(f"the restarted brimvale ended with {code} on SIGTERM:\n" + self.app.output())
            self.check_no_reports()
        finally:
            if self.app and self.app.process.poll() is None:
                self.app.stop()
            player.stop()
            self.accessibility.stop()


def main():
    work = pathlib.Path(os.environ.get("SOAK_OUT") or tempfile.mkdtemp(prefix="brimvale-soak-"))
    work.mkdir(parents=True, exist_ok=True)
    soak = Soak(work)
    try:
        soak.run()
        if soak.failures:
            raise SoakFailure("\n".join(soak.failures))
    except Exception as failure:  # a helper's failure too: each one is a finding to repeat
        say(f"FAILED with seed {SEED} (repeat with SOAK_SEED={SEED}); logs in {work}\n{failure}")
        return 1
    say(f"passed with seed {SEED}; logs in {work}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
