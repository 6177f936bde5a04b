#!/usr/bin/env bash
# Keystroke to echo: the caller types in the sysop's chat, one key at a time, and the time to
# its echo is taken; the same for a program that only echoes (bench/echo_baseline.cpp) on the
# same kind of line, in the same run, in three alternating rounds (the middle round of each
# counts: the machine may be shared), and for the door with a terminal attached to its sysop
# socket. Then the system calls per echoed key, under strace.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
keys=${1:-500}
bench_build
folder=$(bench_folder)
trace=$(mktemp /tmp/gatepost-bench-trace-XXXXXX)
trap 'rm -rf "$folder" "$trace"' EXIT
door_rounds=()
attached_rounds=()
base_rounds=()
for round in 1 2 3; do
  door_rounds+=("$("$driver" echo "$keys" "$folder" -- "$lagoon")")
  attached_rounds+=("$(BENCH_ATTACH=1 "$driver" echo "$keys" "$folder" -- "$lagoon")")
  base_rounds+=("$("$driver" baseline "$keys" -- "$build/bench/echo_baseline")")
done
# The round whose median is the middle one.
middle() { printf '%s\n' "$@" | sort -t' ' -k6,6n | sed -n 2p; }
read -r _ _ _ dmin _ dmed _ dp99 _ <<<"$(middle "${door_rounds[@]}")"
read -r _ _ _ bmin _ bmed _ bp99 _ <<<"$(middle "${base_rounds[@]}")"
read -r _ _ _ amin _ amed _ ap99 _ <<<"$(middle "${attached_rounds[@]}")"
figure "echo, door: min / median / p99" "$dmin / $dmed / $dp99 us"
figure "echo, minimal echo program: min / median / p99" "$bmin / $bmed / $bp99 us"
figure "echo median, door / minimal" "$(awk -v d="$dmed" -v b="$bmed" 'BEGIN{printf "%.2f", d/b}')" "at most 1.5"
figure "echo, door with a terminal attached: min / median / p99" "$amin / $amed / $ap99 us"
figure "echo median, attached / not" "$(awk -v a="$amed" -v d="$dmed" 'BEGIN{printf "%.2f", a/d}')" "about 1 (noise)"
command -v strace >/dev/null || { figure "system calls per echoed key" "(needs strace)"; exit 0; }
read -r _ count _ _ _ _ _ _ _ from _ to < <("$driver" echo 100 "$folder" -- strace -ttt -o "$trace" "$lagoon")
calls=$(awk -v f="$from" -v t="$to" '$1 >= f && $1 <= t' "$trace" | wc -l)
figure "system calls per echoed key" "$(awk -v c="$calls" -v k="$count" 'BEGIN{printf "%.1f", c/k}')" "at most 4"
