#!/usr/bin/env python3
"""A sysop's page: bbsad-brand, with a PATH that holds no compiler, makes a
page from the team's board (a photograph, 20 lines of pages, an ANSI end
screen). In headless Chromium its test mode's trace equals bbsad's with the
same three files, to the end screen; its title is the pages' first line,
and a page with another board pasted into its slot is titled after that
board. A page whose board was changed by hand (a letter, a character that
is not base64, cut short), and the page image itself, show their one-line
message and never run.

    page_board_test.py BBSAD_BRAND BBSAD MAKE_TEAM_BOARD PAGE_IMAGE   (77: no chromium)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from chromium import SKIPPED, Chromium  # noqa: E402

# (what it covers, frames or None, key frames)
CASES = [
    ("a key in the show, the run to its end screen", None, [300]),
    ("the show and its page turns, stopped at frame 700", 700, []),
]


def native_trace(bbsad, content, frames, keys, work):
    path = os.path.join(work, "native.csv")
    command = [bbsad, "--headless", "--trace", path] + content
    if frames is not None:
        command += ["--frames", str(frames)]
    for key in keys:
        command += ["--key-at", str(key)]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(path) as trace:
        return trace.read()


def open_page(page, url, until="document.body.className !== ''"):
    """The title, trace and message once `until` holds (None on a timeout)."""
    page.navigate("about:blank")
    page.navigate(url)
    if not page.wait_for(until, timeout=120):
        return None, "", ""
    return (page.evaluate("document.title"),
            page.evaluate("document.getElementById('trace').textContent"),
            page.evaluate("document.getElementById('message').textContent"))


def main():
    brand, bbsad, make_board, image = sys.argv[1:5]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="bbsad-page-board-") as work, Chromium() as browser:
        if browser is None:
            print("skipped: chromium is not on the PATH (apt-get install chromium)")
            return SKIPPED
        subprocess.run([make_board, work], check=True)
        content = ["--logo", os.path.join(work, "logo.jpg"), "--pages", os.path.join(work, "pages.txt"),
                   "--end-screen", os.path.join(work, "screen.ans")]
        no_compilers = os.path.join(work, "no-compilers")
        os.mkdir(no_compilers)
        site = os.path.join(work, "site")
        os.mkdir(site)
        page_path = os.path.join(site, "team.html")
        made = subprocess.run([brand] + content + ["-o", page_path], env={"PATH": no_compilers},
                              capture_output=True, text=True)
        if made.returncode != 0:
            print(f"FAILED: bbsad-brand: {made.stderr.strip()}")
            return 1
        print(made.stdout.strip().splitlines()[-1])

        for what, frames, keys in CASES:
            items = ["headless"] + ([f"frames={frames}"] if frames else []) + [f"key-at={k}" for k in keys]
            expected = native_trace(bbsad, content, frames, keys, work)
            title, seen, _ = open_page(browser.page, f"file://{page_path}#{'&'.join(items + ['trace'])}")
            if title == "done" and seen == expected:
                print(f"ok: {what}: {len(expected.splitlines()) - 1} frames alike")
            else:
                failures += 1
                print(f"FAILED: {what}: title '{title}', {len(seen.splitlines())} lines against "
                      f"{len(expected.splitlines())}")

        # The built-in board, pasted into the team's page.
        built_in = os.path.join(work, "built-in.html")
        subprocess.run([brand, "-o", built_in], check=True, stdout=subprocess.DEVNULL)
        text = open(page_path, encoding="utf-8").read()
        slot = re.search(r'id="board">([A-Za-z0-9+/=]+)</script>', text)
        other = re.search(r'id="board">([A-Za-z0-9+/=]+)</script>',
                          open(built_in, encoding="utf-8").read())
        pasted_path = os.path.join(site, "pasted.html")
        open(pasted_path, "w", encoding="utf-8").write(
            text[:slot.start(1)] + other.group(1) + text[slot.end(1):])
        # frames=1 is the show in real time: its first frame shown, then held.
        for path, wanted in [(page_path, "THE LANTERN ROOM BBS"), (pasted_path, "THE GLASS OWL BBS")]:
            title, _, _ = open_page(browser.page, f"file://{path}#frames=1",
                                    until="bbsadPage.shownFrame === 1")
            if title == wanted:
                print(f"ok: {os.path.basename(path)} is titled '{title}'")
            else:
                failures += 1
                print(f"FAILED: {os.path.basename(path)} is titled '{title}', not '{wanted}'")

        def with_slot(name, board):
            open(os.path.join(site, name), "w", encoding="utf-8").write(
                text[:slot.start(1)] + board + text[slot.end(1):])

        board = slot.group(1)
        at = 2000
        # One letter changed, as a hand edit might; a character that is not
        # base64; the board cut short at a group of four, and inside one.
        with_slot("changed.html", board[:at] + ("B" if board[at] == "A" else "A") + board[at + 1:])
        with_slot("not-base64.html", board[:at] + "!" + board[at + 1:])
        with_slot("cut.html", board[:len(board) // 8 * 4])
        with_slot("cut-in-a-group.html", board[:len(board) // 8 * 4 + 1])
        shutil.copyfile(image, os.path.join(site, "image.html"))
        for name, wanted in [("changed.html", "bbsad: this page's board: damaged: checksum "),
                             ("not-base64.html", "bbsad: this page's board is not base64 "),
                             ("cut.html", "bbsad: this page's board: "),
                             ("cut-in-a-group.html", "bbsad: this page's board is not base64 "),
                             ("image.html", "bbsad: this page holds no board; ")]:
            title, _, message = open_page(browser.page, f"file://{os.path.join(site, name)}#headless&key-at=1&trace")
            if title == message and message.startswith(wanted) and "\n" not in message:
                print(f"ok: {name} says: {message}")
            else:
                failures += 1
                print(f"FAILED: {name}: title '{title}', message '{message}'")
    if failures:
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
