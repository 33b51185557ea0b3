#!/usr/bin/env python3
"""bbsad.html is one file of at most 200 KiB with its WebAssembly inlined
(page_trace_test.py opens it alone in a folder and sees it ask for nothing
else). Prints its size and its gzipped size.

    page_file_test.py PAGE
"""
import gzip
import re
import sys

LARGEST = 200 * 1024


def main():
    page = open(sys.argv[1], "rb").read()
    text = page.decode("utf-8")
    print(f"bbsad.html: {len(page)} bytes, {len(gzip.compress(page, 9))} gzipped "
          f"(at most {LARGEST})")
    failures = []
    if len(page) > LARGEST:
        failures.append(f"it is {len(page) - LARGEST} bytes over {LARGEST}")
    if not re.search(r'wasmBinaryFile\s*=\s*"data:application/octet-stream;base64,', text):
        failures.append("its WebAssembly is not inlined")
    for failure in failures:
        print(f"FAILED: {failure}")
    if failures:
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
