#!/usr/bin/env python3
"""Makes one download in the workshop page, in headless Chromium from
file://, and writes its bytes: what a visitor would take away for the
files given, named as bbsad-brand's options. Prints make()'s lines.

    workshop_made.py WORKSHOP KIND OUTPUT [--logo F] [--pages F] [--end-screen F] [--board F]
    (77: no chromium; 1: the page refused, with its line)
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from chromium import SKIPPED, Chromium  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workshop_page import open_workshop, page_load, page_make  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("workshop")
    parser.add_argument("kind", choices=["bbs", "com", "exe", "html"])
    parser.add_argument("output")
    for slot in ("logo", "pages", "end-screen", "board"):
        parser.add_argument(f"--{slot}")
    args = parser.parse_args()
    given = {slot: getattr(args, slot.replace("-", "_")) for slot in ("logo", "pages", "end-screen", "board")}
    given = {slot: os.path.abspath(path) for slot, path in given.items() if path}
    with tempfile.TemporaryDirectory(prefix="bbsad-workshop-") as folder, Chromium() as browser:
        if browser is None:
            print("skipped: chromium is not on the PATH (apt-get install chromium)", file=sys.stderr)
            return SKIPPED
        page, problem = open_workshop(browser, args.workshop, folder)
        if page is None:
            print(f"workshop_made.py: {problem}", file=sys.stderr)
            return 1
        # load() names each file by its last part, as given from its folder.
        files = {slot: os.path.relpath(path, "/") for slot, path in given.items()}
        status, lines = page_load(page, "/", files, {})
        if status != "ok":
            print(f"workshop_made.py: load() refused: {lines}", file=sys.stderr)
            return 1
        status, made = page_make(page, args.kind, os.path.basename(args.output))
        if status != "ok":
            print(f"workshop_made.py: make('{args.kind}') refused: {made}", file=sys.stderr)
            return 1
        with open(args.output, "wb") as out:
            out.write(made)
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
