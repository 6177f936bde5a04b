#!/usr/bin/env bash
# The caller's line closing while the door waits at the menu, a pty hung up and a socket closed:
# the time until the door's process is gone (reaped), its DOOR.SYS written back on the way,
# against a program that only reads its line to the end (bench/hang_up_baseline.cpp) on the
# same kind of line, in alternating rounds ($1, 15 by default). Then the door's system calls
# from the hang-up to its exit, and the time its syncs took, under strace.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${1:-15}
bench_build
folder=$(bench_folder)
trace=$(mktemp /tmp/gatepost-bench-trace-XXXXXX)
trap 'rm -rf "$folder" "$trace"' EXIT
# What the benchmarks before this one left for the disk is written first: the door's syncs then
# wait for its own drop file, not for the files a screen-file run made.
sync
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
written=0
for line in pty socket; do
  door=()
  base=()
  for ((round = 0; round < rounds; ++round)); do
    # Written back: a new file under the name (the old one's inode is still in use until the
    # rename), and a DOOR.SYS still.
    before=$(stat -c %i "$folder/DOOR.SYS")
    read -r _ ms _ < <(BENCH_LINE=$line "$driver" hangup "$folder" -- "$lagoon")
    door+=("$ms")
    if [ "$(stat -c %i "$folder/DOOR.SYS")" != "$before" ] && head -c 6 "$folder/DOOR.SYS" | grep -q '^COM1:'; then
      written=$((written + 1))
    fi
    read -r _ ms _ < <(BENCH_LINE=$line "$driver" hangup-baseline -- "$build/bench/hang_up_baseline")
    base+=("$ms")
  done
  dmed=$(median "${door[@]}")
  bmed=$(median "${base[@]}")
  figure "hang-up to process gone, $line line: door median" "$dmed ms" "at most 3 ms"
  figure "hang-up to process gone, $line line: minimal program median" "$bmed ms"
  figure "hang-up median, $line line: door / minimal" \
    "$(awk -v d="$dmed" -v b="$bmed" 'BEGIN{printf "%.1f", d/b}')"
done
figure "DOOR.SYS written back at the hang-up" "$written of $((2 * rounds)) calls" "every call"
command -v strace >/dev/null || { figure "system calls from hang-up to exit" "(needs strace)"; exit 0; }
read -r _ ms _ closed < <("$driver" hangup "$folder" -- strace -f -ttt -T -o "$trace" "$lagoon")
calls=$(awk -v c="$closed" '$2 >= c && $3 !~ /^\+\+\+/' "$trace" | wc -l)
syncs=$(awk -v c="$closed" '$2 >= c' "$trace" | grep -cE ' (fsync|fdatasync|syncfs)\(' || true)
figure "system calls from hang-up to exit (pty line)" "$calls, $syncs of them syncs"
# How much of that traced hang-up the syncs took: the file system's share, not the door's.
synced=$(awk -v c="$closed" '$2 >= c && / (fsync|fdatasync|syncfs)\(/ {
  gsub(/[<>]/, "", $NF); total += $NF } END { printf "%.2f", total * 1000 }' "$trace")
figure "the syncs' time in that traced hang-up" "$synced of $ms ms"
