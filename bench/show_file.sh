#!/usr/bin/env bash
# ShowFile's throughput to a caller who reads at once: a 1 MB ANSI file sent as one block, and
# a text of 2,202 lines paged 21 lines at a time (the caller answers each prompt at once); each
# again to a caller whose terminal speaks UTF-8.
set -euo pipefail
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
