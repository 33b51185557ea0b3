#!/bin/bash
# BBSAD.COM in DOSBox at a given speed moves its window one pixel every
# refresh: the show is captured as video (F7, bound through a mapper file)
# from the end of the fade from black over TURNS page turns (the heaviest
# frames) to the fade to white on a key pressed in the middle of the sweep
# after them, decoded with ffmpeg, and tests/dos/frame_steps checks every
# frame (a missed refresh repeats a frame or tears it).
#
# With KEYTSR.COM the key comes from it instead, at the keyboard poll that
# puts the first step of the fade to white into the refresh of page turn
# TURNS itself (the show's heaviest refresh of all); the capture then takes
# in TURNS - 1 turns before it.
#
# Usage: capture_steps_test.sh BBSAD.COM FRAME_STEPS CYCLES [TURNS [KEYTSR.COM]]
# (TURNS defaults to 2; bench/dos_cycles.sh runs it with 7, the whole
# round of pages, for each speed it tries.)
set -u
program=$1 frame_steps=$2 cycles=$3 turns=${4:-2} key_tsr=${5:-}
source "$(dirname "${BASH_SOURCE[0]}")/dosbox_harness.sh"
harness_require xdotool ffmpeg
harness_begin

# The show starts about a second after DOSBox opens its window at the
# speeds that hold every refresh; the capture starts after the mode set,
# while the fade from black ends. A sweep is 319 refreshes at 70.086 Hz.
capture_at=2.5
cp "$program" "$DRIVE_C/BBSAD.COM"
# F7 (SDL key 288) starts the video capture, which ends by itself when the
# show leaves for text mode; the space bar ends the show.
printf 'hand_video "key 288"\nkey_space "key 32"\n' >"$WORK/mapper.map"
if [ -n "$key_tsr" ]; then
  # The show polls the keyboard at the end of every refresh, from its first:
  # the key found at the end of the second last refresh of sweep TURNS.
  cp "$key_tsr" "$DRIVE_C/KEYTSR.COM"
  key_poll=$((319 * turns - 1))
  expected_turns=$((turns - 1))
  harness_config "$cycles" "$WORK/mapper.map" <<AUTOEXEC
KEYTSR.COM $key_poll
IF ERRORLEVEL 1 ECHO KEYTSR.COM failed> KEYERR.TXT
BBSAD.COM > NUL
AUTOEXEC
else
  # The key half a sweep after the last turn to be seen.
  expected_turns=$turns
  wait_for_key=$(awk -v t="$turns" -v c="$capture_at" \
    'BEGIN { printf "%.2f", 1.0 + (t + 0.5) * 319 / 70.086 - c }')
  harness_config "$cycles" "$WORK/mapper.map" <<'AUTOEXEC'
BBSAD.COM > NUL
AUTOEXEC
fi
harness_start
sleep "$capture_at"
harness_key F7
if [ -z "$key_tsr" ]; then
  sleep "$wait_for_key"
  harness_key space
fi
harness_wait 60
[ ! -s "$DRIVE_C/KEYERR.TXT" ] || fail "KEYTSR.COM could not stay resident"

capture=$(ls "$WORK"/captures/*.avi 2>/dev/null | head -n 1)
[ -n "$capture" ] || fail "DOSBox made no video capture"
ffmpeg -v error -i "$capture" -f rawvideo -pix_fmt rgb24 - | "$frame_steps" 320 200 >"$WORK/steps"
status=${PIPESTATUS[1]}
cat "$WORK/steps"
[ "$status" -eq 0 ] || fail "at cycles=fixed $cycles the show misses refreshes"
seen=$(sed -n 's/.*, turns \([0-9]*\),.*/\1/p' "$WORK/steps")
[ "${seen:-0}" -ge "$expected_turns" ] || fail "the capture took in $seen page turns, not $expected_turns"
grep -q ', leave 1$' "$WORK/steps" || fail "the capture does not end with the fade to white"
if [ -n "$key_tsr" ]; then
  # The fade's first step in the sweep's last refresh, 317 steps after the
  # first step back (refresh 2 of the sweep).
  grep -q '^leave after 317 steps' "$WORK/steps" || fail "the fade to white did not start in a page turn's refresh"
  echo "at cycles=fixed $cycles the window moves one pixel every refresh over $seen page turns and the leave in the next"
else
  echo "at cycles=fixed $cycles the window moves one pixel every refresh over $seen page turns and the leave"
fi
