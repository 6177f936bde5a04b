#!/usr/bin/env bash
# From the door's start to its first byte on the caller's line, and to the menu (the caller's
# terminal answers the position request at once; the title's own 2-second pause is in it).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_build
folder=$(bench_folder)
trap 'rm -rf "$folder"' EXIT
read -r _ first _ menu < <("$driver" startup "$folder" -- "$lagoon")
figure "start to the first byte" "$first ms"
figure "start to the menu" "$menu ms" "the title's 2 s, no wait beyond the terminal's reply"
