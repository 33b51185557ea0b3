#!/usr/bin/env python3
"""The workshop page in headless Chromium, from file://, against bbsad-brand
with the same files and options: the lines on each slot are bbsad-brand's,
word for word, and the bytes that make() gives for the DOS programs (.COM
and .EXE), the board's page and the board file are bbsad-brand's; names
that are no DOS program's are refused with bbsad-brand's line; a file the tools refuse
gives bbsad-brand's one line and nothing is made of it; the page asks for
nothing but itself; a logo file cut short is refused with bbsad-brand's
words, or read where bbsad-brand reads it. Cases: the team's board as a board file, a PNG logo
(with the team's pages and end screen; with options), indexed PNGs made for the show or nearly (read without
libpng in the page), the pickers, a reload that brings the files back.

    workshop_test.py WORKSHOP BBSAD_BRAND MAKE_TEAM_BOARD BUILT_IN_LOGO   (77: no chromium)
"""
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from chromium import SKIPPED, Chromium  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workshop_page import make_team_files, open_workshop, page_load, page_make  # noqa: E402
from png_reader import decode_png  # noqa: E402

OUTPUTS = {"bbs": "board.bbs", "com": "BOARD.COM", "exe": "BOARD.EXE", "html": "board.html"}


def write_png(path, width, height):
    """A truecolour PNG of soft gradients and hard-edged bands: many colours,
    many of them alike (ties for the quantiser)."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            band = (x // 37 + y // 23) % 3
            row += bytes([(x * 255 // width) if band else 200, (y * 255 // height), (band * 90 + x // 7) % 256])
        rows.append(bytes(row))
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def write_png16(path, width, height, grey):
    """A 16-bit PNG, grey or RGB, whose samples are no multiples of 257:
    made 8-bit, each must round as the host rounds it."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            value = (x * 65535 // width + y * 131) % 65536
            samples = [value] if grey else [value, 65535 - value, (value * 7 + y * 997) % 65536]
            for sample in samples:
                row += struct.pack(">H", sample)
        rows.append(bytes(row))
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 16, 0 if grey else 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def write_gif(path, width, height):
    """A GIF of 64 colours: its LZW codes all 9 bits, literals with a clear
    code before every 250 (the code table never grows past 9 bits)."""
    palette = bytes(c for i in range(64) for c in ((i * 4) % 256, (255 - i * 3) % 256, (i * 37) % 256))
    pixels = [((x // 9) + (y // 7) * 3) % 64 for y in range(height) for x in range(width)]
    codes = []
    for at in range(0, len(pixels), 250):
        codes += [256] + pixels[at:at + 250]
    codes.append(257)
    bits, count, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << count
        count += 9
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    with open(path, "wb") as out:
        out.write(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF5, 0, 0) + palette +
                  b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x08" + blocks + b"\x00;")


def filtered(row, previous, kind):
    """One row of one-byte pixels under PNG filter `kind` (0..4)."""
    out = bytearray([kind])
    for x, value in enumerate(row):
        left = row[x - 1] if x else 0
        up = previous[x]
        up_left = previous[x - 1] if x else 0
        if kind == 4:
            p = left + up - up_left
            guess = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - up_left), 2, up_left))[2]
        else:
            guess = [0, left, up, (left + up) // 2][kind]
        out.append((value - guess) % 256)
    return bytes(out)


def write_indexed_png(path, palette, interlaced):
    """A 640 x 200 indexed PNG (8 bits), its rows under every filter in
    turn, Adam7-interlaced or not."""
    width, height = 640, 200
    pixels = [[((x + y // 2) // 40 + y // 25) % len(palette) for x in range(width)] for y in range(height)]
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)] \
        if interlaced else [(0, 0, 1, 1)]
    data = bytearray()
    count = 0
    for x0, y0, dx, dy in passes:
        rows = [[pixels[y][x] for x in range(x0, width, dx)] for y in range(y0, height, dy)]
        previous = [0] * (len(rows[0]) if rows else 0)
        for row in rows:
            data += filtered(row, previous, count % 5)
            previous = row
            count += 1
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body +
                                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" +
                  chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 1 if interlaced else 0)) +
                  chunk(b"PLTE", bytes(c for colour in palette for c in colour)) +
                  chunk(b"IDAT", zlib.compress(bytes(data), 9)) + chunk(b"IEND", b""))


def option_arguments(options):
    args = []
    for name, value in options.items():
        if value is True:
            args.append(f"--{name}")
        elif value not in (False, None, ""):
            args.append(f"--{name}={value}")
    return args


def brand(tool, work, files, options, output):
    """bbsad-brand in `work` with the files by name: (status, lines but the
    last one on OUT, the bytes written or None)."""
    args = [tool]
    for option, name in files.items():
        args += [f"--{option}", name]
    args += option_arguments(options) + ["-o", output]
    target = os.path.join(work, output)
    if os.path.exists(target):
        os.remove(target)
    run = subprocess.run(args, cwd=work, capture_output=True, text=True)
    lines = run.stdout.splitlines() + run.stderr.splitlines()
    if run.returncode == 0:
        lines = [line for line in lines if not line.startswith(output + ":")]
        with open(target, "rb") as made:
            return 0, lines, made.read()
    return run.returncode, lines, None


def check_case(page, tool, work, what, files, options, kinds):
    failures = 0
    status, lines = page_load(page, work, files, options)
    expected_status, expected_lines, _ = brand(tool, work, files, options, OUTPUTS["bbs"])
    if expected_status != 0:
        wanted = ("refused", " ".join(expected_lines))
        got = (status, lines)
        if got == wanted:
            print(f"ok: {what}: refused with bbsad-brand's line: {lines}")
        else:
            print(f"FAILED: {what}: the page gave {got}, bbsad-brand {wanted}")
            failures += 1
        return failures
    if status != "ok" or lines != expected_lines:
        print(f"FAILED: {what}: the page's lines {status} {lines}, bbsad-brand's {expected_lines}")
        return failures + 1
    print(f"ok: {what}: the lines are bbsad-brand's: {lines}")
    for kind in kinds:
        made_status, made_lines, expected = brand(tool, work, files, options, OUTPUTS[kind])
        got_status, got = page_make(page, kind, OUTPUTS[kind])
        if made_status != 0:
            # The content does not fit: bbsad-brand's last line is the refusal.
            if got_status == "refused" and got == made_lines[-1]:
                print(f"ok: {what}: make('{kind}') refused with bbsad-brand's line: {got}")
            else:
                print(f"FAILED: {what}: make('{kind}') gave {got_status} {got!r}, bbsad-brand refused: {made_lines}")
                failures += 1
            continue
        if got_status == "ok" and got == expected:
            print(f"ok: {what}: make('{kind}') is bbsad-brand's {len(expected)} bytes")
        else:
            detail = got if got_status != "ok" else f"{len(got)} bytes against {len(expected)}"
            print(f"FAILED: {what}: make('{kind}'): {detail}")
            failures += 1
    return failures


def check_dos_names(page, tool, work):
    """make('com') and make('exe') under names that are no DOS program's:
    refused with bbsad-brand's line on the same -o, nothing made."""
    failures = 0
    names = ["LONGERTHAN8.COM", "CON.COM", "nul.exe", "TWO WORDS.EXE", "A.B.COM", "BOARD?.EXE", "BOARD+.COM"]
    for name in names:
        kind = "exe" if name.lower().endswith(".exe") else "com"
        status, lines, _ = brand(tool, work, {"board": "team.bbs"}, {}, name)
        got_status, got = page_make(page, kind, name)
        if status != 0 and got_status == "refused" and got == lines[-1]:
            print(f"ok: make('{kind}', {name!r}) refused with bbsad-brand's line: {got}")
        else:
            print(f"FAILED: make('{kind}', {name!r}) gave {got_status} {got!r}; bbsad-brand {status} {lines}")
            failures += 1
    return failures


def set_picker(page, element_id, path):
    document = page.devtools.call("DOM.getDocument")["root"]["nodeId"]
    node = page.devtools.call("DOM.querySelector", nodeId=document, selector=f"#{element_id}")["nodeId"]
    page.devtools.call("DOM.setFileInputFiles", nodeId=node, files=[path])


def check_drop(page, work):
    failures = 0
    parts = []
    for name, as_name in (("pages.txt", "words"), ("team.bbs", "board.dat"), ("logo.png", "picture")):
        data = base64.b64encode(open(os.path.join(work, name), "rb").read()).decode()
        parts.append(f"new File([Uint8Array.from(atob({json.dumps(data)}), c => c.charCodeAt(0))], {json.dumps(as_name)})")
    page.evaluate("(() => { const dropped = new DataTransfer(); "
                  f"[{', '.join(parts)}].forEach(f => dropped.items.add(f)); "
                  "document.dispatchEvent(new DragEvent('drop', {dataTransfer: dropped, bubbles: true})); })()")
    page.wait_for("document.getElementById('board-lines').textContent.indexOf('board.dat') === 0 && "
                  "document.getElementById('logo-lines').textContent.indexOf('picture') === 0", timeout=60)
    for slot, name in (("pages", "words"), ("board", "board.dat"), ("logo", "picture")):
        shown = page.evaluate(f"document.getElementById('{slot}-lines').textContent")
        if shown.split("\n")[0] == name:
            print(f"ok: a dropped {name} went to the {slot} slot")
        else:
            print(f"FAILED: the {slot} slot shows {shown!r} after the drop, not {name}")
            failures += 1
    return failures


def check_logo_preview(page, tool, work, logo):
    """The still of the logo beside the show: bbsad-picture's preview of the
    same logo, pixel for pixel."""
    picture_tool = os.path.join(os.path.dirname(tool), "bbsad-picture")
    subprocess.run([picture_tool, logo, "block", "--preview", "preview.png"], cwd=work, check=True,
                   capture_output=True)
    width, height, rows = decode_png(open(os.path.join(work, "preview.png"), "rb").read())
    expected = [channel for row in rows for pixel in row for channel in pixel]
    page.wait_for("document.getElementById('logo-preview').dataset.logo === " + json.dumps(logo), timeout=60)
    shown = page.evaluate("(() => { const c = document.getElementById('logo-preview'); "
                          "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data; "
                          "let s = ''; for (let i = 0; i < d.length; i++) if (i % 4 !== 3) s += String.fromCharCode(d[i]); "
                          "return [c.width, c.height, btoa(s)]; })()")
    got = list(base64.b64decode(shown[2]))
    if shown[:2] == [width, height] and got == expected:
        print(f"ok: the logo's still is bbsad-picture's preview of {logo}, {width} x {height}")
        return 0
    differing = sum(1 for a, b in zip(got, expected) if a != b)
    print(f"FAILED: the logo's still ({shown[0]} x {shown[1]}) differs from bbsad-picture's preview "
          f"({width} x {height}) in {differing} samples")
    return 1


def check_pickers(page, tool, work):
    """Files set on the pickers: each slot shows its file's name and
    bbsad-brand's lines on it; the show's frame gets the board's page."""
    failures = 0
    page.evaluate("document.getElementById('screen').srcdoc = ''")
    set_picker(page, "end-screen", os.path.join(work, "cut.ans"))
    page.wait_for("document.getElementById('end-screen-lines').textContent.indexOf(':') > 0", timeout=60)
    set_picker(page, "logo", os.path.join(work, "logo.png"))
    page.wait_for("document.getElementById('logo-lines').textContent.indexOf(':') > 0", timeout=60)
    _, expected, _ = brand(tool, work, {"logo": "logo.png", "end-screen": "cut.ans"}, {}, OUTPUTS["bbs"])
    for slot, name in (("logo", "logo.png"), ("end-screen", "cut.ans")):
        shown = page.evaluate(f"document.getElementById('{slot}-lines').textContent").split("\n")
        wanted = [name] + [line for line in expected if line.startswith(name + ":")]
        if shown == wanted:
            print(f"ok: the {slot} picker shows {shown}")
        else:
            print(f"FAILED: the {slot} picker shows {shown}, not {wanted}")
            failures += 1
    failures += check_logo_preview(page, tool, work, "logo.png")
    set_picker(page, "logo", os.path.join(work, "notes.txt"))
    page.wait_for("document.getElementById('logo-lines').className === 'refused'", timeout=60)
    shown = page.evaluate("document.getElementById('logo-lines').textContent")
    if shown == "notes.txt\nnotes.txt: is not a PNG, JPEG, GIF, BMP or WebP file":
        print("ok: a refused logo on its picker shows the tool's line")
    else:
        print(f"FAILED: a refused logo on its picker shows {shown!r}")
        failures += 1
    if page.wait_for("document.getElementById('screen').srcdoc.indexOf('<canvas') >= 0", timeout=60):
        print("ok: the show's frame holds the board's page")
    else:
        print("FAILED: the show's frame holds no page")
        failures += 1
    # The end screen's still: the same page, with a key waiting before the
    # show starts (key-at=0), which goes straight to the end screen.
    if page.evaluate("(() => { const s = document.getElementById('screen').srcdoc; "
                     "const e = document.getElementById('end-screen-preview').srcdoc; "
                     "const start = '<script>location.hash = \"key-at=0\"</script>'; "
                     "return s !== '' && e === start + s; })()"):
        print("ok: the end screen's frame holds the board's page, a key waiting before the show")
    else:
        print("FAILED: the end screen's frame does not hold the board's page with key-at=0")
        failures += 1

    # Files dropped on the page find their slots by their content, whatever
    # their names.
    failures += check_drop(page, work)

    # A reload brings back the last good files and options; forgetting them
    # leaves the built-in content after the next reload.
    url = page.evaluate("location.href")
    page.evaluate("document.querySelector('[data-option=logo-dither]').click()")
    page.wait_for("document.getElementById('logo-lines').textContent.indexOf('dither') > 0", timeout=60)
    before = page.evaluate("document.getElementById('logo-lines').textContent")
    page.navigate(url)
    page.wait_for("document.getElementById('logo-lines').textContent !== ''", timeout=60)
    after = page.evaluate("document.getElementById('logo-lines').textContent")
    ends = page.evaluate("document.getElementById('end-screen-lines').textContent")
    if after == before and ends.startswith("cut.ans") and \
            page.evaluate("document.querySelector('[data-option=logo-dither]').checked"):
        print("ok: a reload brings the files and options back")
    else:
        print(f"FAILED: after a reload the logo's slot shows {after!r}, not {before!r} ({ends!r})")
        failures += 1
    page.evaluate("document.getElementById('forget').click()")
    page.wait_for("document.getElementById('logo-lines').textContent === ''", timeout=60)
    page.navigate(url)
    page.evaluate("window.settled = false; bbsadWorkshop.ready.then(() => setTimeout(() => window.settled = true, 500))")
    page.wait_for("window.settled", timeout=60)
    if page.evaluate("document.getElementById('logo-lines').textContent + "
                     "document.getElementById('end-screen-lines').textContent") == "":
        print("ok: forgotten files stay forgotten after a reload")
    else:
        print("FAILED: forgotten files came back after a reload")
        failures += 1
    return failures


def main():
    workshop, tool, make_board, built_in_logo = (os.path.abspath(arg) for arg in sys.argv[1:5])
    failures = 0
    with tempfile.TemporaryDirectory(prefix="bbsad-workshop-") as work, Chromium() as browser:
        if browser is None:
            print("skipped: chromium is not on the PATH (apt-get install chromium)")
            return SKIPPED
        make_team_files(make_board, tool, work)
        write_png(os.path.join(work, "logo.png"), 900, 360)
        write_png16(os.path.join(work, "grey16.png"), 640, 200, True)
        write_gif(os.path.join(work, "logo.gif"), 500, 160)
        write_png16(os.path.join(work, "rgb16.png"), 700, 220, False)
        shutil.copy(built_in_logo, os.path.join(work, "finished.png"))
        # Files cut short, as a download that stopped leaves them.
        for name, cut_name, keep in (("logo.jpg", "half.jpg", 0.5), ("logo.jpg", "no-end.jpg", -2),
                                     ("logo.png", "half.png", 0.5), ("logo.png", "no-iend.png", -12),
                                     ("finished.png", "finished-no-iend.png", -12), ("logo.gif", "half.gif", 0.5),
                                     ("logo.gif", "screen.gif", 20)):
            whole = open(os.path.join(work, name), "rb").read()
            size = int(len(whole) * keep) if isinstance(keep, float) else keep
            with open(os.path.join(work, cut_name), "wb") as cut:
                cut.write(whole[:size])
        with open(os.path.join(work, "no-picture.gif"), "wb") as empty:
            empty.write(open(os.path.join(work, "logo.gif"), "rb").read()[:13 + 192] + b";")
        # Colours the show cannot take as they are (not 6-bit widenings).
        palette = [(0, 0, 0)] + [((i * 37) % 256, (i * 91) % 256, (i * 13 + 7) % 256) for i in range(1, 40)]
        write_indexed_png(os.path.join(work, "indexed.png"), palette, False)
        write_indexed_png(os.path.join(work, "interlaced.png"), palette, True)
        with open(os.path.join(work, "notes.txt"), "w") as notes:
            notes.write("not a picture\n")
        ansi = open(os.path.join(work, "screen.ans"), "rb").read()
        with open(os.path.join(work, "cut.ans"), "wb") as cut:
            cut.write(ansi[: ansi.rfind(b"\x1b[") + 3])
        board = bytearray(open(os.path.join(work, "team.bbs"), "rb").read())
        board[len(board) // 2] ^= 0x20
        with open(os.path.join(work, "changed.bbs"), "wb") as changed:
            changed.write(board)

        site = os.path.join(work, "site")
        os.mkdir(site)
        page, page_path = open_workshop(browser, workshop, site)
        if page is None:
            print(f"FAILED: {page_path}")
            return 1

        all_kinds = ["bbs", "com", "exe", "html"]
        team = {"pages": "pages.txt", "end-screen": "screen.ans"}
        cases = [
            ("the team's board as a board file", {"board": "team.bbs"}, {}, all_kinds),
            ("a PNG logo with the team's pages and end screen", {"logo": "logo.png", **team}, {}, all_kinds),
            ("a PNG logo dithered to 40 colours, end screen from row 2",
             {"logo": "logo.png", **team}, {"logo-dither": True, "logo-colours": 40, "end-screen-rows": 2},
             ["bbs"]),
            ("a PNG logo filling, under the text", {"logo": "logo.png"},
             {"logo-fill": True, "logo-under-text": True}, ["bbs"]),
            ("a logo made for the show (the built-in one)", {"logo": "finished.png"}, {}, all_kinds),
            ("an indexed 640 x 200 PNG with other colours, every filter", {"logo": "indexed.png"}, {}, ["bbs"]),
            ("the same interlaced", {"logo": "interlaced.png"}, {}, ["bbs"]),
            ("a 16-bit grey PNG", {"logo": "grey16.png"}, {}, ["bbs"]),
            ("a 16-bit RGB PNG", {"logo": "rgb16.png"}, {"logo-colours": 64}, ["bbs"]),
            ("a logo that is no picture", {"logo": "notes.txt"}, {}, []),
            ("a GIF logo", {"logo": "logo.gif"}, {}, ["bbs"]),
            ("a JPEG cut in half", {"logo": "half.jpg"}, {}, []),
            ("a JPEG without its end marker", {"logo": "no-end.jpg"}, {}, []),
            ("a PNG cut in half", {"logo": "half.png"}, {}, []),
            ("a PNG whose chunks are whole but its IEND missing", {"logo": "no-iend.png"}, {}, ["bbs"]),
            ("the same of a logo made for the show", {"logo": "finished-no-iend.png"}, {}, ["bbs"]),
            ("a GIF cut in half", {"logo": "half.gif"}, {}, []),
            ("a GIF cut inside its colour table", {"logo": "screen.gif"}, {}, []),
            ("a GIF that holds no picture", {"logo": "no-picture.gif"}, {}, []),
            ("an ANSI file cut inside a sequence", {"end-screen": "cut.ans"}, {}, ["bbs"]),
            ("a board file changed by hand", {"board": "changed.bbs"}, {}, []),
            ("colours out of range", {"logo": "logo.png"}, {"logo-colours": 300}, []),
        ]
        for what, files, options, kinds in cases:
            failures += check_case(page, tool, work, what, files, options, kinds)

        status, line = page_load(page, work, {}, {"logo": "/images/bbsad-page.html"})
        if status == "refused" and line == "bbsad-brand: --logo: give the file as load()'s logo":
            print("ok: an option that names a file is refused")
        else:
            print(f"FAILED: an option that names a file gave {status} {line}")
            failures += 1

        # A refused file keeps the last good board: make() still gives it.
        _, _, expected = brand(tool, work, {"board": "team.bbs"}, {}, OUTPUTS["bbs"])
        page_load(page, work, {"board": "team.bbs"}, {})
        page_load(page, work, {"board": "changed.bbs"}, {})
        status, got = page_make(page, "bbs", OUTPUTS["bbs"])
        if status == "ok" and got == expected:
            print("ok: after a refused file the board made is the last good one")
        else:
            print("FAILED: after a refused file the board made is not the last good one")
            failures += 1

        page_load(page, work, {"board": "team.bbs"}, {})
        failures += check_dos_names(page, tool, work)

        failures += check_pickers(page, tool, work)

        requests = [url for url in page.devtools.requests if not url.startswith("data:")]
        # One request a load (the test reloads the page twice).
        if requests and set(requests) == {f"file://{page_path}"}:
            print(f"ok: the page asked for nothing but itself ({len(requests)} loads)")
        else:
            print(f"FAILED: the page's requests: {requests}")
            failures += 1
        if page.devtools.problems:
            print(f"FAILED: the page logged {page.devtools.problems}")
            failures += 1
    print("passed" if failures == 0 else f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
