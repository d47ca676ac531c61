#!/usr/bin/env bash
# The windowed cold start: the time from exec to the first presented frame, as the game prints it
# with --time-first-frame, under xvfb-run (a fresh X server each run). Two figures, each the median
# of RUNS runs (default 21):
#   warm caches  a player's later starts: the store, Mesa's shader cache and the game's program
#                cache already filled by an earlier start
#   first start  a fresh install: an empty data folder and an empty Mesa shader cache every run
#   bench/cold_start.sh [BINARY] [RUNS]
set -euo pipefail
binary=${1:-build/release/src/app/vandrel}
runs=${2:-21}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

firstFrame() {  # DATA_DIR MESA_CACHE_DIR
  MESA_SHADER_CACHE_DIR=$2 xvfb-run -a "$binary" --data-dir "$1" --time-first-frame 2>/dev/null |
    awk '/first frame presented/ {print $4}'
}
median() {  # WHAT, figures on stdin
  sort -n | awk -v what="$1" '{a[NR] = $1} END {
    printf "%s: exec to first presented frame, median %.3f s (min %.3f, max %.3f, %d runs)\n",
           what, a[int((NR + 1) / 2)], a[1], a[NR], NR}'
}

mkdir -p "$scratch/mesa"
firstFrame "$scratch/data" "$scratch/mesa" >/dev/null  # fills the caches
for ((i = 0; i < runs; ++i)); do firstFrame "$scratch/data" "$scratch/mesa"; done | median "warm caches"
for ((i = 0; i < runs; ++i)); do
  rm -rf "$scratch/fresh" "$scratch/fresh-mesa"
  mkdir -p "$scratch/fresh-mesa"
  firstFrame "$scratch/fresh" "$scratch/fresh-mesa"
done | median "first start"
