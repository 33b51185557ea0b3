#!/usr/bin/env python3
"""The window's own keys under Xvfb: F11, Alt+Enter and Ctrl+F5 work the
window and never reach the show, and a screenshot is the frame it names.

bbsad runs in a window with a trace while xdotool presses the keys, and is
closed (as by the close button) once both screenshots are saved. No key may
reach the show: its trace must equal that of a headless run of as many
frames (a key would have started the fade to white). Each screenshot must
hold the pixels of the frame it names, as a headless recording shows that
frame. At the adapter's rate the first frame is presented at once and every
present shows a newer frame; then --sync-to-display must present every
adapter frame, one a refresh.

Nothing here depends on how fast the machine is: the test waits for what
it needs to see (a screenshot saved, the program ended) instead of for a
time, and bounds each wait only so that a broken program cannot hang it.
How closely the window keeps to the wall clock is measured by
bench/window_realtime.sh, not here.

    window_controls.py BBSAD CLOSE_WINDOW   (exit 77: skipped, no Xvfb or xdotool)
"""
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from png_reader import decode_png  # noqa: E402

# Never reached: the window is closed once the keys have done their work.
FRAMES = 10_000_000
# How long any one step may take before the test gives up on it: far more
# than a loaded machine needs, and never a measure of speed.
PATIENCE = 90
SHOT = re.compile(r"bbsad: saved (bbsad-\d{4}\.png) \(frame (\d+)\)")


def png_rgb(path):
    """(width, height, RGB rows) of a PNG, each row its bytes R, G, B, ..."""
    width, height, rows = decode_png(open(path, "rb").read())
    return width, height, [bytes(component for dot in row for component in dot) for row in rows]


def start_display():
    """An Xvfb on a display number it chooses itself, and that number."""
    reading, writing = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(writing), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(writing,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writing)
    number = b""
    deadline = time.monotonic() + PATIENCE
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        if select.select([reading], [], [], 1)[0]:
            chunk = os.read(reading, 16)
            if not chunk:
                break
            number += chunk
    os.close(reading)
    if not number.strip().isdigit():
        xvfb.kill()
        xvfb.wait()
        fail("Xvfb did not start")
    return xvfb, int(number)


class Lines:
    """Standard error of a process, line by line, as it comes."""

    def __init__(self, stream):
        self.lines = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def text(self):
        with self.lock:
            return "\n".join(self.lines)


def wait_for(condition, what):
    deadline = time.monotonic() + PATIENCE
    while not condition():
        if time.monotonic() > deadline:
            fail(f"gave up waiting {PATIENCE} s for {what}")
        time.sleep(0.05)


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def main():
    bbsad = os.path.abspath(sys.argv[1])
    close_window = os.path.abspath(sys.argv[2])
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return 77
    work = tempfile.mkdtemp(prefix="bbsad-window-")
    xvfb, number = start_display()
    environment = dict(os.environ, DISPLAY=f":{number}")
    show = None
    try:
        def xdotool(*arguments):
            return subprocess.run(["xdotool", *arguments], env=environment, capture_output=True,
                                  text=True, timeout=PATIENCE).stdout

        trace = os.path.join(work, "window.csv")
        show = subprocess.Popen([bbsad, "--frames", str(FRAMES), "--trace", trace],
                                cwd=work, env=environment, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        errors = Lines(show.stderr)
        window = xdotool("search", "--sync", "--onlyvisible", "--pid", str(show.pid)).split()
        if not window:
            fail("the window did not appear")
        window = window[0]

        def shots():
            return SHOT.findall(errors.text())

        # The first Ctrl+F5 that the window takes in says it is reading keys;
        # until then, ask again now and then.
        def first_shot():
            if not shots():
                xdotool("key", "--window", window, "ctrl+F5")
                time.sleep(0.5)
            return bool(shots())
        wait_for(first_shot, "the window to take a screenshot")
        before = len(shots())
        for keys in ("F11", "alt+Return", "ctrl+F5", "F11", "alt+KP_Enter", "ctrl+F5"):
            xdotool("key", "--window", window, keys)
        wait_for(lambda: len(shots()) >= before + 2, "the two screenshots of Ctrl+F5")
        subprocess.run([close_window, window], env=environment, check=True, timeout=PATIENCE)
        show.wait(timeout=PATIENCE)
        errors.thread.join(timeout=PATIENCE)
        if show.returncode != 0:
            fail(f"bbsad exited with status {show.returncode}: {errors.text()}")

        # No key reached the show: the same frames as headless.
        frames = sum(1 for _ in open(trace)) - 1
        if frames < 1:
            fail("the window's trace has no frames")
        expected = os.path.join(work, "headless.csv")
        subprocess.run([bbsad, "--headless", "--frames", str(frames), "--trace", expected], check=True,
                       stdout=subprocess.DEVNULL)
        if open(trace).read() != open(expected).read():
            fail("the window's trace differs from the headless run's: a key reached the show")
        print(f"the show ran its {frames} frames untouched by the window's keys")

        saved = shots()
        names = [name for name, _ in saved]
        if names != [f"bbsad-{n:04d}.png" for n in range(1, len(saved) + 1)]:
            fail(f"screenshots not numbered one after the other: {names}")
        recorded = os.path.join(work, "frames")
        last = max(int(frame) for _, frame in saved)
        subprocess.run([bbsad, "--headless", "--frames", str(last), "--record", recorded], check=True,
                       stdout=subprocess.DEVNULL)
        for name, frame in saved:
            shot = png_rgb(os.path.join(work, name))
            if shot != png_rgb(os.path.join(recorded, f"frame-{int(frame):06d}.png")):
                fail(f"{name} is not frame {frame} as recorded headless")
            print(f"{name} holds frame {frame} ({shot[0]} x {shot[1]}), dot for dot")

        # At the adapter's own rate the first frame is shown at once, and
        # each present shows a newer frame than the one before.
        log = os.path.join(work, "paced.csv")
        subprocess.run([bbsad, "--frames", "140", "--close-at-end", "--present-log", log],
                       env=environment, check=True, timeout=PATIENCE,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        numbers = [int(line.split(",")[0]) for line in open(log).read().split("\n")[1:] if line]
        if not numbers or numbers[0] != 1:
            fail(f"the first present is not frame 1: {numbers[:3]}")
        if any(b <= a for a, b in zip(numbers, numbers[1:])):
            fail("a present showed no newer frame than the one before")
        print(f"paced: frame 1 first, then {len(numbers) - 1} presents of newer frames")

        # One adapter frame per display refresh: every frame presented, once.
        log = os.path.join(work, "present.csv")
        subprocess.run([bbsad, "--frames", "240", "--close-at-end", "--sync-to-display",
                        "--present-log", log], env=environment, check=True, timeout=PATIENCE,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        rows = [line.split(",") for line in open(log).read().split("\n")[1:] if line]
        numbers = [int(row[0]) for row in rows]
        gaps = [b - a for a, b in zip(numbers, numbers[1:])]
        if not numbers or any(gap != 1 for gap in gaps):
            fail(f"--sync-to-display skipped or repeated frames: gaps {sorted(set(gaps))}")
        print(f"--sync-to-display presented frames {numbers[0]} to {numbers[-1]}, each once")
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
