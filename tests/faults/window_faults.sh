#!/bin/sh
# The program's ends and its pace, as a person meets them: run in a terminal
# (tmux) on an X server of its own (Xvfb).
#
#   window_faults.sh BBSAD CLOSE_WINDOW CHECK_FINISHED_OUTPUTS SCENARIO
#
#   signal-headless-int, signal-headless-term  Ctrl-C in the terminal, or
#                       SIGTERM: the run ends with status 130 or 143 and its
#                       trace finished with the frames so far.
#   signal-window-int, signal-window-term, signal-window-term-frames,
#   signal-window-term-mp4  the same 2 s into a window recording a GIF (a
#                       directory, an MP4) with its trace: both finished
#                       with the same frames (CHECK_FINISHED_OUTPUTS says).
#   close-HOW-WHEN      HOW: windowclose (the window destroyed), windowkill
#                       (the X client killed: the display is lost, status
#                       1, the GIF and trace so far kept), wmdelete (the
#                       close button's WM_DELETE_WINDOW); WHEN: start (as the
#                       window appears), show, switchoff (just after a key),
#                       endscreen: the run ends.
#   end-screen-frames   a key at frame 0 and --frames 150: the window holds
#                       the end screen to frame 150 and ends; its trace is
#                       the headless one, the end screen's refreshes included.
#   key-flood           hundreds of key presses in a row: the run ends, 0.
#   hidden-unmap, hidden-minimise  the window hidden for 3 s, then shown:
#                       every frame is traced.
#
# In every scenario the terminal's settings (stty -a) are as they were and no
# output nor temporary is left half-written. How soon a run ends and how well
# the frames keep pace with the wall clock depend on the machine's load: the
# script prints both ("ended in N ms", "N frames in S s") but asserts
# neither; bench/window_pace.sh reports them against their references.
# Exit 0: passed, 1: failed (one line saying why), 77: skipped (what is
# missing).
set -eu

[ $# -eq 4 ] || { echo "usage: window_faults.sh BBSAD CLOSE_WINDOW CHECK_FINISHED_OUTPUTS SCENARIO" >&2; exit 2; }
bbsad=$1
close_window=$2
check_outputs=$3
scenario=$4

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAILED ($scenario): $*"; exit 1; }

for tool in Xvfb tmux xdotool; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

work=$(mktemp -d)
socket="bbsad-faults-$$"
xvfb_pid=""
wm_pid=""
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  if [ -s "$work/pid" ]; then kill -9 "$(cat "$work/pid")" 2>/dev/null || true; fi
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to $2 ms for file $1 to exist.
await_file() {
  deadline=$(($(now_ms) + $2))
  while [ ! -e "$1" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.01
  done
}

start_display() {
  # -noreset: a client that connects while the last one leaves would find the
  # server resetting and fail to open the display.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  await_file "$work/display" 5000 || fail "Xvfb did not start"
  deadline=$(($(now_ms) + 5000))
  while [ ! -s "$work/display" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "Xvfb did not give its display"
    sleep 0.01
  done
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
}

# Runs bbsad with the given arguments in a tmux terminal; the terminal's
# settings are saved before and after, the exit status when it ends.
start_in_terminal() {
  {
    echo "stty -a >'$work/before'"
    # The terminal's Ctrl-C reaches this shell too: it carries on.
    echo "trap 'true' INT"
    printf "sh -c 'echo \$\$ >\"%s/pid\"; exec \"\$0\" \"\$@\"' '%s'" "$work" "$bbsad"
    for argument in "$@"; do printf " '%s'" "$argument"; done
    echo " >'$work/stdout' 2>'$work/stderr'"
    echo "echo \$? >'$work/status.part'"
    echo "stty -a >'$work/after'"
    echo "mv '$work/status.part' '$work/status'"
  } >"$work/pane.sh"
  tmux -L "$socket" -f /dev/null new-session -d -s faults -x 100 -y 30 "sh '$work/pane.sh'"
  await_file "$work/pid" 5000 || fail "bbsad did not start"
  pid=$(cat "$work/pid")
}

# The window of the running bbsad, once it is shown.
find_window() {
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) ||
    fail "no window appeared: $(cat "$work/stderr")"
}

# A bound on every wait for the program to end, so that a hang fails the
# test: far beyond what a loaded machine needs, and no measure of speed.
patience_ms=60000

# Waits for the end; checks the terminal and that nothing half-written is
# left.
expect_end() {
  from=$(now_ms)
  await_file "$work/status" "$patience_ms" || fail "still running $patience_ms ms later"
  took=$(($(now_ms) - from))
  cmp -s "$work/before" "$work/after" || fail "the terminal's settings changed: $(diff "$work/before" "$work/after" | tr '\n' ' ')"
  left=$(find "$work/out" -name '*.tmp*' | head -n 1)
  [ -z "$left" ] || fail "a temporary was left: $left (status $(cat "$work/status"): $(cat "$work/stderr"))"
  echo "ended in $took ms with status $(cat "$work/status"); standard error: $(cat "$work/stderr")"
  [ "$(wc -l <"$work/stderr")" -le 1 ] || fail "more than one line on standard error"
}

expect_status() {
  [ "$(cat "$work/status")" = "$1" ] || fail "exit status $(cat "$work/status"), not $1: $(cat "$work/stderr")"
}

# The trace and the recording (if given) finished with the same frames, and
# the line on standard error says they were kept after what ($1).
expect_finished() {
  what=$1
  shift
  "$check_outputs" "$trace" "$@" >"$work/check" || fail "unfinished outputs: $(cat "$work/check" | tr '\n' ' ')"
  grep -q "^bbsad: $what after [0-9]* frames\{0,1\}; kept " "$work/stderr" ||
    fail "standard error does not say what was kept: $(cat "$work/stderr")"
  echo "finished: $(cat "$work/check")"
}

# The present log's pace: displayed frames per second of wall clock between
# the first and the last frame presented (70.086 when it keeps up).
report_pace() {
  awk -F, '
    NR == 2 { firstFrame = $1; firstWall = $2 }
    NR > 2 { lastFrame = $1; lastWall = $2 }
    END {
      if (lastWall <= firstWall) { print "no pace: fewer than two frames presented"; exit }
      printf "%d frames in %.3f s: %.3f a second\n", lastFrame - firstFrame, lastWall - firstWall,
             (lastFrame - firstFrame) / (lastWall - firstWall)
    }' "$work/out/present.csv"
}

mkdir -p "$work/out"
trace="$work/out/trace.csv"
case "$scenario" in
  signal-headless-int | signal-headless-term)
    start_in_terminal --headless --frames 100000000 --trace "$trace"
    sleep 0.5
    if [ "$scenario" = signal-headless-int ]; then
      tmux -L "$socket" send-keys -t faults C-c
      expected="130 SIGINT"
    else
      kill -TERM "$pid"
      expected="143 SIGTERM"
    fi
    expect_end
    expect_status "${expected% *}"
    expect_finished "interrupted by ${expected#* }"
    ;;
  signal-window-int | signal-window-term | signal-window-term-frames | signal-window-term-mp4)
    case "$scenario" in
      *-frames) recording="$work/out/frames" ;;
      *-mp4)
        command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1 || skip "ffmpeg is not installed"
        recording="$work/out/show.mp4"
        ;;
      *) recording="$work/out/show.gif" ;;
    esac
    start_display
    start_in_terminal --trace "$trace" --record "$recording"
    find_window
    sleep 2
    if [ "$scenario" = signal-window-int ]; then
      tmux -L "$socket" send-keys -t faults C-c
      expected="130 SIGINT"
    else
      kill -TERM "$pid"
      expected="143 SIGTERM"
    fi
    expect_end
    expect_status "${expected% *}"
    expect_finished "interrupted by ${expected#* }" "$recording"
    ;;
  close-*-*)
    how=$(echo "$scenario" | cut -d- -f2)
    when=$(echo "$scenario" | cut -d- -f3)
    start_display
    start_in_terminal --trace "$trace" --record "$work/out/show.gif"
    find_window
    case "$when" in
      start) ;;
      show) sleep 1.5 ;;
      switchoff) xdotool key --window "$window" space; sleep 0.5 ;;
      endscreen) xdotool key --window "$window" space; sleep 2.5 ;;
      *) fail "no moment $when" ;;
    esac
    case "$how" in
      windowclose) xdotool windowclose "$window" ;;
      windowkill) xdotool windowkill "$window" ;;
      wmdelete) "$close_window" "$window" ;;
      *) fail "no way to close: $how" ;;
    esac
    expect_end
    case "$how" in
      # The close button is a normal way to leave.
      wmdelete) expect_status 0 ;;
      # Killed, the display is lost: what was recorded so far is kept.
      windowkill)
        expect_status 1
        expect_finished "the connection to the display was lost" "$work/out/show.gif"
        ;;
    esac
    ;;
  end-screen-frames)
    start_display
    start_in_terminal --key-at 0 --frames 150 --trace "$trace"
    expect_end
    expect_status 0
    "$bbsad" --headless --key-at 0 --frames 150 --trace "$work/headless.csv" >/dev/null ||
      fail "the headless run failed"
    cmp -s "$trace" "$work/headless.csv" ||
      fail "the window's trace is not the headless one: $(diff "$trace" "$work/headless.csv" | head -n 4 | tr '\n' ' ')"
    [ "$(wc -l <"$trace")" -eq 151 ] || fail "the trace has $(wc -l <"$trace") lines, not 151"
    ;;
  key-flood)
    start_display
    start_in_terminal --close-at-end --present-log "$work/out/present.csv"
    find_window
    sleep 4
    keys=$(awk 'BEGIN { for (i = 0; i < 400; ++i) printf "%c", 97 + i % 26 }')
    xdotool type --window "$window" --delay 4 "$keys" 2>/dev/null || true
    expect_end
    expect_status 0
    report_pace
    ;;
  hidden-unmap | hidden-minimise)
    start_display
    if [ "$scenario" = hidden-minimise ]; then
      command -v twm >/dev/null 2>&1 || skip "minimising needs a window manager: twm is not installed"
      twm -f /dev/null >/dev/null 2>&1 &
      wm_pid=$!
      sleep 0.5
    fi
    start_in_terminal --frames 700 --present-log "$work/out/present.csv" --trace "$trace"
    find_window
    sleep 2
    if [ "$scenario" = hidden-unmap ]; then
      xdotool windowunmap "$window"
    else
      xdotool windowminimize "$window"
    fi
    sleep 3
    xdotool windowmap "$window"
    expect_end
    expect_status 0
    [ "$(wc -l <"$trace")" -eq 701 ] || fail "the trace has $(wc -l <"$trace") lines, not 701"
    report_pace
    ;;
  *)
    echo "window_faults.sh: no scenario $scenario" >&2
    exit 2
    ;;
esac
echo "passed: $scenario"
