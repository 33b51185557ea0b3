#!/bin/bash
# BBSAD.COM whose end screen is an XBin with its own palette and font, made
# by bbsad-brand: in DOSBox (its own video BIOS) the program loads them
# through 10h/02h, 10h/12h and 11h/10h, and a screenshot of rows 0..21 shows
# the same dots as the host's recorded end screen of the same file. PAUSE
# keeps the screen for the shot (its line and the cursor are on row 22).
# Usage: end_screen_looks_test.sh BBSAD_BRAND HOST_BBSAD TOOLS_DIR CYCLES
set -u
brand=$1 host=$2 tools=$3 cycles=$4
source "$(dirname "${BASH_SOURCE[0]}")/dosbox_harness.sh"
harness_require xdotool python3
[ -x "$host" ] || { echo "skipped: no host build at $host" >&2; exit "$SKIP"; }
harness_begin

# An XBin of 80 x 22 cells, no blinking attribute, with 16 colours unlike
# the standard ones and a font unlike the ROM's: each glyph a pattern of
# its code and line.
python3 - "$WORK/looks.xb" <<'PY' || fail "cannot write the XBin"
import struct, sys
palette = bytes(((i * 23 + 7) % 64) for i in range(48))
font = bytes(((g * 7) ^ (l * 37) ^ (0xFF if l in (0, 15) else 0)) & 0xFF for g in range(256) for l in range(16))
cells = bytearray()
for r in range(22):
    for c in range(80):
        cells += bytes([(r * 80 + c) % 256, ((r % 7) + 1) << 4 | ((c * 5 + r) % 15 + 1)])
with open(sys.argv[1], "wb") as out:
    out.write(b"XBIN\x1a" + struct.pack("<HHBB", 80, 22, 16, 0x03) + palette + font + bytes(cells))
PY
"$brand" --end-screen "$WORK/looks.xb" -o "$WORK/LOOKS.COM" >"$WORK/brand.out" 2>&1 ||
  fail "bbsad-brand: $(head -n 1 "$WORK/brand.out")"
"$host" --headless --key-at 0 --end-screen "$WORK/looks.xb" --record "$WORK/host" >/dev/null 2>"$WORK/host.err" ||
  fail "the host build failed: $(head -n 1 "$WORK/host.err")"
last=$(ls "$WORK/host" | tail -n 1)

cp "$WORK/LOOKS.COM" "$DRIVE_C/BBSAD.COM"
cp "$tools/STUFFKEY.COM" "$DRIVE_C/"
harness_config "$cycles" <<'AUTOEXEC'
STUFFKEY.COM
BBSAD.COM
PAUSE
AUTOEXEC
harness_start
harness_end_screen_shot
"$tools/text_rows_match" "$SHOT" "$WORK/host/$last" 22 ||
  fail "BBSAD.COM's end screen in DOSBox is not the host's with the same palette and font"
echo "BBSAD.COM loaded the end screen's own palette and font as the host shows them"
