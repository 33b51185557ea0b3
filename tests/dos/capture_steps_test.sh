#!/bin/bash
# BBSAD.COM in DOSBox at a given speed moves its window one pixel every
# refresh: six and a half seconds of the show after the fade from black, the
# first page turn (the heaviest frame) included, are captured as video (F7, bound through a
# mapper file), decoded with ffmpeg, and every frame must show the one before
# it moved by one pixel; a missed refresh repeats a frame.
# Usage: capture_steps_test.sh BBSAD.COM FRAME_STEPS CYCLES
# (bench/dos_cycles.sh runs it for each speed it tries.)
set -u
program=$1 frame_steps=$2 cycles=$3
source "$(dirname "${BASH_SOURCE[0]}")/dosbox_harness.sh"
harness_require xdotool ffmpeg
harness_begin

cp "$program" "$DRIVE_C/BBSAD.COM"
# F7 (SDL key 288) starts and stops the video capture; the space bar ends the show.
printf 'hand_video "key 288"\nkey_space "key 32"\n' >"$WORK/mapper.map"
harness_config "$cycles" "$WORK/mapper.map" <<'AUTOEXEC'
BBSAD.COM > NUL
AUTOEXEC
harness_start
sleep 2.5
harness_key F7
sleep 6.5
harness_key F7
sleep 0.3
harness_key space
harness_wait 60

capture=$(ls "$WORK"/captures/*.avi 2>/dev/null | head -n 1)
[ -n "$capture" ] || fail "DOSBox made no video capture"
ffmpeg -v error -i "$capture" -f rawvideo -pix_fmt rgb24 - | "$frame_steps" 320 200 >"$WORK/steps"
status=${PIPESTATUS[1]}
cat "$WORK/steps"
grep -q ', turns 0$' "$WORK/steps" && fail "the capture took in no page turn"
[ "$status" -eq 0 ] || fail "at cycles=fixed $cycles the show misses refreshes"
echo "at cycles=fixed $cycles the window moves one pixel every refresh"
