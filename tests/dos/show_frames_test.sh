#!/bin/bash
# BBSAD.COM in DOSBox against the software PC: three screenshots taken a
# second apart in the middle of the show (logo, stars and a text page in
# view) each equal, pixel for pixel in 6-bit colour, a frame that the host
# build records headless over a run of the same length, and later shots
# equal later frames. A key sent afterwards ends the show with its 22 line
# feeds.
#
# The 8 x 8 font is the one thing the two machines are free to differ in
# (each BIOS has its own), so FONTTSR.COM first gives DOSBox's video BIOS
# the software PC's font.
# Usage: show_frames_test.sh BBSAD.COM HOST_BBSAD TOOLS_DIR CYCLES [HOST_ARG ...]
# (HOST_ARGs give the host build the content that BBSAD.COM holds, when it
# is not the built-in one: --logo FILE and so on.)
set -u
program=$1 host=$2 tools=$3 cycles=$4
shift 4
host_content=("$@")
source "$(dirname "${BASH_SOURCE[0]}")/dosbox_harness.sh"
harness_require xdotool
[ -x "$host" ] || { echo "skipped: no host build at $host" >&2; exit "$SKIP"; }
harness_begin

# Screenshots at 6, 7 and 8 s, in the first backward sweep and the next
# forward one, page 1 in view; 1,000 frames (14 s) cover them with room to
# spare (DOSBox never runs ahead of the wall clock).
recorded_frames=1000
"$host" --headless --frames "$recorded_frames" --record "$WORK/frames" "${host_content[@]}" \
  >"$WORK/host.out" 2>"$WORK/host.err" || fail "the host build failed: $(head -n 1 "$WORK/host.err")"
"$tools/host_font" "$DRIVE_C/FONT.BIN" || fail "cannot export the software PC's font"

cp "$program" "$DRIVE_C/BBSAD.COM"
cp "$tools/FONTTSR.COM" "$DRIVE_C/"
harness_config "$cycles" <<'AUTOEXEC'
FONTTSR.COM
IF ERRORLEVEL 1 ECHO FONTTSR.COM failed> FONTERR.TXT
BBSAD.COM > OUT.TXT
AUTOEXEC
harness_start
sleep 6
for shot in 1 2 3; do
  harness_key ctrl+F5
  [ "$shot" -eq 3 ] || sleep 1
done
sleep 0.5
harness_key space
harness_wait 30
# (DOSBox creates the redirection target even when the IF is false.)
[ ! -s "$DRIVE_C/FONTERR.TXT" ] || fail "FONTTSR.COM could not install the font"

shots=("$WORK"/captures/*.png)
[ "${#shots[@]}" -eq 3 ] && [ -f "${shots[0]}" ] ||
  fail "expected 3 screenshots, found ${#shots[@]} in $WORK/captures"
"$tools/frame_match" "$WORK/frames" "${shots[@]}" >"$WORK/matches" 2>&1
status=$?
cat "$WORK/matches"
[ "$status" -eq 0 ] || fail "a DOSBox screenshot equals no frame of the software PC"

# A picture can recur (the same window position with the text out of view),
# so a shot may match several frames: take for each the first frame after
# the previous shot's. All come after the fade from black (frame 122 on).
previous=121
while read -r shot _ frames; do
  chosen=
  for frame in $frames; do
    if [ "$frame" -gt "$previous" ]; then
      chosen=$frame
      break
    fi
  done
  [ -n "$chosen" ] || fail "$shot matches no frame after frame $previous"
  previous=$chosen
done <"$WORK/matches"

printf '\n%.0s' $(seq 22) >"$WORK/line_feeds"
cmp -s "$WORK/line_feeds" "$DRIVE_C/OUT.TXT" || fail "the show did not end with 22 line feeds"
echo "every DOSBox screenshot equals a frame of the software PC"
