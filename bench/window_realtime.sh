#!/usr/bin/env bash
# Runs bbsad in a window for about ten seconds and reports how well its
# emulated refresh keeps to the wall clock, how evenly it presents, and
# what CPU time it costs.
#
#   bench/window_realtime.sh [BBSAD] [SECONDS] [BBSAD OPTIONS...]
#                                    (default build/default/bbsad, 10)
#
# bbsad presents the newest frame at each refresh of the display (Xvfb
# does not say its rate: 60 Hz is assumed), so the presents come at the
# display's rate while the emulated refresh keeps 70.086 Hz; with
# --sync-to-display both run at the display's rate.
#
# Without a DISPLAY it starts its own Xvfb. bbsad's hidden option
# --present-log PATH writes one line per presented frame
# (frame,wall_seconds,emulated_seconds); the first second is left out of the
# figures as warm-up. CPU time is read from /proc/PID/stat (utime + stime)
# over the same measured span.
set -euo pipefail

bbsad=${1:-build/default/bbsad}
seconds=${2:-10}
shift $(( $# < 2 ? $# : 2 ))
if [[ ! -x "$bbsad" ]]; then
  echo "window_realtime.sh: '$bbsad' is not an executable bbsad" >&2
  exit 1
fi
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "window_realtime.sh: SECONDS must be a whole number of at least 1" >&2
  exit 1
fi

work=$(mktemp -d)
xvfb_pid=
bbsad_pid=
cleanup() {
  [[ -n "$bbsad_pid" ]] && kill "$bbsad_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [[ -z "${DISPLAY:-}" ]]; then
  command -v Xvfb >/dev/null || { echo "window_realtime.sh: no DISPLAY and no Xvfb" >&2; exit 1; }
  number=90
  while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.1; done
  [[ -e /tmp/.X11-unix/X$number ]] || { echo "window_realtime.sh: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$number"
fi

refresh_hz=70.086
# With --sync-to-display the emulated refresh follows the display's (60 Hz
# assumed under Xvfb): that is its reference then.
for option in "$@"; do
  [[ $option != --sync-to-display ]] || reference_hz=60
done
reference_hz=${reference_hz:-$refresh_hz}
warm_up=1
# Enough frames to outlast warm-up and measurement; bbsad then ends by itself.
frames=$(awk -v s="$seconds" -v w="$warm_up" -v hz="$refresh_hz" 'BEGIN { printf "%d", (s + w + 1) * hz }')

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }

"$bbsad" --frames "$frames" --close-at-end --present-log "$work/present.csv" "$@" \
  </dev/null >/dev/null 2>"$work/stderr" &
bbsad_pid=$!
sleep "$warm_up"
ticks_start=$(cpu_ticks "$bbsad_pid"); time_start=$(now)
sleep "$seconds"
ticks_end=$(cpu_ticks "$bbsad_pid"); time_end=$(now)
status=0
wait "$bbsad_pid" || status=$?
bbsad_pid=
if [[ $status -ne 0 ]]; then
  echo "window_realtime.sh: bbsad exited with status $status: $(cat "$work/stderr")" >&2
  exit 1
fi

ticks_per_second=$(getconf CLK_TCK)
echo "bbsad in a window under DISPLAY=$DISPLAY, $seconds s measured after ${warm_up} s warm-up"
awk -F, -v skip="$warm_up" -v hz="$reference_hz" -v display_hz=60 '
  BEGIN { n = 0 }
  NR == 1 { next }
  $2 < skip { next }
  {
    frame[n] = $1; wall[n] = $2; n++
  }
  END {
    if (n < 3) { print "too few presented frames: " n; exit 1 }
    span = wall[n - 1] - wall[0]
    rate = (frame[n - 1] - frame[0]) / span
    printf "refresh:   %.3f Hz emulated (%d frames over %.3f s of wall clock), reference %.3f Hz, deviation %+.3f %%\n",
           rate, frame[n - 1] - frame[0], span, hz, (rate / hz - 1) * 100
    presents = (n - 1) / span
    printf "presents:  %.3f a second (%d), reference %d Hz (the display)\n", presents, n, display_hz
    min = 1e9; max = 0; sum = 0; squares = 0
    for (i = 1; i < n; i++) {
      d = (wall[i] - wall[i - 1]) * 1000
      if (d < min) min = d
      if (d > max) max = d
      sum += d; squares += d * d
    }
    mean = sum / (n - 1)
    sd = sqrt(squares / (n - 1) - mean * mean)
    printf "intervals: min %.3f ms, mean %.3f ms, max %.3f ms, std dev %.3f ms between presents (reference %.3f ms)\n",
           min, mean, max, sd, 1000 / display_hz
  }' "$work/present.csv"
# The 99th percentile of the intervals and how many came later than two
# display periods, beside the goals: one period + 1 ms, and none.
awk -F, -v skip="$warm_up" -v display_hz=60 '
  NR == 1 || $2 < skip { next }
  { if (have) print ($2 - last) * 1000; last = $2; have = 1 }' "$work/present.csv" | sort -n |
  awk -v display_hz=60 '
    { d[NR] = $1 }
    END {
      period = 1000 / display_hz
      p99 = d[int(NR * 0.99 + 0.999999)]
      late = 0
      for (i = 1; i <= NR; i++) if (d[i] > 2 * period) late++
      printf "pacing:    p99 %.3f ms (goal <= %.3f ms, one display period + 1 ms), %d of %d intervals longer than two periods (goal 0)\n",
             p99, period + 1, late, NR
    }'

awk -v t0="$ticks_start" -v t1="$ticks_end" -v hz="$ticks_per_second" -v w0="$time_start" -v w1="$time_end" '
  BEGIN {
    cpu = (t1 - t0) / hz; wall = w1 - w0
    printf "cpu:       %.3f s of CPU in %.3f s = %.3f core per second of show (reference 0.1 core)\n",
           cpu, wall, cpu / wall
  }'
