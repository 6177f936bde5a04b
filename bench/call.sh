#!/usr/bin/env bash
# One whole call, title, menu, help and quit: the door's writes and polls, under strace.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_build
command -v strace >/dev/null || { figure "writes and polls of a call" "(needs strace)"; exit 0; }
folder=$(bench_folder)
trace=$(mktemp /tmp/gatepost-bench-trace-XXXXXX)
trap 'rm -rf "$folder" "$trace"' EXIT
read -r _ keys < <("$driver" call "$folder" -- strace -o "$trace" "$lagoon")
writes=$(grep -cE '^(write|writev|send|sendto)\(' "$trace" || true)
polls=$(grep -cE '^(poll|ppoll|select|pselect6)\(' "$trace" || true)
figure "writes of a title, menu, help and quit call" "$writes" "at most 60"
figure "polls of that call" "$polls (keys: $keys)" "at most writes + keys"
