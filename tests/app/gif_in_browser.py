#!/usr/bin/env python3
"""Plays a recorded GIF in headless Chromium and checks its speed.

Browsers stretch GIF delays below 2/100 s, so a GIF written at the
adapter's 70.086 Hz would play far too slowly; this checks that the
recorder's timing survives a real browser. The GIF holds synthetic frames
whose colour spells their index; the page shows it, and screenshots of its
first dot taken through the DevTools protocol tell which frame is on
screen when. Frame k must be on screen at k / 70.086 s.

    gif_in_browser.py FIXTURE       (exit 77: skipped, no chromium)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from chromium import SKIPPED, Chromium  # noqa: E402
from png_reader import decode_png  # noqa: E402

FRAMES = 350            # 5 s of show
REFRESH_HZ = 25175000 / 359200
TOLERANCE = 0.04        # of the speed


def frame_index(rgb):
    red, green, blue = (component >> 2 for component in rgb)
    return red + 64 * green + 4096 * blue


def main():
    fixture = sys.argv[1]
    work = tempfile.mkdtemp(prefix="bbsad-gif-")
    try:
        with Chromium(width=320, height=240) as browser:
            if browser is None:
                print("skipped: chromium is not on the PATH (apt-get install chromium)")
                return SKIPPED
            subprocess.run([fixture, os.path.join(work, "show.gif"), str(FRAMES)], check=True)
            with open(os.path.join(work, "page.html"), "w") as page:
                page.write('<!DOCTYPE html><html><body style="margin:0"><img src="show.gif">'
                           '</body></html>')
            browser.page.navigate("file://" + os.path.join(work, "page.html"))

            # (seconds, index) whenever the index shown changes.
            seen = []
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline:
                shot = browser.page.screenshot(clip=(0, 0, 1, 1))
                now = time.monotonic()
                index = frame_index(decode_png(shot)[2][0][0])
                if index >= FRAMES:
                    continue  # the page before the GIF appeared
                if not seen or seen[-1][1] != index:
                    seen.append((now, index))
                if index == FRAMES - 1:
                    break
    finally:
        shutil.rmtree(work, ignore_errors=True)

    if len(seen) < 20:
        print(f"FAILED: only {len(seen)} different frames were seen")
        return 1
    if seen[-1][1] != FRAMES - 1:
        print(f"FAILED: it stopped at frame {seen[-1][1]}, not {FRAMES - 1}")
        return 1
    if any(later[1] < earlier[1] for earlier, later in zip(seen, seen[1:])):
        print("FAILED: the frames went backwards")
        return 1
    # Least squares of index on time: the frames a second it plays at.
    times = [t - seen[0][0] for t, _ in seen]
    indices = [index for _, index in seen]
    count = len(seen)
    mean_t, mean_i = sum(times) / count, sum(indices) / count
    slope = (sum((t - mean_t) * (i - mean_i) for t, i in zip(times, indices)) /
             sum((t - mean_t) ** 2 for t in times))
    played = times[-1]
    expected = (indices[-1] - indices[0]) / REFRESH_HZ
    print(f"played frames {indices[0]}..{indices[-1]} in {played:.3f} s (expected {expected:.3f} s): "
          f"{slope:.2f} frames a second, reference {REFRESH_HZ:.3f} ({count} samples)")
    if abs(slope / REFRESH_HZ - 1) > TOLERANCE:
        print(f"FAILED: it plays at {100 * slope / REFRESH_HZ:.1f} % of the show's speed")
        return 1
    # Sampling is one screenshot every few hundredths of a second.
    if abs(played - expected) > expected * TOLERANCE + 0.1:
        print("FAILED: the playing time is off")
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
