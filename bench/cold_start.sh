#!/usr/bin/env bash
# The windowed cold start: the time from exec to the first presented frame, as the game prints it
# with --time-first-frame, over RUNS runs (default 21) under xvfb-run; prints each figure and the
# median. Each run starts a fresh X server and uses a data folder that already holds a store, as
# a player's second start does.
#   bench/cold_start.sh [BINARY] [RUNS]
set -euo pipefail
binary=${1:-build/release/src/app/vandrel}
runs=${2:-21}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$binary" --headless --data-dir "$data" --seconds 0 >/dev/null 2>&1
figures=()
for ((i = 0; i < runs; ++i)); do
  line=$(xvfb-run -a "$binary" --data-dir "$data" --time-first-frame 2>/dev/null | grep 'first frame presented')
  figures+=("$(echo "$line" | awk '{print $4}')")
done
printf '%s\n' "${figures[@]}" | sort -n | awk '{a[NR] = $1} END {
  printf "runs %d, exec to first presented frame: median %.3f s, min %.3f s, max %.3f s\n",
         NR, a[int((NR + 1) / 2)], a[1], a[NR]}'
