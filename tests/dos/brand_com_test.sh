#!/bin/bash
# A sysop's .COM: bbsad-brand, with a PATH that holds no compiler, assembler
# or linker, makes TEAM.COM from the team's board (a photograph for the
# logo, a pages file of 20 lines, an ANSI end screen). In DOSBox it runs to its end with 22 line
# feeds and leaves that end screen (end_of_show_test.sh), and its frames
# equal the host's run with the same three files, its logo fitted to the
# .COM's room as well (show_frames_test.sh).
# Usage: brand_com_test.sh BBSAD_BRAND MAKE_TEAM_BOARD BBSAD_ENDSCREEN HOST_BBSAD TOOLS_DIR CYCLES
set -u
brand=$1 make_board=$2 endscreen=$3 host=$4 tools=$5 cycles=$6
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/dosbox_harness.sh"
harness_require xdotool

board=$(mktemp -d "${TMPDIR:-/tmp}/bbsad-team-board.XXXXXX") || exit 1
trap 'rm -rf "$board"' EXIT
"$make_board" "$board" || { echo "FAIL: cannot write the team's board" >&2; exit 1; }
mkdir "$board/no-compilers"
content=(--logo "$board/logo.jpg" --pages "$board/pages.txt" --end-screen "$board/screen.ans")
env PATH="$board/no-compilers" "$brand" "${content[@]}" -o "$board/TEAM.COM" >"$board/brand.out" 2>&1 ||
  { echo "FAIL: bbsad-brand: $(head -n 1 "$board/brand.out")" >&2; exit 1; }
"$endscreen" "$board/screen.ans" "$board/screen.bin" ||
  { echo "FAIL: bbsad-endscreen refused the team's end screen" >&2; exit 1; }

bash "$here/end_of_show_test.sh" "$board/TEAM.COM" "$tools" "$board/screen.bin" "$cycles" || exit 1
bash "$here/show_frames_test.sh" "$board/TEAM.COM" "$host" "$tools" "$cycles" "${content[@]}" --logo-room com ||
  exit 1
echo "TEAM.COM from bbsad-brand runs like the host with the same board"
