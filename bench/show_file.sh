#!/usr/bin/env bash
# ShowFile's throughput to a caller who reads at once: a 1 MB ANSI file sent as one block, on a
# pseudo-terminal and on a socket against a minimal program that only writes the file (rounds
# alternate door and minimal program; the medians and their ratio), the door started as boards
# start it (no terminal as its console) and, for the record, with its console shown; then a
# text of 2,202 lines paged 21 lines at a time (the caller answers each prompt at once), and
# both again to a caller whose terminal speaks UTF-8.
#   bench/show_file.sh [rounds]
set -euo pipefail
rounds=${1:-7}
source "$(dirname "$0")/lib.sh"
bench_build
folder=$(bench_folder)
trap 'rm -rf "$folder"' EXIT
# The block: the save-cursor text on its first line makes it one; a megabyte of coloured
# blocks. The text: numbered lines.
{
  printf '\033[s\033[1;1H\r\n'
  for ((i = 0; i < 13000; ++i)); do
    printf '\033[3%d;4%dm%s\r\n' $((i % 8)) $(((i / 8) % 8)) \
      '________________________________________________________________________'
  done
} >"$folder/BLOCK.ANS"
for ((i = 1; i <= 2202; ++i)); do
  printf 'Line %04d of a long text file, shown a page at a time with a prompt after each.\r\n' "$i"
done >"$folder/PAGED.TXT"
show() {
  "$driver" show "$folder" -- env BENCH_FILE="$1" BENCH_MODE=1 "$build/bench/show_file_door"
}
minimal() {
  "$driver" plain -- "$build/bench/show_file_baseline" "$folder/BLOCK.ANS"
}
median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
# MB/s of one run: the rate from the driver's line.
rate() {
  local _ bytes ms rate
  read -r _ bytes _ ms _ rate _ < <("$@")
  [ "$bytes" -gt 1000000 ] || { echo "bench: only $bytes bytes shown" >&2; exit 1; }
  echo "$rate"
}
for line in pty socket; do
  door_rates=()
  minimal_rates=()
  for ((round = 0; round < rounds; ++round)); do
    door_rates+=("$(BENCH_LINE=$line BENCH_CONSOLE=none rate show BLOCK.ANS)")
    minimal_rates+=("$(BENCH_LINE=$line rate minimal)")
  done
  door=$(printf '%s\n' "${door_rates[@]}" | median)
  plain=$(printf '%s\n' "${minimal_rates[@]}" | median)
  figure "1 MB file, $line: door, no console" "$door MB/s (median of $rounds)"
  figure "1 MB file, $line: minimal program" "$plain MB/s (median of $rounds)"
  figure "file display, $line: door / minimal" "$(awk -v d="$door" -v p="$plain" \
    'BEGIN { printf "%.2f", d / p }')" "at least 0.7"
  shown=()
  for ((round = 0; round < (rounds + 1) / 2; ++round)); do
    shown+=("$(BENCH_LINE=$line rate show BLOCK.ANS)")
  done
  figure "1 MB file, $line: door, console shown" \
    "$(printf '%s\n' "${shown[@]}" | median) MB/s (median of ${#shown[@]})"
done
read -r _ bytes _ ms _ rate _ < <(show BLOCK.ANS)
figure "1 MB file as one block" "$rate MB/s ($bytes bytes in $ms ms)"
read -r _ bytes _ ms _ rate _ pages < <(show PAGED.TXT)
figure "paged file, $pages prompts answered" "$rate MB/s ($bytes bytes in $ms ms)"
# The same to a caller whose terminal speaks UTF-8.
export BENCH_TAIL=UTF8
read -r _ bytes _ ms _ rate _ < <(show BLOCK.ANS)
figure "1 MB file as one block, UTF-8 caller" "$rate MB/s ($bytes bytes in $ms ms)"
read -r _ bytes _ ms _ rate _ pages < <(show PAGED.TXT)
figure "paged file, UTF-8 caller" "$rate MB/s ($bytes bytes in $ms ms)"
