#!/usr/bin/env python3
"""Packs the workshop page's WebAssembly and the board page's image into it:
emscripten inlines the WebAssembly in base64; gzipped first it is less than
half the size. The page image holds its own WebAssembly in base64, which
packs far smaller as bytes: it is packed as the text before that run, the
bytes, and the text after it, the first two lengths ahead (32-bit little
endian), gzipped. Both are gzipped by zopfli (Debian's zopfli), which
finds a smaller deflate stream than zlib's best; any gzip reader reads
it. The page's script (workshop.js) unpacks both with the
browser's own DecompressionStream. The page is rewritten whole or not at
all.

    pack_wasm.py PAGE PAGE_IMAGE
"""
import base64
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

MARKER = "@WORKSHOP_PACKED_WASM@"
PAGE_MARKER = "@WORKSHOP_PACKED_PAGE@"


def gzipped(data):
    zopfli = shutil.which("zopfli")
    if zopfli is None:
        raise ValueError("pack_wasm.py: needs zopfli (apt-get install zopfli)")
    with tempfile.TemporaryDirectory() as folder:
        raw = os.path.join(folder, "data")
        with open(raw, "wb") as file:
            file.write(data)
        return subprocess.run([zopfli, "--gzip", "-c", raw], check=True, stdout=subprocess.PIPE).stdout


def packed_page_image(path):
    image = open(path, "rb").read()
    inlined = re.search(rb"base64,([A-Za-z0-9+/=]{1000,})", image)
    if inlined is None:
        raise ValueError(f"{path}: holds no WebAssembly in base64")
    wasm = base64.b64decode(inlined.group(1))
    if base64.b64encode(wasm) != inlined.group(1):
        raise ValueError(f"{path}: its base64 does not come back the same")
    before, after = image[:inlined.start(1)], image[inlined.end(1):]
    return gzipped(struct.pack("<II", len(before), len(wasm)) + before + wasm + after)


def main():
    path, image_path = sys.argv[1], sys.argv[2]
    with open(path, encoding="utf-8") as page:
        text = page.read()
    inlined = re.search(r'wasmBinaryFile="data:application/octet-stream;base64,([A-Za-z0-9+/=]+)"', text)
    if inlined is None or text.count(MARKER) != 1 or text.count(PAGE_MARKER) != 1:
        print(f"{path}: not a workshop page as emscripten writes it", file=sys.stderr)
        return 1
    try:
        image = packed_page_image(image_path)
    except ValueError as problem:
        print(problem, file=sys.stderr)
        return 1
    wasm = base64.b64decode(inlined.group(1))
    try:
        packed = base64.b64encode(gzipped(wasm)).decode()
    except ValueError as problem:
        print(problem, file=sys.stderr)
        return 1
    text = (text[:inlined.start(1)] + text[inlined.end(1):]).replace(MARKER, packed)
    text = text.replace(PAGE_MARKER, base64.b64encode(image).decode())
    temporary = path + ".packing"
    with open(temporary, "w", encoding="utf-8") as page:
        page.write(text)
    os.replace(temporary, path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
