#!/usr/bin/env python3
"""WebP and JPEG logos in the workshop page, in headless Chromium from
file://, against bbsad-brand with the same file. A WebP (decoded by the
browser) gives bbsad-brand's lines and board bytes; a JPEG (another DCT)
gives bbsad-brand's lines but the block's size, so the logo's size, place
and colours, and a shown logo within a shade of bbsad-brand's: the mean
colour difference of the two previews under 1 (Oklab x 100). The team's pictures are made by
ImageMagick.

    workshop_pictures_test.py WORKSHOP BBSAD_BRAND   (77: no chromium or ImageMagick)
"""
import base64
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from chromium import SKIPPED, Chromium  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workshop_page import open_workshop, page_load  # noqa: E402
from workshop_test import OUTPUTS, brand, check_case, write_png  # noqa: E402

LARGEST_MEAN_DIFFERENCE = 1.0


def linear(value):
    value /= 255
    return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4


def oklab(red, green, blue):
    r, g, b = linear(red), linear(green), linear(blue)
    l = math.cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b)
    m = math.cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b)
    s = math.cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b)
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)


def mean_difference(first, second):
    """The mean Oklab distance x 100 of two RGB pictures of the same size."""
    cache = {}

    def lab(rgb):
        if rgb not in cache:
            cache[rgb] = oklab(*rgb)
        return cache[rgb]

    total = 0.0
    count = len(first) // 3
    for i in range(0, len(first), 3):
        a, b = lab(first[i:i + 3]), lab(second[i:i + 3])
        total += math.dist(a, b)
    return 100 * total / count


def shown_logo(page):
    """The last good board's logo as the show displays it (640 x 200 RGB)."""
    page.evaluate("window.shown = null; workshopCall('workshop_preview_logo', [workshopHeld]);"
                  "(() => { const at = workshopCall('workshop_made', [workshopHeld]);"
                  " const size = workshopCall('workshop_made_size', [workshopHeld]); let s = '';"
                  " for (const x of HEAPU8.subarray(at, at + size)) s += String.fromCharCode(x);"
                  " window.shown = btoa(s); })()")
    return base64.b64decode(page.evaluate("window.shown"))


def without_block(lines):
    """The lines but the picture block's size, which a shade changes."""
    return [re.sub(r", block [0-9,]+ bytes$", "", line) for line in lines]


def check_shade(page, tool, work, what, name):
    """A logo the page decodes by another DCT: bbsad-brand's lines but the
    block's size (the logo's sides, place and colours) and, shown, within a
    shade of bbsad-brand's."""
    status, lines = page_load(page, work, {"logo": name}, {})
    expected_status, expected_lines, _ = brand(tool, work, {"logo": name}, {}, OUTPUTS["bbs"])
    if status != "ok" or expected_status != 0 or without_block(lines) != without_block(expected_lines):
        print(f"FAILED: {what}: the page's lines {status} {lines}, bbsad-brand's {expected_lines}")
        return 1
    page_logo = shown_logo(page)
    status, _ = page_load(page, work, {"board": OUTPUTS["bbs"]}, {})
    host_logo = shown_logo(page)
    if status != "ok" or len(page_logo) != 640 * 200 * 3 or len(host_logo) != len(page_logo):
        print(f"FAILED: {what}: no previews to compare ({status}, {len(page_logo)}, {len(host_logo)} bytes)")
        return 1
    difference = mean_difference(page_logo, host_logo)
    if difference >= LARGEST_MEAN_DIFFERENCE:
        print(f"FAILED: {what}: shown, the logos differ by {difference:.3f} on average (Oklab x 100)")
        return 1
    print(f"ok: {what}: bbsad-brand's lines {lines}; shown, {difference:.3f} apart (Oklab x 100)")
    return 0


def write_turned_webp(path, lossless, width, height, orientation):
    """A WebP of ImageMagick's lossless one (a VP8L chunk alone) in the
    extended form with an EXIF chunk that holds `orientation`."""
    data = open(lossless, "rb").read()
    if data[12:16] != b"VP8L":
        raise RuntimeError(f"{lossless} is not a simple lossless WebP")
    chunk = lambda kind, body: kind + struct.pack("<I", len(body)) + body + b"\0" * (len(body) & 1)
    exif = b"II*\0" + struct.pack("<IHHHIII", 8, 1, 0x0112, 3, 1, orientation, 0)
    header = bytes([0x08, 0, 0, 0]) + (width - 1).to_bytes(3, "little") + (height - 1).to_bytes(3, "little")
    body = b"WEBP" + chunk(b"VP8X", header) + data[12:] + chunk(b"EXIF", exif)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def write_turned_jpeg(path, jpeg, orientation):
    """The JPEG with an EXIF segment (APP1) after its start that holds
    `orientation`, big-endian as cameras write it."""
    data = open(jpeg, "rb").read()
    exif = b"Exif\0\0MM\0*" + struct.pack(">IHHHIHHI", 8, 1, 0x0112, 3, 1, orientation, 0, 0)
    with open(path, "wb") as out:
        out.write(data[:2] + b"\xff\xe1" + struct.pack(">H", len(exif) + 2) + exif + data[2:])


def magick(work, *args):
    subprocess.run(["convert", *args], cwd=work, check=True)


def main():
    workshop, tool = (os.path.abspath(arg) for arg in sys.argv[1:3])
    if shutil.which("convert") is None:
        print("skipped: ImageMagick's convert is not on the PATH")
        return SKIPPED
    failures = 0
    with tempfile.TemporaryDirectory(prefix="bbsad-workshop-") as work, Chromium() as browser:
        if browser is None:
            print("skipped: chromium is not on the PATH (apt-get install chromium)")
            return SKIPPED
        write_png(os.path.join(work, "logo.png"), 900, 360)
        magick(work, "logo.png", "-define", "webp:lossless=true", "lossless.webp")
        magick(work, "logo.png", "-quality", "80", "lossy.webp")
        # Alpha from opaque through every partial value to clear, left to right.
        magick(work, "logo.png", "(", "-size", "360x900", "gradient:", "-rotate", "90", ")", "-alpha", "off",
               "-compose", "CopyOpacity", "-composite", "-define", "webp:lossless=true", "alpha.webp")
        magick(work, "alpha.webp", "-quality", "70", "alpha-lossy.webp")
        for orientation in (3, 6, 7):
            write_turned_webp(os.path.join(work, f"turned-{orientation}.webp"), os.path.join(work, "lossless.webp"),
                              900, 360, orientation)
        # Photos: one of 0.3 and one of 2.4 megapixels (decoded by DCT eighths on the host).
        magick(work, "-seed", "24", "-size", "900x340", "plasma:", "-blur", "0x3", "-quality", "88", "photo.jpg")
        magick(work, "-seed", "7", "-size", "2000x1200", "plasma:", "-quality", "85", "large.jpg")
        write_turned_jpeg(os.path.join(work, "photo-6.jpg"), os.path.join(work, "photo.jpg"), 6)
        write_turned_jpeg(os.path.join(work, "large-8.jpg"), os.path.join(work, "large.jpg"), 8)
        with open(os.path.join(work, "lossless.webp"), "rb") as whole, \
                open(os.path.join(work, "cut.webp"), "wb") as cut:
            data = whole.read()
            cut.write(data[:len(data) // 2])

        page, problem = open_workshop(browser, workshop, work)
        if page is None:
            print(f"FAILED: {problem}")
            return 1
        # A dropped WebP finds the logo's slot by its first bytes.
        head = list(open(os.path.join(work, "lossy.webp"), "rb").read()[:64])
        slot = page.evaluate(f"workshopSlotOfContent(new Uint8Array({head}), 'logo.dat')")
        if slot == "logo":
            print("ok: a dropped WebP goes to the logo's slot")
        else:
            print(f"FAILED: a dropped WebP goes to the slot {slot!r}")
            failures += 1
        for what, name, kinds in (
                ("a lossless WebP logo", "lossless.webp", ["bbs", "html"]),
                ("a lossy WebP logo", "lossy.webp", ["bbs"]),
                ("a lossless WebP logo with alpha", "alpha.webp", ["bbs"]),
                ("a lossy WebP logo with alpha", "alpha-lossy.webp", ["bbs"]),
                ("a WebP to be turned half round (EXIF orientation 3)", "turned-3.webp", ["bbs"]),
                ("a WebP to be turned a quarter clockwise (6)", "turned-6.webp", ["bbs"]),
                ("a WebP mirrored about the other diagonal (7)", "turned-7.webp", ["bbs"]),
                ("a WebP cut in half", "cut.webp", [])):
            failures += check_case(page, tool, work, what, {"logo": name}, {}, kinds)
        for what, name in (("a photo JPEG logo", "photo.jpg"),
                           ("a JPEG of 2.4 megapixels", "large.jpg"),
                           ("a photo JPEG to be turned a quarter clockwise (EXIF orientation 6)", "photo-6.jpg"),
                           ("a JPEG of 2.4 megapixels to be turned a quarter anticlockwise (8)", "large-8.jpg")):
            failures += check_shade(page, tool, work, what, name)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
