#!/bin/bash
# The lowest DOSBox "cycles=fixed N" at which BBSAD.COM still holds every
# refresh, found by bisection, for one of three parts of the run:
#
# - the whole show (default): each N tried is one run of
#   tests/dos/capture_steps_test.sh with all seven page turns: the show from
#   the end of the fade from black through seven sweeps and into the fade to
#   white, captured as video in DOSBox and decoded with ffmpeg; every frame
#   must show the one before moved by one pixel (a missed refresh repeats or
#   tears a frame);
# - --key-in-turn: the key comes at the keyboard poll that puts the first
#   step of the fade to white into the refresh of the seventh page turn
#   (KEYTSR.COM), the heaviest refresh the show can have; a key that arrives
#   at any other time leaves the figure of the plain run;
# - --leave: tests/dos/leave_frames_test.sh, the refreshes from the fade's
#   white frame to text mode (79), equal to the host's in order.
#
# DOSBox's default for real-mode programs is 3,000 cycles (about a 386SX at
# 16 MHz); 2,000 is about a 286 at 12 MHz, the slowest machine the show is
# made for. The last line gives the figure beside both.
#
# Usage: bench/dos_cycles.sh [--key-in-turn | --leave] BUILD_DIR [LOW HIGH [STEP]]
#   BUILD_DIR  a built tree (BBSAD.COM, bbsad, tests/dos/frame_steps,
#              tests/dos/leave_frames, tests/dos/KEYTSR.COM)
#   LOW HIGH   the range searched (default 1000 20000); HIGH must pass
#   STEP       stop when the range is this narrow (default 50)
# The last line is the figure: "... every refresh: N (within STEP) ...".
set -u
mode=show
case "${1:-}" in
  --key-in-turn) mode=key-in-turn; shift ;;
  --leave) mode=leave; shift ;;
esac
build=${1:?usage: dos_cycles.sh [--key-in-turn | --leave] BUILD_DIR [LOW HIGH [STEP]]}
low=${2:-1000} high=${3:-20000} step=${4:-50}
program="$build/BBSAD.COM"
tests_dir="$(dirname "${BASH_SOURCE[0]}")/../tests/dos"
case "$mode" in
  leave)
    probe="$tests_dir/leave_frames_test.sh"
    probe_arguments=("$program" "$build/bbsad" "$build/tests/dos")
    inputs=("$program" "$build/bbsad" "$build/tests/dos/leave_frames" "$build/tests/dos/KEYTSR.COM")
    what="the refreshes from the white frame to text mode are the host's, frame for frame"
    ;;
  *)
    probe="$tests_dir/capture_steps_test.sh"
    probe_arguments=("$program" "$build/tests/dos/frame_steps")
    inputs=("$program" "$build/tests/dos/frame_steps")
    what="the show moves one pixel every refresh"
    [ "$mode" = show ] || what="the show moves one pixel every refresh with the key in a page turn"
    ;;
esac
for input in "${inputs[@]}"; do
  [ -e "$input" ] || { echo "dos_cycles: $input is missing; build $build first" >&2; exit 1; }
done
export BBSAD_KEEP_FAILED_RUNS=0

# True if the part measured holds every refresh at N cycles; prints the verdict.
# A run that ends before frame_steps gives its verdict (DOSBox did not open
# its window, say, or the capture came out short) says nothing about N and
# is tried again.
holds_every_refresh() {
  local output status attempt arguments
  if [ "$mode" = leave ]; then
    arguments=("${probe_arguments[@]}" "$1")
  else
    arguments=("${probe_arguments[@]}" "$1" 7)  # all seven page turns
    [ "$mode" = show ] || arguments+=("$build/tests/dos/KEYTSR.COM")
  fi
  for attempt in 1 2 3; do
    output=$(bash "$probe" "${arguments[@]}" 2>&1)
    status=$?
    if [ "$status" -eq 77 ]; then
      echo "dos_cycles: $(tail -n 1 <<<"$output")" >&2
      exit 77
    fi
    if grep -q '^frames\|^leave: ' <<<"$output" &&
      ! grep -q 'page turns, not\|does not end with\|did not start in\|no white frame' <<<"$output"; then
      break
    fi
    echo "cycles=fixed $1: run $attempt gave no verdict ($(tail -n 1 <<<"$output")); again" >&2
  done
  echo "cycles=fixed $1: $(grep -m 1 '^frames\|^leave: ' <<<"$output" || tail -n 1 <<<"$output")"
  [ "$status" -eq 0 ]
}

holds_every_refresh "$high" || { echo "dos_cycles: $high cycles is not enough; raise HIGH" >&2; exit 1; }
while [ $((high - low)) -gt "$step" ]; do
  middle=$(((low + high) / 2))
  if holds_every_refresh "$middle"; then
    high=$middle
  else
    low=$middle
  fi
done
echo "lowest cycles=fixed N at which $what: $high (within $step); target 2000 (a 286 at 12 MHz), DOSBox's default 3000"
