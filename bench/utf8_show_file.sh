#!/usr/bin/env bash
# What translating the caller's line to UTF-8 costs ShowFile, as a share of its throughput
# (screen-file bytes per second of the door's CPU time): builds the toolkit optimised
# (build-bench/) and bench/utf8_show_file.cpp against it, then runs it on the game's screen
# files, the PC and the UTF-8 line in turn, and compares the best of each. Prints figures; it
# passes or fails nothing.
#   bench/utf8_show_file.sh [runs] [passes]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench"
runs=${1:-5}
passes=${2:-100}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGATEPOST_TESTS=OFF \
  -DGATEPOST_GAME=OFF -DGATEPOST_UNITY=OFF >/dev/null
cmake --build "$build" --target gatepost >/dev/null
g++ -std=c++20 -O2 -pthread -I"$top" -I"$top/include" "$top/bench/utf8_show_file.cpp" \
  "$build/libgatepost.a" -o "$build/utf8_show_file"
pc=0
utf8=0
for _ in $(seq "$runs"); do
  pc=$(awk -v a="$pc" -v b="$("$build/utf8_show_file" "$top/game/screens" pc "$passes")" \
    'BEGIN { print (b > a ? b : a) }')
  utf8=$(awk -v a="$utf8" -v b="$("$build/utf8_show_file" "$top/game/screens" utf8 "$passes")" \
    'BEGIN { print (b > a ? b : a) }')
done
awk -v pc="$pc" -v utf8="$utf8" -v runs="$runs" -v passes="$passes" 'BEGIN {
  printf "ShowFile of the game screens, best of %d runs of %d passes (MB of screen files a CPU second):\n", runs, passes
  printf "  PC line:    %8.2f\n  UTF-8 line: %8.2f\n", pc, utf8
  printf "  the translation costs %.1f%% of the throughput\n", (1 - utf8 / pc) * 100 }'
