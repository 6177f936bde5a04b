#!/usr/bin/env bash
# How much memory and time a huge screen file costs: starts `lagoon LOCAL` in an 80x25 tmux
# window with a title screen of the given size in megabytes (default 2048; a sparse file, so
# no disk is spent), waits for the menu that follows it, and prints the process's peak
# resident memory (VmHWM) and CPU time. Prints figures; it passes or fails nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
megabytes=${1:-2048}
build="$top/build-play"
command -v tmux >/dev/null || { echo "needs tmux" >&2; exit 1; }
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGATEPOST_TESTS=OFF >/dev/null
cmake --build "$build" --target lagoon >/dev/null
folder=$(mktemp -d)
session="lagoon-huge-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$folder"' EXIT
cp "$top"/game/screens/*.DAT "$folder"/
printf 'Huge title\r\n' >"$folder/RESOURCE.DAT"
truncate -s "${megabytes}M" "$folder/RESOURCE.DAT"
started=$(date +%s.%N)
tmux new-session -d -s "$session" -x 80 -y 25 -c "$folder" "$build/lagoon LOCAL"
pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
until tmux capture-pane -p -t "$session" | grep -q 'The Choice is Yours'; do
  kill -0 "$pid" 2>/dev/null || { echo "the door ended before its menu" >&2; exit 1; }
  sleep 0.2
done
ended=$(date +%s.%N)
peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
awk -v mb="$megabytes" -v kb="$peak" -v t="$ticks" -v hz="$(getconf CLK_TCK)" \
    -v from="$started" -v to="$ended" 'BEGIN {
  printf "a %d MB title screen: peak resident %.1f MB, %.1f s of CPU, menu after %.1f s\n",
         mb, kb / 1024, t / hz, to - from }'
