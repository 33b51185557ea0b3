#!/usr/bin/env python3
"""Draws the end screen and writes it as content/endscreen.bin.

The file is 80 x 25 text cells, character then attribute (code page 437), as
colour text memory holds them: a rule, the board's name in shaded block
letters with a drop shadow, a second rule, seven framed lines of text, and
three blank rows where the cursor is left.

    python3 content/make_endscreen.py [--output PATH] [--show]

--show also prints the screen to the terminal with ANSI colours.
"""

import argparse
import os
import sys

from atomic_file import write_atomically

COLUMNS, ROWS = 80, 25
BLANK = (0x20, 0x0F)

FULL_BLOCK, LOWER_HALF, LEFT_HALF, RIGHT_HALF, UPPER_HALF = 0xDB, 0xDC, 0xDD, 0xDE, 0xDF
SMALL_SQUARE, MIDDLE_DOT = 0xFE, 0xFA

WHITE, LIGHT_GREY, DARK_GREY, DARK_ON_LIGHT = 0x0F, 0x07, 0x08, 0x78
RED, LIGHT_RED, YELLOW = 0x04, 0x0C, 0x0E
BLUE, LIGHT_BLUE, LIGHT_CYAN = 0x01, 0x09, 0x0B

# --- the block letters -----------------------------------------------------

# '#' full block, '^' upper half, '_' lower half, '[' left half, ']' right
# half, ' ' empty. Stems are two cells wide and bars one row high, which
# looks square in 9 x 16 cells.
CELL_CHARACTERS = {
    "#": FULL_BLOCK, "^": UPPER_HALF, "_": LOWER_HALF, "[": LEFT_HALF, "]": RIGHT_HALF,
}
BIG_LETTERS = {
    "G": ["_#####_",
          "##   ^^",
          "##     ",
          "##     ",
          "##  ###",
          "##   ##",
          "##   ##",
          "##   ##",
          "^#####^"],
    "L": ["##    ",
          "##    ",
          "##    ",
          "##    ",
          "##    ",
          "##    ",
          "##    ",
          "##    ",
          "^#####"],
    "A": ["_#####_",
          "##   ##",
          "##   ##",
          "##   ##",
          "#######",
          "##   ##",
          "##   ##",
          "##   ##",
          "##   ##"],
    "S": ["_######",
          "##     ",
          "##     ",
          "##     ",
          "^#####_",
          "     ##",
          "     ##",
          "     ##",
          "######^"],
    "O": ["_#####_",
          "##   ##",
          "##   ##",
          "##   ##",
          "##   ##",
          "##   ##",
          "##   ##",
          "##   ##",
          "^#####^"],
    "W": ["##     ##",
          "##     ##",
          "##     ##",
          "##     ##",
          "##  #  ##",
          "##  #  ##",
          "##  #  ##",
          "##  #  ##",
          "^#######^"],
    " ": [" "] * 9,
}
NAME = "GLASS OWL"
NAME_TOP = 2
LETTER_GAP = 2
# The face colour of each letter row: white above, light grey below, split
# by a dark half-row band (dark grey over light grey), lit again at the base.
ROW_SHADES = [WHITE, WHITE, WHITE, LIGHT_GREY, DARK_ON_LIGHT,
              LIGHT_GREY, LIGHT_GREY, LIGHT_GREY, WHITE]
SHADOW = DARK_GREY

# --- the text --------------------------------------------------------------

# Each line: (text, colour of the text, colours of the frame: squares, dots).
# Words between '*' are set in white.
TEXT_LINES = [
    ("*THE GLASS OWL BBS*  -  dial +1 555 0142", YELLOW, (RED, LIGHT_RED)),
    ("open *24 hours*  -  300 to 33600 baud, V.32bis / V.34", YELLOW, (RED, LIGHT_RED)),
    ("*40* file areas, *1.2 GB* of demos, music, art & tools", YELLOW, (RED, LIGHT_RED)),
    ("echo mail from *DRIFTWIRE NET* and *QUIETWAVE*", YELLOW, (RED, LIGHT_RED)),
    ("sysop *Lamplighter*  -  co-sysops Tern & Mister Kettle", YELLOW, (RED, LIGHT_RED)),
    ("running *OWLPOST/2*  -  new callers welcome", YELLOW, (RED, LIGHT_RED)),
    ("thanks for watching  -  *see you online*", LIGHT_CYAN, (BLUE, LIGHT_BLUE)),
]
FRAME_LEFT, FRAME_RIGHT = 6, 73  # columns of the outer squares


class Screen:
    def __init__(self):
        self.cells = [[BLANK] * COLUMNS for _ in range(ROWS)]

    def put(self, row, column, character, attribute):
        self.cells[row][column] = (character, attribute)

    def to_bytes(self):
        return bytes(b for line in self.cells for cell in line for b in cell)


def draw_rule(screen, row, character):
    """Block characters across columns 1..78, dark at the ends, white in the
    middle."""
    for column in range(1, 79):
        distance = min(column - 1, 78 - column)
        shade = DARK_GREY if distance < 8 else LIGHT_GREY if distance < 22 else WHITE
        screen.put(row, column, character, shade)


def name_width():
    return sum(len(BIG_LETTERS[c][0]) for c in NAME) + LETTER_GAP * (len(NAME) - 1)


def draw_name(screen):
    left = (COLUMNS - name_width() - 1) // 2
    ink = {}
    column = left
    for letter in NAME:
        grid = BIG_LETTERS[letter]
        for row, line in enumerate(grid):
            for offset, mark in enumerate(line):
                if mark != " ":
                    ink[(NAME_TOP + row, column + offset)] = (mark, ROW_SHADES[row])
        column += len(grid[0]) + LETTER_GAP
    # The shadow falls one cell right and one row down, behind the letters.
    for (row, column), (mark, _) in ink.items():
        shadow = (row + 1, column + 1)
        if shadow not in ink:
            screen.put(shadow[0], shadow[1], CELL_CHARACTERS[mark], SHADOW)
    for (row, column), (mark, shade) in ink.items():
        character = CELL_CHARACTERS[mark]
        if shade == DARK_ON_LIGHT:
            # A full cell of the band row: dark grey over light grey.
            character = UPPER_HALF if mark == "#" else character
        screen.put(row, column, character, shade)


def spans_of(text, plain):
    """Splits '*'-marked text into (piece, attribute) spans."""
    spans = []
    for index, piece in enumerate(text.split("*")):
        if piece:
            spans.append((piece, WHITE if index % 2 else plain))
    return spans


def draw_text_line(screen, row, text, plain, frame):
    squares, dots = frame
    screen.put(row, FRAME_LEFT, SMALL_SQUARE, squares)
    screen.put(row, FRAME_RIGHT, SMALL_SQUARE, squares)
    spans = spans_of(text, plain)
    length = sum(len(piece) for piece, _ in spans)
    inner = FRAME_RIGHT - FRAME_LEFT - 1
    start = FRAME_LEFT + 1 + (inner - length - 2) // 2 + 1
    for column in range(FRAME_LEFT + 2, start - 1, 2):
        screen.put(row, column, MIDDLE_DOT, dots)
    end = start + length
    for column in range(FRAME_RIGHT - 2, end, -2):
        screen.put(row, column, MIDDLE_DOT, dots)
    column = start
    for piece, attribute in spans:
        for character in piece:
            screen.put(row, column, ord(character), attribute)
            column += 1


def build_screen():
    screen = Screen()
    draw_rule(screen, 0, LOWER_HALF)
    draw_name(screen)
    draw_rule(screen, 14, UPPER_HALF)
    for index, (text, plain, frame) in enumerate(TEXT_LINES):
        draw_text_line(screen, 15 + index, text, plain, frame)
    return screen


# --- output ------------------------------------------------------------------

# The 16 text colours as the terminal's ANSI colour numbers.
ANSI_COLOURS = [0, 4, 2, 6, 1, 5, 3, 7, 60, 64, 62, 66, 61, 65, 63, 67]
GLYPHS = {0x20: " ", FULL_BLOCK: "\u2588", LOWER_HALF: "\u2584", LEFT_HALF: "\u258c",
          RIGHT_HALF: "\u2590", UPPER_HALF: "\u2580", SMALL_SQUARE: "\u25a0",
          MIDDLE_DOT: "\u00b7"}


def show(screen):
    for line in screen.cells:
        text = []
        for character, attribute in line:
            foreground = 30 + ANSI_COLOURS[attribute & 0x0F]
            background = 40 + ANSI_COLOURS[(attribute >> 4) & 0x07]
            text.append(f"\x1b[{foreground};{background}m{GLYPHS.get(character, chr(character))}")
        print("".join(text) + "\x1b[0m")


def main():
    parser = argparse.ArgumentParser(description="Draws content/endscreen.bin.")
    parser.add_argument("--output", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "endscreen.bin"))
    parser.add_argument("--show", action="store_true", help="print the screen with ANSI colours")
    arguments = parser.parse_args()
    screen = build_screen()
    data = screen.to_bytes()
    assert len(data) == 2 * COLUMNS * ROWS
    write_atomically(arguments.output, data)
    if arguments.show:
        show(screen)
    return 0


if __name__ == "__main__":
    sys.exit(main())
