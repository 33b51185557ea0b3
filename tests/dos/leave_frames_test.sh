#!/bin/bash
# The leave of BBSAD.COM in DOSBox against the software PC's: the show,
# captured as video (F7) from before the key that KEYTSR.COM gives to text
# mode, is decoded with ffmpeg; tests/dos/leave_frames checks that the
# refreshes from the white frame to text mode are the host's, in order: the
# mode 13h set's black ones, the screen fill's, and the switch-off's closing
# screen and shrinking line in colour 255 on colour 0.
# Usage: leave_frames_test.sh BBSAD.COM HOST_BBSAD TOOLS_DIR CYCLES
set -u
program=$1 host=$2 tools=$3 cycles=$4
source "$(dirname "${BASH_SOURCE[0]}")/dosbox_harness.sh"
harness_require xdotool ffmpeg
[ -x "$host" ] || { echo "skipped: no host build at $host" >&2; exit "$SKIP"; }
harness_begin

# The host's leave: the key in the second sweep; the frames up to the last
# one before text mode (mode 03h in the trace).
"$host" --headless --key-at 500 --frames 600 --record "$WORK/host" --trace "$WORK/host.csv" \
  >/dev/null 2>"$WORK/host.err" || fail "the host build failed: $(head -n 1 "$WORK/host.err")"
awk -F, '$2 == "03h" { printf "%s/host/frame-%06d.png\n", dir, $1 }' dir="$WORK" "$WORK/host.csv" |
  xargs rm -f

# KEYTSR.COM's key at the 400th poll, in the second sweep; the capture
# starts while the first runs and ends by itself when the show leaves for
# text mode.
cp "$program" "$DRIVE_C/BBSAD.COM"
cp "$tools/KEYTSR.COM" "$DRIVE_C/"
printf 'hand_video "key 288"\n' >"$WORK/mapper.map"
harness_config "$cycles" "$WORK/mapper.map" <<'AUTOEXEC'
KEYTSR.COM 400
IF ERRORLEVEL 1 ECHO KEYTSR.COM failed> KEYERR.TXT
BBSAD.COM > NUL
AUTOEXEC
harness_start
sleep 3
harness_key F7
harness_wait 60
[ ! -s "$DRIVE_C/KEYERR.TXT" ] || fail "KEYTSR.COM could not stay resident"

capture=$(ls "$WORK"/captures/*.avi 2>/dev/null | head -n 1)
[ -n "$capture" ] || fail "DOSBox made no video capture"
mkdir "$WORK/capture"
ffmpeg -v error -i "$capture" "$WORK/capture/frame-%06d.png" || fail "ffmpeg could not decode $capture"
"$tools/leave_frames" "$WORK/host" "$WORK/capture" || fail "at cycles=fixed $cycles the leave differs from the host's"
