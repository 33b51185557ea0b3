#!/usr/bin/env python3
"""The page's test mode against the program on the host: for each case, the
trace that bbsad.html#headless&...&trace puts into <pre id="trace"> in
headless Chromium must equal what `bbsad --headless ... --trace` writes.
The page is opened from file://, alone in a folder, and must ask for
nothing but itself. A bad address must show its one-line message and never
say done.

    page_trace_test.py PAGE BBSAD        (exit 77: skipped, no chromium)
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
from chromium import SKIPPED, Chromium  # noqa: E402

# (what it covers, frames or None, key frames)
CASES = [
    ("the show without a key, four sweeps and more", 3000, []),
    ("a key in the show, the way out and the end screen after it", 2500, [900]),
    ("a key waiting before the start, the run to its end", None, [0]),
    ("a key in the fade-in, the run to its end", None, [60]),
    ("a key at the end of a sweep, when a page is turned", None, [319]),
    ("two keys in a row: one is taken, one stays queued", None, [400, 401]),
    ("stopped in the switch-off", 40, [2]),
    ("keys given out of order and past the stop", 300, [700, 150]),
]


def fragment(frames, keys):
    items = ["headless"]
    if frames is not None:
        items.append(f"frames={frames}")
    items += [f"key-at={key}" for key in keys]
    return "&".join(items + ["trace"])


def native_trace(bbsad, frames, keys, work):
    path = os.path.join(work, "native.csv")
    command = [bbsad, "--headless", "--trace", path]
    if frames is not None:
        command += ["--frames", str(frames)]
    for key in keys:
        command += ["--key-at", str(key)]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    with open(path) as trace:
        return trace.read()


def page_result(page, url):
    page.navigate("about:blank")  # a new document, not a jump within the old one
    page.navigate(url)
    page.wait_for("document.title !== 'bbsad'", timeout=120)
    return (page.evaluate("document.title"),
            page.evaluate("document.getElementById('trace').textContent"))


def first_difference(expected, seen):
    expected_lines, seen_lines = expected.splitlines(), seen.splitlines()
    for number, (want, got) in enumerate(zip(expected_lines, seen_lines), start=1):
        if want != got:
            return f"line {number}: host '{want}', page '{got}'"
    return f"host {len(expected_lines)} lines, page {len(seen_lines)} lines"


def main():
    bbsad = sys.argv[2]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="bbsad-page-trace-") as work, Chromium() as browser:
        if browser is None:
            print("skipped: chromium is not on the PATH (apt-get install chromium)")
            return SKIPPED
        os.mkdir(os.path.join(work, "site"))
        page_path = os.path.join(work, "site", "bbsad.html")
        shutil.copyfile(sys.argv[1], page_path)
        browser.page.devtools.call("Network.enable")
        for what, frames, keys in CASES:
            expected = native_trace(bbsad, frames, keys, work)
            title, seen = page_result(browser.page, f"file://{page_path}#{fragment(frames, keys)}")
            if title == "done" and seen == expected:
                print(f"ok: {what}: {len(expected.splitlines()) - 1} frames alike")
            else:
                failures += 1
                detail = (first_difference(expected, seen) if title == "done"
                          else f"the page's title is '{title}'")
                print(f"FAILED: {what} (#{fragment(frames, keys)}): {detail}")

        # A bad address: the line that says what is wrong, no run, no "done".
        title, _ = page_result(browser.page, f"file://{page_path}#headless&trace")
        message = browser.page.evaluate("document.getElementById('message').textContent")
        if title != "done" and message.startswith("bbsad: headless needs key-at or frames"):
            print(f"ok: a bad address says: {message}")
        else:
            failures += 1
            print(f"FAILED: a bad address gave title '{title}' and message '{message}'")

        others = {url for url in browser.page.devtools.requests
                  if url.split("#")[0] not in ("about:blank", f"file://{page_path}")
                  and not url.startswith("data:")}
        if others:
            failures += 1
            print(f"FAILED: the page asked for more than itself: {sorted(others)}")
        else:
            print("ok: the page asked for nothing but itself")
    if failures:
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
