#!/bin/sh
# Runs bbsad_window_readback on an Xvfb of its own, on the window's own
# drawing (no SDL_RENDER_DRIVER: a renderer asked for by name is SDL's to scale).
#   window_readback_test.sh HELPER     (exit 77: skipped, no Xvfb)
helper=$1
command -v Xvfb >/dev/null 2>&1 || { echo "skipped: Xvfb is not installed"; exit 77; }
work=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
tries=0
while [ ! -s "$work/display" ]; do
  kill -0 "$xvfb" 2>/dev/null || { echo "FAILED: Xvfb did not start"; exit 1; }
  [ "$tries" -lt 100 ] || { echo "FAILED: Xvfb did not report a display"; exit 1; }
  tries=$((tries + 1))
  sleep 0.1
done
env -u SDL_RENDER_DRIVER DISPLAY=":$(tr -d '\n' <"$work/display")" SDL_AUDIODRIVER=dummy "$helper"
