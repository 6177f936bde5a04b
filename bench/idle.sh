#!/usr/bin/env bash
# Wake-ups and CPU of a door waiting at the menu with nobody typing, over 61 s (or $1): a window
# that holds exactly one of the status clock's minute ticks, so the CPU figure is not 0 in one
# run and a whole tick in the next. A wake-up is a time the kernel put the door on a CPU
# (/proc/PID/schedstat).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
seconds=${1:-61}
bench_build
folder=$(bench_folder)
trap 'rm -rf "$folder"' EXIT
read -r _ _ _ cpu _ wakeups < <("$driver" idle "$seconds" "$folder" -- "$lagoon")
figure "wake-ups at the menu in $seconds s" "$wakeups" "0 (a minute tick aside)"
figure "CPU of an idle door" "$(awk -v c="$cpu" -v s="$seconds" 'BEGIN{printf "%.1f us/s", c/s}')"
figure "CPU of an idle door in $seconds s (its minute ticks)" \
  "$(awk -v c="$cpu" 'BEGIN{printf "%.0f us", c}')"
