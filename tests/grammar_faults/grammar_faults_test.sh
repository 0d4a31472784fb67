#!/usr/bin/env bash
# A broken grammar does not compile, and says why: each grammar of
# faults.cpp stops the build with a message that names its fault, the
# command and the argument or name concerned, as the line above it expects;
# and so does the README's guide with a fault planted in it.
#   grammar_faults_test.sh COMPILER INCLUDE_DIR GUIDE
set -uo pipefail
compiler=$1
include=$2
guide=$3
here=$(dirname "$0")
# shellcheck source=../lib/checks.sh
source "$here/../lib/checks.sh"

output=$("$compiler" -std=c++23 -fsyntax-only -fmax-errors=0 -I"$include" "$here/faults.cpp" 2>&1)
status=$?
check "a grammar with a fault does not compile" test $status -ne 0
said() { printf 'Said<%d>{"%s"}' "${#1}" "$1"; }
# Whether one line of the compiler's message holds all three.
names() {  # fault, command, concerning, as the compiler writes them
  grep -F "$1" <<<"$output" | grep -F "$2" | grep -qF "$3"
}
while IFS='|' read -r fault command concerning; do
  fault=${fault#*expect: } && fault=${fault% }
  command=${command# } && command=${command% }
  concerning=${concerning# }
  check "the message names: $fault, in '$command', of '$concerning'" names \
    "Fault = $(said "$fault")" "InCommand = $(said "$command")" "Concerning = $(said "$concerning")"
done < <(grep '^// expect: ' "$here/faults.cpp")
# Only the faults fail: nothing else in the file is wrong.
check "no other error" test "$(grep -c 'error:' <<<"$output")" -eq \
  "$(($(grep -c '^// expect: ' "$here/faults.cpp") * 2))"

# The guide compiles as it stands, and not with a default outside its range.
check "the README's guide compiles" "$compiler" -std=c++23 -fsyntax-only -I"$include" "$guide"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed 's/\.default_value = "10",/.default_value = "1000",/' "$guide" >"$work/faulty.cpp"
check "a fault is planted in the guide" grep -q 'default_value = "1000"' "$work/faulty.cpp"
output=$("$compiler" -std=c++23 -fsyntax-only -I"$include" "$work/faulty.cpp" 2>&1)
check "the guide with a fault names it, its command and argument" names \
  "Fault = $(said "a numeric default is outside its range")" "InCommand = $(said list)" \
  "Concerning = $(said limit)"
finish
