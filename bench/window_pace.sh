#!/usr/bin/env bash
# How soon the window ends and how well it keeps pace, in the situations of
# tests/faults/window_faults.sh, which checks what happens there but times
# nothing: each figure beside its reference.
#
#   bench/window_pace.sh [BUILD_DIR] [RUNS]     (default build/default, 3)
#
# For each scenario it runs the fault script RUNS times and prints the median
# and the range of what the script reports: the time from the signal or the
# close to the end of the process (reference: 1,000 ms), and the frames per
# second presented across a key flood or a window hidden for 3 s (reference:
# the adapter's 70.086, within 1 %).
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

# median, lowest and highest of the numbers on standard input
spread() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit }
  printf "median %s (%s..%s, %d runs)", v[int((NR + 1) / 2)], v[1], v[NR], NR }'; }

measure() {
  local scenario=$1 pattern=$2 reference=$3 values=()
  for _ in $(seq "$runs"); do
    local out
    out=$(sh "$faults" "$build/bbsad" "$build/tests/close_window" "$build/tests/check_finished_outputs" \
      "$scenario" 2>&1) || {
      echo "$scenario: the fault script failed: $(printf '%s\n' "$out" | tail -n 1)" >&2
      continue
    }
    [[ $out == *skipped* ]] && { echo "$scenario: $(printf '%s\n' "$out" | tail -n 1)"; return; }
    values+=("$(printf '%s\n' "$out" | sed -n "s/$pattern/\\1/p" | head -n 1)")
  done
  printf '%-26s %s, reference %s\n' "$scenario:" "$(printf '%s\n' "${values[@]}" | spread)" "$reference"
}

echo "== time to end (ms)"
for scenario in signal-headless-int signal-window-int signal-window-term close-wmdelete-show \
  close-windowkill-show close-wmdelete-endscreen; do
  measure "$scenario" '^ended in \([0-9]*\) ms.*' "1000 ms"
done
echo
echo "== pace (frames a second presented)"
for scenario in key-flood hidden-unmap hidden-minimise; do
  measure "$scenario" '^[0-9]* frames in [0-9.]* s: \([0-9.]*\) a second$' "70.086 (69.385..70.787)"
done
