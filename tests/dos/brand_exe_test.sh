#!/bin/bash
# A sysop's .EXE: bbsad-brand makes a board file of the team's board, its
# photograph given the picture block's whole room (more than BBSAD.COM has),
# and TEAM.EXE from it. In DOSBox it runs to its end with 22 line feeds and
# leaves the end screen (end_of_show_test.sh), and its frames equal the
# host's run of the same board file (show_frames_test.sh).
# Usage: brand_exe_test.sh BBSAD_BRAND MAKE_TEAM_BOARD BBSAD_ENDSCREEN HOST_BBSAD TOOLS_DIR CYCLES COM_ROOM
set -u
brand=$1 make_board=$2 endscreen=$3 host=$4 tools=$5 cycles=$6 com_room=$7
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/dosbox_harness.sh"
harness_require xdotool

board=$(mktemp -d "${TMPDIR:-/tmp}/bbsad-team-exe.XXXXXX") || exit 1
trap 'rm -rf "$board"' EXIT
"$make_board" "$board" || { echo "FAIL: cannot write the team's board" >&2; exit 1; }
"$brand" --logo "$board/logo.jpg" --pages "$board/pages.txt" --end-screen "$board/screen.ans" \
  -o "$board/team.bbs" >"$board/brand.out" 2>&1 ||
  { echo "FAIL: bbsad-brand: $(head -n 1 "$board/brand.out")" >&2; exit 1; }
"$brand" --board "$board/team.bbs" -o "$board/TEAM.EXE" >"$board/exe.out" 2>&1 ||
  { echo "FAIL: bbsad-brand: $(head -n 1 "$board/exe.out")" >&2; exit 1; }
block=$(sed -n 's/.*picture block \([0-9,]*\) of .*/\1/p' "$board/exe.out" | tr -d ,)
[ -n "$block" ] && [ "$block" -gt "$com_room" ] ||
  { echo "FAIL: the logo's block (${block:-?} bytes) is not larger than BBSAD.COM's room ($com_room)" >&2; exit 1; }
"$endscreen" "$board/screen.ans" "$board/screen.bin" ||
  { echo "FAIL: bbsad-endscreen refused the team's end screen" >&2; exit 1; }

bash "$here/end_of_show_test.sh" "$board/TEAM.EXE" "$tools" "$board/screen.bin" "$cycles" || exit 1
bash "$here/show_frames_test.sh" "$board/TEAM.EXE" "$host" "$tools" "$cycles" --board "$board/team.bbs" || exit 1
echo "TEAM.EXE, its picture block of $block bytes in a segment of its own, runs like the host"
