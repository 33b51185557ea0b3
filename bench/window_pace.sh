#!/usr/bin/env bash
# How soon the window ends and how well it keeps pace, in the situations of
# tests/faults/window_faults.sh, which checks what happens there but times
# nothing: each figure beside its reference, one line each.
#
#   bench/window_pace.sh [BUILD_DIR] [RUNS]     (default build/default, 3)
#
# For each scenario it runs the fault script RUNS times and prints the median
# and the spread of what the script reports: the time from the signal or the
# close to the end of the process (reference: 1,000 ms), and the frames per
# second presented across a key flood or a window hidden for 3 s (reference:
# the adapter's 70.086, goal within 1 %).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/default}
runs=${2:-3}
faults="$here/../tests/faults/window_faults.sh"
for file in "$build/bbsad" "$build/tests/close_window" "$build/tests/check_finished_outputs"; do
  if [[ ! -x "$file" ]]; then
    echo "window_pace.sh: $file is missing; build first: cmake --build --preset default" >&2
    exit 1
  fi
done

# NAME REFERENCE UNIT GOAL, the values on standard input: median, spread,
# reference and ratio.
report() {
  sort -g | awk -v name="$1" -v r="$2" -v unit="$3" -v goal="$4" '
    { v[NR] = $1 }
    END {
      if (NR == 0) { printf "%-40s no figure\n", name ":"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%-40s median %8.3f %-3s (spread %.3f..%.3f, %d runs); reference %s %s; ratio %.3g x (goal %s)\n",
             name ":", m, unit, v[1], v[NR], NR, r, unit, m / r, goal
    }'
}

# SCENARIO PATTERN: the figure the fault script prints, once per run.
measure() {
  local scenario=$1 pattern=$2
  for _ in $(seq "$runs"); do
    local out
    out=$(sh "$faults" "$build/bbsad" "$build/tests/close_window" "$build/tests/check_finished_outputs" \
      "$scenario" 2>&1) || {
      echo "$scenario: the fault script failed: $(printf '%s\n' "$out" | tail -n 1)" >&2
      continue
    }
    [[ $out == *skipped* ]] && { echo "$scenario: $(printf '%s\n' "$out" | tail -n 1)" >&2; return; }
    printf '%s\n' "$out" | sed -n "s/$pattern/\\1/p" | head -n 1
  done
}

for scenario in signal-headless-int signal-window-int signal-window-term close-wmdelete-show \
  close-windowkill-show close-wmdelete-endscreen; do
  measure "$scenario" '^ended in \([0-9]*\) ms.*' | report "end after $scenario" 1000 ms "<= 1 x"
done
for scenario in key-flood hidden-unmap hidden-minimise; do
  measure "$scenario" '^[0-9]* frames in [0-9.]* s: \([0-9.]*\) a second$' |
    report "pace with $scenario" 70.086 fps "0.99..1.01 x"
done
