#!/usr/bin/env bash
# The window's CPU beside DOSBox's for the same show in the same X server.
#
#   bench/window_cpu.sh [BUILD_DIR] [SECONDS] [RUNS] [BBSAD OPTIONS...]
#                       (default build/default, 20, 3)
#
# One Xvfb serves both. Each run starts bbsad in its window and then
# BBSAD.COM in DOSBox (taking turns, one at a time), lets each settle for
# WARM_UP seconds (default 3: DOSBox's start-up and the fade from black)
# and then counts, over SECONDS of the show, the CPU time of the process
# and of the X server (utime + stime from /proc/PID/stat). Both show the
# sweep, the page turns and nothing else in that span: neither gets a key.
#
# DOSBox runs with its own defaults (output=surface, scaler normal2x, so a
# 640 x 400 window for the 320 x 200 mode) except: cycles=fixed 3000, its
# default for a real-mode program, and no sound device. bbsad runs with its
# defaults (a 960 x 720 window) plus BBSAD OPTIONS.
#
# Printed: per run and as the median over the runs, CPU cores used by each
# process alone and with the X server's share, the ratio bbsad / DOSBox of
# both (goal: at most 0.3), and the peak resident memory of each process.
set -euo pipefail

build=${1:-build/default}
seconds=${2:-20}
runs=${3:-3}
shift $(( $# < 3 ? $# : 3 ))
warm_up=${WARM_UP:-3}
bbsad="$build/bbsad"
program="$build/BBSAD.COM"
for file in "$bbsad" "$program"; do
  [[ -e "$file" ]] || { echo "window_cpu.sh: $file is missing; build $build first" >&2; exit 1; }
done
for tool in Xvfb dosbox xdotool; do
  command -v "$tool" >/dev/null || { echo "window_cpu.sh: $tool is not installed" >&2; exit 1; }
done
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "window_cpu.sh: SECONDS must be a whole number >= 1" >&2; exit 1; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "window_cpu.sh: RUNS must be a whole number >= 1" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
child_pid=
cleanup() {
  [[ -z "$child_pid" ]] || { kill "$child_pid" 2>/dev/null; wait "$child_pid" 2>/dev/null; } || true
  [[ -z "$xvfb_pid" ]] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; } || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "window_cpu.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"
export SDL_AUDIODRIVER=dummy

mkdir -p "$work/c"
cp "$program" "$work/c/BBSAD.COM"
cat >"$work/dosbox.conf" <<EOF
[cpu]
cycles=fixed 3000
[mixer]
nosound=true
[autoexec]
@echo off
mount c "$work/c"
c:
BBSAD.COM
EOF

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
now() { date +%s.%N; }

# NAME COMMAND...: runs it, measures, stops it; appends
# "NAME cpu_cores x_cores peak_kib window_size" to $work/figures.
measure() {
  local name=$1
  shift
  "$@" </dev/null >/dev/null 2>"$work/$name.stderr" &
  child_pid=$!
  sleep "$warm_up"
  kill -0 "$child_pid" 2>/dev/null || { echo "window_cpu.sh: $name ended early: $(cat "$work/$name.stderr")" >&2; exit 1; }
  local size
  # The one client on this display is the one measured.
  size=$(xdotool search --onlyvisible --name . getwindowgeometry 2>/dev/null |
         awk '/Geometry/ { print $2 }' | tail -n 1)
  local p0 x0 t0 p1 x1 t1 peak
  p0=$(ticks "$child_pid"); x0=$(ticks "$xvfb_pid"); t0=$(now)
  sleep "$seconds"
  p1=$(ticks "$child_pid"); x1=$(ticks "$xvfb_pid"); t1=$(now)
  peak=$(peak_kib "$child_pid")
  kill "$child_pid" 2>/dev/null || true
  wait "$child_pid" 2>/dev/null || true
  child_pid=
  awk -v n="$name" -v p="$((p1 - p0))" -v x="$((x1 - x0))" -v w="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
      -v hz="$(getconf CLK_TCK)" -v m="$peak" -v s="${size:-unknown}" \
      'BEGIN { printf "%s %.4f %.4f %d %s\n", n, p / hz / w, (p + x) / hz / w, m, s }' >>"$work/figures"
}

: >"$work/figures"
for run in $(seq "$runs"); do
  measure bbsad "$bbsad" --frames 100000000 "$@"
  measure dosbox dosbox -conf "$work/dosbox.conf"
  tail -n 2 "$work/figures" | paste -sd' ' | awk -v r="$run" '{
    printf "run %d: bbsad %.3f cores (%.3f with X), DOSBox %.3f cores (%.3f with X): %.3f x (%.3f x with X)\n",
           r, $2, $3, $7, $8, $2 / $7, $3 / $8 }'
done

median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v n="$1" -v c="$2" '$1 == n { print $c }' "$work/figures" | median; }
b=$(column bbsad 2); bx=$(column bbsad 3); bm=$(column bbsad 4); bs=$(awk '$1 == "bbsad" { print $5 }' "$work/figures" | tail -n 1)
d=$(column dosbox 2); dx=$(column dosbox 3); dm=$(column dosbox 4); ds=$(awk '$1 == "dosbox" { print $5 }' "$work/figures" | tail -n 1)
echo "the show under one Xvfb, $seconds s measured after $warm_up s, median of $runs runs taking turns"
awk -v b="$b" -v d="$d" -v bx="$bx" -v dx="$dx" -v bm="$bm" -v dm="$dm" -v bs="$bs" -v ds="$ds" 'BEGIN {
  printf "window CPU:           bbsad %.3f cores (window %s); DOSBox %.3f cores (window %s); ratio %.3f x (goal <= 0.3)\n", b, bs, d, ds, b / d
  printf "with the X server:    bbsad %.3f cores; DOSBox %.3f cores; ratio %.3f x\n", bx, dx, bx / dx
  printf "peak resident memory: bbsad %.1f MiB; DOSBox %.1f MiB; ratio %.3f x\n", bm / 1024, dm / 1024, bm / dm
}'
