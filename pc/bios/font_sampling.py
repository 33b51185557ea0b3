"""What the two font converters share: code page 437 as Unicode, sampling an
outline font drawn on a grid of square pixels (100 units each) at the centre
of every pixel, and writing a header whole or not at all. Used by
make_rom_font.py (the 8 x 8 font's 80h..FFh) and text_font/make_text_font.py
(the text mode's 8 x 16 font). Needs python3-fonttools."""

import os
import tempfile

UNITS_PER_PIXEL = 100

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


def sample(font_path, codes, rows, columns, ascent):
    """The glyphs of `codes` (code page 437 codes), each a list of `rows`
    rows of `columns` bits, the leftmost pixel the highest bit; `ascent` is
    the rows above the baseline."""
    from fontTools.pens.pointInsidePen import PointInsidePen
    from fontTools.ttLib import TTFont

    font = TTFont(font_path)
    if font["head"].unitsPerEm != rows * UNITS_PER_PIXEL:
        raise ValueError(f"{font_path}: not a {rows}-pixel font")
    cmap = font.getBestCmap()
    glyphs = font.getGlyphSet()
    half = UNITS_PER_PIXEL // 2
    result = []
    for code in codes:
        point = CP437[code]
        if point not in cmap:
            raise ValueError(f"{font_path}: no glyph for {code:02X}h (U+{point:04X})")
        glyph = glyphs[cmap[point]]
        drawn = []
        for y in range(rows):
            centre_y = ascent * UNITS_PER_PIXEL - (y * UNITS_PER_PIXEL + half)
            bits = 0
            for x in range(columns):
                pen = PointInsidePen(glyphs, (x * UNITS_PER_PIXEL + half, centre_y))
                glyph.draw(pen)
                bits = bits << 1 | (1 if pen.getResult() else 0)
            drawn.append(bits)
        result.append(drawn)
    return result


def write_atomically(path, text):
    """Writes the file whole or leaves what was there."""
    handle, temporary = tempfile.mkstemp(dir=os.path.dirname(path) or ".", prefix=".font-")
    try:
        with os.fdopen(handle, "w") as file:
            file.write(text)
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise
