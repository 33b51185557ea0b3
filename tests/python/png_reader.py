"""PNG files as the tests see them, with the standard library only: the
8-bit, non-interlaced pictures that Chromium, bbsad and its tools write."""
import struct
import zlib


def _unfilter(data, width, height, bpp):
    """The scanlines of a PNG's image data, their filters undone."""
    stride = width * bpp
    rows = []
    previous = bytearray(stride)
    offset = 0
    for _ in range(height):
        kind = data[offset]
        line = bytearray(data[offset + 1:offset + 1 + stride])
        offset += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                corner = previous[i - bpp] if i >= bpp else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    return rows


def decode_png(png):
    """(width, height, rows): each row a list of (r, g, b) tuples. Reads the
    8-bit, non-interlaced PNGs that Chromium and bbsad write: grey, RGB,
    palette, grey with alpha, RGBA (alpha is dropped)."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    offset, data, palette = 8, b"", None
    width = height = depth = colour_type = interlace = None
    while offset < len(png):
        length, kind = struct.unpack(">I4s", png[offset:offset + 8])
        body = png[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            data += body
        offset += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour_type)
    if depth != 8 or interlace != 0 or channels is None:
        raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour_type}")
    rows = []
    for line in _unfilter(zlib.decompress(data), width, height, channels):
        if colour_type == 3:
            rows.append([palette[index] for index in line])
        elif colour_type in (0, 4):
            rows.append([(line[i],) * 3 for i in range(0, len(line), channels)])
        else:
            rows.append([tuple(line[i:i + 3]) for i in range(0, len(line), channels)])
    return width, height, rows
