#!/usr/bin/env python3
"""The page in real time in headless Chromium, opened from file://, against
the program on the host:

- a few seconds into the show, a screenshot of the canvas holds the frame
  that `bbsad --headless --record` makes for the same moment, within two
  frames of the one the page says it shows; on the way a Shift alone (which
  a PC's keyboard does not queue), F11 twice (full screen on and off) and a
  click on the controls' save button, which the pointer's movement shows
  (it saves the frame shown as bbsad-0001.png in its 4:3 shape, 960 x 720
  as bbsad --scale 3 records it), reach nothing of the show;
- a click ends the show like a key: the fade, the switch-off, and the end
  screen in text mode stays, as bbsad draws it; Ctrl+F5 saves it as
  bbsad-0002.png, 720 x 540 as bbsad --scale 1 records it; a double-click
  switches full screen;
- a key press ends the show too, and so does a tap;
- with #sync-to-display each refresh of the display shows the next frame;
- in a wide and in a tall window the picture keeps its 4:3 shape, as large
  as fits, in the middle.

    page_canvas_test.py PAGE BBSAD       (exit 77: skipped, no chromium)
"""
import os
import pty
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from chromium import SKIPPED, Chromium  # noqa: E402
from png_reader import decode_png  # noqa: E402

WIDTH, HEIGHT = 720, 540   # the page's viewport: the canvas fills it at 4:3
SLACK = 2                  # frames either side of the ones the page names
COLOUR_TOLERANCE = 2       # per channel, for the browser's colour handling
MOST_MISMATCHED = 0.001    # of the dots compared


def record(bbsad, work, name, frames, keys=(), scale=None, content=()):
    """The folder of bbsad's frames 1..frames (with `content`, its options
    for a board's own content). Its standard output is a terminal, as the
    page's PC has its DOS output on its own screen: the end screen's cursor
    goes where the line feeds take it."""
    folder = os.path.join(work, name)
    command = [bbsad, "--headless", "--frames", str(frames), "--record", folder] + list(content)
    if scale is not None:
        command += ["--scale", str(scale)]
    for key in keys:
        command += ["--key-at", str(key)]
    terminal, its_end = pty.openpty()
    run = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=its_end)
    os.close(its_end)
    try:
        while os.read(terminal, 65536):  # what bbsad draws there
            pass
    except OSError:  # the terminal's other end is closed
        pass
    os.close(terminal)
    if run.wait() != 0:
        raise RuntimeError(f"{' '.join(command)} failed")
    return folder


def reference(folder, number):
    path = os.path.join(folder, f"frame-{number:06d}.png")
    return decode_png(open(path, "rb").read()) if os.path.exists(path) else None


def mismatches(shot, rect, frame):
    """How many of the frame's dots differ on the canvas in `shot`, each dot
    looked at in the middle of where the canvas scales it to."""
    shot_width, shot_height, shot_rows = shot
    width, height, rows = frame
    left, top, shown_width, shown_height = rect
    columns = [min(shot_width - 1, int(left + (x + 0.5) * shown_width / width))
               for x in range(width)]
    wrong = 0
    for y in range(height):
        row = shot_rows[min(shot_height - 1, int(top + (y + 0.5) * shown_height / height))]
        for x, want in zip(columns, rows[y]):
            seen = row[x]
            if seen != want and any(abs(a - b) > COLOUR_TOLERANCE for a, b in zip(seen, want)):
                wrong += 1
    return wrong, width * height


def shown_moment(page):
    """A screenshot with the numbers of the frames shown just before and after."""
    before = page.evaluate("bbsadPage.shownFrame")
    png = page.screenshot()
    after = page.evaluate("bbsadPage.shownFrame")
    shot = decode_png(png)
    rect = page.evaluate("(r => [r.left, r.top, r.width, r.height])"
                         "(document.getElementById('screen').getBoundingClientRect())")
    return before, after, shot, rect


def check_against(what, folder, before, after, shot, rect):
    best = None
    for number in range(max(1, before - SLACK), after + SLACK + 1):
        frame = reference(folder, number)
        if frame is None or frame[0] * frame[1] == 0:
            continue
        wrong, dots = mismatches(shot, rect, frame)
        if best is None or wrong < best[0]:
            best = (wrong, dots, number)
    if best is None:
        print(f"FAILED: {what}: no frame of bbsad near {before}..{after}")
        return False
    wrong, dots, number = best
    if wrong > dots * MOST_MISMATCHED:
        print(f"FAILED: {what}: the page said frames {before}..{after}; the closest of bbsad's, "
              f"frame {number}, differs in {wrong} of {dots} dots")
        return False
    print(f"ok: {what}: the canvas holds bbsad's frame {number} ({wrong} of {dots} dots off), "
          f"the page said {before}..{after}")
    return True


def open_page(browser, url):
    devtools = browser.page.devtools
    devtools.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                  deviceScaleFactor=1, mobile=False)
    browser.page.navigate("about:blank")
    browser.page.navigate(url)


def hide_save_button(page):
    """The controls float over the canvas's foot."""
    page.evaluate("document.getElementById('bar').style.visibility = 'hidden'")


def key(devtools, name, code, text="", modifiers=0):
    for kind in ("keyDown", "keyUp"):
        devtools.call("Input.dispatchKeyEvent", type=kind, key=name, code=code, text=text,
                      modifiers=modifiers)


def saved_picture(folder, name, recorded, first, last, repeat=None):
    """A saved picture against bbsad's recorded frames `first` to `last`;
    with `repeat`, a frame past the recording by the one `repeat` frames
    earlier (the end screen shows the same every 32 frames: its cursor
    blinks every 16, its blinking characters every 32)."""
    path = os.path.join(folder, name)
    deadline = time.monotonic() + 10
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.1)
    if not os.path.exists(path):
        print(f"FAILED: no {name} was saved")
        return False
    saved = decode_png(open(path, "rb").read())
    for number in range(max(1, first), last + 1):
        while repeat and reference(recorded, number) is None and number > repeat:
            number -= repeat
        if reference(recorded, number) == saved:
            print(f"ok: {name} holds bbsad's frame {number}, {saved[0]} x {saved[1]}")
            return True
    print(f"FAILED: {name} ({saved[0]} x {saved[1]}) is none of bbsad's frames {first}..{last}")
    return False


def click(devtools, count=1):
    for kind in ("mousePressed", "mouseReleased"):
        devtools.call("Input.dispatchMouseEvent", type=kind, x=WIDTH // 2, y=HEIGHT // 2,
                      button="left", clickCount=count)


def full_screen(page, on):
    return page.wait_for("document.fullscreenElement " + ("!==" if on else "===") + " null",
                         timeout=5)


def in_text_mode(page, timeout):
    return page.wait_for("document.getElementById('screen').width === 720", timeout=timeout)


def main():
    page_url = "file://" + os.path.abspath(sys.argv[1])
    bbsad = sys.argv[2]
    ok = True
    with tempfile.TemporaryDirectory(prefix="bbsad-page-canvas-") as work, \
            Chromium(width=WIDTH, height=HEIGHT, extra_flags=["--force-color-profile=srgb"]) \
            as browser:
        if browser is None:
            print("skipped: chromium is not on the PATH (apt-get install chromium)")
            return SKIPPED
        page, devtools = browser.page, browser.page.devtools

        downloads = os.path.join(work, "downloads")
        os.mkdir(downloads)
        devtools.call("Page.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        open_page(browser, page_url)
        time.sleep(0.5)
        button = page.evaluate("(r => [r.left + r.width / 2, r.top + r.height / 2])"
                               "(document.getElementById('save').getBoundingClientRect())")
        devtools.call("Input.dispatchMouseEvent", type="mouseMoved", x=button[0], y=button[1])
        page.wait_for("getComputedStyle(document.getElementById('bar')).opacity === '1'",
                      timeout=5)
        saved_from = page.evaluate("bbsadPage.shownFrame")
        for kind in ("mousePressed", "mouseReleased"):
            devtools.call("Input.dispatchMouseEvent", type=kind, x=button[0], y=button[1],
                          button="left", clickCount=1)
        saved_to = page.evaluate("bbsadPage.shownFrame")
        hide_save_button(page)
        key(devtools, "Shift", "ShiftLeft")
        key(devtools, "F11", "F11")
        went_full = full_screen(page, True)
        key(devtools, "F11", "F11")
        if went_full and full_screen(page, False):
            print("ok: F11 switches full screen on and off")
        else:
            ok = False
            print("FAILED: F11 did not switch full screen on and off")
        time.sleep(3)
        before, after, shot, rect = shown_moment(page)
        show = record(bbsad, work, "show", after + SLACK)
        ok &= check_against("the show after 3 s", show, before, after, shot, rect)
        show_4_3 = record(bbsad, work, "show-4-3", saved_to + SLACK, scale=3)
        ok &= saved_picture(downloads, "bbsad-0001.png", show_4_3, saved_from - SLACK,
                            saved_to + SLACK)

        click(devtools)
        if not in_text_mode(page, timeout=10):
            print("FAILED: a click did not end the show")
            return 1
        time.sleep(1)
        before, after, shot, rect = shown_moment(page)
        # The end screen is the same whenever the key came; its cursor
        # blinks by the frame number.
        end = record(bbsad, work, "end", after + SLACK, keys=[1])
        ok &= check_against("the end screen after a click", end, before, after, shot, rect)

        saved_from = page.evaluate("bbsadPage.shownFrame")
        key(devtools, "F5", "F5", modifiers=2)  # Ctrl
        saved_to = page.evaluate("bbsadPage.shownFrame")
        end_4_3 = record(bbsad, work, "end-4-3", saved_to + SLACK, keys=[1], scale=1)
        ok &= saved_picture(downloads, "bbsad-0002.png", end_4_3, saved_from - SLACK,
                            saved_to + SLACK, repeat=32)

        click(devtools)
        click(devtools, count=2)
        if full_screen(page, True):
            print("ok: a double-click switches full screen on")
        else:
            ok = False
            print("FAILED: a double-click did not switch full screen on")

        for what, press in (
                ("a key press", lambda: key(devtools, " ", "Space", " ")),
                ("a tap", lambda: [devtools.call("Input.dispatchTouchEvent", type=kind,
                                                 touchPoints=points)
                                   for kind, points in (("touchStart", [{"x": 50, "y": 50}]),
                                                        ("touchEnd", []))])):
            open_page(browser, page_url)
            time.sleep(0.5)
            press()
            if in_text_mode(page, timeout=10):
                print(f"ok: {what} ends the show")
            else:
                ok = False
                print(f"FAILED: {what} did not end the show")

        open_page(browser, page_url + "#sync-to-display&present-log")
        time.sleep(2)
        log = page.evaluate("bbsadPage.presentLog")
        steps = [(b[0] - a[0], b[1] - a[1]) for a, b in zip(log, log[1:])]
        if len(steps) > 30 and all(step == (1, 1) for step in steps):
            print(f"ok: sync-to-display: {len(log)} refreshes, one new frame each")
        else:
            ok = False
            odd = [step for step in steps if step != (1, 1)][:5]
            print(f"FAILED: sync-to-display: {len(log)} presents, (frames, refreshes) steps {odd}")

        for width, height in ((1000, 500), (500, 700)):
            devtools.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          deviceScaleFactor=1, mobile=False)
            left, top, shown_width, shown_height = page.evaluate(
                "(r => [r.left, r.top, r.width, r.height])"
                "(document.getElementById('screen').getBoundingClientRect())")
            fits = min(width, height * 4 / 3)
            if (abs(shown_width - fits) <= 1 and abs(shown_height - fits * 3 / 4) <= 1
                    and abs(2 * left + shown_width - width) <= 1
                    and abs(2 * top + shown_height - height) <= 1):
                print(f"ok: in {width} x {height} the picture is {shown_width:.0f} x "
                      f"{shown_height:.0f} in the middle")
            else:
                ok = False
                print(f"FAILED: in {width} x {height} the picture is {shown_width} x "
                      f"{shown_height} at {left}, {top}")
    if not ok:
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
