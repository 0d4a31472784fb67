#!/usr/bin/env bash
# The traps of traps.cpp do not compile, each for the reason its line
# "expect:" names; the file without them compiles.
#   traps_test.sh COMPILER INCLUDE_DIR
set -uo pipefail
compiler=$1
include=$2
here=$(dirname "$0")
# shellcheck source=../lib/checks.sh
source "$here/../lib/checks.sh"
compile() { LC_ALL=C "$compiler" -std=c++23 -fsyntax-only -Wall -Wextra -Werror -I"$include" -DTRAP="$1" \
  "$here/traps.cpp" 2>&1; }
check "the surface without traps compiles" compile 0
trap_number=0
while IFS= read -r expected; do
  trap_number=$((trap_number + 1))
  expected=${expected#*expect: }
  output=$(compile "$trap_number")
  status=$?
  check "trap $trap_number does not compile" test "$status" -ne 0
  check "trap $trap_number says: $expected" grep -qF -- "$expected" <<<"$output"
done < <(grep '^// expect: ' "$here/traps.cpp")
finish
