#!/usr/bin/env bash
# Many doors waiting at the menu at once, as on a busy board: their PSS and RSS together
# (/proc/PID/smaps_rollup) and their CPU, for 50, 100 and 200 doors (or the counts given), and
# what each extra door adds.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
counts=("${@:-50 100 200}")
read -r -a counts <<<"${counts[*]}"
bench_build
folder=$(bench_folder)
trap 'rm -rf "$folder"' EXIT
first_count=""
first_pss=""
for count in "${counts[@]}"; do
  read -r _ _ _ pss _ rss _ cpu < <("$driver" doors "$count" 10 "$folder" -- "$lagoon")
  figure "$count idle doors: PSS / RSS / CPU" "$((pss / 1024)) MB / $((rss / 1024)) MB / $cpu us/s"
  [ -z "$first_count" ] && { first_count=$count; first_pss=$pss; }
  last_count=$count
  last_pss=$pss
  last_rss=$rss
done
if [ "$last_count" != "$first_count" ]; then
  figure "PSS each extra idle door adds" \
    "$(((last_pss - first_pss) / (last_count - first_count))) kB" "at most 75 kB"
fi
figure "resident size of one door" "$((last_rss / last_count)) kB" "under 1.3 MB"
