#!/usr/bin/env python3
"""The page refuses exactly what bbsad refuses: boards changed by hand with
their checksum made right (pages with a NUL, the DOS prompt's rows not
blank, a palette value of 64, picture streams short or running past their
plane, a picture block of another tag or version, ...), each refused by
`bbsad --board` and, pasted into a page bbsad-brand made, by the page in
headless Chromium, with the same line: bbsad's, with "bbsad: this page's
board" where bbsad names the file. The unchanged board, rebuilt the same way,
plays in both.

    page_board_rules_test.py BBSAD_BRAND BBSAD   (77: no chromium)
"""
import base64
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from chromium import SKIPPED, Chromium  # noqa: E402

HEADER = 28
PLANE = 160 * 200
PALETTE = 768


def read_board(path):
    file = open(path, "rb").read()
    picture, pages, screen = struct.unpack_from("<III", file, 12)
    at = HEADER
    blocks = []
    for size in (picture, pages, screen):
        blocks.append(bytearray(file[at:at + size]))
        at += size
    return {"flags": struct.unpack_from("<H", file, 10)[0], "picture": blocks[0],
            "pages": blocks[1], "screen": blocks[2]}


def board_file(board):
    """The board's file, its checksum made right (CRC-32 of the header
    without its checksum field, then the blocks)."""
    blocks = bytes(board["picture"]) + bytes(board["pages"]) + bytes(board["screen"])
    head = b"BBSAD\r\n\x1a" + struct.pack("<HHIII", 1, board["flags"], len(board["picture"]),
                                          len(board["pages"]), len(board["screen"]))
    return head + struct.pack("<I", zlib.crc32(blocks, zlib.crc32(head))) + blocks


def plane_tokens(plane):
    """One plane's bytes as the show's picture stream codes them: runs of
    at most 63 (C1h..FFh, then the value), a lone byte up to C0h as itself."""
    tokens = bytearray()
    at = 0
    while at < len(plane):
        length = 1
        while at + length < len(plane) and length < 63 and plane[at + length] == plane[at]:
            length += 1
        if length == 1 and plane[at] <= 192:
            tokens.append(plane[at])
        else:
            tokens += bytes([192 + length, plane[at]])
        at += length
    return tokens


def picture_block(palette, planes):
    return bytearray(b"BBS\x01" + palette + b"".join(plane_tokens(p) for p in planes))


def changed(board, change):
    copy = {key: (bytearray(value) if isinstance(value, bytearray) else value)
            for key, value in board.items()}
    change(copy)
    return copy


def main():
    brand, bbsad = sys.argv[1:3]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="bbsad-page-rules-") as work, Chromium() as browser:
        if browser is None:
            print("skipped: chromium is not on the PATH (apt-get install chromium)")
            return SKIPPED
        subprocess.run([brand, "-o", os.path.join(work, "built-in.bbs")], check=True,
                       stdout=subprocess.DEVNULL)
        page_path = os.path.join(work, "built-in.html")
        subprocess.run([brand, "-o", page_path], check=True, stdout=subprocess.DEVNULL)
        page_text = open(page_path, encoding="utf-8").read()
        slot = re.search(r'id="board">([A-Za-z0-9+/=]+)</script>', page_text)

        built_in = read_board(os.path.join(work, "built-in.bbs"))
        palette = bytes(built_in["picture"][4:4 + PALETTE])
        black = bytes(PLANE)
        # A black picture over the built-in palette, coded plane by plane:
        # the stream's last run is the last plane's last 59 bytes.
        flat = changed(built_in, lambda b: b.update(picture=picture_block(palette, [black] * 4)))
        banded = bytearray(black)
        banded[180 * 160 + 60] = 5  # pixel 240,180, in the text pages' band

        def set_at(block, at, value):
            return lambda b: b[block].__setitem__(at, value)

        def run_past_plane(b):
            # Plane 0's last run one byte longer: 60 where 59 are left.
            tokens = plane_tokens(black)
            assert tokens[-2] == 192 + 59
            tokens[-2] += 1
            b["picture"] = bytearray(b"BBS\x01" + palette + tokens + plane_tokens(black) * 3)

        cases = [
            ("pages with a NUL", built_in, set_at("pages", 0, 0x00)),
            ("pages with DEL at their end", built_in, set_at("pages", 839, 0x7F)),
            ("row 22 not blank", built_in, set_at("screen", 2 * 80 * 22, ord("X"))),
            ("row 24's last attribute not 0Fh", built_in, set_at("screen", 3999, 0x07)),
            ("a palette value of 64", built_in, set_at("picture", 4 + 3 * 1, 64)),
            ("the background entry not black", built_in, set_at("picture", 4 + 2, 1)),
            ("a pixel in the text band", flat,
             lambda b: b.update(picture=picture_block(palette, [banded, black, black, black]))),
            ("a stream that ends inside its last plane", flat, lambda b: b["picture"].__delitem__(slice(-2, None))),
            ("a stream whose last run has no value", flat, lambda b: b["picture"].pop()),
            ("a run past the end of its plane", flat, run_past_plane),
            ("a byte after the last plane", flat, lambda b: b["picture"].append(0)),
            ("a picture block of another tag", built_in, set_at("picture", 0, ord("X"))),
            ("a picture block of version 2", built_in, set_at("picture", 3, 2)),
            ("a picture block of two bytes", built_in, lambda b: b.update(picture=bytearray(b"BB"))),
            ("a picture block without its whole palette", built_in,
             lambda b: b["picture"].__delitem__(slice(100, None))),
            ("an unknown flag", built_in, lambda b: b.update(flags=0x0002)),
        ]
        controls = [("the built-in board as it is", built_in), ("the black picture", flat)]

        def page_with(name, file):
            path = os.path.join(work, name + ".html")
            open(path, "w", encoding="utf-8").write(
                page_text[:slot.start(1)] + base64.b64encode(file).decode() + page_text[slot.end(1):])
            browser.page.navigate("about:blank")
            browser.page.navigate(f"file://{path}#headless&frames=2&trace")
            if not browser.page.wait_for("document.body.className !== ''", timeout=120):
                return None, ""
            return (browser.page.evaluate("document.title"),
                    browser.page.evaluate("document.getElementById('message').textContent"))

        for number, (what, base, change) in enumerate(cases):
            board = changed(base, change)
            path = os.path.join(work, f"case-{number}.bbs")
            open(path, "wb").write(board_file(board))
            run = subprocess.run([bbsad, "--board", path, "--headless", "--frames", "2"],
                                 capture_output=True, text=True)
            line = run.stderr.strip()
            named = path
            if run.returncode == 0 or "\n" in line or not line.startswith(named):
                failures += 1
                print(f"FAILED: {what}: bbsad exits {run.returncode} saying '{line}'")
                continue
            expected = "bbsad: this page's board" + line[len(named):]
            title, message = page_with(f"case-{number}", board_file(board))
            if title == message == expected:
                print(f"ok: {what}: both say {expected}")
            else:
                failures += 1
                print(f"FAILED: {what}: bbsad says '{expected}', the page '{message}' (title '{title}')")

        for number, (what, board) in enumerate(controls):
            path = os.path.join(work, f"control-{number}.bbs")
            open(path, "wb").write(board_file(board))
            run = subprocess.run([bbsad, "--board", path, "--headless", "--frames", "2"],
                                 capture_output=True, text=True)
            title, message = page_with(f"control-{number}", board_file(board))
            if run.returncode == 0 and title == "done" and message == "":
                print(f"ok: {what}: plays in both")
            else:
                failures += 1
                print(f"FAILED: {what}: bbsad exits {run.returncode} ('{run.stderr.strip()}'), "
                      f"the page is titled '{title}' saying '{message}'")
    if failures:
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
