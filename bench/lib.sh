# What the benchmark scripts share: a release build of the door and the bench programs, and a
# board's folder for a remote caller (the screen files, LAGOON.CFG, a DOOR.SYS with an hour left).
# Sourced, not run.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build-bench"
driver="$build/bench/bench_driver"
lagoon="$build/lagoon"

bench_build() {
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGATEPOST_TESTS=OFF \
    -DGATEPOST_INSTALL=OFF -DGATEPOST_BENCH=ON >/dev/null
  nice cmake --build "$build" >/dev/null
}

# A fresh board folder; its path on standard output.
bench_folder() {
  local folder
  folder=$(mktemp -d /tmp/gatepost-bench-XXXXXX)
  cp "$top"/game/screens/*.DAT "$top"/game/screens/QUESTIONS.TXT "$folder/"
  # The end-to-end runs' DOOR.SYS, with the call starting now.
  sed -n '/kDoorSys = R"(/,/^)";/p' "$top/tests/support/remote_board.cpp" | sed -e '1s/.*R"(//' -e '$d' |
    sed -e "s/^PORT$/COM1:/" -e "s/^DATE$/01\/15\/94/" -e "s/^LEFT$/60/" \
      -e "s/^TIME$/$(date +%H:%M)/" -e 's/$/\r/' >"$folder/DOOR.SYS"
  printf '%s\nBench Board\nSam\nSysop\n' "$folder/DOOR.SYS" >"$folder/LAGOON.CFG"
  echo "$folder"
}

# Figures come out as "name<TAB>value<TAB>goal" lines, for bench/run's table.
figure() {
  printf '%s\t%s\t%s\n' "$1" "$2" "${3:-}"
}
