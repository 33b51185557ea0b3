#!/usr/bin/env python3
"""workshop.html is one file of at most 640 KiB, 256 KiB gzipped, with its
WebAssembly packed in it (workshop_test.py opens it alone in a folder and
sees it ask for nothing else). Prints its size and its gzipped size.

    workshop_file_test.py WORKSHOP
"""
import base64
import gzip
import re
import sys

LARGEST = 640 * 1024
LARGEST_GZIPPED = 256 * 1024


def main():
    page = open(sys.argv[1], "rb").read()
    text = page.decode("utf-8")
    gzipped = len(gzip.compress(page, 9))
    print(f"workshop.html: {len(page)} bytes, {gzipped} gzipped (at most {LARGEST}, {LARGEST_GZIPPED})")
    failures = []
    if len(page) > LARGEST:
        failures.append(f"it is {len(page) - LARGEST} bytes over {LARGEST}")
    if gzipped > LARGEST_GZIPPED:
        failures.append(f"gzipped it is {gzipped - LARGEST_GZIPPED} bytes over {LARGEST_GZIPPED}")
    packed = re.search(r"workshopPackedWasm\s*=\s*['\"]([A-Za-z0-9+/=]+)['\"]", text)
    if packed is None:
        failures.append("its WebAssembly is not packed in it")
    elif gzip.decompress(base64.b64decode(packed.group(1)))[:4] != b"\0asm":
        failures.append("what is packed in it is not WebAssembly")
    for failure in failures:
        print(f"FAILED: {failure}")
    if failures:
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
