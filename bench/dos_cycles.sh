#!/bin/bash
# The lowest DOSBox "cycles=fixed N" at which BBSAD.COM still moves its
# window one pixel every refresh over the whole show, found by bisection.
# Each N tried is one run of tests/dos/capture_steps_test.sh with all seven
# page turns: the show from the end of the fade from black through seven
# sweeps and into the fade to white, captured as video in DOSBox and
# decoded with ffmpeg; every frame must show the one before moved by one
# pixel (a missed refresh repeats or tears a frame). DOSBox's default for
# real-mode programs is 3,000 cycles.
#
# With --key-in-turn the key comes at the keyboard poll that puts the first
# step of the fade to white into the refresh of the seventh page turn
# (KEYTSR.COM), the heaviest refresh the show can have; a key that arrives
# at any other time leaves the figure of the plain run.
#
# Usage: bench/dos_cycles.sh [--key-in-turn] BUILD_DIR [LOW HIGH [STEP]]
#   BUILD_DIR  a built tree (BBSAD.COM, tests/dos/frame_steps, tests/dos/KEYTSR.COM)
#   LOW HIGH   the range searched (default 1000 20000); HIGH must pass
#   STEP       stop when the range is this narrow (default 50)
# The last line is the figure: "... every refresh: N (within STEP)".
set -u
key_in_turn=
if [ "${1:-}" = --key-in-turn ]; then
  shift
  key_in_turn=1
fi
build=${1:?usage: dos_cycles.sh [--key-in-turn] BUILD_DIR [LOW HIGH [STEP]]}
low=${2:-1000} high=${3:-20000} step=${4:-50}
program="$build/BBSAD.COM"
frame_steps="$build/tests/dos/frame_steps"
probe="$(dirname "${BASH_SOURCE[0]}")/../tests/dos/capture_steps_test.sh"
probe_arguments=(7)  # page turns
inputs=("$program" "$frame_steps")
if [ -n "$key_in_turn" ]; then
  probe_arguments+=("$build/tests/dos/KEYTSR.COM")
  inputs+=("$build/tests/dos/KEYTSR.COM")
fi
for input in "${inputs[@]}"; do
  [ -f "$input" ] || { echo "dos_cycles: $input is missing; build $build first" >&2; exit 1; }
done
export BBSAD_KEEP_FAILED_RUNS=0

# True if the show moves every refresh at N cycles; prints the frame count.
# A run that ends before frame_steps gives its verdict (DOSBox did not open
# its window, say, or the capture came out short) says nothing about N and
# is tried again.
moves_every_refresh() {
  local output status attempt
  for attempt in 1 2 3; do
    output=$(bash "$probe" "$program" "$frame_steps" "$1" "${probe_arguments[@]}" 2>&1)
    status=$?
    if [ "$status" -eq 77 ]; then
      echo "dos_cycles: $(tail -n 1 <<<"$output")" >&2
      exit 77
    fi
    if grep -q '^frames' <<<"$output" &&
      ! grep -q 'page turns, not\|does not end with\|did not start in' <<<"$output"; then
      break
    fi
    echo "cycles=fixed $1: run $attempt gave no verdict ($(tail -n 1 <<<"$output")); again" >&2
  done
  echo "cycles=fixed $1: $(grep -m 1 '^frames' <<<"$output" || tail -n 1 <<<"$output")"
  [ "$status" -eq 0 ]
}

moves_every_refresh "$high" || { echo "dos_cycles: $high cycles is not enough; raise HIGH" >&2; exit 1; }
while [ $((high - low)) -gt "$step" ]; do
  middle=$(((low + high) / 2))
  if moves_every_refresh "$middle"; then
    high=$middle
  else
    low=$middle
  fi
done
echo "lowest cycles=fixed N at which the show moves one pixel every refresh: $high (within $step)"
