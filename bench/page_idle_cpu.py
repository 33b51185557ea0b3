#!/usr/bin/env python3
"""The web page's CPU use after the show has ended, in headless Chromium.

    bench/page_idle_cpu.py PAGE [SECONDS]    (default 10)

The page is opened from file://, a key ends the show, and once the end
screen is up (4 s after the key, the fade and the switch-off done) the CPU
time of the browser and all its processes (user and system, from
/proc/PID/stat) is summed over SECONDS of wall time, with the animation
frames the page asked for. For comparison, the same over about:blank, the
idle browser.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "python"))
from chromium import Chromium  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
COUNT_FRAMES = """
window.framesAsked = 0;
const askFrame = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = callback => { window.framesAsked++; return askFrame(callback); };
"""


def process_tree(root):
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            fields = open(f"/proc/{name}/stat").read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(name))
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def cpu_seconds(root):
    total = 0
    for pid in process_tree(root):
        try:
            fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])  # utime, stime
    return total / TICKS


def measure(browser, seconds):
    page = browser.page
    frames_before = page.evaluate("window.framesAsked || 0")
    cpu_before, wall_before = cpu_seconds(browser.process.pid), time.monotonic()
    time.sleep(seconds)
    cpu_after, wall_after = cpu_seconds(browser.process.pid), time.monotonic()
    frames = page.evaluate("window.framesAsked || 0") - frames_before
    return (cpu_after - cpu_before) / (wall_after - wall_before), frames / (wall_after - wall_before)


def main():
    page_file = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    with Chromium(width=800, height=600) as browser:
        if browser is None:
            print("chromium is not on the PATH")
            return 1
        page, devtools = browser.page, browser.page.devtools
        devtools.call("Page.addScriptToEvaluateOnNewDocument", source=COUNT_FRAMES)
        page.navigate("about:blank")
        time.sleep(2)
        blank, _ = measure(browser, seconds)
        page.navigate("file://" + page_file)
        page.wait_for("bbsadPage.shownFrame > 30", timeout=30)
        for kind in ("keyDown", "keyUp"):
            devtools.call("Input.dispatchKeyEvent", type=kind, key=" ", code="Space", text=" ")
        page.wait_for("document.getElementById('screen').width === 720", timeout=30)
        time.sleep(4)
        ended, frames = measure(browser, seconds)
        print(f"about:blank: {100 * blank:.1f} % of a core")
        print(f"after the end: {100 * ended:.1f} % of a core, {frames:.1f} animation frames a second "
              f"({seconds:g} s, {os.path.basename(page_file)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
