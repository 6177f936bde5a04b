#!/usr/bin/env bash
# A key typed at the menu after 52 s of idleness (or $1 s): the time to its echo. The caller's
# line is a pty handed over as a socket, which an idle spell must never close or pause.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
seconds=${1:-52}
bench_build
folder=$(bench_folder)
trap 'rm -rf "$folder"' EXIT
read -r _ idle _ us < <("$driver" late "$seconds" "$folder" -- "$lagoon")
figure "echo of a key typed after $idle s idle" "$us us" "within 5 ms"
