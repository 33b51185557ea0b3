#!/bin/bash
# The DOS program a visitor takes away from the workshop page: TEAM.COM made
# in the page (headless Chromium) from the team's board (a photograph for
# the logo, a pages file, an ANSI end screen) runs in DOSBox to its end with
# 22 line feeds and leaves that end screen (tests/dos/end_of_show_test.sh).
# Usage: workshop_dos_test.sh WORKSHOP MAKE_TEAM_BOARD BBSAD_ENDSCREEN TOOLS_DIR CYCLES
# (77: no chromium, DOSBox or Xvfb)
set -u
workshop=$1 make_board=$2 endscreen=$3 tools=$4 cycles=$5
here="$(dirname "${BASH_SOURCE[0]}")"
for tool in dosbox Xvfb; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed" >&2; exit 77; }
done

board=$(mktemp -d "${TMPDIR:-/tmp}/bbsad-workshop-dos.XXXXXX") || exit 1
trap 'rm -rf "$board"' EXIT
"$make_board" "$board" || { echo "FAIL: cannot write the team's board" >&2; exit 1; }
"${PYTHON:-python3}" "$here/workshop_made.py" "$workshop" com "$board/TEAM.COM" --logo "$board/logo.jpg" \
  --pages "$board/pages.txt" --end-screen "$board/screen.ans" >"$board/made.out" 2>&1
status=$?
[ "$status" -eq 77 ] && { cat "$board/made.out" >&2; exit 77; }
[ "$status" -eq 0 ] || { echo "FAIL: the workshop: $(tail -n 1 "$board/made.out")" >&2; exit 1; }
"$endscreen" "$board/screen.ans" "$board/screen.bin" ||
  { echo "FAIL: bbsad-endscreen refused the team's end screen" >&2; exit 1; }

bash "$here/../dos/end_of_show_test.sh" "$board/TEAM.COM" "$tools" "$board/screen.bin" "$cycles" || exit 1
echo "TEAM.COM from the workshop page runs to its end in DOSBox"
