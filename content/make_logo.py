#!/usr/bin/env python3
"""Draws the board's logo and writes it as content/logo.png.

The picture is 640 x 200 pixels of colours 0..127 with a 6-bit palette (each
component widened to 8 bits in the PNG). The name is set in chamfered block
letters shaded by row (a chrome band), so that rows of equal bytes code into
long runs; a thin tag line with rules sits under it.

The script codes the picture as the show stores it (per plane and plane row,
maximal stretches of equal bytes, pieces of 63, a single byte as a literal),
prints the size of the block and fails if it is over budget.

    python3 content/make_logo.py [--preview PATH]

--preview also writes a true-colour copy at twice the size, for looking at.
"""

import argparse
import os
import struct
import sys
import zlib

from atomic_file import write_atomically

WIDTH = 640
HEIGHT = 200
HEADER_BYTES = 772
BLOCK_BUDGET = 24576

# Where the picture may hold non-zero pixels.
INK_TOP, INK_BOTTOM = 37, 144
INK_LEFT, INK_RIGHT = 40, 594

# --- palette -----------------------------------------------------------------

# Fixed points of the blue ramp (entry: 6-bit red, green, blue).
RAMP_ANCHORS = [
    (1, (0, 0, 2)),
    (32, (6, 10, 27)),
    (48, (10, 12, 33)),
    (64, (10, 14, 47)),
    (80, (12, 19, 47)),
    (127, (25, 31, 63)),
]
STAR_GREYS = {251: 16, 253: 37, 255: 63}


def make_palette():
    palette = [(0, 0, 0)] * 256
    for (first, low), (last, high) in zip(RAMP_ANCHORS, RAMP_ANCHORS[1:]):
        for entry in range(first, last + 1):
            t = (entry - first) / (last - first)
            palette[entry] = tuple(round(a + (b - a) * t) for a, b in zip(low, high))
    for entry, grey in STAR_GREYS.items():
        palette[entry] = (grey, grey, grey)
    return palette


def widen(component):
    return (component << 2) | (component >> 4)


# --- the big letters ---------------------------------------------------------

# Each letter is a grid of cells: '#' full, '.' empty, and half cells cut
# along a diagonal, named by the corner that keeps its ink.
CELL = 9
FULL, EMPTY = "#", "."
LOWER_RIGHT, LOWER_LEFT, UPPER_LEFT, UPPER_RIGHT = "◢", "◣", "◤", "◥"

LETTERS = {
    "G": ["◢####◣",
          "##..##",
          "##....",
          "##.###",
          "##..##",
          "##..##",
          "##..##",
          "◥####◤"],
    "L": ["##...",
          "##...",
          "##...",
          "##...",
          "##...",
          "##...",
          "##...",
          "◥####"],
    "A": ["◢####◣",
          "##..##",
          "##..##",
          "######",
          "##..##",
          "##..##",
          "##..##",
          "##..##"],
    "S": ["◢#####",
          "##....",
          "##....",
          "◥####◣",
          "....##",
          "....##",
          "....##",
          "#####◤"],
    "O": ["◢####◣",
          "##..##",
          "##..##",
          "##..##",
          "##..##",
          "##..##",
          "##..##",
          "◥####◤"],
    "W": ["##....##",
          "##....##",
          "##....##",
          "##.##.##",
          "##.##.##",
          "##.##.##",
          "##.##.##",
          "◥######◤"],
    " ": ["..", "..", "..", "..", "..", "..", "..", ".."],
}
NAME = "GLASS OWL"
NAME_TOP = 44
LETTER_ROWS = 8 * CELL


def cell_has_ink(kind, u, v):
    """u, v: position inside the cell, 0..CELL-1, v down."""
    n = CELL - 1
    if kind == FULL:
        return True
    if kind == LOWER_RIGHT:
        return u + v >= n
    if kind == LOWER_LEFT:
        return v >= u
    if kind == UPPER_LEFT:
        return u + v <= n
    if kind == UPPER_RIGHT:
        return u >= v
    return False


def name_mask():
    """The set pixels of the name as a set of (x, y), centred in the ink area."""
    left, _ = name_left()
    ink = set()
    cell_x = 0
    for character in NAME:
        grid = LETTERS[character]
        for row, line in enumerate(grid):
            for column, kind in enumerate(line):
                for v in range(CELL):
                    for u in range(CELL):
                        if cell_has_ink(kind, u, v):
                            x = left + (cell_x + column) * CELL + u
                            ink.add((x, NAME_TOP + row * CELL + v))
        cell_x += len(grid[0]) + 1
    return ink


def chrome_colour(row):
    """The face colour of letter row 0..LETTER_ROWS-1: a bright sky fading
    down to a dark horizon, a one-pixel glint, then ground that brightens
    again towards the base."""
    horizon = LETTER_ROWS * 11 // 20
    if row < horizon:
        return round(124 - (124 - 36) * row / (horizon - 1))
    if row == horizon:
        return 120
    return round(40 + (112 - 40) * (row - horizon - 1) / (LETTER_ROWS - 2 - horizon))


def name_left():
    columns = sum(len(LETTERS[c][0]) for c in NAME) + len(NAME) - 1
    return (INK_LEFT + INK_RIGHT + 1 - columns * CELL) // 2, columns * CELL


def shade_name(picture):
    ink = name_mask()
    for (x, y) in ink:
        row = y - NAME_TOP
        colour = chrome_colour(row)
        if (x, y - 1) not in ink or (x, y - 2) not in ink:
            colour = 127  # lit top edge
        elif (x, y + 1) not in ink or (x, y + 2) not in ink:
            colour = 16  # shadowed bottom edge
        elif (x - 1, y) not in ink or (x - 2, y) not in ink:
            colour = min(127, colour + 14)  # lit left edge
        elif (x + 1, y) not in ink or (x + 2, y) not in ink:
            colour = max(8, colour - 22)  # shadowed right edge
        picture[y][x] = colour


# Glints on the first and last letter: a four-armed star fading along its
# arms, (x, y) of its centre relative to the name's top-left corner.
GLINT_ARM = 7
GLINT_COLOURS = [127, 124, 116, 104, 88, 72, 56, 40]  # by distance from the centre


def draw_glints(picture):
    left, width = name_left()
    for x, y in [(left + 3, NAME_TOP + 3), (left + width - 4, NAME_TOP + LETTER_ROWS - 4)]:
        for distance in range(GLINT_ARM + 1):
            colour = GLINT_COLOURS[distance]
            for dx, dy in [(distance, 0), (-distance, 0), (0, distance), (0, -distance)]:
                picture[y + dy][x + dx] = max(picture[y + dy][x + dx], colour)
        for dx, dy in [(1, 1), (1, -1), (-1, 1), (-1, -1)]:
            picture[y + dy][x + dx] = max(picture[y + dy][x + dx], GLINT_COLOURS[3])


# --- the tag line -------------------------------------------------------------

# A 5 x 7 face for the tag line: seven rows of five bits each, bit 4 leftmost.
SMALL_FONT = {
    " ": [0, 0, 0, 0, 0, 0, 0],
    "+": [0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00],
    "-": [0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00],
    "0": [0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E],
    "1": [0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E],
    "2": [0x0E, 0x11, 0x01, 0x06, 0x08, 0x10, 0x1F],
    "3": [0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E],
    "4": [0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02],
    "5": [0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E],
    "6": [0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E],
    "A": [0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11],
    "B": [0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E],
    "D": [0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E],
    "E": [0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F],
    "H": [0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11],
    "I": [0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E],
    "L": [0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F],
    "M": [0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11],
    "N": [0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11],
    "O": [0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E],
    "R": [0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11],
    "S": [0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E],
    "T": [0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04],
    "U": [0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E],
    "Y": [0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04],
}
TAG_LINE = "BULLETIN BOARD  +1 555 0142  24 HOURS"
TAG_TOP = 128
TAG_ADVANCE = 6
TAG_COLOURS = [112, 104, 96, 88, 80, 72, 64]  # by row, top to bottom
RULE_COLOUR = 48
RULE_GAP = 10


def draw_tag_line(picture):
    width = len(TAG_LINE) * TAG_ADVANCE - 1
    left = (INK_LEFT + INK_RIGHT + 1 - width) // 2
    for index, character in enumerate(TAG_LINE):
        rows = SMALL_FONT[character]
        for row, bits in enumerate(rows):
            for column in range(5):
                if bits & (0x10 >> column):
                    picture[TAG_TOP + row][left + index * TAG_ADVANCE + column] = TAG_COLOURS[row]
    rule_row = TAG_TOP + 3
    for x in range(INK_LEFT + 24, left - RULE_GAP):
        picture[rule_row][x] = RULE_COLOUR
    for x in range(left + width + RULE_GAP, INK_RIGHT - 23):
        picture[rule_row][x] = RULE_COLOUR


# --- coding, checking, writing -------------------------------------------------


def coded_plane_row(row_bytes):
    """Codes one plane row: maximal stretches, pieces of 63, single literals."""
    out = bytearray()
    i = 0
    while i < len(row_bytes):
        value = row_bytes[i]
        j = i
        while j < len(row_bytes) and row_bytes[j] == value:
            j += 1
        length = j - i
        while length > 0:
            piece = min(length, 63)
            if piece == 1 and value <= 192:
                out.append(value)
            else:
                out += bytes((192 + piece, value))
            length -= piece
        i = j
    return out


def coded_block_size(picture):
    size = HEADER_BYTES
    for plane in range(4):
        for y in range(HEIGHT):
            size += len(coded_plane_row(bytes(picture[y][plane::4])))
    return size


def check_picture(picture):
    for y in range(HEIGHT):
        for x in range(WIDTH):
            value = picture[y][x]
            if value > 127:
                raise SystemExit(f"make_logo: pixel ({x}, {y}) has colour {value}, above 127")
            inside = INK_TOP <= y <= INK_BOTTOM and INK_LEFT <= x <= INK_RIGHT
            if value and not inside:
                raise SystemExit(f"make_logo: pixel ({x}, {y}) is outside the ink area")


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_bytes(width, height, colour_type, rows, palette=None):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    data = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
    if palette is not None:
        data += png_chunk(b"PLTE", palette)
    data += png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b"")
    return data


def preview_bytes(picture, palette):
    rows = []
    for line in picture:
        wide = bytearray()
        for value in line:
            colour = bytes(widen(c) for c in palette[value])
            wide += colour * 2
        rows += [wide, wide]
    return png_bytes(WIDTH * 2, HEIGHT * 2, 2, rows)


def main():
    parser = argparse.ArgumentParser(description="Draws content/logo.png.")
    parser.add_argument("--output", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "logo.png"))
    parser.add_argument("--preview", help="also write a 2x true-colour preview PNG here")
    arguments = parser.parse_args()

    palette = make_palette()
    picture = [[0] * WIDTH for _ in range(HEIGHT)]
    shade_name(picture)
    draw_glints(picture)
    draw_tag_line(picture)
    check_picture(picture)

    size = coded_block_size(picture)
    print(f"coded picture block: {size} bytes (budget {BLOCK_BUDGET})")
    if size > BLOCK_BUDGET:
        raise SystemExit(f"make_logo: coded block of {size} bytes is over the budget of {BLOCK_BUDGET}")

    plte = b"".join(bytes(widen(c) for c in entry) for entry in palette)
    write_atomically(arguments.output, png_bytes(WIDTH, HEIGHT, 3, picture, plte))
    if arguments.preview:
        write_atomically(arguments.preview, preview_bytes(picture, palette))
    return 0


if __name__ == "__main__":
    sys.exit(main())
