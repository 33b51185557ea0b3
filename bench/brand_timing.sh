#!/usr/bin/env bash
# bbsad-brand, whole process: the median of 9 runs that make a board file and
# BBSAD.COM from the team's three files (the test build's make_team_board;
# the built-in content without it), beside the reference of one second.
#   bench/brand_timing.sh [BUILD_DIR]        (default build/default)
set -euo pipefail
build=${1:-build/default}
brand="$build/tools/bbsad-brand"
[[ -x "$brand" ]] || { echo "brand_timing.sh: $brand is missing; build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

content=()
if [[ -x "$build/tests/make_team_board" ]]; then
  "$build/tests/make_team_board" "$work"
  content=(--logo "$work/logo.jpg" --pages "$work/pages.txt" --end-screen "$work/screen.ans")
fi
median_ms() {
  local times=()
  for _ in 1 2 3 4 5 6 7 8 9; do
    local start end
    start=$(date +%s.%N)
    "$brand" "$@" >/dev/null
    end=$(date +%s.%N)
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", (e - s) * 1000 }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 5p
}
what=${content:+"the team's photograph, pages and end screen"}
echo "bbsad-brand from ${what:-the built-in content} (reference: well under 1,000 ms)"
printf "  -o board.bbs:  %8s ms (median of 9)\n" "$(median_ms "${content[@]}" -o "$work/board.bbs")"
if [[ -f "$build/share/bbsad/bbsad-com.image" ]]; then
  printf "  -o BOARD.COM:  %8s ms (median of 9)\n" "$(median_ms "${content[@]}" -o "$work/BOARD.COM")"
fi
