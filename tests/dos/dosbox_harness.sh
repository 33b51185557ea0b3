# DOSBox on a display of its own (Xvfb) in a scratch folder, for the DOS
# build's tests and bench/dos_cycles.sh. Source it, then:
#
#   harness_require [tool ...]     exit 77 (skipped) if dosbox, Xvfb or a tool is missing
#   harness_begin                  scratch folder $WORK (drive C: is $DRIVE_C), Xvfb, clean-up on exit
#   harness_config CYCLES [MAPPER] write $WORK/dosbox.conf; [autoexec] lines on standard input
#   harness_start                  DOSBox in the background; $DOSBOX_WINDOW is its window
#   harness_wait SECONDS           wait for DOSBox to end; fail after SECONDS
#   harness_key KEYS...            send xdotool keys to the DOSBox window
#   harness_end_screen_shot        for an AUTOEXEC that ends with the program and PAUSE: wait
#                                  out the show, take one screenshot, let PAUSE go, wait for
#                                  the end; the shot's path in $SHOT
#   fail MESSAGE                   one line on standard error, keep $WORK, exit 1
#
# A failed run's folder is kept for a look unless BBSAD_KEEP_FAILED_RUNS=0.
# Only the Xvfb and DOSBox processes started here are ever stopped.

SKIP=77
XVFB_PID=
DOSBOX_PID=
DOSBOX_WINDOW=
WORK=
KEEP_WORK=

harness_require() {
  local tool
  for tool in dosbox Xvfb "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed" >&2
      exit "$SKIP"
    fi
  done
}

fail() {
  echo "FAIL: $*" >&2
  [ "${BBSAD_KEEP_FAILED_RUNS:-1}" = 0 ] || KEEP_WORK=1
  exit 1
}

harness_cleanup() {
  if [ -n "$DOSBOX_PID" ] && kill -0 "$DOSBOX_PID" 2>/dev/null; then
    kill "$DOSBOX_PID" 2>/dev/null
    wait "$DOSBOX_PID" 2>/dev/null
  fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  if [ -n "$WORK" ]; then
    if [ -n "$KEEP_WORK" ]; then
      echo "the run's files are kept in $WORK" >&2
    else
      rm -rf "$WORK"
    fi
  fi
}

harness_begin() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/bbsad-dosbox.XXXXXX") || exit 1
  DRIVE_C="$WORK/c"
  mkdir -p "$DRIVE_C" "$WORK/captures"
  trap harness_cleanup EXIT
  trap 'exit 1' INT TERM
  # Xvfb picks a free display and writes its number to fd 3. -noreset: an
  # Xvfb resets whenever its last client leaves, and the window search in
  # harness_start comes and goes while DOSBox opens the display; a DOSBox
  # that came during a reset could not open it (about one start in twelve).
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local tries=0
  while [ ! -s "$WORK/display" ]; do
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start (see $WORK/xvfb.log)"
    [ "$tries" -lt 100 ] || fail "Xvfb did not report a display"
    tries=$((tries + 1))
    sleep 0.1
  done
  export DISPLAY=":$(tr -d '\n' <"$WORK/display")"
  export SDL_AUDIODRIVER=dummy
}

harness_config() {
  local cycles=$1 mapper=${2:-}
  {
    echo "[sdl]"
    echo "fullscreen=false"
    echo "output=surface"
    echo "usescancodes=false"
    [ -z "$mapper" ] || echo "mapperfile=$mapper"
    echo "[dosbox]"
    echo "machine=svga_s3"
    echo "captures=$WORK/captures"
    echo "memsize=4"
    echo "[render]"
    echo "frameskip=0"
    echo "aspect=false"
    echo "scaler=none"
    echo "[cpu]"
    echo "core=normal"
    echo "cputype=386"
    echo "cycles=fixed $cycles"
    echo "[mixer]"
    echo "nosound=true"
    echo "[sblaster]"
    echo "sbtype=none"
    echo "[gus]"
    echo "gus=false"
    echo "[speaker]"
    echo "pcspeaker=false"
    echo "tandy=off"
    echo "[dos]"
    echo "xms=false"
    echo "ems=false"
    echo "umb=false"
    echo "[autoexec]"
    echo "@echo off"
    echo "mount c \"$DRIVE_C\""
    echo "c:"
    cat
    echo "exit"
  } >"$WORK/dosbox.conf"
}

harness_start() {
  dosbox -conf "$WORK/dosbox.conf" >"$WORK/dosbox.log" 2>&1 &
  DOSBOX_PID=$!
  command -v xdotool >/dev/null 2>&1 || return 0
  local tries=0
  while :; do
    # The display is this run's own: the one DOSBox window on it is ours.
    DOSBOX_WINDOW=$(xdotool search --class dosbox 2>/dev/null | head -n 1)
    [ -z "$DOSBOX_WINDOW" ] || break
    kill -0 "$DOSBOX_PID" 2>/dev/null || return 0  # already ended
    [ "$tries" -lt 200 ] || fail "DOSBox opened no window (see $WORK/dosbox.log)"
    tries=$((tries + 1))
    sleep 0.05
  done
}

harness_key() {
  [ -n "$DOSBOX_WINDOW" ] || fail "DOSBox has no window to send keys to"
  xdotool windowfocus --sync "$DOSBOX_WINDOW" key "$@" || fail "xdotool could not send $*"
}

harness_wait() {
  local seconds=$1 waited=0
  while kill -0 "$DOSBOX_PID" 2>/dev/null; do
    [ "$waited" -lt $((seconds * 10)) ] || fail "DOSBox still running after $seconds s"
    waited=$((waited + 1))
    sleep 0.1
  done
  wait "$DOSBOX_PID"
  local status=$?
  DOSBOX_PID=
  [ "$status" -eq 0 ] || fail "DOSBox ended with status $status (see $WORK/dosbox.log)"
}

harness_end_screen_shot() {
  # Start-up, the fade to white and the switch-off take under 3 s.
  sleep 5
  harness_key ctrl+F5
  sleep 1
  harness_key space
  harness_wait 30
  local shots=("$WORK"/captures/*.png)
  [ "${#shots[@]}" -eq 1 ] && [ -f "${shots[0]}" ] || fail "expected 1 screenshot in $WORK/captures"
  SHOT=${shots[0]}
}
