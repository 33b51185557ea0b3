#!/usr/bin/env python3
"""The web page in real time in headless Chromium, beside the window at the
same display rate, and the page's start-up.

    bench/page_realtime.py [BUILD_DIR] [SECONDS]    (default build/web, 10)

BUILD_DIR is a build of the web preset (bbsad.html and bbsad). For SECONDS
of the show after one of warm-up, each front end logs every picture it
presents: the page (bbsad.html#present-log) the animation frame it showed it
at, the window (--present-log, under Xvfb, whose 60 Hz is assumed) the wall
clock. From those:

  shown    adapter frames that reached the screen
  dropped  adapter frames that never did (the adapter's 70.086 Hz against a
           60 Hz display drops about 10 a second by nature)
  doubled  display refreshes that showed the same frame again (none is the
           goal: the show would stutter)

With #sync-to-display the page shows one adapter frame per refresh instead:
nothing dropped, nothing doubled. Start-up is the time from the page's
navigation to its first picture on the canvas, the median of 5 loads.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "python"))
from chromium import Chromium  # noqa: E402

REFRESH_HZ = 25175000 / 359200
WARM_UP = 1.0
WINDOW_DISPLAY_HZ = 60  # what the window assumes of a display that does not say


def figures(presents, slots_between):
    """shown, dropped, doubled over presents [(frame, when)], `when` in
    refresh slots by slots_between(earlier, later)."""
    dropped = sum(b[0] - a[0] - 1 for a, b in zip(presents, presents[1:]))
    doubled = sum(slots_between(a[1], b[1]) - 1 for a, b in zip(presents, presents[1:]))
    return len(presents), dropped, doubled


def report(what, presents, slots, seconds, frames_advanced):
    shown, dropped, doubled = figures(presents, slots)
    refreshes = shown + doubled
    print(f"{what}: over {seconds:.2f} s, {refreshes} display refreshes "
          f"({refreshes / seconds:.2f} Hz), {frames_advanced} adapter frames "
          f"({frames_advanced / seconds:.3f} Hz, reference {REFRESH_HZ:.3f}): "
          f"shown {shown}, dropped {dropped}, doubled {doubled}")


def page_run(browser, url, seconds):
    browser.page.navigate("about:blank")
    browser.page.navigate(url)
    time.sleep(WARM_UP + seconds)
    log = browser.page.evaluate("bbsadPage.presentLog")
    start = log[0][2] + WARM_UP * 1000
    measured = [(frame, refresh, at) for frame, refresh, at in log if at >= start]
    span = (measured[-1][2] - measured[0][2]) / 1000
    return [(frame, refresh) for frame, refresh, _ in measured], span


def window_run(bbsad, seconds, work):
    """The window's present log under a fresh Xvfb, or None without one."""
    if shutil.which("Xvfb") is None:
        return None
    number = 90
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten",
                             "tcp", "-noreset"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                break
            time.sleep(0.1)
        log = os.path.join(work, "present.csv")
        frames = int((WARM_UP + seconds + 1) * REFRESH_HZ)
        subprocess.run([bbsad, "--frames", str(frames), "--close-at-end", "--present-log", log],
                       env=dict(os.environ, DISPLAY=f":{number}"), check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    finally:
        xvfb.terminate()
        xvfb.wait()
    rows = [line.split(",") for line in open(log).read().splitlines()[1:]]
    measured = [(int(row[0]), float(row[1])) for row in rows
                if WARM_UP <= float(row[1]) <= WARM_UP + seconds]
    return measured, measured[-1][1] - measured[0][1]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    page = os.path.abspath(os.path.join(build, "bbsad.html"))
    bbsad = os.path.join(build, "bbsad")
    for path in (page, bbsad):
        if not os.path.exists(path):
            print(f"page_realtime.py: {path} is missing; build first: "
                  "cmake --preset web && cmake --build --preset web", file=sys.stderr)
            return 1
    with tempfile.TemporaryDirectory(prefix="bbsad-page-bench-") as work, \
            Chromium(width=960, height=720) as browser:
        if browser is None:
            print("page_realtime.py: chromium is not on the PATH", file=sys.stderr)
            return 1
        size = os.path.getsize(page)
        print(f"== bbsad.html: {size} bytes ({size / 1024:.1f} KiB, at most 200 KiB)")

        print(f"== {seconds:g} s of the show in real time, after {WARM_UP:g} s of warm-up")
        presents, span = page_run(browser, f"file://{page}#present-log", seconds)
        report("page, headless Chromium", presents, lambda a, b: b - a, span,
               presents[-1][0] - presents[0][0])
        window = window_run(bbsad, seconds, work)
        if window is None:
            print("window: skipped (no Xvfb)")
        else:
            presents, span = window
            period = 1 / WINDOW_DISPLAY_HZ
            report(f"window, Xvfb at {WINDOW_DISPLAY_HZ} Hz", presents,
                   lambda a, b: round((b - a) / period), span, presents[-1][0] - presents[0][0])
        presents, span = page_run(browser, f"file://{page}#sync-to-display&present-log",
                                  seconds)
        report("page, #sync-to-display", presents, lambda a, b: b - a, span,
               presents[-1][0] - presents[0][0])

        print("== start-up: navigation to the first picture on the canvas, 5 loads")
        times = []
        for _ in range(5):
            browser.page.navigate("about:blank")
            browser.page.navigate(f"file://{page}")
            browser.page.wait_for("bbsadPage.firstPresentAt !== null", timeout=30)
            times.append(browser.page.evaluate("bbsadPage.firstPresentAt"))
        print(f"page: median {statistics.median(times):.1f} ms (min {min(times):.1f}, "
              f"max {max(times):.1f}; reference: one refresh, {1000 / REFRESH_HZ:.1f} ms)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
