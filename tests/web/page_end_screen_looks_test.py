#!/usr/bin/env python3
"""A page whose end screen is an XBin with its own palette and font, made by
bbsad-brand: in headless Chromium its test mode's trace equals bbsad's with
the same file (the palette is in each frame's DAC), and after a click the
canvas holds bbsad's recorded end screen, drawn in the loaded font.

    page_end_screen_looks_test.py BBSAD_BRAND BBSAD   (exit 77: no chromium)
"""
import os
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import SKIPPED, Chromium  # noqa: E402
from page_canvas_test import (HEIGHT, SLACK, WIDTH, check_against, click, hide_save_button,  # noqa: E402
                              in_text_mode, open_page, record, shown_moment)


def write_xbin(path):
    """80 x 22 cells, none blinking, in 16 colours unlike the standard ones
    and a font unlike the ROM's."""
    palette = bytes(((i * 29 + 5) % 64) for i in range(48))
    font = bytes(((g * 11) ^ (line * 53) ^ (0xFF if line in (0, 15) else 0)) & 0xFF
                 for g in range(256) for line in range(16))
    cells = bytearray()
    for row in range(22):
        for column in range(80):
            cells += bytes([(row * 80 + column) % 256, ((row % 7) + 1) << 4 | ((column * 3 + row) % 15 + 1)])
    with open(path, "wb") as out:
        out.write(b"XBIN\x1a" + struct.pack("<HHBB", 80, 22, 16, 0x03) + palette + font + bytes(cells))


def main():
    brand, bbsad = sys.argv[1:3]
    ok = True
    with tempfile.TemporaryDirectory(prefix="bbsad-page-looks-") as work, \
            Chromium(width=WIDTH, height=HEIGHT, extra_flags=["--force-color-profile=srgb"]) as browser:
        if browser is None:
            print("skipped: chromium is not on the PATH (apt-get install chromium)")
            return SKIPPED
        art = os.path.join(work, "looks.xb")
        write_xbin(art)
        content = ["--end-screen", art]
        page_path = os.path.join(work, "looks.html")
        made = subprocess.run([brand] + content + ["-o", page_path], capture_output=True, text=True)
        if made.returncode != 0:
            print(f"FAILED: bbsad-brand: {made.stderr.strip()}")
            return 1

        native = os.path.join(work, "native.csv")
        subprocess.run([bbsad, "--headless", "--key-at", "0", "--trace", native] + content, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        expected = open(native).read()
        page = browser.page
        page.navigate("about:blank")
        page.navigate(f"file://{page_path}#headless&key-at=0&trace")
        page.wait_for("document.body.className !== ''", timeout=120)
        seen = page.evaluate("document.getElementById('trace').textContent")
        if seen == expected:
            print(f"ok: the trace, {len(expected.splitlines()) - 1} frames, equals bbsad's")
        else:
            ok = False
            print(f"FAILED: the page's trace ({len(seen.splitlines())} lines) is not bbsad's "
                  f"({len(expected.splitlines())} lines)")

        open_page(browser, f"file://{page_path}")
        time.sleep(0.5)
        hide_save_button(page)
        click(page.devtools)
        if not in_text_mode(page, timeout=10):
            print("FAILED: a click did not end the show")
            return 1
        time.sleep(1)
        before, after, shot, rect = shown_moment(page)
        end = record(bbsad, work, "end", after + SLACK, keys=[1], content=content)
        ok &= check_against("the end screen in its own palette and font", end, before, after, shot, rect)
    if not ok:
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
