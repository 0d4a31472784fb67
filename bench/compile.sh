#!/usr/bin/env bash
# What checking and compiling a grammar with the program costs, on
# generated grammars: seconds and peak memory of g++ -O2 on a file that
# compiles the grammar (cmdline::compiled<root>), beside an empty file that
# includes the same headers; and the run-time compile of the same grammar
# built as data (cmdline::Grammar). A benchmark, not a test: it prints.
#   bench/compile.sh [CXX]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cxx=${1:-g++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
include="$root/src/cmdline/include"
measure() {  # file -> "seconds kilobytes", or "fails"
  if /usr/bin/time -f "%e %M" -o "$work/time" "$cxx" -std=c++23 -O2 -c -I"$include" "$1" \
    -o /dev/null 2>"$work/errors"; then
    cat "$work/time"
  else
    echo "fails ($(grep -m1 -o 'operation count exceeds limit\|error: [^:]*' "$work/errors"))"
  fi
}
printf '#include "ulk/cmdline/cmdline.hpp"\nint main() {}\n' >"$work/empty.cpp"
echo "empty file with the headers: $(measure "$work/empty.cpp")"
echo "| grammar | seconds and KB with the program |"
echo "| --- | --- |"
for shape in "0 250" "0 1000" "0 3000" "0 5000" "20 50" "200 25" "500 100"; do
  read -r commands options <<<"$shape"
  python3 "$root/bench/compile/generate.py" "$commands" "$options" >"$work/grammar.cpp"
  label=$([[ $commands == 0 ]] && echo "$options options in one command" ||
    echo "$((commands * options)) options over $commands commands")
  echo "| $label | $(measure "$work/grammar.cpp") |"
done
# The run-time compile, against the library a build made (scripts/setup).
library="$root/build/src/cmdline/libulk_cmdline.a"
if [[ -f $library ]]; then
  "$cxx" -std=c++23 -O2 -I"$include" "$root/bench/compile/runtime_compile.cpp" "$library" \
    -lutf8proc -o "$work/runtime_compile"
  for count in 8000 50000; do "$work/runtime_compile" "$count"; done
fi
