#!/usr/bin/env bash
# Keystroke to echo: the caller types one key at a time and the time to its echo is taken, with
# the CPU time the program spends over the keys. The door is measured at a prompt (GetInput in
# bench/prompt_door.cpp) and in the sysop's chat (the game's F10), against a program that only
# echoes (bench/echo_baseline.cpp), on a pseudo-terminal and on a socket, in alternating
# rounds (the median of the rounds counts: the machine may be shared). The same program doing
# the least a door must (its --as-a-door) shows what of the door's cost is its wait and echo,
# and what is its own. Then the system calls per echoed key, under strace.
#
# The goals are measured the way boards start doors: with no terminal as the console
# (BENCH_CONSOLE=none), so nothing of the console is drawn while nobody looks. A chat needs a
# sysop, and on such a board the sysop is a terminal attached to the door (gatepost-sysop): the
# chat's goal lines have one attached, opening the chat and reading all it is sent. The door
# with a console of its own (the sysop at the console, who opens the chat there) is kept as
# figures without a goal.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
keys=${1:-500}
rounds=${2:-3}
bench_build
folder=$(bench_folder)
trace=$(mktemp /tmp/gatepost-bench-trace-XXXXXX)
trap 'rm -rf "$folder" "$trace"' EXIT
prompt_door="$build/bench/prompt_door"

# The driver's line for one measurement: "keys K min_us A median_us B p99_us C from F to T
# cpu_us_per_key U".
declare -A runs
measure() {
  local name=$1
  shift
  runs[$name]+="$("$driver" "$@")"$'\n'
}
# The median over the rounds of one field (4: min, 6: median, 8: p99, 14: CPU per key).
median_of() {
  printf '%s' "${runs[$1]}" | awk -v f="$2" 'NF { print $f }' | sort -n |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}
spread() {
  echo "$(median_of "$1" 4) / $(median_of "$1" 6) / $(median_of "$1" 8) us"
}

for line in pty socket; do
  export BENCH_LINE=$line
  for ((round = 1; round <= rounds; ++round)); do
    BENCH_CONSOLE=none measure "prompt $line" prompt "$keys" "$folder" -- "$prompt_door"
    BENCH_CONSOLE=none BENCH_ATTACH=1 measure "chat $line" echo "$keys" "$folder" -- "$lagoon"
    measure "minimal $line" baseline "$keys" -- "$build/bench/echo_baseline"
    measure "as a door $line" baseline "$keys" -- "$build/bench/echo_baseline" --as-a-door
    measure "prompt, console $line" prompt "$keys" "$folder" -- "$prompt_door"
    measure "chat, console $line" echo "$keys" "$folder" -- "$lagoon"
  done
done
unset BENCH_LINE

for line in pty socket; do
  figure "echo at a prompt, $line: min / median / p99" "$(spread "prompt $line")"
  figure "echo in chat, sysop attached, $line: min / median / p99" "$(spread "chat $line")"
  figure "echo, minimal echo program, $line: min / median / p99" "$(spread "minimal $line")"
  minimal=$(median_of "minimal $line" 6)
  figure "echo median at a prompt, $line: door / minimal" \
    "$(ratio "$(median_of "prompt $line" 6)" "$minimal")" "at most 1.15"
  figure "echo median in chat, $line: door / minimal" \
    "$(ratio "$(median_of "chat $line" 6)" "$minimal")" "at most 1.15"
  cpu_prompt=$(median_of "prompt $line" 14)
  cpu_chat=$(median_of "chat $line" 14)
  cpu_minimal=$(median_of "minimal $line" 14)
  figure "CPU per key, $line: at a prompt / in chat / minimal" \
    "$cpu_prompt / $cpu_chat / $cpu_minimal us"
  figure "CPU per key at a prompt, $line: door / minimal" "$(ratio "$cpu_prompt" "$cpu_minimal")" \
    "at most 1.5"
  figure "CPU per key in chat, $line: door / minimal" "$(ratio "$cpu_chat" "$cpu_minimal")" \
    "at most 1.5"
  # The minimal program doing what a door's wait and echo must: what the door spends beyond it
  # is its own bookkeeping.
  cpu_as_a_door=$(median_of "as a door $line" 14)
  figure "echo, minimal program as a door (a poll of line, socket and pipe; the prompt's echo), $line: min / median / p99" \
    "$(spread "as a door $line")"
  figure "CPU per key, $line: minimal program as a door / minimal" \
    "$cpu_as_a_door / $cpu_minimal us ($(ratio "$cpu_as_a_door" "$cpu_minimal"))"
  figure "CPU per key, $line: at a prompt / in chat, door / minimal program as a door" \
    "$(ratio "$cpu_prompt" "$cpu_as_a_door") / $(ratio "$cpu_chat" "$cpu_as_a_door")"
  # The door with a console of its own, which draws every echo there too.
  figure "echo with a console, $line: at a prompt / in chat (sysop at the console): median" \
    "$(median_of "prompt, console $line" 6) / $(median_of "chat, console $line" 6) us"
  figure "echo median with a console, $line: at a prompt / in chat, door / minimal" \
    "$(ratio "$(median_of "prompt, console $line" 6)" "$minimal") / $(
      ratio "$(median_of "chat, console $line" 6)" "$minimal")"
  figure "CPU per key with a console, $line: at a prompt / in chat" \
    "$(median_of "prompt, console $line" 14) / $(median_of "chat, console $line" 14) us"
done

command -v strace >/dev/null || { figure "system calls per echoed key" "(needs strace)"; exit 0; }
# The calls the door made between the first key sent and the last echo seen.
calls_per_key() {
  local count from to
  read -r _ count _ _ _ _ _ _ _ from _ to _ < <("$driver" "$@")
  awk -v f="$from" -v t="$to" '$1 >= f && $1 <= t' "$trace" | wc -l |
    awk -v k="$count" '{ printf "%.1f", $1 / k }'
}
figure "system calls per echoed key, at a prompt / in chat, sysop attached (pty)" \
  "$(BENCH_CONSOLE=none calls_per_key prompt 100 "$folder" -- strace -ttt -o "$trace" \
    "$prompt_door") / $(BENCH_CONSOLE=none BENCH_ATTACH=1 calls_per_key echo 100 "$folder" -- \
    strace -ttt -o "$trace" "$lagoon")" "at most 4"
figure "system calls per echoed key with a console, at a prompt / in chat (pty)" \
  "$(calls_per_key prompt 100 "$folder" -- strace -ttt -o "$trace" "$prompt_door") / $(
    calls_per_key echo 100 "$folder" -- strace -ttt -o "$trace" "$lagoon")"
