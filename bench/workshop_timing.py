#!/usr/bin/env python3
"""The workshop page in headless Chromium: its size (raw and gzipped), its
start-up, and the time to make a board from a 12-megapixel photo in it
beside bbsad-brand's on the same file, and make("gif") beside bbsad's
own recording of the built-in show.

    bench/workshop_timing.py [BUILD_DIR] [RUNS]    (default build/default, 3)

Start-up is the time from the page's navigation until window.bbsadWorkshop
is ready (its WebAssembly unpacked and started), and until the board's page
is handed to the show's frame (the board made, the show starting), the
medians of RUNS loads.
The photo is a 4000 x 3000 PNG of noise over gradients (a photo's worst
case for the quantiser); the page's time is load({logo}) to its answer,
bbsad-brand's its whole run with -o x.bbs; the median of RUNS each.
The GIF: make("gif") to its answer in the page, and the whole run of
bbsad --headless --key-at 420 --record x.gif (coding on threads).
"""
import base64
import gzip
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "python"))
from chromium import Chromium  # noqa: E402


def write_photo(path, width, height):
    random.seed(12)
    noise = bytes(random.getrandbits(8) for _ in range(width * 3 + 61))
    rows = []
    for y in range(height):
        row = bytearray(width * 3)
        for x in range(width):
            n = noise[(x * 3 + y * 7) % len(noise)] >> 3
            row[3 * x] = (x * 255 // width + n) & 255
            row[3 * x + 1] = (y * 255 // height + n) & 255
            row[3 * x + 2] = ((x + y) * 255 // (width + height)) ^ n
        rows.append(b"\0" + bytes(row))
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body +
                                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 1)) + chunk(b"IEND", b""))


def time_gif(page, build, work, runs):
    """make("gif") in the page beside bbsad's --record, medians in seconds."""
    bbsad = os.path.abspath(os.path.join(build, "bbsad"))
    host_times = []
    for _ in range(runs):
        began = time.monotonic()
        subprocess.run([bbsad, "--headless", "--key-at", "420", "--record", os.path.join(work, "x.gif")],
                       check=True, stdout=subprocess.DEVNULL)
        host_times.append(time.monotonic() - began)
    page.evaluate("window.took = null; bbsadWorkshop.load({}).then(() => window.took = 0)")
    page.wait_for("window.took !== null", timeout=60, interval=0.01)
    page_times = []
    for _ in range(runs):
        page.evaluate("window.took = null; (() => { const t = performance.now(); "
                      "bbsadWorkshop.make('gif').then(() => window.took = performance.now() - t,"
                      " e => window.took = -1); })()")
        page.wait_for("window.took !== null", timeout=300, interval=0.01)
        page_times.append(page.evaluate("window.took") / 1000)
    print(f"the show's GIF: bbsad {statistics.median(host_times):.2f} s, "
          f"the page {statistics.median(page_times):.2f} s (medians of {runs})")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    page_file = os.path.abspath(os.path.join(build, "workshop.html"))
    brand = os.path.abspath(os.path.join(build, "tools", "bbsad-brand"))
    data = open(page_file, "rb").read()
    print(f"workshop.html: {len(data)} bytes, {len(gzip.compress(data, 9))} gzipped")
    with tempfile.TemporaryDirectory(prefix="bbsad-workshop-bench-") as work, Chromium() as browser:
        if browser is None:
            print("skipped: no chromium")
            return 0
        site = os.path.join(work, "site")
        os.mkdir(site)
        shutil.copy(page_file, site)
        url = f"file://{site}/workshop.html"
        page = browser.page
        starts = []
        shows = []
        for _ in range(runs):
            page.navigate("about:blank")
            began = time.monotonic()
            page.devtools.call("Page.navigate", url=url)
            page.wait_for("window.bbsadWorkshop !== undefined && (window.started = window.started || "
                          "(bbsadWorkshop.ready.then(() => window.up = true), 1)) && window.up === true",
                          interval=0.005)
            starts.append(time.monotonic() - began)
            page.wait_for("document.getElementById('screen').srcdoc !== ''", interval=0.005)
            shows.append(time.monotonic() - began)
        print(f"start-up: {statistics.median(starts) * 1000:.0f} ms to the tools ready, "
              f"{statistics.median(shows) * 1000:.0f} ms to the show's page in its frame (medians of {runs})")

        photo = os.path.join(work, "photo.png")
        write_photo(photo, 4000, 3000)
        brand_times = []
        for _ in range(runs):
            began = time.monotonic()
            subprocess.run([brand, "--logo", photo, "-o", os.path.join(work, "x.bbs")], check=True,
                           stdout=subprocess.DEVNULL)
            brand_times.append(time.monotonic() - began)
        encoded = base64.b64encode(open(photo, "rb").read()).decode()
        page.evaluate(f"window.photo = new File([Uint8Array.from(atob('{encoded}'), c => c.charCodeAt(0))], "
                      "'photo.png')")
        page_times = []
        for _ in range(runs):
            page.evaluate("window.took = null; (() => { const t = performance.now(); "
                          "bbsadWorkshop.load({logo: window.photo}).then(() => window.took = performance.now() - t,"
                          " e => window.took = -1); })()")
            page.wait_for("window.took !== null", timeout=300, interval=0.01)
            page_times.append(page.evaluate("window.took") / 1000)
        print(f"12-megapixel photo: bbsad-brand {statistics.median(brand_times):.2f} s, "
              f"the page {statistics.median(page_times):.2f} s (medians of {runs})")
        time_gif(page, build, work, runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
