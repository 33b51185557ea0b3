#!/usr/bin/env python3
"""The photo fit beside ImageMagick, from the same run.

For each photo bbsad_make_photos writes, the median wall time and the peak
memory of two whole processes:
  ours:        bbsad-picture PHOTO OUT --dos-image bbsad-com.image
               (fitted into BBSAD.COM's room, trying sizes and colour counts)
  ImageMagick: convert PHOTO -resize 640x200 -colors 248 OUT.png

  bench/picture_fit_timing.py [BUILD_DIR [RUNS]]   (default build/default, 5)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def find_convert():
    for candidate in ("/usr/bin/convert-im6.q16", "/usr/bin/convert", shutil.which("convert")):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return None


def run(command):
    """Wall seconds and peak resident KiB of one process."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    errors = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if child.returncode != 0:
        sys.exit(f"picture_fit_timing.py: {' '.join(command)} failed: {errors.strip()}")
    return seconds, usage.ru_maxrss


def median_of(command, runs):
    timings = [run(command) for _ in range(runs)]
    return statistics.median(t for t, _ in timings), max(m for _, m in timings)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    picture = os.path.join(build, "tools", "bbsad-picture")
    image = os.path.join(build, "share", "bbsad", "bbsad-com.image")
    maker = os.path.join(build, "bench", "bbsad_make_photos")
    for needed in (picture, image, maker):
        if not os.path.exists(needed):
            sys.exit(f"picture_fit_timing.py: {needed} is missing; build first")
    convert = find_convert()
    if convert is None:
        print("photo fit: skipped (ImageMagick's convert is not installed)")
        return 77
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([maker, work], check=True)
        photos = sorted(f for f in os.listdir(work) if f.endswith(".jpg"))
        print(f"{'photo':>22} {'ours ms':>9} {'MiB':>6} {'ImageMagick ms':>15} {'MiB':>6} {'ours / IM':>10}")
        for name in photos:
            photo = os.path.join(work, name)
            ours, our_peak = median_of([picture, photo, os.path.join(work, "out.pic"), "--dos-image", image], runs)
            theirs, their_peak = median_of(
                [convert, photo, "-resize", "640x200", "-colors", "248", os.path.join(work, "out.png")], runs)
            print(f"{name:>22} {ours * 1000:9.1f} {our_peak / 1024:6.1f} {theirs * 1000:15.1f} "
                  f"{their_peak / 1024:6.1f} {ours / theirs:10.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
