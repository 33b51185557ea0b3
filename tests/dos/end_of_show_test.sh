#!/bin/bash
# BBSAD.COM in DOSBox with a key already waiting: the show ends by itself,
# writes exactly 22 line feeds (bytes 0Ah) to standard output and leaves the
# end screen in text memory. Run twice: with standard output redirected (the
# line feeds go to the file, the cursor stays at row 0) and on the console
# (the cursor ends at row 22, column 0).
# Usage: end_of_show_test.sh BBSAD.COM TOOLS_DIR END_SCREEN_BIN CYCLES
set -u
program=$1 tools=$2 end_screen=$3 cycles=$4
source "$(dirname "${BASH_SOURCE[0]}")/dosbox_harness.sh"
harness_require
[ -f "$end_screen" ] || { echo "FAIL: no end screen at $end_screen" >&2; exit 1; }
harness_begin

cp "$program" "$DRIVE_C/BBSAD.COM"
cp "$tools/STUFFKEY.COM" "$tools/SCREEN.COM" "$DRIVE_C/"
harness_config "$cycles" <<'AUTOEXEC'
STUFFKEY.COM
BBSAD.COM > OUT.TXT
SCREEN.COM
REN SCREEN.DMP REDIR.DMP
STUFFKEY.COM
BBSAD.COM
SCREEN.COM
AUTOEXEC
harness_start
harness_wait 90

printf '\n%.0s' $(seq 22) >"$WORK/line_feeds"
[ -f "$DRIVE_C/OUT.TXT" ] || fail "BBSAD.COM's redirected output is missing"
cmp "$WORK/line_feeds" "$DRIVE_C/OUT.TXT" >&2 ||
  fail "standard output is not 22 bytes 0Ah: $(od -An -tx1 "$DRIVE_C/OUT.TXT" | head -c 200)"

# Text memory, then the cursor's row and column.
check_dump() {
  local dump=$1 row=$2 what=$3
  [ -f "$dump" ] || fail "no screen dump after the $what run"
  cmp -n 4000 "$end_screen" "$dump" >&2 ||
    fail "text memory after the $what run is not the end screen"
  local cursor
  cursor=$(od -An -tu1 -j 4000 "$dump" | tr -s ' ' | sed 's/^ //')
  [ "$cursor" = "$row 0" ] ||
    fail "cursor after the $what run at row, column $cursor; expected $row 0"
}
check_dump "$DRIVE_C/REDIR.DMP" 0 redirected
check_dump "$DRIVE_C/SCREEN.DMP" 22 console
echo "BBSAD.COM ended with 22 line feeds and the end screen, cursor at row 22"
