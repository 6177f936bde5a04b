#!/usr/bin/env bash
# Many doors waiting at the menu at once, as on a busy board: their PSS and RSS together
# (/proc/PID/smaps_rollup) and their CPU, for 50, 100 and 200 doors (or the counts given), and
# what each extra door adds. The goals are measured as boards start doors, with no terminal as
# the console (BENCH_CONSOLE=none): nobody follows the console there, so no mirror of it is
# kept. The figures of doors with a console on a pseudo-terminal, the setup these goals were
# first measured in, follow without a goal.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
counts=("${@:-50 100 200}")
read -r -a counts <<<"${counts[*]}"
bench_build
folder=$(bench_folder)
trap 'rm -rf "$folder"' EXIT

# The figures of one setup; $1 names it, $2 is "goals" where its lines carry the goals.
measure() {
  local setup=$1 goals=$2 first_count="" first_pss="" last_count last_pss last_rss
  for count in "${counts[@]}"; do
    read -r _ _ _ pss _ rss _ cpu < <("$driver" doors "$count" 10 "$folder" -- "$lagoon")
    figure "$count idle doors$setup: PSS / RSS / CPU" \
      "$((pss / 1024)) MB / $((rss / 1024)) MB / $cpu us/s"
    [ -z "$first_count" ] && { first_count=$count; first_pss=$pss; }
    last_count=$count
    last_pss=$pss
    last_rss=$rss
  done
  if [ "$last_count" != "$first_count" ]; then
    figure "PSS each extra idle door adds$setup" \
      "$(((last_pss - first_pss) / (last_count - first_count))) kB" \
      "$([ "$goals" = goals ] && echo "at most 75 kB")"
  fi
  figure "resident size of one door$setup" "$((last_rss / last_count)) kB" \
    "$([ "$goals" = goals ] && echo "under 1.3 MB")"
}

BENCH_CONSOLE=none measure "" goals
measure ", console on a pty" ""
