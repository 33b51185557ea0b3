#!/bin/sh
# The time and peak memory of bbsad-picture on the most demanding picture of
# each format (made by bbsad_make_worst_pictures), one line each: what it
# said first, its exit status, seconds and resident KiB. Whole processes:
# the readers' bounds (work, memory, a JPEG's scaled decode) as a sysop
# meets them.
#
#   bench/worst_pictures.sh [BUILD_DIR]     (default: build/default)
set -eu

build=${1:-build/default}
# Another build's tool on the same pictures, to compare: BBSAD_PICTURE=PATH.
tool=${BBSAD_PICTURE:-$build/tools/bbsad-picture}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bbsad_make_worst_pictures" "$work"
for picture in side.png side.gif side.bmp side.jpg budget.png budget.gif budget.bmp budget.jpg \
               scans-4096.jpg scans-2048.jpg; do
  status=0
  /usr/bin/time -f '%e %M' -o "$work/time" "$tool" "$work/$picture" "$work/out.blk" \
    >"$work/said" 2>&1 || status=$?
  read -r seconds kib <<EOT
$(tail -n 1 "$work/time")
EOT
  printf '%-15s exit %d  %6.2f s  %8d KiB  %s\n' "$picture" "$status" "$seconds" "$kib" \
    "$(head -n 1 "$work/said" | sed "s#$work/##g" | cut -c1-110)"
done
