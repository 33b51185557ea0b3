#!/usr/bin/env python3
"""The workshop's make("gif") in headless Chromium, from file://: for the
built-in board and for the team's board file, the bytes are those of
bbsad --headless [--board FILE] --key-at 420 --record NAME.gif typed in a
terminal (the page shows the DOS output, so its end screen's cursor is on
row 22 as a terminal's run leaves it); and the page asks for nothing else.

    workshop_gif_test.py WORKSHOP BBSAD_BRAND BBSAD MAKE_TEAM_BOARD   (77: no chromium)
"""
import os
import pty
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from chromium import SKIPPED, Chromium  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workshop_page import make_team_files, open_workshop, page_load, page_make  # noqa: E402

KEY_AT = 420


def drain(fd):
    """Reads a terminal's output to its end, so that the writer never waits."""
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass  # the other side closed


def recorded(bbsad, work, board):
    """bbsad's own GIF of the show with `board` (None: the built-in one),
    run with its standard output on a terminal."""
    target = os.path.join(work, "recorded.gif")
    args = [bbsad, "--headless", "--key-at", str(KEY_AT), "--record", target]
    if board:
        args += ["--board", board]
    master, slave = pty.openpty()
    reader = threading.Thread(target=drain, args=(master,))
    reader.start()
    try:
        subprocess.run(args, cwd=work, check=True, stdout=slave, stderr=subprocess.DEVNULL)
    finally:
        os.close(slave)
        reader.join()
        os.close(master)
    data = open(target, "rb").read()
    os.remove(target)
    return data


def first_difference(a, b):
    for at, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return at
    return min(len(a), len(b))


def main():
    workshop, tool, bbsad, make_board = (os.path.abspath(arg) for arg in sys.argv[1:5])
    failures = 0
    with tempfile.TemporaryDirectory(prefix="bbsad-workshop-gif-") as work, Chromium() as browser:
        if browser is None:
            print("skipped: chromium is not on the PATH (apt-get install chromium)")
            return SKIPPED
        make_team_files(make_board, tool, work)
        site = os.path.join(work, "site")
        os.mkdir(site)
        page, page_path = open_workshop(browser, workshop, site)
        if page is None:
            print(f"FAILED: {page_path}")
            return 1
        cases = [
            ("the built-in board", {}, None),
            ("the team's board file", {"board": "team.bbs"}, "team.bbs"),
        ]
        for what, files, board in cases:
            status, lines = page_load(page, work, files, {})
            if status != "ok":
                print(f"FAILED: {what}: load() refused: {lines}")
                failures += 1
                continue
            expected = recorded(bbsad, work, board)
            status, made = page_make(page, "gif", "show.gif")
            if status != "ok":
                print(f"FAILED: {what}: make('gif') refused: {made}")
                failures += 1
            elif made != expected:
                print(f"FAILED: {what}: make('gif') gave {len(made)} bytes, bbsad {len(expected)}; "
                      f"first difference at byte {first_difference(made, expected)}")
                failures += 1
            else:
                print(f"ok: {what}: {len(made)} bytes as bbsad records them")
        # The page asked for nothing but itself, the board's page in its
        # frame included.
        requests = page.evaluate("performance.getEntriesByType('resource').map(e => e.name)"
                                 ".filter(n => !n.startsWith('data:') && !n.startsWith('blob:'))")
        if requests:
            print(f"FAILED: the page asked for {requests}")
            failures += 1
    if failures:
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
