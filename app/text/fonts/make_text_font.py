#!/usr/bin/env python3
"""Builds the text mode's 8 x 16 font and the code page 437 table.

Reads an 8 x 16 console font with a Unicode table (PSF version 1 or 2, plain
or gzip-compressed), looks up the glyph of every code page 437 character
through its Unicode code point, and writes

    app/text/fonts/text_font_8x16.h   app::TextFont8x16, 256 glyphs of 16 rows
    app/text/fonts/cp437.h            app::Cp437ToUnicode, 256 code points

Glyphs are 16 bytes, top row first, bit 7 the leftmost pixel. A character
that the font lacks is drawn from the small table of our own below.

    python3 app/text/fonts/make_text_font.py [FONT.psf.gz]

The default font is Uni2-Terminus16.psf.gz from the console-setup-linux
package (see LICENSE-Terminus.txt).
"""

import argparse
import gzip
import os
import struct
import sys
import tempfile

DEFAULT_FONT = "/usr/share/consolefonts/Uni2-Terminus16.psf.gz"
GLYPH_ROWS = 16
HERE = os.path.dirname(os.path.abspath(__file__))

# Code page 437 as Unicode. 00h is shown blank, so it maps to a space; the
# other control codes are the usual symbols, 7Fh the house.
CP437 = [
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    *range(0x20, 0x7F), 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
]
assert len(CP437) == 256

# Glyphs of our own for the code points that the console font lacks (it keeps
# 512 glyphs and leaves out some symbols and the half blocks): 16 rows of
# '#' and '.' each, blank rows at top and bottom left out. The style follows
# the font's: strokes one pixel wide, the rightmost column blank.
def padded(top, rows):
    return ["........"] * top + rows + ["........"] * (GLYPH_ROWS - top - len(rows))


OWN_GLYPHS = {
    0x2665: padded(4, [".##.##..",   # heart
                       "#######.",
                       "#######.",
                       "#######.",
                       ".#####..",
                       "..###...",
                       "...#...."]),
    0x2663: padded(3, ["..###...",   # club
                       "..###...",
                       "##.#.##.",
                       "#######.",
                       "#######.",
                       "##.#.##.",
                       "...#....",
                       "..###..."]),
    0x2660: padded(3, ["...#....",   # spade
                       "..###...",
                       ".#####..",
                       "#######.",
                       "#######.",
                       "##.#.##.",
                       "...#....",
                       "..###..."]),
    0x25CB: padded(5, ["..###...",   # white circle
                       ".#...#..",
                       ".#...#..",
                       ".#...#..",
                       "..###..."]),
    0x2642: padded(2, ["...####.",   # male sign
                       ".....##.",
                       "....#.#.",
                       ".###....",
                       "#...#...",
                       "#...#...",
                       "#...#...",
                       ".###...."]),
    0x2640: padded(3, ["..###...",   # female sign
                       ".#...#..",
                       ".#...#..",
                       ".#...#..",
                       "..###...",
                       "...#....",
                       ".#####..",
                       "...#....",
                       "...#...."]),
    0x266A: padded(3, ["...##...",   # eighth note
                       "...#.#..",
                       "...#..#.",
                       "...#....",
                       "...#....",
                       "...#....",
                       ".###....",
                       "####....",
                       ".##....."]),
    0x266B: padded(2, ["...####.",   # beamed eighth notes
                       "...####.",
                       "...#..#.",
                       "...#..#.",
                       "...#..#.",
                       "...#..#.",
                       ".###.##.",
                       "####.##.",
                       ".##....."]),
    0x25BA: padded(2, [".#......",   # right-pointing pointer
                       ".##.....",
                       ".###....",
                       ".####...",
                       ".#####..",
                       ".######.",
                       ".#####..",
                       ".####...",
                       ".###....",
                       ".##.....",
                       ".#......"]),
    0x25C4: padded(2, ["......#.",   # left-pointing pointer
                       ".....##.",
                       "....###.",
                       "...####.",
                       "..#####.",
                       ".######.",
                       "..#####.",
                       "...####.",
                       "....###.",
                       ".....##.",
                       "......#."]),
    0x25AC: padded(8, ["#######.",   # black rectangle
                       "#######.",
                       "#######.",
                       "#######."]),
    0x2580: padded(0, ["########"] * 8),   # upper half block
    0x2584: padded(8, ["########"] * 8),   # lower half block
    0x258C: ["####...."] * GLYPH_ROWS,     # left half block
    0x2590: ["....####"] * GLYPH_ROWS,     # right half block
}

# Glyphs drawn as the inverse of another: inverse bullet, inverse white
# circle, and the dark shade as the complement of the light one.
INVERSE_OF = {0x25D8: 0x2022, 0x25D9: 0x25CB, 0x2593: 0x2591}


def read_font(path):
    """Returns {code point: 16 bytes} from a PSF1 or PSF2 file."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":
        return read_psf1(data)
    if data[:4] == b"\x72\xb5\x4a\x86":
        return read_psf2(data)
    raise ValueError("not a PSF font")


def read_psf1(data):
    mode, height = data[2], data[3]
    if height != GLYPH_ROWS:
        raise ValueError(f"glyphs are {height} rows high, not {GLYPH_ROWS}")
    count = 512 if mode & 1 else 256
    if not mode & 2:
        raise ValueError("the font has no Unicode table")
    glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
    table = data[4 + count * height:]
    mapping = {}
    glyph = 0
    in_sequence = False
    for (value,) in struct.iter_unpack("<H", table[:len(table) // 2 * 2]):
        if glyph >= count:
            break
        if value == 0xFFFF:
            glyph += 1
            in_sequence = False
        elif value == 0xFFFE:
            in_sequence = True
        elif not in_sequence:
            mapping.setdefault(value, glyphs[glyph])
    return mapping


def read_psf2(data):
    _, _, header_size, flags, count, size, height, width = struct.unpack("<8I", data[:32])
    if height != GLYPH_ROWS or width != 8 or size != GLYPH_ROWS:
        raise ValueError(f"glyphs are {width} x {height}, not 8 x {GLYPH_ROWS}")
    if not flags & 1:
        raise ValueError("the font has no Unicode table")
    glyphs = [data[header_size + i * size:header_size + (i + 1) * size] for i in range(count)]
    mapping = {}
    position = header_size + count * size
    for glyph in range(count):
        end = data.index(b"\xff", position)
        entry = data[position:end]
        position = end + 1
        single = entry.split(b"\xfe")[0]
        for character in single.decode("utf-8"):
            mapping.setdefault(ord(character), glyphs[glyph])
    return mapping


def own_glyph(rows):
    assert len(rows) == GLYPH_ROWS and all(len(row) == 8 for row in rows)
    return bytes(int(row.replace("#", "1").replace(".", "0"), 2) for row in rows)


def glyph_for(point, mapping):
    """The glyph of a code point, and whether it was drawn here."""
    if point in mapping:
        return mapping[point], False
    if point in OWN_GLYPHS:
        return own_glyph(OWN_GLYPHS[point]), True
    if point in INVERSE_OF:
        source, _ = glyph_for(INVERSE_OF[point], mapping)
        return bytes(0xFF ^ row for row in source), True
    raise ValueError(f"no glyph for U+{point:04X}")


def build_font(mapping):
    font = []
    drawn = []
    for code, point in enumerate(CP437):
        glyph, is_own = glyph_for(point, mapping)
        font.append(glyph)
        if is_own:
            drawn.append(code)
    return font, drawn


def character_name(point):
    if 0x21 <= point < 0x7F and chr(point) != "\\":
        return f" {chr(point)}"
    return f" U+{point:04X}"


def font_header(font, drawn):
    lines = [
        "// Generated by app/text/fonts/make_text_font.py from the Terminus Font console",
        "// font (SIL Open Font License 1.1, see app/text/fonts/LICENSE-Terminus.txt).",
        "// Do not edit by hand.",
        "//",
        "// The 8 x 16 text-mode font, code page 437: 16 bytes per character, top",
        "// row first, bit 7 the leftmost pixel.",
    ]
    if drawn:
        codes = [f"{code:02X}h" for code in drawn]
        lines.append("// Drawn by the converter, not taken from the source font:")
        for start in range(0, len(codes), 12):
            lines.append("//   " + ", ".join(codes[start:start + 12]))
    lines += [
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "",
        "namespace app {",
        "",
        "inline constexpr std::array<uint8_t, 4096> TextFont8x16 = {",
    ]
    for code, glyph in enumerate(font):
        values = ", ".join(f"0x{b:02X}" for b in glyph)
        lines.append(f"    {values},  // {code:02X}h{character_name(CP437[code])}")
    lines += ["};", "", "}  // namespace app", ""]
    return "\n".join(lines)


def cp437_header():
    lines = [
        "// Generated by app/text/fonts/make_text_font.py. Do not edit by hand.",
        "//",
        "// Code page 437 as Unicode, for writing text screens to a terminal: 00h",
        "// (shown blank) is a space, 01h..1Fh and 7Fh their usual symbols.",
        "#pragma once",
        "",
        "#include <array>",
        "",
        "namespace app {",
        "",
        "inline constexpr std::array<char32_t, 256> Cp437ToUnicode = {",
    ]
    for row in range(0, 256, 8):
        values = ", ".join(f"0x{point:04X}" for point in CP437[row:row + 8])
        lines.append(f"    {values},  // {row:02X}h")
    lines += ["};", "", "}  // namespace app", ""]
    return "\n".join(lines)


def write_atomically(path, text):
    handle, temporary = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".font-")
    try:
        with os.fdopen(handle, "w") as file:
            file.write(text)
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def main():
    parser = argparse.ArgumentParser(
        description="Builds app/text/fonts/text_font_8x16.h and cp437.h.")
    parser.add_argument("font", nargs="?", default=DEFAULT_FONT, help="8 x 16 PSF font with a Unicode table")
    parser.add_argument("--output", default=HERE, help="folder for the two headers")
    arguments = parser.parse_args()
    try:
        font, drawn = build_font(read_font(arguments.font))
    except (OSError, ValueError) as problem:
        print(f"make_text_font: {arguments.font}: {problem}", file=sys.stderr)
        return 1
    write_atomically(os.path.join(arguments.output, "text_font_8x16.h"), font_header(font, drawn))
    write_atomically(os.path.join(arguments.output, "cp437.h"), cp437_header())
    if drawn:
        print("drawn here: " + ", ".join(f"{code:02X}h (U+{CP437[code]:04X})" for code in drawn))
    return 0


if __name__ == "__main__":
    sys.exit(main())
