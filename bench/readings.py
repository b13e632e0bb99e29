"""Readings of a running Brimvale that the bench scripts share: the frames the software render loop
logs, and the GUI thread's longest busy stretch."""

import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from desktop import Sampler  # noqa: E402

# The software render loop logs one such line per frame (with qt.scenegraph.time.renderloop on):
# polish, sync, render and swap of one frame on the GUI thread, in whole milliseconds.
FRAME_LINE = "Frame rendered with 'software' renderloop in"


def frame_times(lines):
    """The frame times (ms) in these log lines."""
    return [int(line.split(FRAME_LINE)[1].split("ms")[0]) for line in lines if FRAME_LINE in line]


def peak_rss_mb(pid):
    """VmHWM, the peak resident size since launch, in MB (MiB)."""
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
    raise ValueError("no VmHWM")


class BusySampler(Sampler):
    """The GUI thread's CPU time, sampled every 2 ms on a thread of our own."""

    def __init__(self, pid):
        path = pathlib.Path(f"/proc/{pid}/task/{pid}/schedstat")
        super().__init__(lambda: int(path.read_text().split()[0]) / 1e9, 0.002)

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
