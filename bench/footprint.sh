#!/usr/bin/env bash
# What one echoed key touches, under valgrind's lackey: the distinct 64-byte lines of code and
# of data, and the 4 kB pages, that the program reaches from reading one key to reading the
# next (the median over 300 keys, or $1), at a prompt and in the sysop's chat with a sysop
# attached (on a socket, no terminal as the console), and for the minimal echo program linked
# statically as the doors are. A key typed after a pause finds the caches and the address
# translations cold, the more so on a virtual machine: its CPU time follows these more than the
# instructions it runs. Unlike the timings of echo.sh, they do not move with the machine.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
keys=${1:-300}
command -v valgrind >/dev/null || {
  figure "code and data an echoed key touches" "(needs valgrind)"
  exit 0
}
bench_build
folder=$(bench_folder)
trace=$(mktemp -d /tmp/gatepost-bench-trace-XXXXXX)
trap 'rm -rf "$folder" "$trace"' EXIT
mkfifo "$trace/fifo"

# The medians for a program whose keys begin where it enters `function`: the driver's
# arguments follow, up to the program, which runs under lackey.
footprint() {
  local function=$1 program=${*: -1} address
  shift
  address=$(nm "$program" | awk -v f="$function" '$3 == f { print $1; exit }')
  "$build/bench/footprint_count" "$address" 20 <"$trace/fifo" >"$trace/counts" &
  "$driver" "${@:1:$#-1}" valgrind --tool=lackey --trace-mem=yes --log-file="$trace/fifo" \
    "$program" >/dev/null
  wait
  read -r _ _ _ code _ data _ pages <"$trace/counts"
  echo "$code / $data lines, $pages pages"
}

export BENCH_LINE=socket
figure "touched per echoed key at a prompt: lines of code / of data, pages" \
  "$(BENCH_CONSOLE=none footprint recv prompt "$keys" "$folder" -- "$build/bench/prompt_door")"
figure "touched per echoed key in chat, sysop attached: lines of code / of data, pages" \
  "$(BENCH_CONSOLE=none BENCH_ATTACH=1 footprint recv echo "$keys" "$folder" -- "$lagoon")"
figure "touched per echoed key, minimal echo program: lines of code / of data, pages" \
  "$(footprint read baseline "$keys" -- "$build/bench/echo_baseline_static")"
