#!/bin/bash
# BBSAD.COM in DOSBox at a given speed moves its window one pixel every
# refresh: the show is captured as video (F7, bound through a mapper file)
# from the end of the fade from black over TURNS page turns (the heaviest
# frames) to the fade to white on a key pressed in the middle of the sweep
# after them, decoded with ffmpeg, and tests/dos/frame_steps checks every
# frame (a missed refresh repeats a frame or tears it).
# Usage: capture_steps_test.sh BBSAD.COM FRAME_STEPS CYCLES [TURNS]
# (TURNS defaults to 2; bench/dos_cycles.sh runs it with 7, the whole
# round of pages, for each speed it tries.)
set -u
program=$1 frame_steps=$2 cycles=$3 turns=${4:-2}
source "$(dirname "${BASH_SOURCE[0]}")/dosbox_harness.sh"
harness_require xdotool ffmpeg
harness_begin

# The show starts about a second after DOSBox opens its window at the
# speeds that hold every refresh; a sweep takes 319 refreshes at 70.086 Hz.
# The capture starts after the mode set, while the fade from black ends;
# the key comes half a sweep after the last page turn to be seen.
capture_at=2.5
key_at=$(awk -v t="$turns" 'BEGIN { printf "%.2f", 1.0 + (t + 0.5) * 319 / 70.086 - 2.5 }')

cp "$program" "$DRIVE_C/BBSAD.COM"
# F7 (SDL key 288) starts the video capture, which ends by itself when the
# show leaves for text mode; the space bar ends the show.
printf 'hand_video "key 288"\nkey_space "key 32"\n' >"$WORK/mapper.map"
harness_config "$cycles" "$WORK/mapper.map" <<'AUTOEXEC'
BBSAD.COM > NUL
AUTOEXEC
harness_start
sleep "$capture_at"
harness_key F7
sleep "$key_at"
harness_key space
harness_wait 60

capture=$(ls "$WORK"/captures/*.avi 2>/dev/null | head -n 1)
[ -n "$capture" ] || fail "DOSBox made no video capture"
ffmpeg -v error -i "$capture" -f rawvideo -pix_fmt rgb24 - | "$frame_steps" 320 200 >"$WORK/steps"
status=${PIPESTATUS[1]}
cat "$WORK/steps"
[ "$status" -eq 0 ] || fail "at cycles=fixed $cycles the show misses refreshes"
seen=$(sed -n 's/.*, turns \([0-9]*\),.*/\1/p' "$WORK/steps")
[ "${seen:-0}" -ge "$turns" ] || fail "the capture took in $seen page turns, not $turns"
grep -q ', leave 1$' "$WORK/steps" || fail "the capture does not end with the fade to white"
echo "at cycles=fixed $cycles the window moves one pixel every refresh over $seen page turns and the leave"
