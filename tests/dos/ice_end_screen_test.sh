#!/bin/bash
# BBSAD.COM built with an iCE end screen, in DOSBox with a key already
# waiting: after the show, text memory holds the end screen and a
# screenshot shows attribute bit 7 as bright backgrounds (the program had
# the video BIOS turn blinking off). PAUSE keeps the screen for the shot.
# Usage: ice_end_screen_test.sh BBSADICE.COM TOOLS_DIR CELLS.bin CYCLES
set -u
program=$1 tools=$2 cells=$3 cycles=$4
source "$(dirname "${BASH_SOURCE[0]}")/dosbox_harness.sh"
harness_require xdotool
[ -f "$cells" ] || { echo "FAIL: no end screen at $cells" >&2; exit 1; }
harness_begin

cp "$program" "$DRIVE_C/BBSAD.COM"
cp "$tools/STUFFKEY.COM" "$tools/SCREEN.COM" "$DRIVE_C/"
harness_config "$cycles" <<'AUTOEXEC'
STUFFKEY.COM
BBSAD.COM
SCREEN.COM
PAUSE
AUTOEXEC
harness_start
harness_end_screen_shot

[ -f "$DRIVE_C/SCREEN.DMP" ] || fail "no screen dump after BBSAD.COM"
# Rows 0..21: PAUSE writes its line at the cursor, on row 22.
cmp -n 3520 "$cells" "$DRIVE_C/SCREEN.DMP" >&2 || fail "text memory after BBSAD.COM is not the end screen"
"$tools/text_backgrounds" "$SHOT" "$cells" || fail "the screenshot does not show bright backgrounds"
echo "BBSAD.COM showed the iCE end screen with bright backgrounds"
