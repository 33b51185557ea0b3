#!/usr/bin/env python3
"""The window's own keys under Xvfb: F11, Alt+Enter and Ctrl+F5 work the
window and never reach the show, and a screenshot is the frame it names.

bbsad runs in a window for a fixed number of frames with a trace while
xdotool presses the keys. No key may reach the show: its trace must equal
that of a headless run of as many frames (a key would have started the fade
to white). Each screenshot must hold the pixels of the frame it names, as a
headless recording shows that frame. At the adapter's rate the first frame
is presented at once and every present shows a newer frame; then
--sync-to-display must present every adapter frame, one a refresh.

    window_controls.py BBSAD        (exit 77: skipped, no Xvfb or xdotool)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from png_reader import decode_png  # noqa: E402

FRAMES = 420   # six seconds


def png_rgb(path):
    """(width, height, RGB rows) of a PNG, each row its bytes R, G, B, ..."""
    width, height, rows = decode_png(open(path, "rb").read())
    return width, height, [bytes(component for dot in row for component in dot) for row in rows]


def free_display():
    number = 70
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return number


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def main():
    bbsad = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return 77
    work = tempfile.mkdtemp(prefix="bbsad-window-")
    number = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    environment = dict(os.environ, DISPLAY=f":{number}")
    show = None
    try:
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                break
            time.sleep(0.05)
        else:
            fail("Xvfb did not start")

        def xdotool(*arguments):
            return subprocess.run(["xdotool", *arguments], env=environment, capture_output=True,
                                  text=True, timeout=20).stdout

        trace = os.path.join(work, "window.csv")
        show = subprocess.Popen([bbsad, "--frames", str(FRAMES), "--close-at-end", "--trace", trace],
                                cwd=work, env=environment, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        window = xdotool("search", "--sync", "--onlyvisible", "--pid", str(show.pid)).split()
        if not window:
            fail("the window did not appear")
        window = window[0]
        time.sleep(1.0)
        for keys in ("F11", "alt+Return", "ctrl+F5", "F11", "alt+KP_Enter", "ctrl+F5"):
            xdotool("key", "--window", window, keys)
            time.sleep(0.4)
        _, errors = show.communicate(timeout=40)
        if show.returncode != 0:
            fail(f"bbsad exited with status {show.returncode}: {errors}")

        # No key reached the show: the same frames as headless.
        expected = os.path.join(work, "headless.csv")
        subprocess.run([bbsad, "--headless", "--frames", str(FRAMES), "--trace", expected], check=True,
                       stdout=subprocess.DEVNULL)
        if open(trace).read() != open(expected).read():
            fail("the window's trace differs from the headless run's: a key reached the show")
        print(f"the show ran its {FRAMES} frames untouched by the window's keys")

        saved = re.findall(r"bbsad: saved (bbsad-\d{4}\.png) \(frame (\d+)\)", errors)
        if [name for name, _ in saved] != ["bbsad-0001.png", "bbsad-0002.png"]:
            fail(f"expected two screenshots, standard error says: {errors!r}")
        frames = os.path.join(work, "frames")
        last = max(int(frame) for _, frame in saved)
        subprocess.run([bbsad, "--headless", "--frames", str(last), "--record", frames], check=True,
                       stdout=subprocess.DEVNULL)
        for name, frame in saved:
            shot = png_rgb(os.path.join(work, name))
            recorded = png_rgb(os.path.join(frames, f"frame-{int(frame):06d}.png"))
            if shot != recorded:
                fail(f"{name} is not frame {frame} as recorded headless")
            print(f"{name} holds frame {frame} ({shot[0]} x {shot[1]}), dot for dot")

        # At the adapter's own rate the first frame is shown at once, and
        # each present shows a newer frame than the one before.
        log = os.path.join(work, "paced.csv")
        subprocess.run([bbsad, "--frames", "140", "--close-at-end", "--present-log", log],
                       env=environment, check=True, timeout=30,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        numbers = [int(line.split(",")[0]) for line in open(log).read().split("\n")[1:] if line]
        if not numbers or numbers[0] != 1:
            fail(f"the first present is not frame 1: {numbers[:3]}")
        if any(b <= a for a, b in zip(numbers, numbers[1:])):
            fail("a present showed no newer frame than the one before")
        print(f"paced: frame 1 first, then {len(numbers) - 1} presents of newer frames")

        # One adapter frame per display refresh (60 Hz assumed under Xvfb).
        log = os.path.join(work, "present.csv")
        subprocess.run([bbsad, "--frames", "240", "--close-at-end", "--sync-to-display",
                        "--present-log", log], env=environment, check=True, timeout=30,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        rows = [line.split(",") for line in open(log).read().split("\n")[1:] if line]
        numbers = [int(row[0]) for row in rows]
        walls = [float(row[1]) for row in rows]
        gaps = [b - a for a, b in zip(numbers, numbers[1:])]
        if any(gap != 1 for gap in gaps):
            fail(f"--sync-to-display skipped frames: gaps {sorted(set(gaps))}")
        rate = (numbers[-1] - numbers[0]) / (walls[-1] - walls[0])
        print(f"--sync-to-display presented {len(numbers)} frames in a row at {rate:.2f} a second "
              "(display: 60)")
        if abs(rate / 60 - 1) > 0.03:
            fail("--sync-to-display did not keep the display's rate")
    finally:
        if show is not None and show.poll() is None:
            show.kill()
            show.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
