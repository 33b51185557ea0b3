#!/usr/bin/env python3
"""Packs the workshop page's WebAssembly: emscripten inlines it in base64;
gzipped first it is less than half the size, and the page's script
(workshop.js) unpacks it with the browser's own DecompressionStream. The
page is rewritten whole or not at all.

    pack_wasm.py PAGE
"""
import base64
import gzip
import os
import re
import sys

MARKER = "@WORKSHOP_PACKED_WASM@"


def main():
    path = sys.argv[1]
    with open(path, encoding="utf-8") as page:
        text = page.read()
    inlined = re.search(r'wasmBinaryFile="data:application/octet-stream;base64,([A-Za-z0-9+/=]+)"', text)
    if inlined is None or text.count(MARKER) != 1:
        print(f"{path}: not a workshop page as emscripten writes it", file=sys.stderr)
        return 1
    wasm = base64.b64decode(inlined.group(1))
    packed = base64.b64encode(gzip.compress(wasm, 9, mtime=0)).decode()
    text = (text[:inlined.start(1)] + text[inlined.end(1):]).replace(MARKER, packed)
    temporary = path + ".packing"
    with open(temporary, "w", encoding="utf-8") as page:
        page.write(text)
    os.replace(temporary, path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
