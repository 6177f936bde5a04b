#!/usr/bin/env bash
# How much CPU a door uses while it waits at the menu for the caller's key: starts
# `lagoon LOCAL` in an 80x25 tmux window, lets it reach the menu, and reads the process's
# CPU time (/proc/<pid>/schedstat, nanoseconds) over a span of seconds. Prints figures; it
# passes or fails nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
build="$top/build-play"
command -v tmux >/dev/null || { echo "needs tmux" >&2; exit 1; }
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGATEPOST_TESTS=OFF >/dev/null
cmake --build "$build" --target lagoon >/dev/null
session="lagoon-idle-$$"
tmux new-session -d -s "$session" -x 80 -y 25 -c "$top/game/screens" "$build/lagoon LOCAL"
trap 'tmux kill-session -t "$session" 2>/dev/null || true' EXIT
sleep 4  # title screen and its pause
pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
cpu() { awk '{print $1}' "/proc/$pid/schedstat"; }
wakeups() { awk '{print $3}' "/proc/$pid/schedstat"; }
before=$(cpu); woken=$(wakeups)
sleep "$seconds"
after=$(cpu); woken_after=$(wakeups)
used_ns=$((after - before))
awk -v ns="$used_ns" -v s="$seconds" -v w=$((woken_after - woken)) 'BEGIN {
  printf "idle at the menu for %d s: %.3f ms of CPU (%.4f%% of one CPU), %d wake-ups\n",
         s, ns / 1e6, ns / (s * 1e9) * 100, w }'
